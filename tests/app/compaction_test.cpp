// The index compaction against the literal nested loop, and the purge of deleted markers.
#include <gtest/gtest.h>

#include <random>

#include "page_store_test_support.h"

namespace {

const std::string M = kRecordMarker;
const std::string D = kDeletedMarker;
using V = std::vector<std::string>;

// The compaction as first written: every title against every index line.
V LiteralCompaction(const V& Index, const V& Titles) {
  auto Line = [&](size_t I) { return I < Index.size() ? Index[I] : std::string(); };
  V Out;
  for (const auto& E : Titles) {
    Out.push_back(M);
    for (size_t I = 0; I < Index.size(); ++I)
      if (Index[I] == M && Line(I + 1) == E) {
        Out.push_back(Line(I + 1));
        Out.push_back(Line(I + 2));
      }
  }
  Out.push_back(M);
  return Out;
}

class CompactionTest : public PageStoreTest {
 protected:
  V Compact(const V& IndexLines, const V& TitleLines) {
    Index.Clear();
    for (auto& L : IndexLines) Index.Add(L);
    Titles.Clear();
    for (auto& T : TitleLines) Titles.Add(T);
    TRichTextLines Out;
    Store->CompactIndex(Out);
    return All(Out);
  }
};

TEST_F(CompactionTest, OddShapes) {
  struct {
    const char* Name;
    V Index, Titles, Expected;
  } Cases[] = {
      {"nothing", {}, {}, {M}},
      {"title without record", {}, {"a"}, {M, M}},
      {"two records of one title",
       {M, "a", "qe1", M, M, "a", "qe2", M},
       {"a"},
       {M, "a", "qe1", "a", "qe2", M}},
      {"listed twice, written twice",
       {M, "a", "qe1", M},
       {"a", "a"},
       {M, "a", "qe1", M, "a", "qe1", M}},
      {"letter case must match", {M, "A", "qe1", M}, {"a"}, {M, M}},
      {"marker at the very end", {M, "a", "qe1", M, M}, {"", "a"}, {M, "", "", M, "a", "qe1", M}},
      {"record cut after its title", {M, "a"}, {"a"}, {M, "a", "", M}},
      {"deleted and extra markers vanish",
       {M, D, D, M, M, M, "b", "qe2", M, M},
       {"b"},
       {M, "b", "qe2", M}},
      {"lines outside records ignored",
       {"junk", "a", "qe9", M, "a", "qe1"},
       {"a"},
       {M, "a", "qe1", M}},
  };
  for (const auto& C : Cases) {
    EXPECT_EQ(Compact(C.Index, C.Titles), C.Expected) << C.Name;
    EXPECT_EQ(Compact(C.Index, C.Titles), LiteralCompaction(C.Index, All(Titles))) << C.Name;
  }
}

TEST_F(CompactionTest, SameAsTheNestedLoopOnRandomIndexes) {
  std::mt19937 Rng(20261216);
  const V Words = {M, M, M, D, "a", "A", "b", "", "qe1", "qe-2", "c", "HYSBLUEXXENENE "};
  for (int Round = 0; Round < 500; ++Round) {
    V IndexLines, TitleLines;
    int N = static_cast<int>(Rng() % 40);
    for (int I = 0; I < N; ++I) IndexLines.push_back(Words[Rng() % Words.size()]);
    int NT = static_cast<int>(Rng() % 6);
    for (int I = 0; I < NT; ++I) TitleLines.push_back(Words[4 + Rng() % (Words.size() - 4)]);
    V Got = Compact(IndexLines, TitleLines);
    ASSERT_EQ(Got, LiteralCompaction(IndexLines, All(Titles))) << "round " << Round;
  }
}

TEST_F(CompactionTest, PurgeRemovesOnlyWholeDeletedMarkers) {
  Index.SetTextStr(M + "\r\nhyshyshysxxx\r\nHYSHYSHYSXXX\r\nHysHysHysXxx\r\n" + M +
                   "\r\n hyshyshysxxx\r\nhyshyshysxxxx\r\nkeep\r\n");
  Store->PurgeDeletedMarkers();
  EXPECT_EQ(All(Index), (V{M, M, " hyshyshysxxx", "hyshyshysxxxx", "keep"}));
}

}  // namespace

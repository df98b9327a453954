// The index compaction against the literal nested loop, and the purge of deleted markers.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>

#include "page_store_test_support.h"

namespace {

// Short names for the markers, so that each case reads as index lines.
const std::string M = kRecordMarker;
const std::string D = kDeletedMarker;
using V = std::vector<std::string>;

// The compaction as first written: every title against every index line.
V LiteralCompaction(const V& Index, const V& Titles) {
  // Reading past the index end gives "". A marker at or near the end therefore still yields a
  // title and a file name, both empty.
  auto Line = [&](size_t I) { return I < Index.size() ? Index[I] : std::string(); };
  V Out;
  // Each title opens a marker, then takes every record whose marker is followed by that title. A
  // title listed twice gets its records twice, so exact comparison is kept to distinct titles.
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
  // Loads both lists into the store, compacts into a new list and returns its lines.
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
    // The literal loop gets the title list as the store holds it after the adds, not C.Titles.
    EXPECT_EQ(Compact(C.Index, C.Titles), LiteralCompaction(C.Index, All(Titles))) << C.Name;
  }
}

// With a title listed twice, each record comes out once. Entries beyond the records get empty
// groups, so three entries and one record give M a qe1 M M M.
TEST_F(CompactionTest, RepeatedTitlesKeepEachRecordOnceBehindItsOwnMarker) {
  struct {
    const char* Name;
    V Index, Titles, Expected;
  } Cases[] = {
      {"two pages, one title",
       {M, "a", "qe1", M, M, "a", "qe2", M},
       {"a", "a"},
       {M, "a", "qe1", M, "a", "qe2", M}},
      {"as an earlier exit wrote them",
       {M, "a", "qe1", "a", "qe2", M, "a", "qe1", "a", "qe2", M},
       {"a", "a"},
       {M, "a", "qe1", M, "a", "qe2", M}},
      {"more records than entries: the last entry takes the rest",
       {M, "a", "qe1", M, M, "a", "qe2", M, M, "a", "qe3", M},
       {"a", "a"},
       {M, "a", "qe1", M, "a", "qe2", M, "a", "qe3", M}},
      {"more entries than records", {M, "a", "qe1", M}, {"a", "a", "b"}, {M, "a", "qe1", M, M, M}},
  };
  for (const auto& C : Cases) EXPECT_EQ(Compact(C.Index, C.Titles), C.Expected) << C.Name;
}

TEST_F(CompactionTest, OnRandomIndexes) {
  // A fixed seed makes each round repeatable. Markers are three of the twelve words, and titles
  // are drawn from Words[4] onwards, so a title is never a marker.
  std::mt19937 Rng(20261216);
  const V Words = {M, M, M, D, "a", "A", "b", "", "qe1", "qe-2", "c", "HYSBLUEXXENENE "};
  for (int Round = 0; Round < 500; ++Round) {
    SCOPED_TRACE(Round);
    V IndexLines, TitleLines;
    int N = static_cast<int>(Rng() % 40);
    for (int I = 0; I < N; ++I) IndexLines.push_back(Words[Rng() % Words.size()]);
    int NT = static_cast<int>(Rng() % 6);
    for (int I = 0; I < NT; ++I) TitleLines.push_back(Words[4 + Rng() % (Words.size() - 4)]);
    V Got = Compact(IndexLines, TitleLines);
    V Listed = All(Titles);
    std::sort(Listed.begin(), Listed.end());
    // Listed is sorted, so finding no equal neighbours means every title is distinct.
    if (std::adjacent_find(Listed.begin(), Listed.end()) == Listed.end()) {
      // every title listed once: the nested loop's very output
      ASSERT_EQ(Got, LiteralCompaction(IndexLines, All(Titles)));
      continue;
    }
    // Otherwise every record of a listed title is kept, a repeated title's page files each
    // once, and there is one marker per entry at least.
    std::set<V> Want;
    std::map<V, int> Have;
    auto Line = [](const V& L, size_t I) { return I < L.size() ? L[I] : std::string(); };
    // Want holds the title and file pair after each marker whose title is listed, including pairs
    // read past the end as "".
    for (size_t I = 0; I < IndexLines.size(); ++I)
      if (IndexLines[I] == M &&
          std::binary_search(Listed.begin(), Listed.end(), Line(IndexLines, I + 1)))
        Want.insert({Line(IndexLines, I + 1), Line(IndexLines, I + 2)});
    size_t Markers = 0;
    // Splits the output into groups of a marker followed by title and file pairs, stopping at the
    // next marker. A group that does not start with a marker fails at once.
    for (size_t I = 0; I < Got.size();) {
      ASSERT_EQ(Got[I], M) << "line " << I;
      ++Markers;
      for (++I; I + 1 < Got.size() && Got[I] != M; I += 2) ++Have[{Got[I], Got[I + 1]}];
    }
    for (const V& R : Want) EXPECT_TRUE(Have.count(R)) << R[0] << " " << R[1];
    for (const auto& [R, Times] : Have) {
      ASSERT_TRUE(std::binary_search(Listed.begin(), Listed.end(), R[0]));
      if (std::count(Listed.begin(), Listed.end(), R[0]) > 1) {
        EXPECT_EQ(Times, 1) << R[0];
      }
    }
    // At least one marker per entry, plus the closing marker.
    ASSERT_GT(Markers, Listed.size());
    ASSERT_EQ(Got.back(), M);
  }
}

TEST_F(CompactionTest, PurgeRemovesOnlyWholeDeletedMarkers) {
  // Three lines that differ only in letter case are removed. A line with a leading space and one
  // with an extra letter stay. Purging therefore matches whole lines and ignores case.
  Index.SetTextStr(M + "\r\nhyshyshysxxx\r\nHYSHYSHYSXXX\r\nHysHysHysXxx\r\n" + M +
                   "\r\n hyshyshysxxx\r\nhyshyshysxxxx\r\nkeep\r\n");
  Store->PurgeDeletedMarkers();
  EXPECT_EQ(All(Index), (V{M, M, " hyshyshysxxx", "hyshyshysxxxx", "keep"}));
}

}  // namespace

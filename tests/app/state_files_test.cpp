// Reading the state files at start: good files, missing ones and every kind of bad one.
#include <gtest/gtest.h>

#include "page_store_test_support.h"

namespace {

const std::string M = kRecordMarker;
using V = std::vector<std::string>;

struct TStartCase {
  const char* Name;
  const char* Page;    // nullptr: no "PRO[-1]"
  const char* Index;   // nullptr: no "PROXX"
  const char* Titles;  // nullptr: no "PROZZ"
  std::string PageText;
  V IndexLines, TitleLines;
};

class StateFilesTest : public PageStoreTest {
 protected:
  void Plant(const char* Name, const char* Bytes, size_t Len) {
    if (Bytes) WriteFile(Name, std::string(Bytes, Len));
  }
};

TEST_F(StateFilesTest, StartTable) {
  const std::string Rtf = RichTextFromLines({M, "t", "qe1", M, "hyshyshysxxx"});
  const std::string Plain = M + "\r\nt\r\nqe1\r\n" + M + "\r\nHYSHYSHYSXXX\r\n";
  const TStartCase Cases[] = {
      {"first run", nullptr, nullptr, nullptr, "", {}, {}},
      {"page without index", "page\r\n", nullptr, "t\r\n", "page\r\n", {}, {"t"}},
      {"rich text index, marker purged", "", Rtf.c_str(), "t\r\n", "", {M, "t", "qe1", M}, {"t"}},
      {"plain text index reads the same",
       "",
       Plain.c_str(),
       "t\r\n",
       "",
       {M, "t", "qe1", M},
       {"t"}},
      {"empty files", "", "", "", "", {}, {}},
      {"titles sorted on reading, blanks kept",
       nullptr,
       nullptr,
       "zulu\r\n\r\nAlpha\nbravo\r",
       "",
       {},
       {"", "Alpha", "bravo", "zulu"}},
      {"cut-off rich text index",
       nullptr,
       "{\\rtf1 HYSBLUEXXENENE\\par t\\par qe1",
       nullptr,
       "",
       {M, "t"},
       {}},
      {"rich text with nothing in it", nullptr, "{\\rtf1", nullptr, "", {}, {}},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    for (auto& E : std::filesystem::directory_iterator(Dir)) std::filesystem::remove_all(E);
    if (C.Page) WriteFile(kCurrentPageFile, C.Page);
    if (C.Index) WriteFile(kIndexFile, C.Index);
    if (C.Titles) WriteFile(kTitleFile, C.Titles);
    Editor.SetText("stale\r\n");
    Messages.clear();
    Store->ReadStateFiles();
    EXPECT_EQ(Editor.Text(), C.PageText);
    EXPECT_EQ(All(Index), C.IndexLines);
    EXPECT_EQ(All(Titles), C.TitleLines);
    EXPECT_TRUE(Messages.empty());
  }
}

TEST_F(StateFilesTest, GarbageAndUnreadableFilesStartEmptyWithoutMessage) {
  // binary garbage: a NUL ends the text of a title list or a plain index
  std::string Garbage("\0\x01\xff\xfe{\\rtf", 9);
  WriteFile(kIndexFile, Garbage);
  WriteFile(kTitleFile, Garbage);
  mkdir(kCurrentPageFile, 0700);  // unreadable as a file
  Store->ReadStateFiles();
  EXPECT_EQ(Editor.Text(), "");
  EXPECT_EQ(Index.Count(), 0);
  EXPECT_EQ(Titles.Count(), 0);
  EXPECT_TRUE(Messages.empty());

  // a rich text bomb: deep nesting and no end
  std::filesystem::remove(kIndexFile);
  WriteFile(kIndexFile, "{\\rtf1 " + std::string(100000, '{') + "x\\par" + std::string(50, '}'));
  Store->ReadStateFiles();
  EXPECT_EQ(All(Index), V{"x"});
}

TEST_F(StateFilesTest, TitlesInTheLocaleOrderWithDuplicates) {
  for (const char* T : {"beta", "Alpha", "alpha", "Gamma", "beta"}) Titles.Add(T);
  EXPECT_EQ(All(Titles), (V{"Alpha", "alpha", "beta", "beta", "Gamma"}));
  EXPECT_EQ(Titles.IndexOf("GAMMA"), 4);
  EXPECT_EQ(Titles.IndexOf("delta"), -1);
  Titles.SetItemIndex(3);
  Titles.Add("aardvark");
  EXPECT_EQ(Titles.ItemIndex(), 4) << "the selection follows its entry";
  Titles.Delete(4);
  EXPECT_EQ(Titles.ItemIndex(), -1) << "deleting the selected entry leaves nothing selected";
}

}  // namespace

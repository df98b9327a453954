// Reading the state files at start: good files, missing ones and every kind of bad one.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "page_store_test_support.h"
#include "platform/exception.h"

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

TEST_F(StateFilesTest, GarbageStartsWithoutMessage) {
  // binary garbage: a NUL ends the text of a plain index; the title list keeps it as a title
  std::string Garbage("\0\x01\xff\xfe{\\rtf", 9);
  WriteFile(kIndexFile, Garbage);
  WriteFile(kTitleFile, Garbage);
  Store->ReadStateFiles();
  EXPECT_EQ(Editor.Text(), "");
  EXPECT_EQ(Index.Count(), 0);
  EXPECT_EQ(All(Titles), V{Garbage});
  EXPECT_TRUE(Messages.empty());

  // a rich text bomb: deep nesting and no end
  std::filesystem::remove(kIndexFile);
  WriteFile(kIndexFile, "{\\rtf1 " + std::string(100000, '{') + "x\\par" + std::string(50, '}'));
  Store->ReadStateFiles();
  EXPECT_EQ(All(Index), V{"x"});
}

TEST_F(StateFilesTest, UnreadableFileIsNamedOnceAndNeverReplaced) {
  struct {
    const char* Kind;
    std::function<void(const char*)> Plant;
    int OpenError;  // opening fails so (root could read the file otherwise)
    const char* Reason;
  } Kinds[] = {
      {"directory", [](const char* N) { mkdir(N, 0700); }, 0, "通常のファイルではありません"},
      {"fifo", [](const char* N) { mkfifo(N, 0600); }, 0, "通常のファイルではありません"},
      {"no right to read", [](const char* N) { WriteFile(N, "old"); }, EACCES, strerror(EACCES)},
      {"input/output error", [](const char* N) { WriteFile(N, "old"); }, EIO, strerror(EIO)},
  };
  for (const char* Name : {kCurrentPageFile, kIndexFile, kTitleFile}) {
    for (const auto& K : Kinds) {
      SCOPED_TRACE(std::string(Name) + ", " + K.Kind);
      for (auto& E : std::filesystem::directory_iterator(Dir)) std::filesystem::remove_all(E);
      WriteFile(kCurrentPageFile, "page\r\n");
      WriteFile(kIndexFile, RichTextFromLines({M, "t", "qe1", M}));
      WriteFile(kTitleFile, "t\r\n");
      std::filesystem::remove(Name);
      K.Plant(Name);
      std::string Told;
      {
        std::unique_ptr<TFailingOpen> Failing;
        if (K.OpenError) Failing = std::make_unique<TFailingOpen>(Name, K.OpenError);
        try {
          Store->ReadStateFiles();
        } catch (const EFileError& E) {
          Told = E.what();
        }
      }
      // told which file and why, and only that file
      EXPECT_NE(Told.find(std::string(Name) + " "), std::string::npos) << Told;
      EXPECT_NE(Told.find(K.Reason), std::string::npos) << Told;
      for (const char* Other : {kCurrentPageFile, kIndexFile, kTitleFile}) {
        if (Other != Name) {
          EXPECT_EQ(Told.find(std::string(Other) + " "), std::string::npos);
        }
      }
      // its part starts empty, the others are read
      EXPECT_EQ(Editor.Text(), Name == kCurrentPageFile ? "" : "page\r\n");
      EXPECT_EQ(All(Index), Name == kIndexFile ? V{} : (V{M, "t", "qe1", M}));
      EXPECT_EQ(All(Titles), Name == kTitleFile ? V{} : V{"t"});
      EXPECT_FALSE(Store->MayReplace(Name));

      // the backup writes the other two and leaves it as it was
      Editor.SetText("newer\r\n");
      Store->Timer1Timer();
      struct stat St {};
      ASSERT_EQ(lstat(Name, &St), 0);
      const std::string Kind = K.Kind;
      if (K.OpenError) {
        EXPECT_EQ(ReadFile(Name), "old");
      } else {
        EXPECT_TRUE(Kind == "fifo" ? S_ISFIFO(St.st_mode) : S_ISDIR(St.st_mode));
      }
      if (Name != kCurrentPageFile) {
        EXPECT_EQ(ReadFile(kCurrentPageFile), "newer\r\n");
      }
    }
  }
}

TEST_F(StateFilesTest, SeveralUnreadableFilesAreToldInOneMessage) {
  mkfifo(kIndexFile, 0600);
  mkdir(kTitleFile, 0700);
  try {
    Store->ReadStateFiles();
    FAIL() << "nothing told";
  } catch (const EFileError& E) {
    const std::string Told = E.what();
    EXPECT_NE(Told.find(kIndexFile), std::string::npos) << Told;
    EXPECT_NE(Told.find(kTitleFile), std::string::npos) << Told;
  }
  EXPECT_TRUE(Store->MayReplace(kCurrentPageFile)) << "a missing file is no reason to keep it";
}

TEST_F(StateFilesTest, LinkedStateFilesStayLinks) {
  // a synced folder or a dotfiles set-up keeps the state files elsewhere
  mkdir("synced", 0700);
  for (const char* Name : {kCurrentPageFile, kIndexFile, kTitleFile}) {
    WriteFile(std::string("synced/") + Name, "");
    ASSERT_EQ(symlink((std::string("synced/") + Name).c_str(), Name), 0);
  }
  StoreNew("t\r\n", 10);
  Editor.SetText("page\r\n");
  Store->Timer1Timer();
  for (const char* Name : {kCurrentPageFile, kIndexFile, kTitleFile}) {
    struct stat St {};
    ASSERT_EQ(lstat(Name, &St), 0);
    EXPECT_TRUE(S_ISLNK(St.st_mode)) << Name;
  }
  EXPECT_EQ(ReadFile("synced/PRO[-1]"), "page\r\n");
  EXPECT_EQ(ReadFile("synced/PROZZ"), "t\r\n");
  EXPECT_EQ(LinesFromRichOrPlainText(ReadFile("synced/PROXX")), (V{M, "t", "qe10", M}));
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

TEST_F(StateFilesTest, APageStoredTwiceByAKilledMoveIsCurrentNoMore) {
  // the kill came after the page file, the index and the title list were written, before
  // the emptied current page: the same bytes are current and listed under their title
  const std::string Page = "Dup\r\nbody\r\n";
  const std::string IndexBytes = RichTextFromLines({M, "dup", "qe1", M, "Other", "qe2", M});
  struct {
    const char* Name;
    std::string Stored;  // what qe1 holds
    bool Dropped;
  } Cases[] = {
      {"the same bytes", Page, true},
      {"an edited copy", "Dup\r\nbody, edited\r\n", false},
      {"a page file of another title", "", false},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    for (auto& E : std::filesystem::directory_iterator(Dir)) std::filesystem::remove_all(E);
    WriteFile(kCurrentPageFile, Page);
    WriteFile(kIndexFile, IndexBytes);
    WriteFile(kTitleFile, "dup\r\nOther\r\n");
    WriteFile("qe1", C.Stored.empty() ? "Other\r\n" : C.Stored);
    WriteFile("qe2", C.Stored.empty() ? Page : "Other\r\n");
    Store->ReadStateFiles();
    EXPECT_EQ(Editor.Text(), C.Dropped ? "" : Page);
    EXPECT_EQ(ReadFile(kCurrentPageFile), C.Dropped ? "" : Page);
    EXPECT_EQ(All(Titles), (V{"dup", "Other"})) << "the listed copy stays";
    EXPECT_TRUE(std::filesystem::exists("qe1"));
    EXPECT_TRUE(Messages.empty());
  }
}

}  // namespace

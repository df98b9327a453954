// Reading the state files at start: good files, missing ones and every kind of bad one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <random>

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

// An index or title list that cannot be read holds both: nothing is stored or taken out in
// that run (refused, naming the file), neither file is replaced, and a start that can read
// them again finds every page, the one being edited as the current page.
TEST_F(StateFilesTest, AnUnreadableIndexOrTitleListHoldsBoth) {
  for (const char* Held : {kIndexFile, kTitleFile}) {
    SCOPED_TRACE(Held);
    for (auto& E : std::filesystem::directory_iterator(Dir)) std::filesystem::remove_all(E);
    const std::string IndexBytes = RichTextFromLines({M, "t", "qe1", M, M, "u", "qe2", M});
    WriteFile(kCurrentPageFile, "");
    WriteFile(kIndexFile, IndexBytes);
    WriteFile(kTitleFile, "t\r\nu\r\n");
    WriteFile("qe1", "t\r\nfirst\r\n");
    WriteFile("qe2", "u\r\nsecond\r\n");
    Messages.clear();
    {
      TFailingOpen Failing(Held, EACCES);
      std::string Told;
      try {
        Store->ReadStateFiles();
      } catch (const EFileError& E) {
        Told = E.what();
      }
      EXPECT_NE(Told.find(kMsgPagesHeld), std::string::npos) << Told;
      EXPECT_FALSE(Store->MayStore());
      EXPECT_FALSE(Store->MayReplace(kIndexFile));
      EXPECT_FALSE(Store->MayReplace(kTitleFile));
      EXPECT_TRUE(Store->MayReplace(kCurrentPageFile));

      // every command that stores or takes out a page is refused, naming the file, and the
      // page stays where it is
      Editor.SetText("new\r\nbody\r\n");
      auto Refused = [&](const std::function<void()>& Command) {
        try {
          Command();
          ADD_FAILURE() << "not refused";
        } catch (const EFileError& E) {
          EXPECT_NE(std::string(E.what()).find(Held), std::string::npos) << E.what();
        }
        EXPECT_EQ(Editor.Text(), "new\r\nbody\r\n");
      };
      Refused([&] { Store->Button1Click(); });
      Refused([&] { Store->StoreCurrentPage(Store->NewPageFileName(), false); });
      if (Titles.Count() > 0) {
        Refused([&] { Store->ListBox1Click(0); });
        // on an empty page a title chosen would take its page out
        Editor.SetText("");
        EXPECT_THROW(Store->ListBox1Click(0), EFileError);
        EXPECT_EQ(All(Titles), (V{"t", "u"}));
        Editor.SetText("new\r\nbody\r\n");
      }
      EXPECT_TRUE(Messages.empty());

      // the backup and the page written after typing keep both files as they were
      Store->SaveChanges();
      Store->Timer1Timer();
    }
    EXPECT_EQ(ReadFile(kIndexFile), IndexBytes);
    EXPECT_EQ(ReadFile(kTitleFile), "t\r\nu\r\n");
    EXPECT_EQ(ReadFile(kCurrentPageFile), "new\r\nbody\r\n");
    EXPECT_TRUE(Exists("qe1") && Exists("qe2"));

    // the next start reads them both: every page is there
    Store->ReadStateFiles();
    EXPECT_TRUE(Store->MayStore());
    EXPECT_EQ(Editor.Text(), "new\r\nbody\r\n");
    EXPECT_EQ(All(Titles), (V{"t", "u"}));
    Store->Button1Click();
    Store->ListBox1Click(Titles.IndexOf("t"));
    EXPECT_EQ(Editor.Text(), "t\r\nfirst\r\n");
    Editor.SetText("");
    Store->ListBox1Click(Titles.IndexOf("u"));
    EXPECT_EQ(Editor.Text(), "u\r\nsecond\r\n");
    Editor.SetText("");
    Store->ListBox1Click(Titles.IndexOf("new"));
    EXPECT_EQ(Editor.Text(), "new\r\nbody\r\n");
    EXPECT_TRUE(Messages.empty());
  }
}

// A kill between the two writes of a store (the index first) or of a page taken out (the
// title list first) leaves a record whose title is not listed. The next start lists it again,
// so the page is found by its title, and a newer page of that title stored later is not
// shadowed by the old record; a current page that is the same page byte for byte goes.
TEST_F(StateFilesTest, ARecordAKillLeftUnlistedIsListedAgain) {
  const std::string Page = "Dup\r\nbody\r\n";
  struct {
    const char* Name;
    std::string Current;       // "PRO[-1]"
    std::string Titles;        // "PROZZ"
    V IndexLines;              // "PROXX"
    V ListedAfter;             // the title list after the start
    std::string CurrentAfter;  // the current page after the start
    bool PageFound;            // qe1's page is among those reached
  } Cases[] = {
      {"a page being taken out",
       Page,
       "Other\r\n",
       {M, "Dup", "qe1", M, M, "Other", "qe2", M},
       {"Dup", "Other"},
       "",
       true},
      {"one of two pages of a title being taken out",
       Page,
       "Dup\r\n",
       {M, "Dup", "qe1", M, M, "Dup", "qe3", M},
       {"Dup", "Dup"},
       "",
       true},
      {"the only page being taken out", Page, "", {M, "Dup", "qe1", M}, {"Dup"}, "", true},
      {"a page being stored, typed on since the last write",
       "Dup\r\n",
       "Other\r\n",
       {M, "Other", "qe2", M, M, "Dup", "qe1", M},
       {"Dup", "Other"},
       "Dup\r\n",
       true},
      {"a record whose page file is gone",
       "",
       "Other\r\n",
       {M, "Gone", "qe9", M, M, "Other", "qe2", M},
       {"Other"},
       "",
       false},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    for (auto& E : std::filesystem::directory_iterator(Dir)) std::filesystem::remove_all(E);
    WriteFile(kCurrentPageFile, C.Current);
    WriteFile(kIndexFile, RichTextFromLines(C.IndexLines));
    WriteFile(kTitleFile, C.Titles);
    WriteFile("qe1", Page);
    WriteFile("qe2", "Other\r\n");
    WriteFile("qe3", "Dup\r\nanother\r\n");
    Messages.clear();
    Store->ReadStateFiles();
    EXPECT_EQ(All(Titles), C.ListedAfter);
    EXPECT_EQ(Editor.Text(), C.CurrentAfter);
    // every listed title leads to its page, without a box
    V Found;
    if (!Editor.Text().empty()) Found.push_back(Editor.Text());
    while (Titles.Count() > 0) {
      Editor.SetText("");
      Store->ListBox1Click(0);
      Found.push_back(Editor.Text());
    }
    EXPECT_TRUE(Messages.empty()) << Messages.front();
    EXPECT_EQ(std::find(Found.begin(), Found.end(), Page) != Found.end(), C.PageFound);
  }

  // an old record left unlisted does not shadow a newer page of the same title
  for (auto& E : std::filesystem::directory_iterator(Dir)) std::filesystem::remove_all(E);
  WriteFile(kCurrentPageFile, Page);
  WriteFile(kIndexFile, RichTextFromLines({M, "Dup", "qe1", M, M, "Other", "qe2", M}));
  WriteFile(kTitleFile, "Other\r\n");
  WriteFile("qe1", Page);
  WriteFile("qe2", "Other\r\n");
  Store->ReadStateFiles();
  EXPECT_EQ(Editor.Text(), "");
  Editor.SetText("");
  Store->ListBox1Click(Titles.IndexOf("Dup"));
  Editor.SetText("Dup\r\nbody, newer\r\n");
  Store->ListBox1Click(Titles.IndexOf("Other"));
  Editor.SetText("");
  Store->ListBox1Click(Titles.IndexOf("Dup"));
  EXPECT_EQ(Editor.Text(), "Dup\r\nbody, newer\r\n");
  EXPECT_TRUE(Messages.empty());
}

TEST_F(StateFilesTest, UnlistedRecordsAreCountedTitleByTitle) {
  // Titles and records in any order, spelled in either letter case, some records without a
  // page file: whatever pairs the start makes on the way, a title gets an entry again for each
  // record with a page file beyond its entries, counted as one folded title, records taken in
  // index order.
  const std::string Kana = "\x82\xa0";
  const V Spellings = {"dup", "Dup", "DUP", "x", "X", Kana + "A", Kana + "a", "Other"};
  std::mt19937 Rng(26);
  for (int Round = 0; Round < 150; ++Round) {
    SCOPED_TRACE(Round);
    for (auto& E : std::filesystem::directory_iterator(Dir)) std::filesystem::remove_all(E);
    V TitleLines, RecordTitles, IndexLines;
    for (int T = static_cast<int>(Rng() % 6); T > 0; --T)
      TitleLines.push_back(Spellings[Rng() % Spellings.size()]);
    TTitleList Listed;
    for (const auto& T : TitleLines) Listed.Add(T);
    // as often as not, the records first follow the title list as a compaction leaves them
    if (Rng() % 2)
      for (int T = 0; T < Listed.Count(); ++T) RecordTitles.push_back(Listed.Ref(T));
    for (int R = static_cast<int>(Rng() % 5); R > 0; --R) {
      const auto At = RecordTitles.begin() + static_cast<long>(Rng() % (RecordTitles.size() + 1));
      RecordTitles.insert(At, Spellings[Rng() % Spellings.size()]);
    }
    V Files;
    for (size_t R = 0; R < RecordTitles.size(); ++R) {
      const std::string File = "qe" + std::to_string(R + 1);
      Files.push_back(File);
      IndexLines.insert(IndexLines.end(), {M, RecordTitles[R], File, M});
      if (Rng() % 4) WriteFile(File, RecordTitles[R] + "\r\n");
    }
    // what the start must come to
    std::map<std::string, int> Entries;
    for (const auto& T : TitleLines) ++Entries[FoldedTitle(T)];
    V Keys;
    std::map<std::string, V> RecordsOf;
    std::map<std::string, V> FilesOf;
    for (size_t R = 0; R < RecordTitles.size(); ++R) {
      const std::string Key = FoldedTitle(RecordTitles[R]);
      if (RecordsOf[Key].empty()) Keys.push_back(Key);
      RecordsOf[Key].push_back(RecordTitles[R]);
      FilesOf[Key].push_back(Files[R]);
    }
    TTitleList Expected;
    for (const auto& T : TitleLines) Expected.Add(T);
    for (const auto& Key : Keys) {
      if (static_cast<int>(RecordsOf[Key].size()) <= Entries[Key]) continue;
      int Left = Entries[Key];
      for (size_t R = 0; R < RecordsOf[Key].size(); ++R) {
        if (!std::filesystem::exists(FilesOf[Key][R])) continue;
        if (Left > 0)
          --Left;
        else
          Expected.Add(RecordsOf[Key][R]);
      }
    }
    WriteFile(kCurrentPageFile, "");
    WriteFile(kIndexFile, RichTextFromLines(IndexLines));
    WriteFile(kTitleFile, Listed.GetTextStr());
    Store->ReadStateFiles();
    EXPECT_EQ(All(Titles), All(Expected));
    EXPECT_EQ(All(Index), IndexLines);
  }
}

}  // namespace

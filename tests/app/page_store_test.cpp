// The page store's commands: New, switching pages, the file-name probe and the backup.
#include <gtest/gtest.h>

#include "page_store_test_support.h"
#include "platform/exception.h"

namespace {

// M and D stand for the two marker lines; an index record is a marker, a title, a page-file name
// and a marker, and a struck-out record has its title and file-name lines replaced by D.
const std::string M = kRecordMarker;
const std::string D = kDeletedMarker;
using V = std::vector<std::string>;

// One row of the New command table: Listed is the title list before the click, Auto and Now feed
// the fixture's automatic-title switch and clock, and Stored says whether a page file and a
// four-line record must appear.
struct TNewCase {
  const char* Name;
  std::string Text;
  V Listed;
  bool Auto;
  TLocalTime Now;
  const char* Message;  // nullptr: none
  bool Stored;
  std::string Title;   // the stored title
  std::string Second;  // the stored page's second line
};

TEST_F(PageStoreTest, NewCommandTable) {
  // With the fixture's "%Y/%m/%d" and "%-H:%M:%S" formats this time gives the automatic title
  // "1999/07/04 9:03:07", with no leading zero on the hour.
  const TLocalTime T{1999, 7, 4, 9, 3, 7};
  // At 0:00:00 the automatic title is the date alone, "2000/01/02", as the midnight case expects.
  const TLocalTime Midnight{2000, 1, 2, 0, 0, 0};
  const TNewCase Cases[] = {
      {"empty page does nothing", "", {}, false, T, nullptr, false, "", ""},
      {"empty first line", "\r\nbody\r\n", {}, false, T, kMsgEmptyFirstLine, false, "", ""},
      {"title used in another case",
       "abc\r\nx\r\n",
       {"ABC"},
       false,
       T,
       kMsgTitleInUse,
       false,
       "",
       ""},
      {"record marker as title", "hysbluexxenene\r\n", {}, false, T, kMsgTitleInUse, false, "", ""},
      {"deleted marker as title", "HysHysHysXXX\r\n", {}, false, T, kMsgTitleInUse, false, "", ""},
      {"used title, automatic title",
       "abc\r\nx\r\n",
       {"ABC"},
       true,
       T,
       nullptr,
       true,
       "1999/07/04 9:03:07",
       "abc"},
      {"empty first line, automatic title",
       "\r\nbody\r\n",
       {},
       true,
       T,
       nullptr,
       true,
       "1999/07/04 9:03:07",
       ""},
      {"marker title, automatic title",
       "HYSBLUEXXENENE\r\n",
       {},
       true,
       T,
       nullptr,
       true,
       "1999/07/04 9:03:07",
       "HYSBLUEXXENENE"},
      {"midnight leaves the time out", "\r\n", {}, true, Midnight, nullptr, true, "2000/01/02", ""},
      {"fresh title", "Shopping\r\nmilk\r\n", {"abc"}, false, T, nullptr, true, "Shopping", "milk"},
      {"double-byte title",
       "\x83\x81\x83\x82\r\n",
       {},
       false,
       T,
       nullptr,
       true,
       "\x83\x81\x83\x82",
       ""},
  };
  // Lists and messages are reset for each case, but files from earlier cases stay in the
  // directory, so each case moves the tick on to get a page-file name of its own.
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    Titles.Clear();
    Index.Clear();
    Messages.clear();
    for (auto& S : C.Listed) Titles.Add(S);
    Auto = C.Auto;
    Now = C.Now;
    Editor.SetText(C.Text);
    // -1 marks the caret as untouched: a stored page moves it to 0, while a refused one must leave
    // -1.
    Editor.SelStart = -1;
    const std::string Before = Editor.Text();
    const int IndexBefore = Index.Count();
    Tick += 100;
    Store->Button1Click();
    EXPECT_EQ(Messages, C.Message ? V{C.Message} : V{});
    if (!C.Stored) {
      EXPECT_EQ(Editor.Text(), Before);
      EXPECT_EQ(All(Titles), C.Listed);
      EXPECT_EQ(Index.Count(), IndexBefore);
      EXPECT_FALSE(Exists("qe" + std::to_string(Tick)));
      EXPECT_EQ(Editor.SelStart, -1);
      continue;
    }
    const std::string File = "qe" + std::to_string(Tick);  // the first draw is 0
    // A stored page appends exactly one record, so the index grows by four lines.
    ASSERT_EQ(Index.Count(), IndexBefore + 4);
    EXPECT_EQ(All(Index), (V{M, C.Title, File, M}));
    EXPECT_GE(Titles.IndexOf(C.Title), 0);
    const std::string Page = ReadFile(File);
    auto Lines = SplitLines(Page);
    ASSERT_GE(Lines.size(), 1u);
    EXPECT_EQ(Lines[0], C.Title);
    if (!C.Second.empty()) {
      EXPECT_EQ(Lines.at(1), C.Second);
    }
    EXPECT_EQ(Editor.Text(), "");
    EXPECT_EQ(Editor.SelStart, 0);
    // Resetting the seed makes the next case's first draw 0 again, so its file name is "qe" plus
    // its tick alone.
    Store->SetRandSeed(0);
  }
}

// An empty first title entry is removed when a page is stored; the remaining titles stay sorted,
// so "alpha" goes before "zeta".
TEST_F(PageStoreTest, NewDropsAnEmptyFirstTitle) {
  Titles.SetTextStr("\r\nzeta\r\n");
  ASSERT_EQ(All(Titles), (V{"", "zeta"}));
  StoreNew("alpha\r\n", 5);
  EXPECT_EQ(All(Titles), (V{"alpha", "zeta"}));
}

// A draw multiplies the 32-bit seed by 134775813, adds 1, and keeps the high 32 bits of seed times
// 55555, so it lies in 0..55554; the name is "qe" plus the tick plus the draw, printed as a signed
// 32-bit number.
TEST_F(PageStoreTest, PageFileNameGenerator) {
  // the literal generator, draw by draw
  uint32_t Seed = 0;
  auto Draw = [&Seed] {
    Seed = Seed * 134775813u + 1u;
    return static_cast<uint32_t>((static_cast<uint64_t>(Seed) * 55555u) >> 32);
  };
  struct {
    uint32_t Tick;
    std::string First;
  } Cases[] = {{0, "qe0"},
               {1000, "qe1000"},
               {2147483647u, "qe2147483647"},
               {2147483648u, "qe-2147483648"},
               {0xFFFFFFFFu, "qe-1"}};
  // From seed 0 the first draw is 0 (seed 1, and 55555 >> 32 is 0), so the name is the tick alone;
  // ticks from 2147483648 up print negative, and 0xFFFFFFFF gives "qe-1".
  for (auto& C : Cases) {
    Store->SetRandSeed(0);
    Tick = C.Tick;
    EXPECT_EQ(Store->NewPageFileName(), C.First);
  }
  // later draws add to the tick with wrap-around into the negative
  Store->SetRandSeed(0);
  // The local generator copies the store's draws; the first NewPageFileName call uses draw 0, and
  // the Draw() call after it keeps the copy in step.
  Seed = 0;
  Tick = 2147483647u;
  Store->NewPageFileName();
  Draw();
  // Each pass takes two draws from the store and two from the copy, so both stay in step; any draw
  // above 0 added to 2147483647 goes past the signed range and prints negative.
  for (int K = 0; K < 5; ++K) {
    uint32_t R = Draw();
    ASSERT_GT(R, 0u);
    ASSERT_LT(R, 55555u);
    EXPECT_EQ(Store->NewPageFileName(), "qe" + std::to_string(static_cast<int32_t>(R + Tick)));
    EXPECT_EQ(Store->NewPageFileName().substr(0, 3), "qe-");
    Draw();
  }
}

// Seed 1 is the state after the first draw; the second draw gives 134775814 × 55555 >> 32 = 1743,
// so with qe700 taken the probe answers qe2443.
TEST_F(PageStoreTest, ProbeSkipsEveryExistingName) {
  uint32_t Seed = 1;  // after the first draw
  Seed = Seed * 134775813u + 1u;
  uint32_t R2 = static_cast<uint32_t>((static_cast<uint64_t>(Seed) * 55555u) >> 32);
  Tick = 700;
  WriteFile("qe700", "old page\r\n");
  EXPECT_EQ(Store->NewPageFileName(), "qe" + std::to_string(700 + R2));
  // The probe reads the taken file through Scratch, so its lines are left there.
  EXPECT_EQ(All(Scratch), V{"old page"}) << "the probe reads the taken file";
  // a directory, a dangling symbolic link or an unreadable file is taken just as well
  for (int Kind = 0; Kind < 3; ++Kind) {
    Store->SetRandSeed(0);
    Tick = 800 + Kind;
    std::string Name = "qe" + std::to_string(Tick);
    if (Kind == 0) mkdir(Name.c_str(), 0700);
    if (Kind == 1) {
      ASSERT_EQ(symlink("nowhere", Name.c_str()), 0);
    }
    if (Kind == 2) {
      WriteFile(Name, "x");
      chmod(Name.c_str(), 0);
    }
    EXPECT_NE(Store->NewPageFileName(), Name);
  }
}

// The worked example: Shopping and Memo stored, Shopping chosen, renamed Errands, a file dropped.
TEST_F(PageStoreTest, WorkedIndexExample) {
  // The first draw is 0, so Shopping lands in qe1000; Memo's draw is not 0, so only its presence
  // is checked.
  const std::string Shopping = StoreNew("Shopping\r\nmilk\r\n", 1000);
  const std::string Memo = StoreNew("Memo\r\ncall\r\n", 2000);
  ASSERT_EQ(Shopping, "qe1000");
  ASSERT_FALSE(Memo.empty());
  ASSERT_EQ(All(Titles), (V{"Memo", "Shopping"}));

  // The editor is empty, so nothing is stored before the switch; Shopping sits at position 1
  // because titles are sorted.
  Titles.SetItemIndex(1);
  Store->ListBox1Click(1);
  EXPECT_EQ(Editor.Text(), "Shopping\r\nmilk\r\n");
  EXPECT_EQ(Editor.SelStart, static_cast<int>(Editor.Text().size()));
  EXPECT_FALSE(Exists(Shopping));
  EXPECT_EQ(ReadFile(kCurrentPageFile), "Shopping\r\nmilk\r\n")
      << "written before the page file went";
  EXPECT_EQ(All(Titles), V{"Memo"});
  EXPECT_EQ(Titles.ItemIndex(), -1);
  // Shopping's record is struck out in place, and its markers stay, so Memo's record keeps its
  // position.
  EXPECT_EQ(All(Index), (V{M, D, D, M, M, "Memo", Memo, M}));

  Editor.Lines().Put(0, "Errands");
  Tick = 3000;
  // a file drop stores the page with the extra marker
  ASSERT_TRUE(Store->CheckTitle());
  std::string Errands = Store->NewPageFileName();
  // With true, one more marker follows the new record, giving five lines added instead of four.
  Store->StoreCurrentPage(Errands, true);
  EXPECT_EQ(All(Index), (V{M, D, D, M, M, "Memo", Memo, M, M, "Errands", Errands, M, M}));
  EXPECT_EQ(All(Titles), (V{"Errands", "Memo"}));

  TRichTextLines Out;
  // The compacted copy leaves out struck lines and empty marker runs, and lists the records by
  // title with a single marker between them.
  Store->CompactIndex(Out);
  EXPECT_EQ(All(Out), (V{M, "Errands", Errands, M, "Memo", Memo, M}));

  // and the state files carry it into the next run
  Store->Timer1Timer();
  TLineEditor Editor2;
  TTitleList Titles2;
  TRichTextLines Index2;
  TStringList Scratch2;
  TPageStore Next(Editor2, Titles2, Index2, Scratch2);
  Next.ReadStateFiles();
  // The reloaded index no longer holds the struck D lines, but every marker, including the extra
  // one, comes back.
  EXPECT_EQ(All(Index2), (V{M, M, M, "Memo", Memo, M, M, "Errands", Errands, M, M}));
  EXPECT_EQ(All(Titles2), (V{"Errands", "Memo"}));
  Titles2.SetItemIndex(1);
  Next.ListBox1Click(1);
  EXPECT_EQ(Editor2.Text(), "Memo\r\ncall\r\n");
}

// An unsaved editor page is stored before the chosen page replaces it; the list then holds alpha
// and bravo, and delta's entry is gone.
TEST_F(PageStoreTest, SwitchStoresTheCurrentPageFirst) {
  StoreNew("bravo\r\n", 10);
  StoreNew("delta\r\n", 20);
  Editor.SetText("alpha\r\nfirst\r\n");
  Tick = 30;
  Store->ListBox1Click(1);  // delta; alpha lands before it
  EXPECT_EQ(Editor.Text(), "delta\r\n");
  EXPECT_EQ(All(Titles), (V{"alpha", "bravo"}));
  // Positions 0–3 hold bravo's record and 4–7 delta's struck one, so alpha's record starts at 8.
  ASSERT_EQ(Index.Get(8), M);
  EXPECT_EQ(Index.Get(9), "alpha");
  EXPECT_EQ(ReadFile(Index.Get(10)), "alpha\r\nfirst\r\n");
  EXPECT_GT(Editor.FocusCount, 0);
}

// "ONE" clashes with the stored "one" regardless of case, so storing the editor page is refused
// and the whole switch is abandoned.
TEST_F(PageStoreTest, SwitchRefusedChangesNothing) {
  StoreNew("one\r\n", 10);
  const std::string Two = StoreNew("two\r\n", 20);
  Editor.SetText("ONE\r\n");
  const auto IndexBefore = All(Index);
  Store->ListBox1Click(1);
  EXPECT_EQ(Messages, V{kMsgTitleInUse});
  EXPECT_EQ(Editor.Text(), "ONE\r\n");
  EXPECT_EQ(All(Titles), (V{"one", "two"}));
  EXPECT_EQ(All(Index), IndexBefore);
  EXPECT_TRUE(Exists(Two));
}

// Choosing the only title with an empty editor empties the title list and the index, and keeps the
// page file, the caret and the focus as they were.
TEST_F(PageStoreTest, OnlyTitleWithEmptyEditorComesBackAndKeepsItsFile) {
  const std::string F = StoreNew("solo\r\ntext\r\n", 10);
  Editor.SelStart = -1;
  Editor.FocusCount = 0;
  Store->ListBox1Click(0);
  EXPECT_EQ(Editor.Text(), "solo\r\ntext\r\n");
  EXPECT_EQ(Titles.Count(), 0);
  EXPECT_EQ(Index.Count(), 0);
  EXPECT_TRUE(Exists(F));
  EXPECT_EQ(Editor.SelStart, -1);
  EXPECT_EQ(Editor.FocusCount, 0);
}

// When the file cannot be read the error propagates, and the title, the four index lines and the
// empty editor all stay.
TEST_F(PageStoreTest, OnlyTitleUnreadableLeavesListsAlone) {
  const std::string F = StoreNew("solo\r\n", 10);
  std::remove(F.c_str());
  EXPECT_THROW(Store->ListBox1Click(0), EFileError);
  EXPECT_EQ(All(Titles), V{"solo"});
  EXPECT_EQ(Index.Count(), 4);
  EXPECT_EQ(Editor.Text(), "");
}

// Two automatic titles made at the same clock time are equal; choosing either entry brings back
// the page stored first, with its title line placed above the page's empty first line.
TEST_F(PageStoreTest, EqualTitlesTakeTheOlderRecordFirst) {
  Auto = true;
  StoreNew("\r\nfirst\r\n", 10);
  StoreNew("\r\nsecond\r\n", 20);
  StoreNew("other\r\n", 30);
  ASSERT_EQ(All(Titles), (V{"1999/07/04 9:03:07", "1999/07/04 9:03:07", "other"}));
  Store->ListBox1Click(1);
  EXPECT_EQ(Editor.Text(), "1999/07/04 9:03:07\r\n\r\nfirst\r\n");
  EXPECT_EQ(All(Titles), (V{"1999/07/04 9:03:07", "other"}));
}

// What a failed switch leaves of the chosen title.
enum class TAfterFailure {
  Dropped,    // no usable record: the entry goes, the index stays as it is
  StruckOut,  // the page can never come back: the entry goes and its record is struck out
  Kept,       // the file is there but unreadable: entry, record and file all stay
};

// One row of the switch-failure table; Plant runs after the directory is emptied and before the
// click, and the click always chooses "t" at position 0.
struct TBadRecord {
  const char* Name;
  V Index;                      // the title's record (or lines standing in for it)
  std::function<void()> Plant;  // puts something on disk under a name
  std::string Protected;        // must not be read, changed or deleted
  TAfterFailure After;
  int OpenError = 0;  // opening the page file fails so
};

TEST_F(PageStoreTest, SwitchFailuresTable) {
  using A = TAfterFailure;
  // Keep gives back a planting function that writes "keep" into the named file, so reads and
  // changes to it can be checked afterwards.
  auto Keep = [](const char* Name) { return [Name] { WriteFile(Name, "keep"); }; };
  const TBadRecord Cases[] = {
      {"no record", {M, "other", "qe5", M}, nullptr, "", A::Dropped},
      {"record cut short", {M, "t"}, nullptr, "", A::Dropped},
      {"missing page file", {M, "t", "qe77", M}, nullptr, "", A::StruckOut},
      {"path outside", {M, "t", "../victim", M}, nullptr, "", A::StruckOut},
      {"absolute path", {M, "t", "/etc/hostname", M}, nullptr, "/etc/hostname", A::StruckOut},
      {"not our name", {M, "t", "victim", M}, Keep("victim"), "victim", A::StruckOut},
      {"digits then more", {M, "t", "qe12/../victim", M}, Keep("victim"), "victim", A::StruckOut},
      {"bare prefix", {M, "t", "qe", M}, Keep("qe"), "qe", A::StruckOut},
      {"sign only", {M, "t", "qe-", M}, Keep("qe-"), "qe-", A::StruckOut},
      {"plus sign", {M, "t", "qe+5", M}, Keep("qe+5"), "qe+5", A::StruckOut},
      {"eleven digits",
       {M, "t", "qe12345678901", M},
       Keep("qe12345678901"),
       "qe12345678901",
       A::StruckOut},
      {"symbolic link",
       {M, "t", "qe5", M},
       [] {
         WriteFile("victim", "keep");
         symlink("victim", "qe5");
       },
       "victim",
       A::Kept},
      {"directory", {M, "t", "qe6", M}, [] { mkdir("qe6", 0700); }, "qe6", A::Kept},
      {"fifo", {M, "t", "qe7", M}, [] { mkfifo("qe7", 0600); }, "qe7", A::Kept},
      {"no right to read", {M, "t", "qe8", M}, Keep("qe8"), "qe8", A::Kept, EACCES},
      {"input/output error", {M, "t", "qe9", M}, Keep("qe9"), "qe9", A::Kept, EIO},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    // Each case goes back to the test directory and empties it, so only what Plant makes is on
    // disk.
    std::filesystem::current_path(Dir);
    for (auto& E : std::filesystem::directory_iterator(Dir)) std::filesystem::remove_all(E);
    if (C.Plant) C.Plant();
    Index.Clear();
    for (auto& L : C.Index) Index.Add(L);
    Titles.Clear();
    Titles.Add("t");
    Titles.Add("zz");
    Messages.clear();
    Editor.SetText("");
    {
      std::unique_ptr<TFailingOpen> Failing;
      // The failing open applies only inside this block; C.Index[2] is the record's file-name
      // line.
      if (C.OpenError) Failing = std::make_unique<TFailingOpen>(C.Index[2], C.OpenError);
      Store->ListBox1Click(0);
    }
    // Every failure is reported in exactly one box, and the editor stays empty.
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Editor.Text(), "");
    V Struck = C.Index;
    switch (C.After) {
      case A::Dropped:
        EXPECT_EQ(Messages[0], kMsgSwitchFailed);
        EXPECT_EQ(All(Titles), V{"zz"});
        EXPECT_EQ(All(Index), C.Index);
        break;
      case A::StruckOut:
        EXPECT_EQ(Messages[0], kMsgSwitchFailed);
        EXPECT_EQ(All(Titles), V{"zz"});
        // Striking out replaces the title and file-name lines and leaves both markers.
        Struck[1] = Struck[2] = D;
        EXPECT_EQ(All(Index), Struck);
        break;
      case A::Kept:
        // the box names the file and why it could not be read
        EXPECT_EQ(Messages[0].rfind(std::string(kMsgSwitchFailed) + "\n", 0), 0u) << Messages[0];
        EXPECT_NE(Messages[0].find(C.Index[2]), std::string::npos) << Messages[0];
        EXPECT_EQ(All(Titles), (V{"t", "zz"}));
        EXPECT_EQ(All(Index), C.Index);
        EXPECT_TRUE(Exists(C.Index[2]));
        break;
    }
    if (!C.Protected.empty()) {
      EXPECT_TRUE(Exists(C.Protected));
    }
    // A refused name must not have touched the file it pointed at, so victim still reads "keep".
    if (C.Protected == "victim") {
      EXPECT_EQ(ReadFile("victim"), "keep");
    }
  }
}

// Each "t" entry finds its own record in turn: the first click brings back qe1 and the second qe2,
// even though the records are written twice.
TEST_F(PageStoreTest, IndexOfRepeatedTitlesAsAnEarlierExitWroteItFindsEveryPage) {
  // all records of the title after one marker, repeated for each entry
  Index.SetTextStr(M + "\r\nt\r\nqe1\r\nt\r\nqe2\r\n" + M + "\r\nt\r\nqe1\r\nt\r\nqe2\r\n" + M +
                   "\r\n" + M + "\r\nz\r\nqe3\r\n" + M + "\r\n");
  for (const char* T : {"t", "t", "z"}) Titles.Add(T);
  WriteFile("qe1", "t\r\none\r\n");
  WriteFile("qe2", "t\r\ntwo\r\n");
  for (const char* Page : {"t\r\none\r\n", "t\r\ntwo\r\n"}) {
    Store->ListBox1Click(0);
    EXPECT_EQ(Editor.Text(), Page);
    // Clearing the editor means the next click does not first store the page just shown.
    Editor.SetText("");
  }
  EXPECT_TRUE(Messages.empty());
  EXPECT_EQ(All(Titles), V{"z"});
}

// The failed switch strikes out the old record, so the next lookup for "t" reaches the newer page
// instead of stopping there.
TEST_F(PageStoreTest, PageWhoseFileWentDoesNotHideALaterOneOfTheSameTitle) {
  const std::string Old = StoreNew("t\r\nold\r\n", 10);
  StoreNew("zz\r\n", 20);
  std::filesystem::remove(Old);
  Store->ListBox1Click(Titles.IndexOf("t"));
  EXPECT_EQ(Messages, V{kMsgSwitchFailed});
  StoreNew("t\r\nnew\r\n", 30);
  Store->ListBox1Click(Titles.IndexOf("t"));
  EXPECT_EQ(Editor.Text(), "t\r\nnew\r\n");
  EXPECT_EQ(All(Titles), V{"zz"});
}

// The message box callback stores "a", which sorts ahead of "t" and moves it from 1 to 2; the
// failed switch must still drop "t" and leave "b".
TEST_F(PageStoreTest, FailedSwitchDropsTheRightEntryEvenIfATimerStoresMeanwhile) {
  Titles.Add("b");
  Titles.Add("t");
  Index.SetTextStr(M + "\r\nt\r\nqe404\r\n" + M + "\r\n");
  // a clipboard tick during the box stores a page that sorts first
  DuringBox = [this] {
    // Clearing itself first makes the callback run only once, even though storing the page could
    // raise another box.
    DuringBox = nullptr;
    Editor.SetText("a\r\n");
    Tick = 50;
    Store->StoreCurrentPage(Store->NewPageFileName(), false);
  };
  Store->ListBox1Click(1);
  EXPECT_EQ(All(Titles), (V{"a", "b"}));
}

// The title "qe10" is the same as Other's file name; the lookup must match title lines only, and
// Other's file must stay.
TEST_F(PageStoreTest, TitleThatLooksLikeAFileNameFindsItsOwnRecord) {
  const std::string Other = StoreNew("other\r\n", 10);
  ASSERT_EQ(Other, "qe10");
  StoreNew("qe10\r\nmine\r\n", 20);
  StoreNew("zulu\r\n", 30);
  Store->ListBox1Click(Titles.IndexOf("qe10"));
  EXPECT_EQ(Editor.Text(), "qe10\r\nmine\r\n");
  EXPECT_TRUE(Exists(Other));
  EXPECT_TRUE(Messages.empty());
}

// With the current-page file turned into a directory it cannot be replaced, so the switch throws
// before anything changes.
TEST_F(PageStoreTest, FailedCurrentPageWriteKeepsThePageStored) {
  StoreNew("one\r\n", 10);
  const std::string F = StoreNew("two\r\n", 20);
  std::filesystem::remove(kCurrentPageFile);
  mkdir(kCurrentPageFile, 0700);  // "PRO[-1]" cannot be replaced
  const auto IndexBefore = All(Index);
  EXPECT_THROW(Store->ListBox1Click(1), EFileError);
  EXPECT_EQ(Editor.Text(), "") << "the page is not both shown and stored";
  EXPECT_TRUE(Exists(F)) << "the page file stays while the page is nowhere else on disk";
  EXPECT_EQ(All(Titles), (V{"one", "two"}));
  EXPECT_EQ(All(Index), IndexBefore);
}

// Once the current directory is removed no page file can be created, so the New command throws and
// leaves the page only in the editor.
TEST_F(PageStoreTest, FailedPageWriteKeepsPageInEditor) {
  Tick = 90;
  // a current directory that was removed under us: nothing can be written in it
  mkdir("sub", 0700);
  std::filesystem::current_path("sub");
  rmdir("../sub");
  Editor.SetText("page\r\n");
  EXPECT_THROW(Store->Button1Click(), EFileError);
  std::filesystem::current_path(Dir);
  EXPECT_EQ(Editor.Text(), "page\r\n");
  // no title nor record of a page that is stored nowhere: they would refuse its next store
  EXPECT_EQ(Titles.Count(), 0);
  EXPECT_EQ(Index.Count(), 0);
  EXPECT_FALSE(Exists("qe90"));
}

// The index file is written as rich text, and the title file holds one title per line.
TEST_F(PageStoreTest, BackupWritesTheThreeFilesAndFailsWhole) {
  StoreNew("beta\r\n", 10);
  Editor.SetText("current\r\n");
  Store->Timer1Timer();
  EXPECT_EQ(ReadFile(kCurrentPageFile), "current\r\n");
  EXPECT_EQ(ReadFile(kTitleFile), "beta\r\n");
  EXPECT_EQ(LinesFromRichOrPlainText(ReadFile(kIndexFile)), (V{M, "beta", "qe10", M}));
  EXPECT_TRUE(LooksLikeRichText(ReadFile(kIndexFile)));
  // a failing write leaves the previous files whole and reports
  const std::string OldIndex = ReadFile(kIndexFile);
  Editor.SetText("newer\r\n");
  // With the title file turned into a directory the backup throws, but the current page written
  // before it is already updated.
  std::filesystem::remove(kTitleFile);
  mkdir(kTitleFile, 0700);
  EXPECT_THROW(Store->Timer1Timer(), EFileError);
  EXPECT_EQ(ReadFile(kCurrentPageFile), "newer\r\n");
  // Once the way is clear again, the next timer tick writes the title file normally.
  std::filesystem::remove(kTitleFile);
  Store->Timer1Timer();
  EXPECT_EQ(ReadFile(kTitleFile), "beta\r\n");
  // Any temporary file a write leaves behind would show up here as a name containing ".tmp".
  for (auto& E : std::filesystem::directory_iterator(Dir))
    EXPECT_EQ(E.path().filename().string().find(".tmp"), std::string::npos) << "no temporary left";
}

}  // namespace

// The clipboard watch on the page store, with an in-memory clipboard and a clock the tests
// drive: what a tick takes, what it stores, what it leaves alone.
#include "app/clipboard_watch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>

#include "page_store_test_support.h"
#include "platform/clipboard.h"
#include "platform/codepage.h"
#include "platform/exception.h"

namespace {

using V = std::vector<std::string>;

// Counts every use, so a test can tell the watch never touched it.
class TCountingClipboard : public TMemoryClipboard {
 public:
  bool HasText() override { return ++Uses, TMemoryClipboard::HasText(); }
  std::string GetText() override { return ++Uses, TMemoryClipboard::GetText(); }
  bool IsSecret() override { return ++Uses, TMemoryClipboard::IsSecret(); }
  void Clear() override {
    ++Uses;
    TMemoryClipboard::Clear();
  }
  int Uses = 0;
};

// A desktop clipboard manager: whatever was copied last comes back once the clipboard is
// emptied.
class TRefillingClipboard : public TMemoryClipboard {
 public:
  void Clear() override {
    const std::string Last = DesktopText();
    TMemoryClipboard::Clear();
    if (Refill && !Last.empty()) {
      ++Refills;
      PutFromOutside(Last);
    }
  }
  bool Refill = true;
  int Refills = 0;
};

class ClipboardWatchTest : public PageStoreTest {
 protected:
  void SetUp() override {
    PageStoreTest::SetUp();
    Watch = std::make_unique<TClipboardWatch>(*Store, CheckBox1, Memo3);
    Use(Board);
    CheckBox1.SetChecked(true);
  }
  void TearDown() override {
    Clipboard().OnChange = nullptr;
    SetClipboard(nullptr);
    PageStoreTest::TearDown();
  }
  // Installs B as the desktop clipboard, its changes reported to the watch.
  void Use(TMemoryClipboard& B) {
    SetClipboard(&B);
    B.OnChange = [this] { Watch->ClipboardChanged(); };
  }
  // One tick of the watch, Ms after the last.
  void TickAfter(uint32_t Ms) {
    Tick += Ms;
    Watch->Timer2Timer();
  }
  std::string Page() { return Editor.FLines.GetTextStr(); }

  TMemoryClipboard Board;
  TCheckBox CheckBox1;
  TStringList Memo3;
  std::unique_ptr<TClipboardWatch> Watch;
};

TEST_F(ClipboardWatchTest, WhatATickTakesOntoAnEmptyPage) {
  struct {
    const char* Name;
    std::function<void(TMemoryClipboard&)> Put;
    std::string Page;  // the editor afterwards
    bool Emptied;      // the clipboard afterwards
  } Cases[] = {
      {"plain text", [](auto& B) { B.SetText("abc"); }, "abc\r\n", true},
      {"lines", [](auto& B) { B.SetText("a\r\n\r\nb\r\n"); }, "a\r\n\r\nb\r\n", true},
      {"Japanese", [](auto& B) { B.SetText(Utf8ToCp932("日本語\n")); }, "\x93\xfa\x96{\x8c\xea\r\n",
       true},
      {"a character CP932 lacks", [](auto& B) { B.SetText(Utf8ToCp932Ref("x\xF0\x9F\x98\x80y")); },
       "x&#128512;y\r\n", true},
      {"an image only", [](auto& B) { B.PutNonText(); }, "", true},
      {"empty text", [](auto& B) { B.SetText(""); }, "", true},
      {"a secret", [](auto& B) { B.PutFromOutside("pass\xE2\x82\xAC", true); }, "", false},
  };
  for (auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    Editor.FLines.Clear();
    Board.OnChange = nullptr;  // ticks only
    C.Put(Board);
    const int Cleared = Board.ClearCount();
    TickAfter(900);
    EXPECT_EQ(Page(), C.Page);
    EXPECT_EQ(Board.ClearCount() - Cleared, C.Emptied ? 1 : 0);
    EXPECT_EQ(Board.HasText(), !C.Emptied);
    EXPECT_TRUE(Titles.Count() == 0 && Index.Count() == 0 && Messages.empty());
    if (!C.Page.empty()) {
      EXPECT_EQ(Editor.SelStart, 0);
    }
    EXPECT_EQ(Memo3.Count(), 0);
  }
  // the secret stays for the paste it was meant for, tick after tick
  TickAfter(900);
  EXPECT_EQ(Board.DesktopText(), "pass\xE2\x82\xAC");
  EXPECT_EQ(Page(), "");
}

TEST_F(ClipboardWatchTest, TitledPageIsStoredBeforeTheCopyComesIn) {
  Editor.SetText("Notes\r\nbody\r\n");
  Editor.SelStart = 5;
  Tick = 4242;
  Board.PutFromOutside("copied");  // taken at once, without waiting for the tick
  EXPECT_EQ(Page(), "copied\r\n");
  EXPECT_EQ(Editor.SelStart, 0);
  EXPECT_GE(Editor.FocusCount, 1);
  EXPECT_EQ(All(Titles), V{"Notes"});
  EXPECT_EQ(All(Index), (V{kRecordMarker, "Notes", "qe4242", kRecordMarker}));
  EXPECT_EQ(ReadFile("qe4242"), "Notes\r\nbody\r\n");
  EXPECT_FALSE(Board.HasText());
  EXPECT_TRUE(Messages.empty());
}

// The index cannot be written: the page is stored in memory and the copy is the current
// page, the failure is reported, and the current page's old file is left alone, since it is
// the only copy on disk of the page just stored. The copy is on no disk yet, so it stays on
// the clipboard too (not taken again).
TEST_F(ClipboardWatchTest, UnwritableIndexKeepsTheCopyAndTheOldPageOnDisk) {
  WriteFile(kCurrentPageFile, "Notes\r\nbody\r\n");
  Editor.SetText("Notes\r\nbody\r\n");
  mkdir(kIndexFile, 0700);
  Board.OnChange = nullptr;
  Board.PutFromOutside("copied");
  EXPECT_THROW(TickAfter(900), EFileError);
  EXPECT_EQ(Page(), "copied\r\n");
  EXPECT_EQ(All(Titles), V{"Notes"});
  EXPECT_EQ(Board.DesktopText(), "copied");
  EXPECT_EQ(ReadFile(kCurrentPageFile), "Notes\r\nbody\r\n");
  TickAfter(900);
  EXPECT_EQ(All(Titles), V{"Notes"}) << "not taken again";
  rmdir(kIndexFile);
  Store->Timer1Timer();  // the next backup
  EXPECT_EQ(ReadFile(kCurrentPageFile), "copied\r\n");
  EXPECT_EQ(LinesFromRichOrPlainText(ReadFile(kIndexFile)), All(Index));
}

// A refused copy is not lost: it stays on the clipboard, is not taken again (no second box
// for it), and a new copy is looked at as usual.
TEST_F(ClipboardWatchTest, RefusedPageStaysAndTheCopyStaysOnTheClipboard) {
  struct {
    const char* Name;
    std::string Page;
    V Listed;
    const char* Message;
  } Cases[] = {
      {"empty first line", "\r\nbody\r\n", {}, kMsgEmptyFirstLine},
      {"title in use", "abc\r\n", {"ABC"}, kMsgTitleInUse},
  };
  for (auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    Messages.clear();
    Titles.Clear();
    for (auto& T : C.Listed) Titles.Add(T);
    Editor.SetText(C.Page);
    Board.SetText("one");
    TickAfter(900);
    Board.SetText("two");
    TickAfter(900);
    EXPECT_EQ(Messages, (V{C.Message, C.Message}));
    EXPECT_EQ(Page(), C.Page);
    EXPECT_EQ(All(Titles), C.Listed);
    EXPECT_EQ(Index.Count(), 0);
    EXPECT_EQ(Board.DesktopText(), "two");
    for (int I = 0; I < 3; ++I) TickAfter(900);
    EXPECT_EQ(Messages, (V{C.Message, C.Message})) << "the refused copy is not taken again";
    EXPECT_EQ(Board.DesktopText(), "two");
    EXPECT_EQ(Memo3.Count(), 0);
  }
  // with the automatic title the page is stored under the date and time
  Auto = true;
  Board.SetText("three");
  TickAfter(900);
  EXPECT_EQ(Page(), "three\r\n");
  EXPECT_EQ(All(Titles), (V{"1999/07/04 9:03:07", "ABC"}));
}

TEST_F(ClipboardWatchTest, WatchOffNeverTouchesTheClipboard) {
  TCountingClipboard Counting;
  Use(Counting);
  CheckBox1.SetChecked(false);
  Counting.SetText("stay");
  const int Before = Counting.Uses;
  for (int I = 0; I < 5; ++I) TickAfter(900);
  EXPECT_EQ(Counting.Uses, Before);
  EXPECT_EQ(Counting.DesktopText(), "stay");
  EXPECT_EQ(Page(), "");
  CheckBox1.SetChecked(true);
  TickAfter(900);
  EXPECT_EQ(Page(), "stay\r\n");
}

TEST_F(ClipboardWatchTest, CopyAllWhileWatchingStoresThePageAndBringsItBack) {
  Editor.SetText("Page\r\ntext\r\n");
  Board.SetText(Page());  // the program's own copy: no new owner is reported
  TickAfter(900);
  EXPECT_EQ(Page(), "Page\r\ntext\r\n");
  EXPECT_EQ(All(Titles), V{"Page"});
  Board.SetText(Page());
  TickAfter(900);
  EXPECT_EQ(Messages, V{kMsgTitleInUse});
}

TEST_F(ClipboardWatchTest, ClipboardManagerRefillIsTakenOnce) {
  TRefillingClipboard Manager;
  Use(Manager);
  Auto = true;  // every store succeeds, so the title list counts the stores
  Manager.PutFromOutside("memo");
  EXPECT_EQ(Page(), "memo\r\n");
  for (int I = 0; I < 10; ++I) TickAfter(200);
  EXPECT_EQ(Manager.Refills, 1) << "the refill is left where it is";
  EXPECT_EQ(Titles.Count(), 0);
  EXPECT_EQ(Manager.DesktopText(), "memo");

  // reported once more, the refill stays; a new text is taken, and its refill stays too
  Manager.PutFromOutside("memo");
  EXPECT_EQ(Titles.Count(), 0);
  Manager.PutFromOutside("next");
  EXPECT_EQ(Titles.Count(), 1);
  EXPECT_EQ(Page(), "next\r\n");
  for (int I = 0; I < 10; ++I) TickAfter(900);
  EXPECT_EQ(Titles.Count(), 1);
  EXPECT_EQ(Manager.Refills, 2);

  // the same text back long after the emptying is a copy, not a refill
  Manager.Refill = false;
  Manager.PutFromOutside("later");
  EXPECT_EQ(Titles.Count(), 2);
  Tick += kRefillWindowMs + 1;
  Manager.PutFromOutside("later");
  EXPECT_EQ(Titles.Count(), 3);
  EXPECT_TRUE(Messages.empty());
}

TEST_F(ClipboardWatchTest, LateRefillAfterAnEmptyTickIsStillHeld) {
  Auto = true;
  Board.PutFromOutside("memo");
  TickAfter(10);  // the manager has not put it back yet
  Board.PutNonText();
  TickAfter(10);  // nor this time: something else came and went
  Tick += 30;
  Board.PutFromOutside("memo");  // the refill
  TickAfter(200);
  EXPECT_EQ(Titles.Count(), 0);
  EXPECT_EQ(Board.DesktopText(), "memo");
}

TEST_F(ClipboardWatchTest, RefillAfterARefusalOpensNoMoreBoxes) {
  TRefillingClipboard Manager;
  Use(Manager);
  Editor.SetText("\r\nuntitled\r\n");
  Manager.PutFromOutside("copied");
  for (int I = 0; I < 10; ++I) TickAfter(900);
  EXPECT_EQ(Messages, V{kMsgEmptyFirstLine});
  EXPECT_EQ(Page(), "\r\nuntitled\r\n");
}

TEST_F(ClipboardWatchTest, TwoQuickCopiesBothBecomePages) {
  Board.PutFromOutside("first");
  Board.PutFromOutside("second");
  TickAfter(900);
  EXPECT_EQ(All(Titles), V{"first"});
  EXPECT_EQ(Page(), "second\r\n");
}

TEST_F(ClipboardWatchTest, HeldClipboardIsTriedAgainQuietly) {
  Board.SetText("wait");
  Board.SetHeld(true);
  TickAfter(900);
  Watch->ClipboardChanged();
  EXPECT_EQ(Page(), "");
  EXPECT_TRUE(Messages.empty());
  Board.SetHeld(false);
  EXPECT_EQ(Board.DesktopText(), "wait");
  TickAfter(900);
  EXPECT_EQ(Page(), "wait\r\n");
}

// A kill between emptying the clipboard and writing the page would lose the copy: the
// clipboard gives the text up only once the page and the state files are on disk.
TEST_F(ClipboardWatchTest, TheCopyLeavesTheClipboardOnlyOnceItIsOnDisk) {
  class TCheckingClipboard : public TMemoryClipboard {
   public:
    void Clear() override {
      OnDiskAtClear = PageStoreTest::ReadFile(kCurrentPageFile);
      TMemoryClipboard::Clear();
    }
    std::string OnDiskAtClear;
  } Checking;
  Use(Checking);
  Editor.SetText("Notes\r\n");
  Checking.PutFromOutside("copied");
  EXPECT_EQ(Checking.OnDiskAtClear, "copied\r\n");
  EXPECT_FALSE(Checking.HasText());

  // a copy made while the page was being stored stays for the next tick
  Checking.OnDiskAtClear.clear();
  Checking.OnChange = nullptr;
  Checking.SetText("one");
  Checking.OnChange = [&] {};
  Store->OnPageFileWritten = [&](const std::string&, const std::string&) {
    Checking.PutFromOutside("two");
  };
  TickAfter(900);
  Store->OnPageFileWritten = nullptr;
  EXPECT_EQ(Page(), "one\r\n");
  EXPECT_EQ(Checking.DesktopText(), "two");
  TickAfter(900);
  EXPECT_EQ(Page(), "two\r\n");
  EXPECT_EQ(All(Titles), (V{"copied", "Notes", "one"}));
}

// A kill after a capture was stored but before the clipboard was emptied: the next start
// finds the copy both current and on the clipboard, and takes it only once.
TEST_F(ClipboardWatchTest, FirstTakeEqualToTheCurrentPageIsNotStoredAgain) {
  Editor.SetText("same\r\n");
  Board.OnChange = nullptr;
  Board.PutFromOutside("same");
  TickAfter(900);
  EXPECT_EQ(Page(), "same\r\n");
  EXPECT_EQ(Titles.Count(), 0);
  EXPECT_FALSE(Board.HasText());
  EXPECT_TRUE(Messages.empty());
  // later (no clipboard manager's refill), the same text copied again is a copy of its own
  Board.PutFromOutside("same");
  TickAfter(kRefillWindowMs + 900);
  EXPECT_EQ(All(Titles), V{"same"});
  EXPECT_EQ(Page(), "same\r\n");
}

// While the index cannot be read no page is stored: a copy made meanwhile stays on the
// clipboard instead of being taken and lost with the refused store; the reason is told once.
// Onto an empty page the copy is taken as always, as nothing needs storing.
TEST_F(ClipboardWatchTest, WhileTheIndexIsHeldACopyStaysOnTheClipboard) {
  WriteFile(kCurrentPageFile, "editing\r\n");
  WriteFile(kIndexFile, "held");
  WriteFile(kTitleFile, "t\r\n");
  {
    TFailingOpen Failing(kIndexFile, EACCES);
    EXPECT_THROW(Store->ReadStateFiles(), EFileError);
  }
  auto Told = [](const std::function<void()>& Run) -> std::string {
    try {
      Run();
    } catch (const EFileError& E) {
      return E.what();
    }
    return "";
  };
  // the new owner is reported at once, then the ticks come
  const std::string First = Told([&] {
    Board.PutFromOutside("copied\n");
    TickAfter(900);
  });
  EXPECT_NE(First.find(kIndexFile), std::string::npos) << First;
  EXPECT_EQ(Told([&] {
              TickAfter(900);
              TickAfter(900);
            }),
            "");
  EXPECT_EQ(Page(), "editing\r\n");
  EXPECT_EQ(Board.DesktopText(), "copied\n");
  EXPECT_EQ(Board.ClearCount(), 0);
  Editor.SetText("");
  TickAfter(900);
  EXPECT_EQ(Page(), "copied\r\n");
  EXPECT_EQ(ReadFile(kIndexFile), "held");
  EXPECT_EQ(ReadFile(kTitleFile), "t\r\n");
}

// Every write fails as on a full disk while it lives.
class TDiskFull {
 public:
  TDiskFull() : FSaved(FileCalls().Write) {
    FileCalls().Write = [](int, const void*, size_t) -> ssize_t {
      errno = ENOSPC;
      return -1;
    };
  }
  TDiskFull(const TDiskFull&) = delete;
  TDiskFull& operator=(const TDiskFull&) = delete;
  ~TDiskFull() { FileCalls().Write = FSaved; }

 private:
  decltype(TFileCalls::Write) FSaved;
};

// A copy that cannot be stored leaves the title list and the index as they were and stays
// on the clipboard, not taken again until a new copy comes; once there is room again New,
// the next copy and a click on a title all work.
TEST_F(ClipboardWatchTest, CopyThatCannotBeStoredChangesNothingAndStaysOnTheClipboard) {
  StoreNew("Old\r\n", 100);
  Editor.SetText("Notes\r\nbody\r\n");
  Store->Timer1Timer();
  const V TitlesBefore = All(Titles), IndexBefore = All(Index);
  Board.OnChange = nullptr;
  {
    TDiskFull Full;
    Board.PutFromOutside("big copy");
    EXPECT_THROW(TickAfter(900), EFileError);
    EXPECT_EQ(All(Titles), TitlesBefore);
    EXPECT_EQ(All(Index), IndexBefore);
    EXPECT_EQ(Page(), "Notes\r\nbody\r\n");
    EXPECT_EQ(Board.DesktopText(), "big copy");
    // not taken again: no second failure, no second box
    for (int I = 0; I < 3; ++I) EXPECT_NO_THROW(TickAfter(900));
    EXPECT_THROW(Store->Timer1Timer(), EFileError);  // the backup fails as well
  }
  EXPECT_EQ(Board.DesktopText(), "big copy");
  Store->Timer1Timer();
  EXPECT_EQ(LinesFromRichOrPlainText(ReadFile(kIndexFile)), IndexBefore);
  EXPECT_EQ(ReadFile(kTitleFile), "Old\r\n");
  // room again: a new copy is taken and the page stored
  Board.PutFromOutside("next copy");
  TickAfter(900);
  EXPECT_EQ(Page(), "next copy\r\n");
  EXPECT_EQ(All(Titles), (V{"Notes", "Old"}));
  EXPECT_TRUE(Messages.empty());
  // New and a click on a title
  Store->Button1Click();
  EXPECT_EQ(All(Titles), (V{"next copy", "Notes", "Old"}));
  Store->ListBox1Click(Titles.IndexOf("Notes"));
  EXPECT_EQ(Page(), "Notes\r\nbody\r\n");
  EXPECT_TRUE(Messages.empty());
}

// A copy made just as the clipboard is emptied (by the same program or another) is never
// displaced: only the copy that was read leaves the clipboard.
TEST_F(ClipboardWatchTest, CopyArrivingAsTheClipboardIsEmptiedStays) {
  class TRacingClipboard : public TMemoryClipboard {
   public:
    void Clear() override {
      Race();
      TMemoryClipboard::Clear();
    }
    bool ClearCopy(uint64_t Id) override {
      Race();
      return TMemoryClipboard::ClearCopy(Id);
    }
    void Race() {
      if (Next.empty()) return;
      const std::string Text = Next;
      Next.clear();
      PutFromOutside(Text);
    }
    std::string Next;
  } Racing;
  Use(Racing);
  Racing.OnChange = nullptr;
  struct {
    const char* Name;
    std::string Newer;
  } Cases[] = {{"another text", "short"}, {"the same text again", "large"}};
  for (auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    Titles.Clear();
    Racing.PutFromOutside("large");
    Racing.Next = C.Newer;
    TickAfter(900);
    EXPECT_EQ(Page(), "large\r\n");
    EXPECT_EQ(Racing.DesktopText(), C.Newer) << "the newer copy stays";
    Tick += kRefillWindowMs + 1;  // a copy of its own, not a refill
    TickAfter(900);
    EXPECT_EQ(Page(), C.Newer + "\r\n");
    EXPECT_FALSE(Racing.HasText());
    Editor.SetText("");
  }
}

// While a box of the watch is up, copies and ticks take nothing and open no second box;
// the copy that is on the clipboard when it closes is looked at after, one box at a time.
TEST_F(ClipboardWatchTest, NothingIsTakenWhileTheWatchsBoxIsUp) {
  for (bool Refilling : {false, true}) {
    SCOPED_TRACE(Refilling ? "with a clipboard manager" : "alone");
    TRefillingClipboard Manager;
    Manager.Refill = Refilling;
    Use(Manager);
    Messages.clear();
    Titles.Clear();
    Titles.Add("ABC");
    Editor.SetText("abc\r\n");
    int Depth = 0, Deepest = 0, Boxes = 0;
    DuringBox = [&] {
      ++Depth;
      ++Boxes;
      Deepest = std::max(Deepest, Depth);
      if (Boxes == 1) {
        Manager.PutFromOutside("copied during the box");
        TickAfter(900);
        Manager.PutFromOutside("the last copy");
        TickAfter(900);
        EXPECT_EQ(Page(), "abc\r\n");
      }
      --Depth;
    };
    Manager.PutFromOutside("first");
    EXPECT_EQ(Deepest, 1);
    EXPECT_EQ(Manager.DesktopText(), "the last copy");
    EXPECT_EQ(Manager.Refills, 0);
    for (int I = 0; I < 5; ++I) TickAfter(900);
    EXPECT_EQ(Deepest, 1);
    EXPECT_EQ(Messages, (V{kMsgTitleInUse, kMsgTitleInUse}))
        << "the first copy, then the one left when its box closed";
    EXPECT_EQ(Manager.DesktopText(), "the last copy");
    // the page gets a title of its own; the next copy is taken
    Editor.SetText("new title\r\n");
    DuringBox = nullptr;
    Manager.PutFromOutside("after");
    EXPECT_EQ(Page(), "after\r\n");
    for (int I = 0; I < 5; ++I) TickAfter(900);
    EXPECT_EQ(Page(), "after\r\n");
    EXPECT_EQ(All(Titles), (V{"ABC", "new title"}));
    Editor.SetText("");
  }
}

TEST_F(ClipboardWatchTest, PausedWatchTakesNothingUntilResumed) {
  Board.OnChange = nullptr;
  {
    TWatchPause Pause(*Watch);
    Board.PutFromOutside("copied while a dialog is open");
    Watch->ClipboardChanged();
    TickAfter(900);
    EXPECT_EQ(Page(), "");
    EXPECT_TRUE(Board.HasText());
  }
  TickAfter(900);
  EXPECT_EQ(Page(), "copied while a dialog is open\r\n");
}

}  // namespace

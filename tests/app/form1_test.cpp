// The main window's start and end: settings in and out, state files, the menu, the timers and
// the termination signals (offscreen, in a temporary directory).
#include "app/form1.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTimer>
#include <csignal>

#include "app/termination_signals.h"
#include "app/qt/title_list_widget.h"
#include "editor/editor.h"
#include "editor/editor_strings.h"
#include "page_store_test_support.h"
#include "platform/error_box.h"
#include "qt_app.h"

namespace {

// M is the index's record marker; V holds lists of titles, index lines and messages.
const std::string M = kRecordMarker;
using V = std::vector<std::string>;

// The settings file sits in its own "cfg" directory, so removing that directory makes it
// unwritable without touching the state files.
class Form1Test : public PageStoreTest {
 protected:
  void SetUp() override {
    TestApp();
    PageStoreTest::SetUp();
    std::filesystem::create_directory(Dir / "cfg");
    Ini = (Dir / "cfg" / "velk.ini").string();
    SetErrorBoxHandler(
        [this](const std::string&, const std::string& Msg) { Errors.push_back(Msg); });
  }
  void TearDown() override {
    Form.reset();
    SetErrorBoxHandler(nullptr);
    PageStoreTest::TearDown();
  }
  TForm1& Create() {
    Form = std::make_unique<TForm1>(120, Ini);
    // the form installs modal boxes; the tests record them instead
    SetMessageBoxHandler([this](const std::string& T) { Messages.push_back(T); });
    return *Form;
  }
  // Carriage returns are removed, so expectations below can be written with "\n" alone.
  std::string IniText() {
    std::string S = ReadFile(Ini);
    S.erase(std::remove(S.begin(), S.end(), '\r'), S.end());
    return S;
  }

  // The settings file's directory goes: writing the file fails, as in a directory its user
  // cannot write (root writes anywhere).
  void MakeSettingsUnwritable() { std::filesystem::remove_all(Dir / "cfg"); }

  std::string Ini;
  std::vector<std::string> Errors;
  std::unique_ptr<TForm1> Form;
};

TEST_F(Form1Test, FirstRunStartsEmptyAndLeavesEveryFile) {
  TForm1& F = Create();
  EXPECT_EQ(F.memo1->Lines().GetTextStr(), "");
  EXPECT_EQ(F.ListBox1Items.Count(), 0);
  EXPECT_EQ(F.RichEdit1.Count(), 0);
  EXPECT_TRUE(Messages.empty());
  EXPECT_TRUE(Errors.empty());
  EXPECT_EQ(F.windowTitle().toStdString(), "Zorvane");
  EXPECT_EQ(F.New1->text().toStdString(), "新規作成(&1)");
  // Timer1 ticks every 45 s and Timer2 every 900 ms; both run from the start.
  EXPECT_EQ(F.Timer1->interval(), 45000);
  EXPECT_EQ(F.Timer2->interval(), 900);
  EXPECT_TRUE(F.Timer1->isActive() && F.Timer2->isActive());
  EXPECT_TRUE(F.memo1->WordWrap());
  EXPECT_EQ(F.memo1->WrapByte(), 63);
  EXPECT_EQ(F.centralWidget()->size(), QSize(601, 377)) << "laid out for 120 pixels per inch";
  Form.reset();
  // Closing writes all three state files even on a first run; the index then holds the marker
  // alone.
  for (const char* Name : {kCurrentPageFile, kIndexFile, kTitleFile})
    EXPECT_TRUE(Exists(Name)) << Name;
  EXPECT_EQ(LinesFromRichOrPlainText(ReadFile(kIndexFile)), V{M});
  const std::string S = IniText();
  // The [BOOL] and [MOJI] sections must appear exactly in this form; the font and window keys need
  // only be present.
  for (const char* Key :
       {"[BOOL]\nBOOL2=1\nBOOL3=0\nBOOL4=0\n", "[MOJI]\nMOJISUU=63\n", "belarofont.Name=FixedSys\n",
        "belarofont.Size=", "belarofont.Style=", "belarofont.Color=", "belarofont2.Name=",
        "belarofont2.Size=", "belarofont2.Style=", "belarofont2.Color=", "velkfirm.Flags=",
        "velkfirm.Show=", "velkfirm.MaxX=", "velkfirm.MaxY=", "velkfirm.X=", "velkfirm.Y=",
        "velkfirm.XSize=", "velkfirm.YSize="})
    EXPECT_NE(S.find(Key), std::string::npos) << Key << " in\n" << S;
}

// BOOL2 sets word wrap, BOOL3 automatic titles and BOOL4 stay on top. A MOJISUU of 0 or one that
// does not parse leaves the editor's 63. With 10, the field and the file keep 10 while the editor
// wraps at 20.
TEST_F(Form1Test, SettingsTable) {
  struct {
    const char* Ini;
    bool Wrap;
    int WrapByte;
    int Spin;
    bool AutoTitle;
    bool OnTop;
  } Cases[] = {
      // no width kept: the field shows the editor's
      {"", true, 63, 63, false, false},
      {"[MOJI]\r\nMOJISUU=0\r\n", true, 63, 63, false, false},
      {"[BOOL]\r\nBOOL2=0\r\nBOOL3=1\r\n", false, 63, 63, true, false},
      {"[MOJI]\r\nMOJISUU=10\r\n", true, 20, 10, false, false},
      {"[MOJI]\r\nMOJISUU=100\r\n[BOOL]\r\nBOOL4=1\r\n", true, 100, 100, false, true},
      {"[MOJI]\r\nMOJISUU=zz\r\n[BOOL]\r\nBOOL2=maybe\r\n", true, 63, 63, false, false},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Ini);
    WriteFile(Ini, C.Ini);
    TForm1& F = Create();
    EXPECT_EQ(F.memo1->WordWrap(), C.Wrap);
    EXPECT_EQ(F.memo1->WrapByte(), C.WrapByte);
    EXPECT_EQ(F.SpinEdit1.Value(), C.Spin);
    EXPECT_EQ(F.CheckBox3.Checked(), C.AutoTitle);
    EXPECT_EQ(F.CheckBox4.Checked(), C.OnTop);
    EXPECT_EQ(bool(F.windowFlags() & Qt::WindowStaysOnTopHint), C.OnTop);
    // The maximize button is never offered, whatever the settings.
    EXPECT_FALSE(F.windowFlags() & Qt::WindowMaximizeButtonHint);
    Form.reset();
    const std::string S = IniText();
    // The file is written back from the field's value, so MOJISUU=10 stays 10 although the editor
    // uses 20.
    EXPECT_NE(S.find("MOJISUU=" + std::to_string(C.Spin) + "\n"), std::string::npos) << S;
    EXPECT_NE(S.find(std::string("BOOL4=") + (C.OnTop ? "1" : "0")), std::string::npos) << S;
  }
}

TEST_F(Form1Test, StateFilesComeBackAndDeletedMarkersGo) {
  WriteFile(kCurrentPageFile, "page\r\nback\r\n");
  WriteFile(kTitleFile, "t\r\n");
  WriteFile(kIndexFile, RichTextFromLines({M, "t", "qe5", M, M, "hyshyshysxxx", "HYSHYSHYSXXX", M,
                                           "xhyshyshysxxx"}));
  WriteFile("qe5", "t\r\nstored\r\n");
  TForm1& F = Create();
  EXPECT_EQ(F.memo1->Lines().GetTextStr(), "page\r\nback\r\n");
  EXPECT_EQ(All(F.ListBox1Items), V{"t"});
  // Of the index lines written, "hyshyshysxxx" and "HYSHYSHYSXXX" are gone after loading, while
  // "xhyshyshysxxx" and the markers stay.
  EXPECT_EQ(All(F.RichEdit1), (V{M, "t", "qe5", M, M, M, "xhyshyshysxxx"}));
  EXPECT_EQ(F.ListBox1->count(), 1);

  // New from the menu stores the page through the real editor
  Tick = 77;
  F.New1->trigger();
  EXPECT_EQ(F.memo1->Lines().GetTextStr(), "");
  EXPECT_EQ(ReadFile("qe77"), "page\r\nback\r\n");
  EXPECT_EQ(All(F.ListBox1Items), (V{"page", "t"}));
  EXPECT_EQ(F.ListBox1->count(), 2);

  // choosing t by the list widget takes it out
  F.ListBox1->setCurrentRow(1);
  EXPECT_EQ(F.memo1->Lines().GetTextStr(), "t\r\nstored\r\n");
  EXPECT_FALSE(Exists("qe5"));
  EXPECT_EQ(All(F.ListBox1Items), V{"page"});
  EXPECT_EQ(F.ListBox1->count(), 1);

  Form.reset();
  // On close, the index holds only the remaining record, and the title file matches the list.
  EXPECT_EQ(LinesFromRichOrPlainText(ReadFile(kIndexFile)), (V{M, "page", "qe77", M}));
  EXPECT_EQ(ReadFile(kTitleFile), "page\r\n");
  EXPECT_EQ(ReadFile(kCurrentPageFile), "t\r\nstored\r\n");
}

// Titles are read without an index and come out sorted: the file's "b","a" is listed as "a","b".
TEST_F(Form1Test, PageWithoutIndexStillGetsItsTitles) {
  WriteFile(kCurrentPageFile, "only the page\r\n");
  WriteFile(kTitleFile, "b\r\na\r\n");
  TForm1& F = Create();
  EXPECT_EQ(F.memo1->Lines().GetTextStr(), "only the page\r\n");
  EXPECT_EQ(F.RichEdit1.Count(), 0);
  EXPECT_EQ(All(F.ListBox1Items), (V{"a", "b"}));
}

// The error box for the unwritable settings must come after the title file has been written. While
// it waits, no timer may run, since a tick could change the pages behind it.
TEST_F(Form1Test, UnwritableSettingsAreReportedOnlyOnceTheStateFilesAreWritten) {
  TForm1& F = Create();
  MakeSettingsUnwritable();
  F.memo1->Lines().SetTextStr("stored\r\n");
  F.New1->trigger();
  F.memo1->Lines().SetTextStr("kept\r\n");
  std::vector<std::string> TitlesWhenShown;
  bool Ticking = false;
  SetErrorBoxHandler([&](const std::string&, const std::string& Msg) {
    Errors.push_back(Msg);
    TitlesWhenShown.push_back(ReadFile(kTitleFile));
    Ticking = Ticking || F.Timer1->isActive() || F.Timer2->isActive();
  });
  Form.reset();
  ASSERT_FALSE(Errors.empty()) << "the failure is reported";
  for (const auto& T : TitlesWhenShown) EXPECT_EQ(T, "stored\r\n") << "before the box waited";
  EXPECT_FALSE(Ticking) << "no tick may change the pages while the box waits";
  EXPECT_EQ(ReadFile(kCurrentPageFile), "kept\r\n");
  // The index holds "qe1000", the page stored from the menu before closing.
  EXPECT_EQ(LinesFromRichOrPlainText(ReadFile(kIndexFile)), (V{M, "stored", "qe1000", M}));
}

// When the window closes from a signal, the settings error is printed to standard error with the
// settings path, and no box is shown.
TEST_F(Form1Test, ClosedBySignalItsErrorsGoToStandardError) {
  TForm1& F = Create();
  MakeSettingsUnwritable();
  CloseOnTerminationSignals(&F);
  F.ShowWindow();
  F.memo1->Lines().SetTextStr("kept\r\n");
  std::raise(SIGTERM);
  // The loop polls for at most 50 rounds of 20 ms until the signal has closed the window.
  for (int I = 0; I < 50 && F.isVisible(); ++I)
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  ASSERT_FALSE(F.isVisible());
  testing::internal::CaptureStderr();
  Form.reset();
  const std::string Said = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(Errors.empty()) << "no box may wait for a user who logged out";
  EXPECT_NE(Said.find(Ini), std::string::npos) << Said;
  EXPECT_EQ(ReadFile(kCurrentPageFile), "kept\r\n");
}

// Both unreadable files are named in one box at start. On exit they stay FIFOs and are not
// replaced, while the current page is still written.
TEST_F(Form1Test, UnreadableFilesAreToldOnceAtStartAndOutliveTheExit) {
  // FIFOs would hang a blocking open for ever
  mkfifo(kTitleFile, 0600);
  mkfifo(Ini.c_str(), 0600);
  WriteFile(kCurrentPageFile, "page\r\n");
  Create();
  ASSERT_EQ(Errors.size(), 1u) << "one box for all of them";
  EXPECT_NE(Errors[0].find(kTitleFile), std::string::npos) << Errors[0];
  EXPECT_NE(Errors[0].find(Ini), std::string::npos) << Errors[0];
  Form.reset();
  EXPECT_EQ(Errors.size(), 1u) << "nothing more at the end";
  struct stat St {};
  ASSERT_EQ(lstat(kTitleFile, &St), 0);
  EXPECT_TRUE(S_ISFIFO(St.st_mode));
  ASSERT_EQ(lstat(Ini.c_str(), &St), 0);
  EXPECT_TRUE(S_ISFIFO(St.st_mode));
  EXPECT_EQ(ReadFile(kCurrentPageFile), "page\r\n");
}

// The title is built from Tick, so the first two pages, both with an empty first line, share T.
// Each taken-out page gets T as its first line, in front of the original empty line.
TEST_F(Form1Test, PagesOfOneAutomaticTitleSurviveRestarts) {
  WriteFile(Ini, "[BOOL]\r\nBOOL3=1\r\n");
  TForm1* F = &Create();
  // two pages within one second get the same title
  for (const char* Page : {"\r\nfirst\r\n", "\r\nsecond\r\n", "other\r\n"}) {
    ++Tick;
    F->memo1->Lines().SetTextStr(Page);
    F->New1->trigger();
  }
  const std::string T = "1999/07/04 9:03:07";
  ASSERT_EQ(All(F->ListBox1Items), (V{T, T, "other"}));
  // Three restarts in a row must keep both equal titles and their pages apart.
  for (int Restart = 0; Restart < 3; ++Restart) {
    Form.reset();
    F = &Create();
  }
  ASSERT_EQ(All(F->ListBox1Items), (V{T, T, "other"}));
  // both come back, the older first
  for (const char* Page : {"\r\nfirst\r\n", "\r\nsecond\r\n"}) {
    F->ListBox1->setCurrentRow(0);
    EXPECT_EQ(F->memo1->Lines().GetTextStr(), T + "\r\n" + Page);
    F->memo1->Lines().SetTextStr("");
  }
  EXPECT_TRUE(Messages.empty());
  EXPECT_EQ(All(F->ListBox1Items), V{"other"});
}

// The title's NUL byte must survive two restarts. Sorting puts it first, since "a" sorts before
// "b".
TEST_F(Form1Test, TitleWithANulByteSurvivesRestarts) {
  const std::string Nul("a\0b", 3);
  TForm1* F = &Create();
  for (const std::string& Page :
       {Nul + "\r\nbody\r\n", std::string("b\r\n"), std::string("c\r\n")}) {
    ++Tick;
    F->memo1->Lines().SetTextStr(Page);
    F->New1->trigger();
  }
  for (int Restart = 0; Restart < 2; ++Restart) {
    Form.reset();
    F = &Create();
  }
  ASSERT_EQ(All(F->ListBox1Items), (V{Nul, "b", "c"}));
  F->ListBox1->setCurrentRow(0);
  EXPECT_EQ(F->memo1->Lines().GetTextStr(), Nul + "\r\nbody\r\n");
  EXPECT_TRUE(Messages.empty());
}

// Typed text reaches "PRO[-1]" within a second of the edit and when the window loses the
// focus, written once for a burst of keys, not at each; a cleared page leaves disk as well.
// The backup keeps its own timer and interval.
TEST_F(Form1Test, TheCurrentPageIsWrittenASecondAfterAnEditAndWhenTheFocusGoes) {
  TForm1& F = Create();
  // Writes is static so the replacement rename can reach it without capturing anything.
  static int Writes;
  Writes = 0;
  const TFileCalls Saved = FileCalls();
  // Each write of the current page is counted by its rename onto kCurrentPageFile, while the real
  // rename still runs.
  FileCalls().Rename = [](const char* From, const char* To) {
    if (std::string(To) == kCurrentPageFile) ++Writes;
    return ::rename(From, To);
  };
  // waits for the events of up to 3 s until "PRO[-1]" holds Page
  auto WrittenAs = [&](const std::string& Page) {
    QElapsedTimer Clock;
    Clock.start();
    while (!(Exists(kCurrentPageFile) && ReadFile(kCurrentPageFile) == Page) &&
           Clock.elapsed() < 3000)
      QApplication::processEvents(QEventLoop::AllEvents, 20);
    return ReadFile(kCurrentPageFile) == Page;
  };
  QApplication::processEvents();
  EXPECT_EQ(F.Timer1->interval(), 45000);
  EXPECT_EQ(F.Timer4->interval(), 1000);
  // Writes made at start are excluded, so only the writes caused by the edits below are counted.
  const int AtStart = Writes;

  // Three edits in a row restart Timer4 and give exactly one write once it fires.
  for (const char* Key : {"a", "b", "c"}) F.memo1->InsertText(Key);
  EXPECT_TRUE(F.Timer4->isActive());
  EXPECT_EQ(Writes, AtStart) << "written at a keystroke";
  EXPECT_TRUE(WrittenAs("abc"));
  EXPECT_EQ(Writes, AtStart + 1);
  EXPECT_FALSE(F.Timer4->isActive());

  // another window takes the focus: written at once
  F.memo1->InsertText("d");
  // An ActivationChange event writes the page at once and stops Timer4.
  QEvent Deactivated(QEvent::ActivationChange);
  QApplication::sendEvent(&F, &Deactivated);
  QApplication::processEvents();
  EXPECT_EQ(ReadFile(kCurrentPageFile), "abcd");
  EXPECT_FALSE(F.Timer4->isActive());

  // a cleared page is gone from disk too, and comes back with one undo
  F.Delete1->trigger();
  EXPECT_TRUE(WrittenAs(""));
  F.memo1->Undo();
  EXPECT_TRUE(WrittenAs("abcd"));
  // The real file calls are restored before the fixture's TearDown.
  FileCalls() = Saved;
  EXPECT_TRUE(Errors.empty());
}

TEST_F(Form1Test, TerminationSignalClosesTheWindow) {
  TForm1& F = Create();
  CloseOnTerminationSignals(&F);
  F.ShowWindow();
  ASSERT_TRUE(F.isVisible());
  std::raise(SIGTERM);
  for (int I = 0; I < 50 && F.isVisible(); ++I) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  EXPECT_FALSE(F.isVisible());
}

}  // namespace

namespace {

TEST_F(Form1Test, MessageBoxIsModalOwnedAndKeepsTheTimersTicking) {
  // The form is built without Create, so the form's own modal boxes are shown. The singleShot
  // reads and closes the box 400 ms later.
  Form = std::make_unique<TForm1>(120, Ini);  // with the window's own boxes
  TForm1& F = *Form;
  // Timer1 is set to 20 ms, so the backup has to run during the 400 ms the box is open; the last
  // check depends on that.
  F.Timer1->setInterval(20);
  F.memo1->Lines().SetTextStr("\r\nbody\r\n");
  std::string Seen, Caption;
  QWidget* Owner = nullptr;
  int Buttons = 0;
  QTimer::singleShot(400, [&] {
    if (auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      Seen = Box->text().toStdString();
      Caption = Box->windowTitle().toStdString();
      Owner = Box->parentWidget();
      Buttons = static_cast<int>(Box->buttons().size());
      Box->close();
    }
  });
  // Button1Click refuses a page whose first line is empty. The box has no caption, one button and
  // the form as its owner.
  F.Button1Click();  // the first line is empty: refused with a box
  EXPECT_EQ(Seen, kMsgEmptyFirstLine);
  EXPECT_EQ(Caption, "");
  EXPECT_EQ(Owner, &F);
  EXPECT_EQ(Buttons, 1);
  EXPECT_EQ(ReadFile(kCurrentPageFile), "\r\nbody\r\n") << "the backup ran while the box was open";
}

}  // namespace

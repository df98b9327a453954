// The tray's side of the clipboard watch without a display: its menu, CheckBox1 and the
// watch's tick in step, the notice per capture (title only, one a second), the close
// decision; and on the main window (offscreen) the tray options kept in velk.ini.
#include "app/watch_tray.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSystemTrayIcon>

#include "app/check_box_widget.h"
#include "app/clipboard_watch.h"
#include "app/form1.h"
#include "app/popup_panel.h"
#include "app/qt/watch_tray_icon.h"
#include "app/qt/watch_tray_icons.h"
#include "editor/editor.h"
#include "editor/editor_strings.h"
#include "page_store_test_support.h"
#include "platform/clipboard.h"
#include "platform/codepage.h"
#include "qt_app.h"

namespace {

TEST(NoticeLimiter, LetsOneNoticeThroughPerSecond) {
  struct {
    uint32_t Now;
    bool Allowed;
  } Steps[] = {
      {5000, true},          // the first one always
      {5000, false},         // the same moment
      {5999, false},         // a moment short of a second
      {6000, true},          // a second after the last one let through
      {6500, false},         // within it
      {6900, false},         // counted from 6000, not from the refused ones
      {8000, true},          // long after
      {0xFFFFFF00u, true},   // the tick count about to wrap
      {0x000000E7u, false},  // 487 ms later, across the wrap
      {0x000002E8u, true},   // 1000 ms later
  };
  TNoticeLimiter L;
  for (const auto& S : Steps) {
    SCOPED_TRACE(S.Now);
    EXPECT_EQ(L.Allow(S.Now), S.Allowed);
  }
}

TEST(CloseDecision, KeepsInTheTrayOnlyWhenAskedWithATrayAndNotQuitting) {
  struct {
    bool KeepInTray, TrayShown, Quitting;
    TCloseAction Action;
  } Cases[] = {
      {false, false, false, TCloseAction::Close},  // the default: the close button ends Zorvane
      {false, true, false, TCloseAction::Close},   // a tray alone changes nothing
      {true, true, false, TCloseAction::KeepInTray},
      {true, false, false, TCloseAction::Close},  // no tray to come back from
      {true, true, true, TCloseAction::Close},    // "終了", a signal, the session's end
      {false, true, true, TCloseAction::Close},
      {true, false, true, TCloseAction::Close},
      {false, false, true, TCloseAction::Close},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(::testing::Message() << C.KeepInTray << C.TrayShown << C.Quitting);
    EXPECT_EQ(DecideClose(C.KeepInTray, C.TrayShown, C.Quitting), C.Action);
  }
}

TEST(NoticeTitle, FirstLineOnlyInUtf8Cut) {
  const std::string Long(200, 'x');
  struct {
    const char* Name;
    std::string Page;
    std::string Title;
  } Cases[] = {
      {"one line", "Notes", "Notes"},
      {"the body never", "Notes\r\nsecret body\r\n", "Notes"},
      {"a lone LF", "Notes\nsecret", "Notes"},
      {"a lone CR", "Notes\rsecret", "Notes"},
      {"Japanese", Utf8ToCp932("日本語のメモ\r\n本文"), "日本語のメモ"},
      {"controls as blanks",
       "a\tb\x1b"
       "c",
       "a b c"},
      {"blank first line", "\r\nsecret", ""},
      {"long", Long, std::string(kNoticeTitleChars, 'x') + "…"},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    EXPECT_EQ(NoticeTitle(C.Page), C.Title);
  }
  // characters, not bytes, are counted: 80 double-byte characters and the cut
  std::string Kana;
  for (int I = 0; I < 100; ++I) Kana += Utf8ToCp932("あ");
  std::string Expected;
  for (int I = 0; I < 80; ++I) Expected += "あ";
  EXPECT_EQ(NoticeTitle(Kana), Expected + "…");
}

// The tray's model on the real clipboard watch and page store, with an in-memory clipboard.
class WatchTrayTest : public PageStoreTest {
 protected:
  void SetUp() override {
    PageStoreTest::SetUp();
    SetClipboard(&Board);
    Watch = std::make_unique<TClipboardWatch>(*Store, CheckBox1, Memo3);
    Tray = std::make_unique<TWatchTray>(CheckBox1, KeepInTray, Notice);
    CheckBox1.OnClick = [this](TObject*) { Shown.push_back(Tray->ToolTip()); };
    Watch->OnCaptured = [this](const std::string& Title) {
      Captured.push_back(Title);
      if (auto N = Tray->CaptureNotice(Title, Tick)) Notices.push_back(*N);
    };
  }
  void TearDown() override {
    SetClipboard(nullptr);
    PageStoreTest::TearDown();
  }
  // What another program copies, then one tick Ms later.
  void CopyAndTick(const std::string& Utf8, uint32_t Ms = 900) {
    Board.SetText(Utf8ToCp932(Utf8));
    Tick += Ms;
    Watch->Timer2Timer();
  }

  TMemoryClipboard Board;
  TCheckBox CheckBox1, KeepInTray, Notice;
  TStringList Memo3;
  std::unique_ptr<TClipboardWatch> Watch;
  std::unique_ptr<TWatchTray> Tray;
  std::vector<std::string> Shown, Captured, Notices;
};

TEST_F(WatchTrayTest, MenuCheckBoxAndTickStayInStep) {
  EXPECT_FALSE(Tray->Watching());
  EXPECT_EQ(Tray->ToolTip(), "Zorvane");
  struct {
    const char* Name;
    std::function<void()> Switch;
    bool On;
    const char* ToolTip;
  } Steps[] = {
      {"menu on", [this] { Tray->MenuToggled(true); }, true, "Zorvane — 監視中"},
      {"menu on again", [this] { Tray->MenuToggled(true); }, true, "Zorvane — 監視中"},
      {"box off", [this] { CheckBox1.SetChecked(false); }, false, "Zorvane"},
      {"box on", [this] { CheckBox1.SetChecked(true); }, true, "Zorvane — 監視中"},
      {"menu off", [this] { Tray->MenuToggled(false); }, false, "Zorvane"},
  };
  int Copy = 0;
  for (const auto& S : Steps) {
    SCOPED_TRACE(S.Name);
    S.Switch();
    EXPECT_EQ(CheckBox1.Checked(), S.On);
    EXPECT_EQ(Tray->Watching(), S.On);
    EXPECT_EQ(Tray->ToolTip(), S.ToolTip);
    // the box's click handler saw the same state the tray now shows
    ASSERT_FALSE(Shown.empty());
    EXPECT_EQ(Shown.back(), S.ToolTip);
    // a copy is taken by the next tick exactly while the watch is on
    const std::string Text = "copy " + std::to_string(++Copy);
    CopyAndTick(Text);
    EXPECT_EQ(Editor.Text() == Text + "\r\n", S.On);
    EXPECT_EQ(Board.HasText(), !S.On) << "the watch off never touches the clipboard";
    Board.Clear();
  }
  EXPECT_EQ(Shown.size(), 4u) << "turning on what is on runs no handler";
}

TEST_F(WatchTrayTest, NoticeCarriesTheTitleOnlyAtMostOncePerSecond) {
  CheckBox1.SetChecked(true);
  Auto = true;  // each capture is stored under its own title
  CopyAndTick("first\nprivate body");
  EXPECT_EQ(Captured, std::vector<std::string>{"first"});
  EXPECT_TRUE(Notices.empty()) << "notices are off by default";

  Notice.SetChecked(true);
  CopyAndTick("second\nprivate body", 2000);
  CopyAndTick("third", 300);        // within the second: no notice
  CopyAndTick("fourth", 300);       // still within it
  CopyAndTick("fifth\nbody", 400);  // a second after "second"
  CopyAndTick(Cp932ToUtf8(Utf8ToCp932("日本語\nbody")), 1000);
  EXPECT_EQ(Captured, (std::vector<std::string>{"first", "second", "third", "fourth", "fifth",
                                                Utf8ToCp932("日本語")}));
  EXPECT_EQ(Notices, (std::vector<std::string>{"second", "fifth", "日本語"}));
  for (const auto& N : Notices) EXPECT_EQ(N.find("body"), std::string::npos);

  // a text refused (a title in use) is no capture and no notice
  Auto = false;
  Editor.SetText("fifth\r\n");
  const size_t Before = Captured.size();
  CopyAndTick("sixth", 5000);
  EXPECT_EQ(Captured.size(), Before);
  EXPECT_EQ(Notices.size(), 3u);
}

// The main window offscreen: there is no tray, so the close button closes whatever is set.
class TrayOnFormTest : public PageStoreTest {
 protected:
  void SetUp() override {
    TestApp();
    PageStoreTest::SetUp();
    SetClipboard(&Board);
  }
  void TearDown() override {
    Form.reset();
    SetClipboard(nullptr);
    PageStoreTest::TearDown();
  }
  void Make() {
    Form = std::make_unique<TForm1>(120, (Dir / "velk.ini").string());
    SetMessageBoxHandler([this](const std::string& T) { Messages.push_back(T); });
  }
  std::string Ini() { return ReadFile((Dir / "velk.ini").string()); }

  TMemoryClipboard Board;
  std::unique_ptr<TForm1> Form;
};

TEST_F(TrayOnFormTest, MenuAndWatchPanelShowOneState) {
  Make();
  TForm1& F = *Form;
  TWatchTrayIcon& T = F.TrayIcon();
  EXPECT_EQ(T.Menu->actions().size(), 4);  // the two commands set apart from "終了"
  EXPECT_EQ(T.WatchAction->text().toStdString(), "監視貼り付け");
  EXPECT_TRUE(T.WatchAction->isCheckable());
  EXPECT_EQ(T.ShowAction->text().toStdString(), "表示");
  EXPECT_EQ(T.QuitAction->text().toStdString(), "終了");
  EXPECT_FALSE(T.WatchAction->isChecked());
  EXPECT_EQ(T.Icon->toolTip().toStdString(), "Zorvane");
  EXPECT_FALSE(T.Icon->icon().isNull());

  T.WatchAction->trigger();
  EXPECT_TRUE(F.CheckBox1.Checked());
  EXPECT_TRUE(F.CheckBox1Widget->isChecked()) << "the watch panel's box follows the menu";
  EXPECT_EQ(T.Icon->toolTip().toStdString(), "Zorvane — 監視中");
  Board.SetText("from elsewhere");
  F.Timer2Timer();
  EXPECT_EQ(F.memo1->Lines().GetTextStr(), "from elsewhere\r\n");

  F.CheckBox1Widget->setChecked(false);  // the watch panel's box
  EXPECT_FALSE(F.CheckBox1.Checked());
  EXPECT_FALSE(T.WatchAction->isChecked());
  EXPECT_EQ(T.Icon->toolTip().toStdString(), "Zorvane");
  Board.SetText("not taken");
  F.Timer2Timer();
  EXPECT_EQ(F.memo1->Lines().GetTextStr(), "from elsewhere\r\n");
  EXPECT_TRUE(Board.HasText());
}

TEST(WatchTrayIcons, PaintedAtEverySizeOnAndOffApart) {
  TestApp();
  const QIcon On = WatchTrayIcon(true), Off = WatchTrayIcon(false);
  // a tray of 16 to 64 pixels, at 1x and 2x, gets a picture of its own size, not a resized one
  for (int Size : {16, 22, 24, 32, 44, 48, 64, 128}) {
    SCOPED_TRACE(Size);
    EXPECT_TRUE(On.availableSizes().contains(QSize(Size, Size)));
    EXPECT_TRUE(Off.availableSizes().contains(QSize(Size, Size)));
    const QImage A = On.pixmap(Size).toImage(), B = Off.pixmap(Size).toImage();
    EXPECT_EQ(A.size(), QSize(Size, Size));
    EXPECT_NE(A, B);
    // a dark outline and a light rim, so either panel shows its edge
    bool Dark = false, Light = false;
    for (int Y = 0; Y < Size; ++Y)
      for (int X = 0; X < Size; ++X) {
        const QColor C = A.pixelColor(X, Y);
        if (C.alpha() < 200) continue;
        Dark |= C.lightness() < 50;
        Light |= C.lightness() > 220;
      }
    EXPECT_TRUE(Dark && Light);
  }
}

TEST_F(TrayOnFormTest, OptionsOnTheSettingsPanelAndInVelkIni) {
  // a file from before the tray: both options off
  WriteFile((Dir / "velk.ini").string(), "[BOOL]\r\nBOOL2=1\r\n");
  Make();
  EXPECT_FALSE(Form->CheckBox7.Checked());
  EXPECT_FALSE(Form->CheckBox8.Checked());
  EXPECT_EQ(Form->CheckBox7Widget->text().toStdString(), "トレイに残す");
  EXPECT_EQ(Form->CheckBox8Widget->text().toStdString(), "取り込みを通知");
  EXPECT_EQ(Form->CheckBox7Widget->parentWidget(), Form->PopupPanel1.get());
  EXPECT_EQ(Form->CheckBox8Widget->parentWidget(), Form->PopupPanel1.get());
  // below "常に手前に表示", in its column, inside the panel
  EXPECT_EQ(Form->CheckBox7Widget->geometry(), QRect(24, 264, 329, 17));
  EXPECT_EQ(Form->CheckBox8Widget->geometry(), QRect(24, 288, 329, 17));
  EXPECT_GE(Form->PopupPanel1->height(), 288 + 17);
  Form.reset();
  EXPECT_NE(Ini().find("TRAYKEEP=0"), std::string::npos) << Ini();
  EXPECT_NE(Ini().find("TRAYNOTICE=0"), std::string::npos) << Ini();

  WriteFile((Dir / "velk.ini").string(), "[BOOL]\r\nTRAYKEEP=1\r\nTRAYNOTICE=1\r\n");
  Make();
  EXPECT_TRUE(Form->CheckBox7.Checked());
  EXPECT_TRUE(Form->CheckBox8.Checked());
  Form->CheckBox8.SetChecked(false);
  Form.reset();
  EXPECT_NE(Ini().find("TRAYKEEP=1"), std::string::npos) << Ini();
  EXPECT_NE(Ini().find("TRAYNOTICE=0"), std::string::npos) << Ini();
}

TEST_F(TrayOnFormTest, WithoutATrayTheCloseButtonClosesAsEver) {
  WriteFile((Dir / "velk.ini").string(), "[BOOL]\r\nTRAYKEEP=1\r\n");
  Make();
  Form->ShowWindow();
  ASSERT_FALSE(QSystemTrayIcon::isSystemTrayAvailable()) << "offscreen has no tray";
  EXPECT_FALSE(Form->TrayIcon().InTray());
  EXPECT_TRUE(Form->close()) << "kept in a tray that is not there, it could not come back";
}

}  // namespace

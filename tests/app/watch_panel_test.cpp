// The watch on the main window (offscreen): the menu item, the pop-up watch panel and its
// check box, and copies reported by the desktop taking effect without waiting for a tick.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMenuBar>
#include <iterator>

#include "app/check_box_widget.h"
#include "app/form1.h"
#include "app/qt/wrapping_menu_bar.h"
#include "app/popup_panel.h"
#include "app/qt/title_list_widget.h"
#include "editor/editor.h"
#include "editor/editor_strings.h"
#include "page_store_test_support.h"
#include "platform/clipboard.h"
#include "qt_app.h"

namespace {

class WatchPanelTest : public PageStoreTest {
 protected:
  void SetUp() override {
    TestApp();
    PageStoreTest::SetUp();
    SetClipboard(&Board);
    Form = std::make_unique<TForm1>(120, (Dir / "velk.ini").string());
    SetMessageBoxHandler([this](const std::string& T) { Messages.push_back(T); });
  }
  void TearDown() override {
    Form.reset();
    SetClipboard(nullptr);
    PageStoreTest::TearDown();
  }
  static void Settle() {
    for (int I = 0; I < 10; ++I) QApplication::processEvents(QEventLoop::AllEvents, 10);
  }

  TMemoryClipboard Board;
  std::unique_ptr<TForm1> Form;
};

TEST_F(WatchPanelTest, MenuOpensThePanelWhichKeepsItsStateBetweenPopups) {
  TForm1& F = *Form;
  const auto Items = F.MainMenu1->actions();
  // the watch command stands between the settings command and the HTML command
  EXPECT_EQ(Items.size(), 13);
  EXPECT_EQ(Items.indexOf(F.K4), 10);
  EXPECT_EQ(Items[9], F.K3);
  EXPECT_EQ(Items[11], F.KHTML1);
  EXPECT_EQ(F.K4->text().toStdString(), "監視貼り付け(&-)");

  TPopupPanel& P = *F.PopupPanel2;
  EXPECT_FALSE(P.isVisible());
  EXPECT_FALSE(P.Showing());
  // laid out at 177 x 57 with its controls at these places; captions wider than their
  // controls widen them, and the panel with them
  EXPECT_EQ(P.height(), 57);
  EXPECT_GE(P.width(), 177);
  EXPECT_EQ(F.Label1->text().toStdString(), "監視張り付けをしますか");
  EXPECT_EQ(F.Label1->pos(), QPoint(16, 8));
  EXPECT_EQ(F.Label1->height(), 15);
  EXPECT_GE(F.Label1->width(), 150);
  EXPECT_EQ(F.CheckBox1Widget->text().toStdString(), "する");
  EXPECT_EQ(F.CheckBox1Widget->geometry(), QRect(32, 24, 121, 33));
  EXPECT_FALSE(F.CheckBox1.Checked()) << "the watch is off at start";

  F.ShowWindow();
  F.K4->trigger();
  QWidget* Host = P.HostForm();
  ASSERT_NE(Host, nullptr);
  EXPECT_TRUE(P.Showing() && P.isVisible() && Host->isVisible());
  EXPECT_EQ(P.parentWidget(), Host);
  EXPECT_EQ(Host->parentWidget(), nullptr) << "not owned by the main window";
  EXPECT_TRUE(Host->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_FALSE(Host->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(Host->pos(), F.frameGeometry().topLeft() + QPoint(10, 10));
  EXPECT_EQ(Host->size(), P.size());
  P.resize(180, 60);
  EXPECT_EQ(Host->size(), QSize(180, 60)) << "the host follows the panel's size";
  P.resize(177, 57);

  F.CheckBox1Widget->click();
  EXPECT_TRUE(F.CheckBox1.Checked());

  int Exits = 0;
  P.OnExit = [&](QObject*) { ++Exits; };
  QPointer<QWidget> Gone = Host;
  F.activateWindow();  // a click into the main window
  QEvent Deactivate(QEvent::WindowDeactivate);
  QApplication::sendEvent(Host, &Deactivate);
  Settle();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(Exits, 1);
  EXPECT_FALSE(P.Showing() || P.isVisible());
  EXPECT_EQ(P.parentWidget(), nullptr);
  EXPECT_TRUE(Gone.isNull()) << "the host is released";

  // a fresh host each time; the check box kept its state
  F.K4->trigger();
  ASSERT_NE(P.HostForm(), nullptr);
  EXPECT_TRUE(F.CheckBox1Widget->isChecked());
  F.CheckBox1Widget->click();
  EXPECT_FALSE(F.CheckBox1.Checked());
}

TEST_F(WatchPanelTest, DesktopCopiesBecomePagesOnTheRealEditor) {
  TForm1& F = *Form;
  F.CheckBox1.SetChecked(true);
  F.memo1->Lines().SetTextStr("Title\r\nold\r\n");
  Tick = 5000;
  Board.PutFromOutside("first\nline");
  Board.PutFromOutside("second");  // within one interval: both are kept
  Settle();
  EXPECT_EQ(F.memo1->Lines().GetTextStr(), "second\r\n");
  EXPECT_EQ(F.ListBox1->count(), 2);
  EXPECT_EQ(ReadFile("qe5000"), "Title\r\nold\r\n");
  EXPECT_FALSE(Board.HasText());
  EXPECT_TRUE(Messages.empty());

  // the tick itself, for a copy nobody reported: the program's own copy of the whole page
  // stores it and brings the same text back as the current page
  F.memo1->Lines().SetTextStr("Page\r\ntext\r\n");
  F.KX1->trigger();
  F.Timer2Timer();
  EXPECT_EQ(F.memo1->Lines().GetTextStr(), "Page\r\ntext\r\n");
  EXPECT_EQ(F.ListBox1->count(), 3);
  EXPECT_FALSE(Board.HasText());
  EXPECT_TRUE(Messages.empty());
}

}  // namespace

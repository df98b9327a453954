// The main window's menu bar (offscreen, also run at QT_SCALE_FACTOR=2): every item inside
// the window in the command table's order on as many rows as needed, the client area kept,
// the rows themselves, and the keyboard and mouse a menu bar answers to.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QtTest/QTest>

#include "app/form1.h"
#include "app/menu_rows.h"
#include "app/popup_panel.h"
#include "app/qt/wrapping_menu_bar.h"
#include "app/qt/title_list_widget.h"
#include "editor/editor.h"
#include "editor/editor_strings.h"
#include "page_store_test_support.h"
#include "qt_app.h"

namespace {

// MenuPlaces puts items left to right with a gap of 2 and starts a new row when an item's right
// edge would pass Available. With {49, 49} the second item starts at 49+2=51 and ends at 100,
// which fits. With {49, 50} it would end at 101, so it goes to row 1, x 0. An item wider than the
// bar still gets a row of its own at x 0.
TEST(MenuPlacesTest, Table) {
  const struct {
    const char* Name;
    std::vector<int> Widths;
    int Available;
    std::vector<TMenuPlace> Places;
  } Cases[] = {
      {"no items", {}, 100, {}},
      {"one row", {30, 30, 30}, 100, {{0, 0}, {0, 32}, {0, 64}}},
      {"exactly full", {49, 49}, 100, {{0, 0}, {0, 51}}},
      {"one pixel too many", {49, 50}, 100, {{0, 0}, {1, 0}}},
      {"three rows", {60, 60, 60}, 100, {{0, 0}, {1, 0}, {2, 0}}},
      {"an item wider than the bar has its own row", {20, 150, 20}, 100, {{0, 0}, {1, 0}, {2, 0}}},
      {"the next row fills again",
       {40, 40, 40, 40, 40},
       100,
       {{0, 0}, {0, 42}, {1, 0}, {1, 42}, {2, 0}}},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    const auto Places = MenuPlaces(C.Widths, C.Available, 2);
    EXPECT_EQ(Places, C.Places);
    // With no items the count is still one row. Otherwise it is the last place's row plus one.
    EXPECT_EQ(MenuRowCount(Places), C.Places.empty() ? 1 : C.Places.back().Row + 1);
  }
}

// The parameter is the pixels per inch handed to TForm1. The settings file lives in the store's
// test directory.
class MenuBarTest : public PageStoreTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    TestApp();
    PageStoreTest::SetUp();
    Form = std::make_unique<TForm1>(GetParam(), (Dir / "velk.ini").string());
    Form->ShowWindow();
    // Making the form the active window lets the key events sent below reach it offscreen.
    QApplication::setActiveWindow(Form.get());
    Settle();
  }
  void TearDown() override {
    Form.reset();
    PageStoreTest::TearDown();
  }
  // Ten passes of up to 10 ms each let queued work, such as an action run from the menu, finish
  // before the checks.
  static void Settle() {
    for (int I = 0; I < 10; ++I) QApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  QWidget* Focus() const { return QApplication::focusWidget(); }

  std::unique_ptr<TForm1> Form;
};

TEST_P(MenuBarTest, EveryItemInsideTheWindowInTheTableOrderWithTheClientAreaKept) {
  TForm1& F = *Form;
  TWrappingMenuBar& Bar = *F.MainMenu1;
  const QList<QAction*> Table = {F.New1, F.KX1,    F.Delete1, F.KV1, F.Open1,  F.Print1, F.K1,
                                 F.K2,   F.Paste1, F.K3,      F.K4,  F.KHTML1, F.Find1};
  ASSERT_EQ(Bar.actions(), Table);
  // At 120 the client is 601x377. At 96 the scale is 0.8, giving lround(480.8)=481 by
  // lround(301.6)=302.
  const double Scale = GetParam() / 120.0;
  const QSize Client(static_cast<int>(std::lround(601 * Scale)),
                     static_cast<int>(std::lround(377 * Scale)));
  EXPECT_EQ(F.centralWidget()->size(), Client) << "the editor and the list keep their sizes";
  EXPECT_EQ(F.memo1->Width(), Client.width());
  EXPECT_EQ(F.width(), Client.width());
  // The window's height is exactly the bar's rows plus the client, with nothing else added.
  EXPECT_EQ(F.height(), Bar.height() + Client.height()) << "the window grows by the rows";
  // bottom() is inclusive, so the central widget starts one pixel below it.
  EXPECT_EQ(Bar.geometry().bottom() + 1, F.centralWidget()->geometry().top());

  const QRect Window = F.rect();
  QRect Previous;
  for (QAction* A : Table) {
    SCOPED_TRACE(A->text().toStdString());
    const QRect R = Bar.ItemRect(A);
    ASSERT_FALSE(R.isEmpty());
    // ItemRect is in the bar's coordinates, so it is mapped into the form before the containment
    // check.
    const QRect InWindow(Bar.mapTo(&F, R.topLeft()), R.size());
    EXPECT_TRUE(Window.contains(InWindow)) << "item at " << InWindow.x() << "," << InWindow.y()
                                           << " " << InWindow.width() << "x" << InWindow.height();
    EXPECT_TRUE(Bar.rect().contains(R));
    // reading order: further right on the same row, or on a lower row
    if (!Previous.isNull()) {
      EXPECT_TRUE((R.top() == Previous.top() && R.left() > Previous.right()) ||
                  R.top() > Previous.bottom());
    }
    Previous = R;
    // an item shows its whole caption
    EXPECT_GE(R.width(), Bar.fontMetrics().size(Qt::TextShowMnemonic, A->text()).width());
  }
  // 13 items do not fit the window's width in one row at these sizes
  EXPECT_GE(Bar.RowCount(), 2);
}

TEST_P(MenuBarTest, F10ArrowsAndReturnRunAnItemAndTheKeyboardGoesBack) {
  TForm1& F = *Form;
  TWrappingMenuBar& Bar = *F.MainMenu1;
  F.memo1->Lines().SetTextStr("Notes\r\n");
  F.ListBox1->setFocus();
  ASSERT_EQ(Focus(), F.ListBox1);

  QTest::keyClick(Focus(), Qt::Key_F10);
  EXPECT_TRUE(Bar.KeyboardMode());
  EXPECT_EQ(Focus(), &Bar);
  EXPECT_EQ(Bar.CurrentItem(), F.New1);
  QTest::keyClick(&Bar, Qt::Key_Left);
  EXPECT_EQ(Bar.CurrentItem(), F.Find1) << "left of the first item is the last";
  QTest::keyClick(&Bar, Qt::Key_Right);
  // From Find1, the last item, three steps right wrap to New1, then KX1, then Delete1.
  QTest::keyClick(&Bar, Qt::Key_Right);
  QTest::keyClick(&Bar, Qt::Key_Right);
  EXPECT_EQ(Bar.CurrentItem(), F.Delete1);
  // Down moves to an item on a lower row, and Up comes back to Delete1.
  QTest::keyClick(&Bar, Qt::Key_Down);
  EXPECT_GT(Bar.ItemRect(Bar.CurrentItem()).top(), Bar.ItemRect(F.Delete1).top());
  QTest::keyClick(&Bar, Qt::Key_Up);
  EXPECT_EQ(Bar.CurrentItem(), F.Delete1);
  // Return runs 削除(&3), which empties the editor. Settle lets the action finish before the checks.
  QTest::keyClick(&Bar, Qt::Key_Return);
  Settle();
  EXPECT_EQ(F.memo1->Lines().GetTextStr(), "") << "削除(&3) ran";
  EXPECT_FALSE(Bar.KeyboardMode());
  EXPECT_EQ(Bar.CurrentItem(), nullptr);
  EXPECT_EQ(Focus(), F.ListBox1) << "the keyboard went back where it was";

  // Escape leaves without running anything; F10 again also leaves
  F.memo1->Lines().SetTextStr("Kept\r\n");
  QTest::keyClick(Focus(), Qt::Key_F10);
  QTest::keyClick(&Bar, Qt::Key_Right);
  // Escape is pressed with KX1 current, yet the memo text checked at the end is unchanged.
  QTest::keyClick(&Bar, Qt::Key_Escape);
  EXPECT_FALSE(Bar.KeyboardMode());
  EXPECT_EQ(Focus(), F.ListBox1);
  QTest::keyClick(Focus(), Qt::Key_F10);
  QTest::keyClick(&Bar, Qt::Key_F10);
  EXPECT_FALSE(Bar.KeyboardMode());
  EXPECT_EQ(F.memo1->Lines().GetTextStr(), "Kept\r\n");
}

TEST_P(MenuBarTest, ALoneAltTakesTheKeyboardToTheBarButAltWithAKeyDoesNot) {
  TForm1& F = *Form;
  TWrappingMenuBar& Bar = *F.MainMenu1;
  F.ListBox1->setFocus();
  // Alt is pressed and released with no other key in between.
  QTest::keyPress(Focus(), Qt::Key_Alt, Qt::AltModifier);
  QTest::keyRelease(Focus(), Qt::Key_Alt, Qt::NoModifier);
  EXPECT_TRUE(Bar.KeyboardMode());
  EXPECT_EQ(Focus(), &Bar);
  QTest::keyPress(Focus(), Qt::Key_Alt, Qt::AltModifier);
  QTest::keyRelease(Focus(), Qt::Key_Alt, Qt::NoModifier);
  EXPECT_FALSE(Bar.KeyboardMode()) << "a second lone Alt leaves";
  EXPECT_EQ(Focus(), F.ListBox1);

  // Alt held for another key is no lone Alt: here the access key of "削除(&3)"
  F.memo1->Lines().SetTextStr("Notes\r\n");
  QTest::keyPress(Focus(), Qt::Key_Alt, Qt::AltModifier);
  // The 3 pressed while Alt is held turns the release that follows into something other than a
  // lone Alt.
  QTest::keyClick(Focus(), Qt::Key_3, Qt::AltModifier);
  QTest::keyRelease(Focus(), Qt::Key_Alt, Qt::NoModifier);
  Settle();
  EXPECT_FALSE(Bar.KeyboardMode());
  EXPECT_EQ(F.memo1->Lines().GetTextStr(), "") << "Alt+3 ran 削除(&3)";
}

TEST_P(MenuBarTest, AccessKeysRunTheirItemsFromTheWindowAndOnTheBar) {
  TForm1& F = *Form;
  TWrappingMenuBar& Bar = *F.MainMenu1;
  F.memo1->Lines().SetTextStr("Notes\r\n");
  QTest::keyClick(F.ListBox1, Qt::Key_3, Qt::AltModifier);
  Settle();
  EXPECT_EQ(F.memo1->Lines().GetTextStr(), "");

  // on the bar the access key alone is enough, as in an open menu
  F.memo1->Lines().SetTextStr("Notes\r\n");
  F.ListBox1->setFocus();
  QTest::keyClick(Focus(), Qt::Key_F10);
  // In keyboard mode the plain key 3 runs the item whose caption marks it.
  QTest::keyClick(&Bar, Qt::Key_3);
  Settle();
  EXPECT_EQ(F.memo1->Lines().GetTextStr(), "");
  EXPECT_FALSE(Bar.KeyboardMode());
}

TEST_P(MenuBarTest, HoverLightsAnItemAndAClickRunsItWhereTheButtonComesUp) {
  TForm1& F = *Form;
  TWrappingMenuBar& Bar = *F.MainMenu1;
  F.memo1->Lines().SetTextStr("Notes\r\n");
  const QPoint OnDelete = Bar.ItemRect(F.Delete1).center();
  const QPoint OnKV1 = Bar.ItemRect(F.KV1).center();

  QTest::mouseMove(&Bar, OnDelete);
  // A MouseMove event is also sent straight to the bar, so the bar sees the move over Delete1 even
  // if QTest::mouseMove only moves the cursor.
  QMouseEvent Move(QEvent::MouseMove, OnDelete, Bar.mapToGlobal(OnDelete), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&Bar, &Move);
  EXPECT_EQ(Bar.CurrentItem(), F.Delete1);

  // pressed on one item and let go on another: nothing runs
  QTest::mousePress(&Bar, Qt::LeftButton, Qt::NoModifier, OnDelete);
  EXPECT_EQ(Bar.CurrentItem(), F.Delete1);
  // The release over KV1 runs neither item, so the memo keeps its text.
  QTest::mouseRelease(&Bar, Qt::LeftButton, Qt::NoModifier, OnKV1);
  EXPECT_EQ(F.memo1->Lines().GetTextStr(), "Notes\r\n");

  QTest::mouseClick(&Bar, Qt::LeftButton, Qt::NoModifier, OnDelete);
  Settle();
  EXPECT_EQ(F.memo1->Lines().GetTextStr(), "");
  // The list box had the focus from earlier in the test, and a mouse click does not take it to the
  // bar.
  EXPECT_EQ(Focus(), F.ListBox1) << "a click leaves the keyboard where it is";
}

// 96 and 120 pixels per inch; the same tests run once more at QT_SCALE_FACTOR=2 (CMake).
INSTANTIATE_TEST_SUITE_P(Dpi, MenuBarTest, ::testing::Values(96, 120));

}  // namespace

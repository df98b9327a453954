// The title list widget follows its list and reports only the user's choices.
#include "app/qt/title_list_widget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <vector>

#include "qt_app.h"

namespace {

void Key(QWidget* W, int K) {
  QKeyEvent Press(QEvent::KeyPress, K, Qt::NoModifier);
  QApplication::sendEvent(W, &Press);
  QKeyEvent Release(QEvent::KeyRelease, K, Qt::NoModifier);
  QApplication::sendEvent(W, &Release);
}

TEST(TitleListWidget, FollowsTheListAndReportsArrowKeys) {
  TestApp();
  TTitleList Items;
  Items.Add("bravo");
  Items.Add("alpha");
  QWidget Top;
  TTitleListWidget W(Items, &Top);
  std::vector<int> Chosen;
  W.OnSelect = [&](int Row) {
    Chosen.push_back(Row);
    Items.Delete(Row);  // as a switch does: the chosen entry leaves the list
  };
  Top.show();
  W.setFocus(Qt::TabFocusReason);
  QFocusEvent In(QEvent::FocusIn, Qt::TabFocusReason);
  QApplication::sendEvent(&W, &In);
  EXPECT_TRUE(Chosen.empty()) << "getting the focus chooses nothing";
  ASSERT_EQ(W.count(), 2);
  EXPECT_EQ(W.RowText(0).toStdString(), "alpha");

  Items.Add("charlie");  // the program's changes are not choices
  Items.Add("aardvark");
  EXPECT_TRUE(Chosen.empty());
  EXPECT_EQ(W.count(), 4);

  Key(&W, Qt::Key_Down);
  EXPECT_EQ(Chosen, std::vector<int>{0}) << "the first arrow key chooses the first entry";
  EXPECT_EQ(W.count(), 3);
  EXPECT_EQ(W.currentRow(), -1);
  Key(&W, Qt::Key_Down);
  EXPECT_EQ(Chosen, (std::vector<int>{0, 0}));
  Items.Clear();
  EXPECT_EQ(W.count(), 0);
}

}  // namespace

// The title list widget follows its list and reports only the user's choices.
#include "app/qt/title_list_widget.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QKeyEvent>
#include <random>
#include <vector>

#include "platform/codepage.h"

#include "qt_app.h"

namespace {

// Sends a press and then a release straight to the widget with no modifier, so whatever the widget
// does with the key has finished when Key returns.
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
  // The handler deletes the chosen row from Items, so the widget must drop that row as the list
  // tells it, not as the key handler assumes.
  W.OnSelect = [&](int Row) {
    Chosen.push_back(Row);
    Items.Delete(Row);  // as a switch does: the chosen entry leaves the list
  };
  Top.show();
  W.setFocus(Qt::TabFocusReason);
  // The FocusIn is sent by hand so that the widget's focus handling surely runs, and the check
  // below proves it chooses nothing.
  QFocusEvent In(QEvent::FocusIn, Qt::TabFocusReason);
  QApplication::sendEvent(&W, &In);
  EXPECT_TRUE(Chosen.empty()) << "getting the focus chooses nothing";
  ASSERT_EQ(W.count(), 2);
  // "alpha" shows as row 0 though it was added second, so rows follow the list's sorted order, not
  // the order of adding.
  EXPECT_EQ(W.RowText(0).toStdString(), "alpha");

  Items.Add("charlie");  // the program's changes are not choices
  Items.Add("aardvark");
  EXPECT_TRUE(Chosen.empty());
  EXPECT_EQ(W.count(), 4);

  // With no current row, Down chooses row 0; the handler deletes it, so the count falls from 4 to
  // 3 and no row is left current.
  Key(&W, Qt::Key_Down);
  EXPECT_EQ(Chosen, std::vector<int>{0}) << "the first arrow key chooses the first entry";
  EXPECT_EQ(W.count(), 3);
  EXPECT_EQ(W.currentRow(), -1);
  // No row is current again, so this Down also chooses row 0.
  Key(&W, Qt::Key_Down);
  EXPECT_EQ(Chosen, (std::vector<int>{0, 0}));
  Items.Clear();
  EXPECT_EQ(W.count(), 0);
}

TEST(TitleListWidget, RowsFollowEveryChangeOfTheList) {
  // Titles that compare equal (letter case aside) land after their equals; the rows shown and
  // the chosen row must stay those of the list through single changes and whole resets.
  TestApp();
  TTitleList Items;
  QWidget Top;
  TTitleListWidget W(Items, &Top);
  // The tester checks each change signal the widget's model sends against the model's own counts
  // and fails at once on a broken one.
  QAbstractItemModelTester Tester(W.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  int Selected = 0;
  W.OnSelect = [&](int) { ++Selected; };
  Top.show();
  const std::vector<std::string> Spellings = {"same", "Same", "SAME", "\x82\xa0", "b", "", "A"};
  std::mt19937 Rng(26);
  for (int Step = 0; Step < 400; ++Step) {
    switch (Rng() % 6) {
      case 0:
      case 1: Items.Add(Spellings[Rng() % Spellings.size()]); break;
      case 2:
        if (Items.Count() > 0) Items.Delete(static_cast<int>(Rng() % Items.Count()));
        break;
      // Gives an index from -1 to Count()-1; with 3 entries Rng()%4 is 0..3, so the result is
      // -1..2, and -1 clears the selection.
      case 3: Items.SetItemIndex(static_cast<int>(Rng() % (Items.Count() + 1)) - 1); break;
      case 4:
        if (Rng() % 4 == 0) {
          // Replaces the whole list, with equal titles and an empty one, so the widget must
          // rebuild rather than patch single rows.
          Items.SetTextStr("zulu\r\nsame\r\nSAME\r\n\r\nalpha");
        } else if (Rng() % 8 == 0) {
          Items.Clear();
        }
        break;
      default: break;
    }
    SCOPED_TRACE(Step);
    ASSERT_EQ(W.count(), Items.Count());
    for (int Row = 0; Row < Items.Count(); ++Row)
      ASSERT_EQ(W.RowText(Row).toStdString(), Cp932ToUtf8(Items.Ref(Row))) << Row;
    const QModelIndexList Chosen = W.selectionModel()->selectedIndexes();
    if (Items.ItemIndex() < 0) {
      EXPECT_TRUE(Chosen.isEmpty());
    } else {
      ASSERT_EQ(Chosen.size(), 1);
      EXPECT_EQ(Chosen.first().row(), Items.ItemIndex());
      EXPECT_EQ(W.currentRow(), Items.ItemIndex());
    }
  }
  // None of the 400 steps is a user action, so OnSelect must never have run.
  EXPECT_EQ(Selected, 0) << "the program's changes are not choices";
}

TEST(TitleListWidget, EveryRowHasTheItemHeight) {
  TestApp();
  TTitleList Items;
  for (const char* T : {"one", "two", "three"}) Items.Add(T);
  QWidget Top;
  TTitleListWidget W(Items, &Top);
  // With rows 23 pixels high, row N starts at N*23; row 2 starts at 46.
  W.SetItemHeight(23);
  W.setGeometry(0, 0, 200, 100);
  Top.show();
  for (int Row = 0; Row < 3; ++Row) {
    const QRect R = W.visualRect(W.model()->index(Row, 0));
    EXPECT_EQ(R.height(), 23) << Row;
    EXPECT_EQ(R.top(), Row * 23) << Row;
  }
  // a click on a row chooses it
  std::vector<int> Chosen;
  W.OnSelect = [&](int Row) { Chosen.push_back(Row); };
  // Setting the current row counts as a choice: OnSelect gets 2 and the list's ItemIndex becomes
  // 2, whereas Items.SetItemIndex in the test above reported nothing.
  W.setCurrentRow(2);
  EXPECT_EQ(Chosen, std::vector<int>{2});
  EXPECT_EQ(Items.ItemIndex(), 2);
}

}  // namespace

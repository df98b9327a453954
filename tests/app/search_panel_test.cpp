// The search panel on the main window (offscreen): results after the typing pauses, the keys
// of the query field, a refused pattern, and a chosen result brought into the real editor.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QTimer>

#include "app/check_box_widget.h"
#include "app/form1.h"
#include "app/qt/wrapping_menu_bar.h"
#include "app/line_edit_widget.h"
#include "app/page_search.h"
#include "app/popup_panel.h"
#include "editor/editor.h"
#include "editor/editor_strings.h"
#include "page_store_test_support.h"
#include "platform/codepage.h"
#include "qt_app.h"

namespace {

std::string S(const char* Utf8) { return Utf8ToCp932(Utf8); }

class SearchPanelTest : public PageStoreTest {
 protected:
  void SetUp() override {
    TestApp();
    PageStoreTest::SetUp();
    // three stored pages, one of them long with the word far down, and a current page
    const std::string M = kRecordMarker;
    std::string Long = "Long\r\n";
    for (int I = 0; I < 200; ++I) Long += "line " + std::to_string(I) + "\r\n";
    WriteFile("qe100", S("Alpha\r\nnothing\r\n"));
    WriteFile("qe200", S("Shopping\r\nmilk\r\nnew ｶﾒﾗ battery\r\n"));
    WriteFile("qe300", Long + S("the かめら is here\r\n"));
    WriteFile("PROXX", M + "\r\nAlpha\r\nqe100\r\n" + M + "\r\n" + M + "\r\nShopping\r\nqe200\r\n" +
                           M + "\r\n" + M + "\r\nLong\r\nqe300\r\n" + M + "\r\n");
    WriteFile("PROZZ", "Alpha\r\nShopping\r\nLong\r\n");
    WriteFile("PRO[-1]", S("Today\r\nwrite about the camera\r\n"));
    Form = std::make_unique<TForm1>(120, (Dir / "velk.ini").string());
    SetMessageBoxHandler([this](const std::string& T) { Messages.push_back(T); });
    Form->ShowWindow();
  }
  void TearDown() override {
    Form.reset();
    PageStoreTest::TearDown();
  }
  // Lets the results follow the typing: longer than the pause the panel waits for, and until
  // the search running on its worker has handed over all it found.
  void Settle(int Ms = 250) {
    QTimer Done, Limit;
    Done.setSingleShot(true);
    Done.start(Ms);
    Limit.setSingleShot(true);
    Limit.start(20000);
    while ((Done.isActive() || Form->PageSearch().Running()) && Limit.isActive())
      QApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  void Key(int K) {
    QKeyEvent Press(QEvent::KeyPress, K, Qt::NoModifier);
    QApplication::sendEvent(Form->Edit1, &Press);
  }
  std::vector<std::string> Shown() const {
    std::vector<std::string> V;
    for (int I = 0; I < Form->ListBox2->count(); ++I)
      V.push_back(Form->ListBox2->item(I)->text().toStdString());
    return V;
  }
  std::unique_ptr<TForm1> Form;
};

TEST_F(SearchPanelTest, MenuItemAtTheEndOpensThePanelWithItsOptions) {
  TForm1& F = *Form;
  EXPECT_EQ(F.MainMenu1->actions().last(), F.Find1);
  EXPECT_EQ(F.Find1->text().toStdString(), "検索(&F)");
  EXPECT_TRUE(F.CheckBox5.Checked()) << "fuzzy is on at first";
  EXPECT_FALSE(F.CheckBox6.Checked()) << "the query is plain text at first";
  EXPECT_EQ(F.CheckBox5Widget->text().toStdString(), "あいまい検索");
  EXPECT_EQ(F.CheckBox6Widget->text().toStdString(), "正規表現");
  F.Find1->trigger();
  ASSERT_TRUE(F.PopupPanel3->Showing());
  EXPECT_TRUE(F.Edit1->hasFocus() || QApplication::focusWidget() == nullptr);
}

TEST_F(SearchPanelTest, ResultsFollowTheTypingAndReturnBringsThePageIn) {
  TForm1& F = *Form;
  F.Find1->trigger();
  F.Edit1->setText(QString::fromUtf8("カメラ"));
  EXPECT_EQ(F.ListBox2->count(), 0) << "nothing before the typing pauses";
  Settle();
  // in title-list order
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Long\n    the 【かめら】 is here",
                                               "Shopping\n    new 【ｶﾒﾗ】 battery"}));
  EXPECT_EQ(F.ListBox2->currentRow(), 0);
  Key(Qt::Key_Down);
  Key(Qt::Key_Down);
  EXPECT_EQ(F.ListBox2->currentRow(), 1) << "stops at the last result";
  Key(Qt::Key_Up);
  EXPECT_EQ(F.ListBox2->currentRow(), 0);

  Key(Qt::Key_Return);
  EXPECT_FALSE(F.PopupPanel3->Showing());
  TEditor& M = *F.memo1;
  EXPECT_EQ(M.Lines().Get(0), "Long");
  EXPECT_EQ(M.GetSelText(), S("かめら"));
  EXPECT_EQ(M.CaretRow(), 201) << "the caret at the match's end";
  EXPECT_FALSE(Exists("qe300"));
  // the current page was stored first, as a click on a title stores it
  EXPECT_GE(F.ListBox1Items.IndexOf("Today"), 0);
  EXPECT_EQ(F.ListBox1Items.IndexOf("Long"), -1);

  // the panel again: the same query, the pages as they are now, the current page first
  F.Find1->trigger();
  Settle();
  ASSERT_EQ(F.ListBox2->count(), 2);
  EXPECT_EQ(Shown()[0], "（編集中）Long\n    the 【かめら】 is here");
  F.CheckBox5Widget->click();  // fuzzy off: only the exact spelling
  F.Edit1->setText(QString::fromUtf8("かめら"));
  Settle();
  EXPECT_EQ(Shown(), std::vector<std::string>{"（編集中）Long\n    the 【かめら】 is here"});
  // a double-click on the current page itself: just its match selected
  M.SetSelStart(0);
  ASSERT_EQ(M.GetSelText(), "");
  emit F.ListBox2->itemDoubleClicked(F.ListBox2->item(0));
  EXPECT_EQ(M.GetSelText(), S("かめら"));
  EXPECT_EQ(F.ListBox1Items.Count(), 3);
  EXPECT_TRUE(Messages.empty());
}

TEST_F(SearchPanelTest, RefusedChoiceLeavesEverythingAndRefusedPatternKeepsTheList) {
  TForm1& F = *Form;
  // a current page whose title is taken: choosing a result is refused as a click is
  F.memo1->Lines().SetTextStr("Alpha\r\ncamera again\r\n");
  F.Find1->trigger();
  F.Edit1->setText("camera");
  Settle();
  ASSERT_EQ(F.ListBox2->count(), 1);
  F.CheckBox6Widget->click();
  F.Edit1->setText("(camera");
  Settle();
  EXPECT_EQ(F.Label8->text().toStdString(), "右(閉じ)括弧が必要です（8文字目）");
  EXPECT_EQ(F.ListBox2->count(), 1) << "the last results stay";
  F.Edit1->setText(QString::fromUtf8("ｎｏｔｈｉｎｇ|again"));
  Settle();
  EXPECT_EQ(F.Label8->text().toStdString(), "");
  ASSERT_EQ(F.ListBox2->count(), 2);
  F.ListBox2->setCurrentRow(1);
  Key(Qt::Key_Return);
  EXPECT_EQ(Messages, std::vector<std::string>{kMsgTitleInUse});
  EXPECT_EQ(F.memo1->Lines().GetTextStr(), "Alpha\r\ncamera again\r\n");
  EXPECT_TRUE(Exists("qe100"));

  Messages.clear();
  F.Find1->trigger();
  F.Edit1->setText("");
  Settle();
  EXPECT_EQ(F.ListBox2->count(), 0) << "an empty query finds nothing";
  EXPECT_EQ(F.Label8->text().toStdString(), "");
  F.Edit1->setText("zzz");
  Settle();
  EXPECT_EQ(F.ListBox2->count(), 0);
  EXPECT_EQ(F.Label8->text().toStdString(), "見つかりません");
}

TEST_F(SearchPanelTest, ResultChosenAfterThePagesChangedLeadsOnlyWhereItSays) {
  // two stored pages under one title; the search finds the second
  Form.reset();
  const std::string M = kRecordMarker;
  WriteFile("qe400", "Note\r\nplain\r\n");
  WriteFile("qe500", "Note\r\nthe needle\r\n");
  WriteFile("PROXX", M + "\r\nNote\r\nqe400\r\n" + M + "\r\n" + M + "\r\nNote\r\nqe500\r\n" + M +
                         "\r\n");
  WriteFile("PROZZ", "Note\r\nNote\r\n");
  WriteFile("PRO[-1]", "Today\r\n");
  Form = std::make_unique<TForm1>(120, (Dir / "velk.ini").string());
  Form->ShowWindow();
  TForm1& F = *Form;
  F.Find1->trigger();
  F.Edit1->setText("needle");
  Settle();
  ASSERT_EQ(Shown(), std::vector<std::string>{"Note\n    the 【needle】"});

  // meanwhile that page is taken out and renamed: its file is gone, its title now names
  // only the other page
  F.PageStore().ListBox1Click(1, "qe500");
  ASSERT_EQ(F.memo1->Lines().GetTextStr(), "Note\r\nthe needle\r\n");
  F.memo1->Lines().Put(0, "Renamed");
  Key(Qt::Key_Return);
  EXPECT_EQ(F.memo1->Lines().GetTextStr(), "Renamed\r\nthe needle\r\n")
      << "the other page of the title must not be taken out";
  EXPECT_TRUE(Exists("qe400"));
  EXPECT_TRUE(F.PopupPanel3->Showing()) << "the list is brought up to date instead";
  Settle();
  EXPECT_EQ(Shown(), std::vector<std::string>{"（編集中）Renamed\n    the 【needle】"});
  Key(Qt::Key_Return);
  EXPECT_FALSE(F.PopupPanel3->Showing());
  EXPECT_EQ(F.memo1->GetSelText(), "needle");
  EXPECT_TRUE(Messages.empty());
}

}  // namespace

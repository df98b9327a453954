// The window's commands as the user reaches them: the menu in its order, the editor's context
// menu, drops accepted for the window's whole life, HTML stripping on the page (offscreen).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QTest>

#include "app/edit_shortcuts.h"
#include "app/editor_context_menu.h"
#include "app/file_commands.h"
#include "app/form1.h"
#include "app/qt/wrapping_menu_bar.h"
#include "app/qt/title_list_widget.h"
#include "editor/editor.h"
#include "editor/editor_strings.h"
#include "page_store_test_support.h"
#include "platform/clipboard.h"
#include "platform/error_box.h"
#include "qt_app.h"
#include "scripted_dialogs.h"

namespace {

using V = std::vector<std::string>;

// The form is built with 120, the value Form1Test lays out for 120 pixels per inch, and a settings
// path inside the test directory. Message and error boxes are recorded instead of shown.
class Form1CommandsTest : public PageStoreTest {
 protected:
  void SetUp() override {
    TestApp();
    PageStoreTest::SetUp();
    Form = std::make_unique<TForm1>(120, (Dir / "velk.ini").string());
    SetMessageBoxHandler([this](const std::string& T) { Messages.push_back(T); });
    SetErrorBoxHandler([this](const std::string&, const std::string& M) { Errors.push_back(M); });
  }
  void TearDown() override {
    // The form goes before the error handler is reset, so anything it reports while closing still
    // reaches Errors.
    Form.reset();
    SetErrorBoxHandler(nullptr);
    PageStoreTest::TearDown();
  }
  std::unique_ptr<TForm1> Form;
  V Errors;
};

// Captions carry their mnemonics after "&", and their order is the order of the menu bar. No
// menu-bar item has a shortcut.
TEST_F(Form1CommandsTest, MenuItemsInTheirOrder) {
  V Captions;
  for (QAction* A : Form->MainMenu1->actions()) Captions.push_back(A->text().toStdString());
  const V Menu = {
      "新規作成(&1)", "全部コピー(&2)", "削除(&3)",         "保存(&4)",
      "開く(&5)",     "印刷(&6)",       "フォント(&7)",     "新しいページに貼り付け(&8)",
      "貼り付け(&9)", "設定(&0)",       "監視貼り付け(&-)", "HTMLのタグ取り",
      "検索(&F)"};
  EXPECT_EQ(Captions, Menu);
  for (QAction* A : Form->MainMenu1->actions()) EXPECT_TRUE(A->shortcut().isEmpty());
}

TEST_F(Form1CommandsTest, ContextMenuItemsShowTheirKeysButKeepThemToTheMenu) {
  TEditorContextMenu& P = Form->PopupMenu1();
  const struct {
    QAction* Item;
    const char* Caption;
    const char* Keys;
  } Items[] = {{P.K5, "コピー", "Ctrl+C"},       {P.Cut1, "切り取り", "Ctrl+X"},
               {P.Paste2, "貼り付け", "Ctrl+V"}, {P.Delete2, "削除", "Del"},
               {P.Undo1, "元に戻す", "Ctrl+Z"},  {P.Redo1, "やり直し", "Ctrl+Y"}};
  // Each key appears in the context menu, but with Qt::WidgetShortcut it fires only while its own
  // widget has the focus.
  for (const auto& I : Items) {
    EXPECT_EQ(I.Item->text().toStdString(), I.Caption);
    EXPECT_EQ(I.Item->shortcut(), QKeySequence(I.Keys)) << I.Caption;
    EXPECT_EQ(I.Item->shortcutContext(), Qt::WidgetShortcut) << I.Caption;
    EXPECT_TRUE(I.Item->isShortcutVisibleInContextMenu());
  }
  // undo from the menu takes back a delete done from it
  Form->memo1->Lines().SetTextStr("abc\r\n");
  Form->memo1->SetSelStart(0);
  Form->memo1->SetSelLength(1);
  P.Delete2->trigger();
  EXPECT_EQ(Form->memo1->Lines().GetTextStr(), "bc\r\n");
  // aboutToShow is emitted as a shown menu would emit it; only after that is Undo1 expected to be
  // enabled.
  emit P.Menu()->aboutToShow();
  EXPECT_TRUE(P.Undo1->isEnabled());
  P.Undo1->trigger();
  EXPECT_EQ(Form->memo1->Lines().GetTextStr(), "abc\r\n");
}

TEST_F(Form1CommandsTest, TheWindowTakesDropsAlsoAfterStayOnTopChanges) {
  EXPECT_TRUE(Form->acceptDrops());
  // CheckBox4 is the stay-on-top setting (BOOL4 in Form1Test); drops must still be accepted after
  // it changes the window flags.
  Form->CheckBox4.SetChecked(true);
  EXPECT_TRUE(Form->acceptDrops());
  WriteFile("dropped.txt", "Dropped\r\n");
  // Only the last name of a drop counts, so "a.exe" before it is not reported.
  Form->WMDropFiles({"a.exe", (Dir / "dropped.txt").string()});
  EXPECT_EQ(Form->memo1->Lines().GetTextStr(), "Dropped\r\n");
}

TEST_F(Form1CommandsTest, ADropOnTheWindowOpensItsLastLocalFileByItsBytes) {
  const std::string Name = (Dir / "\x93\xfa.txt").string();  // CP932 bytes, not UTF-8
  WriteFile(Name, "Dropped\r\n");
  Form->memo1->Lines().SetTextStr("Before\r\n");
  QMimeData Data;
  std::string List = "file://otherhost/a.txt\r\nhttp://host/b.txt\r\nfile://";
  // Every byte except '/' is written as "%" and two hex digits; for example a '.' (0x2E) becomes
  // "%2E". The name's bytes therefore reach the form unchanged, whatever their encoding.
  for (unsigned char C : Name) {
    char Hex[4];
    std::snprintf(Hex, sizeof Hex, "%%%02X", C);
    List += C == '/' ? std::string("/") : std::string(Hex);
  }
  Data.setData("text/uri-list", QByteArray::fromStdString(List + "\r\n"));
  QDragEnterEvent Enter(QPoint(10, 10), Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(Form.get(), &Enter);
  EXPECT_TRUE(Enter.isAccepted());
  QDropEvent Drop(QPointF(10, 10), Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(Form.get(), &Drop);
  EXPECT_TRUE(Drop.isAccepted());
  // the command runs once the drop is over
  EXPECT_EQ(Form->memo1->Lines().GetTextStr(), "Before\r\n");
  // The command is queued while the drop is handled; only processing events runs it.
  QApplication::processEvents();
  EXPECT_EQ(Form->memo1->Lines().GetTextStr(), "Dropped\r\n");
  EXPECT_EQ(Form->FileCommands().OpenFileName, Name);
  // The previous page "Before" is stored first, so its title is listed and the index ends with the
  // extra marker of a drop.
  EXPECT_EQ(All(Form->ListBox1Items), V{"Before"});
  EXPECT_EQ(All(Form->RichEdit1).back(), kRecordMarker) << "the extra marker of a drop";
}

TEST_F(Form1CommandsTest, HtmlStrippingReplacesThePage) {
  Form->memo1->Lines().SetTextStr("<p>abc</p>\r\nHello <b>x</b> world\r\n");
  // Text outside tags is dropped, as "Hello" and "world" show, and the result also fills memo55
  // line by line. A second run on text without tags leaves one empty line.
  Form->KHTML1->trigger();
  EXPECT_EQ(Form->memo1->Lines().GetTextStr(), "abc\r\nx\r\n\r\n");
  EXPECT_EQ(All(Form->memo55), (V{"abc", "x", ""}));
  Form->KHTML1->trigger();
  EXPECT_EQ(Form->memo1->Lines().GetTextStr(), "\r\n");
  EXPECT_TRUE(Errors.empty());
}

// Clearing the page and stripping its HTML are one edit each: the context menu's "元に戻す" or
// Ctrl+Z brings the page back as it was just before, the edit before it is the next step
// back, and redo gives the command's result again.
TEST_F(Form1CommandsTest, ClearAndHtmlStrippingAreTakenBackByOneUndo) {
  const std::string Page = "<p>abc</p>\r\nHello <b>x</b> world\r\n";
  TEditorContextMenu& P = Form->PopupMenu1();
  const struct {
    const char* Name;
    QAction* Command;
    std::string After;
  } Commands[] = {{"clear", Form->Delete1, ""},
                  {"HTML stripping", Form->KHTML1, "abc\r\nx\r\n\r\n"}};
  TEditor& M = *Form->memo1;
  auto Text = [&] { return M.Lines().GetTextStr(); };
  for (const auto& C : Commands) {
    for (bool FromMenu : {true, false}) {
      SCOPED_TRACE(std::string(C.Name) + (FromMenu ? ", 元に戻す" : ", Ctrl+Z"));
      M.Lines().SetTextStr(Page);
      // "typed " gives the history an earlier step, so the test can tell one undo from two.
      M.InsertText("typed ");
      const std::string Before = Text();
      C.Command->trigger();
      EXPECT_EQ(Text(), C.After);
      if (FromMenu) {
        emit P.Menu()->aboutToShow();
        EXPECT_TRUE(P.Undo1->isEnabled());
        P.Undo1->trigger();
      } else {
        RunEditAction(M, eaUndo);  // what Ctrl+Z runs
      }
      EXPECT_EQ(Text(), Before);
      // The second undo takes back "typed ". The two redos then bring back first "typed " and then
      // the command's result.
      M.Undo();
      EXPECT_EQ(Text(), Page);
      M.Redo();
      M.Redo();
      EXPECT_EQ(Text(), C.After);
    }
  }
  EXPECT_TRUE(Errors.empty());
}

TEST_F(Form1CommandsTest, MenuCommandsReachTheirHandlers) {
  // Answers are used in order: the first by Open1, the second by KV1, which saves to "saved.txt".
  TScriptedDialogs Dialogs;
  WriteFile("opened.txt", "Opened\r\n");
  Dialogs.Answers = {{true, (Dir / "opened.txt").string()}, {true, (Dir / "saved.txt").string()}};
  Form->Open1->trigger();
  EXPECT_EQ(Form->memo1->Lines().GetTextStr(), "Opened\r\n");
  Form->KV1->trigger();
  EXPECT_EQ(ReadFile("saved.txt"), "Opened\r\n");
  Form->Print1->trigger();
  EXPECT_EQ(Dialogs.PrintLog, (V{"text 0 0 Opened", "end", "closed"}));
  Form->Delete1->trigger();
  EXPECT_EQ(Form->memo1->Lines().GetTextStr(), "");
  // an error inside a command reaches the error box
  Dialogs.FailBegin = true;
  Form->Print1->trigger();
  EXPECT_EQ(Errors, V{"no printer"});
}

}  // namespace

namespace {

// Ctrl+Z/Y/X/A/V belong to the editor: with the focus in the title list they leave the page
// alone (the caret may be scrolled out of sight); in the editor they work.
TEST_F(Form1CommandsTest, EditKeysActOnTheEditorOnlyWithTheFocusInIt) {
  TForm1& F = *Form;
  F.show();
  F.activateWindow();
  // Key events reach shortcuts only in an active window, so the test waits until the window is
  // active.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&F));
  TEditor& Memo = *F.memo1;
  Memo.Lines().SetText("hello\r\n");
  Memo.SetCaretRow(0);
  Memo.SetCaretCol(0);
  // The inserted "x" gives the editor something to undo, so a Ctrl+Z reaching it would show as
  // "hello\r\n".
  Memo.InsertText("x");
  ASSERT_EQ(Memo.Lines().Text(), "xhello\r\n");
  // "P" on the clipboard makes a stray Ctrl+V visible in the page.
  Clipboard().SetText("P");

  F.ListBox1->setFocus(Qt::OtherFocusReason);
  ASSERT_EQ(QApplication::focusWidget(), F.ListBox1);
  const struct {
    const char* What;
    int Key, Modifiers;
  } Keys[] = {{"Ctrl+Z", Qt::Key_Z, Qt::ControlModifier},
              {"Ctrl+Y", Qt::Key_Y, Qt::ControlModifier},
              {"Ctrl+A", Qt::Key_A, Qt::ControlModifier},
              {"Ctrl+X", Qt::Key_X, Qt::ControlModifier},
              {"Ctrl+V", Qt::Key_V, Qt::ControlModifier},
              {"Ctrl+Shift+Z", Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier}};
  // For each key with the focus in the title list, the page, its lack of selection and its undo
  // history must all be unchanged.
  for (const auto& K : Keys) {
    QTest::keyClick(F.ListBox1, static_cast<Qt::Key>(K.Key),
                    static_cast<Qt::KeyboardModifiers>(K.Modifiers));
    EXPECT_EQ(Memo.Lines().Text(), "xhello\r\n") << K.What << " in the title list";
    EXPECT_FALSE(Memo.Selected()) << K.What << " in the title list";
    EXPECT_TRUE(Memo.CanUndo()) << K.What << " in the title list";
  }

  Memo.SetFocus();
  QWidget* MemoWidget = QApplication::focusWidget();
  ASSERT_NE(MemoWidget, nullptr);
  ASSERT_NE(MemoWidget, F.ListBox1);
  // In the editor, Ctrl+Z removes the "x", and Ctrl+V then inserts "P" at the caret at 0. Ctrl+A
  // selects.
  QTest::keyClick(MemoWidget, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Memo.Lines().Text(), "hello\r\n") << "Ctrl+Z in the editor";
  QTest::keyClick(MemoWidget, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Memo.Lines().Text(), "Phello\r\n") << "Ctrl+V in the editor";
  QTest::keyClick(MemoWidget, Qt::Key_A, Qt::ControlModifier);
  EXPECT_TRUE(Memo.Selected()) << "Ctrl+A in the editor";
}

}  // namespace

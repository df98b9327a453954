// The Qt error box: caption, message and OK, and the program goes on after it.
#include "platform/qt/qt_error_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "platform/codepage.h"
#include "platform/error_box.h"
#include "platform/exception.h"

namespace {

// Installs the Qt error box under a known title; a zero timer reads the box once it is modal and
// accepts it so Dispatch can return.
TEST(QtErrorBoxTest, ShowsTheTitleAndMessageWithOk) {
  SetApplicationTitle("Zorvane");
  InstallQtErrorBox();
  QString Caption, Text;
  QMessageBox::StandardButtons Buttons;
  QMessageBox::Icon Icon = QMessageBox::NoIcon;
  // A zero-delay shot fires only once an event loop runs, here the box's own.
  QTimer::singleShot(0, [&] {
    auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(Box, nullptr);
    Caption = Box->windowTitle();
    Text = Box->text();
    Buttons = Box->standardButtons();
    Icon = Box->icon();
    Box->accept();
  });
  bool After = false;
  // Dispatch catches the error and shows it; the CP932 message must appear in the box as the same
  // text.
  Dispatch([] { throw EFileError(Utf8ToCp932("ファイル \"メモ.txt\" を開けません")); });
  After = true;
  // Removes the handler so later tests get no Qt box.
  SetErrorBoxHandler(nullptr);
  EXPECT_TRUE(After);
  EXPECT_EQ(Caption, "Zorvane");
  EXPECT_EQ(Text, "ファイル \"メモ.txt\" を開けません");
  EXPECT_EQ(Buttons, QMessageBox::Ok);
  EXPECT_EQ(Icon, QMessageBox::Critical);
}

TEST(QtErrorBoxTest, MessagesAreUtf8OrElseCp932) {
  // UTF-8 input is taken as it is; bytes that are not UTF-8 are read as CP932.
  EXPECT_EQ(ErrorMessageToQString("ファイルがありません"), "ファイルがありません");
  EXPECT_EQ(ErrorMessageToQString(Utf8ToCp932("ファイルがありません")), "ファイルがありません");
  EXPECT_EQ(ErrorMessageToQString("plain"), "plain");
}

}  // namespace

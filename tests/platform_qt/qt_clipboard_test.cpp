// The clipboard service on Qt's clipboard: CP932 inside, Unicode with LF line ends outside.
#include "platform/qt/qt_clipboard.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

const std::string Hiragana = "\x82\xa0";  // U+3042

// Without an X server to count owners, every change Qt reports names a new copy; emptying
// for a copy that was replaced leaves the newer one.
TEST(QtClipboardTest, EmptyingForACopyLeavesANewerOne) {
  TQtClipboard Board;
  QClipboard* Desktop = QGuiApplication::clipboard();
  Board.SetText("ours");
  const uint64_t Ours = Board.CopyId();
  EXPECT_EQ(Board.CopyId(), Ours);
  Desktop->setText(QString::fromUtf8("newer"));
  const uint64_t Newer = Board.CopyId();
  EXPECT_NE(Newer, Ours);
  EXPECT_FALSE(Board.ClearCopy(Ours));
  EXPECT_EQ(Desktop->text().toStdString(), "newer");
  EXPECT_TRUE(Board.ClearCopy(Newer));
  EXPECT_FALSE(Board.HasText());
  EXPECT_NE(Board.CopyId(), Newer);
}

TEST(QtClipboardTest, TextGoesOutAsUnicodeWithLineFeedsAndComesBackAsItCame) {
  TQtClipboard Board;
  int Changes = 0;
  Board.OnChange = [&] { ++Changes; };
  QClipboard* Desktop = QGuiApplication::clipboard();

  Board.SetText("a\r\nb" + Hiragana + "\r\n");
  EXPECT_EQ(Desktop->text().toStdString(), "a\nb\xe3\x81\x82\n");
  EXPECT_TRUE(Board.HasText());
  EXPECT_EQ(Board.GetText(), "a\nb" + Hiragana + "\n");
  EXPECT_EQ(Changes, 0);  // our own change is not a new owner

  // Another program's text: its line breaks stay, a character CP932 lacks is a reference.
  Desktop->setText(QString::fromUtf8("x\r\ny\rz\xf0\x9f\x98\x80"));
  EXPECT_EQ(Board.GetText(), "x\r\ny\rz&#128512;");
  EXPECT_FALSE(Board.IsSecret());

  auto* Secret = new QMimeData;
  Secret->setText("pass");
  Secret->setData("x-kde-passwordManagerHint", "secret");
  Desktop->setMimeData(Secret);
  EXPECT_TRUE(Board.IsSecret());
  EXPECT_GE(Changes, 1);

  Board.Clear();
  EXPECT_FALSE(Board.HasText());
  EXPECT_EQ(Board.GetText(), "");
}

}  // namespace

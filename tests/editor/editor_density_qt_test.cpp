// The editor on a high-density screen (run with QT_SCALE_FACTOR=2): the window's image holds
// device pixels, so glyphs are drawn sharp, and the caret, the selection and scrolled rows
// land where they belong.
#include <QImage>
#include <string>

#include "editor/editor_strings.h"
#include "editor_qt_test_support.h"
#include "platform/codepage.h"
#include "platform/qt/qt_font.h"

namespace {

class EditorDensityQtTest : public EditorQtTest {
 protected:
  void SetUp() override {
    EditorQtTest::SetUp();
    E->SetBorderStyle(bsNone);
    QApplication::processEvents();
    if (Widget->devicePixelRatioF() != 2.0) GTEST_SKIP() << "needs QT_SCALE_FACTOR=2";
  }

  // The device pixels of a client rectangle.
  static QRect Device(const QRect& R) { return QRect(R.topLeft() * 2, R.size() * 2); }
  // Aligned 2x2 blocks in R (device pixels) whose four pixels are not all alike: a picture
  // drawn at half the resolution and doubled has none.
  static int FineBlocks(const QImage& I, const QRect& R) {
    int N = 0;
    for (int Y = R.top(); Y + 1 <= R.bottom(); Y += 2)
      for (int X = R.left(); X + 1 <= R.right(); X += 2) {
        const QRgb P = I.pixel(X, Y);
        N += I.pixel(X + 1, Y) != P || I.pixel(X, Y + 1) != P || I.pixel(X + 1, Y + 1) != P;
      }
    return N;
  }
  void Repaint() {
    E->Invalidate();
    E->Update();
  }
};

TEST_F(EditorDensityQtTest, GlyphsAreDrawnInDevicePixels) {
  E->Lines().SetText(Utf8ToCp932("日本語abc\r\n"));
  Repaint();
  const QImage& I = Window->Image();
  EXPECT_EQ(I.size(), Window->ClientArea().size() * 2);
  EXPECT_EQ(I.devicePixelRatio(), 2.0);
  EXPECT_GT(FineBlocks(I, Device(Cells(0, 0, 9))), 20);
  // and the window shows them so
  const QImage Shot = Widget->grab().toImage();
  ASSERT_EQ(Shot.devicePixelRatio(), 2.0);
  EXPECT_GT(FineBlocks(Shot, Device(Cells(0, 0, 9))), 20);
}

TEST_F(EditorDensityQtTest, CaretAndSelectionLandOnTheirCells) {
  E->Lines().SetText("abcdef\r\nghijkl\r\n");
  E->SetSelStart(2);
  E->SetSelLength(2);  // "cd", the caret after it
  ASSERT_TRUE(Widget->hasFocus());
  const QImage Shot = Widget->grab().toImage();
  const QRgb Back = ToQColor(E->SelectBkColor()).rgb();
  const QRect Sel = Device(Cells(0, 2, 2));
  EXPECT_EQ(Shot.pixel(Sel.left(), Sel.top()), Back);
  EXPECT_EQ(Shot.pixel(Sel.right(), Sel.bottom()), Back);
  EXPECT_NE(Shot.pixel(Sel.left() - 1, Sel.top()), Back);
  EXPECT_NE(Shot.pixel(Sel.right() + 1, Sel.top()), Back);
  // the caret inverts its cell's bottom two rows: on the image, under the caret, is white
  int X, Y;
  E->GetCaretPixelPos(X, Y);
  const QRect Caret = Device(Window->CaretRect());
  EXPECT_EQ(Caret.topLeft(), QPoint(X, Y) * 2);
  ASSERT_TRUE(Window->CaretShown());
  EXPECT_EQ(Window->Image().pixel(Caret.center()), qRgb(255, 255, 255));
  EXPECT_EQ(Shot.pixel(Caret.center()), qRgb(0, 0, 0));
}

TEST_F(EditorDensityQtTest, ScrolledPictureEqualsAFullRepaint) {
  std::string S;
  for (int I = 0; I < 100; ++I) S += "line " + std::to_string(I) + " " + Utf8ToCp932("行") + "\r\n";
  E->Lines().SetText(S);
  Repaint();
  for (int Top : {3, 1, 20, 60, 59}) {
    E->SetTopRow(Top);
    const QImage Scrolled = Window->Image().copy();
    Repaint();
    EXPECT_TRUE(Scrolled == Window->Image()) << "scrolled to " << Top;
  }
}

}  // namespace

// The Qt canvas on a plain image: fills, lines without their end point, text on the cell grid.
#include "platform/qt/qt_canvas.h"

#include <gtest/gtest.h>

#include <QImage>

#include "platform/codepage.h"
#include "qt_test_support.h"

namespace {

class QtCanvasTest : public ::testing::Test {
 protected:
  QtCanvasTest() : Image(200, 40, QImage::Format_RGB32), Canvas(Image, nullptr) {
    Image.fill(Qt::white);
    Canvas.Font.SetName("FixedSys");
    Canvas.Font.SetHeight(-15);
    Canvas.Font.SetColor(clBlack);
    Canvas.Brush.Color = clWhite;
    Cell = Canvas.TextMetrics().AveCharWidth;
  }
  // Columns [From, To) of the image that hold any non-white pixel.
  bool InkIn(int From, int To) {
    return CountPixels(Image, QRect(From, 0, To - From, Image.height()), qRgb(255, 255, 255)) <
           (To - From) * Image.height();
  }
  QImage Image;
  TQtCanvas Canvas;
  int Cell = 0;
};

TEST_F(QtCanvasTest, FixedSysGivesAnEightByFifteenCell) {
  TTextMetric M = Canvas.TextMetrics();
  EXPECT_EQ(M.AveCharWidth, 8);
  EXPECT_EQ(M.Height, 15);  // like the bitmap face: the character height is the cell
  EXPECT_GT(M.Ascent, M.Height / 2);
  EXPECT_LT(M.Ascent, M.Height);
  EXPECT_EQ(M.ExternalLeading, 0);
  // An installed face keeps its own cell.
  Canvas.Font.SetName("DejaVu Sans Mono");
  M = Canvas.TextMetrics();
  EXPECT_GE(M.Height, 16);
}

TEST_F(QtCanvasTest, FillRectCoversExactlyItsRectangleInBrushColor) {
  Canvas.Brush.Color = clNavy;
  Canvas.FillRect(Rect(10, 5, 20, 15));
  EXPECT_TRUE(AllPixels(Image, QRect(10, 5, 10, 10), Rgb(clNavy)));
  EXPECT_EQ(CountPixels(Image, Image.rect(), Rgb(clNavy)), 100);
  Canvas.Brush.Color = clHighlight;  // system colours resolve
  Canvas.FillRect(Rect(0, 0, 1, 1));
  EXPECT_EQ(Image.pixel(0, 0), Rgb(clHighlight));
}

TEST_F(QtCanvasTest, LineToLeavesOutItsEndPoint) {
  struct TCase {
    QPoint From, To;
    int Pixels;
  } Cases[] = {
      {{10, 10}, {20, 10}, 10},                         // right
      {{20, 12}, {10, 12}, 10},                         // left
      {{30, 5}, {30, 25}, 20},                          // down
      {{40, 20}, {43, 17}, 3},                          // the arrow strokes of the line-end mark
      {{50, 20}, {47, 17}, 3},  {{60, 5}, {60, 5}, 0},  // nothing at all
  };
  for (const TCase& C : Cases) {
    Image.fill(Qt::white);
    Canvas.Pen.Color = clRed;
    Canvas.MoveTo(C.From.x(), C.From.y());
    Canvas.LineTo(C.To.x(), C.To.y());
    SCOPED_TRACE(C.Pixels);
    EXPECT_EQ(CountPixels(Image, Image.rect(), Rgb(clRed)), C.Pixels);
    EXPECT_NE(Image.pixel(C.To), Rgb(clRed));
    if (C.Pixels) {
      EXPECT_EQ(Image.pixel(C.From), Rgb(clRed));
    }
    EXPECT_EQ(Canvas.PenPos.X, C.To.x());
    EXPECT_EQ(Canvas.PenPos.Y, C.To.y());
  }
}

TEST_F(QtCanvasTest, DoubleByteGlyphSpansTwoCellsAndSingleBytesOne) {
  // "A", a kanji, half-width katakana, "B": five cells.
  const std::string Text = "A" + Utf8ToCp932("漢") +
                           "\xB1"
                           "B";
  ASSERT_EQ(Text.size(), 5u);
  Canvas.TextOutCells(Rect(0, 0, 200, 40), 0, 0, etoNone, Text, Cell);
  EXPECT_TRUE(InkIn(0, Cell));
  EXPECT_TRUE(InkIn(Cell, 2 * Cell));      // left half of the kanji
  EXPECT_TRUE(InkIn(2 * Cell, 3 * Cell));  // right half
  EXPECT_TRUE(InkIn(3 * Cell, 4 * Cell));
  EXPECT_TRUE(InkIn(4 * Cell, 5 * Cell));
  EXPECT_FALSE(InkIn(5 * Cell, 200));
}

TEST_F(QtCanvasTest, AFaceWithoutKanjiStillShowsThem) {
  Canvas.Font.SetName("DejaVu Sans Mono");  // Latin only: kanji come from a fallback face
  Cell = Canvas.TextMetrics().AveCharWidth;
  Canvas.TextOutCells(Rect(0, 0, 200, 40), 0, 0, etoNone, "a" + Utf8ToCp932("漢") + "b", Cell);
  for (int C = 0; C < 4; ++C) EXPECT_TRUE(InkIn(C * Cell, (C + 1) * Cell)) << C;
  EXPECT_FALSE(InkIn(4 * Cell, 200));
}

TEST_F(QtCanvasTest, WideCellsCentreTheDoubleByteGlyph) {
  const int Wide = 30;
  Canvas.TextOutCells(Rect(0, 0, 200, 40), 0, 0, etoNone, Utf8ToCp932("口"), Wide);
  int Left = 200, Right = -1;
  for (int X = 0; X < 200; ++X) {
    if (CountPixels(Image, QRect(X, 0, 1, 40), qRgb(255, 255, 255)) < 40) {
      Left = std::min(Left, X);
      Right = std::max(Right, X);
    }
  }
  ASSERT_GE(Right, Left);
  EXPECT_NEAR((Left + Right) / 2.0, Wide, 3.0);  // centred over the boundary of its cells
  EXPECT_GT(Left, Cell);                         // not drawn at the start of the first cell
}

TEST_F(QtCanvasTest, OpaqueClippedAndTransparentOutput) {
  const std::string Text = "WWWW";
  // Opaque: the clip rectangle is filled first; clipped: nothing is drawn outside it.
  Canvas.Brush.Color = clYellow;
  Canvas.TextOutCells(Rect(0, 0, 2 * Cell, 20), 0, 0, etoOpaque | etoClipped, Text, Cell);
  EXPECT_FALSE(InkIn(2 * Cell, 200));
  EXPECT_GT(CountPixels(Image, QRect(0, 0, 2 * Cell, 20), Rgb(clYellow)), 0);
  EXPECT_EQ(CountPixels(Image, QRect(2 * Cell, 0, 200 - 2 * Cell, 40), Rgb(clYellow)), 0);

  // Opaque background mode fills the cells behind the text with the brush.
  Image.fill(Qt::white);
  Canvas.BkMode = bkOpaque;
  Canvas.TextOutCells(Rect(0, 0, 200, 40), 0, 0, etoNone, "  ", Cell);
  const int H = Canvas.TextMetrics().Height;
  EXPECT_TRUE(AllPixels(Image, QRect(0, 0, 2 * Cell, H), Rgb(clYellow)));
  EXPECT_EQ(CountPixels(Image, Image.rect(), Rgb(clYellow)), 2 * Cell * H);

  // Transparent: the background stays.
  Image.fill(Qt::white);
  Canvas.BkMode = bkTransparent;
  Canvas.TextOutCells(Rect(0, 0, 200, 40), 0, 0, etoNone, Text, Cell);
  EXPECT_EQ(CountPixels(Image, Image.rect(), Rgb(clYellow)), 0);
  EXPECT_TRUE(InkIn(0, Cell));
}

TEST_F(QtCanvasTest, UnderlineRunsUnbrokenOverTheCells) {
  Canvas.Font.SetStyle(fsUnderline);
  Canvas.Font.SetColor(clBlue);
  Canvas.TextOutCells(Rect(0, 0, 200, 40), 0, 0, etoNone, "i i", Cell);
  int Best = 0;
  for (int Y = 0; Y < 40; ++Y)
    Best = std::max(Best, CountPixels(Image, QRect(0, Y, 200, 1), Rgb(clBlue)));
  EXPECT_EQ(Best, 3 * Cell);
}

TEST_F(QtCanvasTest, DrawsTheVisiblePartOfALongRow) {
  // A row scrolled far left: only its last characters reach the image.
  const std::string Row = std::string(5000, 'x') + "W";
  Canvas.TextOutCells(Rect(0, 0, 200, 40), -5000 * Cell, 0, etoClipped, Row, Cell);
  EXPECT_TRUE(InkIn(0, Cell));
  EXPECT_FALSE(InkIn(Cell, 200));
  // A double-byte character cut by the left edge still shows its right half.
  Image.fill(Qt::white);
  Canvas.TextOutCells(Rect(0, 0, 200, 40), -Cell, 0, etoClipped, Utf8ToCp932("漢"), Cell);
  EXPECT_TRUE(InkIn(0, Cell));
}

TEST_F(QtCanvasTest, ToleratesOddBytes) {
  // A lead byte at the very end, NUL, and bytes that map to nothing draw without harm.
  Canvas.TextOutCells(Rect(0, 0, 200, 40), 0, 0, etoNone, std::string("a\0\x80\xFD\x82", 5), Cell);
  EXPECT_TRUE(InkIn(0, Cell));
  EXPECT_FALSE(InkIn(5 * Cell + Cell, 200));
}

}  // namespace

// Filling, GDI-style lines and text on the fixed cell grid, drawn with QPainter.
#include "platform/qt/qt_canvas.h"

#include <QGlyphRun>
#include <QPainter>
#include <QVector>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/codepage.h"
#include "platform/qt/qt_font.h"

namespace {
QRect ToQRect(const TRect& R) { return QRect(R.Left, R.Top, R.Width(), R.Height()); }
}  // namespace

TQtCanvas::TQtCanvas(QImage& Image, std::function<void(const QRect&)> Drawn)
    : FImage(Image), FDrawn(std::move(Drawn)) {
  ClipRect = TRect{0, 0, Image.width(), Image.height()};
}

TQtCanvas::TFontCache& TQtCanvas::Current() {
  for (size_t I = 0; I < FCaches.size(); ++I) {
    if (FCaches[I]->Font == Font) {
      if (I > 0) std::rotate(FCaches.begin(), FCaches.begin() + I, FCaches.begin() + I + 1);
      return *FCaches.front();
    }
  }
  auto C = std::make_unique<TFontCache>();
  C->Font.Assign(Font);
  C->Glyphs = ToQFont(Font);
  C->Glyphs.setUnderline(false);
  C->Glyphs.setStrikeOut(false);
  C->Metrics = std::make_unique<QFontMetrics>(C->Glyphs);
  C->Text = FontTextMetrics(Font, *C->Metrics);
  C->Raw = QRawFont::fromFont(C->Glyphs);
  constexpr size_t kKept = 4;
  if (FCaches.size() == kKept) FCaches.pop_back();
  FCaches.insert(FCaches.begin(), std::move(C));
  return *FCaches.front();
}

const TQtCanvas::TGlyph& TQtCanvas::GlyphOf(TFontCache& F, uint16_t Code) {
  auto It = F.Codes.find(Code);
  if (It != F.Codes.end()) return It->second;
  TGlyph G;
  const int32_t U = Cp932CodeToUnicode(Code);
  const char32_t Ch = U < 0 ? U'?' : static_cast<char32_t>(U);
  const QString S = QString::fromUcs4(&Ch, 1);
  G.Advance = F.Metrics->horizontalAdvance(S);
  if (F.Raw.isValid()) {
    quint32 Index[2] = {0, 0};
    int Count = 2;
    if (F.Raw.glyphIndexesForChars(S.constData(), static_cast<int>(S.size()), Index, &Count) &&
        Count == 1)
      G.Index = Index[0];
  }
  return F.Codes.emplace(Code, G).first->second;
}

void TQtCanvas::Begin(QPainter& P) {
  if (!FPaintClip.isEmpty()) P.setClipRegion(FPaintClip);
}

void TQtCanvas::Changed(const QRect& R) {
  QRect C = R & FImage.rect();
  if (!FPaintClip.isEmpty()) C &= FPaintClip.boundingRect();
  if (!C.isEmpty() && FDrawn) FDrawn(C);
}

void TQtCanvas::FillRect(const TRect& R) {
  if (R.IsEmpty() || FImage.isNull()) return;
  QPainter P(&FImage);
  Begin(P);
  P.fillRect(ToQRect(R), ToQColor(Brush.Color));
  P.end();
  Changed(ToQRect(R));
}

void TQtCanvas::LineTo(int X, int Y) {
  const TPoint From = PenPos;
  MoveTo(X, Y);
  if (FImage.isNull() || (From.X == X && From.Y == Y)) return;
  // Bresenham from the start point up to, but not including, the end point: the pixels a
  // desktop line covers, so marks drawn as joined strokes come out exactly.
  std::vector<QPoint> Points;
  int Dx = std::abs(X - From.X), Dy = -std::abs(Y - From.Y);
  int Sx = From.X < X ? 1 : -1, Sy = From.Y < Y ? 1 : -1;
  int Err = Dx + Dy;
  int Cx = From.X, Cy = From.Y;
  while (!(Cx == X && Cy == Y)) {
    Points.emplace_back(Cx, Cy);
    int E2 = 2 * Err;
    if (E2 >= Dy) {
      Err += Dy;
      Cx += Sx;
    }
    if (E2 <= Dx) {
      Err += Dx;
      Cy += Sy;
    }
  }
  QPainter P(&FImage);
  Begin(P);
  P.setPen(QPen(ToQColor(Pen.Color), 1));
  P.setRenderHint(QPainter::Antialiasing, false);
  P.drawPoints(Points.data(), static_cast<int>(Points.size()));
  P.end();
  Changed(QRect(QPoint(std::min(From.X, X), std::min(From.Y, Y)),
                QPoint(std::max(From.X, X), std::max(From.Y, Y))));
}

void TQtCanvas::TextOutCells(const TRect& Clip, int X, int Y, int Options, const std::string& Bytes,
                             int CellWidth) {
  if (FImage.isNull()) return;
  TFontCache& F = Current();
  const int N = static_cast<int>(Bytes.size());
  const QRect Cells(X, Y, N * CellWidth, F.Text.Height);
  const QRect ClipQ = ToQRect(Clip);
  QPainter P(&FImage);
  Begin(P);
  const QColor Back = ToQColor(Brush.Color);
  if (Options & etoOpaque) P.fillRect(ClipQ, Back);
  if (Options & etoClipped) {
    if (ClipQ.isEmpty()) return;
    P.setClipRect(ClipQ, P.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
  }
  if (BkMode == bkOpaque && N > 0) P.fillRect(Cells, Back);

  const QColor Ink = ToQColor(Font.Color());
  P.setPen(Ink);
  P.setFont(F.Glyphs);
  const int Baseline = Y + F.Text.Ascent;
  // Only characters that can reach the visible part are drawn (rows may be very long); one
  // cell of slack on each side keeps italic overhangs.
  QRect Visible = FImage.rect();
  if (Options & etoClipped) Visible &= ClipQ;
  if (!FPaintClip.isEmpty()) Visible &= FPaintClip.boundingRect();
  const int FirstX = Visible.left() - 2 * CellWidth;
  const int LastX = Visible.right() + CellWidth;
  // The glyphs go out as one run at their cell positions; those the face lacks are drawn
  // one by one afterwards, so Qt's font fallback finds them a face.
  QVector<quint32> Indexes;
  QVector<QPointF> Positions;
  for (int I = 0; I < N;) {
    const unsigned char B = static_cast<unsigned char>(Bytes[I]);
    int Code = B, Span = 1;
    if (IsDBCSLeadByte(B) && I + 1 < N) {
      Code = (B << 8) | static_cast<unsigned char>(Bytes[I + 1]);
      Span = 2;
    }
    const int CellX = X + I * CellWidth;
    if (CellX > LastX) break;
    // Control bytes and blanks leave their cells empty.
    if (Code > 0x20 && Code != 0x7F && CellX + Span * CellWidth >= FirstX) {
      const TGlyph& G = GlyphOf(F, static_cast<uint16_t>(Code));
      int Left = CellX;
      // A double-byte glyph sits centred over its two cells whatever its own width.
      if (Span == 2) Left += (2 * CellWidth - G.Advance) / 2;
      if (G.Index != 0) {
        Indexes.push_back(G.Index);
        Positions.push_back(QPointF(Left, Baseline));
      } else {
        const int32_t U = Cp932CodeToUnicode(static_cast<uint16_t>(Code));
        const char32_t Ch = U < 0 ? U'?' : static_cast<char32_t>(U);
        P.drawText(QPoint(Left, Baseline), QString::fromUcs4(&Ch, 1));
      }
    }
    I += Span;
  }
  if (!Indexes.isEmpty()) {
    QGlyphRun Run;
    Run.setRawFont(F.Raw);
    Run.setGlyphIndexes(Indexes);
    Run.setPositions(Positions);
    P.drawGlyphRun(QPointF(0, 0), Run);
  }
  // Underline and strike-out run over the cells, not the glyphs, so they never break.
  if (N > 0 && (Font.Style() & (fsUnderline | fsStrikeOut))) {
    const int W = std::max(1, F.Metrics->lineWidth());
    if (Font.Style() & fsUnderline)
      P.fillRect(QRect(X, Baseline + F.Metrics->underlinePos(), Cells.width(), W), Ink);
    if (Font.Style() & fsStrikeOut)
      P.fillRect(QRect(X, Baseline - F.Metrics->strikeOutPos(), Cells.width(), W), Ink);
  }
  P.end();
  QRect Touched = Cells.adjusted(-CellWidth, 0, CellWidth, 0);  // italic overhang
  if (Options & etoOpaque) Touched |= ClipQ;
  if (Options & etoClipped) Touched &= ClipQ;
  Changed(Touched);
}

TTextMetric TQtCanvas::TextMetrics() { return Current().Text; }

// The canvas of a Qt window: draws into the window's backing image through QPainter.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QRawFont>
#include <QRect>
#include <QRegion>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/control.h"

class QPainter;

class TQtCanvas : public TCanvas {
 public:
  // Draws into Image; Drawn hears of every area changed, so the window can show it.
  TQtCanvas(QImage& Image, std::function<void(const QRect&)> Drawn);
  TQtCanvas(const TQtCanvas&) = delete;
  TQtCanvas& operator=(const TQtCanvas&) = delete;

  void FillRect(const TRect& R) override;
  void LineTo(int X, int Y) override;
  void TextOutCells(const TRect& Clip, int X, int Y, int Options, const std::string& Bytes,
                    int CellWidth) override;
  TTextMetric TextMetrics() override;

  // While a paint runs, drawing is confined to the area being painted, as a paint's
  // device context is; an empty region lifts the limit.
  void SetPaintClip(const QRegion& Region) { FPaintClip = Region; }

 private:
  struct TGlyph {
    quint32 Index = 0;  // 0: the face lacks it; drawn through Qt's font fallback instead
    int Advance = 0;
  };
  struct TFontCache {
    TFont Font;
    QFont Glyphs;  // without underline and strike-out: the canvas draws those over the cells
    std::unique_ptr<QFontMetrics> Metrics;
    TTextMetric Text;
    QRawFont Raw;
    std::unordered_map<uint16_t, TGlyph> Codes;  // by CP932 character code
  };

  TFontCache& Current();
  const TGlyph& GlyphOf(TFontCache& F, uint16_t Code);
  void Begin(QPainter& P);
  void Changed(const QRect& R);

  QImage& FImage;
  std::function<void(const QRect&)> FDrawn;
  QRegion FPaintClip;
  // The last few fonts used: rows switch between the text font and the reserve-word font.
  std::vector<std::unique_ptr<TFontCache>> FCaches;
};

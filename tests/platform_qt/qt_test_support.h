// Small helpers the Qt tests share: pixel colours and a control that records its paints.
#pragma once

#include <QImage>
#include <QRect>
#include <vector>

#include "platform/control.h"
#include "platform/qt/qt_font.h"

inline QRgb Rgb(TColor C) { return ToQColor(C).rgb(); }

inline bool AllPixels(const QImage& I, const QRect& R, QRgb Want) {
  for (int Y = R.top(); Y <= R.bottom(); ++Y)
    for (int X = R.left(); X <= R.right(); ++X)
      if (I.pixel(X, Y) != Want) return false;
  return true;
}

inline int CountPixels(const QImage& I, const QRect& R, QRgb Want) {
  int N = 0;
  for (int Y = R.top(); Y <= R.bottom(); ++Y)
    for (int X = R.left(); X <= R.right(); ++X)
      if (I.pixel(X, Y) == Want) ++N;
  return N;
}

// Paints its clip rectangle in PaintColor and remembers each clip.
class TPaintRecorder : public TCustomControl {
 public:
  TColor PaintColor = clRed;
  std::vector<TRect> Paints;

 protected:
  void Paint() override {
    Paints.push_back(Canvas().ClipRect);
    Canvas().Brush.Color = PaintColor;
    Canvas().FillRect(ClientRect());  // the paint clip keeps this to the marked area
  }
};

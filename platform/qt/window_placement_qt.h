// The placement of a Qt top-level window, as the settings file reads and sets it.
#pragma once

#include "platform/window_placement.h"

class QWidget;

// Show states: 1 normal, 2 minimized, 3 maximized. The normal-position rectangle is the
// window's client area in screen pixels, right and bottom exclusive, so reading it back and
// setting it again never moves the window by its frame. Qt has no maximized position of its
// own: it is kept as it was last set.
class TQtPlaceableWindow : public TPlaceableWindow {
 public:
  explicit TQtPlaceableWindow(QWidget* Window) : FWindow(Window) {}
  TQtPlaceableWindow(const TQtPlaceableWindow&) = delete;
  TQtPlaceableWindow& operator=(const TQtPlaceableWindow&) = delete;

  TWindowPlacement GetWindowPlacement() const override;
  // Sets the state without showing a hidden window: it comes up so when shown. A rectangle
  // with no area keeps the window's size; one on no screen is moved onto the primary screen.
  void SetWindowPlacement(const TWindowPlacement& Placement) override;

 private:
  QWidget* FWindow;  // used, not owned
  int FFlags = 0;
  TPoint FMaxPosition{-1, -1};
};

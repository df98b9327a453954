// A top-level window's placement as the settings file keeps it, and the window side of it.
#pragma once

#include "platform/graphics.h"

// Show states of a placement.
constexpr int swShowNormal = 1;
constexpr int swShowMinimized = 2;
constexpr int swShowMaximized = 3;

// Placement flag: a minimized window comes back maximized when restored.
constexpr int wpfRestoreToMaximized = 2;

struct TWindowPlacement {
  int Flags = 0;
  int ShowCmd = swShowNormal;
  TPoint MaxPosition{-1, -1};  // where the window goes when maximized; -1, -1 for the default
  TRect NormalPosition;        // the window in its normal state, in screen pixels

  bool operator==(const TWindowPlacement& O) const {
    return Flags == O.Flags && ShowCmd == O.ShowCmd && MaxPosition.X == O.MaxPosition.X &&
           MaxPosition.Y == O.MaxPosition.Y && NormalPosition == O.NormalPosition;
  }
  bool operator!=(const TWindowPlacement& O) const { return !(*this == O); }
};

// A window whose placement can be read and set; forms offer it to the settings file.
class TPlaceableWindow {
 public:
  virtual ~TPlaceableWindow() = default;
  virtual TWindowPlacement GetWindowPlacement() const = 0;
  virtual void SetWindowPlacement(const TWindowPlacement& Placement) = 0;
};

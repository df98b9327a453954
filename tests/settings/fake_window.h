// A window stand-in whose placement the settings tests read and set.
#pragma once

#include <vector>

#include "platform/window_placement.h"

class TFakeWindow : public TPlaceableWindow {
 public:
  TWindowPlacement GetWindowPlacement() const override { return Current; }
  void SetWindowPlacement(const TWindowPlacement& Placement) override {
    Sets.push_back(Placement);
    Current = Placement;
  }

  TWindowPlacement Current;
  std::vector<TWindowPlacement> Sets;
};

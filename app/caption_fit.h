// Controls grown to their captions: the sizes a panel was laid out with were measured with
// narrower fonts than the desktop's, so a caption would be cut. Positions keep their order.
#pragma once

#include <vector>

struct TPlacedControl {
  int Left, Top, Width, Height;
  int Needed;  // the width its caption needs; 0 for a control without one
};

// Grows each control to the width its caption needs. A control that had another to its right
// on a shared band of rows pushes it right when it would now reach into it, keeping Gap
// between them (or the smaller gap they had); a pushed control pushes in turn, so nothing
// changes its order. Answers the panel's width: PanelWidth, or more when the controls now reach
// further, keeping on the right the margin the leftmost control keeps on the left.
int FitCaptions(std::vector<TPlacedControl>& Controls, int PanelWidth, int Gap);

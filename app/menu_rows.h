// Where the menu bar's items go when the window is too narrow for one row: in their order,
// left to right, a new row whenever the next item would cross the right edge.
#pragma once

#include <vector>

struct TMenuPlace {
  int Row;   // 0 for the first row
  int Left;  // from the left edge of the space for the items
  bool operator==(const TMenuPlace& O) const { return Row == O.Row && Left == O.Left; }
};

// The places of items Widths wide in a space Available wide, Spacing between neighbours in a
// row. An item wider than the space gets a row of its own rather than being cut or dropped.
std::vector<TMenuPlace> MenuPlaces(const std::vector<int>& Widths, int Available, int Spacing);

// The number of rows MenuPlaces uses (1 when there are no items: the bar keeps its height).
int MenuRowCount(const std::vector<TMenuPlace>& Places);

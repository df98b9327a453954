// The menu bar's rows: items flow left to right and wrap onto a new row at the right edge.
#include "app/menu_rows.h"

std::vector<TMenuPlace> MenuPlaces(const std::vector<int>& Widths, int Available, int Spacing) {
  std::vector<TMenuPlace> Places;
  Places.reserve(Widths.size());
  int Row = 0, Left = 0;
  bool RowEmpty = true;
  for (int W : Widths) {
    if (!RowEmpty && Left + Spacing + W > Available) {
      ++Row;
      Left = 0;
      RowEmpty = true;
    }
    if (!RowEmpty) Left += Spacing;
    Places.push_back({Row, Left});
    Left += W;
    RowEmpty = false;
  }
  return Places;
}

int MenuRowCount(const std::vector<TMenuPlace>& Places) {
  return Places.empty() ? 1 : Places.back().Row + 1;
}

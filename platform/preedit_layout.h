// Where an input method's composition is shown: cells at the caret that stay inside the window.
#pragma once

#include <string>
#include <vector>

// Bytes From..To of the composition drawn with their first cell at (X, Y).
struct TPreeditPiece {
  int From = 0, To = 0;
  int X = 0, Y = 0;
};

// Lays out a composition of CP932 Bytes (one cell per byte) that starts at the caret cell
// (X, Y) in a client area of ClientWidth x ClientHeight pixels, rows RowHeight apart. The whole
// composition stays visible: at the caret when it fits there; moved left by whole cells when it
// fits in the window's width; otherwise from the caret to the right edge and on in the rows
// below from the left edge, never cutting a double-byte character. Rows that would leave the
// window at the bottom move up with the rest.
std::vector<TPreeditPiece> LayOutPreedit(const std::string& Bytes, int X, int Y, int CellWidth,
                                         int RowHeight, int ClientWidth, int ClientHeight);

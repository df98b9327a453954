// The composition's layout: at the caret, moved left, or continued on the rows below.
#include "platform/preedit_layout.h"

#include <algorithm>

#include "platform/codepage.h"

std::vector<TPreeditPiece> LayOutPreedit(const std::string& Bytes, int X, int Y, int CellWidth,
                                         int RowHeight, int ClientWidth, int ClientHeight) {
  std::vector<TPreeditPiece> Pieces;
  const int N = static_cast<int>(Bytes.size());
  if (N == 0) return Pieces;
  CellWidth = std::max(1, CellWidth);
  const int Width = N * CellWidth;
  const int Fit = std::max(2, ClientWidth / CellWidth);  // cells in a row of the window
  if (X + Width <= ClientWidth || ClientWidth <= 0) {
    Pieces.push_back({0, N, X, Y});
  } else if (N <= Fit) {
    // moved left by whole cells, so that it stays in the text's grid
    const int Over = X + Width - ClientWidth;
    const int Left = std::max(0, X - (Over + CellWidth - 1) / CellWidth * CellWidth);
    Pieces.push_back({0, N, Left, Y});
  } else {
    // Each row takes the characters that fit; the first starts at the caret, the others at
    // the left edge.
    int From = 0, Row = 0;
    int Cells = std::max(0, (ClientWidth - X) / CellWidth);
    int RowX = X;
    while (From < N) {
      int To = From;
      while (To < N) {
        const int Len = IsDBCSLeadByte(Bytes[static_cast<size_t>(To)]) && To + 1 < N ? 2 : 1;
        if (To + Len - From > Cells) break;
        To += Len;
      }
      if (To > From) Pieces.push_back({From, To, RowX, Y + Row * RowHeight});
      From = To;
      ++Row;
      Cells = Fit;
      RowX = 0;
    }
  }
  // rows past the bottom move up, as far as the top
  const int Bottom = Pieces.back().Y + RowHeight;
  if (Bottom > ClientHeight && ClientHeight > 0) {
    const int Up = std::min(Bottom - ClientHeight, Pieces.front().Y);
    if (Up > 0)
      for (TPreeditPiece& P : Pieces) P.Y -= Up;
  }
  return Pieces;
}

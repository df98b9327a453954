// Bringing the screen up to date after edits, scrolls and selection changes by moving pixels
// and drawing only the cells that changed.
#include <algorithm>
#include <climits>

#include "editor/editor.h"
#include "editor/editor_paint_guards.h"

// After Count cells changed at Col, shifts the row's pixels right of Col by Count cells in
// direction Dir, then repaints the words around the edit when reserve colours or the word hook are
// on.
void TEditor::RedrawRowTail(int Row, int Col, int Count, int Dir) {
  if (Row < FTopRow || Row > FTopRow + FRowsPerPage || Row >= FRows->Count() || Count <= 0) return;
  TCaretHidden Hidden(*this);
  const int Y = FTopMargin + (Row - FTopRow) * RowPitch();
  // Beyond a page of columns everything is uncovered anyway.
  const int K = std::min(Count, FColsPerPage + 1);
  const TRect Scroll{FLeftMargin + (Col - FLeftCol) * FCharWidth, Y, Width(), Y + FCharHeight};
  const TRect Clip{FLeftMargin, Y, Width(), Y + FCharHeight};
  // Pending paint is flushed so the scroll moves current pixels; the second Update paints what the
  // scroll uncovered.
  Update();
  if (HandleAllocated()) Backend()->ScrollRect(K * FCharWidth * Dir, 0, Scroll, Clip);
  Update();
  if (!FReserveWordColor && !OnBeforeDrawWord) return;
  // The edit may have made or unmade a reserve word: repaint the words around it.
  const std::string X = GetExpandedRow(Row);
  if (X.empty()) return;
  // 1-based byte positions of the changed cells: Col 10, Count 3, Dir 1 give S 11 and E 14; with
  // Dir negative S and E are both Col - Count + 1.
  const int S = Dir < 0 ? Col - Count + 1 : Col + 1;
  const int E = Dir < 0 ? S : S + Count;
  FindWordStarts(X);
  // Left becomes the last word start before S, or 1, and then moves past delimiters toward S.
  int Left = 1;
  for (int P : FWordStarts)
    if (P < S) Left = P;
  while (Left < S && Left <= static_cast<int>(X.size()) &&
         FDelimiters.test(static_cast<unsigned char>(X[static_cast<size_t>(Left - 1)])))
    ++Left;
  // Right is the first word start after E, or E itself.
  int Right = E;
  for (int P : FWordStarts)
    if (P > E) {
      Right = P;
      break;
    }
  PaintRect(TRect{std::max(FLeftMargin, (Left - FLeftCol - 1) * FCharWidth + FLeftMargin), Y,
                  (Right - FLeftCol) * FCharWidth + FLeftMargin, Y + FCharHeight});
}

// The underline is hidden so it is not carried along with the pixels; FOffsetX follows DX, so DX
// -8 adds 8.
void TEditor::ScrollContent(int DX, int DY, const TRect* ScrollRect, const TRect& ClipRect) {
  TUnderLineHidden Hidden(*this);
  if (ScrollRect) Update();
  FOffsetX -= DX;
  if (HandleAllocated())
    Backend()->ScrollRect(DX, DY, ScrollRect ? *ScrollRect : ClientRect(), ClipRect);
}

// Row is clamped into the page, and Delta to one page plus a row each way: 20 rows per page and
// Delta 50 give 21.
void TEditor::ScrollRowsBelow(int Row, int Delta) {
  if (Delta == 0) return;
  const int R = std::min(std::max(FTopRow, Row), FTopRow + FRowsPerPage);
  const int Bound = FRowsPerPage + 1;
  const int D = std::max(-Bound, std::min(Delta, Bound));
  TUnderLineHidden UnderLineHidden(*this);
  TCaretHidden CaretHidden(*this);
  ScrollContent(0, D * RowPitch(), nullptr,
                TRect{FLeftMargin, FTopMargin + (R - FTopRow) * RowPitch(), Width(), Height()});
}

// Compares the selection last drawn (FDrawn) with the new one (FDrawSel) and redraws only the
// cells that changed; the anchor column A tells which end of a one-row selection moved.
void TEditor::PaintSelectionChange() {
  const int RowTotal = FRows->Count();
  if (RowTotal == 0) return;
  const int nSR = FDrawSelStartRow, nER = FDrawSelEndRow;
  const int nSC = FDrawSelStartCol, nEC = FDrawSelEndCol;
  const int oSR = FDrawnSelStartRow, oER = FDrawnSelEndRow;
  const int oSC = FDrawnSelStartCol, oEC = FDrawnSelEndCol;
  const int A = FAnchorCol;
  // Column bounds standing for the band's left and right edges.
  constexpr int LeftEdge = INT_MIN, RightEdge = INT_MAX;
  const int X0 = FLeftMargin - FOffsetX;
  // A selection is being painted: its bands cover the underline's pixel row.
  const int Band = FCharHeight + FUnderLineSpace;
  auto Visible = [&](int R) { return R >= FTopRow && R <= FTopRow + FRowsPerPage && R < RowTotal; };
  auto ColX = [&](int C) {
    if (C == LeftEdge) return FLeftMargin;
    if (C == RightEdge) return Width();
    return std::max(FLeftMargin, (C - FLeftCol) * FCharWidth + FLeftMargin);
  };
  auto Cells = [&](int R, int From, int To, bool Selected) {
    if (!Visible(R)) return;
    const int Y = FTopMargin + (R - FTopRow) * RowPitch();
    DrawPart(TRect{ColX(From), Y, ColX(To), Y + Band}, X0, Y, GetExpandedRow(R), R, Selected);
  };
  auto SelectRows = [&](int From, int To) {
    const int Last = std::min(To, FTopRow + FRowsPerPage);
    for (int R = std::max(From, FTopRow); R <= Last; ++R) Cells(R, LeftEdge, RightEdge, true);
  };
  // Rows that left the selection completely are redrawn plain through DrawRow.
  auto PlainRows = [&](int From, int To) {
    for (int R = std::max(From, FTopRow); R <= To && Visible(R); ++R) {
      const int Y = FTopMargin + (R - FTopRow) * RowPitch();
      DrawRow(TRect{FLeftMargin, Y, Width(), Y + Band}, X0, R, GetExpandedRow(R), Y);
    }
  };
  auto Paint = [&] {
    // 1. Cells that leave the selection.
    if (nER < oER) {
      Cells(nER, nEC, RightEdge, false);
      PlainRows(nER + 1, oER);
      if (oSR < nER) return;
    } else if (oSR < nSR) {
      Cells(nSR, LeftEdge, nSC, false);
      PlainRows(oSR, nSR - 1);
      if (oER < nSR) return;
    } else if (oSR == oER) {
      if ((oSC < A && oER < nER) || (A < oEC && nSR < oSR)) Cells(oSR, oSC, oEC, false);
    }
    // 2. The same rows, one end pulled back.
    if (nSR == oSR && nER == oER) {
      if (nEC < oEC)
        Cells(nER, nEC, oEC, false);
      else if (oSC < nSC)
        Cells(nSR, oSC, nSC, false);
    }
    // 3. Cells that join the selection.
    if (oER < nER) {
      Cells(oER, oEC, RightEdge, true);
      SelectRows(oER + 1, nER - 1);
      Cells(nER, LeftEdge, nEC, true);
    } else if (nSR < oSR) {
      Cells(nSR, nSC, RightEdge, true);
      SelectRows(nSR + 1, oSR - 1);
      Cells(oSR, LeftEdge, oSC, true);
    } else if (nSR == nER && ((nSC < A && nER < oER) || (A < nEC && oSR < nSR))) {
      Cells(nSR, nSC, nEC, true);
    } else if (nSR == oSR && nER == oER) {
      if (oEC < nEC)
        Cells(nER, oEC, nEC, true);
      else if (nSC < oSC)
        Cells(nSR, nSC, oSC, true);
    }
  };
  // What is on the screen is the new selection from now on, also when drawing raised.
  struct TSettle {
    TEditor& E;
    ~TSettle() {
      E.FDrawnSelStartRow = E.FDrawSelStartRow;
      E.FDrawnSelEndRow = E.FDrawSelEndRow;
      E.FDrawnSelStartCol = E.FDrawSelStartCol;
      E.FDrawnSelEndCol = E.FDrawSelEndCol;
    }
  } Settle{*this};
  // Declared after Settle, so the caret is shown again before the drawn selection is recorded.
  TCaretHidden Hidden(*this);
  Paint();
}

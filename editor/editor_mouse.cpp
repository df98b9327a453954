// The mouse: the caret placed by a click, selection by dragging, scrolling while dragging out.
#include <cstdlib>

#include "editor/editor.h"

void TEditor::PlaceCaretAtPoint(int X, int Y) {
  if (RowPitch() <= 0) return;  // no font metrics yet
  // Integer division truncates toward zero: a point a little above or left of the text still
  // means the first visible row or column.
  SetCaretRow((Y - FTopMargin) / RowPitch() + FTopRow);
  int C = (X - FLeftMargin) / FCharWidth + FLeftCol;
  // Either half of a double-byte character puts the caret before it.
  if (IsTrailByte(GetColumnMap(GetRow(FCaretRow)), C)) --C;
  SetCaretCol(C);
}

void TEditor::PlaceCaretLocked(int X, int Y) {
  FCaretLocked = true;
  try {
    PlaceCaretAtPoint(X, Y);
  } catch (...) {
    FCaretLocked = false;
    UpdateCaret();
    throw;
  }
  FCaretLocked = false;
  // Scrolls to the caret too: dragging outside the window scrolls it there at once.
  UpdateCaret();
}

void TEditor::WMLButtonDown(int X, int Y, int Shift, bool Double) {
  TCustomControl::WMLButtonDown(X, Y, Shift, Double);
  if (!Focused()) SetFocus();
  CancelSelection();
  PlaceCaretLocked(X, Y);
  FDownRow = FCaretRow;
  FDownCol = FCaretCol;
  FDownByte = ByteOfCol(FCaretRow, FCaretCol);
  FDownX = X;
  FDownY = Y;
}

void TEditor::WMMouseMove(int X, int Y, int Shift) {
  TCustomControl::WMMouseMove(X, Y, Shift);
  // Nothing is computed while the mouse moves with no button held.
  if (!(Shift & ssLeft)) return;
  PlaceCaretLocked(X, Y);
  const int Half = FCharWidth / 2;
  if (!FSelected && !FSelecting && (std::abs(FDownX - X) >= Half || std::abs(FDownY - Y) >= Half)) {
    FMouseSelecting = true;
    BeginSelection();
  }
  if (FSelecting) UpdateSelection();
}

void TEditor::WMLButtonUp(int X, int Y, int Shift) {
  TCustomControl::WMLButtonUp(X, Y, Shift);
  // The selection stays; Shift with a caret key goes on with it from its anchor.
  FSelecting = false;
  FMouseSelecting = false;
}

// Bringing the screen up to date after edits, scrolls and selection changes.
#include "editor/editor.h"

void TEditor::RedrawRowTail(int Row, int Col, int Count, int Dir) {
  if (Row < FTopRow || Row > FTopRow + FRowsPerPage || Row >= FRows->Count() || Count <= 0) return;
  Invalidate();
  Update();
}

void TEditor::ScrollContent(int DX, int DY, const TRect* ScrollRect, const TRect& ClipRect) {
  HideUnderLine();
  try {
    FOffsetX -= DX;
    Invalidate();
    Update();
  } catch (...) {
    ShowUnderLine();
    throw;
  }
  ShowUnderLine();
}

void TEditor::ScrollRowsBelow(int Row, int Delta) {
  Invalidate();
  Update();
}

void TEditor::PaintSelectionChange() {
  if (FRows->Count() == 0) return;
  FDrawnSelStartRow = FDrawSelStartRow;
  FDrawnSelEndRow = FDrawSelEndRow;
  FDrawnSelStartCol = FDrawSelStartCol;
  FDrawnSelEndCol = FDrawSelEndCol;
  Invalidate();
  Update();
}

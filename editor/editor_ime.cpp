// The input method: its result inserted once as one edit, and its composition kept at the caret.
#include "editor/editor.h"
#include "editor/editor_paint_guards.h"

bool TEditor::WMImeResult(const std::string& Bytes) {
  // Neither inserted nor passed on: the per-byte echo never comes either.
  if (FReadOnly) return false;
  if (Bytes.empty()) return true;
  {
    TCaretHidden Hidden(*this);
    if (FSelected) {
      ClearSelection();
      Update();
    }
    InsertText(Bytes);
  }
  // Counted only once the text is in: a failed insert passes nothing on, and a count left
  // behind would swallow the next characters the user types.
  FImeCharCount += static_cast<int>(Bytes.size());
  return true;
}

void TEditor::UpdateImePos() {
  const int X = (FCaretCol - FLeftCol) * FCharWidth + FLeftMargin;
  const int Y = (FCaretRow - FTopRow) * RowPitch() + FTopMargin;
  SetImeComposition(Font(), X, Y);
  FImePosPending = false;
}

bool TEditor::SetImeComposition(const TFont& F, int X, int Y) {
  if (!HandleAllocated()) return false;
  return Backend()->SetImeComposition(F, X, Y, FCharWidth, FCharHeight);
}

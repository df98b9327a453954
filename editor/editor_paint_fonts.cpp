// The editor's two fonts: the reserve-word font follows the name, size and italic of Font,
// and a font change recomputes the cell grid.
#include "editor/editor.h"

namespace {
bool IsItalic(const TFont& F) { return (F.Style() & fsItalic) != 0; }

// Gives F the name and size of Base, and italic when Base is italic.
void FollowFont(TFont& F, const TFont& Base) {
  if (F.Name() != Base.Name()) F.SetName(Base.Name());
  if (F.Height() != Base.Height()) F.SetHeight(Base.Height());
  if (IsItalic(Base) && !IsItalic(F)) F.SetStyle(F.Style() | fsItalic);
}
}  // namespace

void TEditor::SetReserveWordFont(const TFont& Value) {
  TFont F(Value);
  FollowFont(F, Font());
  FReserveItalic = IsItalic(F) && !IsItalic(Font());
  FReserveWordFont->Assign(F);
}

void TEditor::ReserveWordFontChanged() { Invalidate(); }

void TEditor::CMFontChanged() {
  {
    TNotifyEvent Saved = std::move(FReserveWordFont->OnChange);
    FReserveWordFont->OnChange = nullptr;
    FollowFont(*FReserveWordFont, Font());
    FReserveItalic = IsItalic(*FReserveWordFont) && !IsItalic(Font());
    FReserveWordFont->OnChange = std::move(Saved);
  }
  if (HandleAllocated()) {
    if (FOffsetX > 0) {
      SetCaretCol(0);
      // Without the focus the caret does not pull the view along; the view must still go
      // back to column 0, or the old pixel offset would no longer match the new cell width.
      if (FLeftCol != 0) SetLeftCol(0);
    }
    UpdateMetrics();
    UpdateScrollBars();
    FOffsetX = FLeftCol * FCharWidth;
    UpdateCaret();
  }
  TCustomControl::CMFontChanged();
}

void TEditor::CMCtl3DChanged() {
  if (FBorderStyle == bsSingle) RecreateWnd();
}

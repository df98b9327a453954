// The write rules of the editor's published properties: clamps, linked flags and repaints.
#include <algorithm>

#include "editor/editor.h"
#include "editor/editor_strings.h"
#include "editor/editor_undo.h"

namespace {
int Clamp(int Value, int Lo, int Hi) { return std::max(Lo, std::min(Value, Hi)); }
}  // namespace

void TEditor::SetBorderStyle(TBorderStyle Value) {
  if (FBorderStyle == Value) return;
  FBorderStyle = Value;
  RecreateWnd();
}

// DisposeBlank needs the free caret, so it goes off with it.
void TEditor::SetCaretFree(bool Value) {
  FCaretFree = Value;
  if (!Value) FDisposeBlank = false;
}

void TEditor::SetCaretStyle(TCaretStyle Value) {
  if (FCaretStyle == Value) return;
  FCaretStyle = Value;
  UpdateCaret();
}

void TEditor::SetCharacterMargin(int Value) {
  Value = Clamp(Value, -5, 100);
  if (FCharacterMargin == Value) return;
  FCharacterMargin = Value;
  Recalc();
  UpdateCaret();
}

void TEditor::SetDefaultDrawing(bool Value) {
  if (FDefaultDrawing == Value) return;
  FDefaultDrawing = Value;
  Invalidate();
}

void TEditor::SetDelimDBCS(bool Value) {
  if (FDelimDBCS == Value) return;
  FDelimDBCS = Value;
  Invalidate();
}

void TEditor::SetDisposeBlank(bool Value) {
  // Kept only when the caret is free and no return mark, end mark or word wrap is on; those
  // setters clear it when turned on.
  FDisposeBlank = Value && FCaretFree && !FRetMark && !FEofMark && !FWordWrap;
}

void TEditor::SetDrawAllWords(bool Value) {
  if (FDrawAllWords == Value) return;
  FDrawAllWords = Value;
  Invalidate();
}

void TEditor::SetEofMark(bool Value) {
  if (FEofMark == Value) return;
  FEofMark = Value;
  if (Value) FDisposeBlank = false;
  Invalidate();
}

void TEditor::SetEofMarkColor(TColor Value) {
  if (FEofMarkColor == Value) return;
  FEofMarkColor = Value;
  Invalidate();
}

void TEditor::SetLines(const TStrings& Value) {
  FLines->Assign(Value);
  Recalc();
}

void TEditor::SetLeftMargin(int Value) {
  Value = Clamp(Value, 0, 100);
  if (FLeftMargin == Value) return;
  FLeftMargin = Value;
  Invalidate();
  ScrollToCaret();
}

void TEditor::SetLineMargin(int Value) {
  Value = Clamp(Value, 0, 100);
  if (FLineMargin == Value) return;
  FLineMargin = Value;
  Invalidate();
  ScrollToCaret();
}

void TEditor::SetReserveBkColor(TColor Value) {
  if (FReserveBkColor == Value) return;
  FReserveBkColor = Value;
  if (FReserveWordColor) Invalidate();
}

void TEditor::SetReserveWordColor(bool Value) {
  if (FReserveWordColor == Value) return;
  FReserveWordColor = Value;
  Invalidate();
}

void TEditor::SetReserveWordList(const TStrings& Value) {
  // Compared item by item, so assigning an equal list repaints nothing.
  bool Same = Value.Count() == FReserveWordList->Count();
  for (int I = 0; Same && I < Value.Count(); ++I) Same = Value.Get(I) == FReserveWordList->Ref(I);
  if (Same) return;
  FReserveWordList->Assign(Value);
  if (FReserveWordColor) Invalidate();
}

void TEditor::SetRetMark(bool Value) {
  if (FRetMark == Value) return;
  FRetMark = Value;
  if (Value) FDisposeBlank = false;
  Invalidate();
}

void TEditor::SetRetMarkColor(TColor Value) {
  if (FRetMarkColor == Value) return;
  FRetMarkColor = Value;
  Invalidate();
}

// The scroll-bar style takes a new window, after which metrics and bars are recomputed.
void TEditor::SetScrollBars(TScrollStyle Value) {
  if (FScrollBars == Value) return;
  FScrollBars = Value;
  RecreateWnd();
  UpdateMetrics();
  UpdateScrollBars();
}

void TEditor::SetTabSpaceCount(int Value) {
  // Clamped to 2..8 and then made even: 5 becomes 4, 1 becomes 2, 9 becomes 8 by the clamp.
  Value = Clamp(Value, 2, 8);
  if (Value % 2) --Value;
  if (FTabSpaceCount == Value) return;
  FTabSpaceCount = Value;
  // Tab expansion changes row widths, so the cached widths go and the bars are redone.
  ForgetRowWidths();
  UpdateScrollBars();
  Invalidate();
}

void TEditor::SetTopMargin(int Value) {
  Value = Clamp(Value, 0, 100);
  if (FTopMargin == Value) return;
  FTopMargin = Value;
  Invalidate();
  ScrollToCaret();
}

void TEditor::SetUnderLine(bool Value) {
  if (FUnderLine == Value) return;
  FUnderLine = Value;
  // FUnderLineSpace is the 1-pixel gap the band heights add; Recalc redoes the layout with it.
  FUnderLineSpace = Value ? 1 : 0;
  Recalc();
  ScrollToCaret();
}

void TEditor::SetUnderLineColor(TColor Value) {
  if (FUnderLineColor == Value) return;
  FUnderLineColor = Value;
  Invalidate();
}

int TEditor::UndoListMax() const { return FUndoObj->MaxCount(); }

void TEditor::SetUndoListMax(int Value) { FUndoObj->SetMaxCount(Value); }

void TEditor::SetWordWrap(bool Value) {
  if (FWordWrap == Value) return;
  // The undo history is dropped before the rows are rewrapped or unwrapped.
  FUndoObj->Clear();
  FWordWrap = Value;
  if (Value) {
    FDisposeBlank = false;
    RewrapAll();
  } else {
    UnwrapAll();
  }
  SetCaretCol(0);
}

void TEditor::SetWrapByte(int Value) {
  // Clamped to 20..250; the undo history is dropped even when wrapping is off.
  Value = Clamp(Value, 20, 250);
  if (FWrapByte == Value) return;
  FUndoObj->Clear();
  FWrapByte = Value;
  if (FWordWrap) {
    RewrapAll();
    SetCaretCol(0);
  }
}

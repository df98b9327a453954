// The keyboard: caret keys with Shift selection, paging, Delete, and the typed characters.
#include <algorithm>

#include "editor/editor.h"
#include "editor/editor_paint_guards.h"

void TEditor::WMKeyDown(int Key, int Shift, bool Repeat) {
  DoKeyDown(Key, Shift);
  FKeyRepeat = Repeat;
  if (Key >= VK_PRIOR && Key <= VK_DOWN) {
    // Shift begins a selection at the caret or goes on with the one there is from its anchor.
    if (Shift & ssShift)
      StartSelecting();
    else
      CancelSelection();
    CaretKey(Key, (Shift & ssCtrl) != 0);
    if (FSelecting) UpdateSelection();
  } else if (Key == VK_DELETE && !FReadOnly) {
    DeleteRight();  // the selection, or the character at the caret
  }
}

void TEditor::CaretKey(int Key, bool Ctrl) {
  const int Count = FRows->Count();
  switch (Key) {
    case VK_PRIOR: ScrollPage(1 - FRowsPerPage); break;
    case VK_NEXT: ScrollPage(FRowsPerPage - 1); break;
    case VK_END:
      if (Ctrl) SetCaretRow(Count);
      SetCaretCol(FCaretRow >= Count ? 0 : RowWidth(FCaretRow));
      break;
    case VK_HOME:
      if (Ctrl) SetCaretRow(0);
      SetCaretCol(0);
      break;
    case VK_LEFT:
    case VK_RIGHT: {
      const int Dir = Key == VK_LEFT ? -1 : 1;
      if (Ctrl) {
        int Row = FCaretRow, Col = FCaretCol;
        if (FindWordBoundary(Row, Col, Dir)) {
          TCaretHidden Hidden(*this);
          SetCaretRow(Row);
          SetCaretCol(Col);
        }
      } else if (Dir < 0) {
        if (FCaretCol > 0) {
          SetCaretCol(FCaretCol - 1);
        } else if (FCaretRow > 0 && (FCaretNextLine || GetRowAttr(FCaretRow - 1) == raWrapped)) {
          TCaretHidden Hidden(*this);
          SetCaretRow(FCaretRow - 1);
          SetCaretCol(RowWidth(FCaretRow));
        }
      } else {
        const int Old = FCaretCol;
        SetCaretCol(FCaretCol + 1);
        // Held by the column rules at the row's end: on to the next row where lines flow on.
        if (FCaretCol == Old && FCaretRow < Count && GetRowAttr(FCaretRow) != raEndOfText &&
            (FCaretNextLine || GetRowAttr(FCaretRow) == raWrapped)) {
          TCaretHidden Hidden(*this);
          SetCaretRow(FCaretRow + 1);
          SetCaretCol(0);
        }
      }
      break;
    }
    case VK_UP: {
      if (FCaretRow <= 0) break;
      // A held key moves two rows at the window's edge, so scrolling keeps up with the repeats.
      const int Step = FKeyRepeat && FCaretRow == FTopRow ? 2 : 1;
      if (!Ctrl) {
        SetCaretRow(FCaretRow - Step);
      } else {
        SetTopRow(FTopRow - Step);
        if (FCaretRow >= FTopRow + FRowsPerPage) SetCaretRow(FCaretRow - Step);
      }
      break;
    }
    case VK_DOWN: {
      if (GetRowAttr(FCaretRow) == raEndOfText) break;
      const int Step = FKeyRepeat && FCaretRow == FTopRow + FRowsPerPage - 1 ? 2 : 1;
      if (!Ctrl) {
        SetCaretRow(FCaretRow + Step);
      } else {
        SetTopRow(FTopRow + Step);
        if (FCaretRow < FTopRow) SetCaretRow(FCaretRow + Step);
      }
      break;
    }
    default: break;
  }
}

void TEditor::ScrollPage(int Delta) {
  if (FTopRow == 0 && Delta < 0) {
    SetCaretRow(0);
    return;
  }
  if (GetRowAttr(FTopRow) == raEndOfText && Delta > 0) return;
  const int D = FCaretRow - FTopRow;
  SetTopRow(std::max(0, std::min(FTopRow + Delta, FRows->Count())));
  SetCaretRow(FTopRow + D);
}

void TEditor::WMKeyUp(int Key, int Shift) {
  DoKeyUp(Key, Shift);
  FKeyRepeat = false;
  if (FImePosPending) UpdateImePos();
}

void TEditor::WMChar(unsigned char Byte, int Shift) {
  // The per-byte echo of an input-method result that is already in the text.
  if (FImeCharCount > 0) {
    --FImeCharCount;
    return;
  }
  DoKeyPress(Byte);
  if (FReadOnly) return;
  switch (Byte) {
    case 8:
      DeleteLeft();  // the selection, or the character before the caret
      return;
    case 9:
      if (!(Shift & (ssShift | ssCtrl)) && FWantTabs) InsertTab();
      return;
    case 13:
      if (FSelected) ClearSelection();
      InsertLineBreak();
      return;
    default: break;
  }
  // Lead bytes and control bytes are not characters of their own: double-byte text comes in
  // whole through WMImeResult.
  if ((Byte >= 32 && Byte <= 126) || (Byte >= 161 && Byte <= 223)) {
    if (FSelected) ClearSelection();
    if (FImePosPending) UpdateImePos();
    InsertText(std::string(1, static_cast<char>(Byte)));
  }
}

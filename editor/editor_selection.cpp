// The selection: its anchor, its text and column forms, and the programming interface.
#include <algorithm>

#include "editor/editor.h"
#include "editor/editor_accessible.h"
#include "editor/editor_columns.h"

// Anchors an empty selection at the mouse-down point while the mouse selects, else at the caret.
// Every start, end and drawn field collapses to the anchor, so the next UpdateSelection starts
// from it. With no rows nothing is anchored and FSelecting stays false.
void TEditor::BeginSelection() {
  if (FSelected) CancelSelection();
  if (FRows->Count() == 0) return;
  if (FMouseSelecting) {
    FAnchorRow = FDownRow;
    FAnchorCol = FDownCol;
    FAnchorByte = FDownByte;
  } else {
    FAnchorRow = FCaretRow;
    FAnchorCol = FCaretCol;
    FAnchorByte = ByteOfCol(FCaretRow, FCaretCol);
  }
  // The caret may sit past the row's end; the anchor column is held to the row's width, though the
  // anchor byte is not.
  FAnchorCol = std::min(FAnchorCol, RowWidth(FAnchorRow));
  FSelStartRow = FSelEndRow = FAnchorRow;
  FSelStartByte = FSelEndByte = FAnchorByte;
  FDrawSelStartRow = FDrawSelEndRow = FDrawnSelStartRow = FDrawnSelEndRow = FAnchorRow;
  FDrawSelStartCol = FDrawSelEndCol = FDrawnSelStartCol = FDrawnSelEndCol = FAnchorCol;
  FSelecting = true;
  HideUnderLine();
}

void TEditor::StartSelecting() {
  if (!FSelected)
    BeginSelection();
  else
    FSelecting = true;
}

// Orders anchor and caret into start and end. FSelEndByte is inclusive, so it is the byte before
// the later point: anchor byte 3 and caret byte 7 on one row select bytes 3..6. Equal points leave
// the end one below the start, an empty range.
void TEditor::UpdateSelection() {
  const int K = ByteOfCol(FCaretRow, FCaretCol);
  // The drawn columns are clamped to the rows' widths because the caret may lie past a row's end.
  const int AnchorCol = std::min(FAnchorCol, RowWidth(FAnchorRow));
  const int CaretCol = std::min(FCaretCol, RowWidth(FCaretRow));
  FSelStartRow = std::min(FAnchorRow, FCaretRow);
  FSelEndRow = std::max(FAnchorRow, FCaretRow);
  FDrawSelStartRow = FSelStartRow;
  FDrawSelEndRow = FSelEndRow;
  if (FAnchorRow == FCaretRow) {
    FSelStartByte = std::min(FAnchorByte, K);
    FSelEndByte = std::max(FAnchorByte, K) - 1;
    FDrawSelStartCol = std::min(AnchorCol, CaretCol);
    FDrawSelEndCol = std::max(AnchorCol, CaretCol);
  } else if (FAnchorRow < FCaretRow) {
    FSelStartByte = FAnchorByte;
    FSelEndByte = K - 1;
    FDrawSelStartCol = AnchorCol;
    FDrawSelEndCol = CaretCol;
  } else {
    FSelStartByte = K;
    FSelEndByte = FAnchorByte - 1;
    FDrawSelStartCol = CaretCol;
    FDrawSelEndCol = AnchorCol;
  }
  PaintSelectionChange();
  FSelected = true;
  if (FAccessible) FAccessible->StateChanged();
}

// Stops extending the selection; FSelected, and so the selection itself, stays.
void TEditor::EndSelecting() {
  FSelecting = false;
  ShowUnderLine();
}

void TEditor::CancelSelection() {
  if (!FSelected) return;
  FSelected = false;
  // A drawn selection with no extent has nothing to repaint.
  if (!(FDrawSelStartRow == FDrawSelEndRow && FDrawSelStartCol == FDrawSelEndCol)) {
    // The band starts one row above the selection, not above the top row, and ends at the last
    // visible row.
    const int Top = std::max(FDrawSelStartRow - 1, FTopRow);
    const int Bottom = std::min(FDrawSelEndRow, FTopRow + FRowsPerPage);
    TRect R{FLeftMargin, (Top - FTopRow) * RowPitch() + FTopMargin, Width(),
            (Bottom - FTopRow) * RowPitch() + FTopMargin + FCharHeight + FUnderLineSpace};
    if (!R.IsEmpty()) {
      // The flag is set only while this repaint runs, and is cleared on an exception too.
      FClearingSelection = true;
      try {
        InvalidateRect(R);
        Update();
      } catch (...) {
        FClearingSelection = false;
        throw;
      }
      FClearingSelection = false;
    }
  }
  EndSelecting();
  if (FAccessible) FAccessible->StateChanged();
}

// Inner rows are taken whole, with CR LF after each raHardBreak row.
std::string TEditor::GetSelText() {
  if (!FSelected) return std::string();
  // Bytes From..To (inclusive) of a row, cut to the row: the selection may lie past its end.
  auto Part = [this](int Row, int From, int To) {
    const std::string& S = GetRow(Row);
    const int Len = static_cast<int>(S.size());
    From = std::max(0, From);
    To = std::min(To, Len - 1);
    return From <= To ? S.substr(static_cast<size_t>(From), static_cast<size_t>(To - From + 1))
                      : std::string();
  };
  if (FSelStartRow == FSelEndRow) return Part(FSelStartRow, FSelStartByte, FSelEndByte);
  std::string Out;
  const int Last = FRows->Count() - 1;
  for (int I = FSelStartRow; I < FSelEndRow; ++I) {
    Out += I == FSelStartRow ? Part(I, FSelStartByte, static_cast<int>(GetRow(I).size()) - 1)
                             : GetRow(I);
    if (GetRowAttr(I) == raHardBreak || I == Last) Out += "\r\n";
  }
  // The end row is taken from byte 0 through FSelEndByte.
  Out += Part(FSelEndRow, 0, FSelEndByte);
  return Out;
}

// Walks Pos + Passed bytes from the start of Row. Each row uses its bytes, plus 2 for a
// raHardBreak and 1 for raEndOfText, so a position just past the text lands on its last row. With
// "ab" (raHardBreak) and "cd" (raEndOfText): 3 stays in row 0 at byte min(3, 2) = 2, its end; 4
// uses row 0's 4 bytes and lands on row 1, column 0.
void TEditor::WalkBytes(int Row, int Passed, int Pos, int& ResultRow, int& ResultCol) const {
  const int Count = FRows->Count();
  long long R = static_cast<long long>(Pos) + Passed;
  for (int I = std::max(0, Row); I < Count; ++I) {
    const std::string_view S = FRows->View(I);
    const int Attr = static_cast<int>(FRows->GetObject(I));
    long long Len = static_cast<long long>(S.size()) + (Attr == raHardBreak ? 2 : 0) +
                    (Attr == raEndOfText ? 1 : 0);
    // A raEndOfText row ends the walk whatever remains.
    if (Len > R || Attr == raEndOfText) {
      ResultRow = I;
      size_t Bytes = static_cast<size_t>(std::min<long long>(R, static_cast<long long>(S.size())));
      ResultCol = std::min(ColumnWidth(S.data(), Bytes, FTabSpaceCount), RowWidth(I));
      return;
    }
    R -= Len;
  }
  // Every row was used: the place after the last row, whose view is empty.
  ResultRow = Count;
  ResultCol = RowWidth(Count);
}

void TEditor::SetSelStart(int Pos) {
  CancelSelection();
  // Pos counts bytes as GetTextLen does; zero or less puts the caret at the start, even with no
  // rows.
  if (Pos <= 0) {
    SetCaretRow(0);
    SetCaretCol(0);
    return;
  }
  if (FRows->Count() == 0) return;
  int Row, Col;
  WalkBytes(0, 0, Pos, Row, Col);
  SetCaretRow(Row);
  SetCaretCol(Col);
}

// Extends the selection Len bytes from its start, or from the caret when there is none; an
// existing selection first moves the caret back to its drawn start.
void TEditor::SetSelLength(int Len) {
  if (FRows->Count() == 0) return;
  if (Len <= 0) {
    if (FSelected) CancelSelection();
    return;
  }
  // The caret moves are made while FCaretLocked is set; it is cleared on an exception too, and
  // then the caret and selection are updated once.
  FCaretLocked = true;
  try {
    if (FSelected) {
      SetCaretRow(FDrawSelStartRow);
      SetCaretCol(FDrawSelStartCol);
    }
    StartSelecting();
    // Clamped to the row's length because the caret column may lie past the row's end.
    const int Passed =
        std::min(ByteOfCol(FCaretRow, FCaretCol), static_cast<int>(GetRow(FCaretRow).size()));
    int Row, Col;
    WalkBytes(FCaretRow, Passed, Len, Row, Col);
    SetCaretRow(Row);
    SetCaretCol(Col);
  } catch (...) {
    FCaretLocked = false;
    throw;
  }
  FCaretLocked = false;
  UpdateCaret();
  UpdateSelection();
}

void TEditor::SelectAll() {
  CaretHide();
  try {
    SetSelStart(0);
    // The whole text's length, from position 0.
    SetSelLength(GetTextLen());
  } catch (...) {
    CaretShow();
    throw;
  }
  CaretShow();
}

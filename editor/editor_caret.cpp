// Where the caret may stand, how it is shaped and kept in view, and word-wise positions.
#include <algorithm>

#include "editor/editor.h"
#include "editor/editor_accessible.h"
#include "editor/editor_columns.h"

// Row may equal the row count: that is the row after the end, where the caret can stand only when
// the last row ends with a line break. For example, with 3 rows and the last one raEndOfText, a
// request for row 5 is clamped to 3 and then to 2.
void TEditor::SetCaretRow(int Row) {
  // The same row again is nothing to do, unless the rows changed under the caret so that it
  // no longer stands on one.
  const int Count = FRows->Count();
  const bool Valid = FCaretRow <= Count &&
                     !(FCaretRow == Count && Count > 0 && GetRowAttr(Count - 1) == raEndOfText);
  if (Row == FCaretRow && Valid) return;
  HideUnderLine();
  // If AdjustCaret throws, the underline is shown again before the exception is rethrown, so the
  // hide and show calls stay paired.
  try {
    FCaretRow = std::max(0, std::min(Row, Count));
    if (FCaretRow == Count && Count > 0 && GetRowAttr(Count - 1) == raEndOfText)
      FCaretRow = Count - 1;
    AdjustCaret(true, -1);
  } catch (...) {
    ShowUnderLine();
    throw;
  }
  ShowUnderLine();
}

void TEditor::SetCaretCol(int Col) {
  // As far right as the view can scroll, and never short of the end of the caret's row: a
  // long row is reachable to its last character.
  int Limit = FMaxLeftCol + FColsPerPage;
  if (Col > Limit && !FWordWrap) Limit = std::max(Limit, RowWidth(FCaretRow));
  Col = std::max(0, std::min(Col, Limit));
  // Step tells AdjustCaret which way to leave the second column of a double-byte character or a
  // TAB's columns. An unchanged column counts as moving left.
  int Step = Col > FCaretCol ? 1 : -1;
  FCaretCol = Col;
  AdjustCaret(false, Step);
}

void TEditor::AdjustCaret(bool KeepShift, int Step) {
  // M has one character per column of the row: '1' marks the first column of a double-byte
  // character and 't' marks columns inside a TAB.
  const std::string M = GetColumnMap(GetRow(FCaretRow));
  const int W = static_cast<int>(M.size());
  auto At = [&](int C) { return C >= 0 && C < W ? M[static_cast<size_t>(C)] : '\0'; };
  if (!KeepShift) FCaretShifted = false;
  if (!FCaretFree && FCaretCol > W) FCaretCol = W;
  // A vertical move (KeepShift) onto a character's second column steps by Step and sets
  // FCaretShifted. The next vertical move adds the column back where it lands on a trail column or
  // a single-byte column, so the caret does not drift left across rows.
  if (IsTrailByte(M, FCaretCol)) {
    if (FCaretShifted) {
      ++FCaretCol;
      FCaretShifted = false;
    } else {
      FCaretCol += Step;
      if (KeepShift) FCaretShifted = true;
    }
  } else if (FCaretShifted) {
    if ((FCaretCol >= W && FCaretFree) || IsSingleByte(M, FCaretCol)) {
      ++FCaretCol;
      FCaretShifted = false;
    }
  }
  // Only horizontal moves skip over a TAB's columns, unless FCaretInTab lets the caret stand
  // inside one.
  if (!KeepShift && !FCaretInTab)
    while (FCaretCol < W && At(FCaretCol) == 't') FCaretCol += Step;
  if (FWordWrap) {
    if (FCaretCol >= FWrapByte) FCaretCol = FWrapByte - 1;
    // On a row cut at the wrap edge, column W is already the start of the next row, so the caret
    // steps back. Stepping back can land on a trail byte, which the next line corrects.
    if (GetRowAttr(FCaretRow) == raWrapped && FCaretCol == W) --FCaretCol;
    if (IsTrailByte(M, FCaretCol)) --FCaretCol;
    if (!KeepShift && !FCaretInTab)
      while (FCaretCol < W && At(FCaretCol) == 't') --FCaretCol;
  }
  // Step -1 from column 0 can leave -1 here.
  if (FCaretCol < 0) FCaretCol = 0;
  if (!FCaretLocked) UpdateCaret();
}

void TEditor::UpdateCaret() {
  if (!Focused()) return;
  const std::string M = GetColumnMap(GetRow(FCaretRow));
  // A caret on the first column of a double-byte character spans both of its columns.
  int W = FCharWidth - FCharacterMargin;
  if (FCaretCol >= 0 && FCaretCol < static_cast<int>(M.size()) &&
      M[static_cast<size_t>(FCaretCol)] == '1')
    W *= 2;
  TWindowBackend* B = Backend();
  // The caret is destroyed and made again because its width depends on the character under it.
  B->HideCaret();
  B->DestroyCaret();
  if (FCaretStyle == csBrief)
    B->CreateCaret(W, 2);
  else
    B->CreateCaret(2, FCharHeight);
  ScrollToCaret();
  if (FCaretHideCount == 0) B->ShowCaret();
}

void TEditor::GetCaretPixelPos(int& X, int& Y) {
  X = (FCaretCol - FLeftCol) * FCharWidth + FLeftMargin;
  Y = (FCaretRow - FTopRow) * RowPitch() + FTopMargin;
  // The brief caret covers the bottom two pixels of the cell, matching the height it is created
  // with. For example, column 10 with FLeftCol 4, a character width of 8 and a left margin of 2
  // gives X = 50.
  if (FCaretStyle == csBrief) Y += FCharHeight - 2;
}

void TEditor::ScrollToCaret() {
  if (FCaretRow < FTopRow)
    SetTopRow(FCaretRow);
  else if (FCaretRow > FTopRow + FRowsPerPage - 1)
    SetTopRow(FCaretRow - FRowsPerPage + 1);
  // Columns scroll by at least a quarter page. For example, with 80 columns per page, FLeftCol 40
  // and the caret at column 130, the new left column is max(51, 60) = 60.
  if (FCaretCol < FLeftCol)
    SetLeftCol(std::max(0, std::min(FCaretCol, FLeftCol - FColsPerPage / 4)));
  else if (FCaretCol > FLeftCol + FColsPerPage - 1)
    SetLeftCol(std::min(std::max(FCaretCol - FColsPerPage + 1, FLeftCol + FColsPerPage / 4),
                        FMaxLeftCol + FColsPerPage));
  if (HandleAllocated()) {
    int X, Y;
    GetCaretPixelPos(X, Y);
    Backend()->SetCaretPos(X, Y);
  }
  // During key repeat the IME position is only marked as pending, not moved on every key.
  if (FKeyRepeat)
    FImePosPending = true;
  else
    UpdateImePos();
  if (FAccessible) FAccessible->StateChanged();
  if (OnCaretMoved) OnCaretMoved(this);
}

void TEditor::SetLeftCol(int Col) {
  Col = std::max(0, std::min(Col, FMaxLeftCol));
  // D is positive when the view moves left, so the content shifts right.
  const int D = (FLeftCol - Col) * FCharWidth;
  if (D == 0) return;
  FLeftCol = Col;
  ScrollContent(D, 0, nullptr, TRect{FLeftMargin, FTopMargin, Width(), Height()});
  if (HandleAllocated() && (FScrollBars == ssHorizontal || FScrollBars == ssBoth))
    Backend()->SetScrollBar(sbHorizontal, 0, FMaxLeftCol, FColsPerPage, FLeftCol, true);
  if (FKeyRepeat)
    FImePosPending = true;
  else
    UpdateImePos();
  DoTopColChange();
}

void TEditor::SetTopRow(int Row) {
  HideUnderLine();
  CaretHide();
  try {
    const int New = std::max(0, std::min(Row, FRows->Count()));
    const int Bound = FRowsPerPage + 1;
    // A jump of more than a page moves everything out of view anyway, so the pixel scroll is
    // capped at one page plus one row.
    const int D = std::max(-Bound, std::min(FTopRow - New, Bound));
    FTopRow = New;
    // An unchanged top row scrolls nothing and raises no change event.
    if (D * RowPitch() != 0) {
      ScrollContent(0, D * RowPitch(), nullptr, TRect{FLeftMargin, FTopMargin, Width(), Height()});
      if (HandleAllocated() && (FScrollBars == ssVertical || FScrollBars == ssBoth))
        Backend()->SetScrollBar(sbVertical, 0, std::max(FRowsPerPage, FMaxTopRow), FRowsPerPage,
                                FTopRow, true);
      if (FKeyRepeat)
        FImePosPending = true;
      else
        UpdateImePos();
      DoTopRowChange();
    }
  } catch (...) {
    CaretShow();
    ShowUnderLine();
    throw;
  }
  CaretShow();
  ShowUnderLine();
}

void TEditor::InvalidateRows(int A, int B) {
  // A and B may come in either order and are clipped to the visible rows. An empty rectangle means
  // the range lies wholly outside the view.
  const int Top = std::max(std::min(A, B), FTopRow);
  const int Bottom = std::min(std::max(A, B), FTopRow + FRowsPerPage);
  TRect R{FLeftMargin, (Top - FTopRow) * RowPitch() + FTopMargin, Width(),
          (Bottom - FTopRow) * RowPitch() + FTopMargin + FCharHeight};
  if (R.IsEmpty()) return;
  InvalidateRect(R);
  Update();
}

int TEditor::ByteOfCol(int Row, int Col) const { return ColToByte(GetColumnMap(GetRow(Row)), Col); }

void TEditor::FindWordStarts(const std::string& S) {
  FWordStarts.clear();
  // Starts are 1-based and always begin with 1; the row length plus one ends the list. For
  // example, "ab cd" gives 1, 3, 4, 6.
  FWordStarts.push_back(1);
  const size_t N = S.size();
  bool PrevDelim = false, PrevDouble = false;
  for (size_t I = 0; I < N;) {
    unsigned char B = static_cast<unsigned char>(S[I]);
    bool Double = IsDBCSLeadByte(B) && I + 1 < N;
    bool Delim = !Double && FDelimiters.test(B);
    bool Start;
    if (FDelimDBCS)
      Start = Double ? !PrevDouble : (Delim || PrevDelim || PrevDouble);
    else
      Start = Delim || PrevDelim;
    if (Start && I > 0) FWordStarts.push_back(static_cast<int>(I) + 1);
    PrevDelim = Delim;
    PrevDouble = Double;
    I += Double ? 2 : 1;
  }
  if (N > 0) FWordStarts.push_back(static_cast<int>(N) + 1);
}

bool TEditor::FindWordBoundary(int& Row, int& Col, int Dir) {
  const int Count = FRows->Count();
  if (Row < 0 || Row > Count) return false;
  const int OldRow = Row, OldCol = Col;
  auto IsWordByte = [&](const std::string& X, int P) {
    return P >= 1 && P <= static_cast<int>(X.size()) &&
           !FDelimiters.test(static_cast<unsigned char>(X[static_cast<size_t>(P - 1)]));
  };
  if (Dir == 1) {
    // Col -1 lets a word at the very start of the next row match, since the test 0 < 1 holds.
    if (Col >= RowWidth(Row) && Row < Count) {
      ++Row;
      Col = -1;
    }
    const std::string X = GetExpandedRow(Row);
    FindWordStarts(X);
    bool Found = false;
    for (int P : FWordStarts)
      if (Col + 1 < P && IsWordByte(X, P)) {
        Col = P - 1;
        Found = true;
        break;
      }
    // With no word to the right, a wrapped row continues at the next row's start; any other row
    // stops at its end.
    if (!Found) {
      if (GetRowAttr(Row) == raWrapped) {
        ++Row;
        Col = 0;
      } else {
        Col = static_cast<int>(X.size());
      }
    }
  } else {
    if (Col == 0) {
      if (Row > 0) {
        --Row;
        Col = RowWidth(Row);
        // Stepping back over a hard line break stops at the end of the line above.
        if (GetRowAttr(Row) == raHardBreak) return true;
      } else if (GetRowAttr(Row) == raHardBreak) {
        return false;
      }
    }
    const std::string X = GetExpandedRow(Row);
    FindWordStarts(X);
    bool Found = false;
    for (auto It = FWordStarts.rbegin(); It != FWordStarts.rend(); ++It)
      if (*It < Col + 1 && IsWordByte(X, *It)) {
        Col = *It - 1;
        Found = true;
        break;
      }
    // With no word start to the left, the caret goes to the end of the row above, or to column 0
    // on the first row.
    if (!Found) {
      if (Row == 0) {
        Col = 0;
      } else {
        --Row;
        Col = RowWidth(Row);
      }
    }
  }
  // The result tells whether the position moved at all.
  return Row != OldRow || Col != OldCol;
}

// The editing operations: typing, TAB, line breaks, the two deletions, and replacing or
// deleting the selection. Each records one undo step and ends by placing the caret.
#include <algorithm>
#include <string_view>
#include <utility>

#include "editor/editor.h"
#include "editor/editor_columns.h"
#include "editor/editor_paint_guards.h"
#include "editor/editor_strings.h"
#include "editor/editor_undo.h"

namespace {

// Appends S to Out with every line break (CR LF, a lone CR or a lone LF) as CR LF, so that
// offsets into the text written agree with the rows made from it.
void AppendNormalized(std::string_view S, std::string& Out) {
  size_t From = 0;
  for (size_t I = 0; I < S.size(); ++I) {
    if (S[I] != '\r' && S[I] != '\n') continue;
    Out.append(S.data() + From, I - From);
    Out += "\r\n";
    if (S[I] == '\r' && I + 1 < S.size() && S[I + 1] == '\n') ++I;
    From = I + 1;
  }
  Out.append(S.data() + From, S.size() - From);
}

// The length of the last character of S (a double-byte character, a TAB or one byte).
size_t LastCharLength(std::string_view S) {
  size_t I = 0, Last = 0;
  while (I < S.size()) {
    Last = I;
    I += IsDBCSLeadByte(S[I]) && I + 1 < S.size() ? 2 : 1;
  }
  return S.size() - Last;
}

// Restores a flag on every way out.
class TFlagSet {
 public:
  explicit TFlagSet(bool& Flag) : FFlag(Flag) { FFlag = true; }
  ~TFlagSet() { FFlag = false; }
  TFlagSet(const TFlagSet&) = delete;
  TFlagSet& operator=(const TFlagSet&) = delete;

 private:
  bool& FFlag;
};

}  // namespace

// ---- Helpers ----

TEditor::TSpan TEditor::Span(int First, int Last) const {
  TSpan S;
  S.First = First;
  Last = std::min(Last, FRows->Count() - 1);
  if (Last < First) return S;
  S.Rows = Last - First + 1;
  for (int I = First; I <= Last; ++I) {
    S.Bytes += FRows->View(I);
    if (I < Last && GetRowAttr(I) == raHardBreak) S.Bytes += "\r\n";
  }
  S.EndAttr = GetRowAttr(Last);
  return S;
}

size_t TEditor::SpanOffset(int First, int Row, size_t Byte) const {
  size_t Off = 0;
  for (int I = First; I < Row; ++I)
    Off += FRows->View(I).size() + (GetRowAttr(I) == raHardBreak ? 2 : 0);
  return Off + Byte;
}

int TEditor::EditStartRow(int Row) const {
  if (FWordWrap && Row > 0 && Row < FRows->Count() && GetRowAttr(Row - 1) == raWrapped &&
      RowWidth(Row - 1) < FWrapByte)
    return Row - 1;
  return Row;
}

int TEditor::LineEndRow(int Row) const {
  const int N = FRows->Count();
  while (Row < N - 1 && GetRowAttr(Row) == raWrapped) ++Row;
  return Row;
}

int TEditor::CommitSpan(const TSpan& Old, std::string Bytes, int EndAttr) {
  TPendingUndo U(*FUndoObj);
  U->Row = Old.First;
  int Taken = 0;
  std::string Before;
  GetLineText(Old.First, Old.Rows, U->LastAttr, Taken, Before);
  TStringList L;
  // n line breaks make n + 1 lines: the wrap drops a last break, so one more is added
  Bytes += "\r\n";
  WrapText(Bytes, L);
  L.PutObject(L.Count() - 1, EndAttr);
  // An empty last line without a line break after it is no line: the text ends with the
  // break before it. Not so after a row cut at the wrap edge: that row's line ends there.
  const int Last = L.Count() - 1;
  if (EndAttr == raEndOfText && L.Ref(Last).empty()) {
    const int Before = Last > 0 ? static_cast<int>(L.GetObject(Last - 1))
                                : (Old.First > 0 ? GetRowAttr(Old.First - 1) : raHardBreak);
    if (Before != raWrapped) L.Delete(Last);
  }
  U->RowCount = L.Count();
  KeepChange(*U, Before, L);
  ReplaceRows(U, Old.First, Old.Rows, L);
  return L.Count();
}

void TEditor::ReplaceRows(TPendingUndo& U, int Row, int Count, const TStringList& New) {
  FRows->BeginUpdate();
  try {
    FRows->Replace(Row, Count, New);
  } catch (...) {
    FRows->EndUpdate();
    throw;
  }
  NoteRowWidths(New);
  U.Keep();
  FRows->EndUpdate();
}

void TEditor::RepaintRows(int First, int Old, int New) {
  if (FLines->Updating()) return;
  if (std::max(Old, New) > FRowsPerPage) {
    Invalidate();
    return;
  }
  if (New != Old) ScrollRowsBelow(First + std::min(Old, New), New - Old);
  // the row after the end shows the end-of-text mark when the text ends with a line break
  const int Last = First + New - (First + New < FRows->Count() ? 1 : 0);
  if (Last >= First) InvalidateRows(First, Last);
}

void TEditor::PlaceCaretAt(int Row, long long Off) {
  const int N = FRows->Count();
  for (int R = Row; R < N; ++R) {
    const std::string_view V = FRows->View(R);
    const int A = GetRowAttr(R);
    const long long Len = static_cast<long long>(V.size());
    // the end of a row cut at the wrap edge is the start of the next one
    if (Off < Len || (Off == Len && A != raWrapped) || A == raEndOfText) {
      const long long Bytes = std::min(Off, Len);
      const int Col = ColumnWidth(V.data(), static_cast<size_t>(Bytes), FTabSpaceCount) +
                      static_cast<int>(Off - Bytes);
      SetCaretRow(R);
      SetCaretCol(Col);
      return;
    }
    Off -= Len + (A == raHardBreak ? 2 : 0);
    if (Off < 0) Off = 0;
  }
  SetCaretRow(N);
  SetCaretCol(static_cast<int>(std::max(0LL, Off)));
}

// ---- Utility operations ----

int TEditor::LeadingBlankWidth(const std::string& S) {
  if (S.empty()) return -1;
  int W = 0;
  for (size_t I = 0; I < S.size();) {
    if (S[I] == ' ') {
      ++W;
      ++I;
    } else if (S[I] == '\x81' && I + 1 < S.size() && S[I + 1] == '\x40') {
      W += 2;
      I += 2;
    } else {
      break;
    }
  }
  return W;
}

int TEditor::PrevIndent() {
  if (FCaretRow <= 0) return 0;
  for (int R = std::min(FCaretRow, FRows->Count()) - 1; R >= 0; --R)
    if (!RowView(R).empty()) return LeadingBlankWidth(GetExpandedRow(R));
  return -1;
}

// ---- Editing operations ----

bool TEditor::SelectionHoldsText() const {
  if (!FSelected) return false;
  const int N = FRows->Count();
  const int A = FSelStartRow;
  if (A >= N) return false;
  const int B = std::min(FSelEndRow, N);
  const size_t From = std::min(static_cast<size_t>(std::max(FSelStartByte, 0)), RowView(A).size());
  // counted as ClearSelection counts: to the end byte of row B, or through the final line
  // break when the selection reaches the row after the end
  size_t To = 0;
  for (int R = A; R < B; ++R)
    To += RowView(R).size() + (GetRowAttr(R) == raHardBreak ? 2 : 0);
  if (B < N)
    To += std::min(static_cast<size_t>(std::max(FSelEndByte + 1, 0)), RowView(B).size());
  return To > From;
}

void TEditor::ClearSelection() {
  if (!FSelected) return;
  const int N = FRows->Count();
  const int A = FSelStartRow;
  // A selection that came back to where it started (Shift+Right then Shift+Left, a drag
  // back to its start) holds nothing: it goes, and the text stays as it is.
  if (A >= N || !SelectionHoldsText()) {
    CancelSelection();
    return;
  }
  const int B = std::min(FSelEndRow, N);
  TCaretHidden CaretHidden(*this);
  TUnderLineHidden UnderLineHidden(*this);
  const std::string_view RowA = RowView(A);
  const size_t C = std::min(static_cast<size_t>(std::max(FSelStartByte, 0)), RowA.size());
  // The row above is cut again when the first character of row A goes.
  const int First = C == 0 ? EditStartRow(A) : A;
  // The rest of row B's line stays, so the span runs to its end; a selection that reaches the
  // row after the end takes the final line break with it.
  const int Last = B >= N ? N - 1 : LineEndRow(B);
  const TSpan Old = Span(First, Last);
  const size_t From = SpanOffset(First, A, C);
  size_t To = Old.Bytes.size();
  if (B < N) {
    const size_t EndByte = static_cast<size_t>(std::max(FSelEndByte + 1, 0));
    To = SpanOffset(First, B, std::min(EndByte, RowView(B).size()));
  }
  std::string Bytes = Old.Bytes.substr(0, From);
  // the rest of the line after the selection always stays
  Bytes.append(Old.Bytes, std::max(From, To), std::string::npos);
  FSelected = false;
  const int New = CommitSpan(Old, std::move(Bytes), B >= N ? raEndOfText : Old.EndAttr);
  {
    // the bands of the old selection are cleared one pixel row taller (over the underline)
    TFlagSet Clearing(FClearingSelection);
    if (FRowsPerPage < B - A)
      Invalidate();
    else
      RepaintRows(First, Old.Rows, New);
    if (!FLines->Updating()) InvalidateRows(std::max(0, A - 1), A);
  }
  PlaceCaretAt(First, static_cast<long long>(From));
  EndSelecting();
}

void TEditor::InsertBlock(std::string_view S) {
  TCaretHidden CaretHidden(*this);
  const int N = FRows->Count();
  const int R = std::min(FCaretRow, N);
  const int B = ByteOfCol(R, FCaretCol);
  const int First = B == 0 ? EditStartRow(R) : R;
  const TSpan Old = R < N ? Span(First, LineEndRow(R)) : Span(R, R - 1);
  const size_t RowLen = RowView(R).size();
  const size_t At = SpanOffset(First, R, std::min(static_cast<size_t>(B), RowLen));
  // past the end of the row the caret's missing columns become spaces
  const size_t Pad = static_cast<size_t>(B) > RowLen ? static_cast<size_t>(B) - RowLen : 0;
  std::string Bytes;
  // one allocation for the text, its line breaks made CR LF and the break added to it
  Bytes.reserve(Old.Bytes.size() + Pad + S.size() + S.size() / 8 + 4);
  Bytes.append(Old.Bytes, 0, At).append(Pad, ' ');
  AppendNormalized(S, Bytes);
  const size_t CaretOff = Bytes.size();
  Bytes.append(Old.Bytes, At, std::string::npos);
  const int New = CommitSpan(Old, std::move(Bytes), Old.EndAttr);
  RepaintRows(First, Old.Rows, New);
  PlaceCaretAt(First, static_cast<long long>(CaretOff));
}

void TEditor::SetSelTextBuf(const char* Buf) {
  if (FReadOnly) return;
  if (FSelected) ClearSelection();
  if (!Buf || !*Buf) return;
  InsertBlock(Buf);
}

void TEditor::ReplaceAll(const std::string& S) {
  TCaretHidden CaretHidden(*this);
  TUnderLineHidden UnderLineHidden(*this);
  CancelSelection();
  const TSpan Old = Span(0, FRows->Count() - 1);
  // every line ends in CR LF, the last one too, as the line view's text setter makes them
  std::string Bytes;
  Bytes.reserve(S.size() + S.size() / 8 + 2);
  for (const auto& Line : SplitLines(S)) Bytes.append(Line).append("\r\n");
  const int New = CommitSpan(Old, std::move(Bytes), raEndOfText);
  RepaintRows(0, Old.Rows, New);
  PlaceCaretAt(0, 0);
}

void TEditor::InsertText(const std::string& S) {
  if (S.empty()) return;
  // typed text holds no line break; one given anyway starts a new line, as pasting does
  if (S.find_first_of("\r\n") != std::string::npos) {
    InsertBlock(S);
    return;
  }
  if (FWordWrap) {
    InsertBlock(S);
    return;
  }
  TCaretHidden CaretHidden(*this);
  const int N = FRows->Count();
  const int R = std::min(FCaretRow, N);
  const std::string T = GetRow(R);
  const size_t B = static_cast<size_t>(ByteOfCol(R, FCaretCol));
  std::string New = T;
  if (B >= T.size())
    New.append(B - T.size(), ' ').append(S);
  else
    New.insert(B, S);
  const TSpan Old = R < N ? Span(R, R) : Span(R, R - 1);
  const int Rows = CommitSpan(Old, FDisposeBlank ? TrimRightBlank(New) : New, Old.EndAttr);
  if (!FLines->Updating()) {
    // A TAB's width depends on where it stands, and an end mark left behind past the old row
    // end is not moved by the shift: those rows are drawn whole.
    const bool Whole = New.find('\t') != std::string::npos || Rows != Old.Rows ||
                       ((FRetMark || FEofMark) && B > T.size());
    if (Whole)
      RepaintRows(R, Old.Rows, Rows);
    else
      RedrawRowTail(R, FCaretCol, static_cast<int>(S.size()), +1);
  }
  SetCaretCol(ColumnWidth(New.data(), B + S.size(), FTabSpaceCount));
}

void TEditor::InsertTab() {
  if (FReadOnly) return;
  TCaretHidden CaretHidden(*this);
  if (FSoftTab)
    // up to the next tab stop, counted in columns
    InsertText(std::string(static_cast<size_t>(FTabSpaceCount - FCaretCol % FTabSpaceCount), ' '));
  else
    InsertText("\t");
  if (FSelected) UpdateSelection();
}

void TEditor::InsertLineBreak() {
  if (FReadOnly) return;
  if (FSelected) ClearSelection();
  TUnderLineHidden UnderLineHidden(*this);
  TCaretHidden CaretHidden(*this);
  const int N = FRows->Count();
  const int R = std::min(FCaretRow, N);
  // At the start of a row that a double-byte character pushed down, the cut becomes a break.
  if (FCaretCol == 0 && R > 0 && R < N && GetRowAttr(R - 1) == raWrapped &&
      RowWidth(R - 1) < FWrapByte) {
    TPendingUndo U(*FUndoObj);
    U->Row = R - 1;
    U->RowCount = 1;
    U->LastAttr = raWrapped;
    // the row stays; only the line break after it is new
    U->Offset = RowView(R - 1).size();
    U->Length = 2;
    FRows->BeginUpdate();
    try {
      FRows->PutObject(R - 1, raHardBreak);
    } catch (...) {
      FRows->EndUpdate();
      throw;
    }
    U.Keep();
    FRows->EndUpdate();
    if (!FLines->Updating()) InvalidateRows(R - 1, R - 1);
    return;
  }
  if (R >= N) {
    // on the row after the end: a new empty last line
    const TSpan Old = Span(R, R - 1);
    const int New = CommitSpan(Old, "", raHardBreak);
    RepaintRows(R, 0, New);
    SetCaretRow(R + 1);
    SetCaretCol(0);
    return;
  }
  const std::string T = GetRow(R);
  const size_t B = std::min(static_cast<size_t>(ByteOfCol(R, FCaretCol)), T.size());
  int Indent = 0;
  if (FCaretAutoIndent) {
    const int D = LeadingBlankWidth(ExpandTabs(T));
    if (FPrevSpaceIndent)
      Indent = D < 1 ? std::max(0, PrevIndent()) : std::min(FCaretCol, D);
    else if (D >= 0)
      Indent = std::min(FCaretCol, D);
  }
  std::string Pad;
  if (FTabIndent)
    Pad = std::string(static_cast<size_t>(Indent / FTabSpaceCount), '\t') +
          std::string(static_cast<size_t>(Indent % FTabSpaceCount), ' ');
  else
    Pad = std::string(static_cast<size_t>(Indent), ' ');
  const TSpan Old = Span(R, LineEndRow(R));
  std::string Head = T.substr(0, B);
  std::string Tail = Pad + Old.Bytes.substr(B);
  if (FDisposeBlank) {
    Head = TrimRightBlank(Head);
    Tail = TrimRightBlank(Tail);
  }
  const int New = CommitSpan(Old, Head + "\r\n" + Tail, Old.EndAttr);
  RepaintRows(R, Old.Rows, New);
  if (FWordWrap) {
    PlaceCaretAt(R, static_cast<long long>(Head.size() + 2 + Pad.size()));
  } else {
    SetCaretRow(R + 1);
    SetCaretCol(Indent);
  }
}

void TEditor::DeleteLeft() {
  if (FReadOnly) return;
  if (FSelected) {
    // an empty selection is only dropped: the key then deletes as without one
    const bool Holds = SelectionHoldsText();
    ClearSelection();
    if (Holds) return;
  }
  const int N = FRows->Count();
  if (N == 0) {
    SetCaretCol(FCaretCol - 1);
    return;
  }
  TUnderLineHidden UnderLineHidden(*this);
  TCaretHidden CaretHidden(*this);
  const int R = std::min(FCaretRow, N);
  int C = FCaretCol;
  const std::string T = GetRow(R);
  const std::string M = GetColumnMap(T);
  auto At = [&](int I) { return I >= 0 && I < static_cast<int>(M.size()) ? M[size_t(I)] : '\0'; };
  int B = ColToByte(M, C);
  // the caret inside a TAB: the TAB goes
  if (At(C) == 't') ++B;
  if (B >= 1) {
    if (static_cast<int>(T.size()) < B) {
      SetCaretCol(C - 1);  // past the row end there is nothing to delete
      return;
    }
    int K = 1;
    if (At(C - 1) == '2')
      K = 2;
    else if (T[size_t(B - 1)] == '\t')
      while (At(C - 1) == 't') --C;
    const int First = B - K == 0 ? EditStartRow(R) : R;
    const TSpan Old = Span(First, LineEndRow(R));
    const size_t Off = SpanOffset(First, R, size_t(B - K));
    std::string Bytes = Old.Bytes;
    Bytes.erase(Off, size_t(K));
    const bool Tab = T.find('\t') != std::string::npos;
    const int New = CommitSpan(Old, std::move(Bytes), Old.EndAttr);
    if (!FWordWrap && !Tab && New == Old.Rows && !FLines->Updating())
      RedrawRowTail(R, C, K, -1);
    else
      RepaintRows(First, Old.Rows, New);
    PlaceCaretAt(First, static_cast<long long>(Off));
    return;
  }
  if (R == 0) return;
  // Join with the row above: its line break goes, or, when this row continues it, its last
  // character.
  const int P = R - 1;
  const bool Continues = GetRowAttr(P) == raWrapped;
  const std::string_view RowP = RowView(P);
  const size_t Cut = Continues ? RowP.size() - LastCharLength(RowP) : RowP.size();
  const int First = Cut == 0 ? EditStartRow(P) : P;
  const TSpan Old = Span(First, R < N ? LineEndRow(R) : P);
  const size_t Off = SpanOffset(First, P, Cut);
  std::string Bytes = Old.Bytes;
  int EndAttr = Old.EndAttr;
  if (R < N)
    Bytes.erase(Off, Continues ? RowP.size() - Cut : 2);
  else
    EndAttr = raEndOfText;  // on the row after the end: the final line break goes
  if (!FWordWrap && R == FTopRow && R < N && !FLines->Updating()) {
    // The joined row is the one above the view: the view moves up with the rows, so the
    // rows below stay where they are and only the joined row is drawn.
    const int New = CommitSpan(Old, std::move(Bytes), EndAttr);
    FTopRow = P;
    UpdateScrollBars();
    DoTopRowChange();
    InvalidateRows(P, P + New);
  } else {
    const int New = CommitSpan(Old, std::move(Bytes), EndAttr);
    RepaintRows(First, Old.Rows, New);
  }
  PlaceCaretAt(First, static_cast<long long>(Off));
}

void TEditor::DeleteRight() {
  if (FReadOnly) return;
  if (FSelected) {
    const bool Holds = SelectionHoldsText();
    ClearSelection();
    if (Holds) return;
  }
  const int N = FRows->Count();
  const int R = std::min(FCaretRow, N);
  if (R >= N) return;
  TUnderLineHidden UnderLineHidden(*this);
  TCaretHidden CaretHidden(*this);
  int C = FCaretCol;
  const std::string T = GetRow(R);
  const std::string M = GetColumnMap(T);
  auto At = [&](int I) { return I >= 0 && I < static_cast<int>(M.size()) ? M[size_t(I)] : '\0'; };
  const int B = ColToByte(M, C);
  // Past the end of a row cut at the wrap edge the line goes on: the character deleted is
  // the next row's first.
  if (B >= static_cast<int>(T.size()) && GetRowAttr(R) == raWrapped && R + 1 < N) {
    const TSpan Old = Span(R, LineEndRow(R));
    const size_t Off = T.size();
    std::string Bytes = Old.Bytes;
    Bytes.erase(Off, IsDBCSLeadByte(Bytes[Off]) && Off + 1 < Bytes.size() ? 2 : 1);
    const int New = CommitSpan(Old, std::move(Bytes), Old.EndAttr);
    RepaintRows(R, Old.Rows, New);
    PlaceCaretAt(R, static_cast<long long>(Off));
    return;
  }
  if (B < static_cast<int>(T.size())) {
    int K = 1;
    if (At(C) == '1')
      K = 2;
    else if (T[size_t(B)] == '\t')
      while (At(C) == 't') --C;
    const int First = B == 0 ? EditStartRow(R) : R;
    const TSpan Old = Span(First, LineEndRow(R));
    const size_t Off = SpanOffset(First, R, size_t(B));
    std::string Bytes = Old.Bytes;
    Bytes.erase(Off, size_t(K));
    const bool Tab = T.find('\t') != std::string::npos;
    const int New = CommitSpan(Old, std::move(Bytes), Old.EndAttr);
    if (!FWordWrap && !Tab && New == Old.Rows && !FLines->Updating())
      RedrawRowTail(R, C + K, K, -1);
    else
      RepaintRows(First, Old.Rows, New);
    PlaceCaretAt(First, static_cast<long long>(Off));
    return;
  }
  // At or past the row end: the next line is joined, or, on the last row, its line break
  // goes. The last row of a text without a final line break has nothing to join.
  if (GetRowAttr(R) == raEndOfText) return;
  const int First = T.empty() ? EditStartRow(R) : R;
  const TSpan Old = Span(First, R + 1 < N ? LineEndRow(R + 1) : R);
  const size_t Off = SpanOffset(First, R, T.size());
  std::string Bytes = Old.Bytes;
  const std::string Pad(size_t(B) - T.size(), ' ');
  int EndAttr = Old.EndAttr;
  if (R + 1 < N) {
    Bytes.replace(Off, 2, Pad);
  } else {
    Bytes.insert(Off, Pad);
    EndAttr = raEndOfText;
  }
  const int New = CommitSpan(Old, std::move(Bytes), EndAttr);
  RepaintRows(First, Old.Rows, New);
  PlaceCaretAt(First, static_cast<long long>(Off + Pad.size()));
}

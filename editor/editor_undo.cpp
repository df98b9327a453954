// The undo recorder: what each edit changed in its rows, applied in either direction by one
// procedure.
#include "editor/editor_undo.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "editor/editor.h"
#include "editor/editor_paint_guards.h"

void ClearUndoList(TUndoDataList& List) { List.clear(); }

void DeleteUndoData(TUndoDataList& List, int Index) {
  if (Index < 0 || Index >= static_cast<int>(List.size())) return;
  List.erase(List.begin() + Index);
}

TEditorUndoObj::TEditorUndoObj(TEditor* AEditor) : FEditor(AEditor) {}

TEditorUndoObj::~TEditorUndoObj() = default;

TUndoData* TEditorUndoObj::NewUndoData() {
  auto Data = std::make_unique<TUndoData>();
  Data->CaretRow = FEditor->FCaretRow;
  Data->CaretCol = FEditor->FCaretCol;
  FUndoList.push_back(std::move(Data));
  TUndoData* Result = FUndoList.back().get();
  if (static_cast<int>(FUndoList.size()) > FMaxCount) DeleteUndoData(FUndoList, 0);
  if (!FRedoing) ClearUndoList(FRedoList);
  return Result;
}

bool TEditorUndoObj::CanRedo() { return !FRedoList.empty(); }
bool TEditorUndoObj::CanUndo() { return !FUndoList.empty(); }
void TEditorUndoObj::Redo() { Apply(FRedoList, true); }
void TEditorUndoObj::Undo() { Apply(FUndoList, false); }

void TEditorUndoObj::PushRedo(const TUndoData& Data) {
  auto Copy = std::make_unique<TUndoData>(Data);
  Copy->CaretRow = FEditor->FCaretRow;
  Copy->CaretCol = FEditor->FCaretCol;
  FRedoList.push_back(std::move(Copy));
}

void TEditorUndoObj::Clear() {
  ClearUndoList(FUndoList);
  ClearUndoList(FRedoList);
}

void TEditorUndoObj::DropNewest() {
  if (!FUndoList.empty()) FUndoList.pop_back();
}

void KeepChange(TUndoData& D, const std::string& Before, const TStringList& New) {
  // the new text in pieces, without joining it: each row, then its line break
  std::vector<std::string_view> Pieces;
  Pieces.reserve(static_cast<size_t>(New.Count()) * 2);
  size_t AfterLen = 0;
  for (int I = 0; I < New.Count(); ++I) {
    Pieces.emplace_back(New.Ref(I));
    if (New.GetObject(I) == raHardBreak) Pieces.emplace_back("\r\n", 2);
  }
  for (std::string_view P : Pieces) AfterLen += P.size();
  size_t Head = 0;
  for (std::string_view P : Pieces) {
    const size_t N = std::min(P.size(), Before.size() - Head);
    const auto M = std::mismatch(P.begin(), P.begin() + static_cast<std::ptrdiff_t>(N),
                                 Before.begin() + static_cast<std::ptrdiff_t>(Head));
    const size_t Same = static_cast<size_t>(M.first - P.begin());
    Head += Same;
    if (Same < P.size()) break;
  }
  // the shared end may not reach into the shared start of either text
  const size_t MaxTail = std::min(Before.size(), AfterLen) - Head;
  size_t Tail = 0;
  for (auto It = Pieces.rbegin(); It != Pieces.rend() && Tail < MaxTail; ++It) {
    const std::string_view P = *It;
    size_t K = P.size();
    while (K > 0 && Tail < MaxTail && P[K - 1] == Before[Before.size() - 1 - Tail]) {
      --K;
      ++Tail;
    }
    if (K > 0) break;
  }
  D.Offset = Head;
  D.Length = AfterLen - Head - Tail;
  D.Text = Before.substr(Head, Before.size() - Head - Tail);
}

namespace {
// The rows a step's text stands for: each line cut by the wrap rule, the last row given
// LastAttr. A last row that is not raHardBreak is the piece after the last line break, even
// when it is empty.
void RowsOfStep(TEditor& E, const std::string& Text, int LastAttr, TStringList& L) {
  if (LastAttr == raHardBreak) {
    E.WrapText(Text, L);
  } else {
    E.WrapText(Text + "\r\n", L);
    // a row cut at the wrap edge goes on in the row that follows the step: no empty row
    if (LastAttr == raWrapped && L.Count() > 1 && L.Ref(L.Count() - 1).empty())
      L.Delete(L.Count() - 1);
  }
  L.PutObject(L.Count() - 1, LastAttr);
}
}  // namespace

void TEditorUndoObj::Apply(TUndoDataList& List, bool IsRedo) {
  if (List.empty()) return;
  TEditor& E = *FEditor;
  TRowList& Rows = *E.FRows;
  const TUndoData& D = *List.back();
  // Everything that may fail is done before the rows change, so a failing step stays in its
  // list and the text as it was.
  const int Row = std::max(0, std::min(D.Row, Rows.Count()));
  auto Inverse = std::make_unique<TUndoData>();
  Inverse->CaretRow = E.FCaretRow;
  Inverse->CaretCol = E.FCaretCol;
  Inverse->Row = Row;
  // The rows' text now, and from it the text the step puts back; the inverse keeps the bytes
  // the step takes out, at the same offset.
  std::string Now;
  if (D.RowCount > 0) {
    int OldCount = 0;
    E.GetLineText(Row, D.RowCount, Inverse->LastAttr, OldCount, Now);
    Inverse->RowCount = OldCount;  // for now: the rows removed
  }
  const size_t Off = std::min(D.Offset, Now.size());
  const size_t Len = std::min(D.Length, Now.size() - Off);
  std::string Back;
  Back.reserve(Now.size() - Len + D.Text.size());
  Back.append(Now, 0, Off).append(D.Text).append(Now, Off + Len, std::string::npos);
  Inverse->Offset = Off;
  Inverse->Length = D.Text.size();
  Inverse->Text = Now.substr(Off, Len);
  TStringList L;
  if (D.LastAttr != -1) RowsOfStep(E, Back, D.LastAttr, L);
  TUndoDataList& Target = IsRedo ? FUndoList : FRedoList;
  Target.reserve(Target.size() + 1);
  const int CaretRow = D.CaretRow, CaretCol = D.CaretCol;

  TUnderLineHidden UnderLineHidden(E);
  TCaretHidden CaretHidden(E);
  const int OldCount = Inverse->RowCount;
  const int New = L.Count();
  // One change notification, after the lists are settled: a handler that raises leaves the
  // text and both lists in step.
  Rows.BeginUpdate();
  try {
    Rows.Replace(Row, OldCount, L);
  } catch (...) {
    Rows.EndUpdate();
    throw;
  }
  Inverse->RowCount = New;
  E.NoteRowWidths(L);
  // Redo records its inverse as a new undo step that keeps the redo list.
  Target.push_back(std::move(Inverse));
  if (IsRedo && static_cast<int>(FUndoList.size()) > FMaxCount) DeleteUndoData(FUndoList, 0);
  List.pop_back();
  Rows.EndUpdate();

  // The text and both lists are settled; what follows only paints and places the caret.
  if (std::max(OldCount, New) > E.FRowsPerPage) {
    E.Invalidate();
  } else {
    if (New != OldCount) E.ScrollRowsBelow(Row + std::min(OldCount, New), New - OldCount);
    E.InvalidateRows(Row, Row + New);
  }
  E.SetCaretRow(CaretRow);
  E.SetCaretCol(CaretCol);
}

// The undo recorder: row-level before-images, applied in either direction by one procedure.
#include "editor/editor_undo.h"

#include <algorithm>

#include "editor/editor.h"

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

void TEditorUndoObj::Apply(TUndoDataList& List, bool IsRedo) {
  if (List.empty()) return;
  TEditor& E = *FEditor;
  TRowList& Rows = *E.FRows;
  TUndoData* D = List.back().get();
  E.HideUnderLine();
  E.CaretHide();
  Rows.BeginUpdate();
  try {
    std::string OldText;
    int OldAttr = -1, OldCount = 0;
    if (D->RowCount > 0) {
      E.GetLineText(D->Row, D->RowCount, OldAttr, OldCount, OldText);
      for (int I = 0; I < OldCount; ++I) Rows.Delete(D->Row);
    }
    int New = 0;
    if (D->LastAttr != -1) {
      TStringList L;
      E.WrapText(D->Text, L);
      if (D->LastAttr == raWrapped && L.Count() > 1 && L.Ref(L.Count() - 1).empty())
        L.Delete(L.Count() - 1);
      L.PutObject(L.Count() - 1, D->LastAttr);
      New = L.Count();
      const int At = std::max(0, std::min(D->Row, Rows.Count()));
      for (int I = 0; I < New; ++I) Rows.InsertObject(At + I, L.Ref(I), L.GetObject(I));
    }
    if (std::max(OldCount, New) > E.FRowsPerPage) {
      E.Invalidate();
    } else {
      E.ScrollRowsBelow(D->Row + 1, New - OldCount);
      E.InvalidateRows(D->Row, D->Row + New);
    }
    TUndoData Inverse;
    Inverse.Row = D->Row;
    Inverse.RowCount = New;
    Inverse.LastAttr = OldAttr;
    Inverse.Text = std::move(OldText);
    const int CaretRow = D->CaretRow, CaretCol = D->CaretCol;
    if (!IsRedo) {
      D->Row = Inverse.Row;
      D->RowCount = Inverse.RowCount;
      D->LastAttr = Inverse.LastAttr;
      D->Text = Inverse.Text;
      PushRedo(*D);
    } else {
      FRedoing = true;
      TUndoData* U = NewUndoData();
      FRedoing = false;
      U->Row = Inverse.Row;
      U->RowCount = Inverse.RowCount;
      U->LastAttr = Inverse.LastAttr;
      U->Text = std::move(Inverse.Text);
    }
    E.SetCaretRow(CaretRow);
    E.SetCaretCol(CaretCol);
  } catch (...) {
    FRedoing = false;
    Rows.EndUpdate();
    E.CaretShow();
    E.ShowUnderLine();
    throw;
  }
  Rows.EndUpdate();
  E.CaretShow();
  E.ShowUnderLine();
  // D is still the last record of its list: the inverse went to the other list.
  List.pop_back();
}

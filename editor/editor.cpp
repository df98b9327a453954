// The editor's construction, owned objects, notifications, metrics and scroll ranges.
#include "editor/editor.h"

#include <algorithm>
#include <cstring>

#include "editor/editor_accessible.h"
#include "editor/editor_columns.h"
#include "editor/editor_strings.h"
#include "editor/editor_undo.h"

TEditor::TEditor(TComponent* AOwner) : TCustomControl(AOwner) {
  SetTabStop(true);
  InitDelimiters();
  FWords = std::make_unique<TStringList>();
  FUndoObj = CreateUndoObj();
  FRows = std::make_unique<TRowList>();
  FRows->OnChange = [this](TObject*) { Change(); };
  FRows->OnRowsReplace = [this](int Index, int Count, int NewCount, bool Done) {
    if (FAccessible) FAccessible->RowsReplace(Index, Count, NewCount, Done);
  };
  FLines = CreateLines();
  FReserveWordFont = std::make_unique<TFont>(Font());
  FReserveWordFont->OnChange = [this](TObject*) { ReserveWordFontChanged(); };
  FReserveWordList = std::make_unique<TStringList>();
  FReserveWordList->SetSorted(true);
  FReserveWordList->SetDuplicates(dupIgnore);
  SetColor(clWindow);
  Font().SetColor(clWindowText);
  Font().SetName("FixedSys");
  SetBounds(185, 89);
}

TEditor::~TEditor() {
  // Freed in the order the control created them; the row list's notification goes first so
  // that nothing calls back into a half-destroyed editor.
  FRows->OnChange = nullptr;
  FRows->OnRowsReplace = nullptr;
  FAccessible.reset();
  FWords.reset();
  FUndoObj.reset();
  FRows.reset();
  FLines.reset();
  FReserveWordFont.reset();
  FReserveWordList.reset();
}

void TEditor::InitDelimiters() {
  FDelimiters.reset();
  auto Range = [this](int From, int To) {
    for (int B = From; B <= To; ++B) FDelimiters.set(static_cast<size_t>(B));
  };
  Range(0x00, 0x2F);
  Range(0x3A, 0x40);
  Range(0x5B, 0x60);
  Range(0x7B, 0x80);
  Range(0xA0, 0xA5);
  Range(0xFD, 0xFF);
}

std::unique_ptr<TEditorUndoObj> TEditor::CreateUndoObj() {
  return std::make_unique<TEditorUndoObj>(this);
}

std::unique_ptr<TEditorStrings> TEditor::CreateLines() {
  return std::make_unique<TEditorStrings>(this);
}

void TEditor::Change() {
  // There is no form designer, so the designer-time rewrap of the row list never runs here.
  UpdateScrollBars();
  if (FAccessible) FAccessible->RowsChanged();
  if (OnChange) OnChange(this);
}

TAccessibleText* TEditor::AccessibleText() {
  if (!FAccessible) FAccessible = std::make_unique<TEditorAccessible>(*this);
  return FAccessible.get();
}

void TEditor::DoBeforeDrawWord(const std::string& WordStr, bool Reserved) {
  if (OnBeforeDrawWord) OnBeforeDrawWord(this, WordStr, Reserved);
}

void TEditor::DoDrawLine(const TRect& ARect, int X, int Y, const std::string& LineStr, int Index) {
  if (OnDrawLine) OnDrawLine(this, LineStr, X, Y, Index, ARect);
}

void TEditor::DoTopRowChange() {
  if (OnTopRowChange) OnTopRowChange(this);
}

void TEditor::DoTopColChange() {
  if (OnTopColChange) OnTopColChange(this);
}

bool TEditor::CanRedo() { return FUndoObj->CanRedo(); }
bool TEditor::CanUndo() { return FUndoObj->CanUndo(); }
void TEditor::Redo() { FUndoObj->Redo(); }
void TEditor::Undo() { FUndoObj->Undo(); }

void TEditor::Loaded() {
  TCustomControl::Loaded();
  Recalc();
  SetCaretRow(0);
  SetCaretCol(0);
}

void TEditor::CreateHandle() {
  TCustomControl::CreateHandle();
  RecreateWnd();
  // The window's font metrics are known only now.
  Recalc();
}

void TEditor::RecreateWnd() {
  if (HandleAllocated()) Backend()->SetStyle(FBorderStyle, FScrollBars);
}

void TEditor::WMSize(int Width, int Height) {
  TCustomControl::WMSize(Width, Height);
  Recalc();
}

void TEditor::WMSetFocus() {
  TCustomControl::WMSetFocus();
  UpdateCaret();
}

void TEditor::WMKillFocus() {
  TCustomControl::WMKillFocus();
  if (HandleAllocated()) {
    Backend()->HideCaret();
    Backend()->DestroyCaret();
  }
}

int TEditor::WMGetDlgCode() {
  int Code = TCustomControl::WMGetDlgCode() | dlgcWantArrows | dlgcHasSetSel;
  Code = FWantTabs ? (Code | dlgcWantTab) : (Code & ~dlgcWantTab);
  Code = FWantReturns ? (Code | dlgcWantAllKeys) : (Code & ~dlgcWantAllKeys);
  return Code;
}

int TEditor::RowCount() const { return FRows->Count(); }

std::string TEditor::Dump() const {
  std::string Out;
  for (int I = 0, N = FRows->Count(); I < N; ++I) {
    Out += FRows->View(I);
    Out += '|';
    Out += static_cast<char>('0' + FRows->GetObject(I));
    Out += '\n';
  }
  return Out;
}

void TEditor::UpdateMetrics() {
  TCanvas& C = Canvas();
  C.Font = Font();
  TTextMetric TM = C.TextMetrics();
  FCharHeight = TM.Height + TM.ExternalLeading;
  FCharWidth = TM.AveCharWidth + FCharacterMargin;
  // A zero or negative cell would stop every column computation; one pixel is the least.
  if (FCharWidth < 1) FCharWidth = 1;
  FCharWidths.fill(FCharWidth);
  int AvailHeight = Height() - FTopMargin - 5;
  if (FScrollBars == ssHorizontal || FScrollBars == ssBoth)
    AvailHeight -= HandleAllocated() ? Backend()->SystemMetric(smCyHScroll) : 0;
  FRowsPerPage = RowPitch() > 0 ? AvailHeight / RowPitch() : 0;
  int AvailWidth = Width() - FLeftMargin - FCharWidth / 2;
  if (FScrollBars == ssVertical || FScrollBars == ssBoth)
    AvailWidth -= HandleAllocated() ? Backend()->SystemMetric(smCxVScroll) : 0;
  FColsPerPage = AvailWidth / FCharWidth;
}

int TEditor::WidestRowCols() {
  // A cut row is at most as wide as the wrap edge, and a TAB ends where a row may go on.
  if (FWordWrap) return FWrapByte;
  if (FWidestCols >= 0) return FWidestCols;
  // A row without a TAB is as wide as it is long; only rows with one are counted column by
  // column, and only those that could be wider than the widest so far.
  const int N = FRows->Count();
  size_t Widest = 0;
  for (int I = 0; I < N; ++I) Widest = std::max(Widest, FRows->At(I).Size());
  for (int I = 0; I < N; ++I) {
    const std::string_view V = FRows->View(I);
    if (V.size() * static_cast<size_t>(FTabSpaceCount) > Widest &&
        std::memchr(V.data(), '\t', V.size()))
      Widest = std::max(Widest, static_cast<size_t>(ColumnWidth(V.data(), V.size(), FTabSpaceCount)));
  }
  FWidestCols = static_cast<int>(std::min<size_t>(Widest, 0x3FFFFFFF));
  return FWidestCols;
}

void TEditor::NoteRowWidths(const TStringList& New) {
  if (FWordWrap || FWidestCols < 0) return;
  for (int I = 0; I < New.Count(); ++I) {
    const std::string& S = New.Ref(I);
    if (S.size() * static_cast<size_t>(FTabSpaceCount) <= static_cast<size_t>(FWidestCols))
      continue;
    const int W = ColumnWidth(S.data(), S.size(), FTabSpaceCount);
    FWidestCols = std::max(FWidestCols, W);
  }
}

void TEditor::UpdateScrollBars() {
  FMaxTopRow = std::max(0, FRows->Count() + FRowsPerPage - 2);
  // 8000 pixels' worth of columns, or as far as the end of the widest row can be seen
  FMaxLeftCol = FCharWidth > 0 ? 8000 / FCharWidth : 0;
  FMaxLeftCol = std::max(FMaxLeftCol, WidestRowCols() - std::max(FColsPerPage, 1) + 1);
  FTopRow = std::min(FTopRow, FMaxTopRow);
  FLeftCol = std::min(FLeftCol, FMaxLeftCol);
  if (!HandleAllocated()) return;
  if (FScrollBars == ssVertical || FScrollBars == ssBoth)
    Backend()->SetScrollBar(sbVertical, 0, std::max(FRowsPerPage, FMaxTopRow), FRowsPerPage,
                            FTopRow, true);
  if (FScrollBars == ssHorizontal || FScrollBars == ssBoth)
    Backend()->SetScrollBar(sbHorizontal, 0, FMaxLeftCol, FColsPerPage, FLeftCol, true);
}

void TEditor::Recalc() {
  UpdateMetrics();
  UpdateScrollBars();
  Invalidate();
}

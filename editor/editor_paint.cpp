// Drawing the editor: rows on the fixed cell grid, the row marks, the caret-row underline.
#include <algorithm>

#include "editor/editor.h"
#include "platform/codepage.h"

void TEditor::Paint() { PaintRect(Canvas().ClipRect); }

void TEditor::PaintRect(TRect R) {
  TCanvas& C = Canvas();
  CaretHide();
  try {
    C.Brush.Color = Color();
    C.FillRect(R);
    const int Pitch = RowPitch();
    if (Pitch > 0) {
      int First = std::max(0, (R.Top - FTopMargin) / Pitch);
      for (int I = First; FTopMargin + I * Pitch < R.Bottom; ++I) {
        int Row = FTopRow + I;
        int Y = FTopMargin + I * Pitch;
        TRect Band{std::max(R.Left, FLeftMargin), Y, R.Right, Y + FCharHeight};
        if (Row < FRows->Count()) {
          DrawRow(Band, FLeftMargin - FOffsetX, Row, GetExpandedRow(Row), Y);
        } else {
          if (FEofMark && Row == FRows->Count() && (Row == 0 || GetRowAttr(Row - 1) != raEndOfText))
            DrawEofMark(FLeftMargin - FOffsetX, Y);
          break;
        }
      }
    }
  } catch (...) {
    CaretShow();
    throw;
  }
  CaretShow();
}

void TEditor::DrawRow(const TRect& R, int X0, int Row, const std::string& T, int Y) {
  DrawRowDefault(R, X0, Row, T, Y);
}

void TEditor::DrawRowDefault(const TRect& R, int X0, int Row, const std::string& T, int Y) {
  TCanvas& C = Canvas();
  C.Brush.Color = Color();
  C.Font = Font();
  TextOutCells(R, X0, etoClipped | etoOpaque, T, Y);
}

void TEditor::DrawRowByWords(const TRect& R, int X0, int Row, const std::string& T, int Y) {
  DrawRowDefault(R, X0, Row, T, Y);
}

void TEditor::DrawRowSelected(const TRect& R, int X0, int Row, const std::string& T, int Y) {
  DrawRowDefault(R, X0, Row, T, Y);
}

bool TEditor::DrawRowPart(const TRect& P, int X0, int Y, const std::string& T, int Row,
                          bool Selected, bool SkipFill) {
  TCanvas& C = Canvas();
  C.Brush.Color = Selected ? FSelectBkColor : Color();
  C.Font = Font();
  if (Selected) C.Font.SetColor(FSelectFontColor);
  TextOutCells(P, X0, etoClipped | (SkipFill ? 0 : etoOpaque), T, Y);
  return false;
}

TRect TEditor::GetRepairRect(const TRect& P) {
  return TRect{std::max(FLeftMargin, P.Left - FCharWidth), P.Top, P.Left, P.Bottom};
}

void TEditor::TextOutCells(const TRect& Clip, int X, int Options, const std::string& T, int Y) {
  // One output passes at most EditorMaxCharWidths bytes; longer rows go out in pieces that
  // never split a double-byte character.
  TCanvas& C = Canvas();
  size_t Start = 0;
  do {
    size_t End = std::min(T.size(), Start + EditorMaxCharWidths);
    if (End < T.size()) {
      size_t I = Start;
      while (I < End) I += IsDBCSLeadByte(T[I]) ? 2 : 1;
      if (I > End) End -= 1;
    }
    C.TextOutCells(Clip, X + static_cast<int>(Start) * FCharWidth, Y, Options,
                   T.substr(Start, End - Start), FCharWidth);
    Start = End;
  } while (Start < T.size());
}

void TEditor::SplitWords(const std::string& S) {
  FWords->Clear();
  if (S.empty()) {
    FWords->AddObject("", 0);
    return;
  }
  FindWordStarts(S);
  for (size_t I = 0; I + 1 < FWordStarts.size(); ++I) {
    std::string W = S.substr(FWordStarts[I] - 1, FWordStarts[I + 1] - FWordStarts[I]);
    int Found = 0;
    bool Reserved = FReserveWordList->Find(W, Found);
    FWords->AddObject(W, Reserved ? 1 : 0);
  }
}

int TEditor::DeleteChars(std::string& S, int Pos, int Count) {
  const int Len = static_cast<int>(S.size());
  if (Pos < 1 || Pos > Len || Count < 1) return 0;
  int Last = std::min(Len, Pos + Count - 1);  // 1-based, inclusive
  if (IsDBCSLeadByte(S[Last - 1])) {
    // the range's last byte starts a character that runs past it
    int I = 1;
    while (I < Last) I += IsDBCSLeadByte(S[I - 1]) ? 2 : 1;
    if (I == Last) --Last;
  }
  int From = 1;
  while (From < Pos) From += IsDBCSLeadByte(S[From - 1]) ? 2 : 1;
  if (Last < From) return 0;
  S.erase(From - 1, Last - From + 1);
  return Last - From + 1;
}

void TEditor::DrawEofMark(int X, int Y) {
  TCanvas& C = Canvas();
  TRect R{std::min(std::max(FLeftMargin, X), Width()), std::min(std::max(FTopMargin, Y), Height()),
          std::min(std::max(FLeftMargin, X + 6 * FCharWidth), Width()),
          std::min(std::max(FTopMargin, Y + FCharHeight), Height())};
  C.Brush.Color = Color();
  C.FillRect(R);
  C.Font = Font();
  C.Font.SetColor(FEofMarkColor);
  CaretHide();
  try {
    TextOutCells(R, X, etoClipped, "[EOF]", Y);
  } catch (...) {
    CaretShow();
    throw;
  }
  CaretShow();
}

namespace {
void DrawArrow(TCanvas& C, TColor Color, int X, int Y, int CharWidth, int CharHeight) {
  C.Pen.Color = Color;
  int Cx = X + CharWidth / 2;
  C.MoveTo(Cx, Y + 6);
  C.LineTo(Cx, Y + CharHeight - 4);
  C.LineTo(Cx + 3, Y + CharHeight - 7);
  C.MoveTo(Cx, Y + CharHeight - 4);
  C.LineTo(Cx - 3, Y + CharHeight - 7);
}
}  // namespace

void TEditor::DrawRetMark(int X, int Y) {
  if (X < FLeftMargin) return;
  DrawArrow(Canvas(), FRetMarkColor, X, Y, FCharWidth, FCharHeight);
}

void TEditor::DrawSelectedRetMark(int X, int Y) {
  if (X < FLeftMargin) return;
  DrawArrow(Canvas(), FSelectFontColor, X, Y, FCharWidth, FCharHeight);
}

int TEditor::UnderLinePos(int Row) {
  int Y = FTopMargin + (Row - FTopRow) * RowPitch() + FCharHeight;
  if (Y <= FTopMargin || Y > Height()) return -1;
  return Y;
}

void TEditor::DrawUnderLine(int Row) {
  int Y = UnderLinePos(Row);
  if (Y == -1) return;
  TCanvas& C = Canvas();
  C.Pen.Color = FUnderLineColor;
  C.MoveTo(FLeftMargin, Y);
  C.LineTo(Width(), Y);
}

void TEditor::EraseUnderLine(int Row) {
  int Y = UnderLinePos(Row);
  if (Y == -1) return;
  TCanvas& C = Canvas();
  C.Pen.Color = Color();
  C.MoveTo(FLeftMargin, Y);
  C.LineTo(Width(), Y);
}

void TEditor::HideUnderLine() {
  if (FUnderLineHideCount++ == 0 && FUnderLine && !FSelected) EraseUnderLine(FCaretRow);
}

void TEditor::ShowUnderLine() {
  if (FUnderLineHideCount > 0 && --FUnderLineHideCount == 0 && FUnderLine && !FSelected)
    DrawUnderLine(FCaretRow);
}

void TEditor::CaretHide() {
  if (FCaretHideCount++ == 0 && Focused()) Backend()->HideCaret();
}

void TEditor::CaretShow() {
  if (FCaretHideCount > 0 && --FCaretHideCount == 0 && Focused()) Backend()->ShowCaret();
}

void TEditor::SetReserveWordFont(const TFont& Value) {
  TFont F(Value);
  if (F.Name() != Font().Name()) F.SetName(Font().Name());
  if (F.Height() != Font().Height()) F.SetHeight(Font().Height());
  if (Font().Style() & fsItalic) F.SetStyle(F.Style() | fsItalic);
  FReserveItalic = (F.Style() & fsItalic) && !(Font().Style() & fsItalic);
  FReserveWordFont->Assign(F);
}

void TEditor::ReserveWordFontChanged() { Invalidate(); }

void TEditor::CMFontChanged() {
  TNotifyEvent Saved = std::move(FReserveWordFont->OnChange);
  FReserveWordFont->OnChange = nullptr;
  TFont F(*FReserveWordFont);
  F.SetName(Font().Name());
  F.SetHeight(Font().Height());
  if (Font().Style() & fsItalic) F.SetStyle(F.Style() | fsItalic);
  FReserveWordFont->Assign(F);
  FReserveItalic = (F.Style() & fsItalic) && !(Font().Style() & fsItalic);
  FReserveWordFont->OnChange = std::move(Saved);
  if (HandleAllocated()) {
    if (FOffsetX > 0) SetCaretCol(0);
    UpdateMetrics();
    UpdateScrollBars();
    UpdateCaret();
  }
  TCustomControl::CMFontChanged();
}

void TEditor::CMCtl3DChanged() {
  if (FBorderStyle == bsSingle) RecreateWnd();
}

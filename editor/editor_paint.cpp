// Drawing the editor: rows on the fixed cell grid, selections, the row marks and the
// caret-row underline.
#include <algorithm>

#include "editor/editor.h"
#include "editor/editor_paint_guards.h"
#include "platform/codepage.h"

namespace {
bool IsItalic(const TFont& F) { return (F.Style() & fsItalic) != 0; }
}  // namespace

void TEditor::Paint() { PaintRect(Canvas().ClipRect); }

int TEditor::BandHeight() const {
  return FCharHeight + ((FSelected || FClearingSelection) ? FUnderLineSpace : 0);
}

// Snaps R out to whole cells and rows, draws each row it covers, then the caret-row underline and,
// for empty text, the end mark.
void TEditor::PaintRect(TRect R) {
  const int Pitch = RowPitch();
  // Without font metrics there is no grid, and the snapping below would divide by zero.
  if (Pitch <= 0 || FCharWidth <= 0) return;
  // Whole cells and whole rows only, so that no glyph is ever cut by the repaint.
  R.Left = std::max(FLeftMargin, FLeftMargin + FCharWidth * ((R.Left - FLeftMargin) / FCharWidth));
  // With FTopMargin 2, a pitch of 17 and R.Top 40, the remainder (38 % 17 = 4) pulls the top back
  // to 36, the start of the third row.
  R.Top = std::max(FTopMargin, R.Top);
  R.Top -= (R.Top - FTopMargin) % Pitch;
  // The bottom is pushed down to the next row boundary: with R.Bottom 50, (48 % 17 = 14) adds 3 to
  // give 53.
  const int Below = (R.Bottom - FTopMargin) % Pitch;
  if (Below > 0) R.Bottom += Pitch - Below;
  // Decided before the rows are drawn: drawing them may cover the old underline.
  const bool WantUnderLine =
      FUnderLine && FUnderLineHideCount == 0 && UnderLinePos(FCaretRow) != -1;
  // First is the text row of the first band: (36 - 2) / 17 = 2 rows below FTopRow.
  const int First = (R.Top - FTopMargin) / Pitch + FTopRow;
  const int Count = (R.Bottom - R.Top) / Pitch;
  // From here R is one row's band, BandHeight tall, and steps down by Pitch for each row.
  R.Bottom = R.Top + BandHeight();
  // Pixel x of the text's first column, moved left by the horizontal scroll offset.
  const int X0 = FLeftMargin - FOffsetX;
  const int RowTotal = FRows->Count();
  TCanvas& C = Canvas();
  TCaretHidden Hidden(*this);
  for (int I = First; I < First + Count; ++I) {
    // Rows past the text get only the background.
    if (I < RowTotal) {
      if (FSelected)
        DrawRowSelected(R, X0, I, GetExpandedRow(I), R.Top);
      else
        DrawRow(R, X0, I, GetExpandedRow(I), R.Top);
    } else {
      C.Brush.Color = Color();
      C.FillRect(R);
      // When the last row carries raEndOfText, DrawRowMark puts the mark at that row's end
      // instead.
      if (FEofMark && I == RowTotal && I > 0 && GetRowAttr(I - 1) != raEndOfText)
        DrawEofMark(X0, R.Top);
    }
    R.Top += Pitch;
    R.Bottom += Pitch;
  }
  if (WantUnderLine) DrawUnderLine(FCaretRow);
  if (FEofMark && RowTotal == 0) DrawEofMark(X0, FTopMargin);
}

// F always spans from the left margin to the control's width, so the line handler sees the whole
// row even when only part of it is repainted.
void TEditor::DrawRow(const TRect& R, int X0, int Row, const std::string& T, int Y) {
  const TRect F{FLeftMargin, R.Top, Width(), R.Bottom};
  // FDrawAllWords widens the words' rectangle to F, so every word of the row is redrawn, not only
  // those in R.
  if (FDefaultDrawing) {
    if (!OnBeforeDrawWord)
      DrawRowDefault(R, X0, Row, T, Y);
    else
      DrawRowByWords(FDrawAllWords ? F : R, X0, Row, T, Y);
    DoDrawLine(F, X0, R.Top, T, Row);
  } else if (Designing()) {
    TCanvas& C = Canvas();
    C.Brush.Color = Color();
    C.Font = Font();
    TextOutCells(R, X0, etoClipped | etoOpaque, T, Y);
  } else {
    // The handler draws the whole row; the band is left as it is.
    DoDrawLine(F, X0, Y, T, Row);
  }
}

// Draws the whole row opaque in Font, then overprints the reserve words (tagged 1 by SplitWords)
// in the reserve font and background.
void TEditor::DrawRowDefault(const TRect& R, int X0, int Row, const std::string& T, int Y) {
  TCanvas& C = Canvas();
  const int XEnd = X0 + static_cast<int>(T.size()) * FCharWidth;
  C.Brush.Color = Color();
  C.Font = Font();
  TextOutCells(R, X0, etoClipped | etoOpaque, T, Y);
  // An empty reserve-word list makes the second pass pointless.
  if (FReserveWordColor && FReserveWordList->Count() > 0) {
    C.Brush.Color = FReserveBkColor;
    C.Font = *FReserveWordFont;
    SplitWords(T);
    // Clipped at R's left edge but not its right one, so a reserve word that starts inside R is
    // drawn whole.
    const TRect Clip{R.Left, R.Top, Width(), R.Bottom};
    int X = X0;
    for (int I = 0, N = FWords->Count(); I < N; ++I) {
      const std::string& W = FWords->Ref(I);
      const int XE = X + static_cast<int>(W.size()) * FCharWidth;
      if (XE > R.Left && FWords->GetObject(I) == 1) {
        // Only when the reserve font alone is italic are the word's cells, clamped to the margin
        // and to R, filled first.
        if (FReserveItalic)
          C.FillRect(TRect{std::max(FLeftMargin, std::max(R.Left, X)), R.Top,
                           std::max(FLeftMargin, std::min(R.Right, XE)), R.Bottom});
        TextOutCells(Clip, X, etoClipped, W, Y);
      }
      // Words from here on lie right of R.
      if (XE >= R.Right) break;
      X = XE;
    }
  }
  // The row mark sits just past the text and is drawn only when that point is left of R's right
  // edge.
  if (XEnd < R.Right) DrawRowMark(Row, XEnd, Y, false);
}

// Fills R, then draws every word through the DoBeforeDrawWord hook in two passes; X advances over
// every word in both passes so positions stay in step.
void TEditor::DrawRowByWords(const TRect& R, int X0, int Row, const std::string& T, int Y) {
  TCanvas& C = Canvas();
  C.Brush.Color = Color();
  C.FillRect(R);
  if (T.empty()) {
    // An empty row still calls the hook once, with an empty word and false.
    DoBeforeDrawWord(std::string(), false);
  } else {
    SplitWords(T);
    const TRect Clip{R.Left, R.Top, Width(), R.Bottom};
    // Ordinary words first, then the reserve words over their neighbours.
    for (int Pass = 0; Pass < 2; ++Pass) {
      const bool ReservePass = Pass == 1;
      int X = X0;
      for (int I = 0, N = FWords->Count(); I < N && X < R.Right; ++I) {
        const std::string& W = FWords->Ref(I);
        const int XE = X + static_cast<int>(W.size()) * FCharWidth;
        const bool Reserved = FWords->GetObject(I) == 1;
        if (Reserved == ReservePass && XE > R.Left) {
          C.Brush.Color = Reserved ? FReserveBkColor : Color();
          C.Font = Reserved ? *FReserveWordFont : Font();
          // The hook is called after the defaults are set, so it may change this word's brush and
          // font.
          DoBeforeDrawWord(W, Reserved);
          // Tested on the canvas font after the hook: an italic word over a non-italic Font gets
          // its cells cleared first.
          if (IsItalic(C.Font) && !IsItalic(Font()))
            C.FillRect(TRect{std::max(FLeftMargin, std::max(R.Left, X)), R.Top,
                             std::max(FLeftMargin, std::min(R.Right, XE)), R.Bottom});
          TextOutCells(Clip, X, etoClipped, W, Y);
        }
        X = XE;
      }
    }
  }
  const int XEnd = X0 + static_cast<int>(T.size()) * FCharWidth;
  if (XEnd < R.Right) DrawRowMark(Row, XEnd, Y, false);
}

// Start inclusive, end exclusive: with start (2,5) and end (4,3), (2,4) is out, (2,5), (3,0) and
// (4,2) are in, (4,3) is out.
bool TEditor::CellSelected(int Row, int Col) const {
  if (Row < FDrawSelStartRow || Row > FDrawSelEndRow) return false;
  const bool AfterStart = Row > FDrawSelStartRow || Col >= FDrawSelStartCol;
  const bool BeforeEnd = Row < FDrawSelEndRow || Col < FDrawSelEndCol;
  return AfterStart && BeforeEnd;
}

// DrawRowPart reports when an italic overhang may be lost; the one-column strip left of P is then
// redrawn without a fill, in that cell's own selection state.
void TEditor::DrawPart(const TRect& P, int X0, int Y, const std::string& T, int Row,
                       bool Selected) {
  if (P.IsEmpty()) return;
  if (!DrawRowPart(P, X0, Y, T, Row, Selected, false)) return;
  // The fill erased the overhang of an italic glyph just left of P: rewrite that column.
  const TRect Q = GetRepairRect(P);
  if (Q.IsEmpty()) return;
  // With FLeftMargin 4, FCharWidth 8 and Q.Left 28, the cell is (24 / 8) = 3 columns right of
  // FLeftCol.
  const int LeftCol = (Q.Left - FLeftMargin) / FCharWidth + FLeftCol;
  DrawRowPart(Q, X0, Y, T, Row, CellSelected(Row, LeftCol), true);
}

// Splits a selected row into at most three runs, each clipped to R; DrawPart returns at once for
// an empty one.
void TEditor::DrawRowSelected(const TRect& R, int X0, int Row, const std::string& T, int Y) {
  const int SR = FDrawSelStartRow, ER = FDrawSelEndRow;
  if (Row < SR || Row > ER) {
    DrawRow(R, X0, Row, T, Y);
    return;
  }
  // Columns scrolled off to the left start at the margin.
  auto ColX = [this](int C) {
    return std::max(FLeftMargin, (C - FLeftCol) * FCharWidth + FLeftMargin);
  };
  const int L = FLeftMargin, W = Width();
  struct TPart {
    int Left, Right;
    bool Selected;
  } Parts[3];
  int N = 0;
  if (SR == ER) {
    Parts[N++] = {L, ColX(FDrawSelStartCol), false};
    Parts[N++] = {ColX(FDrawSelStartCol), ColX(FDrawSelEndCol), true};
    Parts[N++] = {ColX(FDrawSelEndCol), W, false};
  } else if (Row == SR) {
    Parts[N++] = {L, ColX(FDrawSelStartCol), false};
    Parts[N++] = {ColX(FDrawSelStartCol), W, true};
  } else if (Row == ER) {
    Parts[N++] = {L, ColX(FDrawSelEndCol), true};
    Parts[N++] = {ColX(FDrawSelEndCol), W, false};
  } else {
    Parts[N++] = {L, W, true};
  }
  for (int I = 0; I < N; ++I) {
    const TRect P{std::max(Parts[I].Left, R.Left), R.Top, std::min(Parts[I].Right, R.Right),
                  R.Bottom};
    DrawPart(P, X0, Y, T, Row, Parts[I].Selected);
  }
}

// Fills P unless SkipFill, then walks the words from X0, trims those reaching into P to P's cells
// and draws them; the result asks for the repair strip left of P.
bool TEditor::DrawRowPart(const TRect& P, int X0, int Y, const std::string& T, int Row,
                          bool Selected, bool SkipFill) {
  TCanvas& C = Canvas();
  const int XEnd = X0 + static_cast<int>(T.size()) * FCharWidth;
  if (!SkipFill) {
    C.Brush.Color = Selected ? FSelectBkColor : Color();
    C.FillRect(P);
  }
  SplitWords(T);
  int X = X0;
  bool PrevItalic = false, Drawn = false, Repair = false;
  try {
    for (int I = 0, N = FWords->Count(); I < N; ++I) {
      std::string W = FWords->Ref(I);
      const bool Reserved = FWords->GetObject(I) == 1;
      int Wd = static_cast<int>(W.size()) * FCharWidth;
      if (FReserveWordColor && Reserved) {
        C.Brush.Color = FReserveBkColor;
        C.Font = *FReserveWordFont;
      } else {
        C.Brush.Color = Color();
        C.Font = Font();
      }
      DoBeforeDrawWord(W, Reserved);
      // Words ending at or before P.Left are skipped, but X still advances over them.
      if (X + Wd > P.Left) {
        if (X + Wd > P.Right) {
          const int Len = static_cast<int>(W.size());
          // With X 0, an 8-pixel cell, a 5-character word and P.Right 20, two whole cells lie past
          // P.Right, so the range is 4 to 5 and the cell cut by P.Right stays.
          DeleteChars(W, Len - (X + Wd - P.Right) / FCharWidth + 1, Len);
        }
        if (X < P.Left) {
          // Whole cells left of P are dropped and X and Wd move by the same count, so the rest
          // stays on its own cells.
          const int Dropped = DeleteChars(W, 1, (P.Left - X) / FCharWidth);
          X += Dropped * FCharWidth;
          Wd -= Dropped * FCharWidth;
          if (IsItalic(C.Font)) Repair = true;
        } else if (PrevItalic && !Drawn) {
          Repair = true;
        }
        // Selection colours override whatever the hook chose.
        if (Selected) {
          C.Brush.Color = FSelectBkColor;
          C.Font.SetColor(FSelectFontColor);
        }
        C.BkMode = IsItalic(C.Font) ? bkOpaque : bkTransparent;
        TextOutCells(P, X, X < FLeftMargin ? etoClipped : etoNone, W, Y);
        Drawn = true;
      }
      PrevItalic = IsItalic(C.Font);
      X += Wd;
      if (X >= P.Right) break;
    }
  } catch (...) {
    C.BkMode = bkOpaque;
    throw;
  }
  // PrevItalic here is the last word visited: italic with nothing drawn in P.
  if (PrevItalic && !Drawn) Repair = true;
  C.BkMode = bkOpaque;
  if (XEnd < P.Right) DrawRowMark(Row, XEnd, Y, Selected);
  return Repair;
}

// The end mark goes only at the last row's end when that row is raEndOfText; the return arrow only
// on raHardBreak rows.
void TEditor::DrawRowMark(int Row, int X, int Y, bool Selected) {
  const int Attr = GetRowAttr(Row);
  if (FEofMark && Row == FRows->Count() - 1 && Attr == raEndOfText) {
    DrawEofMark(X, Y);
  } else if (FRetMark && Attr == raHardBreak) {
    if (Selected)
      DrawSelectedRetMark(X, Y);
    else
      DrawRetMark(X, Y);
  }
}

// One cell left of P, clamped at the margin: when P starts at the margin, Left equals Right.
TRect TEditor::GetRepairRect(const TRect& P) {
  return TRect{std::max(FLeftMargin, P.Left - FCharWidth), P.Top, P.Left, P.Bottom};
}

// Short text goes out in one call with the fixed advance table FCharWidths.
void TEditor::TextOutCells(const TRect& Clip, int X, int Options, const std::string& T, int Y) {
  TCanvas& C = Canvas();
  const size_t Total = T.size();
  if (Total <= static_cast<size_t>(EditorMaxCharWidths)) {
    C.TextOutCells(Clip, X, Y, Options, T, FCharWidths[0]);
    return;
  }
  // The advance table has EditorMaxCharWidths entries, so a longer text goes out in pieces
  // that never split a double-byte character. Only the first piece fills the clip rectangle
  // (a later fill would wipe the pieces before it); clipped pieces that cannot reach the
  // clip rectangle, overhang included, are not drawn at all.
  const bool Clipped = (Options & etoClipped) != 0;
  if (Options & etoOpaque) {
    C.FillRect(Clip);
    Options &= ~etoOpaque;
  }
  size_t Start = 0;
  while (Start < Total) {
    size_t End = std::min(Total, Start + EditorMaxCharWidths);
    if (End < Total) {
      size_t I = Start;
      while (I < End) I += IsDBCSLeadByte(static_cast<unsigned char>(T[I])) ? 2 : 1;
      if (I > End) --End;
    }
    const int PX = X + static_cast<int>(Start) * FCharWidth;
    const int PRight = X + static_cast<int>(End) * FCharWidth;
    // One extra cell on each side keeps pieces whose overhang could reach the clip rectangle.
    if (!Clipped || (PRight + FCharWidth > Clip.Left && PX - FCharWidth < Clip.Right))
      C.TextOutCells(Clip, PX, Y, Options, T.substr(Start, End - Start), FCharWidths[0]);
    Start = End;
  }
}

void TEditor::DrawEofMark(int X, int Y) {
  TCanvas& C = Canvas();
  // Six cells wide from X, every edge clamped between the margins and the client size.
  const TRect R{std::min(std::max(FLeftMargin, X), Width()),
                std::min(std::max(FTopMargin, Y), Height()),
                std::min(std::max(FLeftMargin, X + 6 * FCharWidth), Width()),
                std::min(std::max(FTopMargin, Y + FCharHeight), Height())};
  C.Brush.Color = Color();
  C.FillRect(R);
  C.Font = Font();
  C.Font.SetColor(FEofMarkColor);
  TCaretHidden Hidden(*this);
  TextOutCells(R, X, etoClipped, "[EOF]", Y);
}

namespace {
// A downward arrow in the cell at X: a stem and two barbs.
void DrawArrow(TCanvas& C, TColor Color, int X, int Y, int CharWidth, int CharHeight) {
  C.Pen.Color = Color;
  // Stem at the cell's centre from 6 pixels below its top to 4 above its bottom, barbs 3 pixels to
  // each side.
  const int Cx = X + CharWidth / 2;
  C.MoveTo(Cx, Y + 6);
  C.LineTo(Cx, Y + CharHeight - 4);
  C.LineTo(Cx + 3, Y + CharHeight - 7);
  C.MoveTo(Cx, Y + CharHeight - 4);
  C.LineTo(Cx - 3, Y + CharHeight - 7);
}
}  // namespace

void TEditor::DrawRetMark(int X, int Y) {
  // An arrow starting left of the margin is scrolled off and not drawn.
  if (X < FLeftMargin) return;
  DrawArrow(Canvas(), FRetMarkColor, X, Y, FCharWidth, FCharHeight);
}

void TEditor::DrawSelectedRetMark(int X, int Y) {
  if (X < FLeftMargin) return;
  DrawArrow(Canvas(), FSelectFontColor, X, Y, FCharWidth, FCharHeight);
}

// The pixel row just below Row's glyph cell: with FTopMargin 2, pitch 17 and height 16, FTopRow +
// 1 gives 35 and FTopRow - 1 gives 1, which is -1.
int TEditor::UnderLinePos(int Row) {
  const int Y = FTopMargin + (Row - FTopRow) * RowPitch() + FCharHeight;
  if (Y <= FTopMargin || Y > Height()) return -1;
  return Y;
}

void TEditor::DrawUnderLine(int Row) {
  const int Y = UnderLinePos(Row);
  if (Y == -1) return;
  TCanvas& C = Canvas();
  TCaretHidden Hidden(*this);
  C.Pen.Color = FUnderLineColor;
  C.MoveTo(FLeftMargin, Y);
  C.LineTo(Width(), Y);
}

void TEditor::EraseUnderLine(int Row) {
  const int Y = UnderLinePos(Row);
  if (Y == -1) return;
  TCanvas& C = Canvas();
  TCaretHidden Hidden(*this);
  C.Pen.Color = Color();
  C.MoveTo(FLeftMargin, Y);
  C.LineTo(Width(), Y);
}

void TEditor::HideUnderLine() {
  // Nested hides count; only the first one erases, and only while no selection covers the line.
  if (FUnderLineHideCount++ == 0 && FUnderLine && !FSelected) EraseUnderLine(FCaretRow);
}

void TEditor::ShowUnderLine() {
  // A show without a hide is ignored; the last matching show redraws.
  if (FUnderLineHideCount > 0 && --FUnderLineHideCount == 0 && FUnderLine && !FSelected)
    DrawUnderLine(FCaretRow);
}

void TEditor::CaretHide() {
  // Same counting for the caret; the backend is asked only while focused.
  if (FCaretHideCount++ == 0 && Focused()) Backend()->HideCaret();
}

void TEditor::CaretShow() {
  if (FCaretHideCount > 0 && --FCaretHideCount == 0 && Focused()) Backend()->ShowCaret();
}

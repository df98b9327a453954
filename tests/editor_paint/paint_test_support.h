// Shared fixture of the painting tests: an editor 601 x 281 on a recording window with 8 x 15
// cells, and readers of what the window was asked to draw.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "editor/editor_strings.h"
#include "platform/recording_backend.h"

// A double-byte character (hiragana A).
inline const std::string DB = "\x82\xa0";

class TPaintEditor : public TEditor {
 public:
  using TEditor::FClearingSelection;
  using TEditor::FDrawnSelEndCol;
  using TEditor::FDrawnSelEndRow;
  using TEditor::FDrawnSelStartCol;
  using TEditor::FDrawnSelStartRow;
  using TEditor::FDrawSelEndCol;
  using TEditor::FDrawSelEndRow;
  using TEditor::FDrawSelStartCol;
  using TEditor::FDrawSelStartRow;
  using TEditor::FOffsetX;
  using TEditor::FReserveItalic;
  using TEditor::FRows;
  using TEditor::FWords;
  using TEditor::Paint;
};

// Geometry of the fixture: left margin 19, top margin 2, cells 8 wide and 15 high.
constexpr int LM = 19, TM = 2, CW = 8, CH = 15, W = 601, H = 281;
inline int ColX(int Col) { return LM + Col * CW; }
inline int RowY(int Row) { return TM + Row * CH; }

class PaintTest : public ::testing::Test {
 protected:
  PaintTest() {
    auto Backend = std::make_unique<TRecordingBackend>(&E);
    B = Backend.get();
    E.SetBackend(std::move(Backend));
    E.SetBounds(W, H);
  }

  void SetText(const std::string& S) { E.Lines().SetText(S); }
  // Rows exactly as given, with their attributes.
  void SetRows(const std::vector<std::pair<std::string, int>>& Rows) {
    E.FRows->BeginUpdate();
    E.FRows->Clear();
    for (auto& R : Rows) E.FRows->AddObject(R.first, R.second);
    E.FRows->EndUpdate();
    E.Update();
  }
  // A full repaint of the client area, with the log cleared first.
  void PaintAll() {
    B->ClearLog();
    E.Invalidate();
    E.Update();
  }
  // Selects from (R1, C1) to (R2, C2) as Shift and the arrow keys would, step by step.
  void Select(int R1, int C1, int R2, int C2) {
    E.SetCaretRow(R1);
    E.SetCaretCol(C1);
    E.StartSelecting();
    E.SetCaretRow(R2);
    E.SetCaretCol(C2);
    E.UpdateSelection();
  }
  // Moves the caret with the selection being extended, as a Shift+arrow key does.
  void ShiftMove(int Row, int Col) {
    E.StartSelecting();
    E.SetCaretRow(Row);
    E.SetCaretCol(Col);
    E.UpdateSelection();
  }

  std::vector<std::string> Lines(const std::string& Prefix) const {
    std::vector<std::string> Out;
    for (auto& L : B->Log)
      if (L.compare(0, Prefix.size(), Prefix) == 0) Out.push_back(L);
    return Out;
  }
  const std::vector<TRecordingCanvas::TTextOut>& Texts() { return B->Recorder().TextOuts; }

  // Every area the canvas was asked to colour: fills, clipped text outputs (their clip),
  // unclipped text (its cells) and lines (their pixels' bounding box).
  std::vector<TRect> DrawnAreas() const {
    std::vector<TRect> Out;
    size_t T = 0;
    for (auto& L : B->Log) {
      int A, Bv, C, D, X1, Y1, X2, Y2;
      if (std::sscanf(L.c_str(), "FillRect %d,%d,%d,%d", &A, &Bv, &C, &D) == 4) {
        Out.push_back(TRect{A, Bv, C, D});
      } else if (L.compare(0, 5, "Text ") == 0) {
        const auto& O = B->Recorder().TextOuts[T++];
        TRect Cells{O.X, O.Y, O.X + static_cast<int>(O.Bytes.size()) * O.CellWidth, O.Y + CH};
        if (O.Options & etoOpaque) Out.push_back(O.Clip);
        Out.push_back((O.Options & etoClipped) ? IntersectRect(O.Clip, Cells) : Cells);
      } else if (std::sscanf(L.c_str(), "Line %d,%d-%d,%d", &X1, &Y1, &X2, &Y2) == 4) {
        Out.push_back(
            TRect{std::min(X1, X2), std::min(Y1, Y2), std::max(X1, X2) + 1, std::max(Y1, Y2) + 1});
      }
    }
    return Out;
  }
  // True when everything drawn since the log was cleared lies inside Area.
  ::testing::AssertionResult DrawnOnlyIn(const TRect& Area) const {
    for (auto& R : DrawnAreas()) {
      if (R.IsEmpty()) continue;
      if (R.Left < Area.Left || R.Top < Area.Top || R.Right > Area.Right || R.Bottom > Area.Bottom)
        return ::testing::AssertionFailure()
               << "drew " << RectText(R) << " outside " << RectText(Area);
    }
    return ::testing::AssertionSuccess();
  }
  // The fills in a colour, in order.
  std::vector<TRect> Fills(TColor C) const {
    std::vector<TRect> Out;
    const std::string Want = " " + ColorText(C);
    for (auto& L : B->Log) {
      int A, Bv, Cc, D;
      if (std::sscanf(L.c_str(), "FillRect %d,%d,%d,%d", &A, &Bv, &Cc, &D) == 4 &&
          L.size() >= Want.size() && L.compare(L.size() - Want.size(), Want.size(), Want) == 0)
        Out.push_back(TRect{A, Bv, Cc, D});
    }
    return Out;
  }

  // The areas filled in C: fills, and text outputs that fill their clip rectangle.
  std::vector<TRect> Filled(TColor C) const {
    std::vector<TRect> Out;
    size_t T = 0;
    const std::string Want = " " + ColorText(C);
    for (auto& L : B->Log) {
      int A, Bv, Cc, D;
      if (std::sscanf(L.c_str(), "FillRect %d,%d,%d,%d", &A, &Bv, &Cc, &D) == 4) {
        if (L.size() >= Want.size() && L.compare(L.size() - Want.size(), Want.size(), Want) == 0)
          Out.push_back(TRect{A, Bv, Cc, D});
      } else if (L.compare(0, 5, "Text ") == 0) {
        const auto& O = B->Recorder().TextOuts[T++];
        if ((O.Options & etoOpaque) && O.BrushColor == C) Out.push_back(O.Clip);
      }
    }
    return Out;
  }

  TPaintEditor E;
  TRecordingBackend* B;
};

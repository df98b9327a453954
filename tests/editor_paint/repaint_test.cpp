// Partial repaints: only the cells that changed are drawn after typing, scrolling and
// selection steps.
#include "paint_test_support.h"
#include "platform/exception.h"

namespace {

TRect Cells(int Row, int From, int To) {
  return Rect(ColX(From), RowY(Row), ColX(To), RowY(Row) + CH);
}

TEST_F(PaintTest, TypingShiftsTheTailAndPaintsOnlyTheNewCell) {
  SetRows({{"abcdef", raHardBreak}, {"next", raHardBreak}});
  E.FRows->Put(0, "abXcdef");
  B->ClearLog();
  E.RedrawRowTail(0, 2, 1, +1);
  EXPECT_EQ(Lines("Scroll "),
            (std::vector<std::string>{"Scroll 8,0 35,2,601,17 clip 19,2,601,17"}));
  EXPECT_EQ(Lines("Paint "), (std::vector<std::string>{"Paint " + RectText(Cells(0, 2, 3))}));
  EXPECT_TRUE(DrawnOnlyIn(Cells(0, 2, 3)));
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_EQ(Texts()[0].Bytes, "abXcdef");
  EXPECT_EQ(Texts()[0].Clip, Cells(0, 2, 3));
}

TEST_F(PaintTest, DeletingShiftsTheTailLeftAndPaintsOnlyTheUncoveredEnd) {
  SetRows({{"abcdef", raHardBreak}});
  E.FRows->Put(0, "abdef");
  B->ClearLog();
  E.RedrawRowTail(0, 3, 1, -1);  // "c" ended just before column 3
  EXPECT_EQ(Lines("Scroll "),
            (std::vector<std::string>{"Scroll -8,0 43,2,601,17 clip 19,2,601,17"}));
  // The right edge is not on the grid, so the uncovered strip snaps to the cells it touches.
  const int Snap = LM + CW * ((W - CW - LM) / CW);
  EXPECT_TRUE(DrawnOnlyIn(Rect(Snap, RowY(0), W, RowY(0) + CH)));
}

TEST_F(PaintTest, LongInsertionShiftsAtMostAPageOfColumns) {
  SetRows({{std::string(100, 'a'), raHardBreak}});
  B->ClearLog();
  E.RedrawRowTail(0, 1, 500, +1);
  const int K = E.ColsPerPage() + 1;
  EXPECT_EQ(Lines("Scroll "), (std::vector<std::string>{"Scroll " + std::to_string(K * CW) +
                                                        ",0 27,2,601,17 clip 19,2,601,17"}));
}

TEST_F(PaintTest, TailShiftOutsideTheViewDoesNothing) {
  SetRows({{"abc", raHardBreak}});
  B->ClearLog();
  E.RedrawRowTail(1, 0, 1, +1);  // after the last row
  E.RedrawRowTail(0, 0, 0, +1);  // nothing inserted
  EXPECT_TRUE(B->Log.empty());
}

TEST_F(PaintTest, TypingThatCompletesAReserveWordRepaintsTheWord) {
  E.SetReserveWordColor(true);
  TStringList L;
  L.Add("begin");
  E.SetReserveWordList(L);
  SetRows({{"x begi y", raHardBreak}});
  E.FRows->Put(0, "x begin y");
  B->ClearLog();
  E.RedrawRowTail(0, 6, 1, +1);
  // After the shift, the word from its start to the next word start is painted again.
  auto Paints = Lines("Paint ");
  ASSERT_EQ(Paints.size(), 1u);  // the uncovered cell
  bool Word = false;
  for (auto& T : Texts())
    Word |= T.Bytes == "begin" && T.X == ColX(2) && T.Font == E.ReserveWordFont();
  EXPECT_TRUE(Word);
  EXPECT_TRUE(DrawnOnlyIn(Rect(ColX(1), RowY(0), W, RowY(0) + CH)));
  auto Last = Texts().back();
  EXPECT_EQ(Last.Bytes, "begin");
}

TEST_F(PaintTest, JoiningRowsScrollsTheRowsBelowUp) {
  std::vector<std::pair<std::string, int>> Rows;
  for (int I = 0; I < 30; ++I) Rows.push_back({"row" + std::to_string(I), raHardBreak});
  SetRows(Rows);
  E.FRows->Delete(3);
  B->ClearLog();
  E.ScrollRowsBelow(3, -1);
  EXPECT_EQ(Lines("Scroll "),
            (std::vector<std::string>{"Scroll 0,-15 0,0,601,281 clip 19,47,601,281"}));
  // Only the strip uncovered at the bottom is painted: the rows that meet it.
  EXPECT_EQ(Lines("Paint "), (std::vector<std::string>{"Paint 19,266,601,281"}));
  for (auto& T : Texts()) EXPECT_GE(T.Y, RowY(17)) << T.Bytes;
  EXPECT_TRUE(DrawnOnlyIn(Rect(LM, RowY(17), W, RowY(19))));
}

TEST_F(PaintTest, InsertedRowsPushTheRowsDownAndPaintTheGap) {
  std::vector<std::pair<std::string, int>> Rows;
  for (int I = 0; I < 30; ++I) Rows.push_back({"row" + std::to_string(I), raHardBreak});
  SetRows(Rows);
  B->ClearLog();
  E.ScrollRowsBelow(2, 2);
  EXPECT_EQ(Lines("Paint "),
            (std::vector<std::string>{"Paint " + RectText(Rect(LM, RowY(2), W, RowY(4)))}));
  EXPECT_TRUE(DrawnOnlyIn(Rect(LM, RowY(2), W, RowY(4))));
  // A jump of more than a page scrolls no further than one page and a row.
  B->ClearLog();
  E.ScrollRowsBelow(0, 100);
  EXPECT_EQ(Lines("Scroll "),
            (std::vector<std::string>{"Scroll 0,285 0,0,601,281 clip 19,2,601,281"}));
}

TEST_F(PaintTest, ScrollingOneRowPaintsOnlyTheRowsScrolledIn) {
  std::vector<std::pair<std::string, int>> Rows;
  for (int I = 0; I < 40; ++I) Rows.push_back({"row" + std::to_string(I), raHardBreak});
  SetRows(Rows);
  B->ClearLog();
  E.SetTopRow(1);
  EXPECT_EQ(Lines("Scroll "),
            (std::vector<std::string>{"Scroll 0,-15 0,0,601,281 clip 19,2,601,281"}));
  // The page is 18 rows and 9 pixels high: the 15 uncovered pixels meet the bands of rows 18
  // and 19 (screen rows 17 and 18).
  std::vector<std::string> Written;
  for (auto& T : Texts()) Written.push_back(T.Bytes);
  EXPECT_EQ(Written, (std::vector<std::string>{"row18", "row19"}));
  EXPECT_TRUE(DrawnOnlyIn(Rect(LM, RowY(17), W, RowY(19))));
  // Scrolling back uncovers the top row only.
  B->ClearLog();
  E.SetTopRow(0);
  Written.clear();
  for (auto& T : Texts()) Written.push_back(T.Bytes);
  EXPECT_EQ(Written, (std::vector<std::string>{"row0"}));
}

TEST_F(PaintTest, HorizontalScrollKeepsTheOffsetAndPaintsTheUncoveredColumns) {
  SetRows({{std::string(300, 'a'), raHardBreak}});
  B->ClearLog();
  E.SetLeftCol(20);
  EXPECT_EQ(E.FOffsetX, 20 * CW);
  EXPECT_EQ(Lines("Scroll "),
            (std::vector<std::string>{"Scroll -160,0 0,0,601,281 clip 19,2,601,281"}));
  for (auto& T : Texts()) EXPECT_EQ(T.X, LM - 20 * CW);
  EXPECT_TRUE(DrawnOnlyIn(Rect(W - 160 - CW, TM, W, H + CH)));
}

class SelectionStepTest : public PaintTest {
 protected:
  SelectionStepTest() {
    E.SetSelectBkColor(clNavy);
    std::vector<std::pair<std::string, int>> Rows;
    for (int I = 0; I < 10; ++I) Rows.push_back({"abcdefghij", raHardBreak});
    SetRows(Rows);
  }
  // The parts of rows drawn in each state by the last step.
  std::vector<TRect> Selected() const { return Fills(clNavy); }
  std::vector<TRect> Unselected() const { return Filled(clWindow); }
  void Step(int Row, int Col) {
    B->ClearLog();
    ShiftMove(Row, Col);
  }
  int Band() const { return CH; }  // the underline is off
};

TEST_F(SelectionStepTest, OneCellForwardAndBackDrawsOneCellEachTime) {
  E.SetCaretRow(0);
  E.SetCaretCol(2);
  Step(0, 3);
  EXPECT_EQ(Selected(), (std::vector<TRect>{Cells(0, 2, 3)}));
  EXPECT_TRUE(Unselected().empty());
  EXPECT_TRUE(DrawnOnlyIn(Cells(0, 2, 3)));
  Step(0, 4);
  EXPECT_EQ(Selected(), (std::vector<TRect>{Cells(0, 3, 4)}));
  EXPECT_TRUE(DrawnOnlyIn(Cells(0, 3, 4)));
  Step(0, 3);
  EXPECT_TRUE(Selected().empty());
  EXPECT_EQ(Unselected(), (std::vector<TRect>{Cells(0, 3, 4)}));
  EXPECT_TRUE(DrawnOnlyIn(Cells(0, 3, 4)));
  EXPECT_EQ(E.FDrawnSelEndCol, 3);
}

TEST_F(SelectionStepTest, CrossingTheAnchorOnOneRow) {
  E.SetCaretRow(1);
  E.SetCaretCol(4);
  Step(1, 6);
  Step(1, 2);
  EXPECT_EQ(Unselected(), (std::vector<TRect>{Cells(1, 4, 6)}));
  EXPECT_EQ(Selected(), (std::vector<TRect>{Cells(1, 2, 4)}));
  EXPECT_TRUE(DrawnOnlyIn(Cells(1, 2, 6)));
}

TEST_F(SelectionStepTest, ShiftDownAndUpDrawOnlyTheChangedRowParts) {
  E.SetCaretRow(2);
  E.SetCaretCol(3);
  Step(3, 3);  // down: the anchor row from the anchor to the edge, the new row up to column 3
  EXPECT_EQ(Selected(), (std::vector<TRect>{Rect(ColX(3), RowY(2), W, RowY(2) + CH),
                                            Rect(LM, RowY(3), ColX(3), RowY(3) + CH)}));
  EXPECT_TRUE(Unselected().empty());
  Step(4, 5);
  EXPECT_EQ(Selected(), (std::vector<TRect>{Rect(ColX(3), RowY(3), W, RowY(3) + Band()),
                                            Rect(LM, RowY(4), ColX(5), RowY(4) + Band())}));
  Step(3, 3);  // back up
  EXPECT_TRUE(Selected().empty());
  std::vector<TRect> Plain = Unselected();
  ASSERT_EQ(Plain.size(), 2u);
  EXPECT_EQ(Plain[0], Rect(ColX(3), RowY(3), W, RowY(3) + Band()));
  EXPECT_EQ(Plain[1], Rect(LM, RowY(4), W, RowY(4) + Band()));
}

TEST_F(SelectionStepTest, DraggingFromBelowTheAnchorToAboveIt) {
  E.SetRetMark(true);
  E.SetCaretRow(5);
  E.SetCaretCol(3);
  Step(7, 2);
  Step(3, 4);
  // The rows below the anchor return to normal drawing, the rows above become selected, and
  // the anchor row keeps only its left part selected.
  EXPECT_EQ(Unselected(), (std::vector<TRect>{Rect(ColX(3), RowY(5), W, RowY(5) + Band()),
                                              Rect(LM, RowY(6), W, RowY(6) + Band()),
                                              Rect(LM, RowY(7), W, RowY(7) + Band())}));
  EXPECT_EQ(Selected(), (std::vector<TRect>{Rect(ColX(4), RowY(3), W, RowY(3) + Band()),
                                            Rect(LM, RowY(4), W, RowY(4) + Band()),
                                            Rect(LM, RowY(5), ColX(3), RowY(5) + Band())}));
  EXPECT_EQ(E.FDrawnSelStartRow, 3);
  EXPECT_EQ(E.FDrawnSelEndRow, 5);
}

TEST_F(SelectionStepTest, StepsOffThePageDrawNothingThere) {
  E.SetCaretRow(0);
  E.SetCaretCol(0);
  B->ClearLog();
  E.StartSelecting();
  // Past the last row: only the visible rows that exist are drawn.
  E.FDrawSelStartRow = 0;
  E.FDrawSelStartCol = 0;
  E.FDrawSelEndRow = 40;
  E.FDrawSelEndCol = 0;
  E.PaintSelectionChange();
  for (auto& R : Selected()) EXPECT_LT(R.Top, RowY(10));
  EXPECT_EQ(E.FDrawnSelEndRow, 40);
}

TEST_F(SelectionStepTest, RaisingHandlerLeavesThePaintedSelectionCurrent) {
  E.SetCaretRow(0);
  E.SetCaretCol(2);
  E.OnBeforeDrawWord = [](TObject*, std::string, bool) { throw Exception("handler failed"); };
  E.StartSelecting();
  E.SetCaretCol(5);
  EXPECT_THROW(E.UpdateSelection(), Exception);
  EXPECT_EQ(E.FDrawnSelEndCol, 5);
  EXPECT_EQ(B->CaretShowCount, 0);
  E.OnBeforeDrawWord = nullptr;
  B->ClearLog();
  ShiftMove(0, 6);
  EXPECT_EQ(Selected(), (std::vector<TRect>{Cells(0, 5, 6)}));
}

TEST_F(SelectionStepTest, ItalicWordLeftOfAStepIsRepaired) {
  TFont F(E.Font());
  F.SetStyle(fsItalic);
  E.SetReserveWordFont(F);
  E.SetReserveWordColor(true);
  TStringList L;
  L.Add("ab");
  E.SetReserveWordList(L);
  SetRows({{"ab cd", raHardBreak}});
  E.SetCaretRow(0);
  E.SetCaretCol(2);
  Step(0, 3);
  // The selected cell's fill cut the overhang of the italic "b": column 1 is written again,
  // unselected and unfilled.
  EXPECT_EQ(Selected(), (std::vector<TRect>{Cells(0, 2, 3)}));
  const TRecordingCanvas::TTextOut& Last = Texts().back();
  EXPECT_EQ(Last.Bytes, "b");
  EXPECT_EQ(Last.Clip, Cells(0, 1, 2));
  EXPECT_TRUE(Last.Font.Style() & fsItalic);
  EXPECT_EQ(Last.BrushColor, E.ReserveBkColor());
}

TEST_F(SelectionStepTest, DoubleByteCharacterAtAPartEdgeIsWrittenWhole) {
  SetRows({{"a" + DB + DB + "b", raHardBreak}});
  // A part edge inside the second double-byte character (columns 3..4).
  E.FDrawSelStartRow = E.FDrawSelEndRow = 0;
  E.FDrawSelStartCol = 0;
  E.FDrawSelEndCol = 4;
  E.FDrawnSelStartRow = E.FDrawnSelEndRow = 0;
  E.FDrawnSelStartCol = 0;
  E.FDrawnSelEndCol = 0;
  B->ClearLog();
  E.PaintSelectionChange();
  for (auto& T : Texts()) {
    for (size_t I = 0; I < T.Bytes.size(); ++I)
      if (T.Bytes[I] == DB[0]) {
        ASSERT_LT(I + 1, T.Bytes.size()) << "lead byte without its trail";
        ++I;
      } else {
        EXPECT_NE(T.Bytes[I], DB[1]) << "trail byte without its lead";
      }
  }
  std::string All;
  for (auto& T : Texts()) All += T.Bytes;
  EXPECT_EQ(All, "a" + DB + DB);  // written whole, though it reaches past the part
}

}  // namespace

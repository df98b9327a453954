// What a repaint draws: the grid, the marks, selections, reserve words, the drawing events,
// the italic repair, the underline, the caret and the fonts.
#include "paint_test_support.h"
#include "platform/exception.h"

namespace {

struct TMarkCase {
  const char* Name;
  std::vector<std::pair<std::string, int>> Rows;
  std::vector<std::pair<int, int>> Arrows;  // (row, column) of each line-end arrow
  int EofRow, EofCol;                       // where "[EOF]" stands
};

class MarkTest : public PaintTest, public ::testing::WithParamInterface<TMarkCase> {};

TEST_P(MarkTest, LineEndArrowsAndEofStandAfterTheText) {
  const TMarkCase& K = GetParam();
  E.SetRetMark(true);
  E.SetEofMark(true);
  E.SetRetMarkColor(clBlue);
  E.SetEofMarkColor(clRed);
  SetRows(K.Rows);
  PaintAll();
  std::vector<std::string> Want;
  for (auto& A : K.Arrows) {
    const int Cx = ColX(A.second) + CW / 2, Y = RowY(A.first);
    Want.push_back("Line " + std::to_string(Cx) + "," + std::to_string(Y + 6) + "-" +
                   std::to_string(Cx) + "," + std::to_string(Y + CH - 4) + " #0000ff");
    Want.push_back("Line " + std::to_string(Cx) + "," + std::to_string(Y + CH - 4) + "-" +
                   std::to_string(Cx + 3) + "," + std::to_string(Y + CH - 7) + " #0000ff");
    Want.push_back("Line " + std::to_string(Cx) + "," + std::to_string(Y + CH - 4) + "-" +
                   std::to_string(Cx - 3) + "," + std::to_string(Y + CH - 7) + " #0000ff");
  }
  EXPECT_EQ(Lines("Line "), Want);
  std::vector<const TRecordingCanvas::TTextOut*> Eofs;
  for (auto& T : Texts())
    if (T.Bytes == "[EOF]") Eofs.push_back(&T);
  ASSERT_EQ(Eofs.size(), 1u);
  const int X = ColX(K.EofCol), Y = RowY(K.EofRow);
  EXPECT_EQ(Eofs[0]->X, X);
  EXPECT_EQ(Eofs[0]->Y, Y);
  EXPECT_EQ(Eofs[0]->Clip, Rect(X, Y, X + 6 * CW, Y + CH));
  EXPECT_EQ(Eofs[0]->Options, etoClipped);
  EXPECT_EQ(Eofs[0]->Font.Color(), clRed);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, MarkTest,
    ::testing::Values(
        TMarkCase{"Empty", {}, {}, 0, 0},
        TMarkCase{"NoFinalBreak", {{"abc", raEndOfText}}, {}, 0, 3},
        TMarkCase{"FinalBreak", {{"abc", raHardBreak}}, {{0, 3}}, 1, 0},
        TMarkCase{"DoubleByte", {{"a" + DB + "b", raHardBreak}, {"", raEndOfText}}, {{0, 4}}, 1, 0},
        TMarkCase{"Wrapped", {{"abcd", raWrapped}, {"ef", raHardBreak}}, {{1, 2}}, 2, 0},
        TMarkCase{"WrappedAtEnd", {{"abcd", raWrapped}, {"ef", raEndOfText}}, {}, 1, 2}),
    [](const auto& I) { return std::string(I.param.Name); });

TEST_F(PaintTest, EmptyTextShowsOnlyEofOnBackground) {
  E.SetEofMark(true);
  E.SetEofMarkColor(clBlue);
  SetText("");
  PaintAll();
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_EQ(Texts()[0].Bytes, "[EOF]");
  EXPECT_EQ(Texts()[0].Font.Color(), clBlue);
  for (auto& L : B->Log)
    if (L.compare(0, 9, "FillRect ") == 0) {
      EXPECT_NE(L.find(ColorText(clWindow)), std::string::npos) << L;
    }
  EXPECT_TRUE(Lines("Line ").empty());
}

TEST_F(PaintTest, ScrolledRightClipsMarksAtTheLeftMargin) {
  E.SetRetMark(true);
  E.SetEofMark(true);
  SetRows({{"abc", raHardBreak}, {"de", raEndOfText}});
  E.SetLeftCol(5);
  EXPECT_EQ(E.FOffsetX, 5 * CW);
  PaintAll();
  // Row 0 ends 2 cells left of the margin: no arrow. "[EOF]" starts 3 cells left of it and is
  // clipped to what lies right of the margin.
  EXPECT_TRUE(Lines("Line ").empty());
  const TRecordingCanvas::TTextOut* Eof = nullptr;
  for (auto& T : Texts())
    if (T.Bytes == "[EOF]") Eof = &T;
  ASSERT_NE(Eof, nullptr);
  EXPECT_EQ(Eof->X, LM - 3 * CW);
  EXPECT_EQ(Eof->Clip, Rect(LM, RowY(1), LM + 3 * CW, RowY(1) + CH));
  EXPECT_TRUE(DrawnOnlyIn(Rect(LM, TM, W, H + CH)));
}

TEST_F(PaintTest, RowsAreWrittenInOneOutputOnTheCellGrid) {
  SetRows({{"a\tb" + DB, raHardBreak}, {"xy", raHardBreak}});
  PaintAll();
  ASSERT_EQ(Texts().size(), 2u);
  const auto& T = Texts()[0];
  EXPECT_EQ(T.Bytes, "a       b" + DB);  // the TAB expanded to its tab stop
  EXPECT_EQ(T.X, LM);
  EXPECT_EQ(T.Y, TM);
  EXPECT_EQ(T.CellWidth, CW);
  EXPECT_EQ(T.Options, etoClipped | etoOpaque);
  EXPECT_EQ(T.Clip, Rect(LM, TM, W, TM + CH));
  EXPECT_EQ(Texts()[1].Y, TM + CH);
}

TEST_F(PaintTest, LongRowGoesOutInPiecesThatKeepDoubleByteCharactersWhole) {
  // The double-byte character would straddle the 1000-byte piece edge.
  const std::string Row = std::string(999, 'a') + DB + std::string(1500, 'b');
  SetRows({{Row, raHardBreak}});
  E.SetLeftCol(990);
  PaintAll();
  const int X0 = LM - 990 * CW;
  std::vector<const TRecordingCanvas::TTextOut*> Pieces;
  for (auto& T : Texts())
    if (T.Y == TM) Pieces.push_back(&T);
  // The third piece lies wholly right of the window and is not written.
  ASSERT_EQ(Pieces.size(), 2u);
  EXPECT_EQ(Pieces[0]->Bytes, std::string(999, 'a'));
  EXPECT_EQ(Pieces[0]->X, X0);
  EXPECT_EQ(Pieces[1]->Bytes, DB + std::string(998, 'b'));
  EXPECT_EQ(Pieces[1]->X, X0 + 999 * CW);
  for (auto* P : Pieces) {
    EXPECT_LE(P->Bytes.size(), 1000u);
    EXPECT_EQ(P->Options, etoClipped);  // the band was filled once, before the pieces
  }
  EXPECT_FALSE(Fills(clWindow).empty());
  EXPECT_EQ(Fills(clWindow)[0], Rect(LM, TM, W, TM + CH));
}

TEST_F(PaintTest, MultiRowSelectionRunsToTheRightEdge) {
  E.SetRetMark(true);
  E.SetSelectBkColor(clNavy);
  E.SetSelectFontColor(clYellow);
  SetRows({{"abcdef", raHardBreak}, {"ghijkl", raHardBreak}, {"mnopqr", raHardBreak}});
  Select(0, 2, 2, 3);
  PaintAll();
  EXPECT_EQ(Fills(clNavy), (std::vector<TRect>{Rect(ColX(2), RowY(0), W, RowY(0) + CH),
                                               Rect(LM, RowY(1), W, RowY(1) + CH),
                                               Rect(LM, RowY(2), ColX(3), RowY(2) + CH)}));
  // Row 0's arrow stands in the selection, row 2's outside it.
  auto Arrows = Lines("Line ");
  ASSERT_EQ(Arrows.size(), 9u);
  EXPECT_NE(Arrows[0].find("#ffff00"), std::string::npos) << Arrows[0];
  EXPECT_NE(Arrows[3].find("#ffff00"), std::string::npos) << Arrows[3];
  EXPECT_NE(Arrows[6].find(ColorText(clWindowText)), std::string::npos) << Arrows[6];
  // Selected cells are written in the selection's font colour, without their own background.
  for (auto& T : Texts())
    if (T.Font.Color() == clYellow) {
      EXPECT_EQ(T.BkMode, bkTransparent);
    }
}

TEST_F(PaintTest, SelectionWhoseEndsCoincidePaintsNothingSelected) {
  SetRows({{"abcdef", raHardBreak}});
  Select(0, 2, 0, 2);
  EXPECT_TRUE(E.Selected());
  PaintAll();
  EXPECT_TRUE(Fills(E.SelectBkColor()).empty());
  EXPECT_FALSE(Fills(clWindow).empty());
}

TEST_F(PaintTest, DrawLineEventGetsTheRowAndWithoutDefaultDrawingDrawsAlone) {
  struct TCall {
    std::string Line;
    int X, Y, Index;
    TRect R;
  };
  std::vector<TCall> Calls;
  E.OnDrawLine = [&](TObject* Sender, std::string LineStr, int X, int Y, int Index, TRect R) {
    EXPECT_EQ(Sender, &E);
    Calls.push_back({LineStr, X, Y, Index, R});
  };
  E.SetEofMark(true);
  SetRows({{"a\tb", raHardBreak}, {"xyz", raHardBreak}});
  Calls.clear();
  PaintAll();
  ASSERT_EQ(Calls.size(), 2u);
  EXPECT_EQ(Calls[0].Line, "a       b");
  EXPECT_EQ(Calls[0].X, LM);
  EXPECT_EQ(Calls[0].Y, TM);
  EXPECT_EQ(Calls[0].Index, 0);
  EXPECT_EQ(Calls[0].R, Rect(LM, TM, W, TM + CH));
  EXPECT_EQ(Calls[1].Index, 1);

  E.SetDefaultDrawing(false);
  Select(1, 0, 1, 2);
  Calls.clear();
  PaintAll();
  // Row 0 is the handler's alone; row 1 holds selected cells and is drawn by the control
  // without the event; the rows after the text still get background and "[EOF]".
  ASSERT_EQ(Calls.size(), 1u);
  EXPECT_EQ(Calls[0].Index, 0);
  for (auto& T : Texts()) EXPECT_NE(T.Y, RowY(0)) << T.Bytes;
  for (auto& F : DrawnAreas()) EXPECT_FALSE(F.Top == RowY(0) && !F.IsEmpty()) << RectText(F);
  EXPECT_FALSE(Fills(E.SelectBkColor()).empty());
  bool Eof = false;
  for (auto& T : Texts()) Eof |= T.Bytes == "[EOF]" && T.Y == RowY(2);
  EXPECT_TRUE(Eof);
}

class ReserveWordTest : public PaintTest {
 protected:
  ReserveWordTest() {
    E.Font().SetColor(clBlack);
    E.SetReserveBkColor(clYellow);
    TFont F(E.Font());
    F.SetColor(clRed);
    E.SetReserveWordFont(F);
    TStringList L;
    L.Add("BEGIN");
    E.SetReserveWordList(L);
    SetRows({{"begin x", raHardBreak}});
  }
  std::vector<std::pair<std::string, bool>> Events;
  void Record() {
    E.OnBeforeDrawWord = [this](TObject*, std::string W, bool Reserved) {
      Events.emplace_back(W, Reserved);
    };
  }
};

TEST_F(ReserveWordTest, ColouredOverTheRowWrittenOnce) {
  E.SetReserveWordColor(true);
  PaintAll();
  ASSERT_EQ(Texts().size(), 2u);
  EXPECT_EQ(Texts()[0].Bytes, "begin x");
  EXPECT_EQ(Texts()[0].Font.Color(), clBlack);
  const auto& R = Texts()[1];
  EXPECT_EQ(R.Bytes, "begin");  // matched without regard to letter case
  EXPECT_EQ(R.X, LM);
  EXPECT_EQ(R.Font.Color(), clRed);
  EXPECT_EQ(R.BrushColor, clYellow);
  EXPECT_EQ(R.BkMode, bkOpaque);
  EXPECT_EQ(R.Options, etoClipped);
  EXPECT_EQ(R.Clip, Rect(LM, TM, W, TM + CH));
}

TEST_F(ReserveWordTest, EmptyListWritesEachRowOnceInFont) {
  E.SetReserveWordColor(true);
  E.SetReserveWordList(TStringList());
  PaintAll();
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_EQ(Texts()[0].Font.Color(), clBlack);
}

TEST_F(ReserveWordTest, WordEventDrawsOrdinaryWordsThenReserveWords) {
  Record();
  E.OnBeforeDrawWord = [this](TObject*, std::string W, bool Reserved) {
    Events.emplace_back(W, Reserved);
    if (W == "x") E.Canvas().Font.SetColor(clGreen);  // a handler colours a word
  };
  PaintAll();
  EXPECT_EQ(Events, (std::vector<std::pair<std::string, bool>>{
                        {" ", false}, {"x", false}, {"begin", true}}));
  ASSERT_EQ(Texts().size(), 3u);
  EXPECT_EQ(Texts()[0].Bytes, " ");
  EXPECT_EQ(Texts()[0].X, ColX(5));
  EXPECT_EQ(Texts()[1].Bytes, "x");
  EXPECT_EQ(Texts()[1].Font.Color(), clGreen);
  // ReserveWordColor is off, yet a listed word is drawn in the reserve font and background.
  EXPECT_EQ(Texts()[2].Bytes, "begin");
  EXPECT_EQ(Texts()[2].Font.Color(), clRed);
  EXPECT_EQ(Texts()[2].BrushColor, clYellow);
}

TEST_F(ReserveWordTest, PartialPaintWithTheWordEventCoversTheBandOrTheWholeRow) {
  Record();
  E.Update();
  B->ClearLog();
  E.InvalidateRect(Rect(ColX(6), TM, ColX(7), TM + CH));
  E.Update();
  // Only the words reaching into the repainted cell, in the band snapped to it.
  EXPECT_EQ(Fills(clWindow), (std::vector<TRect>{Rect(ColX(6), TM, ColX(7), TM + CH)}));
  EXPECT_EQ(Events.back(), (std::pair<std::string, bool>{"x", false}));
  E.SetDrawAllWords(true);
  E.Update();
  B->ClearLog();
  Events.clear();
  E.InvalidateRect(Rect(ColX(6), TM, ColX(7), TM + CH));
  E.Update();
  // With DrawAllWords the whole row is filled and every word drawn again.
  EXPECT_EQ(Fills(clWindow), (std::vector<TRect>{Rect(LM, TM, W, TM + CH)}));
  EXPECT_EQ(Events.size(), 3u);
}

TEST_F(ReserveWordTest, InsideASelectedRowReserveWordsUseFontUnlessColouringIsOn) {
  Record();
  Select(0, 5, 0, 7);
  Events.clear();
  PaintAll();
  // Every word up to each part's right edge, drawn or not: 1 + 3 + 3.
  EXPECT_EQ(Events.size(), 7u);
  for (auto& T : Texts()) {
    if (T.Bytes.find("begin") != std::string::npos) {
      EXPECT_EQ(T.Font.Color(), clBlack);
    }
  }
  E.SetReserveWordColor(true);
  PaintAll();
  bool Red = false;
  for (auto& T : Texts()) Red |= T.Bytes == "begin" && T.Font.Color() == clRed;
  EXPECT_TRUE(Red);
}

TEST_F(ReserveWordTest, ItalicReserveWordIsRepairedLeftOfASelection) {
  TFont F(E.ReserveWordFont());
  F.SetStyle(fsItalic);
  E.SetReserveWordFont(F);
  EXPECT_TRUE(E.FReserveItalic);
  E.SetReserveWordColor(true);
  // The selection starts right after "begin": the selected part's fill erases the italic
  // overhang of the "n" just left of it, so that column is written again without a fill.
  Select(0, 5, 0, 7);
  PaintAll();
  const TRect Q = Rect(ColX(4), TM, ColX(5), TM + CH);
  size_t SelFill = 0, I = 0;
  for (; I < B->Log.size(); ++I)
    if (B->Log[I] == "FillRect " + RectText(Rect(ColX(5), TM, ColX(7), TM + CH)) + " " +
                         ColorText(E.SelectBkColor()))
      SelFill = I;
  ASSERT_GT(SelFill, 0u);
  const TRecordingCanvas::TTextOut* Repair = nullptr;
  for (auto& T : Texts())
    if (T.Clip == Q) Repair = &T;
  ASSERT_NE(Repair, nullptr);
  EXPECT_EQ(Repair->Bytes, "n");
  EXPECT_EQ(Repair->X, ColX(4));
  EXPECT_TRUE(Repair->Font.Style() & fsItalic);
  EXPECT_EQ(Repair->BkMode, bkOpaque);
  const std::vector<TRect> Plain = Filled(clWindow);
  EXPECT_TRUE(std::find(Plain.begin(), Plain.end(), Q) == Plain.end());
  // Without a selection the reserve word's cells get its background before it is written.
  E.CancelSelection();
  PaintAll();
  EXPECT_EQ(Fills(clYellow), (std::vector<TRect>{Rect(LM, TM, ColX(5), TM + CH)}));
}

TEST_F(PaintTest, UnderLineUnderTheCaretRowLeavesWhileSelecting) {
  E.SetUnderLine(true);
  E.SetUnderLineColor(clRed);
  SetRows({{"abc", raHardBreak}, {"def", raHardBreak}});
  ASSERT_EQ(E.RowPitch(), CH + 1);
  PaintAll();
  EXPECT_EQ(Lines("Line "), (std::vector<std::string>{"Line 19,17-601,17 #ff0000"}));
  // Rows are drawn CH high and keep the pixel row between them.
  for (auto& F : Fills(clWindow)) EXPECT_EQ(F.Height(), CH);

  Select(0, 1, 1, 2);
  PaintAll();
  EXPECT_TRUE(Lines("Line ").empty());
  for (auto& F : Fills(E.SelectBkColor())) EXPECT_EQ(F.Height(), CH + 1);

  B->ClearLog();
  E.CancelSelection();
  // The old selection's bands are cleared one pixel taller, then the underline returns.
  EXPECT_FALSE(E.FClearingSelection);
  auto Clear = Filled(clWindow);
  ASSERT_FALSE(Clear.empty());
  for (auto& F : Clear) EXPECT_EQ(F.Height(), CH + 1);
  EXPECT_EQ(Lines("Line ").back(), "Line 19,33-601,33 #ff0000");  // the caret is on row 1
}

TEST_F(PaintTest, PaintKeepsTheCaretHiddenAndShowsItOnEveryWayOut) {
  SetRows({{"abc", raHardBreak}});
  E.SetFocus();
  const int Shown = B->CaretShowCount;
  PaintAll();
  EXPECT_EQ(B->CaretShowCount, Shown);
  auto Hide = std::find(B->Log.begin(), B->Log.end(), "HideCaret");
  ASSERT_NE(Hide, B->Log.end());
  EXPECT_LT(Hide - B->Log.begin(), std::find_if(B->Log.begin(), B->Log.end(), [](auto& L) {
                                     return L.compare(0, 5, "Text ") == 0;
                                   }) - B->Log.begin());
  E.OnDrawLine = [](TObject*, std::string, int, int, int, TRect) { throw Exception("boom"); };
  EXPECT_THROW(E.PaintRect(E.ClientRect()), Exception);
  EXPECT_EQ(B->CaretShowCount, Shown);
}

struct TCaretCase {
  TCaretStyle Style;
  int Col;
  int Width, Height, YOffset;
};

class CaretShapeTest : public PaintTest, public ::testing::WithParamInterface<TCaretCase> {};

TEST_P(CaretShapeTest, SizedByStyleAndCharacter) {
  const TCaretCase& K = GetParam();
  SetRows({{DB + "ab", raHardBreak}});
  E.SetCaretStyle(K.Style);
  E.SetFocus();
  E.SetCaretCol(K.Col);
  E.UpdateCaret();
  EXPECT_EQ(B->CaretWidth, K.Width);
  EXPECT_EQ(B->CaretHeight, K.Height);
  EXPECT_EQ(B->CaretX, ColX(K.Col));
  EXPECT_EQ(B->CaretY, TM + K.YOffset);
}

INSTANTIATE_TEST_SUITE_P(Styles, CaretShapeTest,
                         ::testing::Values(TCaretCase{csBrief, 0, 2 * CW, 2, CH - 2},
                                           TCaretCase{csBrief, 2, CW, 2, CH - 2},
                                           TCaretCase{csBrief, 6, CW, 2, CH - 2},
                                           TCaretCase{csDefault, 0, 2, CH, 0}));

TEST_F(PaintTest, ReserveWordFontFollowsNameSizeAndItalicOfFont) {
  E.Font().SetName("FixedSys");
  E.Font().SetHeight(-15);
  TFont F;
  F.SetName("Arial");
  F.SetHeight(-20);
  F.SetStyle(fsBold);
  F.SetColor(clRed);
  E.SetReserveWordFont(F);
  EXPECT_EQ(E.ReserveWordFont().Name(), "FixedSys");
  EXPECT_EQ(E.ReserveWordFont().Height(), -15);
  EXPECT_EQ(E.ReserveWordFont().Style(), fsBold);
  EXPECT_EQ(E.ReserveWordFont().Color(), clRed);
  EXPECT_FALSE(E.FReserveItalic);

  E.Font().SetHeight(-20);
  E.Font().SetStyle(fsItalic);
  EXPECT_EQ(E.ReserveWordFont().Height(), -20);
  EXPECT_EQ(E.ReserveWordFont().Style(), fsBold | fsItalic);
  EXPECT_FALSE(E.FReserveItalic);  // italic in both fonts needs no repair
  E.Font().SetStyle(0);
  F.SetStyle(fsItalic);
  E.SetReserveWordFont(F);
  EXPECT_TRUE(E.FReserveItalic);
}

TEST_F(PaintTest, FontChangeWhileScrolledReturnsToColumnZero) {
  SetRows({{std::string(200, 'a'), raHardBreak}});
  E.SetLeftCol(30);
  ASSERT_EQ(E.FOffsetX, 30 * CW);
  B->Recorder().Metrics.AveCharWidth = 10;
  E.Font().SetHeight(-16);
  // Without the focus the caret cannot pull the view back; the view still follows the font.
  EXPECT_EQ(E.LeftCol(), 0);
  EXPECT_EQ(E.FOffsetX, 0);
  EXPECT_EQ(E.CharWidth(), 10);
}

}  // namespace

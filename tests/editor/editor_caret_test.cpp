// Where the caret may stand, how it follows the view, word positions and the selection.
#include "editor_test_support.h"

namespace {

using CaretTest = EditorTest;

// With a wrap at byte 63, the 70 bytes fall into a row of 63 and a row of 7. Column 63 of the
// first row is the same place as the start of the second, so any column from 63 up is pulled back
// to 62, the last byte of the wrapped row.
TEST_F(CaretTest, CaretCannotStandAtTheEndOfAWrappedRow) {
  E.SetWordWrap(true);
  E.SetWrapByte(63);
  SetText(std::string(70, 'a') + "\r\n");
  E.SetCaretRow(0);
  E.SetCaretCol(63);
  EXPECT_EQ(E.CaretCol(), 62);
  E.SetCaretCol(200);
  EXPECT_EQ(E.CaretCol(), 62);
  E.SetCaretRow(1);  // the last row of the line: its end is a place
  E.SetCaretCol(7);
  EXPECT_EQ(E.CaretCol(), 7);
}

// Row 0 holds x at byte 0, the double-byte character at bytes 1 and 2, then y and z. FCaretShifted
// records that the caret was moved off the wanted column, so the next vertical move onto a row
// where that column is a character start restores it.
TEST_F(CaretTest, VerticalMoveOntoATrailByteStepsBeforeTheCharacterAndComesBack) {
  SetText("x" + DB + "yz\r\nabcdef\r\n" + DB + DB + "\r\n");
  E.SetCaretRow(1);
  E.SetCaretCol(2);
  E.SetCaretRow(0);  // column 2 is the trail byte of the double-byte character
  EXPECT_EQ(E.CaretCol(), 1);
  EXPECT_TRUE(E.FCaretShifted);
  E.SetCaretRow(1);
  EXPECT_EQ(E.CaretCol(), 2);
  EXPECT_FALSE(E.FCaretShifted);
  E.SetCaretCol(3);
  E.SetCaretRow(2);  // column 3: the trail of the second character
  EXPECT_EQ(E.CaretCol(), 2);
  E.SetCaretRow(1);
  EXPECT_EQ(E.CaretCol(), 3);
}

TEST_F(CaretTest, HorizontalMovesLeaveATabInTheirDirection) {
  SetText("a\tb\r\n0123456789\r\n");
  struct Case {
    bool InTab;
    int From, To, Expected;
  } Cases[] = {
      {false, 0, 3, 8}, {false, 8, 5, 1}, {false, 0, 1, 1}, {true, 0, 3, 3}, {true, 8, 5, 5},
  };
  // Row 0 puts a at column 0, the TAB across columns 1 to 7 and b at 8. Without SetCaretInTab, a
  // move right into the TAB (0 to 3) goes on to 8, and a move left into it (8 to 5) goes back to
  // 1, its start; with it the caret stays where it was sent.
  for (const auto& C : Cases) {
    E.SetCaretInTab(C.InTab);
    E.SetCaretRow(0);
    E.SetCaretCol(C.From);
    E.SetCaretCol(C.To);
    EXPECT_EQ(E.CaretCol(), C.Expected) << C.InTab << " " << C.From << "->" << C.To;
  }
  // a vertical move may stop inside a TAB
  E.SetCaretInTab(false);
  E.SetCaretRow(1);
  E.SetCaretCol(4);
  E.SetCaretRow(0);
  EXPECT_EQ(E.CaretCol(), 4);
}

TEST_F(CaretTest, CaretRowAndColumnAreClamped) {
  SetText("abc\r\n");
  E.SetCaretRow(9);
  EXPECT_EQ(E.CaretRow(), 1);  // the row after the final line break
  E.SetCaretRow(-4);
  EXPECT_EQ(E.CaretRow(), 0);
  E.SetCaretCol(9);
  EXPECT_EQ(E.CaretCol(), 9);  // a free caret may stand past the end
  E.SetCaretCol(5000);
  // Even a free caret has a ceiling: 5000 is cut to MaxLeftCol() + ColsPerPage().
  EXPECT_EQ(E.CaretCol(), E.MaxLeftCol() + E.ColsPerPage());
  E.SetCaretFree(false);
  E.SetCaretCol(9);
  // Without a free caret the column is held to the row's end, 3 for abc.
  EXPECT_EQ(E.CaretCol(), 3);

  TTempDir Dir;
  E.Lines().LoadFromFile(Dir.File("f", "a\r\nb"));
  E.SetCaretRow(2);
  EXPECT_EQ(E.CaretRow(), 1);  // no row after a text without final line break
}

TEST_F(CaretTest, CaretShapeAndPlaceFollowTheStyle) {
  SetText("a" + DB + "\r\n");
  Focus();
  E.SetCaretRow(0);
  E.SetCaretCol(0);
  EXPECT_TRUE(B->CaretExists);
  EXPECT_EQ(B->CaretWidth, 8);
  EXPECT_EQ(B->CaretHeight, 2);
  EXPECT_EQ(B->CaretX, 19);
  // The brief caret is a bar 2 pixels high at the foot of the row: the row starts at y 2 and is 15
  // high, so its top is at 2 + 15 - 2. The x of 19 is the left edge of column 0, and one cell is 8
  // wide.
  EXPECT_EQ(B->CaretY, 2 + 15 - 2);
  EXPECT_EQ(B->CaretShowCount, 1);
  E.SetCaretCol(1);  // on the lead byte: twice as wide
  EXPECT_EQ(B->CaretWidth, 16);
  EXPECT_EQ(B->CaretX, 19 + 8);
  E.SetCaretStyle(csDefault);
  EXPECT_EQ(B->CaretWidth, 2);
  EXPECT_EQ(B->CaretHeight, 15);
  EXPECT_EQ(B->CaretY, 2);
  E.SetCharacterMargin(3);  // the glyph is as wide as before; cells grow
  E.SetCaretStyle(csBrief);
  EXPECT_EQ(B->CaretWidth, 16);
}

TEST_F(CaretTest, NoCaretWithoutTheFocus) {
  SetText("abc\r\n");
  E.SetCaretCol(2);
  EXPECT_FALSE(B->CaretExists);
  Focus();
  EXPECT_TRUE(B->CaretExists);
  // The caret, set to column 2 before the focus came, is created in place: the left edge 19 plus
  // two 8-pixel cells.
  EXPECT_EQ(B->CaretX, 19 + 2 * 8);
  E.WMKillFocus();
  EXPECT_FALSE(B->CaretExists);
}

TEST_F(CaretTest, ViewFollowsTheCaretByAQuarterPageSideways) {
  // A left margin of 19, 4 more pixels and 80 cells of 8 give a page of exactly 80 columns, 0 to
  // 79.
  E.SetBounds(19 + 4 + 80 * 8, 281);
  ASSERT_EQ(E.ColsPerPage(), 80);
  SetText(std::string(300, 'w') + "\r\n");
  Focus();
  int Moves = 0;
  E.OnCaretMoved = [&](TObject*) { ++Moves; };
  E.SetCaretRow(0);
  E.SetCaretCol(80);
  // Column 80 is one past the page, so the view moves a quarter page, 20 columns.
  EXPECT_EQ(E.LeftCol(), 20);
  EXPECT_GT(Moves, 0);
  E.SetCaretCol(150);
  // A quarter page is not enough for 150, so the view puts the caret on its last column: 150 - 80
  // + 1 = 71.
  EXPECT_EQ(E.LeftCol(), 150 - 80 + 1);
  E.SetCaretCol(60);
  EXPECT_EQ(E.LeftCol(), 51);  // a quarter page back from 71
  E.SetCaretCol(0);
  EXPECT_EQ(E.LeftCol(), 0);
}

TEST_F(CaretTest, ViewFollowsTheCaretRowJustFarEnough) {
  std::string Text;
  for (int I = 0; I < 100; ++I) Text += std::to_string(I) + "\r\n";
  SetText(Text);
  Focus();
  int TopChanges = 0;
  E.OnTopRowChange = [&](TObject*) { ++TopChanges; };
  E.SetCaretRow(30);
  // Row 30 below the page makes the view scroll only until it is the bottom row; row 5 above it
  // becomes the top row. Each of the two moves counts once in TopChanges.
  EXPECT_EQ(E.TopRow(), 30 - E.RowsPerPage() + 1);
  E.SetCaretRow(5);
  EXPECT_EQ(E.TopRow(), 5);
  EXPECT_EQ(TopChanges, 2);
  E.SetTopRow(500);
  // 100 lines with a final break have rows 0 to 100, so a top row of 500 is cut to 100.
  EXPECT_EQ(E.TopRow(), 100);
}

TEST_F(CaretTest, InvalidateRowsMarksTheVisibleBandAndPaintsAtOnce) {
  SetText("a\r\nb\r\nc\r\nd\r\n");
  B->Update();
  B->ClearLog();
  E.InvalidateRows(2, 1);
  ASSERT_GE(B->Log.size(), 2u);
  // Rows start at y 2 and are 15 high, so the band from 17 to 47 covers rows 1 and 2.
  EXPECT_EQ(B->Log[0], "Invalidate 19,17,601,47");
  EXPECT_EQ(B->Log[1], "Paint 19,17,601,47");
  B->ClearLog();
  E.InvalidateRows(40, 50);  // below the page: nothing
  EXPECT_TRUE(B->Log.empty());
}

TEST_F(CaretTest, WordStartsWithAndWithoutDoubleByteDelimiting) {
  struct Case {
    bool DelimDBCS;
    std::string Text;
    std::vector<int> Starts;
  } Cases[] = {
      {false, "abc def", {1, 4, 5, 8}},
      {false, "a,,b", {1, 2, 3, 4, 5}},
      {false, "ab" + DB + "cd", {1, 7}},
      {false, "a " + DB + "b", {1, 2, 3, 6}},
      {true, "ab" + DB + DB + "cd", {1, 3, 7, 9}},
      {true, DB + " x", {1, 3, 4, 5}},
      {false, "", {1}},
  };
  for (const auto& C : Cases) {
    E.SetDelimDBCS(C.DelimDBCS);
    // FWordStarts counts bytes from 1 and ends with the position just past the text, so "abc def"
    // yields 1, 4 (the space), 5 and 8. Each comma is a word of its own. Without SetDelimDBCS a
    // double-byte character joins the letters around it; with it, a run of such characters forms
    // one word.
    E.FindWordStarts(C.Text);
    EXPECT_EQ(E.FWordStarts, C.Starts) << C.DelimDBCS << " \"" << C.Text << "\"";
  }
}

TEST_F(CaretTest, WordBoundaries) {
  E.SetWordWrap(true);
  E.SetWrapByte(20);
  SetText("one two  three\r\n" + std::string(25, 'w') + "\r\nlast\r\n");
  // rows: 0 "one two  three", 1 20 w (wrapped), 2 5 w, 3 "last"
  struct Case {
    int Row, Col, Dir, ToRow, ToCol;
    bool Changed;
  } Cases[] = {
      {0, 0, 1, 0, 4, true},  {0, 4, 1, 0, 9, true},  {0, 9, 1, 0, 14, true},
      {0, 14, 1, 1, 0, true}, {1, 5, 1, 2, 0, true},  {2, 5, 1, 3, 0, true},
      {0, 9, -1, 0, 4, true}, {0, 4, -1, 0, 0, true}, {0, 0, -1, 0, 0, false},
      {3, 0, -1, 2, 5, true}, {2, 0, -1, 1, 0, true}, {9, 0, 1, 9, 0, false},
  };
  for (const auto& C : Cases) {
    int Row = C.Row, Col = C.Col;
    // Forward, the boundary is the next word start or the row's end, and from a row's end it is
    // the start of the next row, wrapped or not; backward mirrors this. Changed is false when
    // nothing moved: at the text's start, or on a row past the text.
    bool Changed = E.FindWordBoundary(Row, Col, C.Dir);
    EXPECT_EQ(Row, C.ToRow) << C.Row << "," << C.Col << " dir " << C.Dir;
    EXPECT_EQ(Col, C.ToCol) << C.Row << "," << C.Col << " dir " << C.Dir;
    EXPECT_EQ(Changed, C.Changed) << C.Row << "," << C.Col << " dir " << C.Dir;
  }
}

using SelectionTest = EditorTest;

TEST_F(SelectionTest, SetSelStartWalksBytesIncludingLineBreaks) {
  // Bytes: a 0, b 1, CR 2, LF 3, TAB 4, c 5, CR 6, LF 7, the double-byte character 8 and 9, x 10,
  // CR 11, LF 12, end 13. With a TAB width of 4, c stands at column 4, and positions past either
  // end are clamped.
  SetText("ab\r\n\tc\r\n" + DB + "x\r\n");
  E.SetTabSpaceCount(4);
  struct Case {
    int Pos, Row, Col;
  } Cases[] = {
      {0, 0, 0},  {1, 0, 1},  {2, 0, 2},  {3, 0, 2},  // the LF of the first CR LF: end of row 0
      {4, 1, 0},  {5, 1, 4},  {6, 1, 5},  {8, 2, 0},
      {9, 2, 0},  // inside the double-byte character: before it
      {10, 2, 2}, {13, 3, 0}, {99, 3, 0}, {-5, 0, 0},
  };
  for (const auto& C : Cases) {
    E.SetCaretRow(1);
    E.SetCaretCol(1);
    E.SetSelStart(C.Pos);
    EXPECT_EQ(E.CaretRow(), C.Row) << C.Pos;
    EXPECT_EQ(E.CaretCol(), C.Col) << C.Pos;
  }
}

TEST_F(SelectionTest, SetSelStartAtTheEndOfATextWithoutFinalBreak) {
  TTempDir Dir;
  E.Lines().LoadFromFile(Dir.File("f", "ab\r\ncd"));
  // Position 99 is clamped to just after cd, on the last row itself, since no empty row follows.
  E.SetSelStart(99);
  EXPECT_EQ(E.CaretRow(), 1);
  EXPECT_EQ(E.CaretCol(), 2);
}

TEST_F(SelectionTest, SelectAllCopiesTheWholeTextWhateverWasSelected) {
  TTempDir Dir;
  for (std::string Text :
       {std::string("ab\r\n\r\n" + DB + "c\r\n"), std::string("x\r\ny"), std::string("\tq")}) {
    E.Lines().LoadFromFile(Dir.File("f", Text));
    E.SetSelStart(1);
    E.SetSelLength(1);
    // The earlier one-byte selection is replaced, and GetTextLen counts every byte, CR LF
    // included.
    E.SelectAll();
    EXPECT_TRUE(E.Selected());
    EXPECT_EQ(E.GetSelText(), Text);
    EXPECT_EQ(E.GetTextLen(), static_cast<int>(Text.size()));
  }
}

TEST_F(SelectionTest, SelectAllAcrossWrappedRowsAddsNoBreaks) {
  E.SetWordWrap(true);
  E.SetWrapByte(20);
  const std::string Text = std::string(50, 'r') + "\r\nend\r\n";
  SetText(Text);
  E.SelectAll();
  // The wrapped rows of the 50 r join back without a break between them.
  EXPECT_EQ(E.GetSelText(), Text);
}

TEST_F(SelectionTest, SelLengthSelectsForwardFromTheCaret) {
  SetText("hello\r\nworld\r\n");
  E.SetSelStart(3);
  E.SetSelLength(6);
  EXPECT_EQ(E.GetSelText(), "lo\r\nwo");
  EXPECT_EQ(E.FSelStartRow, 0);
  EXPECT_EQ(E.FSelStartByte, 3);
  EXPECT_EQ(E.FSelEndRow, 1);
  // FSelEndByte names the last byte selected, the o of world at 1, while the drawn end column and
  // the caret lie one past it at 2.
  EXPECT_EQ(E.FSelEndByte, 1);
  EXPECT_EQ(E.FDrawSelStartCol, 3);
  EXPECT_EQ(E.FDrawSelEndCol, 2);
  EXPECT_EQ(E.CaretRow(), 1);
  EXPECT_EQ(E.CaretCol(), 2);
  E.SetSelLength(0);
  EXPECT_FALSE(E.Selected());
}

TEST_F(SelectionTest, SelStartCancelsASelection) {
  SetText("hello\r\n");
  E.SelectAll();
  ASSERT_TRUE(E.Selected());
  E.SetSelStart(0);
  EXPECT_FALSE(E.Selected());
  EXPECT_EQ(E.GetSelText(), "");
}

TEST_F(SelectionTest, SelectionFollowsTheCaretOnEitherSideOfTheAnchor) {
  SetText("abcdef\r\nghijkl\r\nmnopqr\r\n");
  E.SetCaretRow(1);
  E.SetCaretCol(3);
  // The anchor is j at row 1, column 3. A caret to its left selects from the caret up to the
  // anchor; a caret to its right selects from the anchor up to the caret.
  E.StartSelecting();
  E.SetCaretCol(5);
  E.UpdateSelection();
  EXPECT_EQ(E.GetSelText(), "jk");
  E.SetCaretCol(1);
  E.UpdateSelection();
  EXPECT_EQ(E.GetSelText(), "hi");
  EXPECT_EQ(E.FDrawSelStartCol, 1);
  EXPECT_EQ(E.FDrawSelEndCol, 3);
  E.SetCaretRow(0);
  E.UpdateSelection();
  EXPECT_EQ(E.GetSelText(), "bcdef\r\nghi");
  E.SetCaretRow(2);
  E.SetCaretCol(2);
  E.UpdateSelection();
  EXPECT_EQ(E.GetSelText(), "jkl\r\nmn");
  E.SetCaretRow(3);  // the row after the end: the final line break is selected
  E.UpdateSelection();
  EXPECT_EQ(E.GetSelText(), "jkl\r\nmnopqr\r\n");
  E.EndSelecting();
  EXPECT_TRUE(E.Selected());
  EXPECT_FALSE(E.Selecting());
  E.CancelSelection();
  EXPECT_FALSE(E.Selected());
}

TEST_F(SelectionTest, SelectionPastTheEndOfARowReadsWhatIsThere) {
  SetText("ab\r\ncd\r\n");
  E.SetCaretRow(0);
  E.SetCaretCol(6);  // a free caret beyond the row's end
  E.StartSelecting();
  E.SetCaretRow(1);
  E.SetCaretCol(1);
  E.UpdateSelection();
  // Nothing is padded for the columns past ab: the selection starts at that row's CR LF.
  EXPECT_EQ(E.GetSelText(), "\r\nc");
}

TEST_F(SelectionTest, CancellingRepaintsTheOldSelection) {
  SetText("abcdef\r\nghijkl\r\n");
  E.SetSelStart(1);
  E.SetSelLength(9);
  B->Update();
  B->ClearLog();
  E.CancelSelection();
  ASSERT_FALSE(B->Log.empty());
  // The selected bytes 1 to 9 lie in rows 0 and 1, so the band runs from y 2 to 2 + 2 * 15.
  EXPECT_EQ(B->Log[0], "Invalidate 19,2,601,32");
}

TEST_F(SelectionTest, UnderLineIsHiddenWhileSelecting) {
  SetText("abcdef\r\nghijkl\r\n");
  E.SetUnderLine(true);
  E.SetCaretRow(1);
  E.StartSelecting();
  E.SetCaretCol(2);
  E.UpdateSelection();
  E.CancelSelection();
  E.SelectAll();
  E.SetSelStart(0);
  // every hide was matched by a show: the underline of the caret row is drawn again
  B->ClearLog();
  // Moving the caret to row 1 logs the drawing that follows; a Line from x 19 in #000000 there
  // means the underline came back.
  E.SetCaretRow(1);
  bool Drawn = false;
  for (auto& L : B->Log)
    Drawn |= L.rfind("Line 19,", 0) == 0 && L.find("#000000") != std::string::npos;
  EXPECT_TRUE(Drawn);
}

}  // namespace

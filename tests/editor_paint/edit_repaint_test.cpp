// What the editing operations draw: typing shifts the row tail, joins and splits move the rows
// below instead of drawing them, and undo draws only the rows it changed.
#include "paint_test_support.h"

namespace {

TRect Cells(int Row, int From, int To) {
  return Rect(ColX(From), RowY(Row), ColX(To), RowY(Row) + CH);
}

class EditRepaintTest : public PaintTest {
 protected:
  // Thirty rows "row0" .. "row29", the caret at (Row, Col), the log cleared.
  void Start(int Row, int Col) {
    std::string Text;
    for (int I = 0; I < 30; ++I) Text += "row" + std::to_string(I) + "\r\n";
    SetText(Text);
    E.SetCaretRow(Row);
    E.SetCaretCol(Col);
    E.Update();
    B->ClearLog();
  }
  std::vector<std::string> Written() {
    std::vector<std::string> Out;
    for (auto& T : Texts()) Out.push_back(T.Bytes);
    return Out;
  }
};

TEST_F(EditRepaintTest, TypingShiftsTheTailAndDrawsOnlyTheNewCell) {
  Start(3, 2);
  E.InsertText("X");
  EXPECT_EQ(
      Lines("Scroll "),
      (std::vector<std::string>{"Scroll 8,0 " + RectText(Rect(ColX(2), RowY(3), W, RowY(3) + CH)) +
                                " clip " + RectText(Rect(LM, RowY(3), W, RowY(3) + CH))}));
  EXPECT_TRUE(DrawnOnlyIn(Cells(3, 2, 3)));
  EXPECT_EQ(Written(), (std::vector<std::string>{"roXw3"}));
}

TEST_F(EditRepaintTest, BackspaceAndDeleteShiftTheTailLeft) {
  Start(3, 2);
  E.DeleteLeft();  // the "o"
  EXPECT_EQ(Lines("Scroll ").size(), 1u);
  EXPECT_TRUE(DrawnOnlyIn(Rect(ColX(3), RowY(3), W, RowY(3) + CH)));
  B->ClearLog();
  E.DeleteRight();  // the "w"
  EXPECT_EQ(Lines("Scroll ").size(), 1u);
  EXPECT_TRUE(DrawnOnlyIn(Rect(ColX(2), RowY(3), W, RowY(3) + CH)));
  EXPECT_EQ(E.RowText(3), "r3");
}

TEST_F(EditRepaintTest, JoiningMovesTheRowsBelowUpAndDrawsTheJoinedRowAndTheBottom) {
  Start(3, 4);
  E.DeleteRight();
  EXPECT_EQ(E.RowText(3), "row3row4");
  ASSERT_EQ(Lines("Scroll ").size(), 1u);
  EXPECT_EQ(Lines("Scroll ")[0].compare(0, 12, "Scroll 0,-15"), 0);
  // the rows that meet the strip uncovered at the bottom are rows 17 and 18
  for (auto& T : Written()) EXPECT_TRUE(T == "row3row4" || T == "row18" || T == "row19") << T;
  for (auto& R : DrawnAreas())
    EXPECT_TRUE(R.IsEmpty() || (R.Top >= RowY(3) && R.Bottom <= RowY(4)) || R.Top >= RowY(17))
        << RectText(R);
  // Backspace at a row start: the same
  B->ClearLog();
  E.SetCaretRow(5);
  E.SetCaretCol(0);
  B->ClearLog();
  E.DeleteLeft();
  EXPECT_EQ(E.RowText(4), "row5row6");
  ASSERT_EQ(Lines("Scroll ").size(), 1u);
  for (auto& R : DrawnAreas())
    EXPECT_TRUE(R.IsEmpty() || (R.Top >= RowY(4) && R.Bottom <= RowY(5)) || R.Top >= RowY(17))
        << RectText(R);
}

TEST_F(EditRepaintTest, SplittingMovesTheRowsBelowDownAndDrawsTheTwoHalves) {
  Start(3, 2);
  E.InsertLineBreak();
  EXPECT_EQ(E.RowText(3), "ro");
  EXPECT_EQ(E.RowText(4), "w3");
  ASSERT_EQ(Lines("Scroll ").size(), 1u);
  EXPECT_EQ(Lines("Scroll ")[0].compare(0, 11, "Scroll 0,15"), 0);
  for (auto& R : DrawnAreas())
    EXPECT_TRUE(R.IsEmpty() || (R.Top >= RowY(3) && R.Bottom <= RowY(5))) << RectText(R);
  for (auto& T : Written()) EXPECT_TRUE(T == "ro" || T == "w3") << T;
}

TEST_F(EditRepaintTest, JoiningAtTheTopRowMovesTheViewInsteadOfThePixels) {
  Start(0, 0);
  E.SetTopRow(5);
  E.SetCaretRow(5);
  E.SetCaretCol(0);
  B->ClearLog();
  E.DeleteLeft();
  EXPECT_EQ(E.TopRow(), 4);
  EXPECT_EQ(E.RowText(4), "row4row5");
  EXPECT_TRUE(Lines("Scroll ").empty());
  for (auto& R : DrawnAreas()) EXPECT_TRUE(R.IsEmpty() || R.Bottom <= RowY(2)) << RectText(R);
}

TEST_F(EditRepaintTest, UndoDrawsOnlyTheRowsItChanges) {
  Start(3, 2);
  E.InsertText("X");
  B->ClearLog();
  E.Undo();
  EXPECT_EQ(E.RowText(3), "row3");
  EXPECT_TRUE(Lines("Scroll ").empty());
  for (auto& R : DrawnAreas())
    EXPECT_TRUE(R.IsEmpty() || (R.Top >= RowY(3) && R.Bottom <= RowY(5))) << RectText(R);
  // a line break undone moves the rows below back up
  E.InsertLineBreak();
  B->ClearLog();
  E.Undo();
  EXPECT_EQ(Lines("Scroll ").size(), 1u);
}

TEST_F(EditRepaintTest, DeletingMoreThanAPageDrawsTheWholeControl) {
  Start(0, 0);
  Select(1, 0, 25, 0);
  B->ClearLog();
  E.ClearSelection();
  EXPECT_EQ(E.RowText(1), "row25");
  EXPECT_TRUE(Lines("Scroll ").empty());
  EXPECT_EQ(Lines("Paint "), (std::vector<std::string>{"Paint 0,0,601,281"}));
}

}  // namespace

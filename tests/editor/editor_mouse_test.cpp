// The mouse and the scroll bars through the window's messages: clicks, drag selection,
// scrolling while dragging out, the scroll codes, and focus after scrolling away.
#include <vector>

#include "editor_test_support.h"

namespace {

class MouseTest : public EditorTest {
 protected:
  MouseTest() { Focus(); }

  // The client point inside cell (Row, Col) of the view, Dx pixels into the cell.
  static int X(int Col, int Dx = 1) { return 19 + Col * 8 + Dx; }
  static int Y(int Row) { return 2 + Row * 15 + 7; }
  void Load(const std::string& S) { E.Lines().LoadFromFile(Dir.File("page", S)); }
  void Click(int Px, int Py) {
    E.WMLButtonDown(Px, Py, ssLeft, false);
    E.WMLButtonUp(Px, Py, 0);
  }
  static std::string Numbered(int N) {
    std::string S;
    for (int I = 0; I < N; ++I) S += "line" + std::to_string(I) + "\r\n";
    return S;
  }

  TTempDir Dir;
};

TEST_F(MouseTest, AClickPlacesTheCaretByTheCellUnderIt) {
  struct Case {
    const char* What;
    std::string Text;
    bool Free;
    int Px, Py, WantRow, WantCol;
  } Cases[] = {
      {"right half of a double-byte character", "a" + DB + "b\r\n", false, X(2, 6), Y(0), 0, 1},
      {"left half of a double-byte character", "a" + DB + "b\r\n", false, X(1, 1), Y(0), 0, 1},
      {"right half of a single-byte cell", "abc\r\n", false, X(1, 7), Y(0), 0, 1},
      {"right of the row end", "abc\r\nx\r\n", false, X(10), Y(0), 0, 3},
      {"right of the row end, caret free", "abc\r\nx\r\n", true, X(10), Y(0), 0, 10},
      {"below the last row, final line break", "abc\r\nde\r\n", false, X(1), Y(9), 2, 0},
      {"below the last row, no final line break", "abc\r\nde", false, X(1), Y(9), 1, 1},
      {"in the left margin", "abc\r\n", false, 3, Y(0), 0, 0},
      {"above the text", "abc\r\nde\r\n", false, X(2), 0, 0, 2},
  };
  for (const Case& C : Cases) {
    E.SetCaretFree(C.Free);
    Load(C.Text);
    Click(C.Px, C.Py);
    EXPECT_EQ(E.CaretRow(), C.WantRow) << C.What;
    EXPECT_EQ(E.CaretCol(), C.WantCol) << C.What;
    EXPECT_FALSE(E.Selected()) << C.What;
  }
}

TEST_F(MouseTest, AClickFarLeftWhileScrolledGoesToAnEarlierColumn) {
  SetText(std::string(300, 'a') + "\r\n");
  E.WMHScroll(scTrack, 40);
  ASSERT_EQ(E.LeftCol(), 40);
  E.WMLButtonDown(19 - 8 * 5 - 1, Y(0), ssLeft, false);
  EXPECT_EQ(E.CaretCol(), 35);
}

TEST_F(MouseTest, DraggingHalfACellBeginsASelection) {
  SetText("abcdef\r\nghijkl\r\n");
  E.SetCaretFree(false);
  struct Case {
    int Dx, Dy;
    const char* Want;
  } Cases[] = {
      {3, 0, ""},  // less than half a cell: a click
      {0, 3, ""},
      {4, 0, ""},  // half a cell: selecting, though the caret stays in its cell
      {16, 0, "bc"},
      {-8, 0, "a"},  // back over the press point
      {8, 15, "bcdef\r\ngh"},
  };
  for (const Case& C : Cases) {
    E.WMLButtonDown(X(1), Y(0), ssLeft, false);
    E.WMMouseMove(X(1) + C.Dx, Y(0) + C.Dy, ssLeft);
    const bool Begun = std::abs(C.Dx) >= 4 || std::abs(C.Dy) >= 4;
    EXPECT_EQ(E.Selected(), Begun) << C.Dx << "," << C.Dy;
    E.WMLButtonUp(X(1) + C.Dx, Y(0) + C.Dy, 0);
    EXPECT_EQ(E.GetSelText(), C.Want) << C.Dx << "," << C.Dy;
    EXPECT_FALSE(E.Selecting());
  }
  // the selection stays after the release and the next press cancels it
  ASSERT_TRUE(E.Selected());
  E.WMMouseMove(X(5), Y(1), 0);  // no button held: nothing happens
  EXPECT_EQ(E.GetSelText(), "bcdef\r\ngh");
  Click(X(0), Y(0));
  EXPECT_FALSE(E.Selected());
}

TEST_F(MouseTest, DraggingOutsideTheWindowScrollsToThePointerRowAtOnce) {
  SetText(Numbered(100));
  const int Page = E.RowsPerPage();
  E.WMVScroll(scTrack, 50);
  E.WMLButtonDown(X(1), Y(0), ssLeft, false);
  ASSERT_EQ(E.CaretRow(), 50);
  E.WMMouseMove(X(1), -3 * 15 - 1, ssLeft);  // three rows above the window
  EXPECT_EQ(E.TopRow(), 47);
  EXPECT_EQ(E.CaretRow(), 47);
  E.WMMouseMove(X(1), Y(Page - 1) + 5 * 15, ssLeft);  // five rows below it
  EXPECT_EQ(E.CaretRow(), 47 + Page - 1 + 5);
  EXPECT_EQ(E.TopRow() + Page - 1, E.CaretRow());
  E.WMMouseMove(X(1), -100000, ssLeft);  // far out: bounded to the text
  EXPECT_EQ(E.CaretRow(), 0);
  EXPECT_EQ(E.TopRow(), 0);
  E.WMLButtonUp(X(1), -100000, 0);
  EXPECT_TRUE(E.Selected());
}

TEST_F(MouseTest, ScrollCodesMoveTheViewNotTheCaret) {
  SetText(Numbered(100));
  const int Page = E.RowsPerPage();
  const int Max = E.MaxTopRow();
  struct Case {
    int From, Code, Pos, Want;
  } Cases[] = {
      {10, scLineUp, 0, 9},
      {10, scLineDown, 0, 11},
      {0, scLineUp, 0, 0},
      {10, scPageUp, 0, 0},
      {30, scPageUp, 0, 30 - Page},
      {10, scPageDown, 0, 10 + Page},
      {10, scTrack, 42, 42},
      {10, scPosition, 43, 43},
      {10, scTrack, 100000, Max < 100 ? Max : 100},
      {10, scTop, 0, 0},
      {10, scBottom, 0, 100},  // asks for the last top row; bounded to the row after the end
      {10, scEndScroll, 0, 10},
      {10, 9, 0, 10},
  };
  E.SetCaretRow(12);
  for (const Case& C : Cases) {
    E.SetTopRow(C.From);
    E.WMVScroll(C.Code, C.Pos);
    EXPECT_EQ(E.TopRow(), C.Want) << C.Code << " from " << C.From;
    EXPECT_EQ(E.CaretRow(), 12);
  }
  E.SetTopRow(0);
  E.WMHScroll(scPageDown, 0);
  EXPECT_EQ(E.LeftCol(), E.ColsPerPage());
  E.WMHScroll(scBottom, 0);
  EXPECT_EQ(E.LeftCol(), E.MaxLeftCol());
  E.WMHScroll(scLineUp, 0);
  EXPECT_EQ(E.LeftCol(), E.MaxLeftCol() - 1);
  E.WMHScroll(scTrack, -5);
  EXPECT_EQ(E.LeftCol(), 0);
  // the next caret movement scrolls back to the caret
  E.WMVScroll(scTrack, 60);
  E.WMKeyDown(VK_DOWN, 0, false);
  EXPECT_EQ(E.CaretRow(), 13);
  EXPECT_LE(E.TopRow(), 13);
  EXPECT_GT(E.TopRow() + Page, 13);
}

TEST_F(MouseTest, FocusAfterScrollingAwayBringsTheCaretBack) {
  SetText(Numbered(100));
  E.SetCaretRow(5);
  B->FFocused = false;
  E.WMKillFocus();
  EXPECT_FALSE(B->CaretExists);
  E.WMVScroll(scTrack, 60);
  int Moved = 0;
  E.OnCaretMoved = [&](TObject*) { ++Moved; };
  B->FFocused = true;
  E.WMSetFocus();
  EXPECT_TRUE(B->CaretExists);
  EXPECT_EQ(E.TopRow(), 5);
  EXPECT_GE(Moved, 1);
}

TEST_F(MouseTest, APressTakesTheFocusAndTheCaretIsCreated) {
  SetText("abc\r\n");
  B->FFocused = false;
  E.WMKillFocus();
  E.WMLButtonDown(X(2), Y(0), ssLeft, false);
  EXPECT_TRUE(E.Focused());
  EXPECT_TRUE(B->CaretExists);
  EXPECT_EQ(E.CaretCol(), 2);
}

TEST_F(MouseTest, TheHostHearsOfTheMouseFirst) {
  SetText("abc\r\n");
  std::vector<std::string> Heard;
  // each event also notes the caret's column, to show it came before the editor acted
  auto Record = [&](const char* What) {
    return [&Heard, What, this](TObject*, int Shift, int Px, int Py) {
      Heard.push_back(std::string(What) + " " + std::to_string(Shift) + " " + std::to_string(Px) +
                      "," + std::to_string(Py) + " caret " + std::to_string(E.CaretCol()));
    };
  };
  E.OnMouseDown = Record("down");
  E.OnMouseMove = Record("move");
  E.OnMouseUp = Record("up");
  E.OnClick = [&](TObject*) { Heard.push_back("click"); };
  E.WMLButtonDown(X(1), 9, ssLeft, false);
  E.WMMouseMove(X(2), 9, ssLeft);
  E.WMLButtonUp(X(2), 9, 0);
  E.WMLButtonDown(X(1), 9, ssLeft, false);
  E.WMLButtonUp(-5, 9, 0);  // released outside: no click
  EXPECT_EQ(Heard, (std::vector<std::string>{"down 8 28,9 caret 0", "move 8 36,9 caret 1",
                                             "up 0 36,9 caret 2", "click", "down 8 28,9 caret 2",
                                             "up 0 -5,9 caret 1"}));
}

}  // namespace

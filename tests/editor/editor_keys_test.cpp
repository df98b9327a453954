// The keyboard through the window's key messages: the caret keys, Shift selection, paging,
// key repeat and the put-off composition move, and the host's key events.
#include "editor_test_support.h"

namespace {

class KeysTest : public EditorTest {
 protected:
  // Focus() runs in the constructor, so it comes before anything a test sends.
  KeysTest() { Focus(); }

  // Loads S as it stands (a text may end without a line break).
  void Load(const std::string& S) { E.Lines().LoadFromFile(Dir.File("page", S)); }
  // Repeat marks an auto-repeated press. The held-key scrolling and the put-off composition move
  // both tell it apart from a single press.
  void Key(int K, int Shift = 0, bool Repeat = false) { E.WMKeyDown(K, Shift, Repeat); }
  // The row is set before the column, so the column is set on the row the caret lands on.
  void Place(int Row, int Col) {
    E.SetCaretRow(Row);
    E.SetCaretCol(Col);
  }
  // A text of N numbered lines.
  static std::string Numbered(int N) {
    // Each line ends with CRLF. Numbered(2) gives "line0\r\nline1\r\n", so the text also has a row
    // after the last numbered one.
    std::string S;
    for (int I = 0; I < N; ++I) S += "line" + std::to_string(I) + "\r\n";
    return S;
  }
  // Counts log entries that start with Prefix. rfind(Prefix, 0) can only match at position 0, and
  // the bool result adds 1 or 0.
  int LogCount(const std::string& Prefix) const {
    int N = 0;
    for (const std::string& L : B->Log) N += L.rfind(Prefix, 0) == 0;
    return N;
  }

  // Holds the files that Load writes before the editor reads them back.
  TTempDir Dir;
};

TEST_F(KeysTest, CaretKeysFollowTheRowAndColumnRules) {
  // With WrapByte 20 the 25 w's wrap after column 19: row 0 holds 20 of them and row 1 holds the
  // last 5.
  const std::string W = std::string(25, 'w') + "\r\n";  // 20 + 5 with WrapByte 20
  struct Case {
    const char* What;
    std::string Text;
    bool Free, NextLine, Wrap;
    int Row, Col, Key, Shift, WantRow, WantCol;
  } Cases[] = {
      {"Right at a hard row end stays", "abcdef\r\nx\r\n", false, false, false, 0, 6, VK_RIGHT, 0,
       0, 6},
      {"Right at a hard row end with CaretNextLine", "abcdef\r\nx\r\n", false, true, false, 0, 6,
       VK_RIGHT, 0, 1, 0},
      {"Right past the end with CaretFree", "abc\r\n", true, false, false, 0, 3, VK_RIGHT, 0, 0, 4},
      {"Right at a wrapped row's last column", W, true, false, true, 0, 19, VK_RIGHT, 0, 1, 0},
      {"Right over a double-byte character", "a" + DB + "b\r\n", false, false, false, 0, 1,
       VK_RIGHT, 0, 0, 3},
      {"Right on the last row without line break", "ab", false, true, false, 0, 2, VK_RIGHT, 0, 0,
       2},
      {"Left over a double-byte character", "a" + DB + "b\r\n", false, false, false, 0, 3, VK_LEFT,
       0, 0, 1},
      {"Left after a wrapped row", W, true, false, true, 1, 0, VK_LEFT, 0, 0, 19},
      {"Left after a hard row stays", "abc\r\nde\r\n", false, false, false, 1, 0, VK_LEFT, 0, 1, 0},
      {"Left after a hard row with CaretNextLine", "abc\r\nde\r\n", false, true, false, 1, 0,
       VK_LEFT, 0, 0, 3},
      {"Left at the very start", "abc\r\n", false, true, false, 0, 0, VK_LEFT, 0, 0, 0},
      {"Ctrl+Right to the next word", "foo bar\r\n", false, false, false, 0, 0, VK_RIGHT, ssCtrl, 0,
       4},
      {"Ctrl+Left to the word start", "foo bar\r\n", false, false, false, 0, 7, VK_LEFT, ssCtrl, 0,
       4},
      {"End on the row after the end", "abc\r\n", true, false, false, 1, 5, VK_END, 0, 1, 0},
      {"End on a row", "abc\r\nde\r\n", true, false, false, 0, 1, VK_END, 0, 0, 3},
      {"Ctrl+End with a final line break", "abc\r\nde\r\n", false, false, false, 0, 1, VK_END,
       ssCtrl, 2, 0},
      {"Ctrl+End without a final line break", "abc\r\nde", false, false, false, 0, 1, VK_END,
       ssCtrl, 1, 2},
      {"Home", "abc\r\nde\r\n", false, false, false, 1, 2, VK_HOME, 0, 1, 0},
      {"Ctrl+Home", "abc\r\nde\r\n", false, false, false, 1, 2, VK_HOME, ssCtrl, 0, 0},
      {"Down", "abc\r\nde\r\n", true, false, false, 0, 1, VK_DOWN, 0, 1, 1},
      {"Down on the last row without line break", "abc\r\nde", false, false, false, 1, 1, VK_DOWN,
       0, 1, 1},
      {"Down on the row after the end", "abc\r\n", false, false, false, 1, 0, VK_DOWN, 0, 1, 0},
      {"Up on row 0", "abc\r\nde\r\n", false, false, false, 0, 2, VK_UP, 0, 0, 2},
      {"Up", "abc\r\nde\r\n", false, false, false, 1, 2, VK_UP, 0, 0, 2},
      {"PageUp with the view at the top", "a\r\nb\r\nc\r\nd\r\n", false, false, false, 3, 0,
       VK_PRIOR, 0, 0, 0},
      {"Insert is no caret key", "abc\r\n", false, false, false, 0, 1, VK_INSERT, 0, 0, 1},
  };
  // The wrap, CaretFree and CaretNextLine settings are applied before Load, so each case's text is
  // laid out under them. WrapByte is reset on every pass.
  for (const Case& C : Cases) {
    E.SetWordWrap(C.Wrap);
    E.SetWrapByte(20);
    E.SetCaretFree(C.Free);
    E.SetCaretNextLine(C.NextLine);
    Load(C.Text);
    Place(C.Row, C.Col);
    // These checks make sure a case's starting place is reachable, so a wrong result is blamed on
    // the key and not on the placement.
    ASSERT_EQ(E.CaretRow(), C.Row) << C.What;
    ASSERT_EQ(E.CaretCol(), C.Col) << C.What;
    Key(C.Key, C.Shift);
    EXPECT_EQ(E.CaretRow(), C.WantRow) << C.What;
    EXPECT_EQ(E.CaretCol(), C.WantCol) << C.What;
  }
}

TEST_F(KeysTest, ShiftSelectsAndAPlainCaretKeyCancels) {
  SetText("abcdef\r\nghijkl\r\n");
  // Three Shift+Right presses from column 0 select "abc". The following Shift+Down keeps the
  // anchor at column 0 and reaches row 1, column 3.
  for (int I = 0; I < 3; ++I) Key(VK_RIGHT, ssShift);
  EXPECT_TRUE(E.Selected());
  EXPECT_EQ(E.GetSelText(), "abc");
  Key(VK_DOWN, ssShift);
  EXPECT_EQ(E.GetSelText(), "abcdef\r\nghi");
  Key(VK_UP, ssShift);  // back over the anchor's row: the selection shrinks again
  EXPECT_EQ(E.GetSelText(), "abc");
  // A plain Left drops the selection and moves one column left from the selection's caret end, 3
  // to 2.
  Key(VK_LEFT);
  EXPECT_FALSE(E.Selected());
  EXPECT_EQ(E.GetSelText(), "");
  EXPECT_EQ(E.CaretCol(), 2);
}

TEST_F(KeysTest, ShiftDownGoesOnWithAMouseSelectionFromItsAnchor) {
  SetText("abcdef\r\nghijkl\r\n");
  // press before 'b', drag to before 'e', release
  E.WMLButtonDown(19 + 1 * 8 + 1, 2 + 5, ssLeft, false);
  E.WMMouseMove(19 + 4 * 8 + 1, 2 + 5, ssLeft);
  E.WMLButtonUp(19 + 4 * 8 + 1, 2 + 5, 0);
  ASSERT_EQ(E.GetSelText(), "bcd");
  // Shift+Down extends from the mouse anchor before 'b' to row 1, column 4.
  Key(VK_DOWN, ssShift);
  EXPECT_EQ(E.GetSelText(), "bcdef\r\nghij");
}

TEST_F(KeysTest, HeldArrowKeysScrollTwoRowsAtTheWindowsEdge) {
  SetText(Numbered(100));
  const int Page = E.RowsPerPage();
  ASSERT_GT(Page, 4);
  // The caret starts one row above the last visible row, Page - 1, while the view is at the top.
  Place(Page - 2, 0);
  Key(VK_DOWN, 0, true);  // not yet at the edge: one row
  EXPECT_EQ(E.CaretRow(), Page - 1);
  EXPECT_EQ(E.TopRow(), 0);
  // The caret on the last visible row jumps two rows to Page + 1. TopRow becomes 2, so the caret
  // is again the last visible row: 2 + Page - 1.
  Key(VK_DOWN, 0, true);  // on the last visible row: two rows, the view follows
  EXPECT_EQ(E.CaretRow(), Page + 1);
  EXPECT_EQ(E.TopRow(), 2);
  Key(VK_DOWN, 0, false);  // a single press: one row
  EXPECT_EQ(E.CaretRow(), Page + 2);
  EXPECT_EQ(E.TopRow(), 3);
  // With TopRow at 3, row 3 is the top row. The held Up moves two rows to 1, and the view follows
  // to 1.
  Place(3, 0);  // the top visible row
  Key(VK_UP, 0, true);
  EXPECT_EQ(E.CaretRow(), 1);
  EXPECT_EQ(E.TopRow(), 1);
}

TEST_F(KeysTest, CtrlUpAndDownMoveTheViewAndTheCaretOnlyAtItsEdge) {
  SetText(Numbered(100));
  Place(5, 0);
  // Ctrl+Down moves only the view while the caret stays inside it. After four more presses TopRow
  // equals the caret's row 5.
  Key(VK_DOWN, ssCtrl);
  EXPECT_EQ(E.TopRow(), 1);
  EXPECT_EQ(E.CaretRow(), 5);
  for (int I = 0; I < 4; ++I) Key(VK_DOWN, ssCtrl);
  EXPECT_EQ(E.TopRow(), 5);
  EXPECT_EQ(E.CaretRow(), 5);
  // Scrolling to 6 would put row 5 above the view, so the caret is pushed down with it.
  Key(VK_DOWN, ssCtrl);  // the caret would leave the top
  EXPECT_EQ(E.TopRow(), 6);
  EXPECT_EQ(E.CaretRow(), 6);
  // Ctrl+Up leaves the caret on row 6, which is still inside the view starting at 5.
  Key(VK_UP, ssCtrl);
  EXPECT_EQ(E.TopRow(), 5);
  EXPECT_EQ(E.CaretRow(), 6);
}

TEST_F(KeysTest, PageKeysKeepTheCaretsPlaceInTheWindow) {
  SetText(Numbered(100));
  const int Page = E.RowsPerPage();
  Place(3, 2);
  // PageDown moves TopRow and the caret by Page - 1 rows, keeping one row of overlap. The caret's
  // column 2 is kept.
  Key(VK_NEXT);
  EXPECT_EQ(E.TopRow(), Page - 1);
  EXPECT_EQ(E.CaretRow(), Page - 1 + 3);
  EXPECT_EQ(E.CaretCol(), 2);
  Key(VK_PRIOR);
  EXPECT_EQ(E.TopRow(), 0);
  EXPECT_EQ(E.CaretRow(), 3);
  // With the last row of a text without line break on top, PageDown does nothing.
  Load("a\r\nb\r\nc");
  E.WMVScroll(scTrack, 2);
  ASSERT_EQ(E.TopRow(), 2);
  Place(2, 0);
  Key(VK_NEXT);
  EXPECT_EQ(E.TopRow(), 2);
  EXPECT_EQ(E.CaretRow(), 2);
}

TEST_F(KeysTest, CompositionMoveWaitsForTheRepeatingKeysRelease) {
  SetText(Numbered(100));
  B->ClearLog();
  Key(VK_DOWN);
  EXPECT_EQ(LogCount("Ime "), 1);
  // After one Down the caret is on row 1, so the composition y is 2 (top margin) + 1 * 15 = 17.
  EXPECT_EQ(B->ImeY, 2 + 1 * 15);
  B->ClearLog();
  // Forty auto-repeated presses both move and scroll. The composition move is held back until the
  // key is released.
  for (int I = 0; I < 40; ++I) Key(VK_DOWN, 0, true);
  EXPECT_EQ(LogCount("Ime "), 0);  // neither caret moves nor scrolling move it meanwhile
  E.WMKeyUp(VK_DOWN, 0);
  ASSERT_EQ(LogCount("Ime "), 1);
  int X, Y;
  E.GetCaretPixelPos(X, Y);
  EXPECT_EQ(B->ImeX, X);
  EXPECT_EQ(B->ImeY, (E.CaretRow() - E.TopRow()) * E.RowPitch() + E.TopMargin());
  // 19 is the left margin, the caret's x at column 0. The cell is 8 wide and 15 high.
  EXPECT_EQ(B->Log.back(), "Ime 19," + std::to_string(B->ImeY) + " cell 8x15");
  E.WMKeyUp(VK_DOWN, 0);  // nothing is pending any more
  EXPECT_EQ(LogCount("Ime "), 1);
}

TEST_F(KeysTest, OnKeyDownSeesTheKeyFirstAndCanCancelIt) {
  SetText("abcdef\r\n");
  std::vector<int> Seen;
  // Each key is recorded as K * 10 + Shift before the handler changes it. Setting K to 0 swallows
  // the key, and replacing Home with End makes the editor act on End.
  E.OnKeyDown = [&](TObject*, int& K, int Shift) {
    Seen.push_back(K * 10 + Shift);
    if (K == VK_RIGHT) K = 0;
    if (K == VK_HOME) K = VK_END;
  };
  int Released = 0;
  E.OnKeyUp = [&](TObject*, int& K, int) { Released = K; };
  Key(VK_RIGHT, ssShift);
  // The swallowed Shift+Right neither moves the caret nor selects.
  EXPECT_EQ(E.CaretCol(), 0);
  EXPECT_FALSE(E.Selected());
  Key(VK_HOME);
  // Home acted as End: column 6, the end of "abcdef".
  EXPECT_EQ(E.CaretCol(), 6);
  E.WMKeyUp(VK_HOME, 0);
  // Seen holds the keys as pressed, not as the handler rewrote them.
  EXPECT_EQ(Seen, (std::vector<int>{VK_RIGHT * 10 + ssShift, VK_HOME * 10}));
  // OnKeyUp receives the released key, Home.
  EXPECT_EQ(Released, VK_HOME);
}

}  // namespace

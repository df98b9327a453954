// Without wrapping a row may be far wider than the window: the caret reaches its end and the
// horizontal range lets the view scroll to it.
#include "editor_test_support.h"

namespace {

class LongRowsTest : public EditorTest {
 protected:
  LongRowsTest() { Focus(); }
  void Key(int K, int Shift = 0) { E.WMKeyDown(K, Shift, false); }
};

TEST_F(LongRowsTest, TheCaretReachesTheEndOfAWideRow) {
  struct Case {
    const char* What;
    std::string Row;
    int Width;  // columns
  } Cases[] = {
      {"single-byte characters", std::string(3000, 'a'), 3000},
      {"double-byte characters", [] {
         std::string S;
         for (int I = 0; I < 1500; ++I) S += DB;
         return S;
       }(), 3000},
      {"TABs", std::string(400, '\t') + "a", 400 * 8 + 1},
      {"a little past the old limit", std::string(1075, 'b'), 1075},
  };
  for (const Case& C : Cases) {
    SetText("short\r\n" + C.Row + "\r\nlast\r\n");
    EXPECT_GE(E.MaxLeftCol() + E.ColsPerPage(), C.Width) << C.What << ": the horizontal range";
    E.SetCaretRow(1);
    E.SetCaretCol(0);
    Key(VK_END);
    EXPECT_EQ(E.CaretCol(), C.Width) << C.What;
    // the caret is in view
    EXPECT_LE(E.LeftCol(), E.CaretCol()) << C.What;
    EXPECT_LT(E.CaretCol(), E.LeftCol() + E.ColsPerPage()) << C.What;
    E.WMChar('X', 0);
    EXPECT_EQ(E.RowText(1), C.Row + "X") << C.What << ": typing lands at the end";
    // and back to the start
    Key(VK_HOME, ssCtrl);
    EXPECT_EQ(E.LeftCol(), 0) << C.What;
  }
}

TEST_F(LongRowsTest, ASelectionFarRightHoldsItsText) {
  SetText(std::string(2000, 'a') + "needle" + std::string(500, 'a') + "\r\n");
  E.SetSelStart(2000);
  E.SetSelLength(6);
  EXPECT_EQ(E.GetSelText(), "needle");
  E.WMChar('N', 0);
  EXPECT_EQ(E.Lines().Text(), std::string(2000, 'a') + "N" + std::string(500, 'a') + "\r\n");
}

TEST_F(LongRowsTest, TheHorizontalRangeFollowsTheWidestRow) {
  SetText("abc\r\n");
  const int Base = E.MaxLeftCol();
  // a long row typed or pasted widens it at once
  E.SetCaretRow(0);
  E.SetCaretCol(3);
  E.SetSelTextBuf((std::string(5000, 'z') + "\r\nq").c_str());
  EXPECT_GE(E.MaxLeftCol() + E.ColsPerPage(), 5003);
  // a text loaded afresh is counted again
  SetText("abc\r\n");
  EXPECT_EQ(E.MaxLeftCol(), Base);
  // the scroll bar's end shows the row's end
  SetText(std::string(4000, 'y') + "\r\n");
  E.WMHScroll(scBottom, 0);
  EXPECT_GT(E.LeftCol() + E.ColsPerPage(), 4000);
  // with wrapping no row is wider than the wrap edge: the old range stays
  E.SetWordWrap(true);
  EXPECT_EQ(E.MaxLeftCol(), Base);
}

}  // namespace

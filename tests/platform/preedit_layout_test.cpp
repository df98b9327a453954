// The composition's layout keeps every cell of it inside the window.
#include "platform/preedit_layout.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Each piece is written as "From-To@X,Y " with a trailing space, so an empty piece list gives ""
// and a whole layout compares as one string.
std::string Dump(const std::vector<TPreeditPiece>& Pieces) {
  std::ostringstream Out;
  for (const TPreeditPiece& P : Pieces)
    Out << P.From << "-" << P.To << "@" << P.X << "," << P.Y << " ";
  return Out.str();
}

// Kana(N) is N copies of the double-byte character 0x82 0xA0, which is 2N bytes and 2N cells wide.
std::string Kana(int N) {
  std::string S;
  for (int I = 0; I < N; ++I) S += "\x82\xa0";
  return S;
}

TEST(PreeditLayout, TheWholeCompositionStaysInTheWindow) {
  // cells 8 wide, rows 16 apart, a window of 100 x 64 pixels (12 cells a row)
  struct Case {
    const char* What;
    std::string Bytes;
    int X, Y;
    const char* Want;
  } Cases[] = {
      {"fits at the caret", Kana(2), 16, 0, "0-4@16,0 "},
      {"ends at the right edge", Kana(2), 64, 16, "0-4@64,16 "},
      {"moved left by whole cells", Kana(3), 64, 16, "0-6@48,16 "},
      {"moved left from a cell off the grid", Kana(3), 63, 0, "0-6@47,0 "},
      {"as wide as the window", Kana(6), 80, 0, "0-12@0,0 "},
      {"wider than the window: on in the rows below", Kana(8), 56, 0,
       "0-4@56,0 4-16@0,16 "},
      {"a double-byte character is never cut", "a" + Kana(8), 56, 0,
       "0-5@56,0 5-17@0,16 "},
      {"at the bottom the rows move up", Kana(8), 56, 48, "0-4@56,32 4-16@0,48 "},
      {"nothing", "", 56, 0, ""},
  };
  // As an example, Kana(3) at x 64 is 6 cells, or 48 px, and would end at 112, past the 100 px
  // window. It moves left by two cells to 48 and ends at 96. For Kana(8) at x 56, 44 px leave room
  // for 5 cells, but only 4 bytes fit without cutting a character. Bytes 4-16 go to the next row
  // at x 0.
  for (const Case& C : Cases)
    EXPECT_EQ(Dump(LayOutPreedit(C.Bytes, C.X, C.Y, 8, 16, 100, 64)), C.Want) << C.What;
}

}  // namespace

// The printer's line layout on a recording surface: continuation at the sheet's edge without
// splitting a double-byte character, TAB stops, new sheets.
#include "platform/line_printer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using V = std::vector<std::string>;

// Every byte one unit wide, a double-byte character two; a TAB stop every 8 units; a sheet
// Width units wide and Height lines high.
class TSurface : public TPrintSurface {
 public:
  // Each TextOut is logged as "X,Y:text" and each NewPage as "page", so a case's whole layout
  // compares as one list of strings.
  TSurface(int Width, int Height) : FWidth(Width), FHeight(Height) {}
  int PageWidth() const override { return FWidth; }
  int PageHeight() const override { return FHeight; }
  int LineHeight() const override { return 1; }
  int AverageCharWidth() const override { return 1; }
  // Codes above 0xFF are double-byte characters and are two units wide. Measured counts the calls,
  // which shows whether widths are cached.
  int CharWidth(uint16_t Code) override {
    ++Measured;
    return Code > 0xFF ? 2 : 1;
  }
  void TextOut(int X, int Y, std::string_view Text) override {
    Log.push_back(std::to_string(X) + "," + std::to_string(Y) + ":" + std::string(Text));
  }
  void NewPage() override { Log.push_back("page"); }
  void EndDoc() override {}

  V Log;
  int Measured = 0;

 private:
  int FWidth, FHeight;
};

const std::string A = "\x82\xa0";  // one double-byte character

// For example, on a sheet 10 units wide, "abcdefghi" ends at 9. The next stop is 16, past the
// edge, so "z" goes on at 0 on the next line. A blank line writes nothing but still moves Y down.
TEST(LinePrinterTest, LayoutTable) {
  const struct {
    const char* Name;
    int Width, Height;
    V Lines;
    V Log;
  } Cases[] = {
      {"lines go down the sheet", 20, 10, {"ab", "", "cd"}, {"0,0:ab", "0,2:cd"}},
      {"a wide line goes on at the next line",
       4,
       10,
       {"abcdefghij"},
       {"0,0:abcd", "0,1:efgh", "0,2:ij"}},
      {"a double-byte character is never split",
       5,
       10,
       {"abcd" + A + "e"},
       {"0,0:abcd", "0,1:" + A + "e"}},
      {"a TAB goes to the next multiple of eight",
       40,
       10,
       {"a\tb", "12345678\tc", "\tx"},
       {"0,0:a", "8,0:b", "0,1:12345678", "16,1:c", "8,2:x"}},
      {"a TAB stop past the edge", 10, 10, {"abcdefghi\tz"}, {"0,0:abcdefghi", "0,1:z"}},
      {"a full sheet starts a new one",
       10,
       2,
       {"1", "2", "3", "4", "5"},
       {"0,0:1", "0,1:2", "page", "0,0:3", "0,1:4", "page", "0,0:5"}},
      {"continuation lines fill sheets too",
       2,
       2,
       {"abcdef"},
       {"0,0:ab", "0,1:cd", "page", "0,0:ef"}},
      {"a lone lead byte at the end is one character", 3, 5, {"ab\x82"}, {"0,0:ab\x82"}},
      {"a character wider than the sheet still goes out", 1, 5, {A + A}, {"0,0:" + A, "0,1:" + A}},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    TSurface S(C.Width, C.Height);
    TLinePrinter P(S);
    for (const auto& L : C.Lines) P.WriteLine(L);
    EXPECT_EQ(S.Log, C.Log);
  }
}

// A hundred identical lines hold only four distinct codes: a, b, c and the double-byte one.
// Exactly 4 measurements means widths are cached across lines, and 100 lines fit on one sheet 1000
// high.
TEST(LinePrinterTest, EachCharacterIsMeasuredOnce) {
  TSurface S(1000, 1000);
  TLinePrinter P(S);
  for (int I = 0; I < 100; ++I) P.WriteLine("abc" + A + "abc");
  EXPECT_EQ(S.Measured, 4);
  EXPECT_EQ(P.PrintedLines(), 100);
  EXPECT_EQ(P.Pages(), 1);
}

}  // namespace

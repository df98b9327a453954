// Columns, column maps, row accessors and the wrap rule.
#include <random>

#include "editor_test_support.h"

namespace {

using RowsTest = EditorTest;

TEST_F(RowsTest, ExpandTabsAndColumnMapAgree) {
  struct Case {
    std::string Row;
    int Tab;
    std::string Expanded, Map;
  } Cases[] = {
      {"abc", 8, "abc", "000"},
      {"", 8, "", ""},
      {"\t", 4, "    ", "0ttt"},
      {"ab\tc", 4, "ab  c", "000t0"},
      {"abcd\t", 4, "abcd    ", "00000ttt"},  // a TAB on a stop takes a whole stop
      {"abc\t", 4, "abc ", "0000"},
      {DB + "\tx", 4, DB + "  x", "120t0"},
      {"\x82\t", 4, "\x82\t", "12"},   // a lead byte takes the next byte whatever it is
      {"ab\x82", 8, "ab\x82", "000"},  // a lead byte with nothing after it is one column
  };
  for (const auto& C : Cases) {
    E.SetTabSpaceCount(C.Tab);
    EXPECT_EQ(E.ExpandTabs(C.Row), C.Expanded) << C.Row;
    EXPECT_EQ(E.GetColumnMap(C.Row), C.Map) << C.Row;
    EXPECT_EQ(E.GetColumnMap(C.Row).size(), E.ExpandTabs(C.Row).size()) << C.Row;
  }
}

TEST_F(RowsTest, ColToByteSkipsTabColumnsAndPadsBeyondTheEnd) {
  struct Case {
    std::string Map;
    int Col, Byte;
  } Cases[] = {
      {"000", 1, 1},   {"0ttt0", 0, 0}, {"0ttt0", 2, 0}, {"0ttt0", 3, 0}, {"0ttt0", 4, 1},
      {"0ttt0", 7, 4}, {"1200", 1, 1},  {"1200", 2, 2},  {"", 5, 5},      {"0t", 9, 8},
  };
  for (const auto& C : Cases)
    EXPECT_EQ(TEditor::ColToByte(C.Map, C.Col), C.Byte) << C.Map << " col " << C.Col;
}

TEST_F(RowsTest, RowAccessorsAreSafeOutsideTheList) {
  SetText("a\tb\r\nxyz");
  E.SetTabSpaceCount(4);
  EXPECT_EQ(E.GetRow(-1), "");
  EXPECT_EQ(E.GetRow(5), "");
  EXPECT_EQ(E.GetRowAttr(-1), raEndOfText);
  EXPECT_EQ(E.GetRowAttr(9), raEndOfText);
  EXPECT_EQ(E.RowWidth(0), 5);
  EXPECT_EQ(E.GetExpandedRow(0), "a   b");
  EXPECT_EQ(E.RowWidth(7), 0);
  int Attr, Count;
  std::string Text;
  E.GetLineText(7, -1, Attr, Count, Text);
  EXPECT_EQ(Attr, -1);
  EXPECT_EQ(Count, 0);
  EXPECT_EQ(Text, "");
}

TEST_F(RowsTest, GetLineTextTakesOneLineOrACountOfRows) {
  E.SetWordWrap(true);
  E.SetWrapByte(20);
  SetText(std::string(45, 'a') + "\r\nbb\r\n");
  ASSERT_EQ(E.Dump(), std::string(20, 'a') + "|1\n" + std::string(20, 'a') + "|1\naaaaa|0\nbb|0\n");
  int Attr, Count;
  std::string Text;
  E.GetLineText(1, -1, Attr, Count, Text);
  EXPECT_EQ(Count, 2);
  EXPECT_EQ(Attr, raHardBreak);
  EXPECT_EQ(Text, std::string(25, 'a') + "\r\n");
  E.GetLineText(2, 2, Attr, Count, Text);
  EXPECT_EQ(Text, "aaaaa\r\nbb\r\n");
  E.GetLineText(3, 5, Attr, Count, Text);  // cut to the end of the list
  EXPECT_EQ(Count, 1);
  EXPECT_EQ(Text, "bb\r\n");
}

struct WrapCase {
  const char* Name;
  std::string Text;
  std::string Dump;
};

TEST_F(RowsTest, WrapRuleAt63Columns) {
  E.SetWordWrap(true);
  E.SetWrapByte(63);
  E.SetTabSpaceCount(8);
  const std::string A62(62, 'a'), A61(61, 'a'), A63(63, 'a');
  const WrapCase Cases[] = {
      {"62 columns stay whole", A62, A62 + "|0\n"},
      {"63 columns give a full row and an empty one", A63, A63 + "|1\n|0\n"},
      {"a double-byte character on the edge moves down", A62 + DB, A62 + "|1\n" + DB + "|0\n"},
      {"a double-byte character that fits stays", A61 + DB, A61 + DB + "|1\n|0\n"},
      {"a lone lead byte on the edge moves down", A62 + "\x83", A62 + "|1\n\x83|0\n"},
      {"a lone lead byte before the edge stays", A61 + "\x83", A61 + "\x83|0\n"},
      {"a lead byte before a line break stays alone", A62 + "\x83\r\nb", A62 + "|1\n\x83|0\nb|0\n"},
      {"long lines are cut repeatedly", std::string(130, 'b'),
       std::string(63, 'b') + "|1\n" + std::string(63, 'b') + "|1\nbbbb|0\n"},
      {"a TAB over the cut stays whole", std::string(60, 'c') + "\tz",
       std::string(60, 'c') + "\t|1\nz|0\n"},
      {"each line is wrapped on its own", "x\r\n" + A63 + "\ny", "x|0\n" + A63 + "|1\n|0\ny|0\n"},
      {"empty text is one empty row", "", "|0\n"},
      {"a NUL byte is an ordinary byte", std::string("ab\0cd", 5), std::string("ab\0cd|0\n", 8)},
      {"a final line break adds no line", "ab\r\n", "ab|0\n"},
  };
  for (const auto& C : Cases) {
    TStringList Rows;
    E.WrapText(C.Text, Rows);
    std::string Got;
    for (int I = 0; I < Rows.Count(); ++I)
      Got += Rows.Ref(I) + "|" + std::to_string(Rows.GetObject(I)) + "\n";
    EXPECT_EQ(Got, C.Dump) << C.Name;
  }
}

TEST_F(RowsTest, WrapTextWithoutWordWrapKeepsLinesWhole) {
  TStringList Rows;
  E.WrapText(std::string(300, 'q') + "\r\nr", Rows);
  ASSERT_EQ(Rows.Count(), 2);
  EXPECT_EQ(Rows.Ref(0).size(), 300u);
  EXPECT_EQ(Rows.GetObject(1), raHardBreak);
}

// Builds the expected rows of a text line by line with WrapText, the reference for RewrapAll.
std::string ExpectedRows(TEditor& E, const std::vector<std::string>& Lines, bool FinalBreak) {
  std::string Out;
  for (size_t I = 0; I < Lines.size(); ++I) {
    TStringList Rows;
    E.WrapText(Lines[I], Rows);
    for (int R = 0; R < Rows.Count(); ++R) {
      int Attr = static_cast<int>(Rows.GetObject(R));
      if (I + 1 == Lines.size() && R + 1 == Rows.Count() && !FinalBreak) Attr = raEndOfText;
      Out += Rows.Ref(R) + "|" + std::to_string(Attr) + "\n";
    }
  }
  return Out;
}

TEST_F(RowsTest, RewrapAllInPlaceMatchesTheWrapRuleForEveryWidth) {
  // Random lines of ASCII, double-byte characters and TABs; rewrapped through a sequence of
  // widths that grows, shrinks and mixes, each result compared with wrapping line by line.
  std::mt19937 Rng(7);
  std::vector<std::string> Lines;
  std::string Text;
  for (int I = 0; I < 300; ++I) {
    std::string L;
    int Len = static_cast<int>(Rng() % 160);
    for (int K = 0; K < Len; ++K) {
      int R = static_cast<int>(Rng() % 10);
      L += R < 6 ? std::string(1, static_cast<char>('a' + R)) : R < 9 ? DB : "\t";
    }
    Lines.push_back(L);
    Text += L + (I + 1 < 300 ? "\r\n" : "");
  }
  TTempDir Dir;
  E.Lines().LoadFromFile(Dir.File("mixed.txt", Text));  // no final line break
  // rows written one by one own their bytes; loaded rows live in the list's store
  for (int I = 0; I + 1 < static_cast<int>(Lines.size()); I += 7) E.Lines().Put(I, Lines[I]);
  E.SetWordWrap(true);
  for (int W : {63, 20, 21, 100, 250, 37, 38, 63}) {
    E.SetWrapByte(W);
    if (W == 100) {  // joined and cut again
      E.SetWordWrap(false);
      ASSERT_EQ(E.Lines().Text(), Text);
      E.SetWordWrap(true);
    }
    if (W == 37) E.Lines().Put(3, Lines[3]);  // an owned line among wrapped ones
    ASSERT_EQ(E.Dump(), ExpectedRows(E, Lines, false)) << "WrapByte " << W;
    ASSERT_EQ(E.Lines().Text(), Text) << "WrapByte " << W;
  }
  for (int T : {4, 2, 8}) {
    E.SetTabSpaceCount(T);
    E.RewrapAll();
    ASSERT_EQ(E.Dump(), ExpectedRows(E, Lines, false)) << "TabSpaceCount " << T;
  }
}

TEST_F(RowsTest, WrapOffAndOnAgainGivesTheSameRows) {
  E.SetWrapByte(20);
  SetText(std::string(50, 'x') + "\r\n" + DB + std::string(40, 'y') + "\r\nshort");
  E.SetWordWrap(true);
  const std::string Wrapped = E.Dump();
  E.SetWordWrap(false);
  EXPECT_EQ(E.Dump(), std::string(50, 'x') + "|0\n" + DB + std::string(40, 'y') + "|0\nshort|0\n");
  E.SetWordWrap(true);
  EXPECT_EQ(E.Dump(), Wrapped);
}

TEST_F(RowsTest, RewrapLineResplitsOnlyFromTheEditedRow) {
  E.SetWordWrap(true);
  E.SetWrapByte(20);
  SetText(std::string(30, 'a') + "\r\nnext\r\n");
  ASSERT_EQ(E.Dump(), std::string(20, 'a') + "|1\n" + std::string(10, 'a') + "|0\nnext|0\n");
  EXPECT_EQ(E.RewrapLine(5, 0), 1);  // outside the list
  EXPECT_EQ(E.RewrapLine(2, 0), 1);  // narrow and not wrapped: nothing to do
  // an edit made row 1 too wide: it and the rest of its line are split again
  E.FRows->Put(1, std::string(25, 'b'));
  EXPECT_EQ(E.RewrapLine(1, 0), 2);
  EXPECT_EQ(E.Dump(),
            std::string(20, 'a') + "|1\n" + std::string(20, 'b') + "|1\nbbbbb|0\nnext|0\n");
  // an edit in the first row of a line leaves the rows above alone and joins what follows
  E.FRows->Put(0, std::string(5, 'c'));
  EXPECT_EQ(E.RewrapLine(0, 0), 2);
  EXPECT_EQ(E.Dump(),
            "ccccc" + std::string(15, 'b') + "|1\n" + std::string(10, 'b') + "|0\nnext|0\n");
}

TEST_F(RowsTest, TrimRightBlankStopsAtTab) {
  EXPECT_EQ(TEditor::TrimRightBlank("ab  \x01 "), "ab");
  EXPECT_EQ(TEditor::TrimRightBlank("ab\t  "), "ab\t");
  EXPECT_EQ(TEditor::TrimRightBlank("   "), "");
}

TEST_F(RowsTest, TextLengthCountsLineBreaks) {
  SetText("ab\r\ncde");
  EXPECT_EQ(E.GetTextLen(), 9);  // SetText always ends with a line break
  E.Lines().Delete(1);
  E.Lines().Add("cde");
  EXPECT_EQ(E.GetTextLen(), 9);
  E.Lines().Delete(1);
  EXPECT_EQ(E.Lines().Text(), "ab\r\n");
}

}  // namespace

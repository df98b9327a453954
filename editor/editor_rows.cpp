// Columns, column maps and the range-safe row accessors every other editor operation uses.
#include <algorithm>

#include "editor/editor.h"
#include "editor/editor_columns.h"

// Copies S with each TAB replaced by spaces up to the next multiple of FTabSpaceCount, counted in
// output bytes; with FTabSpaceCount 4, "ab\tc" meets the TAB at size 2 and gets 4 - 2 % 4 = 2
// spaces, giving "ab  c".
std::string TEditor::ExpandTabs(const std::string& S) const {
  // A row without a TAB comes back as it is.
  if (S.find('\t') == std::string::npos) return S;
  std::string Out;
  // The reserve is only an estimate: a row with many TABs still grows past it.
  Out.reserve(S.size() + static_cast<size_t>(FTabSpaceCount) * 4);
  for (size_t I = 0; I < S.size(); ++I) {
    char B = S[I];
    // A lead byte takes its partner unexamined, so a trail byte equal to a TAB is never expanded;
    // a lead byte at the row's end is copied alone.
    if (IsDBCSLeadByte(B)) {
      Out += B;
      if (I + 1 < S.size()) Out += S[++I];
    } else if (B == '\t') {
      // Every byte so far made one column, so Out.size() is the TAB's column.
      Out.append(static_cast<size_t>(FTabSpaceCount - Out.size() % FTabSpaceCount), ' ');
    } else {
      Out += B;
    }
  }
  return Out;
}

// Builds one character per display column: '0' for a single byte or the first column of a TAB,
// "12" for a double-byte pair, 't' for each further TAB column. With tab 4, "a\tb" gives "0", then
// "00" plus 4 - 1 % 4 - 1 = 2 't', then "00tt0": five columns, like the expanded "a   b".
std::string TEditor::GetColumnMap(const std::string& S) const {
  std::string Map;
  Map.reserve(S.size() + 8);
  for (size_t I = 0; I < S.size(); ++I) {
    char B = S[I];
    // A lead byte at the very end has no partner: it takes one column, as ExpandTabs and the
    // painter count it, so the map stays as long as the expanded row.
    if (IsDBCSLeadByte(B) && I + 1 < S.size()) {
      Map += "12";
      ++I;
    } else {
      Map += '0';
      // The TAB's own '0' is already in Map, so Map.size() - 1 is its column.
      if (B == '\t')
        Map.append(static_cast<size_t>(FTabSpaceCount -
                                       static_cast<int>((Map.size() - 1) % FTabSpaceCount) - 1),
                   't');
    }
  }
  return Map;
}

// Subtracts the 't' columns at or before Col. With map "00tt0", column 4 gives 4 - 2 = 2 ('b'),
// and column 3, inside the TAB, gives 1 (the TAB). Columns past the map's end add one byte each:
// column 7 gives 5.
int TEditor::ColToByte(const std::string& Map, int Col) {
  int Tabs = 0;
  const int Last = std::min(Col, static_cast<int>(Map.size()) - 1);
  for (int I = 0; I <= Last; ++I)
    if (Map[static_cast<size_t>(I)] == 't') ++Tabs;
  return Col - Tabs;
}

// Column 0 and columns outside the map give false.
bool TEditor::IsTrailByte(const std::string& Map, int C) {
  return C >= 1 && C < static_cast<int>(Map.size()) && Map[static_cast<size_t>(C)] == '2';
}

bool TEditor::IsSingleByte(const std::string& Map, int C) {
  return C >= 1 && C < static_cast<int>(Map.size()) && Map[static_cast<size_t>(C)] == '0';
}

// A copy of the row; rows out of range give an empty string.
std::string TEditor::GetRow(int Row) const { return std::string(RowView(Row)); }

std::string_view TEditor::RowView(int Row) const {
  if (Row < 0 || Row >= FRows->Count()) return std::string_view();
  return FRows->View(Row);
}

// Rows out of range report raEndOfText, so a walk past the last row sees the end of the text.
int TEditor::GetRowAttr(int Row) const {
  if (Row < 0 || Row >= FRows->Count()) return raEndOfText;
  return static_cast<int>(FRows->GetObject(Row));
}

std::string TEditor::GetExpandedRow(int Row) const { return ExpandTabs(GetRow(Row)); }

int TEditor::RowWidth(int Row) const {
  const std::string_view S = RowView(Row);
  return ColumnWidth(S.data(), S.size(), FTabSpaceCount);
}

// With Count -1, takes the logical line from Row through the following raWrapped rows; otherwise
// takes Count rows, cut at the last row. Rows are joined with CR LF only after raHardBreak rows. A
// bad Row or Count gives empty Text, RowCount 0 and Attr -1.
void TEditor::GetLineText(int Row, int Count, int& Attr, int& RowCount, std::string& Text) const {
  Text.clear();
  const int N = FRows->Count();
  if (Row < 0 || Row >= N || Count == 0 || Count < -1) {
    RowCount = 0;
    Attr = -1;
    return;
  }
  int Last = Row;
  if (Count == -1) {
    while (Last < N - 1 && FRows->GetObject(Last) == raWrapped) ++Last;
  } else {
    Last = std::min(N - 1, Row + Count - 1);
  }
  // Two passes, so Text is reserved once.
  size_t Len = 0;
  for (int I = Row; I <= Last; ++I)
    Len += FRows->View(I).size() + (FRows->GetObject(I) == raHardBreak ? 2 : 0);
  Text.reserve(Len);
  for (int I = Row; I <= Last; ++I) {
    Text += FRows->View(I);
    if (FRows->GetObject(I) == raHardBreak) Text += "\r\n";
  }
  RowCount = Last - Row + 1;
  // Attr tells how the span ends: raWrapped only when Count or the last row cut it short.
  Attr = static_cast<int>(FRows->GetObject(Last));
}

// Drops trailing bytes at or below 0x20, CR and LF among them, but stops at a TAB: "ab \t \r"
// gives "ab \t".
std::string TEditor::TrimRightBlank(const std::string& S) {
  size_t End = S.size();
  while (End > 0 && static_cast<unsigned char>(S[End - 1]) <= 0x20 && S[End - 1] != '\t') --End;
  return S.substr(0, End);
}

// Counts the text as GetLineText joins it: row bytes plus 2 per raHardBreak row, capped at
// 0x7FFFFFFF.
int TEditor::GetTextLen() const {
  size_t Len = 0;
  for (int I = 0, N = FRows->Count(); I < N; ++I)
    Len += FRows->View(I).size() + (FRows->GetObject(I) == raHardBreak ? 2 : 0);
  return static_cast<int>(std::min<size_t>(Len, 0x7FFFFFFF));
}

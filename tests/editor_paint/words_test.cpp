// Cutting rows into words and whole characters out of words.
#include "paint_test_support.h"

namespace {

struct TDeleteCase {
  std::string S;
  int Pos, Count;
  std::string After;
  int Deleted;
};

TEST_F(PaintTest, DeleteCharsKeepsDoubleByteCharactersWhole) {
  const std::string K = "\x8a\x9f";  // a kanji whose trail byte is also a lead-byte value
  const std::vector<TDeleteCase> Cases = {
      {"abcdef", 2, 3, "aef", 3},
      {"abcdef", 5, 10, "abcd", 2},         // cut to the end
      {"abc", 0, 2, "abc", 0},              // before the start
      {"abc", 4, 1, "abc", 0},              // after the end
      {"abc", 2, 0, "abc", 0},              // nothing to delete
      {"a" + DB + "b", 1, 2, DB + "b", 1},  // ends on a lead byte: that character stays
      {"a" + DB + "b", 3, 2, "a" + DB, 1},  // starts on a trail byte: that character stays
      {"a" + DB + "b", 2, 2, "ab", 2},      // exactly the character
      {K + K + "x", 3, 1, K + K + "x", 0},  // a lead byte in lead position: stays
      {K + K + "x", 2, 3, K + "x", 2},      // "\x9f" is a trail byte here, not a lead
      {"ab\x82", 3, 1, "ab", 1},            // a lone lead byte at the end is one character
  };
  for (auto C : Cases) {
    std::string S = C.S;
    EXPECT_EQ(E.DeleteChars(S, C.Pos, C.Count), C.Deleted) << C.S << " " << C.Pos << "," << C.Count;
    EXPECT_EQ(S, C.After) << C.S << " " << C.Pos << "," << C.Count;
  }
}

std::vector<std::string> Words(TPaintEditor& E, const std::string& S) {
  E.SplitWords(S);
  std::vector<std::string> Out;
  for (int I = 0; I < E.FWords->Count(); ++I)
    Out.push_back(E.FWords->Ref(I) + (E.FWords->GetObject(I) ? "*" : ""));
  return Out;
}

TEST_F(PaintTest, SplitWordsMarksReserveWordsIgnoringCase) {
  TStringList L;
  L.Add("if");
  L.Add("Then");
  E.SetReserveWordList(L);
  using V = std::vector<std::string>;
  EXPECT_EQ(Words(E, ""), V{""});
  EXPECT_EQ(Words(E, "IF a=b then"), (V{"IF*", " ", "a", "=", "b", " ", "then*"}));
  EXPECT_EQ(Words(E, "x" + DB + "y, z"), (V{"x" + DB + "y", ",", " ", "z"}));
  E.SetDelimDBCS(true);
  EXPECT_EQ(Words(E, "x" + DB + DB + "y"), (V{"x", DB + DB, "y"}));
}

}  // namespace

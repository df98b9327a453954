// Tests of the pattern preprocessor and the fuzzy-character dictionary it rewrites with.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/codepage.h"
#include "regexp/fuzzy_char_table.h"
#include "regexp/re_preprocessor.h"

namespace {

// Test patterns are written in UTF-8 and converted to CP932, the encoding the preprocessor works
// on.
std::string Sj(const std::string& Utf8) { return Utf8ToCp932(Utf8); }

// Runs the preprocessor on a CP932 pattern as the matching component does.
std::string Processed(TREPreProcessor& P, const std::string& Pattern) {
  // SetText must come before Run, and the rewritten pattern is read back afterwards.
  P.SetText(Pattern);
  P.Run();
  return P.ProcessedRegExp();
}

// The fixture registers the built-in fuzzy dictionary and turns the fuzzy pass on, so each test
// here sees literal characters rewritten.
class FuzzyPreProcessorTest : public testing::Test {
 protected:
  FuzzyPreProcessorTest() {
    P.FuzzyCharDicList().push_back(&FuzzyCharDic);
    P.SetUseFuzzyCharDic(true);
  }
  TREPreProcessor P;
};

// A literal character becomes a group of its dictionary row; class contents, ".", "^" and "$" stay
// as they are, and a character with no row, like 漢, is untouched. Multi-character entries such as
// ヴァ match as one unit, a postfix mark ends the run so the character before it is grouped alone,
// and an empty member gives an empty alternative, as with ー.
TEST_F(FuzzyPreProcessorTest, RewritesLiteralCharacters) {
  // Patterns and results in UTF-8 for reading; both go through CP932.
  const std::vector<std::pair<std::string, std::string>> Cases = {
      {"abc", "(Ａ|ａ|A|a)(Ｂ|ｂ|B|b)(Ｃ|ｃ|C|c)"},
      {"が*", "(が|ガ|ｶﾞ|か゛|カ゛)*"},
      {"ヴァ", "(ば|バ|ﾊﾞ|は゛|ハ゛|ヴァ|う゛ぁ|ウ゛ァ|ｳﾞｧ)"},
      {"ヴェ", "(ぶ|ブ|ﾌﾞ|ふ゛|フ゛|ヴ|ウ゛|う゛|ｳﾞ)(え|エ|ｴ|ぇ|ェ|ｪ)"},
      {"ー", "(ー|～|ｰ|)"},
      {"[ab]", "[ab]"},
      {"[^a]", "[^a]"},
      {"[a-z]x", "[a-z](Ｘ|ｘ|X|x)"},
      {"\\.", "(｡|\\.|。|．)"},
      {"\\\\", "(\\\\|￥)"},
      {"\\x41", "(Ａ|ａ|A|a)"},  // escapes count by their decoded code
      {"漢", "漢"},
      {"ｶﾞ", "(が|ガ|ｶﾞ|か゛|カ゛)"},
      {"ｶ", "(か|カ|ｶ)"},
      {"う゛ぁ", "(ば|バ|ﾊﾞ|は゛|ハ゛|ヴァ|う゛ぁ|ウ゛ァ|ｳﾞｧ)"},
      {"う゛*ぁ",
       "(ぶ|ブ|ﾌﾞ|ふ゛|フ゛|ヴ|ウ゛|う゛|ｳﾞ)*(あ|ア|ｱ|ぁ|ァ|ｧ)"},  // the star ends the run
      {"(a|b)", "((Ａ|ａ|A|a)|(Ｂ|ｂ|B|b))"},
      {"^a.$", "^(Ａ|ａ|A|a).$"},
      {"1", "(1|１|一|①|Ⅰ|壱)"},
      {",", "(,|､|、|，)"},
      {"\"", "(\"|”)"},
      {"\\(", "(\\(|（)"},
      {"　", "(　| )"},
      {"", ""},
  };
  // The output is converted back to UTF-8 so that it can be compared with the readable
  // expectations.
  for (const auto& [Pattern, Expected] : Cases)
    EXPECT_EQ(Cp932ToUtf8(Processed(P, Sj(Pattern))), Expected) << Pattern;
}

// "[a" fails at 3, the end; "ab\\" fails at 4, past the lone backslash; "[z-a]" fails at 5, in the
// reversed range.
TEST_F(FuzzyPreProcessorTest, ScannerErrorsPropagate) {
  const std::vector<std::pair<std::string, int>> Cases = {{"[a", 3}, {"ab\\", 4}, {"[z-a]", 5}};
  for (const auto& [Pattern, Pos] : Cases) {
    try {
      Processed(P, Pattern);
      ADD_FAILURE() << "no error for " << Pattern;
    } catch (const ERegExpParser& E) {
      EXPECT_EQ(E.ErrorPos, Pos) << Pattern;
    }
  }
  // The next pattern starts afresh, outside any class.
  EXPECT_EQ(Processed(P, "a]"), Sj("(Ａ|ａ|A|a)]"));
}

// With both passes off, the text comes back as given, even text that would not scan. Turning on
// the synonym pass, with no dictionary, makes it scan, so broken patterns throw and a NUL cuts the
// pattern short.
TEST(PreProcessorTest, FlagsOffOrSynonymsAloneLeaveThePatternByteForByte) {
  const std::vector<std::string> Patterns = {
      "abc", "[a-z]+\\.", Sj("が*[^漢]"), "\\x41|\\101", std::string("a\0b", 3), "[z-a", "\x82"};
  TREPreProcessor P;
  P.FuzzyCharDicList().push_back(&FuzzyCharDic);
  for (const auto& Pattern : Patterns) EXPECT_EQ(Processed(P, Pattern), Pattern);
  P.SetUseSynonymDic(true);
  for (const auto& Pattern : Patterns) {
    if (Pattern == "[z-a" || Pattern == "\x82") continue;  // scanned, so these fail
    // A NUL byte ends a pattern for the scanner, so the pass keeps only what comes before.
    const std::string Scanned = Pattern.substr(0, Pattern.find('\0'));
    EXPECT_EQ(Processed(P, Pattern), Scanned) << Pattern;
  }
}

// A synonym group replaces a whole run of literal characters; a run broken by a postfix mark, or
// one inside a class, is left as it is.
TEST(PreProcessorTest, SynonymDictionary) {
  const TREDictionary Colours = {{"grey", "gray"}, {"colour", "color"}};
  TREPreProcessor P;
  P.SynonymDicList().push_back(&Colours);
  P.SetUseSynonymDic(true);
  EXPECT_EQ(Processed(P, "color"), "(colour|color)");
  EXPECT_EQ(Processed(P, "colou?r"), "colou?r");  // the mark ends the run early
  EXPECT_EQ(Processed(P, "a colour of grey"), "a (colour|color) of (grey|gray)");
  EXPECT_EQ(Processed(P, "[color]"), "[color]");

  // The fuzzy pass runs over the synonym pass's result.
  P.FuzzyCharDicList().push_back(&FuzzyCharDic);
  // Here "yz" first becomes "(x|yz)" through Small, and then each of x, y and z gets its fuzzy
  // group, giving the nested result below.
  P.SetUseFuzzyCharDic(true);
  const TREDictionary Small = {{"x", "yz"}};
  P.SynonymDicList() = {&Small};
  EXPECT_EQ(Cp932ToUtf8(Processed(P, "yz")), "((Ｘ|ｘ|X|x)|(Ｙ|ｙ|Y|y)(Ｚ|ｚ|Z|z))");
}

// Dictionaries are tried in list order, and within one the first matching group wins, so "abab"
// takes "ab" from First before "a" alone. The empty member in Empty never matches, so "q" gets
// "(|q)".
TEST(PreProcessorTest, EarlierDictionaryAndGroupWin) {
  const TREDictionary First = {{"ab", "AB"}, {"a", "A"}};
  const TREDictionary Second = {{"b", "B"}};
  const TREDictionary Empty = {{"", "q"}};  // an empty member never matches
  TREPreProcessor P;
  P.SynonymDicList() = {&Empty, &First, &Second};
  P.SetUseSynonymDic(true);
  EXPECT_EQ(Processed(P, "abab"), "(ab|AB)(ab|AB)");
  EXPECT_EQ(Processed(P, "ba"), "(b|B)(a|A)");
  EXPECT_EQ(Processed(P, "q"), "(|q)");
  EXPECT_EQ(Processed(P, "a*b"), "(a|A)*(b|B)");
}

// StartPos is 1-based and EndPos lies one past the token, so joining the substrings of every token
// but the final retk_End gives back the pattern exactly. The end token carries zero in all four
// fields.
TEST(PreProcessorTest, TokenTextsRebuildThePattern) {
  const std::vector<std::string> Patterns = {
      "", "a", "(a|b)*c+d?", Sj("[^あ-ん]x\\x41\\101.$^"), "[a-]\\]", "\\" + Sj("漢") + "\\\\"};
  TREPreProcessor P;
  for (const auto& Pattern : Patterns) {
    P.SetText(Pattern);
    P.MakeTokenList();
    const auto& List = P.TokenList();
    ASSERT_FALSE(List.empty());
    const TRETokenInfo& Last = List.back();
    EXPECT_EQ(Last.Kind, retk_End);
    EXPECT_EQ(Last.StartPos + Last.EndPos + Last.Symbol + Last.Symbol2, 0);
    std::string Joined;
    for (size_t K = 0; K + 1 < List.size(); ++K)
      Joined += Pattern.substr(List[K].StartPos - 1, List[K].EndPos - List[K].StartPos);
    EXPECT_EQ(Joined, Pattern);
  }
}

// The CP932 dictionary has one group per table row, 145 in all, each with at least two members.
// Round trips in both directions catch any character that CP932 cannot hold.
TEST(FuzzyCharTableTest, EveryMemberConvertsExactly) {
  ASSERT_EQ(FuzzyCharDic.size(), 145u);
  for (int Row = 0; Row < FuzzyCharTableRows; ++Row) {
    const TREDicGroup Utf8Members = SplitDicRow(FuzzyCharTable[Row]);
    const TREDicGroup& Members = FuzzyCharDic[static_cast<size_t>(Row)];
    ASSERT_EQ(Members.size(), Utf8Members.size()) << "row " << Row + 1;
    ASSERT_GE(Members.size(), 2u) << "row " << Row + 1;
    for (size_t K = 0; K < Members.size(); ++K) {
      // A round trip through CP932 that gives back the text proves nothing became '?'.
      EXPECT_EQ(Cp932ToUtf8(Members[K]), Utf8Members[K]) << "row " << Row + 1;
      EXPECT_EQ(Utf8ToCp932(Utf8Members[K]), Members[K]) << "row " << Row + 1;
    }
  }
}

// The row numbers here count from 1, hence Row - 1. These rows hold a comma, a quote, a backslash
// or an empty last member.
TEST(FuzzyCharTableTest, RowsThatNeedQuotingOrEndEmpty) {
  const std::vector<std::pair<int, TREDicGroup>> Rows = {
      {1, {"Ａ", "ａ", "A", "a"}},
      {37, {"　", " "}},
      {39, {"\"", "”"}},
      {49, {"ー", "～", "ｰ", ""}},
      {58, {"?", "？"}},
      {61, {"\\", "￥"}},
      {69, {",", "､", "、", "，"}},
      {80, {"じ", "ジ", "ｼﾞ", "し゛", "シ゛", "ぢ", "ヂ", "ﾁﾞ", "ち゛", "チ゛"}},
      {145, {"ﾟ", "゜"}},
  };
  for (const auto& [Row, Members] : Rows)
    EXPECT_EQ(SplitDicRow(FuzzyCharTable[Row - 1]), Members) << "row " << Row;
}

// Blanks around members are trimmed and empty members are kept; a quoted member may hold commas, a
// doubled quote stands for one quote, and an empty row gives no members.
TEST(FuzzyCharTableTest, SplitDicRow) {
  const std::vector<std::pair<std::string, TREDicGroup>> Cases = {
      {"a,b", {"a", "b"}},
      {"  a , b  ", {"a", "b"}},
      {"a,", {"a", ""}},
      {"a,,b", {"a", "", "b"}},
      {"\"x, y\",z", {"x, y", "z"}},
      {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
      {"\"\"", {""}},
      {"", {}},
  };
  for (const auto& [Row, Members] : Cases) EXPECT_EQ(SplitDicRow(Row), Members) << Row;
}

}  // namespace

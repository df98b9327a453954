// The matcher component: Match and Sub results, line marks, replacement rules, the cache
// and what errors leave behind.
#include "regexp/awkstr.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/codepage.h"
#include "regexp/re_parser.h"

namespace {

std::string J(const char* Utf8) { return Utf8ToCp932(Utf8); }

struct TMatchCase {
  std::string Pattern;
  std::string Text;
  int Start;
  int Length;
  TMatchCORE_LineSeparator Separator = mcls_CRLF;
};

void ExpectMatches(TAWKStr& A, const TMatchCase& C) {
  A.SetLineSeparator(C.Separator);
  A.SetRegExp(C.Pattern);
  int S = -1, L = -1;
  const int R = A.Match(C.Text, S, L);
  EXPECT_EQ(S, C.Start) << "pattern «" << C.Pattern << "» text «" << C.Text << "»";
  EXPECT_EQ(L, C.Length) << "pattern «" << C.Pattern << "» text «" << C.Text << "»";
  EXPECT_EQ(R, C.Start);
}

TEST(AWKStrTest, MatchTable) {
  const TMatchCase Cases[] = {
      {">[^>]+<", "<p>abc</p>", 3, 5},
      {">[^>]+<", J("<b>日本</b>"), 3, 6},
      {">[^>]+<", ">x<y<", 1, 5},
      {">[^>]+<", "<a>x\r\ny<b>", 0, 0},
      {">[^>]+<", "", 0, 0},
      {">[^>]+<", "abc", 0, 0},
      {"a*", "bbb", 1, 0},
      {"", "", 1, 0},
      {"", "abc", 1, 0},
      {"b", std::string("aa\0b", 4), 0, 0},
      {"^abc", "x\r\nabc", 4, 3},
      {"^abc", "xabc", 0, 0},
      {"abc$", "abc\r\nd", 1, 3},
      {"abc$", "abc\r\nd", 0, 0, mcls_LF},
      {"abc$", "abc\nd", 1, 3, mcls_LF},
      {"abc$", "abc\nd", 0, 0},
      {"^$", "x\r\n\r\ny", 4, 0},
      {"$", "abc", 4, 0},
      {"^", "abc", 1, 0},
      {"^b|c", "abc", 3, 1},
      {"^b|c", "a\nbc", 3, 1},
      {"a^b", "xa^b", 2, 3},
      {"x^y|x[A-z]z", "x^y", 1, 3},
      {"(a$)*b", "xa$b", 2, 3},
      {"ab|abcd|abc", "xabcde", 2, 4},
      {".+", "ab\r\ncd", 1, 2},
      {J("東京"), J("大東京都"), 3, 4},
      {"\\x82A0", J("かあ"), 3, 2},
      {"[" + J("ぁ-ん") + "]+", J("アいうエ"), 3, 4},
      // 表 is 0x95 0x5C: its second byte is never taken for a backslash, nor its first for «\x95».
      {"\\\\", J("表"), 0, 0},
      {"\\\\", J("表\\"), 3, 1},
      {"\\x95", J("表"), 0, 0},
      {"[^a]", J("表x"), 1, 2},
      // A lead byte at the very end is read as a one-byte character.
      {".", "\x82", 1, 1},
      {"a.", "a\x82", 1, 2},
      // A pattern character with code 0 never matches; a closure over it ends at the end.
      {"a\\x00*", "a", 1, 1},
      {"a\\x00", "a", 0, 0},
      {"(\\x00)*$", "ab", 3, 0},
      // A negated class from which nothing remains matches no character.
      {"a[^\\x01-\\xFCFC]b", "axb", 0, 0},
      {"a[^\\x01-\\xFCFC]*b", "xab", 2, 2},
      // A line tail is found where the walk passes the separator, not only where it dies.
      {"a$|a\\rx", "a\ry", 1, 1},
      {"a$|a\\rx", "a\rx", 1, 3},
  };
  TAWKStr A;
  for (const auto& C : Cases) ExpectMatches(A, C);
}

TEST(AWKStrTest, HtmlTagStrippingSteps) {
  TAWKStr A;
  A.SetRegExp(">[^>]+<");
  std::string Text = "<p>abc</p>";
  EXPECT_TRUE(A.Sub("hhhu", Text));
  EXPECT_EQ(Text, "<phhhu/p>");
  int S = -1, L = -1;
  EXPECT_EQ(A.Match(Text, S, L), 0);
  EXPECT_EQ(S, 0);
  EXPECT_EQ(L, 0);
  EXPECT_FALSE(A.Sub("hhhu", Text));
  EXPECT_EQ(Text, "<phhhu/p>");
  std::string Empty;
  EXPECT_FALSE(A.Sub("x", Empty));
}

TEST(AWKStrTest, SubReplacements) {
  struct {
    const char* Replacement;
    std::string Result;
  } const Cases[] = {
      {"[&]", "x[abc]y"}, {"\\&", "x&y"},         {"a\\tb", "xa\tby"}, {"\\\\&", "x&y"},
      {"\\x26", "xabcy"}, {"\\\\", "x\\y"},       {"&&", "xabcabcy"},  {"\\n", "x\ny"},
      {"", "xy"},         {"\\x82A0", J("xあy")}, {"\\101", "xAy"},    {"\\q", "xqy"},
  };
  TAWKStr A;
  A.SetRegExp("abc");
  for (const auto& C : Cases) {
    std::string Text = "xabcy";
    EXPECT_TRUE(A.Sub(C.Replacement, Text)) << C.Replacement;
    EXPECT_EQ(Text, C.Result) << C.Replacement;
  }
  // A double-byte replacement whose second byte is 0x5C keeps its bytes and the ampersand works.
  std::string Text = "xabcy";
  EXPECT_TRUE(A.Sub(J("表&"), Text));
  EXPECT_EQ(Text, J("x表abcy"));
}

TEST(AWKStrTest, EmptyMatchIsReplaced) {
  TAWKStr A;
  A.SetRegExp("a*");
  std::string Text = "bbb";
  EXPECT_TRUE(A.Sub("X", Text));
  EXPECT_EQ(Text, "Xbbb");
}

TEST(AWKStrTest, MalformedReplacementLeavesTheTextAlone) {
  TAWKStr A;
  A.SetRegExp("abc");
  for (const char* Bad : {"x\\", "\\xg", "\\"}) {
    std::string Text = "xabcy";
    EXPECT_THROW(A.Sub(Bad, Text), ERegExpParser) << Bad;
    EXPECT_EQ(Text, "xabcy") << Bad;
  }
  std::string Text = "xabcy";
  try {
    A.Sub("x\\", Text);
  } catch (const ERegExpParser& E) {
    EXPECT_STREQ(E.what(), REMsgNeedCharAfterBackslash);
  }
}

TEST(AWKStrTest, ProcessEscSeq) {
  TAWKStr A;
  EXPECT_EQ(A.ProcessEscSeq("a\\tb\\x82a0\\&"), "a\tb" + J("あ") + "&");
  EXPECT_EQ(A.ProcessEscSeq(J("表")), J("表"));
  EXPECT_THROW(A.ProcessEscSeq("a\\"), ERegExpParser);
}

TEST(AWKStrTest, ParseErrorResetsToTheEmptyPattern) {
  TAWKStr A;
  A.SetRegExp("x+");
  try {
    A.SetRegExp("(a");
    ADD_FAILURE() << "no error";
  } catch (const ERegExpParser& E) {
    EXPECT_STREQ(E.what(), "右(閉じ)括弧が必要です");
    EXPECT_EQ(E.ErrorPos, 3);
  }
  EXPECT_EQ(A.RegExp(), "");
  EXPECT_EQ(A.CurrentIndex(), 0);
  int S, L;
  EXPECT_EQ(A.Match("xyz", S, L), 1);
  EXPECT_EQ(L, 0);
  // The failed pattern left nothing in the cache.
  EXPECT_EQ(A.CacheCount(), 2);
}

TEST(AWKStrTest, ErrorWhilePreprocessingKeepsThePreviousPattern) {
  TAWKStr A;
  A.SetRegExp("b");
  A.SetUseFuzzyCharDic(true);
  EXPECT_THROW(A.SetRegExp("[a"), ERegExpParser);
  EXPECT_EQ(A.RegExp(), "b");
  int S, L;
  EXPECT_EQ(A.Match(J("aＢ"), S, L), 2);
  EXPECT_EQ(L, 2);

  TAWKStr Plain;
  Plain.SetRegExp("b");
  try {
    Plain.SetRegExp("[a");
    ADD_FAILURE() << "no error";
  } catch (const ERegExpParser& E) {
    EXPECT_STREQ(E.what(), REMsgNeedRBracket);
  }
  EXPECT_EQ(Plain.RegExp(), "");
  EXPECT_EQ(Plain.Match("ab", S, L), 1);
  EXPECT_EQ(L, 0);
}

TEST(AWKStrTest, HostilePatternsRaiseParserErrors) {
  TAWKStr A;
  const struct {
    std::string Pattern;
    const char* Message;
  } Cases[] = {
      {std::string(10000, '('), REMsgNestingTooDeep},
      // Only a pattern of hundreds of kilobytes still makes too large an automaton.
      {std::string(300000, 'a'), REMsgTooComplex},
      {"a\\xFFFD", REMsgReservedCode},
      {"[\\xFFFE-\\xFFFF]", REMsgReservedCode},
  };
  for (const auto& C : Cases) {
    A.SetRegExp("ok");
    try {
      A.SetRegExp(C.Pattern);
      ADD_FAILURE() << "no error for " << C.Pattern.substr(0, 20);
    } catch (const ERegExpParser& E) {
      EXPECT_STREQ(E.what(), C.Message);
    }
    EXPECT_EQ(A.RegExp(), "");
    EXPECT_EQ(A.CacheCount(), 2);  // the empty pattern and "ok"
  }
}

TEST(AWKStrTest, NestedPlusMatchesLikeOnePlus) {
  // Every "+" once generated its operand twice, so nesting doubled the NFA at each level
  // and the pattern was refused; glibc's matcher still cannot compile it.
  std::string NestedPlus = "a";
  for (int I = 0; I < 30; ++I) NestedPlus = "(" + NestedPlus + ")+";
  TAWKStr Nested, Plain;
  Nested.SetRegExp("x" + NestedPlus + "b");
  Plain.SetRegExp("xa+b");
  for (const char* Text : {"xab", "xb", "yxaaaab", "xaaaa", "xaxaab", ""}) {
    int S1 = 0, L1 = 0, S2 = 0, L2 = 0;
    Nested.Match(Text, S1, L1);
    Plain.Match(Text, S2, L2);
    EXPECT_EQ(S1, S2) << Text;
    EXPECT_EQ(L1, L2) << Text;
  }
}

TEST(AWKStrTest, FuzzyDictionary) {
  TAWKStr A;
  A.SetRegExp("abc");
  int S, L;
  EXPECT_EQ(A.Match(J("xＡＢＣ"), S, L), 0);
  A.SetUseFuzzyCharDic(true);
  EXPECT_TRUE(A.UseFuzzyCharDic());
  EXPECT_EQ(A.RegExp(), "abc");
  EXPECT_EQ(A.Match(J("xＡＢＣ"), S, L), 2);
  EXPECT_EQ(L, 6);
  EXPECT_EQ(A.Match(J("ａBc"), S, L), 1);
  EXPECT_EQ(L, 4);
  A.SetRegExp(J("が*"));
  EXPECT_EQ(A.Match(J("ｶﾞか゛ガx"), S, L), 1);
  EXPECT_EQ(L, 8);
  // The synonym pass changes nothing: no synonym dictionary is installed.
  A.SetUseFuzzyCharDic(false);
  A.SetUseSynonymDic(true);
  A.SetRegExp("abc");
  EXPECT_EQ(A.CachedPattern(A.CurrentIndex()), "abc");
}

TEST(AWKStrTest, CacheKeepsThirtyEntries) {
  TAWKStr A;
  EXPECT_EQ(A.CacheCount(), 1);
  EXPECT_EQ(A.CachedPattern(0), "");
  for (int I = 1; I <= 31; ++I) A.SetRegExp("p" + std::to_string(I));
  EXPECT_EQ(A.CacheCount(), 30);
  EXPECT_EQ(A.CachedPattern(0), "");
  EXPECT_EQ(A.CachedPattern(1), "p31");
  EXPECT_EQ(A.CachedPattern(29), "p3");
  // A hit does not move the entry.
  A.SetRegExp("p10");
  EXPECT_EQ(A.CurrentIndex(), 22);
  // The 2nd pattern was dropped, so it is compiled again and comes first.
  A.SetRegExp("p2");
  EXPECT_EQ(A.CurrentIndex(), 1);
  EXPECT_EQ(A.CachedPattern(1), "p2");
  EXPECT_EQ(A.CacheCount(), 30);
  EXPECT_EQ(A.CachedPattern(29), "p4");
  int S, L;
  EXPECT_EQ(A.Match("xp2", S, L), 2);
  // The empty pattern is entry 0.
  A.SetRegExp("");
  EXPECT_EQ(A.CurrentIndex(), 0);
}

TEST(AWKStrTest, OwnerFreesTheComponent) {
  TComponent Owner;
  auto* A = new TAWKStr(&Owner);
  EXPECT_EQ(Owner.ComponentCount(), 1);
  EXPECT_EQ(A->LineSeparator(), mcls_CRLF);
}

}  // namespace

// The fast searches against the per-start walks: on random patterns (line marks, classes,
// double-byte characters, the fuzzy dictionary) and random CP932 texts with CR, LF and
// awkward bytes, every match of a scan through the text must be the same.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "regexp/awkstr.h"
#include "regexp/re_dfa.h"
#include "regexp/re_fast_matcher.h"
#include "regexp/re_nfa.h"
#include "regexp/re_parser.h"
#include "regexp/re_preprocessor.h"

namespace {

std::string J(const char* Utf8) { return Utf8ToCp932(Utf8); }

class TRandomCase {
 public:
  explicit TRandomCase(uint32_t Seed) : FRandom(Seed) {
    // Pieces of text: ASCII, kana and kanji (表 ends in 0x5C, ソ too), half-width kana, line
    // ends, and a lead byte followed by LF, which the engine reads as one character.
    for (const char* U : {"a", "b", "c", "x", "@", " ", ">", "<", "\\", "\r\n", "\n", "\r"})
      FPieces.push_back(U);
    for (const char* U : {"あ", "ア", "表", "ソ", "東京", "東", "ｱ", "ｶﾞ", "Ａ", "ー"})
      FPieces.push_back(J(U));
    FPieces.push_back("\x81\n");
    FPieces.push_back("\x82");  // a lead byte before an ASCII byte
  }

  std::string Pattern() {
    std::string P;
    const int Alternatives = Pick(3) + 1;
    for (int I = 0; I < Alternatives; ++I) {
      if (I) P += '|';
      P += Term(0);
    }
    return P;
  }

  std::string Text() {
    std::string T;
    const int Pieces = Pick(4) == 0 ? Pick(400) : Pick(30);
    for (int I = 0; I < Pieces; ++I) T += FPieces[Pick(static_cast<int>(FPieces.size()))];
    if (Pick(8) == 0) T += '\x82';  // a lead byte as the last byte
    return T;
  }

  int Pick(int N) { return static_cast<int>(FRandom() % static_cast<uint32_t>(N)); }

 private:
  std::string Term(int Depth) {
    std::string P;
    const int Factors = Pick(4) + 1;
    for (int I = 0; I < Factors; ++I) {
      P += Primary(Depth);
      switch (Pick(6)) {
        case 0: P += '*'; break;
        case 1: P += '+'; break;
        case 2: P += '?'; break;
        default: break;
      }
    }
    return P;
  }

  std::string Primary(int Depth) {
    static const char* const Chars[] = {"a", "b", "c", "x", "@", " ", ">", "<", "\\\\", "\\n"};
    static const char* const Wide[] = {"あ", "ア", "表", "東京", "ｱ", "Ａ", "ー"};
    static const char* const Classes[] = {"[abc]",   "[^a]",     "[^@ ]",
                                          "[^>]",    "[a-c]",    "[^\\n]",
                                          "[ァ-ヶ]", "[^あ-ん]", "[\\x81\\x40-\\x9FFC]"};
    const int K = Pick(16);
    if (K < 6) return Chars[Pick(10)];
    if (K < 8) return J(Wide[Pick(7)]);
    if (K < 10) return J(Classes[Pick(9)]);
    if (K == 10) return ".";
    if (K == 11) return "^";
    if (K == 12) return "$";
    if (Depth < 2) {
      std::string G = "(" + Term(Depth + 1);
      while (Pick(3) == 0) G += "|" + Term(Depth + 1);
      return G + ")";
    }
    return "a";
  }

  std::mt19937 FRandom;
  std::vector<std::string> FPieces;
};

// Every match of a scan: each search starts where the previous match ended, one character
// on after an empty one.
std::vector<std::pair<int, int>> AllMatches(TAWKStr& A, const std::string& Text) {
  std::vector<std::pair<int, int>> Found;
  size_t From = 0;
  while (From <= Text.size()) {
    int S = 0, L = 0;
    if (A.Match(Text.substr(From), S, L) == 0) break;
    const size_t At = From + static_cast<size_t>(S - 1);
    Found.emplace_back(static_cast<int>(At), L);
    From = At + static_cast<size_t>(L);
    if (L == 0) {
      if (From >= Text.size()) break;
      From += (IsDBCSLeadByte(Text[From]) && From + 1 < Text.size()) ? 2 : 1;
    }
  }
  return Found;
}

TEST(FastSearchTest, SameMatchesAsThePerStartWalks) {
  TRandomCase Maker(4242);
  TAWKStr Fast, Slow;
  Slow.SetAccelerated(false);
  int Compared = 0;
  for (int N = 0; N < 3000; ++N) {
    const std::string Pattern = Maker.Pattern();
    const bool Fuzzy = Maker.Pick(5) == 0;
    const TMatchCORE_LineSeparator Sep = Maker.Pick(2) ? mcls_CRLF : mcls_LF;
    try {
      for (TAWKStr* A : {&Fast, &Slow}) {
        A->SetUseFuzzyCharDic(Fuzzy);
        A->SetLineSeparator(Sep);
        A->SetRegExp(Pattern);
      }
    } catch (const ERegExpParser& E) {
      ASSERT_STREQ(E.what(), REMsgTooComplex) << Pattern;
      continue;
    }
    for (int T = 0; T < 8; ++T) {
      const std::string Text = Maker.Text();
      ASSERT_EQ(AllMatches(Fast, Text), AllMatches(Slow, Text))
          << "pattern «" << Pattern << "» text «" << Text << "» fuzzy " << Fuzzy << " LF "
          << (Sep == mcls_LF);
      ++Compared;
    }
  }
  EXPECT_GT(Compared, 20000);
}

TEST(FastSearchTest, OnDemandDFAGivesTheSameMatches) {
  // The DFA made on demand (forced by a zero budget) against the one built in advance, and
  // again with a cache so small that it is dropped at almost every new state.
  TRandomCase Maker(777);
  TAWKStr Eager, OnDemand, Tiny;
  OnDemand.SetDFABudget({0, 0, 0});
  Tiny.SetDFABudget({0, 0, 0});
  Tiny.SetOnDemandCacheBytes(1);
  int Compared = 0, Resets = 0;
  for (int N = 0; N < 2000; ++N) {
    const std::string Pattern = Maker.Pattern();
    const bool Fuzzy = Maker.Pick(5) == 0;
    const TMatchCORE_LineSeparator Sep = Maker.Pick(2) ? mcls_CRLF : mcls_LF;
    for (TAWKStr* A : {&Eager, &OnDemand, &Tiny}) {
      A->SetUseFuzzyCharDic(Fuzzy);
      A->SetLineSeparator(Sep);
      A->SetRegExp(Pattern);
    }
    ASSERT_TRUE(OnDemand.CurrentOnDemand() && Tiny.CurrentOnDemand());
    for (int T = 0; T < 8; ++T) {
      const std::string Text = Maker.Text();
      const auto Expected = AllMatches(Eager, Text);
      const std::string Context = "pattern «" + Pattern + "» text «" + Text + "» fuzzy " +
                                  std::to_string(Fuzzy) + " LF " + std::to_string(Sep == mcls_LF);
      ASSERT_EQ(AllMatches(OnDemand, Text), Expected) << Context;
      ASSERT_EQ(AllMatches(Tiny, Text), Expected) << "tiny cache, " << Context;
      ++Compared;
    }
    Resets += Tiny.OnDemandCacheResets();
  }
  EXPECT_GT(Compared, 15000);
  EXPECT_GT(Resets, 1000);  // the tiny cache was really dropped, again and again
}

TEST(FastSearchTest, FuzzyAlternationsOnDemand) {
  // Long alternations of Japanese words with the fuzzy dictionary, on demand, against the
  // eager DFA with a budget large enough (slow to build, hence only a few patterns).
  static const char* const Words[] = {"かな",     "カタカナ", "ｶﾞｲﾄﾞ", "ヴァイオリン", "データ",
                                      "ことば",   "メモ",     "ーー",  "ぱぴぷ",       "ゆっくり",
                                      "テキスト", "ひらがな", "が",    "あいう",       "ﾃｷｽﾄ"};
  std::mt19937 Random(99);
  for (int N = 0; N < 3; ++N) {
    std::string Pattern;
    for (int I = 0; I < 150; ++I) {
      if (I) Pattern += '|';
      Pattern += J(Words[Random() % 15]);
      Pattern += J(Words[Random() % 15]);
    }
    TAWKStr OnDemand, Tiny, Eager;
    OnDemand.SetDFABudget({0, 0, 0});
    Tiny.SetDFABudget({0, 0, 0});
    Tiny.SetOnDemandCacheBytes(1);
    Eager.SetDFABudget({REMaxDFAStates, REMaxDFAWork, REMaxDFASetBytes});
    for (TAWKStr* A : {&OnDemand, &Tiny, &Eager}) {
      A->SetUseFuzzyCharDic(true);
      A->SetRegExp(Pattern);
    }
    EXPECT_TRUE(OnDemand.CurrentOnDemand());
    ASSERT_FALSE(Eager.CurrentOnDemand());
    for (int T = 0; T < 40; ++T) {
      std::string Text;
      for (int I = 0, Count = static_cast<int>(Random() % 60); I < Count; ++I)
        Text += Random() % 4 ? J(Words[Random() % 15]) : std::string(Random() % 2 ? "\r\n" : "x");
      const auto Expected = AllMatches(Eager, Text);
      ASSERT_EQ(AllMatches(OnDemand, Text), Expected) << "text «" << Text << "»";
      ASSERT_EQ(AllMatches(Tiny, Text), Expected) << "tiny cache, text «" << Text << "»";
    }
  }
}

TEST(FastSearchTest, LongLiteralOverTextThatRepeatsItsStart) {
  // Hundreds of walks stay alive at once here, so the forward pass gives way to the walks
  // from each start; built in advance and on demand alike.
  std::string Literal;
  for (int I = 0; I < 400; ++I) Literal += "abc";
  std::string Text;
  for (int I = 0; I < 1000; ++I) Text += "abc";
  TAWKStr Eager, OnDemand;
  OnDemand.SetDFABudget({0, 0, 0});
  for (TAWKStr* A : {&Eager, &OnDemand}) {
    A->SetRegExp(Literal + "d");
    int S = 0, L = 0;
    EXPECT_EQ(A->Match(Text + Literal + "d", S, L), 3001);
    EXPECT_EQ(L, 1201);
    EXPECT_EQ(A->Match(Text + Literal + "e", S, L), 0);
  }
  EXPECT_TRUE(OnDemand.CurrentOnDemand());
}

TEST(FastSearchTest, PrefilterKeepsCharacterBoundaries) {
  // 表 is 0x95 0x5C and ソ is 0x83 0x5C: the backslash inside them is no match, and the
  // 0x83 inside 0x82 0x83 (ペ... ) is not the start of a katakana.
  struct {
    const char* Pattern;
    std::string Text;
    int Start, Length;
  } const Cases[] = {
      {"\\\\x", J("表x表\\x"), 6, 2},
      {"[ァ-ヶ]+", "\x82\x83\x41" + J("カタ"), 4, 4},
      {"ab",
       "\x81"
       "ab\x81\x61"
       "ab",
       6, 2},
      {"^a", "\x81\na\na", 5, 1},
      {"@x", std::string(70000, 'a') + "@x", 70001, 2},
  };
  for (bool Accelerated : {true, false}) {
    TAWKStr A;
    A.SetAccelerated(Accelerated);
    for (const auto& C : Cases) {
      A.SetRegExp(J(C.Pattern));
      int S = 0, L = 0;
      A.Match(C.Text, S, L);
      EXPECT_EQ(S, C.Start) << C.Pattern << " accelerated " << Accelerated;
      EXPECT_EQ(L, C.Length) << C.Pattern << " accelerated " << Accelerated;
    }
  }
}

TEST(FastSearchTest, VectorScansFindWhatTheWalksFindAtEveryOffset) {
  // Long kana texts (their lead bytes 0x82 and 0x83 start most characters) with the word at
  // each offset across the 16- and 32-byte blocks and the scan's growing chunks, after one
  // or two bytes that make its first byte a trail byte or not, and at the very end.
  const char* Patterns[] = {"東京", "カメラ", "東京|大阪|京都", "[ァ-ヶ]メ", "ｶﾒﾗ", "メ", "x東"};
  const std::string Fill = J("あいうえおカキクケコ");
  const std::string Words[] = {J("東京"), J("カメラ"), J("ｶﾒﾗ"), J("京都"), "x" + J("東")};
  const std::string Before[] = {"", "a", "\x83", "\x82\x83"};
  for (bool Fuzzy : {false, true}) {
    TAWKStr Fast, Slow;
    Fast.SetUseFuzzyCharDic(Fuzzy);
    Slow.SetUseFuzzyCharDic(Fuzzy);
    Slow.SetAccelerated(false);
    for (const char* P : Patterns) {
      Fast.SetRegExp(J(P));
      Slow.SetRegExp(J(P));
      for (const std::string& W : Words)
        for (const std::string& B : Before)
          for (size_t At : {0, 1, 15, 16, 31, 32, 33, 63, 64, 126, 127, 128, 129, 383, 384, 900}) {
            std::string T;
            while (T.size() < At) T += Fill;
            T.resize(At);
            const std::string Text = T + B + W + Fill + Fill;
            ASSERT_EQ(AllMatches(Fast, Text), AllMatches(Slow, Text))
                << P << " fuzzy " << Fuzzy << " at " << At << " after " << B.size();
            const std::string AtEnd = T + B + W;
            ASSERT_EQ(AllMatches(Fast, AtEnd), AllMatches(Slow, AtEnd))
                << P << " fuzzy " << Fuzzy << " at the end " << At;
          }
    }
  }
}

TEST(FastSearchTest, PrefiltersFindWhatTheWalksFindAtEveryOffset) {
  // Patterns whose search looks first for a later character of the match (fuzzy words,
  // alternations, closures before a word), for the whole literal, or for the lines that
  // hold a run every match holds; each with the dictionary on where it makes a difference.
  struct TCase {
    const char* Pattern;
    bool Fuzzy;
  };
  const TCase Cases[] = {
      {"カメラ", true},
      {"abc", true},
      {"メモ", true},
      {"ｶﾒﾗ", true},
      {"東京|大阪|京都", false},
      {"x東|yカ", false},
      {"(カ|か)(メ|め)ラ", false},
      {"a[bc]d|東.京", false},
      {"カ+メ", false},
      {"[ァ-ヶ]+メラ", false},
      {"東京", false},
      {"京都", false},
      {"^.*東京.*$", false},
      {"^東京", false},
      {"^.*京$", false},
      {"^[^x]*東京", false},
      {"^.*(東京|大阪).*$", false},
      {"^a.*京都$", false},
  };
  // Kana and kanji whose second bytes are lead bytes (東 0x93 0x8C, 大 0x91 0xE5) or equal
  // the first byte of a word's character, blanks and line ends of both kinds.
  const std::string Fill = J("あいうカキ東北語大") + "b\r\n" + J("カタ") + "a\n";
  const std::string Words[] = {J("東京"),   J("カメラ"), J("かめら"), J("ｶﾒﾗ"),      "abc",
                               J("ＡＢＣ"), J("大阪"),   J("京都"),   "x" + J("東"), J("メモ")};
  // Before the word: nothing, ASCII, a lone lead byte (which takes the word's first byte as
  // its second), two lead bytes, a line end, and a lead byte that takes a line feed.
  const std::string Before[] = {"", "a", "\x83", "\x82\x83", "\n", "\r\n", "\x83\n", "\x93"};
  for (const TCase& C : Cases) {
    TAWKStr Fast, Slow;
    for (TAWKStr* A : {&Fast, &Slow}) {
      A->SetUseFuzzyCharDic(C.Fuzzy);
      A->SetRegExp(J(C.Pattern));
    }
    Slow.SetAccelerated(false);
    for (TMatchCORE_LineSeparator Separator : {mcls_CRLF, mcls_LF}) {
      Fast.SetLineSeparator(Separator);
      Slow.SetLineSeparator(Separator);
      for (const std::string& W : Words)
        for (const std::string& B : Before)
          for (size_t At : {0, 1, 2, 15, 31, 32, 33, 63, 64, 65, 127, 128, 129, 300}) {
            std::string T;
            while (T.size() < At) T += Fill;
            T.resize(At);
            const std::string Text = T + B + W + Fill + W + Fill;
            ASSERT_EQ(AllMatches(Fast, Text), AllMatches(Slow, Text))
                << C.Pattern << " at " << At << " after " << B.size() << " separator " << Separator;
            const std::string AtEnd = T + B + W;
            ASSERT_EQ(AllMatches(Fast, AtEnd), AllMatches(Slow, AtEnd))
                << C.Pattern << " at the end " << At << " after " << B.size();
          }
    }
  }
}

TEST(FastSearchTest, OnDemandLooksForALaterCharacterAndFindsWhatTheEagerSearchFinds) {
  // The DFA made on demand picks the rarest character position as the one built in advance
  // does, and its search then finds the same matches, near the ends of the filter's blocks
  // and after bytes that pair up with a word's first byte; with a tiny cache as well.
  {
    TREPreProcessor Pre;
    Pre.FuzzyCharDicList().push_back(&FuzzyCharDic);
    Pre.SetUseFuzzyCharDic(true);
    Pre.SetText(J("カメラ"));
    Pre.Run();
    TREParser Parser(Pre.ProcessedRegExp());
    Parser.Run();
    TRE_NFA NFA(&Parser, RELHeadCode, RELTailCode);
    NFA.Run();
    const TRELazyNFA Lazy(NFA);
    EXPECT_GE(TREFastMatcher(Lazy, RELazyCacheBytes).FactorDepth(), 1);
  }
  struct TCase {
    const char* Pattern;
    bool Fuzzy;
  };
  const TCase Cases[] = {
      {"カメラ", true},          {"abc", true},
      {"東京|大阪|京都", false}, {"x東|yカ", false},
      {"a[bc]d|東.京", false},   {"カ+メ", false},
      {"[ァ-ヶ]+メラ", false},   {"(カ|か)(メ|め)ラ", false},
  };
  const std::string Fill = J("あいうカキ東北語大") + "b\r\n" + J("カタ") + "a\n";
  const std::string Words[] = {J("東京"),   J("カメラ"), J("かめら"), J("ｶﾒﾗ"),      "abc",
                               J("ＡＢＣ"), J("大阪"),   J("京都"),   "x" + J("東"), J("カカメ")};
  const std::string Before[] = {"", "a", "\x83", "\x82\x83", "\n", "\x83\n", "\x93"};
  for (const TCase& C : Cases) {
    TAWKStr Eager, OnDemand, Tiny;
    OnDemand.SetDFABudget({0, 0, 0});
    Tiny.SetDFABudget({0, 0, 0});
    Tiny.SetOnDemandCacheBytes(1);
    for (TAWKStr* A : {&Eager, &OnDemand, &Tiny}) {
      A->SetUseFuzzyCharDic(C.Fuzzy);
      A->SetRegExp(J(C.Pattern));
    }
    ASSERT_FALSE(Eager.CurrentOnDemand());
    ASSERT_TRUE(OnDemand.CurrentOnDemand() && Tiny.CurrentOnDemand());
    for (const std::string& W : Words)
      for (const std::string& B : Before)
        for (size_t At : {0, 1, 2, 31, 32, 33, 63, 64, 65, 127, 128, 129}) {
          std::string T;
          while (T.size() < At) T += Fill;
          T.resize(At);
          for (const std::string& Text : {T + B + W + Fill + W + Fill, T + B + W}) {
            const auto Expected = AllMatches(Eager, Text);
            ASSERT_EQ(AllMatches(OnDemand, Text), Expected) << C.Pattern << " at " << At;
            ASSERT_EQ(AllMatches(Tiny, Text), Expected)
                << "tiny cache, " << C.Pattern << " at " << At;
          }
        }
  }
}

TEST(FastSearchTest, WhatTheSearchesLookForFirst) {
  // Fuzzy カメラ: the first character starts most kana, the second (メ) and the byte before
  // it much fewer places; a pattern that is one literal is found as it stands; a line
  // pattern goes by the run of characters every match holds, grown from one.
  struct TBuilt {
    TBuilt(const char* Pattern, bool Fuzzy) {
      TREPreProcessor Pre;
      Pre.FuzzyCharDicList().push_back(&FuzzyCharDic);
      Pre.SetUseFuzzyCharDic(Fuzzy);
      Pre.SetText(J(Pattern));
      Pre.Run();
      Parser = std::make_unique<TREParser>(Pre.ProcessedRegExp());
      Parser->Run();
      NFA = std::make_unique<TRE_NFA>(Parser.get(), RELHeadCode, RELTailCode);
      NFA->Run();
      DFA = std::make_unique<TRE_DFA>(NFA.get());
      DFA->Run();
      Fast = std::make_unique<TREFastMatcher>(*DFA);
    }
    std::unique_ptr<TREParser> Parser;
    std::unique_ptr<TRE_NFA> NFA;
    std::unique_ptr<TRE_DFA> DFA;
    std::unique_ptr<TREFastMatcher> Fast;
  };
  EXPECT_GE(TBuilt("カメラ", true).Fast->FactorDepth(), 1);
  EXPECT_TRUE(TBuilt("東京", false).Fast->LiteralOnly());
  EXPECT_FALSE(TBuilt("東京(都|駅)", false).Fast->LiteralOnly());
  EXPECT_EQ(TBuilt("^.*東京.*$", false).Fast->LineLiteral(), J("東京"));
  EXPECT_EQ(TBuilt("^.*(東京都|東京駅)", false).Fast->LineLiteral(), J("東京"));
  // a match may hold a line feed: the lines are not searched apart
  EXPECT_EQ(TBuilt("^a\\n.*東京", false).Fast->LineLiteral(), "");
}

TEST(FastSearchTest, LiteralPrefix) {
  TREParser Parser(J("東京(都|駅)"));
  Parser.Run();
  TRE_NFA NFA(&Parser, RELHeadCode, RELTailCode);
  NFA.Run();
  TRE_DFA DFA(&NFA);
  DFA.Run();
  TREFastMatcher M(DFA);
  EXPECT_TRUE(M.Usable());
  EXPECT_EQ(M.Prefix(), J("東京"));
}

}  // namespace

// Cross-check against glibc's POSIX matcher (regcomp with REG_EXTENDED, regexec): on random
// patterns and texts, the first match's position and length must be the leftmost-longest.
#include <gtest/gtest.h>
#include <regex.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "regexp/awkstr.h"

namespace {

// The generator keeps to the part of the language where the two agree:
// - one postfix operator per factor (we refuse «a**», POSIX accepts it);
// - no empty groups or empty alternatives (POSIX leaves them undefined);
// - "^" only at the start of a top-level alternative and "$" only at the end of one: POSIX
//   reads them as anchors anywhere, we read them as characters elsewhere;
// - texts of printable ASCII without CR and LF, where our line rules and POSIX's single-line
//   rules coincide ("." and negated classes exclude CR and LF only for us);
// - no backslashes or bracket specials inside classes (escapes differ between the two).
class TPatternMaker {
 public:
  explicit TPatternMaker(uint32_t Seed) : FRandom(Seed) {}

  std::string Pattern() {
    std::string P;
    const int Alternatives = Pick(3) + 1;
    for (int I = 0; I < Alternatives; ++I) {
      if (I) P += '|';
      if (Pick(6) == 0) P += '^';
      P += Term(0);
      if (Pick(6) == 0) P += '$';
    }
    return P;
  }

  std::string Text() {
    std::string T;
    const int Length = Pick(14);
    for (int I = 0; I < Length; ++I) T += "abcdab x-"[Pick(9)];
    return T;
  }

 private:
  int Pick(int N) { return static_cast<int>(FRandom() % static_cast<uint32_t>(N)); }

  std::string Regexp(int Depth) {
    std::string P = Term(Depth);
    while (Pick(3) == 0) P += "|" + Term(Depth);
    return P;
  }

  std::string Term(int Depth) {
    std::string P;
    const int Factors = Pick(4) + 1;
    for (int I = 0; I < Factors; ++I) P += Factor(Depth);
    return P;
  }

  std::string Factor(int Depth) {
    std::string P = Primary(Depth);
    switch (Pick(7)) {
      case 0: P += '*'; break;
      case 1: P += '+'; break;
      case 2: P += '?'; break;
      default: break;
    }
    return P;
  }

  std::string Primary(int Depth) {
    const int K = Pick(12);
    if (K < 6) return std::string(1, "abcdx "[K]);
    if (K == 6) return ".";
    if (K == 7) return "-";
    if (K < 10) return Class();
    if (Depth < 2) return "(" + Regexp(Depth + 1) + ")";
    return "a";
  }

  std::string Class() {
    static const char* const Members[] = {"a", "b", "c", "x", " ", "a-c", "b-d", "a-x", "0-9"};
    std::string P = Pick(3) == 0 ? "[^" : "[";
    const int Count = Pick(3) + 1;
    for (int I = 0; I < Count; ++I) P += Members[Pick(9)];
    return P + "]";
  }

  std::mt19937 FRandom;
};

// Our first match in Text against glibc's; Context names the case in a failure.
void ExpectSameMatch(TAWKStr& A, const regex_t& Re, const std::string& Text,
                     const std::string& Context) {
  regmatch_t M[1];
  const bool PosixFound = regexec(&Re, Text.c_str(), 1, M, 0) == 0;
  int S = 0, L = 0;
  A.Match(Text, S, L);
  if (PosixFound) {
    ASSERT_EQ(S, M[0].rm_so + 1) << Context << " text «" << Text << "»";
    ASSERT_EQ(L, M[0].rm_eo - M[0].rm_so) << Context << " text «" << Text << "»";
  } else {
    ASSERT_EQ(S, 0) << Context << " text «" << Text << "»";
  }
}

TEST(PosixCrossCheck, LeftmostLongestAgreesWithGlibc) {
  // Every pattern through the DFA built in advance (where it fits) and through the DFA made
  // on demand (forced by a zero budget).
  TPatternMaker Maker(20261216);
  TAWKStr Eager, OnDemand;
  OnDemand.SetDFABudget({0, 0, 0});
  int Cases = 0;
  for (int N = 0; N < 3000; ++N) {
    const std::string Pattern = Maker.Pattern();
    regex_t Re;
    ASSERT_EQ(regcomp(&Re, Pattern.c_str(), REG_EXTENDED), 0) << Pattern;
    Eager.SetRegExp(Pattern);
    OnDemand.SetRegExp(Pattern);
    ASSERT_TRUE(OnDemand.CurrentOnDemand());
    for (int T = 0; T < 6; ++T) {
      const std::string Text = Maker.Text();
      ExpectSameMatch(Eager, Re, Text, "pattern «" + Pattern + "»");
      ExpectSameMatch(OnDemand, Re, Text, "on demand, pattern «" + Pattern + "»");
      if (HasFatalFailure()) break;
      ++Cases;
    }
    regfree(&Re);
    if (HasFatalFailure()) return;
  }
  EXPECT_GT(Cases, 17000);
}

TEST(PosixCrossCheck, PatternsWithHugeDFAs) {
  // Each needs hundreds of thousands of DFA states or more, and each was once refused as too
  // complex: the k-th character from the end, and closures over "." with a long tail.
  std::vector<std::string> Patterns;
  for (int N : {17, 18, 20}) {
    std::string P = "(a|b)*a";
    for (int I = 0; I < N; ++I) P += "(a|b)";
    Patterns.push_back(P);
  }
  Patterns.push_back("(.*a|b.*)*c" + std::string(18, '.') + "x");
  std::mt19937 Random(7);
  for (const std::string& Pattern : Patterns) {
    TAWKStr A;
    A.SetRegExp(Pattern);
    EXPECT_TRUE(A.CurrentOnDemand()) << Pattern;
    regex_t Re;
    ASSERT_EQ(regcomp(&Re, Pattern.c_str(), REG_EXTENDED), 0) << Pattern;
    for (int T = 0; T < 60; ++T) {
      std::string Text;
      const int Length = static_cast<int>(Random() % 300);
      for (int I = 0; I < Length; ++I) Text += "aaabbbcx "[Random() % 9];
      ExpectSameMatch(A, Re, Text, "pattern «" + Pattern + "»");
      if (HasFatalFailure()) break;
    }
    regfree(&Re);
    if (HasFatalFailure()) return;
  }
}

}  // namespace

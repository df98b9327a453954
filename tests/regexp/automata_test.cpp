// NFA and DFA construction: dumps of small patterns, the line marks, and the bounds that keep
// hostile patterns from exhausting memory or time.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "regexp/re_dfa.h"

namespace {

// The fields are built in the order they are declared, so Parser exists before NFA takes its
// address and NFA exists before DFA takes its address. Reordering them would hand out pointers to
// unbuilt members. The constructor runs only the parser and the NFA; callers that need the DFA
// call DFA.Run themselves.
struct TCompiled {
  explicit TCompiled(const std::string& Pattern)
      : Parser(Pattern), NFA(&Parser, RELHeadCode, RELTailCode), DFA(&NFA) {
    Parser.Run();
    NFA.Run();
  }
  TREParser Parser;
  TRE_NFA NFA;
  TRE_DFA DFA;
};

// Dump runs on the temporary before it is destroyed at the end of the full expression.
std::string NFAOf(const std::string& Pattern) { return TCompiled(Pattern).NFA.Dump(); }

// The DFA is empty until Run, so Dump must come after it.
std::string DFAOf(const std::string& Pattern) {
  TCompiled C(Pattern);
  C.DFA.Run();
  return C.DFA.Dump();
}

TEST(NFATest, Dumps) {
  struct {
    const char* Pattern;
    const char* NFA;
  } const Cases[] = {
      {"", "0{eps>1} 1{}"},
      {"a", "0{a>1} 1{}"},
      {"a*", "0{eps>2} 1{} 2{eps>1,a>3} 3{eps>2}"},
      {"ab", "0{a>2} 1{} 2{b>1}"},
      {"a|b", "0{b>1,a>1} 1{}"},
      {"^", "0{HEAD>1} 1{}"},
      {"$", "0{TAIL>1} 1{}"},
      {"a^", "0{a>2} 1{} 2{#005E>1}"},
      {"$a", "0{#0024>2} 1{} 2{a>1}"},
  };
  // The pattern is streamed into the message so a failing row can be identified.
  for (const auto& C : Cases) EXPECT_EQ(NFAOf(C.Pattern), C.NFA) << C.Pattern;
}

TEST(NFATest, WhereTheMarksAreMarks) {
  struct {
    const char* Pattern;
    bool Head, Tail;
  } const Cases[] = {
      {"^a", true, false},  {"b|^a", true, false},   {"(^a)b", true, false}, {"^?a", true, false},
      {"a^", false, false}, {"(^a)*", false, false}, {"a|b^", false, false}, {"()^a", false, false},
      {"a$", false, true},  {"a$|b", false, true},   {"(a$)", false, true},  {"a$?", false, true},
      {"$a", false, false}, {"(a$)*", false, false}, {"^$", true, true},
  };
  for (const auto& C : Cases) {
    TCompiled T(C.Pattern);
    // Per the table, a head mark counts only where the match can begin with it (as in "b|^a" or
    // "^?a"); after a character, under a star or after "()" it does not.
    EXPECT_EQ(T.NFA.RegExpHasLHead(), C.Head) << C.Pattern;
    EXPECT_EQ(T.NFA.RegExpHasLTail(), C.Tail) << C.Pattern;
  }
}

TEST(DFATest, Dumps) {
  struct {
    const char* Pattern;
    const char* DFA;
  } const Cases[] = {
      {"", "0*{}"},
      {"a*", "0*{a>1} 1*{a>1}"},
      {"^", "0{HEAD>1} 1*{}"},
      {"[a-c]|b", "0{a>1,b>1,c>1} 1*{}"},
      {".", "0{#0001..#0009>1,#000B..#000C>1,#000E..#FCFC>1} 1*{}"},
      {"ab|ac", "0{a>1} 1{b>2,c>2} 2*{}"},
      {"a$|b", "0{a>1,b>2} 1{TAIL>2} 2*{}"},
      {"x^y|x[A-z]z", "0{x>1} 1{A..#005D>2,#005E>3,#005F..w>2,x>2,y>2,z>2} 2{z>4} 3{y>4,z>4} 4*{}"},
      {"[^\\x01-\\xFCFC]", "0{#0000>1} 1*{}"},
  };
  for (const auto& C : Cases) EXPECT_EQ(DFAOf(C.Pattern), C.DFA) << C.Pattern;
}

TEST(DFATest, TransitionsAreSortedAndDisjoint) {
  for (const char* P : {"[a-m]|[f-z]x|.y|[^b]z", "(a|\\x82A0|[\\x8140-\\x81FF])*$", "^[^x]+$"}) {
    TCompiled C(P);
    C.DFA.Run();
    // For each state, adjacent transitions must satisfy Hi < next Lo, so ranges ascend with no
    // overlap; the inner loop stops at the last node.
    for (int I = 0; I < C.DFA.StateCount(); ++I) {
      const TREDFATransition* T = C.DFA.State(I)->Next;
      for (; T && T->Next; T = T->Next) EXPECT_LT(T->Hi, T->Next->Lo) << P << " " << C.DFA.Dump();
    }
  }
}

TEST(DFATest, StateSetBits) {
  TRE_NFAStateSet A(20), B(20);
  EXPECT_EQ(A.Capacity(), 3);
  A.Include(0);
  // States are packed eight per byte, lowest bit first: state 9 is bit 1 of byte 1, hence 0x02
  // below.
  A.Include(9);
  A.Include(20);
  EXPECT_TRUE(A.Has(9));
  EXPECT_FALSE(A.Has(8));
  EXPECT_EQ(A.Buffer()[1], 0x02);
  EXPECT_FALSE(A.Equals(B));
  B.Include(20);
  B.Include(9);
  B.Include(0);
  // Equality ignores the order in which states were added.
  EXPECT_TRUE(A.Equals(B));
}

TEST(DFATest, ExplodingPatternIsRefusedQuickly) {
  // With 21 trailing "(a|b)" positions the subset construction would need about 2^22 states; it
  // must instead throw REMsgTooComplex, and do so within ten seconds.
  std::string P = "(a|b)*a";
  for (int I = 0; I < 20; ++I) P += "(a|b)";
  const auto T0 = std::chrono::steady_clock::now();
  try {
    DFAOf(P);
    ADD_FAILURE() << "no error";
  } catch (const ERegExpParser& E) {
    EXPECT_STREQ(E.what(), REMsgTooComplex);
  }
  EXPECT_LT(std::chrono::steady_clock::now() - T0, std::chrono::seconds(10));
  // A modest one still compiles: the start state and 2^(k+1) others for k repeats.
  std::string Q = "(a|b)*a";
  for (int I = 0; I < 8; ++I) Q += "(a|b)";
  TCompiled C(Q);
  C.DFA.Run();
  EXPECT_EQ(C.DFA.StateCount(), 513);
}

TEST(DFATest, LongPatternsNeedNoDeepRecursion) {
  // Long concatenations and alternations make deep trees; building walks them without
  // recursion.
  std::string Alt;
  // 20000 alternatives of the same letter still reduce to the two-state DFA.
  for (int I = 0; I < 20000; ++I) Alt += I ? "|a" : "a";
  TCompiled C(Alt);
  C.DFA.Run();
  EXPECT_EQ(C.DFA.Dump(), "0{a>1} 1*{}");
  // 5000 letters give one state per prefix length, 0 through 5000, so 5001.
  TCompiled L(std::string(5000, 'a'));
  L.DFA.Run();
  EXPECT_EQ(L.DFA.StateCount(), 5001);
}

}  // namespace

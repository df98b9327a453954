// The nondeterministic automaton built from a parse tree, with epsilon moves and the
// line-head and line-tail marks as transitions on reserved codes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "regexp/re_parser.h"

// Raised (as ERegExpParser, without a position) for a pattern whose NFA would grow beyond
// the bounds below, or by TRE_DFA::Run alone for one whose DFA would.
inline constexpr const char* REMsgTooComplex = "正規表現が複雑すぎます。";
// Each state comes from a piece of the pattern, so only a pattern of a hundred kilobytes
// or more reaches these bounds (nested "+" no longer doubles the NFA at each level, see
// Run); they refuse it before it exhausts memory.
inline constexpr int REMaxNFAStates = 200000;
inline constexpr int REMaxNFATransitions = 2000000;

// One edge. An epsilon move has Lo = Hi = 0xFFFF.
struct TRENFATransition {
  uint16_t Lo = 0;
  uint16_t Hi = 0;
  int TransitTo = 0;
  bool IsEpsilon() const { return Lo == REEpsilonCode; }
};

class TRE_NFA {
 public:
  TRE_NFA(TREParser* Parser, uint16_t LHeadCode, uint16_t LTailCode);
  TRE_NFA(const TRE_NFA&) = delete;
  TRE_NFA& operator=(const TRE_NFA&) = delete;

  // Builds the automaton. When nested "+" would make it much larger, the operand of each
  // "+" is generated once and looped over instead of twice.
  void Run();
  bool CompactPlus() const { return FCompactPlus; }

  int StateCount() const { return static_cast<int>(FStateList.size()); }
  // State N's transitions, the most recently added first.
  const std::vector<TRENFATransition>& Transitions(int N) const { return FStateList[N]; }
  int EntryState() const { return FEntryState; }
  int ExitState() const { return FExitState; }
  bool RegExpHasLHead() const { return FRegExpHasLHead; }
  bool RegExpHasLTail() const { return FRegExpHasLTail; }
  uint16_t LHeadCode() const { return FLHeadCode; }
  uint16_t LTailCode() const { return FLTailCode; }

  // "0{a>1,eps>2} 1{} ..." : each state with its transitions in list order.
  std::string Dump() const;

 private:
  int NumberNode();
  void AddTransition(int From, int To, uint16_t Lo, uint16_t Hi);
  void GenerateStateList(TRENode* Node, int Entry, int Exit);

  // Entry n lists state n's transitions; the list's front is the vector's back.
  std::vector<std::vector<TRENFATransition>> FStateList;
  int FEntryState = 0;
  int FExitState = 0;
  TREParser* FParser;
  bool FRegExpHasLHead = false;
  bool FRegExpHasLTail = false;
  int FTransitionCount = 0;
  bool FCompactPlus = false;
  uint16_t FLHeadCode;
  uint16_t FLTailCode;
};

// A code of the automata as the dumps write it: HEAD, TAIL, eps, or as in the parse tree.
std::string REAutomatonRangeName(uint16_t Lo, uint16_t Hi);

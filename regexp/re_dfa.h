// The deterministic automaton made from the NFA by subset construction; transitions are
// labelled with disjoint ranges of character codes, sorted by their lower end.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "regexp/re_nfa.h"

// Run, the whole construction on its own, stops here and refuses the pattern as too complex,
// so that a DFA that would explode neither exhausts memory nor hangs. The components never
// get that far: past a much smaller budget they match through a DFA made on demand.
inline constexpr int REMaxDFAStates = 10000;
// And for the work of expanding states: NFA transitions looked at in all, and the sets of
// the DFA transitions made, weighted by their size.
inline constexpr long long REMaxDFAWork = 50'000'000;
// The same for the memory the state sets take, which grows with the NFA of a long pattern.
inline constexpr size_t REMaxDFASetBytes = size_t(64) << 20;

// How far one subset construction may go: states made, NFA transitions looked at, and the
// bytes the state sets take.
struct TREDFABudget {
  int MaxStates;
  long long MaxWork;
  size_t MaxSetBytes;
};

// A set of NFA state numbers as a bit vector: state n is bit n mod 8 of byte n div 8.
class TRE_NFAStateSet {
 public:
  explicit TRE_NFAStateSet(int StateMax) : FBuffer(StateMax / 8 + 1, 0) {}
  TRE_NFAStateSet(const TRE_NFAStateSet&) = delete;
  TRE_NFAStateSet& operator=(const TRE_NFAStateSet&) = delete;

  bool Has(int N) const { return (FBuffer[N >> 3] >> (N & 7)) & 1; }
  void Include(int N) { FBuffer[N >> 3] |= static_cast<uint8_t>(1u << (N & 7)); }
  bool Equals(const TRE_NFAStateSet& Other) const { return FBuffer == Other.FBuffer; }
  int Capacity() const { return static_cast<int>(FBuffer.size()); }
  const std::vector<uint8_t>& Buffer() const { return FBuffer; }
  // Calls F(n) for each member n in ascending order, skipping empty bytes quickly.
  template <typename TFunc>
  void ForEach(TFunc F) const {
    for (size_t I = 0; I < FBuffer.size(); ++I)
      for (unsigned B = FBuffer[I]; B; B &= B - 1)
        F(static_cast<int>(I * 8 + static_cast<unsigned>(__builtin_ctz(B))));
  }

 private:
  std::vector<uint8_t> FBuffer;
};

struct TREDFAState;

struct TREDFATransition {
  uint16_t Lo = 0;
  uint16_t Hi = 0;
  TREDFAState* TransitTo = nullptr;
  TREDFATransition* Next = nullptr;
};

struct TREDFAState {
  TREDFAState() = default;
  ~TREDFAState();
  TREDFAState(const TREDFAState&) = delete;
  TREDFAState& operator=(const TREDFAState&) = delete;

  std::unique_ptr<TRE_NFAStateSet> StateSet;
  bool Visited = false;
  bool Accepted = false;
  TREDFATransition* Next = nullptr;  // the transition list, owned
  int Index = 0;                     // position in the DFA's state list
};

class TRE_DFA {
 public:
  explicit TRE_DFA(TRE_NFA* NFA);
  ~TRE_DFA();
  TRE_DFA(const TRE_DFA&) = delete;
  TRE_DFA& operator=(const TRE_DFA&) = delete;

  // Subset construction and the sort of every state's transitions. Raises ERegExpParser
  // with REMsgTooComplex when the automaton would grow beyond MaxStates.
  void Run(int MaxStates = REMaxDFAStates);
  // The same within Budget; false (and a DFA not to be used) when the budget ran out.
  bool RunWithin(const TREDFABudget& Budget);

  TREDFAState* StartState() const { return FStartState; }
  bool RegExpHasLHead() const { return FRegExpHasLHead; }
  bool RegExpHasLTail() const { return FRegExpHasLTail; }
  int StateCount() const { return static_cast<int>(FStateList.size()); }
  TREDFAState* State(int I) const { return FStateList[I].get(); }

  // "0*{a>1,b..c>2} 1{}": states in creation order, "*" after an accepting one, transitions
  // in list order.
  std::string Dump() const;

 private:
  void EpsilonClosure(TRE_NFAStateSet& Set) const;
  bool Convert(const TREDFABudget& Budget);
  TREDFAState* Register(std::unique_ptr<TRE_NFAStateSet> Set);
  void SortTransitions();
  static TREDFATransition* MergeSort(TREDFATransition* List);

  std::vector<std::unique_ptr<TREDFAState>> FStateList;
  TREDFAState* FStartState = nullptr;
  TRE_NFA* FNFA;
  bool FRegExpHasLHead = false;
  bool FRegExpHasLTail = false;
  // Register finds an equal set through this index instead of scanning every state.
  struct TIndex;
  std::unique_ptr<TIndex> FIndex;
};

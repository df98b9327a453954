// The DFA made on demand while matching, for patterns whose whole DFA would take too long to
// build in advance: a state is a set of NFA states, made together with its transitions when a
// search first needs it, and kept in a cache of bounded size that is dropped and begun afresh
// when it fills up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "regexp/re_nfa.h"

// A dense transition table: Next[state * ClassCount + class] is the target state, or one of
// the two marks below.
struct TREStepTable {
  static constexpr int32_t Dead = -1;     // no transition
  static constexpr int32_t Unknown = -2;  // not made yet
  int ClassCount = 0;
  std::vector<int32_t> Next;
  std::vector<uint8_t> Accepted;
};

// What the on-demand DFA needs of the NFA, kept after the NFA itself is gone: every code
// mapped to a class of codes that no transition tells apart, and each transition labelled
// with its class.
class TRELazyNFA {
 public:
  explicit TRELazyNFA(const TRE_NFA& NFA);
  TRELazyNFA(const TRELazyNFA&) = delete;
  TRELazyNFA& operator=(const TRELazyNFA&) = delete;

  struct TEdge {
    int32_t Class;
    int32_t Target;
  };

  int StateCount() const { return static_cast<int>(FEdgeStart.size()) - 1; }
  int EntryState() const { return FEntry; }
  int ExitState() const { return FExit; }
  bool HasLHead() const { return FHasLHead; }
  bool HasLTail() const { return FHasLTail; }
  int ClassCount() const { return FClassCount; }
  // 65536 entries: the class of each code.
  const std::vector<uint16_t>& ClassOf() const { return FClassOf; }
  // The lowest and highest code of a class.
  uint16_t ClassLo(int K) const { return FClassLo[K]; }
  uint16_t ClassHi(int K) const { return FClassHi[K]; }
  const TEdge* EdgesBegin(int N) const { return FEdges.data() + FEdgeStart[N]; }
  const TEdge* EdgesEnd(int N) const { return FEdges.data() + FEdgeStart[N + 1]; }
  // Adds the states reachable by epsilon moves to Set and sorts it; Mark is scratch space of
  // StateCount() entries, all zero before and after.
  void Close(std::vector<int>& Set, std::vector<uint8_t>& Mark) const;
  // The closure of the entry state, sorted.
  const std::vector<int>& StartSet() const { return FStartSet; }
  // A character that every match contains, as a code, or 0 when none of the candidates is.
  uint16_t RequiredCode() const;

 private:
  int FEntry = 0;
  int FExit = 0;
  bool FHasLHead = false;
  bool FHasLTail = false;
  int FClassCount = 0;
  std::vector<uint16_t> FClassOf;
  std::vector<uint16_t> FClassLo;
  std::vector<uint16_t> FClassHi;
  std::vector<int> FEdgeStart;  // state n's edges are FEdges[FEdgeStart[n] .. FEdgeStart[n+1])
  std::vector<TEdge> FEdges;
  std::vector<int> FEpsStart;
  std::vector<int> FEps;
  std::vector<int> FStartSet;
};

// The search for a character every match contains is only a shortcut: it gives up after
// looking at this many transitions, so that it never costs much of a compilation.
inline constexpr long long REMaxRequiredWork = 300'000;

// The bytes one on-demand DFA's cache may take before it is dropped.
inline constexpr size_t RELazyCacheBytes = size_t(8) << 20;

class TRE_LazyDFA {
 public:
  // Anchored, the states are those of the walk from one start position: the start is the
  // closure of the entry, and the empty set is no state (Dead). Unanchored, every step also
  // starts a new walk at the character read: this is the forward pass over all start
  // positions, whose start (state 0) is the empty set of walks; where too many walks are
  // alive at once for it to pay, its transition is Dead, and the search walks per start.
  TRE_LazyDFA(const TRELazyNFA& NFA, bool Unanchored, size_t MaxBytes = RELazyCacheBytes);
  TRE_LazyDFA(const TRE_LazyDFA&) = delete;
  TRE_LazyDFA& operator=(const TRE_LazyDFA&) = delete;

  static constexpr int Start = 0;
  const TREStepTable& Table() const { return FTable; }
  // The target of S on class K, made now. When the cache is full it is dropped first: the
  // result is then valid but every other state number except Start is not.
  int Fill(int S, int K);
  int Step(int S, int K) {
    const int32_t T = FTable.Next[size_t(S) * FTable.ClassCount + K];
    return T == TREStepTable::Unknown ? Fill(S, K) : T;
  }
  bool Accepted(int S) const { return FTable.Accepted[S]; }
  // Whether S has a transition on K, and for each class whether it leads from S back to S;
  // neither makes a state, so neither can drop the cache.
  bool CanStep(int S, int K);
  std::vector<uint8_t> LoopClasses(int S);
  // For each class, whether S has a transition on it.
  std::vector<uint8_t> LiveClasses(int S) const;

  int StateCount() const { return static_cast<int>(FSets.size()); }
  // Counts the times the cache was dropped; state numbers kept elsewhere are stale after one.
  int Generation() const { return FGeneration; }

 private:
  // The set after reading class K in S (closed, sorted); empty when nothing goes on.
  void Move(int S, int K, std::vector<int>& Out);
  int Register(std::vector<int>&& Set);
  void Reset();

  struct THash {
    size_t operator()(const std::vector<int>& V) const;
  };

  const TRELazyNFA& FNFA;
  bool FUnanchored;
  size_t FMaxBytes;
  size_t FMaxForwardSet = 0;
  size_t FBytes = 0;
  int FGeneration = 0;
  TREStepTable FTable;
  std::unordered_map<std::vector<int>, int, THash> FIds;
  std::vector<const std::vector<int>*> FSets;  // the keys of FIds, by state number
  std::vector<uint8_t> FMark;
  std::vector<int> FScratch;
};

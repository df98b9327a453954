// The on-demand DFA: the NFA in the compact form it reads, and the state cache.
#include "regexp/re_lazy_dfa.h"

#include <algorithm>

#include "regexp/re_chars.h"

TRELazyNFA::TRELazyNFA(const TRE_NFA& NFA)
    : FEntry(NFA.EntryState()),
      FExit(NFA.ExitState()),
      FHasLHead(NFA.RegExpHasLHead()),
      FHasLTail(NFA.RegExpHasLTail()) {
  const int Count = NFA.StateCount();
  // Classes: the codes between consecutive range ends behave alike in every state.
  std::vector<uint8_t> Cut(0x10001, 0);
  for (int N = 0; N < Count; ++N)
    for (const TRENFATransition& T : NFA.Transitions(N))
      if (!T.IsEpsilon()) Cut[T.Lo] = Cut[T.Hi + 1] = 1;
  FClassOf.resize(0x10000);
  int Class = 0;
  FClassLo.push_back(0);
  for (uint32_t C = 0; C < 0x10000; ++C) {
    if (C > 0 && Cut[C]) {
      FClassHi.push_back(static_cast<uint16_t>(C - 1));
      FClassLo.push_back(static_cast<uint16_t>(C));
      ++Class;
    }
    FClassOf[C] = static_cast<uint16_t>(Class);
  }
  FClassHi.push_back(0xFFFF);
  FClassCount = Class + 1;

  FEdgeStart.reserve(size_t(Count) + 1);
  FEpsStart.reserve(size_t(Count) + 1);
  for (int N = 0; N < Count; ++N) {
    FEdgeStart.push_back(static_cast<int>(FEdges.size()));
    FEpsStart.push_back(static_cast<int>(FEps.size()));
    for (const TRENFATransition& T : NFA.Transitions(N)) {
      if (T.IsEpsilon()) {
        FEps.push_back(T.TransitTo);
        continue;
      }
      // The parser split the ranges, so a range is one class; should it span more, each
      // class gets an edge of its own.
      for (int K = FClassOf[T.Lo]; K <= FClassOf[T.Hi]; ++K) FEdges.push_back({K, T.TransitTo});
    }
  }
  FEdgeStart.push_back(static_cast<int>(FEdges.size()));
  FEpsStart.push_back(static_cast<int>(FEps.size()));

  std::vector<uint8_t> Mark(static_cast<size_t>(Count), 0);
  FStartSet.push_back(FEntry);
  Close(FStartSet, Mark);
}

void TRELazyNFA::Close(std::vector<int>& Set, std::vector<uint8_t>& Mark) const {
  std::vector<int> Out;
  Out.reserve(Set.size() * 2);
  for (int N : Set)
    if (!Mark[N]) {
      Mark[N] = 1;
      Out.push_back(N);
    }
  // Out doubles as the queue of the breadth-first walk over epsilon moves.
  for (size_t I = 0; I < Out.size(); ++I) {
    const int N = Out[I];
    for (int E = FEpsStart[N]; E < FEpsStart[N + 1]; ++E) {
      const int T = FEps[E];
      if (!Mark[T]) {
        Mark[T] = 1;
        Out.push_back(T);
      }
    }
  }
  for (int N : Out) Mark[N] = 0;
  std::sort(Out.begin(), Out.end());
  Set.swap(Out);
}

uint16_t TRELazyNFA::RequiredCode() const {
  // A code is required when the exit cannot be reached from the entry without an edge on
  // exactly that code. A few candidates are tried, those of the first states first.
  std::vector<int> Candidates;
  for (const TEdge& E : FEdges) {
    if (Candidates.size() >= 16) break;
    if (FClassLo[E.Class] == FClassHi[E.Class] && IsTextCode(FClassLo[E.Class]) &&
        std::find(Candidates.begin(), Candidates.end(), E.Class) == Candidates.end())
      Candidates.push_back(E.Class);
  }
  const int Count = StateCount();
  std::vector<uint8_t> Seen(static_cast<size_t>(Count));
  std::vector<int> Stack;
  long long Work = 0;
  for (int K : Candidates) {
    if (Work > REMaxRequiredWork) break;
    std::fill(Seen.begin(), Seen.end(), 0);
    Stack.assign(1, FEntry);
    Seen[FEntry] = 1;
    bool Reached = false;
    while (!Stack.empty() && !Reached) {
      const int N = Stack.back();
      Stack.pop_back();
      Reached = N == FExit;
      auto Visit = [&](int T) {
        if (!Seen[T]) {
          Seen[T] = 1;
          Stack.push_back(T);
        }
      };
      Work += EdgesEnd(N) - EdgesBegin(N);
      for (const TEdge* E = EdgesBegin(N); E != EdgesEnd(N); ++E)
        if (E->Class != K) Visit(E->Target);
      for (int E = FEpsStart[N]; E < FEpsStart[N + 1]; ++E) Visit(FEps[E]);
    }
    if (!Reached) return FClassLo[K];
  }
  return 0;
}

size_t TRE_LazyDFA::THash::operator()(const std::vector<int>& V) const {
  uint64_t H = 1469598103934665603ull ^ V.size();
  for (int X : V) H = (H ^ static_cast<uint32_t>(X)) * 1099511628211ull;
  return static_cast<size_t>(H ^ (H >> 29));
}

TRE_LazyDFA::TRE_LazyDFA(const TRELazyNFA& NFA, bool Unanchored, size_t MaxBytes)
    : FNFA(NFA), FUnanchored(Unanchored), FMaxBytes(MaxBytes) {
  FTable.ClassCount = NFA.ClassCount();
  FMark.assign(size_t(NFA.StateCount()), 0);
  FMaxForwardSet = 64 * std::max<size_t>(8, NFA.StartSet().size());
  Reset();
}

void TRE_LazyDFA::Reset() {
  FIds.clear();
  FSets.clear();
  FTable.Next.clear();
  FTable.Accepted.clear();
  FBytes = 0;
  Register(FUnanchored ? std::vector<int>() : std::vector<int>(FNFA.StartSet()));
}

int TRE_LazyDFA::Register(std::vector<int>&& Set) {
  auto Found = FIds.find(Set);
  if (Found != FIds.end()) return Found->second;
  const int Id = StateCount();
  FBytes += FTable.ClassCount * sizeof(int32_t) + Set.size() * sizeof(int) * 2 + 64;
  const bool Accepted = std::binary_search(Set.begin(), Set.end(), FNFA.ExitState());
  auto Inserted = FIds.emplace(std::move(Set), Id).first;
  FSets.push_back(&Inserted->first);
  FTable.Next.resize(FTable.Next.size() + size_t(FTable.ClassCount), TREStepTable::Unknown);
  FTable.Accepted.push_back(Accepted);
  return Id;
}

void TRE_LazyDFA::Move(int S, int K, std::vector<int>& Out) {
  Out.clear();
  auto From = [&](const std::vector<int>& Set) {
    for (int N : Set)
      for (const TRELazyNFA::TEdge* E = FNFA.EdgesBegin(N); E != FNFA.EdgesEnd(N); ++E)
        if (E->Class == K) Out.push_back(E->Target);
  };
  From(*FSets[S]);
  if (FUnanchored) From(FNFA.StartSet());
  if (!Out.empty()) FNFA.Close(Out, FMark);
}

int TRE_LazyDFA::Fill(int S, int K) {
  std::vector<int> Set;
  Move(S, K, Set);
  const size_t Slot = size_t(S) * FTable.ClassCount + K;
  if (Set.empty() && !FUnanchored) return FTable.Next[Slot] = TREStepTable::Dead;
  // Too many walks alive at once (a long literal over text that repeats its start): the
  // forward pass would cost more than walking from each start, so it says Dead.
  if (FUnanchored && Set.size() > FMaxForwardSet) return FTable.Next[Slot] = TREStepTable::Dead;
  auto Found = FIds.find(Set);
  if (Found != FIds.end()) return FTable.Next[Slot] = Found->second;
  const size_t Cost = FTable.ClassCount * sizeof(int32_t) + Set.size() * sizeof(int) * 2 + 64;
  if (FBytes + Cost > FMaxBytes && StateCount() > 1) {
    // Full: begin afresh from the start and the set just made, the way the walk goes on.
    ++FGeneration;
    Reset();
    const int T = Register(std::move(Set));
    if (S == Start) FTable.Next[Slot] = T;
    return T;
  }
  const int T = Register(std::move(Set));
  return FTable.Next[Slot] = T;
}

bool TRE_LazyDFA::CanStep(int S, int K) {
  const int32_t T = FTable.Next[size_t(S) * FTable.ClassCount + K];
  if (T != TREStepTable::Unknown) return T >= 0;
  if (FUnanchored) return true;
  for (int N : *FSets[S])
    for (const TRELazyNFA::TEdge* E = FNFA.EdgesBegin(N); E != FNFA.EdgesEnd(N); ++E)
      if (E->Class == K) return true;
  return false;
}

std::vector<uint8_t> TRE_LazyDFA::LoopClasses(int S) {
  const std::vector<int>& Set = *FSets[S];
  // A class without an edge leads to the empty set.
  std::vector<uint8_t> Loops(size_t(FTable.ClassCount), Set.empty());
  std::vector<std::pair<int, int>> Edges;  // class, target
  auto From = [&](const std::vector<int>& Members) {
    for (int N : Members)
      for (const TRELazyNFA::TEdge* E = FNFA.EdgesBegin(N); E != FNFA.EdgesEnd(N); ++E)
        Edges.emplace_back(E->Class, E->Target);
  };
  From(Set);
  if (FUnanchored) From(FNFA.StartSet());
  std::sort(Edges.begin(), Edges.end());
  for (size_t I = 0; I < Edges.size();) {
    const int K = Edges[I].first;
    FScratch.clear();
    for (; I < Edges.size() && Edges[I].first == K; ++I) FScratch.push_back(Edges[I].second);
    FNFA.Close(FScratch, FMark);
    Loops[K] = FScratch == Set;
  }
  return Loops;
}

std::vector<uint8_t> TRE_LazyDFA::LiveClasses(int S) const {
  std::vector<uint8_t> Live(size_t(FTable.ClassCount), 0);
  auto From = [&](const std::vector<int>& Set) {
    for (int N : Set)
      for (const TRELazyNFA::TEdge* E = FNFA.EdgesBegin(N); E != FNFA.EdgesEnd(N); ++E)
        Live[E->Class] = 1;
  };
  From(*FSets[S]);
  if (FUnanchored) From(FNFA.StartSet());
  return Live;
}

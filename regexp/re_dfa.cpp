// Subset construction from the NFA, with the closure computed without recursion.
#include "regexp/re_dfa.h"

#include <unordered_map>

#include "regexp/re_chars.h"

struct TRE_DFA::TIndex {
  std::unordered_map<std::string, TREDFAState*> BySet;
};

TREDFAState::~TREDFAState() {
  while (Next) {
    TREDFATransition* T = Next;
    Next = T->Next;
    delete T;
  }
}

TRE_DFA::TRE_DFA(TRE_NFA* NFA) : FNFA(NFA), FIndex(std::make_unique<TIndex>()) {}

TRE_DFA::~TRE_DFA() = default;

void TRE_DFA::Run(int MaxStates) {
  // The refusal names no position: it is the pattern as a whole that is too complex.
  if (!RunWithin(TREDFABudget{MaxStates, REMaxDFAWork, REMaxDFASetBytes}))
    throw ERegExpParser(REMsgTooComplex, 0);
}

bool TRE_DFA::RunWithin(const TREDFABudget& Budget) {
  FRegExpHasLHead = FNFA->RegExpHasLHead();
  FRegExpHasLTail = FNFA->RegExpHasLTail();
  const bool Done = Convert(Budget);
  if (Done) SortTransitions();
  FIndex.reset();  // only needed while building
  return Done;
}

void TRE_DFA::EpsilonClosure(TRE_NFAStateSet& Set) const {
  std::vector<int> Stack;
  Set.ForEach([&Stack](int N) { Stack.push_back(N); });
  while (!Stack.empty()) {
    const int N = Stack.back();
    Stack.pop_back();
    for (const TRENFATransition& T : FNFA->Transitions(N)) {
      if (T.IsEpsilon() && !Set.Has(T.TransitTo)) {
        Set.Include(T.TransitTo);
        Stack.push_back(T.TransitTo);
      }
    }
  }
}

TREDFAState* TRE_DFA::Register(std::unique_ptr<TRE_NFAStateSet> Set) {
  const auto& Bytes = Set->Buffer();
  std::string Key(reinterpret_cast<const char*>(Bytes.data()), Bytes.size());
  auto It = FIndex->BySet.find(Key);
  if (It != FIndex->BySet.end()) return It->second;
  auto State = std::make_unique<TREDFAState>();
  State->Accepted = Set->Has(FNFA->ExitState());
  State->StateSet = std::move(Set);
  State->Index = static_cast<int>(FStateList.size());
  FStateList.push_back(std::move(State));
  TREDFAState* Result = FStateList.back().get();
  FIndex->BySet.emplace(std::move(Key), Result);
  return Result;
}

bool TRE_DFA::Convert(const TREDFABudget& Budget) {
  const int NFACount = FNFA->StateCount();
  auto Start = std::make_unique<TRE_NFAStateSet>(NFACount);
  Start->Include(FNFA->EntryState());
  EpsilonClosure(*Start);
  FStartState = Register(std::move(Start));

  struct TReachable {
    uint16_t Lo, Hi;
    std::unique_ptr<TRE_NFAStateSet> Set;
  };
  std::vector<TReachable> Reachable;  // the list's front is the vector's back
  std::unordered_map<uint32_t, size_t> ByRange;
  long long Work = 0;
  for (size_t Q = 0; Q < FStateList.size(); ++Q) {
    // States are expanded in creation order, so the first unvisited one is the next index.
    TREDFAState* State = FStateList[Q].get();
    State->Visited = true;
    Reachable.clear();
    ByRange.clear();
    const TRE_NFAStateSet& From = *State->StateSet;
    From.ForEach([&](int N) {
      const auto& List = FNFA->Transitions(N);
      Work += static_cast<long long>(List.size()) + 1;
      for (auto T = List.rbegin(); T != List.rend(); ++T) {
        if (T->IsEpsilon()) continue;
        const uint32_t Key = (uint32_t(T->Lo) << 16) | T->Hi;
        auto Hit = ByRange.find(Key);
        if (Hit != ByRange.end()) {
          Reachable[Hit->second].Set->Include(T->TransitTo);
        } else {
          auto Set = std::make_unique<TRE_NFAStateSet>(NFACount);
          Set->Include(T->TransitTo);
          ByRange.emplace(Key, Reachable.size());
          Reachable.push_back(TReachable{T->Lo, T->Hi, std::move(Set)});
        }
      }
    });
    // Each transition made costs a set to close, hash and compare: far more than looking at
    // one NFA transition, and growing with the set's size.
    Work += static_cast<long long>(Reachable.size()) * (100 + From.Capacity() / 2);
    if (Work > Budget.MaxWork) return false;
    for (auto R = Reachable.rbegin(); R != Reachable.rend(); ++R) {
      EpsilonClosure(*R->Set);
      TREDFAState* Target = Register(std::move(R->Set));
      if (static_cast<int>(FStateList.size()) > Budget.MaxStates ||
          FStateList.size() * size_t(Target->StateSet->Capacity()) > Budget.MaxSetBytes)
        return false;
      State = FStateList[Q].get();
      auto* Tr = new TREDFATransition{R->Lo, R->Hi, Target, State->Next};
      State->Next = Tr;
    }
  }
  return true;
}

TREDFATransition* TRE_DFA::MergeSort(TREDFATransition* List) {
  if (!List || !List->Next) return List;
  // Cut after the middle element: one pointer walks one step, the other two.
  TREDFATransition* Slow = List;
  TREDFATransition* Fast = List->Next;
  while (Fast && Fast->Next) {
    Slow = Slow->Next;
    Fast = Fast->Next->Next;
  }
  TREDFATransition* Second = Slow->Next;
  Slow->Next = nullptr;
  TREDFATransition* A = MergeSort(List);
  TREDFATransition* B = MergeSort(Second);
  // Merge; equal lower ends take the first half's element first, which keeps the sort stable.
  TREDFATransition Head;
  TREDFATransition* Tail = &Head;
  while (A && B) {
    if (B->Lo < A->Lo) {
      Tail->Next = B;
      B = B->Next;
    } else {
      Tail->Next = A;
      A = A->Next;
    }
    Tail = Tail->Next;
  }
  Tail->Next = A ? A : B;
  return Head.Next;
}

void TRE_DFA::SortTransitions() {
  for (auto& State : FStateList) State->Next = MergeSort(State->Next);
}

std::string TRE_DFA::Dump() const {
  std::string S;
  for (auto& State : FStateList) {
    if (!S.empty()) S += ' ';
    S += std::to_string(State->Index);
    if (State->Accepted) S += '*';
    S += '{';
    for (TREDFATransition* T = State->Next; T; T = T->Next) {
      if (T != State->Next) S += ',';
      S += REAutomatonRangeName(T->Lo, T->Hi) + ">" + std::to_string(T->TransitTo->Index);
    }
    S += '}';
  }
  return S;
}

// Thompson-style construction of the NFA, walking the tree with an explicit stack so that a
// long pattern cannot exhaust the call stack.
#include "regexp/re_nfa.h"

#include <string>

TRE_NFA::TRE_NFA(TREParser* Parser, uint16_t LHeadCode, uint16_t LTailCode)
    : FParser(Parser), FLHeadCode(LHeadCode), FLTailCode(LTailCode) {}

int TRE_NFA::NumberNode() {
  if (static_cast<int>(FStateList.size()) >= REMaxNFAStates)
    throw ERegExpParser(REMsgTooComplex, 0);
  FStateList.emplace_back();
  return static_cast<int>(FStateList.size()) - 1;
}

void TRE_NFA::AddTransition(int From, int To, uint16_t Lo, uint16_t Hi) {
  if (++FTransitionCount > REMaxNFATransitions) throw ERegExpParser(REMsgTooComplex, 0);
  FStateList[From].push_back(TRENFATransition{Lo, Hi, To});
}

void TRE_NFA::Run() {
  try {
    Generate();
  } catch (const ERegExpParser&) {
    // Nested "+" doubled the automaton beyond its bounds: build it once more with one copy
    // of each "+" operand. The strings it spells are the same.
    if (FCompactPlus) throw;
    FCompactPlus = true;
    Generate();
  }
}

void TRE_NFA::Generate() {
  FStateList.clear();
  FTransitionCount = 0;
  FRegExpHasLHead = FRegExpHasLTail = false;
  FEntryState = NumberNode();
  FExitState = NumberNode();
  GenerateStateList(FParser->ParseTree().Root(), FEntryState, FExitState);
}

void TRE_NFA::GenerateStateList(TRENode* Root, int Entry, int Exit) {
  // A task either generates a node between two states or finishes a closure after its body,
  // in the order a recursive walk would, so state numbers and transition order are the same.
  struct TTask {
    TRENode* Node;  // nullptr: finish the closure with the states C, D and exit X
    int E, X, C, D;
    bool Plus = false;  // finish a compact "+": the loop and the way out both leave D
  };
  std::vector<TTask> Stack{{Root, Entry, Exit, 0, 0}};
  while (!Stack.empty()) {
    const TTask T = Stack.back();
    Stack.pop_back();
    if (!T.Node) {
      AddTransition(T.D, T.C, REEpsilonCode, REEpsilonCode);
      AddTransition(T.Plus ? T.D : T.C, T.X, REEpsilonCode, REEpsilonCode);
      continue;
    }
    TRENode* N = T.Node;
    switch (N->Kind) {
      case reop_Char: AddTransition(T.E, T.X, N->Lo, N->Hi); break;
      case reop_LHead:
        if (T.E == FEntryState) {
          FRegExpHasLHead = true;
          AddTransition(T.E, T.X, FLHeadCode, FLHeadCode);
        } else {
          AddTransition(T.E, T.X, N->Lo, N->Hi);
        }
        break;
      case reop_LTail:
        if (T.X == FExitState) {
          FRegExpHasLTail = true;
          AddTransition(T.E, T.X, FLTailCode, FLTailCode);
        } else {
          AddTransition(T.E, T.X, N->Lo, N->Hi);
        }
        break;
      case reop_Concat: {
        if (FCompactPlus && N->Right->Kind == reop_Closure && N->Right->Left == N->Left) {
          // p+ as p followed by a loop back over the same copy of p.
          const int C = NumberNode();
          const int D = NumberNode();
          AddTransition(T.E, C, REEpsilonCode, REEpsilonCode);
          Stack.push_back({nullptr, 0, T.X, C, D, true});
          Stack.push_back({N->Left, C, D, 0, 0});
          break;
        }
        const int M = NumberNode();
        Stack.push_back({N->Right, M, T.X, 0, 0});
        Stack.push_back({N->Left, T.E, M, 0, 0});
        break;
      }
      case reop_Union:
        Stack.push_back({N->Right, T.E, T.X, 0, 0});
        Stack.push_back({N->Left, T.E, T.X, 0, 0});
        break;
      case reop_Closure: {
        const int C = NumberNode();
        const int D = NumberNode();
        AddTransition(T.E, C, REEpsilonCode, REEpsilonCode);
        Stack.push_back({nullptr, 0, T.X, C, D});
        Stack.push_back({N->Left, C, D, 0, 0});
        break;
      }
      case reop_Empty: AddTransition(T.E, T.X, REEpsilonCode, REEpsilonCode); break;
      default: throw Exception("This cannot happen in TRE_NFA.GenerateStateList");
    }
  }
}

std::string REAutomatonRangeName(uint16_t Lo, uint16_t Hi) {
  if (Lo == REEpsilonCode) return "eps";
  if (Lo == RELHeadCode && Hi == RELHeadCode) return "HEAD";
  if (Lo == RELTailCode && Hi == RELTailCode) return "TAIL";
  return RERangeName(Lo, Hi);
}

std::string TRE_NFA::Dump() const {
  std::string S;
  for (int N = 0; N < StateCount(); ++N) {
    if (N) S += ' ';
    S += std::to_string(N) + "{";
    const auto& List = FStateList[N];
    for (auto It = List.rbegin(); It != List.rend(); ++It) {
      if (It != List.rbegin()) S += ',';
      S += REAutomatonRangeName(It->Lo, It->Hi) + ">" + std::to_string(It->TransitTo);
    }
    S += "}";
  }
  return S;
}

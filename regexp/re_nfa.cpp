// Thompson-style construction of the NFA, walking the tree with an explicit stack so that a
// long pattern cannot exhaust the call stack.
#include "regexp/re_nfa.h"

#include <string>
#include <unordered_map>
#include <utility>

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

namespace {

bool IsPlus(const TRENode* N) {
  return N->Kind == reop_Concat && N->Right->Kind == reop_Closure && N->Right->Left == N->Left;
}

// The states the automaton of Root takes with each "+" operand generated twice (Plain) and
// once (Compact), counted over the DAG without walking every path.
void CountStates(const TRENode* Root, double& Plain, double& Compact) {
  std::unordered_map<const TRENode*, std::pair<double, double>> Count;
  std::vector<std::pair<const TRENode*, bool>> Stack{{Root, false}};
  while (!Stack.empty()) {
    auto [N, Ready] = Stack.back();
    Stack.pop_back();
    if (Count.count(N)) continue;
    const bool Inner = N->Kind == reop_Concat || N->Kind == reop_Union || N->Kind == reop_Closure;
    if (!Inner) {
      Count[N] = {0, 0};
      continue;
    }
    if (!Ready) {
      Stack.push_back({N, true});
      Stack.push_back({N->Left, false});
      if (N->Kind != reop_Closure) Stack.push_back({N->Right, false});
      continue;
    }
    const auto L = Count[N->Left];
    const auto R = N->Kind == reop_Closure ? std::pair<double, double>() : Count[N->Right];
    const double Own = N->Kind == reop_Concat ? 1 : N->Kind == reop_Closure ? 2 : 0;
    Count[N] = {Own + L.first + R.first, IsPlus(N) ? 2 + L.second : Own + L.second + R.second};
  }
  Plain = Count[Root].first;
  Compact = Count[Root].second;
}

}  // namespace

void TRE_NFA::Run() {
  // Nested "+" doubles the automaton at each level; where that makes it much larger, the
  // operand of each "+" is generated once and looped over. The strings are the same.
  double Plain = 0, Compact = 0;
  CountStates(FParser->ParseTree().Root(), Plain, Compact);
  FCompactPlus = Plain > 4 * Compact + 4096;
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
        if (FCompactPlus && IsPlus(N)) {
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

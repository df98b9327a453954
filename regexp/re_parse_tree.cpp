// The parse tree's node factory, range splitting and dump.
#include "regexp/re_parse_tree.h"

#include <algorithm>
#include <cstdio>

#include "platform/exception.h"

// The node is owned by FNodeList; because the list holds unique_ptrs, the returned pointer stays
// valid as more nodes are added, until ClearNodes.
TRENode* TREParseTree::MakeInternalNode(TRENodeKind Kind, TRENode* Left, TRENode* Right) {
  auto Node = std::make_unique<TRENode>();
  Node->Kind = Kind;
  Node->Left = Left;
  Node->Right = Right;
  FNodeList.push_back(std::move(Node));
  return FNodeList.back().get();
}

TRENode* TREParseTree::MakeLeaf(uint16_t Lo, uint16_t Hi) {
  // Lo fills the high half and Hi the low half, so a..z (0x61..0x7A) gets the key 0x0061007A; a
  // range that is already known returns its existing leaf, so equal ranges share one node.
  const uint32_t Key = (uint32_t(Lo) << 16) | Hi;
  if (auto It = FLeafIndex.find(Key); It != FLeafIndex.end()) return It->second;
  auto Node = std::make_unique<TRENode>();
  Node->Kind = reop_Char;
  Node->Lo = Lo;
  Node->Hi = Hi;
  FLeafList.push_back(std::move(Node));
  FLeafIndex.emplace(Key, FLeafList.back().get());
  return FLeafList.back().get();
}

TRENode* TREParseTree::MakeLHeadNode(uint16_t Code) {
  // The mark is made as an internal node, so it stays out of the leaf list and range splitting
  // never reshapes it.
  TRENode* Node = MakeInternalNode(reop_LHead, nullptr, nullptr);
  Node->Lo = Node->Hi = Code;
  // The circumflex may end up read as a character, so its code must be split like the others.
  MakeLeaf(Code, Code);
  return Node;
}

TRENode* TREParseTree::MakeLTailNode(uint16_t Code) {
  TRENode* Node = MakeInternalNode(reop_LTail, nullptr, nullptr);
  Node->Lo = Node->Hi = Code;
  MakeLeaf(Code, Code);
  return Node;
}

// The three ranges leave out codes 0, 10 and 13 and stop at 0xFCFC.
TRENode* TREParseTree::MakeAnyCharsNode() {
  // One statement per leaf: the leaves must join the list in this order.
  TRENode* A = MakeLeaf(1, 9);
  TRENode* B = MakeLeaf(11, 12);
  TRENode* C = MakeLeaf(14, 0xFCFC);
  return MakeInternalNode(reop_Union, MakeInternalNode(reop_Union, A, B), C);
}

void TREParseTree::ClearNodes() {
  // Every node is freed here, so any TRENode pointer obtained before this call dangles afterwards.
  FNodeList.clear();
  FLeafList.clear();
  FLeafIndex.clear();
  FRoot = nullptr;
}

void TREParseTree::RemoveLeaf(TRENode* Leaf) {
  auto It = std::find_if(FLeafList.begin(), FLeafList.end(),
                         [Leaf](const std::unique_ptr<TRENode>& N) { return N.get() == Leaf; });
  // A leaf not in the list is ignored; otherwise it is freed along with its index entry, so
  // nothing may still point to it.
  if (It == FLeafList.end()) return;
  FLeafIndex.erase((uint32_t(Leaf->Lo) << 16) | Leaf->Hi);
  FLeafList.erase(It);
}

void TREParseTree::ChangeLeafToUnion(TRENode* Leaf, TRENode* A, TRENode* B) {
  // A missing part, or a Leaf that is not in the leaf list (for instance one already turned into a
  // union), is fatal.
  if (!A || !B) throw Exception("TREParseTree : 致命的エラー");
  auto It = std::find_if(FLeafList.begin(), FLeafList.end(),
                         [Leaf](const std::unique_ptr<TRENode>& N) { return N.get() == Leaf; });
  if (It == FLeafList.end()) throw Exception("TREParseTree : 致命的エラー");
  std::unique_ptr<TRENode> Owned = std::move(*It);
  FLeafList.erase(It);
  // Dropping the index entry makes a later MakeLeaf for this range build a fresh leaf instead of
  // returning what is now a union; the record keeps its address, so every reference to it sees the
  // union.
  FLeafIndex.erase((uint32_t(Owned->Lo) << 16) | Owned->Hi);
  Owned->Kind = reop_Union;
  Owned->Left = A;
  Owned->Right = B;
  FNodeList.push_back(std::move(Owned));
}

bool TREParseTree::SplitPair(TRENode* X, TRENode* Y) {
  TRENode* L = X;
  TRENode* R = Y;
  // L is the range that starts lower (X on a tie); disjoint or equal ranges need no split.
  if (Y->Lo < X->Lo) std::swap(L, R);
  if (R->Lo > L->Hi || (L->Lo == R->Lo && L->Hi == R->Hi)) return false;
  // The ranges split into P1 (only in L, before R starts), P2 (shared, R.Lo..m) and P3 (above m,
  // only in the range reaching M). MakeLeaf reuses known ranges, so when both share a bound P2 is
  // the shorter leaf itself: L=a..g, R=c..e gives P1=a..b, P2=R, P3=f..g, L becomes
  // or(or(a..b,R),f..g) and R stays a leaf.
  const uint16_t m = std::min(L->Hi, R->Hi);
  const uint16_t M = std::max(L->Hi, R->Hi);
  const bool HasP1 = L->Lo < R->Lo;
  const bool HasP3 = m < M;
  // Read the bounds before any node changes shape.
  const uint16_t LLo = L->Lo, RLo = R->Lo, LHi = L->Hi;
  TRENode* P1 = HasP1 ? MakeLeaf(LLo, static_cast<uint16_t>(RLo - 1)) : nullptr;
  TRENode* P2 = MakeLeaf(RLo, m);
  TRENode* P3 = HasP3 ? MakeLeaf(static_cast<uint16_t>(m + 1), M) : nullptr;
  // With the same start, the longer range becomes or(shorter leaf, rest).
  if (!HasP1) {
    ChangeLeafToUnion(LHi == M ? L : R, P2, P3);
  } else if (!HasP3) {
    ChangeLeafToUnion(L, P1, P2);
  } else if (LHi == M) {
    TRENode* Inner = MakeInternalNode(reop_Union, P1, P2);
    ChangeLeafToUnion(L, Inner, P3);
  } else {
    // Partial overlap: L=a..e, R=c..g makes a new P2=c..e, L becomes or(a..b,c..e) and R becomes
    // or(c..e,f..g).
    ChangeLeafToUnion(L, P1, P2);
    ChangeLeafToUnion(R, P2, P3);
  }
  return true;
}

void TREParseTree::SplitCharRanges() {
  // Every leaf before i stays disjoint from every leaf in the list, since split pieces are
  // subranges of the leaves they replace. A split removes leaves and appends pieces, so position i
  // is scanned again rather than advanced.
  size_t i = 0;
  while (i < FLeafList.size()) {
    bool Split = false;
    for (size_t j = i + 1; j < FLeafList.size(); ++j) {
      if (SplitPair(FLeafList[j].get(), FLeafList[i].get())) {
        Split = true;
        break;
      }
    }
    if (!Split) ++i;
  }
}

std::string RECodeName(uint16_t Code) {
  if ((Code >= '0' && Code <= '9') || (Code >= 'A' && Code <= 'Z') || (Code >= 'a' && Code <= 'z'))
    return std::string(1, static_cast<char>(Code));
  // Eight bytes hold "#FFFF" and its terminator; 0x82A0 prints as #82A0.
  char Buf[8];
  std::snprintf(Buf, sizeof Buf, "#%04X", Code);
  return Buf;
}

std::string RERangeName(uint16_t Lo, uint16_t Hi) {
  if (Lo == Hi) return RECodeName(Lo);
  return RECodeName(Lo) + ".." + RECodeName(Hi);
}

// Recursive, so meant for the small trees of tests and diagnostics.
std::string REDumpNode(const TRENode* Node) {
  if (!Node) return "nil";
  switch (Node->Kind) {
    case reop_Char: return RERangeName(Node->Lo, Node->Hi);
    case reop_LHead: return "^";
    case reop_LTail: return "$";
    case reop_Concat: return "cat(" + REDumpNode(Node->Left) + "," + REDumpNode(Node->Right) + ")";
    case reop_Union: return "or(" + REDumpNode(Node->Left) + "," + REDumpNode(Node->Right) + ")";
    case reop_Closure: return "star(" + REDumpNode(Node->Left) + ")";
    case reop_Empty: return "()";
  }
  return "?";
}

std::string TREParseTree::Dump() const { return REDumpNode(FRoot); }

std::string TREParseTree::DumpLeaves() const {
  std::string S;
  for (auto& Leaf : FLeafList) {
    if (!S.empty()) S += ' ';
    S += RERangeName(Leaf->Lo, Leaf->Hi);
  }
  return S;
}

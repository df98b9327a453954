// The parse tree of a pattern: character-range leaves shared per range, and the operator nodes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// The node kinds, in this order.
enum TRENodeKind {
  reop_Char,     // one character whose code lies in Lo..Hi (a leaf)
  reop_LHead,    // the circumflex: line head, or the character itself (Lo = Hi = its code)
  reop_LTail,    // the dollar sign: line tail, or the character itself
  reop_Concat,   // Left followed by Right
  reop_Union,    // Left or Right
  reop_Closure,  // zero or more repetitions of Left
  reop_Empty,    // the empty string
};

// One node. A leaf can turn into a union in place when ranges are split, so both shapes
// share the record and every reference to the leaf then sees the union.
struct TRENode {
  TRENodeKind Kind = reop_Empty;
  uint16_t Lo = 0;
  uint16_t Hi = 0;
  TRENode* Left = nullptr;
  TRENode* Right = nullptr;
};

// The tree is a DAG (shared leaves, the operand of "+" used twice, split leaves referenced
// from their old places), so the two lists own the nodes and a walk never frees anything.
class TREParseTree {
 public:
  TREParseTree() = default;
  virtual ~TREParseTree() = default;
  TREParseTree(const TREParseTree&) = delete;
  TREParseTree& operator=(const TREParseTree&) = delete;

  TRENode* MakeInternalNode(TRENodeKind Kind, TRENode* Left, TRENode* Right);
  // The one leaf for Lo..Hi: the existing one when the range is already known.
  TRENode* MakeLeaf(uint16_t Lo, uint16_t Hi);
  TRENode* MakeLHeadNode(uint16_t Code);
  TRENode* MakeLTailNode(uint16_t Code);
  // Every code from 1 to 0xFCFC except LF and CR.
  virtual TRENode* MakeAnyCharsNode();
  void ClearNodes();
  // Makes the leaves pairwise disjoint without changing the strings the tree describes.
  void SplitCharRanges();
  // Turns Leaf into union(A, B) in place and moves it from the leaf list to the node list.
  void ChangeLeafToUnion(TRENode* Leaf, TRENode* A, TRENode* B);
  // Drops Leaf from the leaf list (a negated class subtracts pieces this way).
  void RemoveLeaf(TRENode* Leaf);

  TRENode* Root() const { return FRoot; }
  void SetRoot(TRENode* Value) { FRoot = Value; }
  const std::vector<std::unique_ptr<TRENode>>& NodeList() const { return FNodeList; }
  const std::vector<std::unique_ptr<TRENode>>& LeafList() const { return FLeafList; }

  // One line: cat(..), or(..), star(..), () for empty, ^ and $ for the marks, a leaf as its
  // code or range ("a", "a..c", "#82A0" for codes that are not letters or digits).
  std::string Dump() const;
  // The leaves in list order, blank-separated, in the same notation.
  std::string DumpLeaves() const;

 private:
  bool SplitPair(TRENode* X, TRENode* Y);

  TRENode* FRoot = nullptr;
  std::vector<std::unique_ptr<TRENode>> FNodeList;
  std::vector<std::unique_ptr<TRENode>> FLeafList;
  // The leaves by range (Lo << 16 | Hi), so that finding the one leaf for a range is quick.
  std::unordered_map<uint32_t, TRENode*> FLeafIndex;
};

// A code as the dumps write it: letters and digits as themselves, others as #hhhh.
std::string RECodeName(uint16_t Code);
// A range as the dumps write it: "a" or "a..z".
std::string RERangeName(uint16_t Lo, uint16_t Hi);
// A subtree in the notation of TREParseTree::Dump.
std::string REDumpNode(const TRENode* Node);

// Recursive descent over the scanner's tokens: alternation, concatenation, postfix
// operators, groups, classes and negated classes.
#include "regexp/re_parser.h"

#include "regexp/re_chars.h"

TREParser::TREParser(const std::string& Pattern)
    : FParseTree(std::make_unique<TREParseTree>()),
      FScanner(std::make_unique<TREScanner>(Pattern)) {}

TREParser::~TREParser() = default;

void TREParser::Fail(const char* Message) { throw ERegExpParser(Message, FScanner->Index()); }

void TREParser::Run() {
  FParseTree->ClearNodes();
  FDepth = 0;
  Advance();
  FParseTree->SetRoot(ParseRegexp());
  if (Token() != retk_End) Fail(REMsgExtraChars);
  FParseTree->SplitCharRanges();
}

TRENode* TREParser::ParseRegexp() {
  TRENode* R = ParseTerm();
  while (Token() == retk_Union) {
    Advance();
    R = FParseTree->MakeInternalNode(reop_Union, R, ParseTerm());
  }
  return R;
}

TRENode* TREParser::ParseTerm() {
  auto EndsTerm = [this] {
    const TREToken T = Token();
    return T == retk_Union || T == retk_RPar || T == retk_End;
  };
  if (EndsTerm()) return FParseTree->MakeInternalNode(reop_Empty, nullptr, nullptr);
  TRENode* R = ParseFactor();
  while (!EndsTerm()) R = FParseTree->MakeInternalNode(reop_Concat, R, ParseFactor());
  return R;
}

TRENode* TREParser::ParseFactor() {
  TRENode* P = ParsePrimary();
  switch (Token()) {
    case retk_Star:
      P = FParseTree->MakeInternalNode(reop_Closure, P, nullptr);
      Advance();
      break;
    case retk_Plus:
      P = FParseTree->MakeInternalNode(reop_Concat, P,
                                       FParseTree->MakeInternalNode(reop_Closure, P, nullptr));
      Advance();
      break;
    case retk_QMark:
      P = FParseTree->MakeInternalNode(reop_Union, P,
                                       FParseTree->MakeInternalNode(reop_Empty, nullptr, nullptr));
      Advance();
      break;
    default: break;
  }
  return P;
}

TRENode* TREParser::MakeCheckedLeaf(TREParseTree& Tree, uint16_t Lo, uint16_t Hi) {
  // The automata use these codes for the line marks and the empty move.
  if (IsReservedCharCode(Hi)) Fail(REMsgReservedCode);
  return Tree.MakeLeaf(Lo, Hi);
}

TRENode* TREParser::ParsePrimary() {
  TRENode* R = nullptr;
  switch (Token()) {
    case retk_Char: R = MakeCheckedLeaf(*FParseTree, FScanner->Symbol(), FScanner->Symbol()); break;
    case retk_LPar:
      if (++FDepth > REMaxNesting) Fail(REMsgNestingTooDeep);
      Advance();
      R = ParseRegexp();
      if (Token() != retk_RPar) Fail(REMsgNeedRPar);
      --FDepth;
      break;
    case retk_LBra: R = ParseCharClass(*FParseTree); break;
    case retk_NegLBra: R = ParseNegCharClass(); break;
    case retk_Dot: R = FParseTree->MakeAnyCharsNode(); break;
    case retk_LHead: R = FParseTree->MakeLHeadNode(FScanner->Symbol()); break;
    case retk_LTail: R = FParseTree->MakeLTailNode(FScanner->Symbol()); break;
    default: Fail(REMsgNeedCharOrLPar);
  }
  Advance();
  return R;
}

TRENode* TREParser::ParseCharClass(TREParseTree& Tree) {
  Advance();
  if (Token() == retk_RBra) Fail(REMsgBadCharClass);
  TRENode* R = nullptr;
  while (Token() != retk_RBra) {
    TRENode* Leaf = Token() == retk_CharRange
                        ? MakeCheckedLeaf(Tree, FScanner->Symbol(), FScanner->Symbol2())
                        : MakeCheckedLeaf(Tree, FScanner->Symbol(), FScanner->Symbol());
    R = R ? Tree.MakeInternalNode(reop_Union, R, Leaf) : Leaf;
    Advance();
  }
  return R;
}

TRENode* TREParser::ParseNegCharClass() {
  // A holds the class as written, B the any-character set from which A is cut out; both go
  // away with this call, also on an error.
  TREParseTree A;
  TREParseTree B;
  ParseCharClass(A);
  A.SplitCharRanges();
  B.MakeAnyCharsNode();
  for (auto& CPtr : A.LeafList()) {
    const uint16_t CLo = CPtr->Lo, CHi = CPtr->Hi;
    size_t q = 0;
    while (q < B.LeafList().size()) {
      TRENode* Q = B.LeafList()[q].get();
      if (Q->Lo > CHi || CLo > Q->Hi) {
        ++q;
        continue;
      }
      const uint16_t QLo = Q->Lo, QHi = Q->Hi;
      B.RemoveLeaf(Q);
      if (QLo < CLo) B.MakeLeaf(QLo, static_cast<uint16_t>(CLo - 1));
      if (CHi < QHi) B.MakeLeaf(static_cast<uint16_t>(CHi + 1), QHi);
    }
  }
  // Nothing left: a leaf on code 0, which no text character ever has (the reader gives 0
  // only at the terminator, where a walk stops), so the class matches no character.
  if (B.LeafList().empty()) return FParseTree->MakeLeaf(0, 0);
  TRENode* R = nullptr;
  for (auto& Leaf : B.LeafList()) {
    TRENode* Mine = FParseTree->MakeLeaf(Leaf->Lo, Leaf->Hi);
    R = R ? FParseTree->MakeInternalNode(reop_Union, R, Mine) : Mine;
  }
  return R;
}

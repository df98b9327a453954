// The recursive-descent parser that turns a (preprocessed) pattern into a parse tree.
#pragma once

#include <memory>
#include <string>

#include "regexp/re_parse_tree.h"
#include "regexp/re_scanner.h"

// The parser's own messages, exactly as the user sees them.
inline constexpr const char* REMsgExtraChars = "正規表現に余分な文字があります";
inline constexpr const char* REMsgNeedRPar = "右(閉じ)括弧が必要です";
inline constexpr const char* REMsgNeedCharOrLPar = "普通の文字、または左括弧\"(\"が必要です";
inline constexpr const char* REMsgBadCharClass = "不正なキャラクタクラス指定です。";
// Groups nested deeper than REMaxNesting: the descent would otherwise grow the stack without
// bound on a hostile pattern.
inline constexpr const char* REMsgNestingTooDeep = "括弧の入れ子が深すぎます。";
inline constexpr int REMaxNesting = 1000;

class TREParser {
 public:
  explicit TREParser(const std::string& Pattern);
  ~TREParser();
  TREParser(const TREParser&) = delete;
  TREParser& operator=(const TREParser&) = delete;

  // Parses the whole pattern into ParseTree() or raises ERegExpParser.
  void Run();

  TREParseTree& ParseTree() { return *FParseTree; }
  const TREParseTree& ParseTree() const { return *FParseTree; }

 private:
  TRENode* ParseRegexp();
  TRENode* ParseTerm();
  TRENode* ParseFactor();
  TRENode* ParsePrimary();
  TRENode* ParseCharClass(TREParseTree& Tree);
  TRENode* ParseNegCharClass();
  TRENode* MakeCheckedLeaf(TREParseTree& Tree, uint16_t Lo, uint16_t Hi);
  TREToken Token() const { return FScanner->Token(); }
  void Advance() { FScanner->NextToken(); }
  [[noreturn]] void Fail(const char* Message);

  std::unique_ptr<TREParseTree> FParseTree;
  std::unique_ptr<TREScanner> FScanner;
  int FDepth = 0;
};

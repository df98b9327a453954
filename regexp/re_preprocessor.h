// The pattern preprocessor: rewrites literal characters into alternations of their
// equivalent spellings taken from dictionaries (fuzzy characters, synonyms).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "regexp/re_scanner.h"

// A group holds equivalent spellings (CP932; a member may be empty and then never matches);
// a dictionary is an ordered list of groups.
using TREDicGroup = std::vector<std::string>;
using TREDictionary = std::vector<TREDicGroup>;
// A list of dictionaries the preprocessor searches in order; it does not own them.
using TREDictionaryList = std::vector<const TREDictionary*>;

// The fuzzy-character dictionary (145 groups: full- and half-width forms, kana, voiced
// marks, numerals), built once when the program is loaded and shared read-only.
extern const TREDictionary FuzzyCharDic;

// One token of a pattern; its text is Pattern.substr(StartPos - 1, EndPos - StartPos).
struct TRETokenInfo {
  TREToken Kind = retk_End;
  uint16_t Symbol = 0;
  uint16_t Symbol2 = 0;
  int StartPos = 0;  // 1-based position of the token's first byte
  int EndPos = 0;    // position just after its last byte
};

class TREPreProcessor {
 public:
  explicit TREPreProcessor(const std::string& Text = std::string());
  ~TREPreProcessor();
  // Owns its scanner and lists; copying it makes no sense.
  TREPreProcessor(const TREPreProcessor&) = delete;
  TREPreProcessor& operator=(const TREPreProcessor&) = delete;

  // Gives the next pattern to the scanner; call before Run.
  void SetText(const std::string& Text);
  // Computes ProcessedRegExp from the pattern with the dictionaries whose flags are on.
  // Scanner errors (ERegExpParser) propagate; ProcessedRegExp is then incomplete.
  void Run();

  const std::string& ProcessedRegExp() const { return FProcessedRegExp; }
  bool UseFuzzyCharDic() const { return FUseFuzzyCharDic; }
  void SetUseFuzzyCharDic(bool Value) { FUseFuzzyCharDic = Value; }
  bool UseSynonymDic() const { return FUseSynonymDic; }
  void SetUseSynonymDic(bool Value) { FUseSynonymDic = Value; }
  TREDictionaryList& FuzzyCharDicList() { return FFuzzyCharDicList; }
  const TREDictionaryList& FuzzyCharDicList() const { return FFuzzyCharDicList; }
  TREDictionaryList& SynonymDicList() { return FSynonymDicList; }
  const TREDictionaryList& SynonymDicList() const { return FSynonymDicList; }

  // Tokenizes the scanner's text from its current position; the list ends with one
  // retk_End record whose codes and positions are 0.
  void MakeTokenList();
  const std::vector<TRETokenInfo>& TokenList() const { return FTokenList; }

 private:
  using TLookup = int (TREPreProcessor::*)(int I, int E);

  void Process(TLookup Lookup);
  int FindSynonym(int I, int E);
  int FindFuzzyChar(int I, int E);
  int FindInList(const TREDictionaryList& List, int I, int E);
  int SearchDic(const TREDictionary& Dic, int I, int E);
  int MatchMember(const std::string& Member, int I, int E) const;
  std::string TokenText(const TRETokenInfo& Token) const;

  std::unique_ptr<TREScanner> FScanner;
  std::string FProcessedRegExp;
  TREDictionaryList FSynonymDicList;
  TREDictionaryList FFuzzyCharDicList;
  std::vector<TRETokenInfo> FTokenList;
  std::string FSubExpr;
  bool FUseFuzzyCharDic = false;
  bool FUseSynonymDic = false;
};

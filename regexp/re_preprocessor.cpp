// Rewriting a pattern's literal characters into alternations of dictionary spellings.
#include "regexp/re_preprocessor.h"

TREPreProcessor::TREPreProcessor(const std::string& Text)
    : FScanner(std::make_unique<TREScanner>(Text)) {}

TREPreProcessor::~TREPreProcessor() = default;

void TREPreProcessor::SetText(const std::string& Text) { FScanner->SetText(Text); }

// FProcessedRegExp starts as the scanner's text, so with both flags off the result is the pattern
// unchanged; each Process call clears it and rebuilds it from the scanner's current text.
void TREPreProcessor::Run() {
  FProcessedRegExp = FScanner->Text();
  if (FUseSynonymDic) {
    Process(&TREPreProcessor::FindSynonym);
    // The fuzzy pass then works on what the synonym pass made.
    FScanner->SetText(FProcessedRegExp);
  }
  if (FUseFuzzyCharDic) Process(&TREPreProcessor::FindFuzzyChar);
}

// The position is taken before and after NextToken, so StartPos..EndPos covers exactly the token's
// source bytes, including an escape's backslash.
void TREPreProcessor::MakeTokenList() {
  FTokenList.clear();
  for (;;) {
    TRETokenInfo Info;
    Info.StartPos = FScanner->Index();
    Info.Kind = FScanner->NextToken();
    if (Info.Kind == retk_End) break;
    Info.Symbol = FScanner->Symbol();
    Info.Symbol2 = FScanner->Symbol2();
    Info.EndPos = FScanner->Index();
    FTokenList.push_back(Info);
  }
  // The closing retk_End record is the sentinel that stops the run scan in Process, since its Kind
  // is not retk_Char.
  FTokenList.push_back(TRETokenInfo{});
}

// StartPos is 1-based, hence the -1; a token with StartPos 3 and EndPos 5 gives substr(2, 2).
std::string TREPreProcessor::TokenText(const TRETokenInfo& Token) const {
  return FScanner->Text().substr(static_cast<size_t>(Token.StartPos - 1),
                                 static_cast<size_t>(Token.EndPos - Token.StartPos));
}

void TREPreProcessor::Process(TLookup Lookup) {
  FProcessedRegExp.clear();
  MakeTokenList();
  const int Count = static_cast<int>(FTokenList.size());
  bool InClass = false;
  int I = 0;
  while (I < Count) {
    const TRETokenInfo& T = FTokenList[static_cast<size_t>(I)];
    if (T.Kind == retk_LBra || T.Kind == retk_NegLBra) InClass = true;
    if (T.Kind == retk_RBra) InClass = false;
    if (T.Kind != retk_Char || InClass) {
      // The sentinel has StartPos 0, so TokenText on it would ask substr for position size_t(-1)
      // and throw std::out_of_range.
      if (T.Kind != retk_End) FProcessedRegExp += TokenText(T);
      ++I;
      continue;
    }
    // A run of literal characters: dictionary members may span several of them.
    int E = I;
    while (FTokenList[static_cast<size_t>(E)].Kind == retk_Char) ++E;
    while (I < E) {
      // Lookup returns the index after the tokens it matched and leaves their group's alternation
      // in FSubExpr; -1 means no member starts at I, so that one character is copied and the scan
      // moves on by one.
      const int Next = (this->*Lookup)(I, E);
      if (Next < 0) {
        FProcessedRegExp += TokenText(FTokenList[static_cast<size_t>(I)]);
        ++I;
      } else {
        FProcessedRegExp += FSubExpr;
        I = Next;
      }
    }
  }
}

int TREPreProcessor::FindSynonym(int I, int E) { return FindInList(FSynonymDicList, I, E); }

int TREPreProcessor::FindFuzzyChar(int I, int E) { return FindInList(FFuzzyCharDicList, I, E); }

// The first dictionary in list order that has a match wins; null entries are skipped.
int TREPreProcessor::FindInList(const TREDictionaryList& List, int I, int E) {
  for (const TREDictionary* Dic : List) {
    if (!Dic) continue;
    const int Next = SearchDic(*Dic, I, E);
    if (Next >= 0) return Next;
  }
  return -1;
}

int TREPreProcessor::SearchDic(const TREDictionary& Dic, int I, int E) {
  for (const TREDicGroup& Group : Dic) {
    for (const std::string& Member : Group) {
      const int Next = MatchMember(Member, I, E);
      if (Next < 0) continue;
      FSubExpr = "(";
      for (size_t K = 0; K < Group.size(); ++K) {
        if (K > 0) FSubExpr += '|';
        FSubExpr += QuoteMeta(Group[K]);
      }
      FSubExpr += ')';
      return Next;
    }
  }
  return -1;
}

// The index after the records that spell Member out from record I within the run ending
// before E, or -1.
int TREPreProcessor::MatchMember(const std::string& Member, int I, int E) const {
  if (Member.empty()) return -1;
  int Index = 1;
  int J = I;
  // Index is 1-based for GetChar, and the loop stops when GetChar returns 0. A two-character
  // member matching tokens 4 and 5 returns 6.
  for (uint16_t C; (C = GetChar(Member, Index)) != 0; ++J) {
    if (J >= E || FTokenList[static_cast<size_t>(J)].Symbol != C) return -1;
  }
  return J;
}

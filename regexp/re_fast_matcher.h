// Search tables made from a DFA, and searches that give exactly the matches of the per-start
// walks (TMatchCORE's reference searches) in about one pass over the text: every character
// code maps to a class, transitions are a dense table, a forward pass over all start
// positions at once finds where the first match ends before any per-start walk, and a
// prefilter skips text where no match can start: by the match's first character, or by the
// rarest of its later characters, or by the whole literal, or (for matches that start at
// line heads) by a run of characters every match holds, then the line's head. Made from an
// NFA instead,
// the same searches run on DFAs made on demand (TRE_LazyDFA) for the walks and the forward
// pass.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "regexp/byte_scan.h"
#include "regexp/re_dfa.h"
#include "regexp/re_lazy_dfa.h"

class TREFastMatcher {
 public:
  explicit TREFastMatcher(const TRE_DFA& DFA);
  // On demand: NFA must outlive the matcher; each of the two DFAs keeps to CacheBytes.
  TREFastMatcher(const TRELazyNFA& NFA, size_t CacheBytes);
  ~TREFastMatcher();
  TREFastMatcher(const TREFastMatcher&) = delete;
  TREFastMatcher& operator=(const TREFastMatcher&) = delete;

  // False when the tables would be too large; the searches then use the plain walks.
  bool Usable() const { return FUsable; }

  // The same contracts as TMatchCORE::SearchPlain and SearchAnchored; Separator is the code
  // that ends a line for the line-tail mark (13 or 10).
  void SearchPlain(const char* Text, const char*& Start, const char*& End);
  void SearchAnchored(const char* Text, uint16_t Separator, const char*& Start, const char*& End);

  int ClassCount() const { return FClassCount; }
  // States of the walks' DFA (made so far, when made on demand).
  int StateCount() const { return FLazyWalks ? FLazyWalks->StateCount() : FStateCount; }
  // States of the forward-pass automaton made so far (it is built as the text needs it).
  int SearchStateCount() const {
    return FLazyForward ? FLazyForward->StateCount() : static_cast<int>(FSearchSets.size());
  }
  // Times the on-demand caches were dropped and begun afresh.
  int CacheResets() const {
    return FLazyWalks ? FLazyWalks->Generation() + FLazyForward->Generation() : 0;
  }
  // The bytes every match starts with ("" when there is no such literal prefix).
  const std::string& Prefix() const { return FPrefix; }
  // The bytes of a character every match contains ("" when none was found).
  const std::string& Required() const { return FRequired; }
  // Whether every match is the prefix itself.
  bool LiteralOnly() const { return FLiteralOnly; }
  // The characters every match holds, for a pattern whose matches start at line heads and
  // keep within a line ("" otherwise).
  const std::string& LineLiteral() const { return FLineLiteral; }
  // The character position (0 for the first) whose characters the search looks for first.
  int FactorDepth() const { return FUseFactor ? FFactorDepth : 0; }

 private:
  // The next character's class; P moves past it. The terminator is never passed.
  int ReadClass(const unsigned char*& P, uint16_t& Code) const;
  int Step(int State, int Class) {
    const int T = FTable->Next[size_t(State) * FClassCount + Class];
    return T == TREStepTable::Unknown ? FLazyWalks->Fill(State, Class) : T;
  }
  // Whether State has a transition on Class; never makes a state.
  bool CanStep(int State, int Class) const {
    const int T = FTable->Next[size_t(State) * FClassCount + Class];
    return T == TREStepTable::Unknown ? FLazyWalks->CanStep(State, Class) : T >= 0;
  }
  bool Accepted(int State) const { return FTable->Accepted[State]; }
  // What both constructors share once the walks' start is known: the first bytes, the
  // search automaton.
  void Finish(const std::vector<uint8_t>& StartLive);
  // Longest match from P in the plain sense (no line marks), or nullptr.
  const unsigned char* WalkPlain(const unsigned char* P) {
    return FLazyWalks ? WalkPlainLazy(P) : WalkPlainEager(P);
  }
  // WalkPlain on the tables of a DFA built in advance, and on those made on demand.
  const unsigned char* WalkPlainEager(const unsigned char* P);
  const unsigned char* WalkPlainLazy(const unsigned char* P);
  // A walk stepped from state S to T at P: a state that keeps looping on itself is skipped
  // over by the bytes that can leave it, once it has looped a few times (Looped counts them).
  void NoteStep(int S, int T, int& Looped, const unsigned char*& P);
  // The first position at or after P (a character boundary) where a match could start, or
  // the terminator.
  const unsigned char* NextCandidate(const unsigned char* P) const;
  // Through FFactor: the first place Y at or after P that holds one of its characters (at
  // a boundary), and the first boundary at or after P from which a match could reach Y;
  // both the terminator when there is none.
  const unsigned char* FactorWindow(const unsigned char* P, const unsigned char*& Y) const;
  // Finds a character every match contains, for MayMatch.
  void FindRequired(const TRE_DFA& DFA);
  // Whether every match holds the characters X one after the other (false when unsure).
  bool Contains(const TRE_DFA& DFA, const std::vector<uint16_t>& X, long long& Work) const;
  // For a pattern whose matches all start at a line head and stay within their line: the
  // longest run of characters every match holds, grown from the required character.
  void FindLineLiteral(const TRE_DFA& DFA);
  // SearchAnchored through FLineLiteral: only the lines that hold it are tried.
  void SearchLinesByLiteral(const unsigned char* P, uint16_t Separator, const char*& Start,
                            const char*& End);
  // Picks the character position of every match (its first, second, ... character) whose
  // possible characters are rarest, and builds FFactor on them; through the walks' DFA made
  // on demand when DFA is nullptr.
  void FindFactor(const TRE_DFA* DFA);
  // Whether each class keeps the walk (the forward pass when Search) in State.
  std::vector<uint8_t> LoopClasses(int State, bool Search);
  // False when the text from P lacks the required character, so nothing can match there.
  bool MayMatch(const char* P) const;
  // The per-start walks from From (a boundary) on; true when one matched.
  bool WalkFrom(const unsigned char* From, const char*& Start, const char*& End);
  int SearchStep(int S, int Class);
  int RegisterSearchSet(std::vector<int>&& Set);
  // The bytes that may leave a state that loops on most characters (0, CR and LF always
  // among them), or nullptr when too many do for skipping to pay.
  const uint8_t* StateExits(int State);
  const uint8_t* SearchExits(int S);
  static const uint8_t* MakeExits(std::vector<uint8_t>& Table, const std::vector<uint8_t>& Loops,
                                  const std::vector<uint16_t>& ClassOf);
  // Skips from the boundary P over the characters that keep a walk in State, looking for
  // the characters that leave it where they are few, for the bytes of Exits otherwise.
  const unsigned char* SkipState(const unsigned char* P, int State, const uint8_t* Exits);
  // Skips from the boundary P over characters that keep the state as it is.
  static const unsigned char* SkipLoop(const unsigned char* P, const uint8_t* Exits);

  // The anchored search as TMatchCORE describes it, on the tables.
  const unsigned char* MatchLongest(const unsigned char* P, int State, uint16_t Separator);
  const unsigned char* MatchAtLineHead(const unsigned char* P, int State, uint16_t Separator);

  bool FUsable = false;
  bool FOnlyHead = false;  // the start state takes nothing but the line-head mark
  int FClassCount = 0;
  int FStateCount = 0;
  int FStart = 0;
  int FHeadClass = 0;
  int FTailClass = 0;
  bool FHasLHead = false;
  bool FHasLTail = false;
  std::vector<uint16_t> FClassOf;  // 65536 entries: the class of each code
  TREStepTable FEager;             // the walks' table, made whole from an eager DFA
  const TREStepTable* FTable = &FEager;
  const TRELazyNFA* FLazyNFA = nullptr;       // on demand: what the DFAs are made from
  std::unique_ptr<TRE_LazyDFA> FLazyWalks;    // on demand: the walks
  std::unique_ptr<TRE_LazyDFA> FLazyForward;  // on demand: the forward pass
  bool FFirst[256] = {};                      // bytes at which a match can start
  int FFirstCount = 0;
  unsigned char FFirstByte = 0;
  TStartFilter FStarts;  // the characters a match can start with, while they are few
  // The characters that stand at character position FFactorDepth of every match, and the
  // bytes that may come before them; a match starts at most FFactorBack bytes before one.
  TStartFilter FFactor;
  bool FUseFactor = false;
  bool FFactorDirect = false;  // the DFA has no loop: the starts by FFactor are walked one by one
  int FFactorDepth = 0;
  size_t FFactorBack = 0;
  std::string FPrefix;
  bool FLiteralOnly = false;       // every match is FPrefix itself
  std::string FLineLiteral;        // see FindLineLiteral ("" when it does not apply)
  bool FRequiredInPrefix = false;  // FRequired is a character of a prefix of 3 bytes or more
  std::string FRequired;

  // The forward pass: each state is the set of DFA states of the walks still alive (those
  // started before the current position), made when first needed. Its table gives Dead
  // (-1) where the search had better walk per start; state 0 has no walk alive.
  std::vector<std::vector<int>> FSearchSets;
  std::map<std::vector<int>, int> FSearchIndex;
  TREStepTable FEagerSearch;
  const TREStepTable* FSearchTable = &FEagerSearch;
  // Exit tables, made for a state once the walk has looped in it for a while; an empty
  // table is not made yet, a one-byte table means skipping does not pay.
  std::vector<std::vector<uint8_t>> FStateExits;
  std::vector<std::vector<uint8_t>> FSearchExits;
  // The characters that leave a state of the walks, made with its exit table (DFA built in
  // advance only); a filter that is not usable means they are too many.
  std::vector<std::unique_ptr<TStartFilter>> FExitFilters;
  std::vector<std::vector<uint16_t>> FClassCodes;  // the characters of each class, for them
  // The cache generations the exit tables belong to (on demand).
  int FStateExitsGeneration = 0;
  int FSearchExitsGeneration = 0;
};

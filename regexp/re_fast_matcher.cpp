// The search tables and the fast searches. Every shortcut here keeps the matches of the
// per-start walks; the tests compare the two on random patterns and texts.
#include "regexp/re_fast_matcher.h"

#include <algorithm>
#include <cstring>

#include "regexp/byte_scan.h"
#include "regexp/re_chars.h"

namespace {

// Tables beyond this many entries are not worth their memory; the plain walks then serve.
constexpr size_t MaxTableEntries = size_t(8) << 20;
// The forward-pass automaton is rebuilt from scratch when it reaches this many states.
constexpr size_t MaxSearchStates = 4096;
// When more walks than this are alive at once (a long literal over a run of its first
// character), the forward pass costs more than it saves and the search walks per start.
constexpr size_t MaxSearchSetSize = 64;
// Texts are zero-terminated, so the memchr/memmem scans go in chunks bounded by strnlen;
// the chunks start small, since a hit is often near, and grow.
constexpr size_t FirstScanChunk = 128;
constexpr size_t MaxScanChunk = size_t(1) << 16;

// A state must loop this often in a row before its exit table is looked at.
constexpr int LoopsBeforeSkip = 2;
// Skipping does not pay when more bytes than this may leave the state.
constexpr int MaxExitBytes = 160;

inline bool IsLead(unsigned char B) { return IsDBCSLeadByte(B); }

// Character positions looked at for the rarest one, and the characters one may hold.
constexpr int MaxFactorDepth = 8;
constexpr size_t MaxFactorCodes = 512;
constexpr size_t MaxFactorStates = 64;

// How often a character turns up in Japanese CP932 text with some ASCII, roughly: blanks and
// small letters most, then kana, then the rest; kanji and half-width kana least. The filter
// goes on the character position whose characters add up to least.
int CodeWeight(unsigned C) {
  if (C < 256) {
    const auto B = static_cast<unsigned char>(C);
    if (IsLead(B)) return 1;  // a lead byte read alone, at the end of the text only
    if (B == '\r' || B == '\n' || B == ' ' || B == '\t') return 200;
    if (B >= 'a' && B <= 'z') return 150;
    if ((B >= '0' && B <= '9') || (B >= 'A' && B <= 'Z')) return 110;
    if (B >= 0xA1 && B <= 0xDF) return 40;
    return B >= 0x20 && B < 0x7F ? 90 : 5;
  }
  switch (C >> 8) {
    case 0x81:
    case 0x83: return 100;
    case 0x82: return 120;
    default: return (C >> 8) < 0x88 ? 10 : 15;
  }
}

// Whether Y (found by scanning from the boundary Anchor) starts a character: the position
// after any non-lead byte is a boundary, and from there lead bytes pair up.
inline bool IsBoundary(const unsigned char* Anchor, const unsigned char* Y) {
  return ((Y - LeadRunStart(Anchor, Y)) & 1) == 0;
}

inline const unsigned char* NextChar(const unsigned char* P) {
  return (IsLead(*P) && P[1]) ? P + 2 : P + 1;
}

// The first Byte at or after P, or the terminator.
const unsigned char* FindByte(const unsigned char* P, unsigned char Byte) {
  for (size_t Chunk = FirstScanChunk;; Chunk = std::min(Chunk * 2, MaxScanChunk)) {
    const size_t N = strnlen(reinterpret_cast<const char*>(P), Chunk);
    if (const void* Hit = std::memchr(P, Byte, N)) return static_cast<const unsigned char*>(Hit);
    if (N < Chunk) return P + N;
    P += N;
  }
}

// The first occurrence of Needle at or after P, or the terminator.
const unsigned char* FindBytes(const unsigned char* P, const std::string& Needle) {
  return FindLiteralZ(P, Needle);
}

}  // namespace

TREFastMatcher::TREFastMatcher(const TRE_DFA& DFA) {
  FStateCount = DFA.StateCount();
  FStart = DFA.StartState()->Index;
  FHasLHead = DFA.RegExpHasLHead();
  FHasLTail = DFA.RegExpHasLTail();

  // Classes: the codes between consecutive range ends behave alike in every state.
  std::vector<uint8_t> Cut(0x10001, 0);
  for (int S = 0; S < FStateCount; ++S)
    for (const TREDFATransition* T = DFA.State(S)->Next; T; T = T->Next) {
      Cut[T->Lo] = 1;
      Cut[T->Hi + 1] = 1;
    }
  FClassOf.resize(0x10000);
  int Class = 0;
  for (uint32_t C = 0; C < 0x10000; ++C) {
    if (C > 0 && Cut[C]) ++Class;
    FClassOf[C] = static_cast<uint16_t>(Class);
  }
  FClassCount = Class + 1;
  if (size_t(FClassCount) * size_t(FStateCount) > MaxTableEntries) return;

  FEager.ClassCount = FClassCount;
  FEager.Next.assign(size_t(FClassCount) * size_t(FStateCount), TREStepTable::Dead);
  FEager.Accepted.resize(FStateCount);
  for (int S = 0; S < FStateCount; ++S) {
    const TREDFAState* State = DFA.State(S);
    FEager.Accepted[S] = State->Accepted;
    for (const TREDFATransition* T = State->Next; T; T = T->Next)
      for (int K = FClassOf[T->Lo]; K <= FClassOf[T->Hi]; ++K)
        FEager.Next[size_t(S) * FClassCount + K] = T->TransitTo->Index;
  }

  // The literal prefix: while the walk has exactly one way on, every match spells it.
  const TREDFAState* AfterPrefix = DFA.StartState();
  for (const TREDFAState* S = DFA.StartState(); S && !S->Accepted && FPrefix.size() < 64;) {
    const TREDFATransition* T = S->Next;
    if (!T || T->Next || T->Lo != T->Hi || !IsTextCode(T->Lo)) break;
    FPrefix += CharCodeToStr(T->Lo);
    S = AfterPrefix = T->TransitTo;
  }
  // When the prefix ends the walk, every match is the prefix itself.
  FLiteralOnly = FPrefix.size() >= 2 && AfterPrefix->Accepted && !AfterPrefix->Next && !FHasLHead &&
                 !FHasLTail;

  FindRequired(DFA);
  // The prefix search finds the required character with the prefix when it is one of the
  // prefix's characters: looking for it first would read the text twice.
  for (size_t I = 0; FPrefix.size() >= 3 && I < FPrefix.size();) {
    const size_t Length = IsLead(static_cast<unsigned char>(FPrefix[I])) ? 2 : 1;
    if (FPrefix.compare(I, Length, FRequired) == 0) FRequiredInPrefix = true;
    I += Length;
  }
  FindFactor(&DFA);

  FEagerSearch.ClassCount = FClassCount;
  FSearchSets.emplace_back();
  FSearchIndex.emplace(std::vector<int>(), 0);
  FEagerSearch.Next.assign(FClassCount, TREStepTable::Unknown);
  FEagerSearch.Accepted.push_back(0);
  std::vector<uint8_t> StartLive(static_cast<size_t>(FClassCount));
  for (int K = 0; K < FClassCount; ++K) StartLive[K] = CanStep(FStart, K);
  Finish(StartLive);
  if (FOnlyHead) FindLineLiteral(DFA);
}

TREFastMatcher::TREFastMatcher(const TRELazyNFA& NFA, size_t CacheBytes)
    : FLazyNFA(&NFA),
      FLazyWalks(std::make_unique<TRE_LazyDFA>(NFA, false, CacheBytes)),
      FLazyForward(std::make_unique<TRE_LazyDFA>(NFA, true, CacheBytes)) {
  FTable = &FLazyWalks->Table();
  FSearchTable = &FLazyForward->Table();
  FStart = TRE_LazyDFA::Start;
  FHasLHead = NFA.HasLHead();
  FHasLTail = NFA.HasLTail();
  FClassOf = NFA.ClassOf();
  FClassCount = NFA.ClassCount();

  // The literal prefix, as above: while one class of one code leads on.
  for (int S = FStart; S >= 0 && !Accepted(S) && FPrefix.size() < 64;) {
    const std::vector<uint8_t> Live = FLazyWalks->LiveClasses(S);
    if (std::count(Live.begin(), Live.end(), 1) != 1) break;
    const int K = static_cast<int>(std::find(Live.begin(), Live.end(), 1) - Live.begin());
    if (NFA.ClassLo(K) != NFA.ClassHi(K) || !IsTextCode(NFA.ClassLo(K))) break;
    FPrefix += CharCodeToStr(NFA.ClassLo(K));
    S = Step(S, K);
  }
  if (const uint16_t Code = NFA.RequiredCode()) FRequired = CharCodeToStr(Code);
  FindFactor(nullptr);
  Finish(FLazyWalks->LiveClasses(FStart));
}

TREFastMatcher::~TREFastMatcher() = default;

void TREFastMatcher::Finish(const std::vector<uint8_t>& StartLive) {
  FHeadClass = FClassOf[RELHeadCode];
  FTailClass = FClassOf[RELTailCode];
  // The first bytes of matches: a single byte, or the first byte of a pair (or a lead byte
  // read alone at the end).
  // The characters themselves too, while they are few: a filter on a character's two bytes
  // passes far fewer places than one on its first byte (the lead bytes of kana start most of
  // a Japanese text).
  std::vector<uint16_t> Codes;
  constexpr size_t MaxFilterCodes = 512;
  for (int B = 1; B < 256; ++B) {
    bool Can = StartLive[FClassOf[B]];
    if (Can && Codes.size() <= MaxFilterCodes) Codes.push_back(static_cast<uint16_t>(B));
    if (IsLead(static_cast<unsigned char>(B)))
      for (int T = 1; T < 256 && Codes.size() <= MaxFilterCodes; ++T)
        if (StartLive[FClassOf[(B << 8) | T]]) {
          Can = true;
          Codes.push_back(static_cast<uint16_t>((B << 8) | T));
        }
    if (!Can && IsLead(static_cast<unsigned char>(B)))
      for (int T = 1; T < 256 && !Can; ++T) Can = StartLive[FClassOf[(B << 8) | T]];
    FFirst[B] = Can;
    if (Can) {
      ++FFirstCount;
      FFirstByte = static_cast<unsigned char>(B);
    }
  }
  // One byte that leads no character is found as fast by memchr.
  if (Codes.size() <= MaxFilterCodes && FFirstCount <= 16 &&
      !(FFirstCount == 1 && !IsLead(FFirstByte)))
    FStarts.Build(Codes);
  // When the start state can only take the line-head mark, a walk from inside a line dies
  // at once.
  FOnlyHead = !Accepted(FStart);
  for (int K = 0; K < FClassCount && FOnlyHead; ++K)
    if (K != FHeadClass && StartLive[K]) FOnlyHead = false;
  FUsable = true;
}

int TREFastMatcher::ReadClass(const unsigned char*& P, uint16_t& Code) const {
  const unsigned char B = P[0];
  if (IsLead(B) && P[1]) {
    Code = static_cast<uint16_t>((B << 8) | P[1]);
    P += 2;
  } else {
    Code = B;
    if (B) ++P;
  }
  return FClassOf[Code];
}

inline void TREFastMatcher::NoteStep(int S, int T, int& Looped, const unsigned char*& P) {
  if (T != S) {
    Looped = 0;
  } else if (++Looped >= LoopsBeforeSkip) {
    // after a skip, the next character that keeps the state skips again at once
    Looped = 0;
    if (const uint8_t* Exits = StateExits(S)) {
      P = SkipState(P, S, Exits);
      Looped = LoopsBeforeSkip - 1;
    }
  }
}

const unsigned char* TREFastMatcher::WalkPlainLazy(const unsigned char* P) {
  const unsigned char* R = nullptr;
  int S = FStart;
  int Looped = 0;
  for (;;) {
    if (Accepted(S)) R = P;
    if (!*P) break;
    uint16_t Code;
    const int T = Step(S, ReadClass(P, Code));
    if (T < 0) break;
    NoteStep(S, T, Looped, P);
    S = T;
  }
  return R;
}

const unsigned char* TREFastMatcher::WalkPlainEager(const unsigned char* P) {
  // The tables of a DFA built in advance never move, so the walk keeps them in registers;
  // with searches finding a match every few dozen bytes, the walks' cost per call counts.
  const int32_t* const Next = FEager.Next.data();
  const uint8_t* const Accept = FEager.Accepted.data();
  const uint16_t* const ClassOf = FClassOf.data();
  const size_t ClassCount = static_cast<size_t>(FClassCount);
  const unsigned char* R = nullptr;
  int S = FStart;
  int Looped = 0;
  for (;;) {
    if (Accept[S]) R = P;
    const unsigned char B = P[0];
    if (!B) break;
    unsigned Code = B;
    if (IsLead(B) && P[1]) {
      Code = (unsigned(B) << 8) | P[1];
      P += 2;
    } else {
      ++P;
    }
    const int T = Next[size_t(S) * ClassCount + ClassOf[Code]];
    if (T < 0) break;
    NoteStep(S, T, Looped, P);
    S = T;
  }
  return R;
}

const unsigned char* TREFastMatcher::FactorWindow(const unsigned char* P,
                                                  const unsigned char*& Y) const {
  // The character at FFactorDepth of a match stands at least one byte after its start, so
  // the scan begins one byte on (and may look at the byte before each place it tries).
  Y = P;
  if (!*P) return P;
  const unsigned char* Anchor = P;
  const unsigned char* S = P + 1;
  for (;;) {
    Y = FFactor.Find(S);
    if (!*Y) return Y;
    // Lead bytes pair up from the start of the run of them before Y.
    const unsigned char* Run = LeadRunStart(Anchor, Y);
    if ((Y - Run) & 1) {
      Anchor = S = Y + 1;  // Y is the second byte of a character
      continue;
    }
    // The match would start within FFactorBack bytes before Y: from the first character
    // there on, every start is tried.
    const unsigned char* Z = Y - std::min(size_t(Y - P), FFactorBack);
    if (Z >= Run ? ((Z - Run) & 1) != 0 : !IsBoundary(Z >= Anchor ? Anchor : P, Z)) ++Z;
    return Z;
  }
}

const unsigned char* TREFastMatcher::NextCandidate(const unsigned char* P) const {
  if (FUseFactor && FPrefix.size() < 3) {
    const unsigned char* Y;
    return FactorWindow(P, Y);
  }
  if (FFirstCount > 200) return P;
  const unsigned char* Anchor = P;
  for (;;) {
    const unsigned char* Y;
    if (FPrefix.size() >= 2) {
      Y = FindBytes(P, FPrefix);
    } else if (FStarts.Usable()) {
      Y = FStarts.Find(P);
    } else if (FFirstCount == 1) {
      Y = FindByte(P, FFirstByte);
    } else {
      Y = P;
      while (*Y && !FFirst[*Y]) ++Y;
    }
    if (!*Y || IsBoundary(Anchor, Y)) return Y;
    // Y is the second byte of a character: go on after it.
    Anchor = P = Y + 1;
  }
}

int TREFastMatcher::RegisterSearchSet(std::vector<int>&& Set) {
  auto It = FSearchIndex.find(Set);
  if (It != FSearchIndex.end()) return It->second;
  const int Id = static_cast<int>(FSearchSets.size());
  bool Any = false;
  for (int Q : Set) Any = Any || Accepted(Q);
  FSearchIndex.emplace(Set, Id);
  FSearchSets.push_back(std::move(Set));
  FEagerSearch.Next.resize(FEagerSearch.Next.size() + FClassCount, TREStepTable::Unknown);
  FEagerSearch.Accepted.push_back(Any);
  return Id;
}

int TREFastMatcher::SearchStep(int S, int Class) {
  if (FLazyForward) return FLazyForward->Step(S, Class);
  const size_t Slot = size_t(S) * FClassCount + Class;
  if (FEagerSearch.Next[Slot] != TREStepTable::Unknown) return FEagerSearch.Next[Slot];
  // The walks alive before this character, and the one starting at it.
  std::vector<int> Next;
  for (int Q : FSearchSets[S])
    if (const int T = Step(Q, Class); T >= 0) Next.push_back(T);
  if (const int T = Step(FStart, Class); T >= 0) Next.push_back(T);
  std::sort(Next.begin(), Next.end());
  Next.erase(std::unique(Next.begin(), Next.end()), Next.end());
  if (Next.size() > MaxSearchSetSize) return -1;
  if (FSearchSets.size() >= MaxSearchStates || FEagerSearch.Next.size() > MaxTableEntries) {
    // Start the automaton afresh; the state just computed is all the search needs now.
    FSearchSets.resize(1);
    FSearchIndex.clear();
    FSearchIndex.emplace(std::vector<int>(), 0);
    FEagerSearch.Next.assign(FClassCount, TREStepTable::Unknown);
    FEagerSearch.Accepted.resize(1);
    FSearchExits.clear();
    return RegisterSearchSet(std::move(Next));
  }
  const int Id = RegisterSearchSet(std::move(Next));
  FEagerSearch.Next[Slot] = Id;
  return Id;
}

bool TREFastMatcher::WalkFrom(const unsigned char* From, const char*& Start, const char*& End) {
  // No walk from before From matched, so these walks find the first match. After the
  // forward pass saw a match end, one starting before that point succeeds; the loop is not
  // bounded there all the same, which keeps it exact whatever happens.
  for (const unsigned char* P = From; *P; P = NextChar(P)) {
    if (const unsigned char* E = WalkPlain(P)) {
      Start = reinterpret_cast<const char*>(P);
      End = reinterpret_cast<const char*>(E);
      return true;
    }
  }
  return false;
}

void TREFastMatcher::FindRequired(const TRE_DFA& DFA) {
  // A character is required when the accepting states cannot be reached from the start
  // without a transition on exactly that character. A few candidates are tried, those
  // nearest the start first.
  std::vector<uint16_t> Candidates;
  for (int S = 0; S < FStateCount && Candidates.size() < 16; ++S)
    for (const TREDFATransition* T = DFA.State(S)->Next; T; T = T->Next)
      if (T->Lo == T->Hi && IsTextCode(T->Lo) &&
          std::find(Candidates.begin(), Candidates.end(), T->Lo) == Candidates.end())
        Candidates.push_back(T->Lo);
  std::vector<uint8_t> Seen(FStateCount);
  std::vector<int> Stack;
  long long Work = 0;
  for (uint16_t Code : Candidates) {
    if (Work > REMaxRequiredWork) return;
    std::fill(Seen.begin(), Seen.end(), 0);
    Stack.assign(1, FStart);
    Seen[FStart] = 1;
    bool Reached = false;
    while (!Stack.empty() && !Reached) {
      const TREDFAState* State = DFA.State(Stack.back());
      Stack.pop_back();
      Reached = State->Accepted;
      for (const TREDFATransition* T = State->Next; T; T = T->Next) {
        ++Work;
        if (T->Lo == Code && T->Hi == Code) continue;
        if (!Seen[T->TransitTo->Index]) {
          Seen[T->TransitTo->Index] = 1;
          Stack.push_back(T->TransitTo->Index);
        }
      }
    }
    if (!Reached) {
      FRequired = CharCodeToStr(Code);
      return;
    }
  }
}

void TREFastMatcher::FindFactor(const TRE_DFA* DFA) {
  if (FHasLHead || FHasLTail) return;
  // The ways out of a state: ranges of codes, each with its target (on demand, a class's
  // codes from its lowest to its highest, of which only those of the class count).
  const int Generation = FLazyWalks ? FLazyWalks->Generation() : 0;
  bool Stale = false;  // on demand: the cache was dropped, and the state numbers with it
  auto ForEachWay = [&](int S, auto&& Visit) {
    if (DFA) {
      for (const TREDFATransition* T = DFA->State(S)->Next; T; T = T->Next)
        Visit(unsigned(T->Lo), unsigned(T->Hi), -1, T->TransitTo->Index);
      return;
    }
    const std::vector<uint8_t> Live = FLazyWalks->LiveClasses(S);
    for (int K = 0; K < FClassCount && !Stale; ++K) {
      if (!Live[K]) continue;
      const int T = Step(S, K);
      if (FLazyWalks->Generation() != Generation) {
        Stale = true;
        return;
      }
      if (T >= 0) Visit(unsigned(FLazyNFA->ClassLo(K)), unsigned(FLazyNFA->ClassHi(K)), K, T);
    }
  };
  // Layer D holds the states a walk can be in after D characters without having accepted,
  // so the (D+1)-th character of every match is one that leaves a state of layer D. Before
  // it stand at most Back bytes of the match, the last of them the last byte of a
  // character of layer D-1.
  std::vector<int> Layer{FStart};
  std::vector<uint8_t> Before;  // the last bytes of layer D-1's characters (empty: any)
  size_t Back = 0;
  double BestScore = 0, FirstScore = 0;
  int BestDepth = -1;
  size_t BestBack = 0;
  std::vector<uint16_t> BestCodes;
  std::vector<uint8_t> BestBefore;
  long long Work = 0;
  for (int D = 0; D < MaxFactorDepth && !Layer.empty(); ++D) {
    std::vector<uint16_t> Codes;
    std::vector<int> Next;
    bool Listed = true, Wide = false;
    bool OverWork = false;
    for (int S : Layer) {
      if (Accepted(S)) {
        Layer.clear();  // a match may end here: no later position is in every match
        break;
      }
      ForEachWay(S, [&](unsigned Lo, unsigned Hi, int K, int Target) {
        Next.push_back(Target);
        if (Hi >= 256) Wide = true;
        for (unsigned C = Lo; Listed && !OverWork && C <= Hi; ++C) {
          if (++Work > REMaxRequiredWork) OverWork = true;
          if (K >= 0 && FClassOf[C] != K) continue;
          if (C == 0 || IsReservedCharCode(static_cast<uint16_t>(C))) continue;
          // a pair is read only after a lead byte and never with a zero second byte
          if (C >= 256 && (!IsLead(static_cast<unsigned char>(C >> 8)) || (C & 0xFF) == 0))
            continue;
          Codes.push_back(static_cast<uint16_t>(C));
          Listed = Codes.size() <= MaxFactorCodes * 4;
        }
      });
      if (OverWork || Stale) return;
    }
    if (Layer.empty()) break;
    std::sort(Codes.begin(), Codes.end());
    Codes.erase(std::unique(Codes.begin(), Codes.end()), Codes.end());
    Listed = Listed && !Codes.empty() && Codes.size() <= MaxFactorCodes;
    if (Listed) {
      std::vector<uint8_t> Firsts;
      double Score = 0;
      for (uint16_t C : Codes) {
        Firsts.push_back(static_cast<uint8_t>(C < 256 ? C : C >> 8));
        Score += CodeWeight(C);
      }
      std::sort(Firsts.begin(), Firsts.end());
      const bool Fits = std::unique(Firsts.begin(), Firsts.end()) - Firsts.begin() <= 16;
      if (!Before.empty()) {
        // the byte before passes by its two nibbles: the share of bytes that do
        bool Lo[16] = {}, Hi[16] = {};
        for (int B = 0; B < 256; ++B)
          if (Before[B]) Lo[B & 15] = Hi[B >> 4] = true;
        Score *= double(std::count(Lo, Lo + 16, true) * std::count(Hi, Hi + 16, true)) / 256.0;
      }
      if (D == 0) FirstScore = Score;
      // a later position must beat the first by some margin: the search then also walks
      // back over the characters before it
      if (Fits && D > 0 &&
          (BestDepth < 0 ? Score * 2 < FirstScore || FirstScore == 0 : Score < BestScore)) {
        BestScore = Score;
        BestDepth = D;
        BestBack = Back;
        BestCodes = Codes;
        BestBefore = Before;
      }
    }
    Before.clear();
    if (Listed) {
      Before.assign(256, 0);
      for (uint16_t C : Codes) Before[C & 0xFF] = 1;
    }
    Back += Wide ? 2 : 1;
    std::sort(Next.begin(), Next.end());
    Next.erase(std::unique(Next.begin(), Next.end()), Next.end());
    if (Next.size() > MaxFactorStates) break;
    Layer = std::move(Next);
  }
  if (BestDepth > 0 && FFactor.Build(BestCodes, BestBefore)) {
    FUseFactor = true;
    FFactorDepth = BestDepth;
    FFactorBack = BestBack;
    // Without a loop the walks are as short as the longest match (known of a DFA built in
    // advance only).
    if (!DFA) return;
    std::vector<uint8_t> Colour(FStateCount);  // 0 new, 1 on the way, 2 done
    std::vector<std::pair<int, const TREDFATransition*>> Stack{{FStart, DFA->State(FStart)->Next}};
    Colour[FStart] = 1;
    FFactorDirect = true;
    while (!Stack.empty() && FFactorDirect) {
      auto& [S, T] = Stack.back();
      if (!T) {
        Colour[S] = 2;
        Stack.pop_back();
        continue;
      }
      const int Q = T->TransitTo->Index;
      T = T->Next;
      if (Colour[Q] == 1) FFactorDirect = false;
      if (Colour[Q] == 0) {
        Colour[Q] = 1;
        Stack.emplace_back(Q, DFA->State(Q)->Next);
      }
    }
  }
}

bool TREFastMatcher::Contains(const TRE_DFA& DFA, const std::vector<uint16_t>& X,
                              long long& Work) const {
  // The walk beside a matcher of X (J characters of X just read): X is in every match when
  // no state that accepts, or takes the line-tail mark, is reached with X not yet read
  // whole. A line mark counts as a character outside X, which can only make this say no.
  const int K = static_cast<int>(X.size());
  std::vector<int> Fail(K + 1, 0);
  for (int I = 1, J = 0; I < K; ++I) {
    while (J > 0 && X[I] != X[J]) J = Fail[J];
    if (X[I] == X[J]) ++J;
    Fail[I + 1] = J;
  }
  auto Advance = [&](int J, uint16_t C) {
    while (J > 0 && X[J] != C) J = Fail[J];
    return X[J] == C ? J + 1 : 0;
  };
  std::vector<uint8_t> Seen(size_t(FStateCount) * K);
  std::vector<std::pair<int, int>> Stack{{FStart, 0}};
  Seen[size_t(FStart) * K] = 1;
  while (!Stack.empty()) {
    const auto [S, J] = Stack.back();
    Stack.pop_back();
    const TREDFAState* State = DFA.State(S);
    if (State->Accepted) return false;
    auto Visit = [&](int T, int J2) {
      if (J2 < K && !Seen[size_t(T) * K + J2]) {
        Seen[size_t(T) * K + J2] = 1;
        Stack.emplace_back(T, J2);
      }
    };
    for (const TREDFATransition* T = State->Next; T; T = T->Next) {
      if (++Work > REMaxRequiredWork) return false;
      if (T->Lo <= RELTailCode && RELTailCode <= T->Hi) return false;
      int Inside = 0;
      for (int I = 0; I < K; ++I) {
        if (X[I] < T->Lo || X[I] > T->Hi) continue;
        if (std::find(X.begin(), X.begin() + I, X[I]) != X.begin() + I) continue;
        ++Inside;
        Visit(T->TransitTo->Index, Advance(J, X[I]));
      }
      if (int(T->Hi) - int(T->Lo) + 1 > Inside) Visit(T->TransitTo->Index, 0);
    }
  }
  return true;
}

void TREFastMatcher::FindLineLiteral(const TRE_DFA& DFA) {
  if (FRequired.empty()) return;
  // A match that could hold a line feed could start in one line and hold the literal in
  // the next.
  for (int S = 0; S < FStateCount; ++S)
    for (const TREDFATransition* T = DFA.State(S)->Next; T; T = T->Next)
      if (T->Lo <= '\n' && '\n' <= T->Hi) return;
  const auto* R = reinterpret_cast<const unsigned char*>(FRequired.data());
  std::vector<uint16_t> X{FRequired.size() == 2 ? uint16_t((R[0] << 8) | R[1]) : uint16_t(R[0])};
  long long Work = 0;
  if (!Contains(DFA, X, Work)) return;
  // Grow it by a character that follows its last one, or comes before its first, on some
  // way through the DFA, while every match still holds the longer run.
  auto Single = [](const TREDFATransition* T) { return T->Lo == T->Hi && IsTextCode(T->Lo); };
  while (X.size() < 16) {
    std::vector<std::pair<uint16_t, bool>> Tries;  // a character, and whether it goes after
    for (int S = 0; S < FStateCount && Tries.size() < 32; ++S)
      for (const TREDFATransition* T = DFA.State(S)->Next; T; T = T->Next) {
        if (!Single(T)) continue;
        for (const TREDFATransition* U = T->TransitTo->Next; U; U = U->Next) {
          if (!Single(U)) continue;
          if (T->Lo == X.back()) Tries.emplace_back(U->Lo, true);
          if (U->Lo == X.front()) Tries.emplace_back(T->Lo, false);
        }
      }
    std::sort(Tries.begin(), Tries.end());
    Tries.erase(std::unique(Tries.begin(), Tries.end()), Tries.end());
    bool Grown = false;
    for (const auto& [Y, After] : Tries) {
      std::vector<uint16_t> Longer = X;
      Longer.insert(After ? Longer.end() : Longer.begin(), Y);
      if (Contains(DFA, Longer, Work)) {
        X = std::move(Longer);
        Grown = true;
        break;
      }
    }
    if (!Grown) break;
  }
  for (uint16_t C : X) FLineLiteral += CharCodeToStr(C);
}

void TREFastMatcher::SearchLinesByLiteral(const unsigned char* P, uint16_t Separator,
                                          const char*& Start, const char*& End) {
  // Every match lies in one line and holds the literal, at a character boundary. The first
  // occurrence at a boundary names the first line that can hold a match: the lines before
  // it cannot, and a match in its line starts at its head.
  for (;;) {
    const unsigned char* Anchor = P;
    const unsigned char* Q = P;
    const unsigned char* Y;
    for (;;) {
      Y = FLineLiteral.size() == 1 ? FindByte(Q, static_cast<unsigned char>(FLineLiteral[0]))
                                   : FindBytes(Q, FLineLiteral);
      if (!*Y) return;
      if (IsBoundary(Anchor, Y)) break;
      Anchor = Q = Y + 1;  // Y is the second byte of a character
    }
    // The head of Y's line: after the last line feed before Y that stands at a boundary.
    const unsigned char* Head = P;
    for (const unsigned char* Z = Y; Z > P;) {
      const void* L = memrchr(P, '\n', size_t(Z - P));
      if (!L) break;
      const auto* Lf = static_cast<const unsigned char*>(L);
      if (IsBoundary(P, Lf)) {
        Head = Lf + 1;
        break;
      }
      Z = Lf;
    }
    if (const unsigned char* E = MatchAtLineHead(Head, FStart, Separator)) {
      Start = reinterpret_cast<const char*>(Head);
      End = reinterpret_cast<const char*>(E);
      return;
    }
    // On to the next line.
    Anchor = Q = Y;
    for (;;) {
      const unsigned char* Lf = FindByte(Q, '\n');
      if (!*Lf) return;
      if (IsBoundary(Anchor, Lf)) {
        P = Lf + 1;
        break;
      }
      Anchor = Q = Lf + 1;
    }
  }
}

bool TREFastMatcher::MayMatch(const char* P) const {
  if (FRequired.empty()) return true;
  // The character must occur at a character boundary after P: a memchr/memmem pass that
  // never goes further than the search itself would have to.
  const auto* U = reinterpret_cast<const unsigned char*>(P);
  const unsigned char* Anchor = U;
  for (;;) {
    const unsigned char* Y = FRequired.size() == 1
                                 ? FindByte(U, static_cast<unsigned char>(FRequired[0]))
                                 : FindBytes(U, FRequired);
    if (!*Y) return false;
    if (IsBoundary(Anchor, Y)) return true;
    Anchor = U = Y + 1;  // Y was the second byte of a character
  }
}

void TREFastMatcher::SearchPlain(const char* Text, const char*& Start, const char*& End) {
  Start = End = nullptr;
  const auto* P = reinterpret_cast<const unsigned char*>(Text);
  if (FLiteralOnly) {
    // The first occurrence that starts a character is the match.
    for (const unsigned char* Anchor = P;;) {
      const unsigned char* Y = FindBytes(P, FPrefix);
      if (!*Y) return;
      if (IsBoundary(Anchor, Y)) {
        Start = reinterpret_cast<const char*>(Y);
        End = Start + FPrefix.size();
        return;
      }
      Anchor = P = Y + 1;  // Y is the second byte of a character
    }
  }
  if (!FRequiredInPrefix && !MayMatch(Text)) return;
  if (Accepted(FStart)) {
    // The empty match at the first position, made as long as it goes.
    Start = Text;
    End = reinterpret_cast<const char*>(WalkPlain(P));
    return;
  }
  if (FFactorDirect && FPrefix.size() < 3) {
    // Walks are short in an automaton without loops: the few starts before each place the
    // filter finds are walked one by one. No match starts before Z, and none after Y has
    // its character at FFactorDepth at or before Y.
    for (;;) {
      const unsigned char* Y;
      const unsigned char* Z = FactorWindow(P, Y);
      if (!*Z) return;
      for (const unsigned char* Q = Z; Q <= Y; Q = NextChar(Q))
        if (const unsigned char* E = WalkPlain(Q)) {
          Start = reinterpret_cast<const char*>(Q);
          End = reinterpret_cast<const char*>(E);
          return;
        }
      P = NextChar(Y);
    }
  }
  for (;;) {
    P = NextCandidate(P);
    if (!*P) return;
    // Run every walk that starts at or after From at once. No walk started before From is
    // alive and none of them matched, so the first match starts at From or later.
    const unsigned char* From = P;
    int S = 0;
    int Looped = 0;
    for (;;) {
      if (!*P) return;  // no match ends anywhere after From
      uint16_t Code;
      const int Class = ReadClass(P, Code);
      int T = FSearchTable->Next[size_t(S) * FClassCount + Class];
      if (T < 0) T = SearchStep(S, Class);
      if (T < 0) {
        WalkFrom(From, Start, End);
        return;
      }
      if (FSearchTable->Accepted[T]) {
        WalkFrom(From, Start, End);
        return;
      }
      if (T == 0) break;  // every walk died: look for the next start
      // Where the set of walks stays the same over a character, it stays the same over every
      // character that cannot leave it: those are skipped without reading them one by one.
      if (T != S) {
        Looped = 0;
      } else if (++Looped >= LoopsBeforeSkip) {
        Looped = 0;
        if (const uint8_t* Exits = SearchExits(S)) {
          P = SkipLoop(P, Exits);
          Looped = LoopsBeforeSkip - 1;
        }
      }
      S = T;
    }
  }
}

const unsigned char* TREFastMatcher::MatchLongest(const unsigned char* P, int State,
                                                  uint16_t Separator) {
  if (State < 0) return nullptr;
  const unsigned char* R = nullptr;
  int Looped = 0;
  for (;;) {
    if (Accepted(State)) R = P;
    const unsigned char* Before = P;
    uint16_t Code;
    const int Class = ReadClass(P, Code);
    if ((Code == 0 || Code == Separator) && CanStep(State, FTailClass)) R = Before;
    if (Code == 0) break;
    const int T = Step(State, Class);
    if (T < 0) break;
    // CR and LF are always exits, so a skip never passes a line tail.
    NoteStep(State, T, Looped, P);
    State = T;
  }
  return R;
}

const unsigned char* TREFastMatcher::MatchAtLineHead(const unsigned char* P, int State,
                                                     uint16_t Separator) {
  if (!FHasLHead) return MatchLongest(P, State, Separator);
  const unsigned char* H = MatchLongest(P, Step(State, FHeadClass), Separator);
  const unsigned char* N = MatchLongest(P, State, Separator);
  if (!H) return N;
  return (N && N >= H) ? N : H;
}

void TREFastMatcher::SearchAnchored(const char* Text, uint16_t Separator, const char*& Start,
                                    const char*& End) {
  const auto* Base = reinterpret_cast<const unsigned char*>(Text);
  Start = End = nullptr;
  if (!FLineLiteral.empty()) {
    SearchLinesByLiteral(Base, Separator, Start, End);
    return;
  }
  if (!MayMatch(Text)) return;
  Start = Text;
  End = reinterpret_cast<const char*>(MatchAtLineHead(Base, FStart, Separator));
  if (End) return;
  Start = nullptr;
  // When the start state can only take the line-head mark, only the positions after LF need
  // trying.
  const bool OnlyHead = FOnlyHead;
  const unsigned char* P = Base;
  const unsigned char* Anchor = Base;
  while (*P) {
    if (OnlyHead) {
      const unsigned char* Y = FindByte(P, '\n');
      if (!*Y) {
        P = Y;
        break;
      }
      if (!IsBoundary(Anchor, Y)) {
        Anchor = P = Y + 1;
        continue;
      }
      Anchor = P = Y;
    } else if (const unsigned char* E = MatchLongest(P, FStart, Separator)) {
      Start = reinterpret_cast<const char*>(P);
      End = reinterpret_cast<const char*>(E);
      return;
    }
    if (*P == '\n' && FHasLHead) {
      if (const unsigned char* E = MatchAtLineHead(P + 1, FStart, Separator)) {
        Start = reinterpret_cast<const char*>(P + 1);
        End = reinterpret_cast<const char*>(E);
        return;
      }
    }
    P = NextChar(P);
  }
  if (FHasLTail && CanStep(FStart, FTailClass)) {
    Start = End = reinterpret_cast<const char*>(P);
  } else {
    End = nullptr;
  }
}

const uint8_t* TREFastMatcher::MakeExits(std::vector<uint8_t>& Table,
                                         const std::vector<uint8_t>& Loops,
                                         const std::vector<uint16_t>& ClassOf) {
  Table.assign(256, 0);
  Table[0] = Table['\r'] = Table['\n'] = 1;
  int Count = 3;
  for (int B = 1; B < 256; ++B) {
    bool Exit = !Loops[ClassOf[B]];
    // A lead byte stays only if every pair it starts stays (and the byte read alone at the
    // end does), so that a scan may pass a pair without looking at its second byte.
    if (!Exit && IsLead(static_cast<unsigned char>(B)))
      for (int T = 1; T < 256 && !Exit; ++T) Exit = !Loops[ClassOf[(B << 8) | T]];
    if (Exit && !Table[B]) {
      Table[B] = 1;
      ++Count;
    }
  }
  if (Count > MaxExitBytes) {
    Table.assign(1, 0);
    return nullptr;
  }
  Table.resize(ByteSetSize);
  MakeByteSetMasks(Table.data());
  return Table.data();
}

const uint8_t* TREFastMatcher::StateExits(int State) {
  if (FLazyWalks && FStateExitsGeneration != FLazyWalks->Generation()) {
    FStateExits.clear();  // the tables belong to states of a cache since dropped
    FStateExitsGeneration = FLazyWalks->Generation();
  }
  if (FStateExits.size() <= size_t(State)) FStateExits.resize(size_t(State) + 1);
  std::vector<uint8_t>& Table = FStateExits[State];
  if (!Table.empty()) return Table.size() == ByteSetSize ? Table.data() : nullptr;
  return MakeExits(Table, LoopClasses(State, false), FClassOf);
}

const unsigned char* TREFastMatcher::SkipState(const unsigned char* P, int State,
                                               const uint8_t* Exits) {
  // A state left by a few characters only (the one before a word in «.*word») is better
  // skipped by those characters than by their first bytes, which may start many others.
  if (FLazyWalks) return SkipLoop(P, Exits);
  if (FExitFilters.size() <= size_t(State)) FExitFilters.resize(size_t(State) + 1);
  std::unique_ptr<TStartFilter>& Filter = FExitFilters[State];
  if (!Filter) {
    Filter = std::make_unique<TStartFilter>();
    // Only where a lead byte leaves the state do whole characters say more than bytes.
    bool LeadExits = false;
    for (int B = 0x81; B <= 0xFC && !LeadExits; ++B) LeadExits = IsLead(uint8_t(B)) && Exits[B];
    constexpr size_t MaxCodes = 512;
    if (LeadExits && FClassCodes.empty()) {
      // The characters of each class, once for all states (up to one more than is used).
      FClassCodes.resize(FClassCount);
      for (unsigned C = 1; C < 0x10000; ++C) {
        // a lead byte alone (before the terminator) is a character too
        if (C >= 256 && !IsTextCode(static_cast<uint16_t>(C))) continue;
        std::vector<uint16_t>& List = FClassCodes[FClassOf[C]];
        if (List.size() <= MaxCodes) List.push_back(static_cast<uint16_t>(C));
      }
    }
    // CR and LF always stop the skip: a line tail may be noted there.
    std::vector<uint16_t> Codes{'\n', '\r'};
    for (int K = 0; LeadExits && K < FClassCount && Codes.size() <= MaxCodes; ++K)
      if (Step(State, K) != State)
        for (uint16_t C : FClassCodes[K])
          if (C != '\n' && C != '\r') Codes.push_back(C);
    if (LeadExits && Codes.size() <= MaxCodes) Filter->Build(Codes);
  }
  if (!Filter->Usable()) return SkipLoop(P, Exits);
  for (const unsigned char* Anchor = P;;) {
    const unsigned char* Y = Filter->Find(P);
    if (!*Y || ((Y - LeadRunStart(Anchor, Y)) & 1) == 0) return Y;
    Anchor = P = Y + 1;  // Y is the second byte of a character
  }
}

const uint8_t* TREFastMatcher::SearchExits(int S) {
  if (FLazyForward && FSearchExitsGeneration != FLazyForward->Generation()) {
    FSearchExits.clear();
    FSearchExitsGeneration = FLazyForward->Generation();
  }
  if (FSearchExits.size() <= size_t(S)) FSearchExits.resize(size_t(S) + 1);
  std::vector<uint8_t>& Table = FSearchExits[S];
  if (!Table.empty()) return Table.size() == ByteSetSize ? Table.data() : nullptr;
  return MakeExits(Table, LoopClasses(S, true), FClassOf);
}

std::vector<uint8_t> TREFastMatcher::LoopClasses(int State, bool Search) {
  if (FLazyWalks) return (Search ? FLazyForward : FLazyWalks)->LoopClasses(State);
  std::vector<uint8_t> Loops(FClassCount);
  if (!Search) {
    for (int K = 0; K < FClassCount; ++K) Loops[K] = Step(State, K) == State;
    return Loops;
  }
  // A class keeps S when the walks alive in S, and the one starting there, step into S's set
  // again; worked out on the DFA without making new states.
  const std::vector<int>& Set = FSearchSets[State];
  std::vector<int> Next;
  for (int K = 0; K < FClassCount; ++K) {
    Next.clear();
    for (int Q : Set)
      if (const int T = Step(Q, K); T >= 0) Next.push_back(T);
    if (const int T = Step(FStart, K); T >= 0) Next.push_back(T);
    std::sort(Next.begin(), Next.end());
    Next.erase(std::unique(Next.begin(), Next.end()), Next.end());
    Loops[K] = Next == Set;
  }
  return Loops;
}

const unsigned char* TREFastMatcher::SkipLoop(const unsigned char* P, const uint8_t* Exits) {
  const unsigned char* Anchor = P;
  for (;;) {
    P = FindInSet(P, Exits);  // the terminator is an exit
    if (!*P || IsBoundary(Anchor, P)) return P;
    // The second byte of a pair whose first byte stays: the pair stays too.
    Anchor = ++P;
  }
}

// Leftmost-longest search over the DFA: the per-start walks, and the dispatch to the fast
// search tables, which give the same matches.
#include "regexp/match_core.h"

#include "regexp/re_chars.h"
#include "regexp/re_fast_matcher.h"

TMatchCORE::TMatchCORE(TComponent* AOwner) : TRegularExpression(AOwner) {}

TREDFAState* TMatchCORE::NextState(const TREDFAState* State, uint16_t Code) const {
  for (const TREDFATransition* T = State->Next; T; T = T->Next) {
    if (Code < T->Lo) return nullptr;
    if (Code <= T->Hi) return T->TransitTo;
  }
  return nullptr;
}

bool TMatchCORE::IsLineSeparator(uint16_t Code) const {
  return (Code == 13 && FLineSeparator == mcls_CRLF) || (Code == 10 && FLineSeparator == mcls_LF);
}

const char* TMatchCORE::MatchLongest(const char* P, const TREDFAState* State) const {
  if (!State) return nullptr;
  const char* R = nullptr;
  const char* C = P;
  for (;;) {
    if (State->Accepted) R = C;
    const char* Before = C;
    const uint16_t Code = GetCharFromPtr(C);
    // A line tail is an empty match just before the separator (or at the end). It is noted
    // wherever the walk passes one, not only where the walk dies, so that a pattern that can
    // also go on over the separator («a$|a\rx») still finds its shorter match.
    if ((Code == 0 || IsLineSeparator(Code)) && NextState(State, FLTailCode)) R = Before;
    // Code 0 is the terminator, never a character: a walk always ends here, even in a
    // closure over a pattern character with code 0.
    if (Code == 0) break;
    State = NextState(State, Code);
    if (!State) break;
  }
  return R;
}

const char* TMatchCORE::MatchAtLineHead(const char* P, const TREDFAState* State) const {
  if (!HasLineHead()) return MatchLongest(P, State);
  const char* H = MatchLongest(P, NextState(State, FLHeadCode));
  const char* N = MatchLongest(P, State);
  // Without the mark the pattern may still match here («a*|^b» on an empty line); the
  // searches try that elsewhere too, except at the end of the text, so it is taken here.
  if (!H) return N;
  return (N && N >= H) ? N : H;
}

void TMatchCORE::SearchPlainReference(const char* Text, const char*& Start,
                                      const char*& End) const {
  if (CurrentOnDemand()) return SearchPlain(Text, Start, End);
  Start = End = nullptr;
  const TREDFAState* StartState = CurrentDFA()->StartState();
  if (*Text == 0) {
    if (StartState->Accepted) Start = End = Text;
    return;
  }
  for (const char* P = Text; *P;) {
    const TREDFAState* State = StartState;
    const char* C = P;
    for (;;) {
      if (State->Accepted) {
        Start = P;
        End = C;
      }
      const uint16_t Code = GetCharFromPtr(C);
      if (Code == 0) break;
      State = NextState(State, Code);
      if (!State) break;
    }
    if (Start) return;
    GetCharFromPtr(P);
  }
}

void TMatchCORE::SearchAnchoredReference(const char* Text, const char*& Start,
                                         const char*& End) const {
  if (CurrentOnDemand()) return SearchAnchored(Text, Start, End);
  Start = Text;
  End = MatchAtLineHead(Text, CurrentDFA()->StartState());
  if (End) return;
  SearchLinesReference(Text, Start, End);
}

void TMatchCORE::SearchLinesReference(const char* Text, const char*& Start,
                                      const char*& End) const {
  Start = End = nullptr;
  const TREDFAState* StartState = CurrentDFA()->StartState();
  const char* P = Text;
  while (*P) {
    if (const char* E = MatchLongest(P, StartState)) {
      Start = P;
      End = E;
      return;
    }
    if (*P == '\n' && HasLineHead()) {
      if (const char* E = MatchAtLineHead(P + 1, StartState)) {
        Start = P + 1;
        End = E;
        return;
      }
    }
    GetCharFromPtr(P);
  }
  if (HasLineTail() && NextState(StartState, FLTailCode)) Start = End = P;
}

void TMatchCORE::SearchPlain(const char* Text, const char*& Start, const char*& End) const {
  // A pattern matched on demand has no DFA built in advance to walk: its only searches are
  // those of the tables.
  if (FAccelerated || CurrentOnDemand()) {
    TREFastMatcher& Fast = CurrentFastMatcher();
    if (Fast.Usable()) {
      Fast.SearchPlain(Text, Start, End);
      return;
    }
  }
  SearchPlainReference(Text, Start, End);
}

void TMatchCORE::SearchAnchored(const char* Text, const char*& Start, const char*& End) const {
  if (FAccelerated || CurrentOnDemand()) {
    TREFastMatcher& Fast = CurrentFastMatcher();
    if (Fast.Usable()) {
      Fast.SearchAnchored(Text, FLineSeparator == mcls_CRLF ? 13 : 10, Start, End);
      return;
    }
  }
  SearchAnchoredReference(Text, Start, End);
}

void TMatchCORE::SearchLines(const char* Text, const char*& Start, const char*& End) const {
  if (CurrentOnDemand()) {
    // The tables do the anchored search as a whole; with the head of the text tried first,
    // which SearchAnchored has always done before it comes here.
    SearchAnchored(Text, Start, End);
    return;
  }
  SearchLinesReference(Text, Start, End);
}

int TMatchCORE::SearchAutomatonStates() const { return CurrentFastMatcher().SearchStateCount(); }

int TMatchCORE::OnDemandCacheResets() const {
  return CurrentOnDemand() ? CurrentFastMatcher().CacheResets() : 0;
}

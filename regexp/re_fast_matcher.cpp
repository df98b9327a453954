// The search tables and the fast searches.
#include "regexp/re_fast_matcher.h"

TREFastMatcher::TREFastMatcher(const TRE_DFA& DFA) {}

void TREFastMatcher::SearchPlain(const char* Text, const char*& Start, const char*& End) {
  Start = End = nullptr;
}

void TREFastMatcher::SearchAnchored(const char* Text, uint16_t Separator, const char*& Start,
                                    const char*& End) {
  Start = End = nullptr;
}

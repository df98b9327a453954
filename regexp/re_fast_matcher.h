// Search tables made from a DFA: a class for every character code, a dense transition table,
// and the prefilters that let a search skip text where no match can start.
#pragma once

#include <cstdint>
#include <vector>

#include "regexp/re_dfa.h"

class TREFastMatcher {
 public:
  explicit TREFastMatcher(const TRE_DFA& DFA);
  TREFastMatcher(const TREFastMatcher&) = delete;
  TREFastMatcher& operator=(const TREFastMatcher&) = delete;

  // False when the tables would be too large; the searches then use the plain walks.
  bool Usable() const { return FUsable; }

  void SearchPlain(const char* Text, const char*& Start, const char*& End);
  void SearchAnchored(const char* Text, uint16_t Separator, const char*& Start, const char*& End);

 private:
  bool FUsable = false;
};

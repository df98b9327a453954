// libFuzzer target: compiles arbitrary patterns and runs Match and Sub over arbitrary texts.
//
// Input layout: one flag byte (bit 0 LF lines, bit 1 fuzzy characters, bit 2 synonyms,
// bit 3 toggle the fuzzy flag twice to go through the pattern cache, bit 4 match through the
// DFA made on demand as well and compare, bit 5 with a cache dropped at almost every state,
// bit 6 match through the plain per-start walks as well and compare),
// then the pattern, the replacement and the text, separated by 0x01 bytes (missing parts
// are empty).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "regexp/awkstr.h"

namespace {

// Stops the run when a result breaks what every caller relies on.
void Require(bool Condition) {
  if (!Condition) std::abort();
}

// True when Pos (0-based) is where a character starts, reading from the text's start.
bool OnCharBoundary(const std::string& Text, size_t Pos) {
  size_t I = 0;
  while (I < Pos && I < Text.size()) {
    const unsigned char B = static_cast<unsigned char>(Text[I]);
    I += (IsDBCSLeadByte(B) && I + 1 < Text.size() && Text[I + 1] != 0) ? 2 : 1;
  }
  return I == Pos;
}

std::string NextPart(const uint8_t*& P, const uint8_t* End) {
  const uint8_t* Start = P;
  while (P < End && *P != 0x01) ++P;
  std::string Part(reinterpret_cast<const char*>(Start), static_cast<size_t>(P - Start));
  if (P < End) ++P;
  return Part;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size == 0) return 0;
  const uint8_t Flags = Data[0];
  const uint8_t* P = Data + 1;
  const uint8_t* End = Data + Size;
  const std::string Pattern = NextPart(P, End);
  const std::string Replacement = NextPart(P, End);
  const std::string Text(reinterpret_cast<const char*>(P), static_cast<size_t>(End - P));

  TAWKStr A;
  A.SetLineSeparator((Flags & 1) ? mcls_LF : mcls_CRLF);
  try {
    A.SetUseSynonymDic((Flags & 4) != 0);
    A.SetUseFuzzyCharDic((Flags & 2) != 0);
    A.SetRegExp(Pattern);
    Require(A.RegExp() == Pattern);
    if (Flags & 8) {
      A.SetUseFuzzyCharDic((Flags & 2) == 0);
      A.SetUseFuzzyCharDic((Flags & 2) != 0);
      Require(A.RegExp() == Pattern);
    }
  } catch (const ERegExpParser&) {
    // A refused pattern leaves the component usable on the empty pattern or the last one.
    int S = -1, L = -1;
    A.Match(Text, S, L);
    return 0;
  }

  // The search stops at the first NUL byte, as the engine reads zero-terminated text.
  const std::string Visible = Text.substr(0, Text.find('\0'));
  int MatchStart = -1, MatchLength = -1;
  const int Found = A.Match(Text, MatchStart, MatchLength);
  if (Flags & 16) {
    // The DFA made on demand finds the same match as the one built in advance.
    TAWKStr B;
    B.SetDFABudget({0, 0, 0});
    if (Flags & 32) B.SetOnDemandCacheBytes(1);
    B.SetLineSeparator(A.LineSeparator());
    B.SetUseSynonymDic((Flags & 4) != 0);
    B.SetUseFuzzyCharDic((Flags & 2) != 0);
    B.SetRegExp(Pattern);
    // Only the empty pattern, compiled with the component, stays in advance.
    Require(B.CurrentOnDemand() || B.CurrentIndex() == 0);
    int S = -1, L = -1;
    Require(B.Match(Text, S, L) == Found && S == MatchStart && L == MatchLength);
  }
  if (Flags & 64) {
    // The per-start walks, without the prefilters and tables, find the same match.
    A.SetAccelerated(false);
    int S = -1, L = -1;
    Require(A.Match(Text, S, L) == Found && S == MatchStart && L == MatchLength);
    A.SetAccelerated(true);
  }
  Require(Found == MatchStart);
  if (Found == 0) {
    Require(MatchLength == 0);
  } else {
    Require(MatchStart >= 1 && MatchLength >= 0);
    const size_t From = static_cast<size_t>(MatchStart - 1);
    const size_t To = From + static_cast<size_t>(MatchLength);
    Require(To <= Visible.size());
    Require(OnCharBoundary(Visible, From) && OnCharBoundary(Visible, To));
  }

  std::string Target = Text;
  try {
    const bool Replaced = A.Sub(Replacement, Target);
    Require(Replaced == (Found != 0));
    if (!Replaced) {
      Require(Target == Text);
    } else {
      // Only the match changes: what comes before and after it stays.
      const size_t From = static_cast<size_t>(MatchStart - 1);
      const size_t Rest = Text.size() - From - static_cast<size_t>(MatchLength);
      Require(Target.size() >= From + Rest);
      Require(Target.compare(0, From, Text, 0, From) == 0);
      Require(Target.compare(Target.size() - Rest, Rest, Text, Text.size() - Rest, Rest) == 0);
    }
  } catch (const ERegExpParser&) {
    Require(Target == Text);  // a malformed replacement leaves the text as it was
  }
  return 0;
}

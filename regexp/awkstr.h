// The matcher component the application places on its window: find the first match of a
// pattern in CP932 text, or replace it ("&" in the replacement stands for the match).
#pragma once

#include <string>

#include "regexp/match_core.h"
#include "regexp/re_chars.h"

class TAWKStr : public TMatchCORE {
 public:
  explicit TAWKStr(TComponent* AOwner = nullptr);

  // Compiles at once; see TRegularExpression::SetRegExp for what an error leaves behind.
  void SetRegExp(const std::string& Value) override;
  using TRegularExpression::RegExp;

  bool UseFuzzyCharDic() const;
  void SetUseFuzzyCharDic(bool Value);
  bool UseSynonymDic() const;
  void SetUseSynonymDic(bool Value);

  // The first match: its 1-based byte position (also the result) and byte length, or 0 and 0.
  int Match(const std::string& Text, int& MatchStart, int& MatchLength);
  // Replaces the first match by Substitute(Replacement, match). False (Text unchanged) when
  // there is none. A malformed replacement raises ERegExpParser and leaves Text unchanged.
  bool Sub(const std::string& Replacement, std::string& Text);
  // S with its escape sequences decoded.
  std::string ProcessEscSeq(const std::string& S);
  // The replacement for one match: "&" is Matched, "\&" an ampersand, escapes decoded.
  std::string Substitute(const std::string& Template, const std::string& Matched);

 private:
  using TMatchProc = void (TMatchCORE::*)(const char*, const char*&, const char*&) const;
  TMatchProc FMatchProc = &TMatchCORE::SearchPlain;
};

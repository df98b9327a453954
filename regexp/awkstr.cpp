// Match and Sub on top of the search routines, and the replacement-text rules.
#include "regexp/awkstr.h"

TAWKStr::TAWKStr(TComponent* AOwner) : TMatchCORE(AOwner) {
  FuzzyCharDicList().push_back(&FuzzyCharDic);
}

void TAWKStr::SetRegExp(const std::string& Value) {
  TMatchCORE::SetRegExp(Value);
  FMatchProc =
      (HasLineHead() || HasLineTail()) ? &TMatchCORE::SearchAnchored : &TMatchCORE::SearchPlain;
}

bool TAWKStr::UseFuzzyCharDic() const { return PreProcessor().UseFuzzyCharDic(); }

void TAWKStr::SetUseFuzzyCharDic(bool Value) {
  PreProcessor().SetUseFuzzyCharDic(Value);
  SetRegExp(std::string(RegExp()));
}

bool TAWKStr::UseSynonymDic() const { return PreProcessor().UseSynonymDic(); }

void TAWKStr::SetUseSynonymDic(bool Value) {
  PreProcessor().SetUseSynonymDic(Value);
  SetRegExp(std::string(RegExp()));
}

int TAWKStr::Match(const std::string& Text, int& MatchStart, int& MatchLength) {
  const char* Base = Text.c_str();
  const char* Start = nullptr;
  const char* End = nullptr;
  (this->*FMatchProc)(Base, Start, End);
  if (!Start) {
    MatchStart = MatchLength = 0;
    return 0;
  }
  MatchStart = static_cast<int>(Start - Base) + 1;
  MatchLength = static_cast<int>(End - Start);
  return MatchStart;
}

bool TAWKStr::Sub(const std::string& Replacement, std::string& Text) {
  int Pos = 0, Len = 0;
  if (Match(Text, Pos, Len) == 0) return false;
  // The replacement is made before the text is touched, so a malformed one leaves it as it was.
  const std::string Result =
      Substitute(Replacement, Text.substr(static_cast<size_t>(Pos - 1), static_cast<size_t>(Len)));
  Text.replace(static_cast<size_t>(Pos - 1), static_cast<size_t>(Len), Result);
  return true;
}

std::string TAWKStr::ProcessEscSeq(const std::string& S) {
  std::string Result;
  int Index = 1;
  const int Length = static_cast<int>(S.size());
  while (Index <= Length) {
    const int At = Index;
    const uint16_t C = GetChar(S, Index);
    if (C == '\\')
      Result += CharCodeToStr(ParseEscape(S, Index));
    else
      Result.append(S, static_cast<size_t>(At - 1), static_cast<size_t>(Index - At));
  }
  return Result;
}

namespace {

// Length of the character at I: a lead byte takes the next byte with it unless it is the last.
size_t CharLength(const std::string& S, size_t I) {
  return (IsDBCSLeadByte(S[I]) && I + 1 < S.size()) ? 2 : 1;
}

}  // namespace

std::string TAWKStr::Substitute(const std::string& Template, const std::string& Matched) {
  // Pass 1: an escaped ampersand gets a second backslash, so that decoding the escapes
  // leaves "\&" for pass 3 instead of a bare ampersand.
  std::string Protected;
  {
    int Index = 1;
    const int Length = static_cast<int>(Template.size());
    while (Index <= Length) {
      const int At = Index;
      const uint16_t C = GetChar(Template, Index);
      Protected.append(Template, static_cast<size_t>(At - 1), static_cast<size_t>(Index - At));
      if (C != '\\') continue;
      const int NextAt = Index;
      const uint16_t Next = GetChar(Template, Index);
      if (Next == '&') Protected += '\\';
      if (Index == NextAt)
        Protected += '\0';  // the backslash was last: pass 2 reports the missing character
      else
        Protected.append(Template, static_cast<size_t>(NextAt - 1),
                         static_cast<size_t>(Index - NextAt));
    }
  }
  // Pass 2: decode the escapes.
  const std::string Decoded = ProcessEscSeq(Protected);
  // Pass 3: expand the ampersands. Characters are read whole, so a backslash that is the
  // second byte of a double-byte character is never taken for an escape.
  std::string Result;
  for (size_t I = 0; I < Decoded.size();) {
    const size_t L = CharLength(Decoded, I);
    if (L == 1 && Decoded[I] == '&') {
      Result += Matched;
    } else if (L == 1 && Decoded[I] == '\\' && I + 1 < Decoded.size() && Decoded[I + 1] == '&') {
      Result += '&';
      I += 2;
      continue;
    } else {
      Result.append(Decoded, I, L);
    }
    I += L;
  }
  return Result;
}

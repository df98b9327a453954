// Reading CP932 pattern text as 16-bit character codes, escapes and quoting.
#include "regexp/re_chars.h"

#include <algorithm>

ERegExpParser::ERegExpParser(const std::string& Message, int ErrorPosition)
    : Exception(Message), ErrorPos(static_cast<uint16_t>(std::clamp(ErrorPosition, 0, 0xFFFF))) {}

namespace {

unsigned char ByteAt(const std::string& Text, int Index) {
  return static_cast<unsigned char>(Text[static_cast<size_t>(Index - 1)]);
}

int HexDigitValue(uint16_t Code) {
  if (Code >= '0' && Code <= '9') return Code - '0';
  if (Code >= 'A' && Code <= 'F') return Code - 'A' + 10;
  if (Code >= 'a' && Code <= 'f') return Code - 'a' + 10;
  return -1;
}

bool IsOctalDigit(uint16_t Code) { return Code >= '0' && Code <= '7'; }

}  // namespace

uint16_t GetChar(const std::string& Text, int& Index) {
  const int Length = static_cast<int>(Text.size());
  if (Index < 1 || Index > Length) return 0;
  const unsigned char B = ByteAt(Text, Index);
  if (IsDBCSLeadByte(B)) {
    if (Index == Length) throw ERegExpParser(REMsgBadDBCS, Index);
    const uint16_t Code = static_cast<uint16_t>((B << 8) | ByteAt(Text, Index + 1));
    Index += 2;
    return Code;
  }
  Index += 1;
  return B;
}

void UnGetChar(const std::string& Text, int& Index) {
  // Only ever called after a read, but a position past the end is pulled back to the end
  // so that the look-behind below stays inside the text.
  Index = std::min(Index, static_cast<int>(Text.size()) + 1);
  if (Index <= 1) return;
  if (Index == 2) {
    Index = 1;
    return;
  }
  // The byte just read is a trail byte when the lead-byte values directly before it form a
  // run of odd length: the byte before such a run always ends a character.
  int Run = 0;
  for (int I = Index - 2; I >= 1 && IsDBCSLeadByte(ByteAt(Text, I)); --I) ++Run;
  Index -= (Run % 2 == 1) ? 2 : 1;
}

std::string CharCodeToStr(uint16_t Code) {
  const unsigned char High = static_cast<unsigned char>(Code >> 8);
  const char Low = static_cast<char>(Code & 0xFF);
  if (IsDBCSLeadByte(High)) return std::string{static_cast<char>(High), Low};
  return std::string(1, Low);
}

uint16_t ParseHexCode(const std::string& Text, int& Index) {
  unsigned Value = 0;
  int Digits = 0;
  for (;;) {
    const uint16_t C = GetChar(Text, Index);
    if (C == 0) break;  // the text ended: nothing to put back
    const int D = HexDigitValue(C);
    if (D < 0 || Digits == 4) {
      if (Digits == 0) throw ERegExpParser(REMsgBadHexCode, Index);
      UnGetChar(Text, Index);
      break;
    }
    Value = Value * 16 + static_cast<unsigned>(D);
    ++Digits;
  }
  if (Digits == 0) throw ERegExpParser(REMsgBadHexCode, Index);
  return static_cast<uint16_t>(Value);
}

uint16_t ParseOctalCode(const std::string& Text, int& Index) {
  unsigned Value = 0;
  int Digits = 0;
  for (;;) {
    const uint16_t C = GetChar(Text, Index);
    if (C == 0) break;
    if (!IsOctalDigit(C) || Digits == 6) {
      UnGetChar(Text, Index);
      break;
    }
    Value = Value * 8 + (C - '0');
    if (Value > 0xFFFF) throw ERegExpParser(REMsgBadOctalCode, Index);
    ++Digits;
  }
  return static_cast<uint16_t>(Value);
}

uint16_t ParseEscape(const std::string& Text, int& Index) {
  const uint16_t C = GetChar(Text, Index);
  switch (C) {
    case 0: throw ERegExpParser(REMsgNeedCharAfterBackslash, Index);
    case 'b': return 8;
    case 'r': return 13;
    case 'n': return 10;
    case 't': return 9;
    case 'x': return ParseHexCode(Text, Index);
    default:
      if (IsOctalDigit(C)) {
        UnGetChar(Text, Index);
        return ParseOctalCode(Text, Index);
      }
      return C;
  }
}

std::string QuoteMeta(const std::string& Text) {
  std::string Result;
  Result.reserve(Text.size() * 2);
  int Index = 1;
  for (uint16_t C; (C = GetChar(Text, Index)) != 0;) {
    switch (C) {
      case '^':
      case '(':
      case '|':
      case ')':
      case '+':
      case '*':
      case '?':
      case '.':
      case '[':
      case ']':
      case '$':
      case '\\': Result += '\\'; break;
      default: break;
    }
    Result += CharCodeToStr(C);
  }
  return Result;
}

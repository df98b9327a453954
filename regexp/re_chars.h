// Character codes of the pattern engine: readers over CP932 text, escapes, and the parse error.
#pragma once

#include <cstdint>
#include <string>

#include "platform/codepage.h"
#include "platform/exception.h"

// Raised for every malformed pattern or replacement escape. ErrorPos is the 1-based byte
// position at which the fault was seen; positions beyond 65535 are held at 65535.
class ERegExpParser : public Exception {
 public:
  ERegExpParser(const std::string& Message, int ErrorPosition);
  uint16_t ErrorPos;
};

// The messages of the pattern readers, exactly as the user sees them.
inline constexpr const char* REMsgBadDBCS = "不正な２バイト文字コードです。";
inline constexpr const char* REMsgNeedCharAfterBackslash = "\"\\\"の次には文字が必要です。";
inline constexpr const char* REMsgBadHexCode = "不正な１６進数コード表記です。";
inline constexpr const char* REMsgBadOctalCode = "不正な８進数コード表記です。";
inline constexpr const char* REMsgNeedRBracket = "右ブラケット\"]\"が必要です";
inline constexpr const char* REMsgBadCharRange = "不正なキャラクタ範囲です";
// For a pattern character that names one of the codes the automata keep for themselves
// (only an escape can write one); the scanner reads such a code as it is, and the compiler
// refuses it with this message.
inline constexpr const char* REMsgReservedCode = "予約された文字コード(FFFD～FFFF)は使えません。";

// The codes the automata keep for the line head, the line tail and the empty move.
inline constexpr uint16_t RELHeadCode = 0xFFFD;
inline constexpr uint16_t RELTailCode = 0xFFFE;
inline constexpr uint16_t REEpsilonCode = 0xFFFF;
inline bool IsReservedCharCode(uint16_t Code) { return Code >= RELHeadCode; }

// Can a text produce this code? A lead byte alone only at the very end, a pair only with a
// lead byte first and a non-zero second byte.
inline bool IsTextCode(uint16_t Code) {
  if (Code == 0) return false;
  if (Code < 0x100) return !IsDBCSLeadByte(static_cast<unsigned char>(Code));
  return IsDBCSLeadByte(static_cast<unsigned char>(Code >> 8)) && (Code & 0xFF) != 0;
}

// The character at 1-based Index (a byte, or lead*256+trail), moving Index past it. Gives 0
// and leaves Index alone outside the text. A lead byte as the last byte raises REMsgBadDBCS.
uint16_t GetChar(const std::string& Text, int& Index);

// Moves Index back over the character just read by GetChar.
void UnGetChar(const std::string& Text, int& Index);

// The character at P in a zero-terminated text, moving P past it; 0 at the terminator, where
// P stays. A lead byte just before the terminator is read as a one-byte character, so the
// reader never steps over the terminator.
inline uint16_t GetCharFromPtr(const unsigned char*& P) {
  const unsigned char B = P[0];
  if (B == 0) return 0;
  if (IsDBCSLeadByte(B) && P[1] != 0) {
    const uint16_t Code = static_cast<uint16_t>((B << 8) | P[1]);
    P += 2;
    return Code;
  }
  ++P;
  return B;
}
inline uint16_t GetCharFromPtr(const char*& P) {
  auto* U = reinterpret_cast<const unsigned char*>(P);
  const uint16_t Code = GetCharFromPtr(U);
  P = reinterpret_cast<const char*>(U);
  return Code;
}

// The bytes of one character code: two when its high byte is a lead byte, else the low byte.
std::string CharCodeToStr(uint16_t Code);

// Decodes the escape whose backslash has just been read; Index moves past it.
uint16_t ParseEscape(const std::string& Text, int& Index);
// Up to four hexadecimal digits after "\x".
uint16_t ParseHexCode(const std::string& Text, int& Index);
// Up to six octal digits, the value at most 0xFFFF.
uint16_t ParseOctalCode(const std::string& Text, int& Index);

// Text with a backslash before each of ^ ( | ) + * ? . [ ] $ and the backslash.
std::string QuoteMeta(const std::string& Text);

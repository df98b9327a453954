// CP932 (Shift-JIS) helpers: the lead-byte test and conversion at the Qt edge.
#pragma once

#include <cstdint>
#include <string>

// True for the bytes that start a double-byte character: 0x81-0x9F and 0xE0-0xFC.
inline bool IsDBCSLeadByte(unsigned char B) {
  return (B >= 0x81 && B <= 0x9F) || (B >= 0xE0 && B <= 0xFC);
}
inline bool IsDBCSLeadByte(char B) { return IsDBCSLeadByte(static_cast<unsigned char>(B)); }

// CP932 bytes to UTF-8. A byte sequence that has no Unicode meaning becomes '?'.
std::string Cp932ToUtf8(const std::string& Bytes);

// UTF-8 to CP932 bytes. A character CP932 holds under another code point (U+301C WAVE DASH,
// U+2014, U+2016, U+2212, U+00A2, U+00A3, U+00AC, U+00A5) becomes that CP932 character; one
// CP932 cannot hold at all becomes '?'.
std::string Utf8ToCp932(const std::string& Utf8);

// UTF-8 coming in from the desktop (clipboard, input method, key events) to CP932 bytes. A
// character CP932 cannot hold becomes its decimal reference "&#N;", as browsers send it in a
// Shift_JIS form, so nothing copied or typed is silently turned into '?'.
std::string Utf8ToCp932Ref(const std::string& Utf8);

// Text going out to the desktop: every CR LF becomes LF (the Linux convention).
std::string CrLfToLf(const std::string& S);

// The CP932 bytes of one Unicode character ('?' when CP932 has none).
std::string UnicodeToCp932(uint32_t U);

// Unicode code point of one CP932 character code (byte, or lead*256+trail); -1 when unmapped.
int32_t Cp932CodeToUnicode(uint16_t Code);

// CP932 text as the desktop reads it, one character at a time: a decimal reference "&#N;" that
// stands for a character CP932 lacks is that character, and UTF-16 for Qt's text interfaces.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The longest reference: "&#1114111;".
constexpr size_t MaxCharRefLength = 10;

// Whether the N bytes at P begin with a reference "&#N;" to a character outside ASCII (what
// text coming in from the desktop carries for a character CP932 lacks); Length and Code get its
// byte length and code point. Partial answers false.
bool ParseCharRef(const char* P, size_t N, size_t& Length, uint32_t& Code);
// Whether the N bytes at P could still grow into such a reference: "&", "&#" or "&#" and digits.
bool IsCharRefPrefix(const char* P, size_t N);

// One CP932 character at P (N > 0 bytes left): answers its byte length and sets Code ('?' for
// bytes without a Unicode meaning, as the clipboard converts them). References are not looked at.
size_t DecodeCp932Char(const char* P, size_t N, uint32_t& Code);

// UTF-16 code units of Code (1 or 2), and Code appended to Out.
inline int Utf16Units(uint32_t Code) { return Code >= 0x10000 ? 2 : 1; }
void AppendUtf16(std::u16string& Out, uint32_t Code);

// UTF-16 from the desktop to CP932 as typed text is kept: a character CP932 lacks becomes "&#N;".
std::string Utf16ToCp932Ref(const std::u16string& Text);

// Reading CP932 text with its character references, and UTF-16 in and out.
#include "platform/char_refs.h"

#include "platform/codepage.h"

// Answers true for "&", for "&#" and for "&#" followed by digits, up to 9 bytes (MaxCharRefLength
// - 1), which leaves room for the closing ';'. For example, "&#12" is true, while "&x", "&#1a" and
// "&#12345678" (10 bytes) are false.
bool IsCharRefPrefix(const char* P, size_t N) {
  if (N == 0 || P[0] != '&') return false;
  if (N >= 2 && P[1] != '#') return false;
  if (N > MaxCharRefLength - 1) return false;
  for (size_t I = 2; I < N; ++I)
    if (P[I] < '0' || P[I] > '9') return false;
  return true;
}

// A reference needs at least 4 bytes ("&#N;"), and the loop takes at most 7 digits, so U cannot
// overflow. For example, "&#12354;" gives U = 12354 and stops at I = 7 on the ';', so Length = 8.
bool ParseCharRef(const char* P, size_t N, size_t& Length, uint32_t& Code) {
  if (N < 4 || P[0] != '&' || P[1] != '#') return false;
  uint32_t U = 0;
  size_t I = 2;
  for (; I < N && I < MaxCharRefLength - 1 && P[I] >= '0' && P[I] <= '9'; ++I)
    U = U * 10 + static_cast<uint32_t>(P[I] - '0');
  // I == 2 means no digit came after "&#", and I >= N means the input ended before a ';' could be
  // seen.
  if (I == 2 || I >= N || P[I] != ';') return false;
  // ASCII is never sent as a reference, so "&#65;" on a page is what somebody typed
  if (U < 0x80 || U > 0x10FFFF || (U >= 0xD800 && U <= 0xDFFF)) return false;
  Length = I + 1;
  Code = U;
  return true;
}

// A lead byte with a byte after it is looked up as lead*256+trail and always takes 2 bytes, even
// when the table has no character for that pair. For example, 0x82 0xA0 looks up 0x82A0. A lead
// byte that is the last byte takes 1 byte and becomes '?'.
size_t DecodeCp932Char(const char* P, size_t N, uint32_t& Code) {
  const auto B = static_cast<unsigned char>(P[0]);
  int32_t U;
  size_t Len = 1;
  if (IsDBCSLeadByte(B)) {
    if (N >= 2) {
      U = Cp932CodeToUnicode(static_cast<uint16_t>(B * 256 + static_cast<unsigned char>(P[1])));
      Len = 2;
    } else {
      U = -1;
    }
  } else {
    U = Cp932CodeToUnicode(B);
  }
  Code = U < 0 ? '?' : static_cast<uint32_t>(U);
  return Len;
}

// For example, 0x1F600 loses 0x10000 to become 0xF600. Its high 10 bits, 0x3D, give 0xD83D, and
// its low 10 bits, 0x200, give 0xDE00.
void AppendUtf16(std::u16string& Out, uint32_t Code) {
  if (Code >= 0x10000) {
    Code -= 0x10000;
    Out += static_cast<char16_t>(0xD800 + (Code >> 10));
    Out += static_cast<char16_t>(0xDC00 + (Code & 0x3FF));
  } else {
    Out += static_cast<char16_t>(Code);
  }
}

// The UTF-16 is first turned into UTF-8 and then handed to Utf8ToCp932Ref, so characters CP932
// lacks come out as "&#N;". The reserve allows 3 bytes per unit, which covers both cases: a
// basic-plane unit gives at most 3 bytes, and a surrogate pair gives 4 bytes for its 2 units.
std::string Utf16ToCp932Ref(const std::u16string& Text) {
  std::string Utf8;
  Utf8.reserve(Text.size() * 3);
  for (size_t I = 0; I < Text.size(); ++I) {
    uint32_t U = Text[I];
    if (U >= 0xD800 && U <= 0xDBFF && I + 1 < Text.size() && Text[I + 1] >= 0xDC00 &&
        Text[I + 1] <= 0xDFFF) {
      // For example, 0xD83D 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      U = 0x10000 + ((U - 0xD800) << 10) + (Text[I + 1] - 0xDC00);
      ++I;
    } else if (U >= 0xD800 && U <= 0xDFFF) {
      U = 0xFFFD;  // a lone half of a pair is no character
    }
    if (U < 0x80) {
      Utf8 += static_cast<char>(U);
    } else if (U < 0x800) {
      Utf8 += static_cast<char>(0xC0 | (U >> 6));
      Utf8 += static_cast<char>(0x80 | (U & 0x3F));
    } else if (U < 0x10000) {
      Utf8 += static_cast<char>(0xE0 | (U >> 12));
      Utf8 += static_cast<char>(0x80 | ((U >> 6) & 0x3F));
      Utf8 += static_cast<char>(0x80 | (U & 0x3F));
    } else {
      Utf8 += static_cast<char>(0xF0 | (U >> 18));
      Utf8 += static_cast<char>(0x80 | ((U >> 12) & 0x3F));
      Utf8 += static_cast<char>(0x80 | ((U >> 6) & 0x3F));
      Utf8 += static_cast<char>(0x80 | (U & 0x3F));
    }
  }
  return Utf8ToCp932Ref(Utf8);
}

// Telling UTF-8 files from CP932 ones, and bringing UTF-8 into the pages' code page.
#include "platform/text_file_encoding.h"

#include "platform/codepage.h"

namespace {

const char kBom[] = "\xEF\xBB\xBF";

bool StartsWithBom(const std::string& Bytes) { return Bytes.compare(0, 3, kBom) == 0; }

// Length of the well-formed UTF-8 sequence at I (RFC 3629), 0 when there is none.
size_t Utf8SequenceLength(const std::string& S, size_t I) {
  auto At = [&](size_t K) { return static_cast<unsigned char>(S[K]); };
  const unsigned char B = At(I);
  if (B < 0x80) return 1;
  size_t Len;
  unsigned char Low = 0x80, High = 0xBF;  // range of the second byte
  if (B >= 0xC2 && B <= 0xDF) {
    Len = 2;
  } else if (B >= 0xE0 && B <= 0xEF) {
    Len = 3;
    if (B == 0xE0) Low = 0xA0;   // no overlong form
    if (B == 0xED) High = 0x9F;  // no surrogate
  } else if (B >= 0xF0 && B <= 0xF4) {
    Len = 4;
    if (B == 0xF0) Low = 0x90;   // no overlong form
    if (B == 0xF4) High = 0x8F;  // nothing past U+10FFFF
  } else {
    return 0;
  }
  if (I + Len > S.size()) return 0;
  if (At(I + 1) < Low || At(I + 1) > High) return 0;
  for (size_t K = 2; K < Len; ++K)
    if ((At(I + K) & 0xC0) != 0x80) return 0;
  return Len;
}

}  // namespace

bool LooksLikeUtf8Text(const std::string& Bytes) {
  if (StartsWithBom(Bytes)) return true;
  bool NonAscii = false;
  for (size_t I = 0; I < Bytes.size();) {
    const size_t Len = Utf8SequenceLength(Bytes, I);
    if (Len == 0) return false;
    NonAscii = NonAscii || Len > 1;
    I += Len;
  }
  return NonAscii;
}

std::string TextFileToCp932(const std::string& Bytes) {
  if (!LooksLikeUtf8Text(Bytes)) return Bytes;
  // the one conversion the clipboard uses too, so a text reads the same copied or opened
  return Utf8ToCp932Ref(StartsWithBom(Bytes) ? Bytes.substr(3) : Bytes);
}

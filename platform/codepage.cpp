// CP932 <-> Unicode through two tables built once from glibc's iconv "CP932" converter.
#include "platform/codepage.h"

#include <iconv.h>

#include <array>
#include <mutex>
#include <unordered_map>
#include <utility>

namespace {

// Unicode characters without a code of their own in CP932 and the code that stands for them.
constexpr std::pair<int32_t, uint16_t> kBestFit[] = {
    {0x301C, 0x8160},  // WAVE DASH: the full-width tilde
    {0x2014, 0x815C},  // EM DASH: the horizontal bar
    {0x2016, 0x8161},  // DOUBLE VERTICAL LINE: the parallel sign
    {0x2212, 0x817C},  // MINUS SIGN: the full-width hyphen-minus
    {0x00A2, 0x8191},  // CENT SIGN
    {0x00A3, 0x8192},  // POUND SIGN
    {0x00AC, 0x81CA},  // NOT SIGN
    {0x00A5, 0x005C},  // YEN SIGN: the byte the yen key stands for
};

struct TCodeTables {
  std::array<int32_t, 65536> ToUnicode;  // index: byte or lead*256+trail; -1 unmapped
  std::unordered_map<int32_t, uint16_t> FromUnicode;
};

int32_t ConvertOne(iconv_t Cd, const char* In, size_t InLen) {
  char Buf[8];
  char* InPtr = const_cast<char*>(In);
  char* OutPtr = Buf;
  size_t InLeft = InLen, OutLeft = sizeof Buf;
  iconv(Cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(Cd, &InPtr, &InLeft, &OutPtr, &OutLeft) == static_cast<size_t>(-1) || InLeft != 0 ||
      OutLeft != 4)
    return -1;
  // UTF-32LE
  auto* U = reinterpret_cast<unsigned char*>(Buf);
  return static_cast<int32_t>(U[0] | (U[1] << 8) | (U[2] << 16) |
                              (static_cast<uint32_t>(U[3]) << 24));
}

const TCodeTables& Tables() {
  static TCodeTables* T = [] {
    auto* Tab = new TCodeTables;
    Tab->ToUnicode.fill(-1);
    iconv_t Cd = iconv_open("UTF-32LE", "CP932");
    if (Cd != reinterpret_cast<iconv_t>(-1)) {
      for (int B = 0; B < 256; ++B) {
        if (IsDBCSLeadByte(static_cast<unsigned char>(B))) continue;
        char C = static_cast<char>(B);
        Tab->ToUnicode[B] = ConvertOne(Cd, &C, 1);
      }
      for (int Lead = 0x81; Lead <= 0xFC; ++Lead) {
        if (!IsDBCSLeadByte(static_cast<unsigned char>(Lead))) continue;
        for (int Trail = 0x40; Trail <= 0xFC; ++Trail) {
          char Pair[2] = {static_cast<char>(Lead), static_cast<char>(Trail)};
          Tab->ToUnicode[Lead * 256 + Trail] = ConvertOne(Cd, Pair, 2);
        }
      }
      iconv_close(Cd);
    } else {
      for (int B = 0; B < 128; ++B) Tab->ToUnicode[B] = B;
    }
    // The reverse table keeps the first code that gives a character (NEC and IBM duplicates
    // map back to the NEC row, as Windows does).
    for (int Code = 0; Code < 65536; ++Code) {
      int32_t U = Tab->ToUnicode[Code];
      if (U >= 0) Tab->FromUnicode.emplace(U, static_cast<uint16_t>(Code));
    }
    // Characters CP932 holds under another code point, mapped one way as the desktop's own
    // CP932 converter does: input methods on Linux give U+301C for the wave dash, the yen key
    // gives U+00A5. Going out these codes keep their usual characters (0x8160 is U+FF5E).
    for (const auto& [U, Code] : kBestFit) Tab->FromUnicode.emplace(U, Code);
    return Tab;
  }();
  return *T;
}

void AppendUtf8(std::string& Out, uint32_t U) {
  if (U < 0x80) {
    Out += static_cast<char>(U);
  } else if (U < 0x800) {
    Out += static_cast<char>(0xC0 | (U >> 6));
    Out += static_cast<char>(0x80 | (U & 0x3F));
  } else if (U < 0x10000) {
    Out += static_cast<char>(0xE0 | (U >> 12));
    Out += static_cast<char>(0x80 | ((U >> 6) & 0x3F));
    Out += static_cast<char>(0x80 | (U & 0x3F));
  } else {
    Out += static_cast<char>(0xF0 | (U >> 18));
    Out += static_cast<char>(0x80 | ((U >> 12) & 0x3F));
    Out += static_cast<char>(0x80 | ((U >> 6) & 0x3F));
    Out += static_cast<char>(0x80 | (U & 0x3F));
  }
}

// Decodes one UTF-8 character at I; returns -1 (and steps one byte) on a malformed sequence.
int32_t NextUtf8(const std::string& S, size_t& I) {
  auto B = static_cast<unsigned char>(S[I]);
  int Len = B < 0x80 ? 1 : (B >> 5) == 6 ? 2 : (B >> 4) == 14 ? 3 : (B >> 3) == 30 ? 4 : 0;
  if (Len == 0 || I + Len > S.size()) {
    ++I;
    return -1;
  }
  uint32_t U = Len == 1 ? B : Len == 2 ? (B & 0x1F) : Len == 3 ? (B & 0x0F) : (B & 0x07);
  for (int K = 1; K < Len; ++K) {
    auto C = static_cast<unsigned char>(S[I + K]);
    if ((C & 0xC0) != 0x80) {
      ++I;
      return -1;
    }
    U = (U << 6) | (C & 0x3F);
  }
  I += Len;
  return static_cast<int32_t>(U);
}

}  // namespace

int32_t Cp932CodeToUnicode(uint16_t Code) { return Tables().ToUnicode[Code]; }

std::string Cp932ToUtf8(const std::string& Bytes) {
  const auto& T = Tables();
  std::string Out;
  Out.reserve(Bytes.size() * 3 / 2);
  for (size_t I = 0; I < Bytes.size(); ++I) {
    auto B = static_cast<unsigned char>(Bytes[I]);
    int32_t U;
    if (IsDBCSLeadByte(B) && I + 1 < Bytes.size()) {
      U = T.ToUnicode[B * 256 + static_cast<unsigned char>(Bytes[I + 1])];
      ++I;
    } else {
      U = IsDBCSLeadByte(B) ? -1 : T.ToUnicode[B];
    }
    AppendUtf8(Out, U < 0 ? '?' : static_cast<uint32_t>(U));
  }
  return Out;
}

std::string UnicodeToCp932(uint32_t U) {
  std::string Utf8;
  AppendUtf8(Utf8, U);
  return Utf8ToCp932(Utf8);
}

namespace {

// Both conversions of UTF-8 in; Unmapped writes what stands for a character CP932 lacks.
template <typename TUnmapped>
std::string ConvertUtf8(const std::string& Utf8, TUnmapped Unmapped) {
  const auto& T = Tables();
  std::string Out;
  Out.reserve(Utf8.size());
  for (size_t I = 0; I < Utf8.size();) {
    int32_t U = NextUtf8(Utf8, I);
    auto It = U < 0 ? T.FromUnicode.end() : T.FromUnicode.find(U);
    if (It == T.FromUnicode.end()) {
      Unmapped(Out, U);
    } else if (It->second > 0xFF) {
      Out += static_cast<char>(It->second >> 8);
      Out += static_cast<char>(It->second & 0xFF);
    } else {
      Out += static_cast<char>(It->second);
    }
  }
  return Out;
}

}  // namespace

std::string Utf8ToCp932(const std::string& Utf8) {
  return ConvertUtf8(Utf8, [](std::string& Out, int32_t) { Out += '?'; });
}

std::string Utf8ToCp932Ref(const std::string& Utf8) {
  return ConvertUtf8(Utf8, [](std::string& Out, int32_t U) {
    // a byte that is not UTF-8 has no number to give; it stays a '?'
    if (U < 0)
      Out += '?';
    else
      Out += "&#" + std::to_string(U) + ";";
  });
}

std::string CrLfToLf(const std::string& S) {
  std::string Out;
  Out.reserve(S.size());
  for (size_t I = 0; I < S.size(); ++I)
    if (!(S[I] == '\r' && I + 1 < S.size() && S[I + 1] == '\n')) Out += S[I];
  return Out;
}

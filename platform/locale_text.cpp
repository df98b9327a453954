// Locale-dependent date formats and collation, over CP932 bytes.
#include "platform/locale_text.h"

#include <langinfo.h>

#include <clocale>
#include <cstring>
#include <ctime>
#include <cwchar>
#include <cwctype>

#include "platform/codepage.h"
#include "platform/strings.h"

namespace {
// Empty means no override, so the getters ask the locale on each call; SetDateTimeFormats with
// empty strings goes back to the locale.
std::string& DateFormat() {
  static std::string F;
  return F;
}
std::string& TimeFormat() {
  static std::string F;
  return F;
}

bool IsAscii(const std::string& S) {
  for (unsigned char C : S)
    if (C >= 0x80) return false;
  return true;
}

// A null name or the C or POSIX locale means ordering by code, which lets all-ASCII text skip the
// wide fold.
bool CollatesByCode() {
  const char* Name = std::setlocale(LC_COLLATE, nullptr);
  return !Name || std::strcmp(Name, "C") == 0 || std::strcmp(Name, "POSIX") == 0;
}

// S with each character as its Unicode code point, letters folded to lower case, into Out.
void FoldWide(const std::string& S, std::wstring& Out) {
  Out.clear();
  Out.reserve(S.size());
  for (size_t I = 0; I < S.size(); ++I) {
    auto B = static_cast<unsigned char>(S[I]);
    uint16_t Code = B;
    // A lead byte at the very end, with no trail byte, is taken as a one-byte code.
    if (IsDBCSLeadByte(B) && I + 1 < S.size())
      Code = static_cast<uint16_t>(B * 256 + static_cast<unsigned char>(S[++I]));
    int32_t U = Cp932CodeToUnicode(Code);
    // A code with no Unicode mapping becomes '?', so such characters fold equal and only the final
    // CompareTextCp932 tells them apart.
    Out += static_cast<wchar_t>(std::towlower(static_cast<wint_t>(U < 0 ? '?' : U)));
  }
}

std::wstring FoldedWide(const std::string& S) {
  std::wstring Out;
  FoldWide(S, Out);
  return Out;
}
}  // namespace

std::string ShortDateFormat() {
  // An override from SetDateTimeFormats wins; otherwise the current LC_TIME format is read.
  if (!DateFormat().empty()) return DateFormat();
  return nl_langinfo(D_FMT);
}

std::string LongTimeFormat() {
  if (!TimeFormat().empty()) return TimeFormat();
  return nl_langinfo(T_FMT);
}

void SetDateTimeFormats(const std::string& ShortDate, const std::string& LongTime) {
  DateFormat() = ShortDate;
  TimeFormat() = LongTime;
}

std::string FormatLocalTime(const std::string& Format, const TLocalTime& T) {
  if (Format.empty()) return "";
  std::tm Tm{};
  Tm.tm_year = T.Year - 1900;
  Tm.tm_mon = T.Month - 1;
  Tm.tm_mday = T.Day;
  Tm.tm_hour = T.Hour;
  Tm.tm_min = T.Minute;
  Tm.tm_sec = T.Second;
  // -1 leaves it to the library to work out daylight saving.
  Tm.tm_isdst = -1;
  char Buf[256];
  // A result that does not fit in Buf makes strftime return 0, so the text is empty.
  size_t Len = std::strftime(Buf, sizeof Buf, Format.c_str(), &Tm);
  std::string Out(Buf, Len);
  // the locale writes its own encoding; the program's text is CP932
  const char* Codeset = nl_langinfo(CODESET);
  if (Codeset && std::strcmp(Codeset, "UTF-8") == 0 && !IsAscii(Out)) Out = Utf8ToCp932(Out);
  return Out;
}

int CompareTextLocale(const std::string& A, const std::string& B) {
  if (CollatesByCode() && IsAscii(A) && IsAscii(B)) return CompareTextCp932(A, B);
  std::wstring WA = FoldedWide(A), WB = FoldedWide(B);
  // Folded text that ties, such as "ABC" and "abc" when they fold alike, falls through to
  // CompareTextCp932 below.
  int C = CollatesByCode() ? WA.compare(WB) : std::wcscoll(WA.c_str(), WB.c_str());
  if (C != 0) return C < 0 ? -1 : 1;
  return CompareTextCp932(A, B);
}

bool InLocaleOrder(const std::vector<std::string>& Lines) {
  // CompareTextLocale for each line and the one above it, each line folded once rather than
  // once for each of its two neighbours, into buffers that keep their room
  const bool ByCode = CollatesByCode();
  std::wstring Above, Here;
  bool AboveFolded = false;
  // An empty or one-line list has no pair to compare and counts as in order.
  bool AboveAscii = !Lines.empty() && IsAscii(Lines[0]);
  for (size_t I = 1; I < Lines.size(); ++I) {
    const std::string& A = Lines[I - 1];
    const std::string& B = Lines[I];
    const bool HereAscii = IsAscii(B);
    int C;
    if (ByCode && AboveAscii && HereAscii) {
      // B is compared with A, so any line that sorts before the one above it ends the check.
      C = CompareTextCp932(B, A);
      // A was not folded on this path, so the next wide comparison must fold it afresh.
      AboveFolded = false;
    } else {
      if (!AboveFolded) FoldWide(A, Above);
      FoldWide(B, Here);
      C = ByCode ? Here.compare(Above) : std::wcscoll(Here.c_str(), Above.c_str());
      if (C == 0) C = CompareTextCp932(B, A);
      // B's fold becomes the next Above without a copy, and both buffers keep their room.
      std::swap(Above, Here);
      AboveFolded = true;
    }
    if (C < 0) return false;
    AboveAscii = HereAscii;
  }
  return true;
}

// The clock, message box and locale seams that the application's tests lean on.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/clock.h"
#include "platform/locale_text.h"
#include "platform/message_box.h"

namespace {

// The tick source is replaced by a fixed reading and then restored by passing nullptr. The two
// real readings taken back to back must differ by at most 1000. Because the subtraction is done in
// uint32_t, B - A stays small even if the counter wraps between the two calls.
TEST(Clock, SourcesCanBeSetAndRestored) {
  SetTickCountSource([] { return 4000000000u; });
  EXPECT_EQ(GetTickCount(), 4000000000u);
  SetTickCountSource(nullptr);
  uint32_t A = GetTickCount(), B = GetTickCount();
  EXPECT_LE(B - A, 1000u);
  // The local-time source is swapped and restored the same way. Only a real clock gives a year of
  // 2020 or later once nullptr has put it back.
  SetLocalTimeSource([] { return TLocalTime{1999, 7, 4, 9, 3, 7}; });
  EXPECT_EQ(LocalNow().Year, 1999);
  SetLocalTimeSource(nullptr);
  EXPECT_GE(LocalNow().Year, 2020);
}

TEST(LocaleText, FormatsDatesAndTimes) {
  TLocalTime T{1999, 7, 4, 9, 3, 7};
  EXPECT_EQ(FormatLocalTime("%Y/%m/%d", T), "1999/07/04");
  // %-H prints the hour without a leading zero (9, not 09), while %M, %S, %m and %d are padded: 7
  // gives 07 and 4 gives 04. An empty format gives an empty string.
  EXPECT_EQ(FormatLocalTime("%-H:%M:%S", T), "9:03:07");
  EXPECT_EQ(FormatLocalTime("", T), "");
  SetDateTimeFormats("%Y/%m/%d", "%-H:%M:%S");
  EXPECT_EQ(ShortDateFormat(), "%Y/%m/%d");
  EXPECT_EQ(LongTimeFormat(), "%-H:%M:%S");
  // Empty strings hand the formats back to the locale, so ShortDateFormat is non-empty again
  // afterwards.
  SetDateTimeFormats("", "");
  EXPECT_FALSE(ShortDateFormat().empty()) << "the locale's own format";
}

TEST(LocaleText, CaseInsensitiveTotalOrder) {
  EXPECT_EQ(CompareTextLocale("abc", "ABC"), 0);
  EXPECT_LT(CompareTextLocale("apple", "Banana"), 0);
  EXPECT_GT(CompareTextLocale("b", "A"), 0);
  EXPECT_LT(CompareTextLocale("", "a"), 0);
  // "errands" and "Errands" compare equal, so the stable sort keeps them in input order (index 1
  // before index 3). The empty string comes first and the double-byte 0x82 0xA0 comes after the
  // Latin words.
  std::vector<std::string> V = {"Memo", "errands", "\x82\xA0", "Errands", "abc", ""};
  std::stable_sort(V.begin(), V.end(),
                   [](auto& X, auto& Y) { return CompareTextLocale(X, Y) < 0; });
  EXPECT_EQ(V, (std::vector<std::string>{"", "abc", "errands", "Errands", "Memo", "\x82\xA0"}));
}

TEST(LocaleText, InLocaleOrderAsAStableSortLeavesThem) {
  // Sorted takes its list by value and checks it with the same less-than that the sort uses.
  // InLocaleOrder must agree with it on every case: empty and one-line lists, runs of equal
  // neighbours, double-byte text, and strings with an embedded NUL built by the length-taking
  // string constructor.
  auto Sorted = [](std::vector<std::string> V) {
    return std::is_sorted(V.begin(), V.end(),
                          [](auto& X, auto& Y) { return CompareTextLocale(X, Y) < 0; });
  };
  const std::vector<std::vector<std::string>> Cases = {
      {},
      {"one"},
      {"a", "A", "a"},
      {"b", "A"},
      {"", "abc", "errands", "Errands", "Memo", "\x82\xA0"},
      {"\x82\xA0", "Memo"},
      {"abc", "\x82\xA0", "abd"},
      {"x\x82\xA0", "X\x82\xA0", "x\x82\xA1", "ab"},
      {std::string("a\0b", 3), std::string("a\0a", 3)},
      {std::string("a\0a", 3), std::string("a\0b", 3), "a"},
  };
  for (const auto& V : Cases) EXPECT_EQ(InLocaleOrder(V), Sorted(V)) << ::testing::PrintToString(V);
}

TEST(MessageBox, HandlerReceivesTheText) {
  std::vector<std::string> Seen;
  // SetMessageBoxHandler returns the handler it replaces. That handler is put back before the
  // check, so later code sees the original one.
  auto Old = SetMessageBoxHandler([&](const std::string& T) { Seen.push_back(T); });
  ShowMessageBox("エラーが発生しました");
  SetMessageBoxHandler(Old);
  EXPECT_EQ(Seen, std::vector<std::string>{"エラーが発生しました"});
}

}  // namespace

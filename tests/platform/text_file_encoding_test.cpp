// Text files read as pages: UTF-8 ones converted as clipboard text is, all others byte for
// byte.
#include "platform/text_file_encoding.h"

#include <gtest/gtest.h>

#include "platform/codepage.h"

TEST(TextFileEncoding, Table) {
  const struct {
    const char* Name;
    std::string File;
    bool Utf8;
    std::string Page;  // the page's CP932 bytes
  } Cases[] = {
      {"CP932 kanji", "\x93\xfa\x96\x7b\x8c\xea\r\n", false, "\x93\xfa\x96\x7b\x8c\xea\r\n"},
      {"UTF-8 kanji", "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\r\n", true,
       "\x93\xfa\x96\x7b\x8c\xea\r\n"},
      {"UTF-8 with a byte-order mark", "\xef\xbb\xbf\xe6\x97\xa5\xe6\x9c\xac\r\nabc", true,
       "\x93\xfa\x96\x7b\r\nabc"},
      {"a byte-order mark and plain ASCII",
       "\xef\xbb\xbf"
       "abc",
       true, "abc"},
      {"only a byte-order mark", "\xef\xbb\xbf", true, ""},
      {"ASCII", "abc\r\ndef\n", false, "abc\r\ndef\n"},
      {"empty", "", false, ""},
      {"half-width kana in CP932 are no UTF-8", "\xb1\xb2\xb3\r\n", false, "\xb1\xb2\xb3\r\n"},
      {"UTF-8 half-width kana", "\xef\xbd\xb1\xef\xbd\xb2\xef\xbd\xb3", true, "\xb1\xb2\xb3"},
      {"a character CP932 lacks", "x\xf0\x9f\x98\x80y", true, "x&#128512;y"},
      {"an accented letter CP932 lacks", "caf\xc3\xa9", true, "caf&#233;"},
      {"CP932 with a byte that is no UTF-8 lead", "\x82\xa0\x82\xa2", false, "\x82\xa0\x82\xa2"},
      {"overlong slash", "a\xc0\xaf", false, "a\xc0\xaf"},
      {"overlong three-byte form", "\xe0\x80\xaf", false, "\xe0\x80\xaf"},
      {"a surrogate", "\xed\xa0\x80", false, "\xed\xa0\x80"},
      {"past U+10FFFF", "\xf4\x90\x80\x80", false, "\xf4\x90\x80\x80"},
      {"cut off at the end", "\xe6\x97\xa5\xe6\x97", false, "\xe6\x97\xa5\xe6\x97"},
      {"valid UTF-8 then a CP932 kana", "\xe6\x97\xa5\xb1", false, "\xe6\x97\xa5\xb1"},
      {"NUL and EOF bytes stay", std::string("\xe6\x97\xa5\0\x1a", 5), true,
       std::string("\x93\xfa\0\x1a", 4)},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    EXPECT_EQ(LooksLikeUtf8Text(C.File), C.Utf8);
    EXPECT_EQ(TextFileToCp932(C.File), C.Page);
  }
}

// A file and a clipboard text in UTF-8 become the same page, whatever the shared conversion
// does with characters CP932 holds under another code point (the wave dash and its kin).
TEST(TextFileEncoding, ConvertsAsTheClipboardDoes) {
  for (const std::string Utf8 : {"\xe3\x80\x9c", "\xe2\x80\x94", "\xe2\x88\x92", "\xc2\xa5",
                                 "\xe2\x80\x96", "a\xe3\x80\x9c\xe2\x80\x94z"}) {
    EXPECT_EQ(TextFileToCp932(Utf8), Utf8ToCp932Ref(Utf8)) << Utf8;
    EXPECT_EQ(TextFileToCp932("\xef\xbb\xbf" + Utf8), Utf8ToCp932Ref(Utf8)) << Utf8;
  }
}

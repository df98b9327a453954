// CP932 lead bytes and the conversion at the Qt edge.
#include <gtest/gtest.h>

#include "platform/codepage.h"

TEST(CodePage, LeadByteRanges) {
  for (int B = 0; B < 256; ++B) {
    bool Expected = (B >= 0x81 && B <= 0x9F) || (B >= 0xE0 && B <= 0xFC);
    EXPECT_EQ(IsDBCSLeadByte(static_cast<unsigned char>(B)), Expected) << B;
  }
}

TEST(CodePage, RoundTripsJapaneseText) {
  // "東京 ｱ ～ ①" : kanji, half-width kana, the wave dash's CP932 form, a NEC special
  const std::string Utf8 = "東京 ｱ ～ ① abc";
  const std::string Sjis = Utf8ToCp932(Utf8);
  EXPECT_EQ(Sjis.substr(0, 4), "\x93\x8c\x8b\x9e");
  EXPECT_EQ(Sjis[5], '\xb1');
  EXPECT_EQ(Cp932ToUtf8(Sjis), Utf8);
}

TEST(CodePage, UnmappableBecomesQuestionMark) {
  struct Case {
    std::string In;
    std::string Out;
  };
  // A lone lead byte at the end, an unassigned pair, and an emoji going the other way.
  EXPECT_EQ(Cp932ToUtf8("a\x81"), "a?");
  EXPECT_EQ(Cp932ToUtf8("\x85\x40"), "?");
  EXPECT_EQ(Utf8ToCp932("x\xF0\x9F\x98\x80y"), "x?y");
  EXPECT_EQ(Utf8ToCp932("\xff"), "?");
}

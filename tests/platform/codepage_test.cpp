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

TEST(CodePage, IncomingTextKeepsUnmappableAsReferences) {
  struct Case {
    const char* In;
    const char* Out;
  };
  const Case Cases[] = {
      {"東", "\x93\x8c"},
      {"x\xF0\x9F\x98\x80y", "x&#128512;y"},  // an emoji CP932 lacks
      {"\xC3\xA9", "&#233;"},                  // é has no CP932 form
      {"a\r\nb\rc\n", "a\r\nb\rc\n"},          // line breaks stay as they come
      {"\xff", "?"},                           // not UTF-8: no number to keep
  };
  for (const Case& C : Cases) EXPECT_EQ(Utf8ToCp932Ref(C.In), C.Out) << C.In;
}

TEST(CodePage, OutgoingLineEndsBecomeLf) {
  EXPECT_EQ(CrLfToLf("a\r\nb\r\n\r\nc\rd\n"), "a\nb\n\nc\rd\n");
  EXPECT_EQ(CrLfToLf("\r"), "\r");
}

// Characters the desktop gives under another code point than CP932's own come in as that
// CP932 character, from every path that converts text coming in; going out CP932 keeps its
// usual characters.
TEST(CodePage, IncomingBestFitCharactersTakeTheirCp932Form) {
  struct Case {
    uint32_t U;
    const char* Code;
  };
  const Case Cases[] = {
      {0x301C, "\x81\x60"},  // WAVE DASH
      {0x2014, "\x81\x5C"},  // EM DASH
      {0x2016, "\x81\x61"},  // DOUBLE VERTICAL LINE
      {0x2212, "\x81\x7C"},  // MINUS SIGN
      {0x00A2, "\x81\x91"},  // CENT SIGN
      {0x00A3, "\x81\x92"},  // POUND SIGN
      {0x00AC, "\x81\xCA"},  // NOT SIGN
      {0x00A5, "\x5C"},      // YEN SIGN
  };
  for (const Case& C : Cases) {
    EXPECT_EQ(UnicodeToCp932(C.U), C.Code) << std::hex << C.U;
    // the same through the conversions the clipboard, input method and keys use
    std::string U8;
    if (C.U < 0x800) {
      U8 += static_cast<char>(0xC0 | (C.U >> 6));
      U8 += static_cast<char>(0x80 | (C.U & 0x3F));
    } else {
      U8 += static_cast<char>(0xE0 | (C.U >> 12));
      U8 += static_cast<char>(0x80 | ((C.U >> 6) & 0x3F));
      U8 += static_cast<char>(0x80 | (C.U & 0x3F));
    }
    EXPECT_EQ(Utf8ToCp932Ref("a" + U8 + "b"), std::string("a") + C.Code + "b") << std::hex << C.U;
    EXPECT_EQ(Utf8ToCp932(U8), C.Code) << std::hex << C.U;
  }
  // going out: 0x8160 stays the full-width tilde, 0x815C the horizontal bar, 0x5C the backslash
  EXPECT_EQ(Cp932ToUtf8("\x81\x60"), "～");
  EXPECT_EQ(Cp932ToUtf8("\x81\x5C"), "―");
  EXPECT_EQ(Cp932ToUtf8("\x5C"), "\\");
  // the full-width forms themselves still come in as before
  EXPECT_EQ(Utf8ToCp932Ref("～"), "\x81\x60");
}

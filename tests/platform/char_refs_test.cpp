// Character references as a screen reader reads them, and UTF-16 back to CP932 as typed text.
#include "platform/char_refs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/codepage.h"

TEST(CharRefs, WhatIsReadAsACharacter) {
  struct TCase {
    std::string Text;
    bool Ref;
    size_t Length;
    uint32_t Code;
  };
  const std::vector<TCase> Cases = {
      {"&#128512;", true, 9, 0x1F600},
      {"&#9731;tail", true, 7, 0x2603},
      {"&#1114111;", true, 10, 0x10FFFF},
      {"&#1114112;", false, 0, 0},  // past Unicode
      {"&#55357;", false, 0, 0},    // half of a surrogate pair
      {"&#65;", false, 0, 0},       // ASCII is never sent as a reference: somebody typed it
      {"&#;", false, 0, 0},
      {"&#12345", false, 0, 0},  // not closed
      {"&#00000000128512;", false, 0, 0},
      {"&amp;", false, 0, 0},
  };
  for (const auto& C : Cases) {
    size_t Length = 0;
    uint32_t Code = 0;
    EXPECT_EQ(ParseCharRef(C.Text.data(), C.Text.size(), Length, Code), C.Ref) << C.Text;
    if (!C.Ref) continue;
    EXPECT_EQ(Length, C.Length) << C.Text;
    EXPECT_EQ(Code, C.Code) << C.Text;
  }
}

TEST(CharRefs, PrefixesTheWrapMayCut) {
  for (const char* P : {"&", "&#", "&#1", "&#128512"})
    EXPECT_TRUE(IsCharRefPrefix(P, strlen(P))) << P;
  for (const char* P : {"", "#", "&a", "&#1;", "&#12345678"})
    EXPECT_FALSE(IsCharRefPrefix(P, strlen(P))) << P;
}

TEST(CharRefs, Cp932CharactersAndUtf16) {
  uint32_t Code = 0;
  const std::string Ka = Utf8ToCp932("カ");
  EXPECT_EQ(DecodeCp932Char(Ka.data(), Ka.size(), Code), 2u);
  EXPECT_EQ(Code, 0x30ABu);
  EXPECT_EQ(DecodeCp932Char("\xb6", 1, Code), 1u);  // half-width ｶ
  EXPECT_EQ(Code, 0xFF76u);
  EXPECT_EQ(DecodeCp932Char("\x82", 1, Code), 1u);  // a lead byte alone
  EXPECT_EQ(Code, static_cast<uint32_t>('?'));
  std::u16string S;
  AppendUtf16(S, 0x1F600);
  AppendUtf16(S, 'a');
  EXPECT_EQ(S, u"\U0001F600a");
  EXPECT_EQ(Utf16ToCp932Ref(u"カ\U0001F600\n\xD800"), Ka + "&#128512;\n&#65533;");
}

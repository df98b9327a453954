// Tests of the pattern scanner: token streams in both modes and its errors with positions.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "regexp/re_scanner.h"

namespace {

// Passes the UTF-8 literal through Utf8ToCp932, so a pattern holds the two-byte codes the expected
// tokens print; for example Sj("東京") scans as Char:938C Char:8B9E.
std::string Sj(const std::string& Utf8) { return Utf8ToCp932(Utf8); }

// The whole token stream of a pattern as one line: "Char:61 Star Range:61-7A End".
std::string Tokens(const std::string& Pattern) {
  // One scanner per pattern. A thrown scanner error is not caught here, so it leaves Tokens and
  // fails the TokenStreams case.
  TREScanner S(Pattern);
  std::string Out;
  for (;;) {
    const TREToken T = S.NextToken();
    if (!Out.empty()) Out += ' ';
    // Adding 5 to the returned C string skips its first five characters, so retk_LBra prints as
    // LBra.
    Out += TRETokenName(T) + 5;  // without "retk_"
    char Buf[32];
    if (T == retk_Char) {
      // %X prints upper-case hex without leading zeros: 'a' prints as 61 and a double-byte code as
      // four digits, such as 82A0.
      std::snprintf(Buf, sizeof Buf, ":%X", S.Symbol());
      Out += Buf;
    } else if (T == retk_CharRange) {
      std::snprintf(Buf, sizeof Buf, ":%X-%X", S.Symbol(), S.Symbol2());
      Out += Buf;
    }
    // End is appended before the return, so every line ends in "End". This is the loop's only
    // exit.
    if (T == retk_End) return Out;
  }
}

TEST(ScannerTest, TokenStreams) {
  const std::vector<std::pair<std::string, std::string>> Cases = {
      {"", "End"},
      {"a|(b)*+?.^$", "Char:61 Union LPar Char:62 RPar Star Plus QMark Dot LHead LTail End"},
      {"]", "RBra End"},
      {"-{}", "Char:2D Char:7B Char:7D End"},
      {Sj("東京"), "Char:938C Char:8B9E End"},
      {"\\.\\*\\\\", "Char:2E Char:2A Char:5C End"},
      {"\\x41\\x41424", "Char:41 Char:4142 Char:34 End"},
      {"\\8\\101\\177777", "Char:38 Char:41 Char:FFFF End"},  // reserved codes still scan
      {"\\" + Sj("あ"), "Char:82A0 End"},
      {"[abc]", "LBra Char:61 Char:62 Char:63 RBra End"},
      {"[^a]", "NegLBra Char:61 RBra End"},
      {"[a^]", "LBra Char:61 Char:5E RBra End"},  // a circumflex inside is a member
      {"[a-z0]", "LBra CharRange:61-7A Char:30 RBra End"},
      {"[a-]", "LBra Char:61 Char:2D RBra End"},
      {"[-a]", "LBra Char:2D Char:61 RBra End"},
      {"[a-a]", "LBra CharRange:61-61 RBra End"},
      {"[\\]a]", "LBra Char:5D Char:61 RBra End"},
      {"[a\\-z]", "LBra Char:61 Char:2D Char:7A RBra End"},
      {"[\\x41-\\x5A]", "LBra CharRange:41-5A RBra End"},
      {"[(|)*]", "LBra Char:28 Char:7C Char:29 Char:2A RBra End"},
      {"[]", "LBra RBra End"},
      {Sj("[あ-ん]"), "LBra CharRange:82A0-82F1 RBra End"},
      {Sj("[ア-]"), "LBra Char:8341 Char:2D RBra End"},
      {"[\x81\x5D-]", "LBra Char:815D Char:2D RBra End"},  // a trail byte 0x5D is no bracket
      {"[a][b]", "LBra Char:61 RBra LBra Char:62 RBra End"},
      {std::string("a\0b", 3), "Char:61 End"},  // a NUL byte ends the pattern
  };
  // The pattern is streamed after a failure so the failing case can be identified, since the table
  // has no names.
  for (const auto& [Pattern, Expected] : Cases) EXPECT_EQ(Tokens(Pattern), Expected) << Pattern;
}

TEST(ScannerTest, PositionsAdvanceOverWholeTokens) {
  // The bytes are '[' '^', two bytes for あ, ']' '\\' 'x' '4' '1', which makes nine bytes.
  TREScanner S(Sj("[^あ]\\x41"));
  const std::vector<std::pair<TREToken, int>> Steps = {
      {retk_NegLBra, 3}, {retk_Char, 5}, {retk_RBra, 6}, {retk_Char, 10}, {retk_End, 10}};
  for (const auto& [Token, Index] : Steps) {
    EXPECT_EQ(S.NextToken(), Token);
    // Token() must repeat what NextToken() just returned.
    EXPECT_EQ(S.Token(), Token);
    EXPECT_EQ(S.Index(), Index);
  }
}

struct TErrorCase {
  std::string Pattern;
  const char* Message;
  int Pos;
};

// Positions count from 1, like Index(). A missing bracket points one past the text ("[abc" gives
// 5). A lone lead byte at the end points at itself ("ab\x82" gives 3).
TEST(ScannerTest, ErrorsAndPositions) {
  const std::vector<TErrorCase> Cases = {
      {"[", REMsgNeedRBracket, 2},         {"[^", REMsgNeedRBracket, 3},
      {"[abc", REMsgNeedRBracket, 5},      {"[a-", REMsgNeedRBracket, 4},
      {"[a-b", REMsgNeedRBracket, 5},      {"[\\]", REMsgNeedRBracket, 4},
      {"[z-a]", REMsgBadCharRange, 5},     {Sj("[ん-あ]"), REMsgBadCharRange, 7},
      {"[a-\\x20]", REMsgBadCharRange, 8}, {"ab\\", REMsgNeedCharAfterBackslash, 4},
      {"\\xg", REMsgBadHexCode, 4},        {"[\\xz]", REMsgBadHexCode, 5},
      {"\\200000", REMsgBadOctalCode, 8},  {"ab\x82", REMsgBadDBCS, 3},
      {"[a\x82", REMsgBadDBCS, 3},
  };
  for (const auto& C : Cases) {
    TREScanner S(C.Pattern);
    try {
      // Each pattern must throw before End comes back. The empty loop body only drives the
      // scanner.
      while (S.NextToken() != retk_End) {
      }
      // Reached only when the whole pattern scanned without an error.
      ADD_FAILURE() << "no error for " << C.Pattern;
    } catch (const ERegExpParser& E) {
      EXPECT_STREQ(E.what(), C.Message) << C.Pattern;
      EXPECT_EQ(E.ErrorPos, C.Pos) << C.Pattern;
    }
  }
}

TEST(ScannerTest, SetTextRestartsInNormalModeAfterAFailedClass) {
  TREScanner S("[abc");
  EXPECT_THROW(
      {
        while (S.NextToken() != retk_End) {
        }
      },
      ERegExpParser);
  // The failed class leaves the scanner in class mode.
  EXPECT_TRUE(S.InClass());
  // SetText must drop that mode and restart at position 1. In normal mode ']' is still RBra, as
  // the "]" case in TokenStreams shows.
  S.SetText("a]");
  EXPECT_FALSE(S.InClass());
  EXPECT_EQ(S.Index(), 1);
  EXPECT_EQ(S.NextToken(), retk_Char);
  EXPECT_EQ(S.NextToken(), retk_RBra);
  EXPECT_EQ(S.NextToken(), retk_End);
}

TEST(ScannerTest, EndRepeatsWithoutMoving) {
  TREScanner S("a");
  S.NextToken();
  // "a" is one byte, so after its Char token the index is 2. Further calls keep returning End
  // there.
  EXPECT_EQ(S.NextToken(), retk_End);
  EXPECT_EQ(S.NextToken(), retk_End);
  EXPECT_EQ(S.Index(), 2);
}

}  // namespace

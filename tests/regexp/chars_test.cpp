// Tests of the character readers, escapes and quoting that every pattern stage relies on.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "regexp/re_chars.h"

namespace {

// Lets test texts be written in UTF-8 and compared as CP932 bytes.
std::string Sj(const std::string& Utf8) { return Utf8ToCp932(Utf8); }

// Passes only if Call throws ERegExpParser with exactly this message and position; any other
// exception type propagates and fails the test.
template <typename F>
void ExpectParseError(F&& Call, const std::string& Message, int Pos) {
  try {
    Call();
    ADD_FAILURE() << "no error raised; expected " << Message;
  } catch (const ERegExpParser& E) {
    EXPECT_EQ(E.what(), Message);
    EXPECT_EQ(E.ErrorPos, Pos);
  }
}

TEST(ERegExpParserTest, CarriesMessageAndPosition) {
  const ERegExpParser E(REMsgBadCharRange, 7);
  const Exception& Base = E;
  const std::exception& Std = E;
  EXPECT_EQ(Base.Message(), "不正なキャラクタ範囲です");
  EXPECT_STREQ(Std.what(), "不正なキャラクタ範囲です");
  EXPECT_EQ(E.ErrorPos, 7);
  // The position is a 16-bit value; a longer pattern keeps the largest one, not a wrap.
  EXPECT_EQ(ERegExpParser("x", 70000).ErrorPos, 0xFFFF);
}

TEST(ERegExpParserTest, MessagesAreQuotedExactly) {
  EXPECT_STREQ(REMsgNeedCharAfterBackslash, "\"\\\"の次には文字が必要です。");
  EXPECT_STREQ(REMsgNeedRBracket, "右ブラケット\"]\"が必要です");
  EXPECT_STREQ(REMsgBadDBCS, "不正な２バイト文字コードです。");
}

struct TGetCharCase {
  std::string Text;
  int Index;
  uint16_t Code;
  int After;
};

// Indexes are 1-based. "aあ" is 3 bytes: index 2 reads the two-byte あ and moves to 4. Index 4
// (size+1) is the end, so it returns 0 and stays put, as do 0, negative and far-off indexes.
TEST(GetCharTest, ReadsOneCharacterAndAdvances) {
  const std::string A = Sj("aあ");  // 61 82 A0
  const std::vector<TGetCharCase> Cases = {
      {A, 1, 0x61, 2},
      {A, 2, 0x82A0, 4},
      {A, 4, 0, 4},  // end of text
      {A, 0, 0, 0},
      {A, -3, 0, -3},
      {A, 99, 0, 99},
      {"", 1, 0, 1},
      {"\xB6\xDE", 1, 0xB6, 2},           // half-width kana are single bytes
      {"\x83\x5C", 1, 0x835C, 3},         // trail byte 0x5C is not a backslash
      {std::string("a\0b", 3), 2, 0, 3},  // a NUL byte reads as code 0
  };
  for (const auto& C : Cases) {
    int Index = C.Index;
    EXPECT_EQ(GetChar(C.Text, Index), C.Code) << "at " << C.Index;
    EXPECT_EQ(Index, C.After) << "at " << C.Index;
  }
}

// Unlike GetCharFromPtr, a lead byte as the last byte is an error here, reported at its own index,
// and the index is not moved.
TEST(GetCharTest, LeadByteAsLastByteRaises) {
  const std::string T = "ab\x82";
  int Index = 3;
  ExpectParseError([&] { GetChar(T, Index); }, REMsgBadDBCS, 3);
  EXPECT_EQ(Index, 3);
}

// Any well-formed CP932 text read from the start can be stepped back character by
// character, however many lead-byte values run together as trail bytes.
TEST(UnGetCharTest, StepsBackOverEachCharacterJustRead) {
  // The fixed seed makes every round reproducible.
  std::mt19937 Rng(1234);
  // Pieces include lead-byte values used as trail bytes and trail byte 0x5C, so a backward step
  // cannot tell character boundaries from the previous byte alone. No piece holds a NUL, because
  // the loop below stops at code 0.
  const std::vector<std::string> Pieces = {"a",        "\\",       "-",        "\xB6",
                                           "\x82\xA0", "\x82\x82", "\x81\x5C", "\x83\x40",
                                           "\xE0\xE0", "\x9F\xFC"};
  for (int Round = 0; Round < 500; ++Round) {
    std::string Text;
    const int N = 1 + static_cast<int>(Rng() % 12);
    for (int K = 0; K < N; ++K) Text += Pieces[Rng() % Pieces.size()];
    std::vector<int> Starts;
    int Index = 1;
    while (true) {
      const int Before = Index;
      // Code 0 marks the end (index size+1), so Starts holds the index of each character.
      if (GetChar(Text, Index) == 0) break;
      Starts.push_back(Before);
    }
    for (size_t K = 0; K < Starts.size(); ++K) {
      // Character K ends where the next one starts, or at size+1 for the last. For "a" then
      // "\x82\xA0", Starts is {1,2}: stepping back from 4 gives 2, and from 2 gives 1.
      int At = K + 1 < Starts.size() ? Starts[K + 1] : static_cast<int>(Text.size()) + 1;
      UnGetChar(Text, At);
      ASSERT_EQ(At, Starts[K]) << "text bytes " << testing::PrintToString(Text);
    }
  }
}

TEST(UnGetCharTest, StaysInsideTheText) {
  // Index 1 has nothing before it and stays. From 50, past the end of "ab", the step lands on 2,
  // the start of the last character.
  const std::vector<std::pair<int, int>> Cases = {{0, 0}, {1, 1}, {2, 1}, {50, 2}};
  for (auto [From, To] : Cases) {
    int Index = From;
    UnGetChar("ab", Index);
    EXPECT_EQ(Index, To) << From;
  }
}

// At the terminator the pointer stops advancing, so repeated calls keep returning 0.
TEST(GetCharFromPtrTest, ReadsCodesUntilTheTerminator) {
  const std::string T = Sj("aあ") + "\xB6";
  const char* P = T.c_str();
  EXPECT_EQ(GetCharFromPtr(P), 0x61);
  EXPECT_EQ(GetCharFromPtr(P), 0x82A0);
  EXPECT_EQ(GetCharFromPtr(P), 0xB6);
  EXPECT_EQ(GetCharFromPtr(P), 0);
  EXPECT_EQ(GetCharFromPtr(P), 0);
  EXPECT_EQ(P, T.c_str() + T.size());
}

// A lead byte just before the terminator is returned alone, and the pointer stops at the
// terminator instead of passing it.
TEST(GetCharFromPtrTest, LeadByteBeforeTerminatorIsOneCharacter) {
  const std::string T = "a\x82";
  const unsigned char* P = reinterpret_cast<const unsigned char*>(T.c_str());
  const unsigned char* End = P + T.size();
  EXPECT_EQ(GetCharFromPtr(P), 0x61);
  EXPECT_EQ(GetCharFromPtr(P), 0x82);
  EXPECT_EQ(P, End);
  EXPECT_EQ(GetCharFromPtr(P), 0);
  EXPECT_EQ(P, End);
}

// Two bytes are written only when the high byte is a lead byte; otherwise only the low byte, so
// 0xFFFD yields "\xFD".
TEST(CharCodeToStrTest, OneOrTwoBytes) {
  const std::vector<std::pair<uint16_t, std::string>> Cases = {
      {0x41, "A"},          {0x82A0, "\x82\xA0"}, {0xB6, "\xB6"},
      {0x815C, "\x81\x5C"}, {0x4142, "B"},  // 0x41 is no lead byte: the low byte only
      {0xFFFD, "\xFD"},     {0x0082, "\x82"}};
  for (const auto& [Code, Bytes] : Cases) EXPECT_EQ(CharCodeToStr(Code), Bytes) << Code;
}

struct TEscapeCase {
  std::string Text;  // a pattern starting with the backslash
  uint16_t Code;
  int After;  // position after the escape
};

// Index 2 is the character after the backslash, and After is where reading stopped. "\x41424"
// takes four hex digits, 0x4142, and stops at 7 on the final '4'. "\18" stops at the non-octal
// '8', giving 1, while "\8" alone is the literal '8'.
TEST(ParseEscapeTest, DecodesEscapes) {
  const std::vector<TEscapeCase> Cases = {
      {"\\b", 8, 3},
      {"\\r", 13, 3},
      {"\\n", 10, 3},
      {"\\t", 9, 3},
      {"\\.", '.', 3},
      {"\\\\", '\\', 3},
      {"\\x41", 0x41, 5},
      {"\\x41424", 0x4142, 7},  // four digits at most
      {"\\x4g", 0x4, 4},
      {"\\xa", 0xA, 4},
      {"\\xFFFF", 0xFFFF, 7},
      {"\\x82A0", 0x82A0, 7},  // names あ directly
      {"\\101", 'A', 5},
      {"\\0", 0, 3},
      {"\\177777", 0xFFFF, 8},
      {"\\0000017", 1, 8},  // six octal digits at most; the 7 is left for later
      {"\\18", 1, 3},
      {"\\8", '8', 3},
      {"\\9", '9', 3},
      {"\\" + Sj("あ"), 0x82A0, 4},
  };
  for (const auto& C : Cases) {
    int Index = 2;
    EXPECT_EQ(ParseEscape(C.Text, Index), C.Code) << C.Text;
    EXPECT_EQ(Index, C.After) << C.Text;
  }
}

struct TEscapeErrorCase {
  std::string Text;
  const char* Message;
  int Pos;
};

// Octal values above 0xFFFF are refused: "\200000" is 65536. Errors are reported at the index
// where reading stopped, e.g. 4 for "\xg", after the 'g'.
TEST(ParseEscapeTest, Errors) {
  const std::vector<TEscapeErrorCase> Cases = {
      {"\\", REMsgNeedCharAfterBackslash, 2},
      {"\\xg", REMsgBadHexCode, 4},
      {"\\x", REMsgBadHexCode, 3},
      {"\\x" + Sj("あ"), REMsgBadHexCode, 5},
      {"\\200000", REMsgBadOctalCode, 8},
      {"\\7777777", REMsgBadOctalCode, 8},
      {"\\\x82", REMsgBadDBCS, 2},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Text);
    int Index = 2;
    ExpectParseError([&] { ParseEscape(C.Text, Index); }, C.Message, C.Pos);
  }
}

// QuoteMeta walks by character, so the 0x5C trail byte of 表 is not taken for a backslash; "-{}"
// are left alone.
TEST(QuoteMetaTest, EscapesTheTwelveMetacharacters) {
  const std::vector<std::pair<std::string, std::string>> Cases = {
      {"a.b|c", "a\\.b\\|c"},
      {"^()|+*?.[]$\\", "\\^\\(\\)\\|\\+\\*\\?\\.\\[\\]\\$\\\\"},
      {"-{}", "-{}"},
      {Sj("表示"), Sj("表示")},  // 0x955C: the trail byte 0x5C stays as it is
      {"", ""},
  };
  for (const auto& [In, Out] : Cases) EXPECT_EQ(QuoteMeta(In), Out) << In;
}

// 0xFCFC, the top of the range that "." matches, is not reserved.
TEST(ReservedCodesTest, OnlyTheTopThree) {
  EXPECT_FALSE(IsReservedCharCode(0xFCFC));
  EXPECT_FALSE(IsReservedCharCode(0xFFFC));
  EXPECT_TRUE(IsReservedCharCode(0xFFFD));
  EXPECT_TRUE(IsReservedCharCode(0xFFFE));
  EXPECT_TRUE(IsReservedCharCode(0xFFFF));
}

}  // namespace

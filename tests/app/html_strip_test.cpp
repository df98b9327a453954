// HTML tag stripping: the worked examples, and the one-pass form against the literal loop of
// Match and Sub on random pages.
#include "app/html_strip.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/strings.h"
#include "regexp/awkstr.h"

namespace {

TEST(HtmlStripTest, Examples) {
  const struct {
    const char* Page;
    const char* Result;
  } Cases[] = {
      {"<p>abc</p>", "abc\r\n\r\n"},
      {"Hello <b>x</b> world", "x\r\n\r\n"},
      {"no tags at all", "\r\n"},
      {"a<b>c", "\r\n"},              // "<" before ">" only
      {"<a>one\r\ntwo</a>", "\r\n"},  // a ">" and the next "<" on different lines
      {"</td> <td>", " \r\n\r\n"},
      {"<br><br>", "\r\n"},
      {">a<b<", "a<b\r\n\r\n"},  // the longest match from the first ">"
      {"<p>&amp; x </p>", "&amp; x \r\n\r\n"},
      {"<p>\x82\xa0\x82\xa2</p><i>\x83\x3e</i>", "\x82\xa0\x82\xa2\r\n\x83\x3e\r\n\r\n"},
      {"<a>1</a><b>2</b>\r\n<c>3</c>", "1\r\n2\r\n3\r\n\r\n"},
      {"", "\r\n"},
      // full-width brackets are text, never a tag's end or start
      {"<p>\x81\x84x\x81\x83</p>", "\x81\x84x\x81\x83\r\n\r\n"},
      {"\x81\x84" "a" "\x81\x83", "\r\n"},
      {"<b>\x81\x84</b>\x81\x84<i>y\x81\x83</i>", "\x81\x84\r\n\x81\x84\r\ny\x81\x83\r\n\r\n"},
  };
  TAWKStr M;
  SetUpTagMatcher(M);
  for (const auto& C : Cases) {
    EXPECT_EQ(StripHtmlTags(C.Page), C.Result) << C.Page;
    EXPECT_EQ(StripHtmlTagsByLoop(M, C.Page), C.Result) << C.Page;
  }
  // run on its own result: a single empty line
  EXPECT_EQ(StripHtmlTags(StripHtmlTags("<p>abc</p><q>d</q>")), "\r\n");
}

TEST(HtmlStripTest, CommandFillsThePieceListAndAnswersTheNewPage) {
  // a matcher left with a search's settings is set up for tags again: no fuzzy spellings
  // (full-width brackets stay text) and CR LF ends a line
  TAWKStr M;
  M.SetUseFuzzyCharDic(true);
  M.SetRegExp("x");
  SetUpTagMatcher(M);
  TStringList FullWidth;
  EXPECT_EQ(KHTML1Click(M, "<a>\x81\x84z\x81\x83</a>", FullWidth), "\x81\x84z\x81\x83\r\n\r\n");
  EXPECT_EQ(KHTML1Click(M, "<a>one\r\ntwo</a><b>3</b>", FullWidth), "3\r\n\r\n");
  TStringList Pieces;
  Pieces.Add("left from before");
  EXPECT_EQ(KHTML1Click(M, "<a>x</a> <b>y</b>", Pieces), "x\r\n \r\ny\r\n\r\n");
  EXPECT_EQ(Pieces.Count(), 4);
  EXPECT_EQ(Pieces.Get(3), "");
}

TEST(HtmlStripTest, OnePassEqualsTheLiteralLoopOnRandomPages) {
  // Pieces that make tags, gaps, line breaks and double-byte characters whose trail byte is
  // ">" or "<" (0x3E, 0x3C), which must never be taken for a tag.
  const char* const Bits[] = {"<",        ">",     "<p>",      "</p>",  "a",        "b ",
                              " ",        "\r\n",  "\r",       "\n",    "\x82\xa0", "\x83\x3e",
                              "\x83\x3c", "&amp;", "\x88\x9f", "x>y<z", "\xb1"};
  std::mt19937 Rng(20261216);
  TAWKStr M;
  SetUpTagMatcher(M);
  for (int Round = 0; Round < 3000; ++Round) {
    std::string Page;
    const int N = static_cast<int>(Rng() % 40);
    for (int I = 0; I < N; ++I) Page += Bits[Rng() % (sizeof Bits / sizeof *Bits)];
    ASSERT_EQ(StripHtmlTags(Page), StripHtmlTagsByLoop(M, Page)) << "page: " << Page;
  }
}

}  // namespace

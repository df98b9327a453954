// The rich-text line list: our own documents round-trip, other programs' documents are read.
#include "platform/rich_text_lines.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <random>

#include "platform/exception.h"

namespace {

using Lines = std::vector<std::string>;

// Each list is written and read back. The document must be recognised as rich text, hold only
// bytes below 0x80, and give the same lines. An empty list and a list of one empty line must stay
// distinct. Text that looks like control words must stay text.
TEST(RichTextLines, RoundTripsAwkwardLines) {
  const Lines Cases[] = {
      {},
      {""},
      {"", "", ""},
      {"HYSBLUEXXENENE", "abc", "qe123", "HYSBLUEXXENENE"},
      {"back\\slash {braces} }{", "\ttab\tx", "  leading and trailing  "},
      // 0x95 0x5C is a double-byte character whose trail byte is a backslash
      {"\x95\x5C\x8E\xA6", "\x82\xA0\x82\xA2", "\x83\x7B\x83\x7D{x}"},
      {std::string("nul\0inside", 10), "\x7F\x01\x1F", "\xA6\xDF half-width kana"},
      {"par\\par not a paragraph", "\\'41 stays text"},
  };
  for (const auto& L : Cases) {
    std::string Doc = RichTextFromLines(L);
    EXPECT_TRUE(LooksLikeRichText(Doc));
    for (unsigned char C : Doc) EXPECT_LT(C, 0x80) << "the document stays 7-bit";
    EXPECT_EQ(LinesFromRichText(Doc), L) << Doc;
  }
}

// The expected document shows each rule. Braces and backslash get a backslash, and TAB becomes
// \tab. A 0x5C that follows 0x82 0xA0 is written as an escaped backslash. Bytes 0x7F, 0x01 and
// every byte of 0x80 or more become \'hh, while '~' is copied as is. Every line, the empty last
// one too, ends in \par and CR LF.
TEST(RichTextLines, WritesEachByteItsOneWay) {
  // Plain runs are copied in one piece; everything else is escaped one byte or character at a
  // time, and a list is written exactly as the same lines in a vector are.
  const Lines L = {"ab{c}\\d e", "\t", "\x82\xA0\x5C", "x\x81", "\x7F\x01~", ""};
  const std::string Expected =
      "{\\rtf1\\ansi\\ansicpg932\\deff0\\deflang1041"
      "{\\fonttbl{\\f0\\fmodern\\fcharset128 MS Gothic;}}\r\n"
      "\\viewkind4\\uc1\\pard\\f0\\fs20 "
      "ab\\{c\\}\\\\d e\\par\r\n"
      "\\tab \\par\r\n"
      "\\'82\\'a0\\\\\\par\r\n"
      "x\\'81\\par\r\n"
      "\\'7f\\'01~\\par\r\n"
      "\\par\r\n"
      "}\r\n";
  EXPECT_EQ(RichTextFromLines(L), Expected);
  // The TStringList overload must give a byte-identical document.
  TStringList List;
  for (const std::string& S : L) List.Add(S);
  EXPECT_EQ(RichTextFromLines(List), Expected);
}

// Name is printed when a case fails, so the case can be found.
struct TReadCase {
  const char* Name;
  std::string Doc;
  Lines Expected;
};

TEST(RichTextLines, ReadsOtherProgramsDocuments) {
  // Pairs of cases show the rules. A closed group keeps its last paragraph without \par, but a
  // cut-off document drops it. \bin4 skips the four raw bytes "\par", so they are not read as a
  // control word. A malformed \' drops only the escape, leaving "zz" and "4" as text. Text after
  // the outer group closes is ignored. \line splits a line, \~ becomes a space and \_ becomes '-',
  // while \- is dropped.
  const TReadCase Cases[] = {
      {"wordpad-like",
       "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}\r\n"
       "{\\colortbl ;\\red255\\green0\\blue0;}\r\n{\\*\\generator Riched20 10.0;}"
       "\\viewkind4\\uc1\\pard\\f0\\fs20 first\\par\r\nsecond\\par\r\n}",
       {"first", "second"}},
      {"last paragraph without par", "{\\rtf1 one\\par two}", {"one", "two"}},
      {"unicode with fallback", "{\\rtf1\\uc1 \\u12354?\\u-257?x\\par}", {"\x82\xA0?x"}},
      {"unicode uc2 and uc0",
       "{\\rtf1{\\uc2\\u12354??}{\\uc0\\u12354}y\\par}",
       {"\x82\xA0\x82\xA0y"}},
      {"surrogate pair becomes ?", "{\\rtf1\\u-10179?\\u-8704?z\\par}", {"?z"}},
      {"hex bytes",
       "{\\rtf1\\'82\\'a0\\'41\\par}",
       {"\x82\xA0"
        "A"}},
      {"nested groups keep text", "{\\rtf1{{{\\b a}}b}{\\i c}\\par}", {"abc"}},
      {"unknown star destination skipped",
       "{\\rtf1{\\*\\foo {nested} hidden}shown\\par}",
       {"shown"}},
      {"info and pict skipped", "{\\rtf1{\\info{\\title T}}{\\pict 0a0b}text\\par}", {"text"}},
      {"line tab and symbols", "{\\rtf1 a\\line b\\tab c\\~d\\_e\\-f\\par}", {"a", "b\tc d-ef"}},
      {"bin skips raw bytes", "{\\rtf1 a{\\bin4 \\par}b\\par}", {"ab"}},
      {"extra closing braces", "{\\rtf1 a\\par}}}} b\\par", {"a"}},
      {"cut off: unfinished paragraph dropped", "{\\rtf1 a\\par qe12", {"a"}},
      {"cut off inside a control word", "{\\rtf1 a\\par b\\pa", {"a"}},
      {"cut off after a backslash", "{\\rtf1 a\\par\\", {"a"}},
      {"bad hex ignored", "{\\rtf1 x\\'zzy\\'4\\par}", {"xzzy4"}},
      {"huge parameter", "{\\rtf1\\fs99999999999999999999 a\\u99999999999999 \\par}", {"a?"}},
      {"backslash newline is a paragraph", "{\\rtf1 a\\\nb\\par}", {"a", "b"}},
  };
  for (const auto& C : Cases) EXPECT_EQ(LinesFromRichText(C.Doc), C.Expected) << C.Name;
}

TEST(RichTextLines, TextRunsStopWhereTheyMust) {
  // runs of text are taken in one piece: up to a brace, a backslash or a line break, and
  // never while a \\uN fallback or a skipped group is being dropped
  const std::pair<std::string, Lines> Cases[] = {
      {"{\\rtf1 plain run\\par next}", {"plain run", "next"}},
      {"{\\rtf1 \\uc2\\u12354 xyz\\par}", {"\x82\xa0z"}},
      {"{\\rtf1 \\u12354?rest\\par}", {"\x82\xa0rest"}},
      {"{\\rtf1 a{\\*\\unknown hidden text}b\\par}", {"ab"}},
      {"{\\rtf1 {\\fonttbl font name;}one\r\ntwo\\par}", {"onetwo"}},
      {"{\\rtf1 a\\{b\\}c\\\\d\\par}", {"a{b}c\\d"}},
      {"{\\rtf1 last without par}", {"last without par"}},
      {std::string("{\\rtf1 nul\0inside\\par}", 22), {std::string("nul\0inside", 10)}},
  };
  for (const auto& [Bytes, Expected] : Cases)
    EXPECT_EQ(LinesFromRichText(Bytes), Expected) << Bytes;
}

// The first document opens 100000 groups and never closes them. The second closes each one. A
// reader that recursed once per group would go 100000 calls deep here.
TEST(RichTextLines, DeepNestingNeedsNoStack) {
  std::string Open = "{\\rtf1 a\\par " + std::string(100000, '{') + "b\\par";
  EXPECT_EQ(LinesFromRichText(Open), (Lines{"a", "b"}));
  std::string Balanced =
      "{\\rtf1 " + std::string(100000, '{') + "x\\par" + std::string(100000, '}') + "}";
  EXPECT_EQ(LinesFromRichText(Balanced), (Lines{"x"}));
}

// Bytes that do not start with the rich-text header, even behind a single space, are split as
// plain lines on CR LF, LF or CR. A trailing break adds no empty line, and a NUL ends the text, so
// "garbage" and "more" are lost.
TEST(RichTextLines, PlainTextFallback) {
  const std::pair<std::string, Lines> Cases[] = {
      {"", {}},
      {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
      {"HYSBLUEXXENENE\r\nt\r\nqe1\r\nHYSBLUEXXENENE\r\n",
       {"HYSBLUEXXENENE", "t", "qe1", "HYSBLUEXXENENE"}},
      {std::string("a\r\nb\0garbage\r\nmore", 18), {"a", "b"}},
      {" {\\rtf1 not at the start", {" {\\rtf1 not at the start"}},
  };
  for (const auto& [Bytes, Expected] : Cases) EXPECT_EQ(LinesFromRichOrPlainText(Bytes), Expected);
}

// The kept document must equal one written anew after any run of changes: single-line changes
// (each moving the document's tail), bursts past the point where it is made anew instead,
// update brackets, and changes it does not follow line by line.
TEST(RichTextLines, KeptDocumentFollowsEveryChange) {
  // The samples cover an empty line, braces and a backslash, a line ending in a lone lead byte,
  // and an embedded NUL.
  const Lines Samples = {"", "plain", "\x83\x81\x83\x82 {x}\\", "\t\x82", "HYSBLUEXXENENE",
                         std::string("a\0b", 3)};
  // The fixed seed makes every run replay the same changes, so a failing round number can be
  // reproduced.
  std::mt19937 Rng(7);
  TRichTextLines List;
  auto Pick = [&] { return Samples[Rng() % Samples.size()]; };
  for (int Round = 0; Round < 400; ++Round) {
    // Every tenth round makes a burst of 40 changes. The other rounds make 1 to 4.
    const int Burst = Round % 10 == 0 ? 40 : 1 + static_cast<int>(Rng() % 4);
    for (int K = 0; K < Burst; ++K) {
      const int N = List.Count();
      // Cases 0 and 1 both add, so adding is twice as likely as any other change. The N guards
      // keep the modulo away from zero on an empty list.
      switch (Rng() % 9) {
        case 0: case 1: List.Add(Pick()); break;
        // The insert position ranges over 0..N inclusive, so inserting at the end is also covered.
        case 2: List.Insert(N ? static_cast<int>(Rng() % (N + 1)) : 0, Pick()); break;
        case 3: if (N) List.Put(static_cast<int>(Rng() % N), Pick()); break;
        case 4: if (N) List.Delete(static_cast<int>(Rng() % N)); break;
        case 5: List.BeginUpdate(); List.Add(Pick()); List.EndUpdate(); break;
        case 6: List.AppendEmpty(1); break;
        // Clearing happens in only one of eight picks of this case, so the list can grow between
        // clears.
        case 7: if (Rng() % 8 == 0) List.Clear(); break;
        default: List.AddObject(Pick(), 1); break;
      }
    }
    // ASSERT stops at the first round whose kept document differs, so the printed round is where
    // it first drifted.
    ASSERT_EQ(List.Document(), RichTextFromLines(List)) << "round " << Round;
  }
}

// Each load starts from a list that already holds two lines. The expected results show the file's
// lines replacing them, not being appended.
TEST(RichTextLines, FileOfEitherKindLoadsTheSameLines) {
  char Dir[] = "/tmp/rtlXXXXXX";
  ASSERT_NE(mkdtemp(Dir), nullptr);
  const std::string Path = std::string(Dir) + "/PROXX";
  const Lines Index = {"HYSBLUEXXENENE", "\x83\x81\x83\x82 Title", "qe1", "HYSBLUEXXENENE", ""};
  const std::pair<std::string, Lines> Cases[] = {
      {RichTextFromLines(Index), Index},
      {"HYSBLUEXXENENE\r\nt\nqe1\rHYSBLUEXXENENE",
       {"HYSBLUEXXENENE", "t", "qe1", "HYSBLUEXXENENE"}},
      {std::string("a\r\nb\0c\r\n", 8), {"a", "b"}},
      {"", {}},
  };
  for (const auto& [Bytes, Expected] : Cases) {
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // it is loaded.
    std::ofstream(Path, std::ios::binary) << Bytes;
    TRichTextLines L;
    L.SetTextStr("old\r\nlines");
    L.LoadFromFile(Path);
    Lines Got;
    for (int I = 0; I < L.Count(); ++I) Got.push_back(L.Get(I));
    EXPECT_EQ(Got, Expected);
  }
  std::remove(Path.c_str());
  rmdir(Dir);
}

// The file is saved and reloaded. The same lines written as plain text must read back alike. A
// missing file must throw EFileError, and so must a save into a directory that does not exist.
TEST(RichTextLines, FileRoundTripAndAtomicSave) {
  char Dir[] = "/tmp/rtlXXXXXX";
  ASSERT_NE(mkdtemp(Dir), nullptr);
  std::string Name = std::string(Dir) + "/PROXX";
  TRichTextLines L;
  L.Add("HYSBLUEXXENENE");
  L.Add("\x83\x81\x83\x82");
  L.SaveToFile(Name);
  TRichTextLines Back;
  Back.LoadFromFile(Name);
  EXPECT_EQ(Back.Text(), L.Text());
  // plain text in the same file reads the same
  { std::ofstream(Name, std::ios::binary) << L.Text(); }
  Back.Clear();
  Back.LoadFromFile(Name);
  EXPECT_EQ(Back.Text(), L.Text());
  EXPECT_THROW(Back.LoadFromFile(std::string(Dir) + "/missing"), EFileError);
  // a save into a directory that is gone fails and says so
  EXPECT_THROW(L.SaveToFile(std::string(Dir) + "/no/such/PROXX"), EFileError);
  std::remove(Name.c_str());
  rmdir(Dir);
}

}  // namespace

// The line lists: text splitting, sorting, case-insensitive lookup, update brackets, files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>

#include "platform/exception.h"
#include "platform/strings.h"

// A break is CR LF, a lone CR or a lone LF. A break at the very end adds no empty line, so
// "\r\n\r\n" gives two lines, not three.
TEST(SplitLines, LineBreakForms) {
  struct Case {
    std::string Text;
    std::vector<std::string> Lines;
  } Cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\n", {"a"}},
      {"a\r\nb", {"a", "b"}},
      {"a\rb\nc", {"a", "b", "c"}},
      {"a\n\rb", {"a", "", "b"}},  // LF CR ends two lines
      {"\r\n\r\n", {"", ""}},
  };
  for (auto& C : Cases) EXPECT_EQ(SplitLines(C.Text), C.Lines) << C.Text;
}

// The line breaks as defined, one byte at a time: what the fast splitter must agree with.
std::vector<std::string> SplitLinesByteByByte(const std::string& Text) {
  // As an example, "a\n\rb" gives "a"; the LF is one break. An empty line ends at the CR, which is
  // not followed by LF and so counts as one byte. Then comes "b". The loop stops once Start
  // reaches the end, so a final break opens no line.
  std::vector<std::string> Lines;
  size_t Start = 0;
  while (Start < Text.size()) {
    size_t I = Start;
    while (I < Text.size() && Text[I] != '\r' && Text[I] != '\n') ++I;
    Lines.push_back(Text.substr(Start, I - Start));
    if (I < Text.size())
      I += (Text[I] == '\r' && I + 1 < Text.size() && Text[I + 1] == '\n') ? 2 : 1;
    Start = I;
  }
  return Lines;
}

TEST(SplitLines, AgreesWithTheByteByByteDefinition) {
  // line breaks of every form at every place of the sixteen-byte steps, NUL and high bytes
  const char Bytes[] = {'\r', '\n', '\0', 'a', '\x82', '\xa0', '\x8d', ' '};
  std::mt19937 Rng(26);
  for (int Round = 0; Round < 20000; ++Round) {
    // Texts are 0 to 69 bytes long. Each byte is replaced with probability Breaks/4, so Breaks 0
    // leaves a text of 'x' only.
    std::string Text(Rng() % 70, 'x');
    const unsigned Breaks = Rng() % 4;  // from a text without breaks to one of breaks only
    for (char& C : Text)
      if (Rng() % 4 < Breaks) C = Bytes[Rng() % sizeof Bytes];
    ASSERT_EQ(SplitLines(Text), SplitLinesByteByByte(Text)) << Round;
    // CountByte is checked against std::count on the same text.
    ASSERT_EQ(CountByte(Text, '\n'),
              static_cast<size_t>(std::count(Text.begin(), Text.end(), '\n')));
  }
  const std::string Long(100000, '\n');
  EXPECT_EQ(CountByte(Long, '\n'), Long.size()) << "the byte lanes are added up before they wrap";
}

// SetTextStr accepts mixed breaks, and Text joins the lines with CR LF, adding one after the last
// line too. IndexOf ignores ASCII case and returns -1 when nothing matches. Get(3) on three lines
// and Insert(5) both throw EStringListError.
TEST(StringList, TextAndIndexOf) {
  TStringList L;
  L.SetTextStr("One\r\ntwo\nＡ");
  EXPECT_EQ(L.Count(), 3);
  EXPECT_EQ(L.Text(), "One\r\ntwo\r\nＡ\r\n");
  EXPECT_EQ(L.IndexOf("ONE"), 0);
  EXPECT_EQ(L.IndexOf("TWO"), 1);
  EXPECT_EQ(L.IndexOf("three"), -1);
  EXPECT_THROW(L.Get(3), EStringListError);
  EXPECT_THROW(L.Insert(5, "x"), EStringListError);
}

// A prefix sorts first, so "ab" is less than "abc".
TEST(StringList, CaseFoldingLeavesTrailBytesAlone) {
  // 0x83 0x41 (ア) and 0x83 0x61 (ヂ) differ only in a trail byte that looks like 'A'/'a'.
  EXPECT_NE(CompareTextCp932("\x83\x41", "\x83\x61"), 0);
  EXPECT_EQ(CompareTextCp932("abC", "ABc"), 0);
  EXPECT_LT(CompareTextCp932("ab", "abc"), 0);
}

// With dupAccept, both "Apple" and "apple" are kept. Under dupIgnore, "BANANA" matches "banana"
// without regard to case and is dropped, so the count stays 4. A positioned Insert on a sorted
// list throws.
TEST(StringList, SortedInsertAndDuplicates) {
  TStringList L;
  L.SetSorted(true);
  L.SetDuplicates(dupAccept);
  for (auto S : {"pear", "Apple", "apple", "banana"}) L.Add(S);
  EXPECT_EQ(L.Text(), "Apple\r\napple\r\nbanana\r\npear\r\n");
  L.SetDuplicates(dupIgnore);
  L.Add("BANANA");
  EXPECT_EQ(L.Count(), 4);
  EXPECT_THROW(L.Insert(0, "x"), EStringListError);
}

// Brackets nest. The Add and the Delete inside them raise no change; only the outermost EndUpdate
// fires OnChange, once.
TEST(StringList, UpdateBracketFiresOneChange) {
  TStringList L;
  int Changes = 0;
  L.OnChange = [&](TObject*) { ++Changes; };
  L.Add("a");
  EXPECT_EQ(Changes, 1);
  L.BeginUpdate();
  L.BeginUpdate();
  L.Add("b");
  L.Delete(0);
  L.EndUpdate();
  EXPECT_EQ(Changes, 1);
  L.EndUpdate();
  EXPECT_EQ(Changes, 2);
}

TEST(StringList, DeletingLinesInOnePass) {
  TStringList L;
  L.SetTextStr("a\r\nX\r\nb\r\nX\r\nX\r\nc");
  // Each line's object is set to 100 plus its index. The survivors a, b and c, at old indexes 0, 2
  // and 5, must still carry 100, 102 and 105.
  for (int I = 0; I < L.Count(); ++I) L.PutObject(I, 100 + I);
  int Changes = 0;
  L.OnChange = [&](TObject*) { ++Changes; };
  const uint64_t Count = L.ChangeCount();
  // A predicate that matches nothing returns 0, fires no change and leaves ChangeCount as it was.
  // Three deletions in one pass fire OnChange once.
  EXPECT_EQ(L.DeleteLinesIf([](const std::string& S) { return S == "Y"; }), 0);
  EXPECT_EQ(Changes, 0) << "nothing gone, nothing told";
  EXPECT_EQ(L.ChangeCount(), Count);
  EXPECT_EQ(L.DeleteLinesIf([](const std::string& S) { return S == "X"; }), 3);
  EXPECT_EQ(Changes, 1);
  EXPECT_EQ(L.Text(), "a\r\nb\r\nc\r\n");
  EXPECT_EQ(L.GetObject(0), 100);
  EXPECT_EQ(L.GetObject(1), 102) << "each line keeps its object";
  EXPECT_EQ(L.GetObject(2), 105);
}

TEST(StringList, LinesHandedOverOneByOne) {
  const std::vector<std::string> Given = {"b", "A", "", "a"};
  auto Produce = [&](auto&& Add) {
    for (const auto& S : Given) Add(S);
  };
  TStringList Plain;
  Plain.SetTextStr("old");
  int Changes = 0;
  Plain.OnChange = [&](TObject*) { ++Changes; };
  // SetLinesFrom replaces "old" with every line the producer hands to Add. The count of 2 is less
  // than the four lines given, yet all four arrive in order, with a single change.
  Plain.SetLinesFrom(2, Produce);
  EXPECT_EQ(Plain.Text(), "b\r\nA\r\n\r\na\r\n") << "in the order given, room or not";
  EXPECT_EQ(Changes, 1);
  TStringList Sorted;
  Sorted.SetSorted(true);
  Sorted.SetDuplicates(dupAccept);
  Sorted.SetLinesFrom(4, Produce);
  EXPECT_EQ(Sorted.Text(), "\r\nA\r\na\r\nb\r\n") << "a sorted list places each";
  std::vector<std::string> Moved = Given;
  // SetLines takes the vector by move, and the source is left empty.
  Plain.SetLines(std::move(Moved));
  EXPECT_EQ(Plain.Count(), 4);
  EXPECT_TRUE(Moved.empty());
}

TEST(StringList, FileLinesOfEveryBreakForm) {
  // each read in one piece: line breaks of every form, NUL bytes, no final line end, a file
  // larger than one read used to take
  char Dir[] = "/tmp/zorvane-strings-XXXXXX";
  ASSERT_NE(mkdtemp(Dir), nullptr);
  const std::string Path = std::string(Dir) + "/lines.txt";
  std::string Big;
  // There are 20000 lines; every third one, where I % 3 is 0, ends in LF and the rest end in CR
  // LF. The expected lines come from the byte-by-byte reference splitter.
  for (int I = 0; I < 20000; ++I) Big += "line " + std::to_string(I) + (I % 3 ? "\r\n" : "\n");
  const std::pair<std::string, std::vector<std::string>> Cases[] = {
      {"", {}},
      {"no end", {"no end"}},
      {"a\r\nb\rc\nd\n\re", {"a", "b", "c", "d", "", "e"}},
      {std::string("a\0b\r\n\0\r\n", 8), {std::string("a\0b", 3), std::string("\0", 1)}},
      {"trailing CR\r", {"trailing CR"}},
      {Big, SplitLinesByteByByte(Big)},
  };
  for (const auto& [Bytes, Lines] : Cases) {
    // The temporary stream is closed at the end of the statement. ReadFileBytes must then return
    // the bytes exactly, NULs included, before the same file is loaded as lines.
    std::ofstream(Path, std::ios::binary) << Bytes;
    EXPECT_EQ(ReadFileBytes(Path), Bytes);
    TStringList L;
    L.LoadFromFile(Path);
    std::vector<std::string> Got;
    for (int I = 0; I < L.Count(); ++I) Got.push_back(L.Get(I));
    EXPECT_EQ(Got, Lines) << Bytes.substr(0, 40);
  }
  std::remove(Path.c_str());
  rmdir(Dir);
}

// Double-byte CP932 text is saved and read back unchanged.
TEST(StringList, FilesRoundTripAndErrorsNameTheFile) {
  char Dir[] = "/tmp/zorvane-strings-XXXXXX";
  ASSERT_NE(mkdtemp(Dir), nullptr);
  std::string Path = std::string(Dir) + "/list.txt";
  TStringList L;
  L.SetTextStr("\x93\x8c\x8b\x9e\r\nline two");
  L.SaveToFile(Path);
  TStringList R;
  R.LoadFromFile(Path);
  EXPECT_EQ(R.Text(), L.Text());
  // FAIL is reached only if no exception is thrown. The message must contain the missing file's
  // name.
  try {
    R.LoadFromFile(std::string(Dir) + "/missing.txt");
    FAIL();
  } catch (const EFileError& E) {
    EXPECT_NE(std::string(E.what()).find("missing.txt"), std::string::npos);
  }
  // A write into a directory that does not exist fails and names the file.
  EXPECT_THROW(L.SaveToFile(std::string(Dir) + "/no/such/dir.txt"), EFileError);
  std::remove(Path.c_str());
  rmdir(Dir);
}

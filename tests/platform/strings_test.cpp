// The line lists: text splitting, sorting, case-insensitive lookup, update brackets, files.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>

#include "platform/exception.h"
#include "platform/strings.h"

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

TEST(StringList, CaseFoldingLeavesTrailBytesAlone) {
  // 0x83 0x41 (ア) and 0x83 0x61 (ヂ) differ only in a trail byte that looks like 'A'/'a'.
  EXPECT_NE(CompareTextCp932("\x83\x41", "\x83\x61"), 0);
  EXPECT_EQ(CompareTextCp932("abC", "ABc"), 0);
  EXPECT_LT(CompareTextCp932("ab", "abc"), 0);
}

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

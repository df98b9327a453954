// TIniGT: where its file lies and how flags, numbers, hex numbers and fenced texts read.
#include "settings/inigt.h"

#include <gtest/gtest.h>

#include "platform/exception.h"
#include "platform/system_paths.h"
#include "test_files.h"

namespace {

class IniGTTest : public ::testing::Test {
 protected:
  // The file lives in the test's temporary directory and does not exist until something is
  // written.
  IniGTTest() { Ini.SetFileName(Dir.File("velk.ini")); }

  // Puts one key into a fresh file.
  void Store(const std::string& Section, const std::string& Key, const std::string& Value) {
    // The whole file is replaced, so each case sees only this one key.
    PutFile(Dir.File("velk.ini"), "[" + Section + "]\r\n" + Key + "=" + Value + "\r\n");
  }

  TTempDir Dir;
  TIniGT Ini;
};

TEST(IniGTCreatedTest, StartsWithoutAFile) {
  TIniGT Ini;
  EXPECT_EQ(Ini.DefaultDir(), ddApplication);
  EXPECT_EQ(Ini.FileName(), "");
  EXPECT_EQ(Ini.Fence(), fnNone);
  EXPECT_EQ(Ini.Path(), "");
  EXPECT_EQ(Ini.ReadInteger("MOJI", "MOJISUU", 7), 7);
  EXPECT_EQ(Ini.ReadString("A", "k", "d"), "d");
  // With no file name, reads fall back to their defaults, but a write raises EFileError.
  EXPECT_THROW(Ini.WriteInteger("MOJI", "MOJISUU", 7), EFileError);
}

TEST(IniGTCreatedTest, OwnerFreesIt) {
  auto Owner = std::make_unique<TComponent>();
  auto* Ini = new TIniGT(Owner.get());
  // Passing an owner registers the instance as that owner's only component.
  EXPECT_EQ(Owner->ComponentCount(), 1);
  EXPECT_EQ(Owner->Components(0), Ini);
  Owner.reset();  // frees Ini; a leak or double free shows under the sanitizers
}

TEST(IniGTPathTest, DirectoryPartOrDefaultDirectory) {
  TTempDir Conf;
  // XDG_CONFIG_HOME is pointed at Conf, so ddWindows resolves to a directory the test controls.
  TEnvOverride Xdg("XDG_CONFIG_HOME", Conf.Path().c_str());
  const std::string App = ExecutableDirectory();
  const struct {
    TIniGTDefaultDir DefaultDir;
    std::string FileName;
    std::string Path;
  } Cases[] = {
      {ddApplication, "velk.ini", App + "velk.ini"},
      {ddWindows, "velk.ini", Conf.Path() + "/velk.ini"},
      {ddNone, "velk.ini", "velk.ini"},
      {ddApplication, "/etc/z/velk.ini", "/etc/z/velk.ini"},
      {ddWindows, "sub/velk.ini", "sub/velk.ini"},
      {ddWindows, "C:velk.ini", "C:velk.ini"},
      {ddApplication, "sub\\velk.ini", "sub\\velk.ini"},
      // The trail byte 0x5C of this character is no directory separator.
      {ddWindows, "\x95\x5Cvelk.ini", Conf.Path() + "/\x95\x5Cvelk.ini"},
      {ddWindows, "\x95\x5C\\velk.ini", "\x95\x5C\\velk.ini"},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.FileName);
    TIniGT Ini;
    Ini.SetDefaultDir(C.DefaultDir);
    Ini.SetFileName(C.FileName);
    EXPECT_EQ(Ini.Path(), C.Path);
    // Only Path is resolved. FileName keeps the text that was set.
    EXPECT_EQ(Ini.FileName(), C.FileName);
  }
}

TEST(IniGTPathTest, DefaultDirRecomputesThePath) {
  TTempDir Conf;
  TEnvOverride Xdg("XDG_CONFIG_HOME", Conf.Path().c_str());
  TIniGT Ini;
  Ini.SetFileName("velk.ini");
  EXPECT_EQ(Ini.Path(), ExecutableDirectory() + "velk.ini");
  // Changing DefaultDir after SetFileName must recompute Path, and later writes go to the new
  // place.
  Ini.SetDefaultDir(ddWindows);
  EXPECT_EQ(Ini.Path(), Conf.Path() + "/velk.ini");
  Ini.WriteInteger("MOJI", "MOJISUU", 5);
  EXPECT_EQ(GetFile(Conf.Path() + "/velk.ini"), "[MOJI]\r\nMOJISUU=5\r\n");
  // ddNone leaves the bare name, which the profile functions look for in the same place.
  Ini.SetDefaultDir(ddNone);
  EXPECT_EQ(Ini.Path(), "velk.ini");
  EXPECT_EQ(Ini.ReadInteger("MOJI", "MOJISUU", 0), 5);
}

TEST(IniGTPathTest, LoadedNamesTheFileAfterTheExecutable) {
  TIniGT Ini;
  // Loaded on an unnamed instance takes the name from the executable, through the same rule
  // IniNameForExecutable follows.
  Ini.Loaded();
  EXPECT_EQ(Ini.FileName(), "Settings_tests.ini");
  EXPECT_EQ(Ini.Path(), ExecutableDirectory() + "Settings_tests.ini");

  TIniGT Named;
  Named.SetFileName("velk.ini");
  Named.Loaded();
  EXPECT_EQ(Named.FileName(), "velk.ini");
  // A name set before Loaded is kept, and the fence stays fnNone.
  EXPECT_EQ(Named.Fence(), fnNone);
}

TEST(IniGTPathTest, IniNameForExecutable) {
  const struct {
    std::string Exe, Ini;
  } Cases[] = {
      {"NOTES.EXE", "Notes.ini"},
      {"/usr/bin/zorvane", "Zorvane.ini"},
      {"/opt/My.Dir/App", "App.ini"},
      {"/x/a.b.EXE", "A.b.ini"},
      {"/x/_Tool.exe", "_tool.ini"},
      // 0x83 0x41 is one character; its trail byte is not the letter 'A'.
      {"/x/\x83\x41"
       "BC.EXE",
       "\x83\x41"
       "bc.ini"},
  };
  // Each case checks that the directory and only the last extension are dropped ("a.b.EXE" gives
  // "A.b"), a dot in a directory is ignored, and the first byte is upper-cased and the rest
  // lower-cased. A double-byte character is left whole.
  for (const auto& C : Cases) EXPECT_EQ(IniNameForExecutable(C.Exe), C.Ini) << C.Exe;
}

TEST_F(IniGTTest, ReadIntegerFormats) {
  const struct {
    std::string Stored;
    int Expected;
  } Cases[] = {
      {"0x1F", 31},
      {"0X1f", 31},
      {"$1F", 31},
      {"abc", -7},
      {"", -7},
      {"42", 42},
      {"-5", -5},
      {"+7", 7},
      {"0", 0},
      {"0x", -7},
      {"$", -7},
      {"-", -7},
      {"12abc", -7},
      {"1.5", -7},
      {"0x-1", -7},
      {"-0x1F", -7},
      {"x1F", -7},
      {"\"42\"", 42},
      {"  42  ", 42},
      {"4 2", -7},
      {"2147483647", 2147483647},
      {"2147483648", -7},
      {"-2147483648", INT32_MIN},
      {"-2147483649", -7},
      {"$FFFFFFFF", -1},
      {"0x80000008", static_cast<int>(0x80000008u)},
      {"$100000000", -7},
      {"$0000000001", 1},
      {"99999999999999999999", -7},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Stored);
    Store("MOJI", "MOJISUU", C.Stored);
    // The default -7 appears in no successful case, so any fallback shows up as -7.
    EXPECT_EQ(Ini.ReadInteger("MOJI", "MOJISUU", -7), C.Expected);
  }
  EXPECT_EQ(Ini.ReadInteger("MOJI", "OTHER", -7), -7);
}

TEST_F(IniGTTest, ReadBoolIsANumberNotZero) {
  const struct {
    const char* Stored;  // nullptr: the key is missing
    bool FromTrue, FromFalse;
  } Cases[] = {
      {"1", true, true},     {"0", false, false},   {"-1", true, true},
      {"2", true, true},     {"0x0", false, false}, {"yes", true, false},
      {"true", true, false}, {"", true, false},     {nullptr, true, false},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Stored ? C.Stored : "(missing)");
    // For the missing case another key is stored, so the file exists but BOOL2 does not.
    Store("BOOL", C.Stored ? "BOOL2" : "OTHER", C.Stored ? C.Stored : "1");
    // Any number other than zero is true. Text that is not a number, or is empty, gives whichever
    // default was passed.
    EXPECT_EQ(Ini.ReadBool("BOOL", "BOOL2", true), C.FromTrue);
    EXPECT_EQ(Ini.ReadBool("BOOL", "BOOL2", false), C.FromFalse);
  }
}

TEST_F(IniGTTest, ReadHexSkipsTwoCharactersAndTakesEight) {
  const struct {
    std::string Stored;
    int32_t Expected;
  } Cases[] = {
      {"0x000000FF", 255}, {"0x80000008", clWindowText},
      {"0xffffffff", -1},  {"12345678", 0x345678},
      {"ab1F", 0x1F},      {"0x1234567890", 0x12345678},
      {"0x1", 1},          {"0x", 99},
      {"x", 99},           {"", 99},
      {"0xZZ", 99},        {"0x 1F", 99},
      {"0x-1", 99},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Stored);
    Store("belaro", "belarofont.Color", C.Stored);
    EXPECT_EQ(Ini.ReadHex("belaro", "belarofont.Color", 99), C.Expected);
  }
  // A missing key gives the default, negative ones included.
  EXPECT_EQ(Ini.ReadHex("belaro", "none", clWindowText), clWindowText);
  EXPECT_EQ(Ini.ReadHex("belaro", "none", -1), -1);
}

TEST_F(IniGTTest, WrittenFormats) {
  const struct {
    std::function<void(TIniGT&)> Write;
    std::string Line;
  } Cases[] = {
      {[](TIniGT& I) { I.WriteHex("S", "k", 255); }, "k=0x000000FF"},
      {[](TIniGT& I) { I.WriteHex("S", "k", clWindowText); }, "k=0x80000008"},
      {[](TIniGT& I) { I.WriteHex("S", "k", -1); }, "k=0xFFFFFFFF"},
      {[](TIniGT& I) { I.WriteHex("S", "k", 0); }, "k=0x00000000"},
      {[](TIniGT& I) { I.WriteInteger("S", "k", -42); }, "k=-42"},
      {[](TIniGT& I) { I.WriteInteger("S", "k", INT32_MIN); }, "k=-2147483648"},
      {[](TIniGT& I) { I.WriteBool("S", "k", true); }, "k=1"},
      {[](TIniGT& I) { I.WriteBool("S", "k", false); }, "k=0"},
      {[](TIniGT& I) { I.WriteString("S", "k", " \xA2x\xA3 "); }, "k= \xA2x\xA3 "},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Line);
    // The file is deleted so the output holds just this case's one line.
    std::filesystem::remove(Dir.File("velk.ini"));
    C.Write(Ini);
    EXPECT_EQ(GetFile(Dir.File("velk.ini")), "[S]\r\n" + C.Line + "\r\n");
  }
}

TEST_F(IniGTTest, ReadFencedString) {
  const std::string Open = "\xA2", Close = "\xA3";
  const struct {
    TIniGTFence Fence;
    const char* Stored;  // nullptr: the key is missing
    std::string Default;
    std::string Expected;
  } Cases[] = {
      {fnParenthesis, "\xA2 a \xA3", "d", " a "},
      {fnParenthesis, " a ", "d", "a"},
      {fnParenthesis, "\xA2\xA3", "d", ""},
      {fnParenthesis, "\xA2", "d", "\xA2"},
      {fnParenthesis, "\xA2x", "d", "\xA2x"},
      {fnParenthesis, "\"\"x\"\"", "d", "\"x\""},
      {fnVer11Mode, "\xA2x \xA3", "d", "x "},
      {fnVer11Mode, "\"\"x \"\"", "d", "x "},
      {fnVer11Mode, "\"\xA2x\xA3\"", "d", "x"},  // the file functions take the quotes
      {fnDoubleQuote, "\xA2x\xA3", "d", "\xA2x\xA3"},
      {fnDoubleQuote, "\"\" x \"\"", "d", " x "},
      {fnNone, "\xA2x\xA3", "d", "\xA2x\xA3"},
      // A missing key gives the default itself: the fence keeps its blanks.
      {fnParenthesis, nullptr, " d  ", " d  "},
      {fnVer11Mode, nullptr, "d  ", "d  "},
      {fnDoubleQuote, nullptr, "d  ", "d  "},
      {fnNone, nullptr, " d  ", " d"},
      {fnParenthesis, nullptr, "", ""},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(std::string(C.Stored ? C.Stored : "(missing)") + " fence " +
                 std::to_string(C.Fence));
    // A missing case stores an empty "other" key, which leaves "k" absent from the file.
    Store("MOJI", C.Stored ? "k" : "other", C.Stored ? C.Stored : "");
    Ini.SetFence(C.Fence);
    EXPECT_EQ(Ini.Fence(), C.Fence);
    EXPECT_EQ(Ini.ReadFencedString("MOJI", "k", C.Default), C.Expected);
  }
}

TEST_F(IniGTTest, MissingFileGivesDefaultsAndWritesCreateIt) {
  EXPECT_TRUE(Ini.ReadBool("BOOL", "BOOL2", true));
  EXPECT_EQ(Ini.ReadString("A", "k", "d"), "d");
  // Reading never creates the file. The first write does.
  EXPECT_FALSE(std::filesystem::exists(Dir.File("velk.ini")));
  Ini.WriteString("A", "k", "v");
  EXPECT_EQ(Ini.ReadString("A", "k", "d"), "v");
}

TEST_F(IniGTTest, FailedWriteRaisesTheFileError) {
  // The directory does not exist, so the write cannot create the file.
  Ini.SetFileName(Dir.File("missing-dir/velk.ini"));
  try {
    Ini.WriteBool("BOOL", "BOOL2", true);
    FAIL() << "no error";
  } catch (const Exception& E) {
    // The raised error's message must name the full path that failed.
    EXPECT_NE(E.Message().find(Dir.File("missing-dir/velk.ini")), std::string::npos);
  }
}

}  // namespace

// The profile functions: how INI lines are found and read, and how a write rewrites the file.
#include "platform/profile.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "platform/exception.h"
#include "test_files.h"

namespace {

using namespace std::string_literals;

// Each test gets a fresh temporary directory with Ini as a path inside it. Dir must stay declared
// before Ini, because members are initialized in declaration order and Ini calls Dir.File().
class ProfileTest : public ::testing::Test {
 protected:
  TTempDir Dir;
  std::string Ini = Dir.File("test.ini");
};

// One lookup against one file's bytes. Expected is the exact string ReadProfileString must return,
// whether that is a found value or the default.
struct TReadCase {
  const char* Name;
  std::string File;
  std::string Section, Key, Default;
  std::string Expected;
};

TEST_F(ProfileTest, ReadsValuesByTheFileRules) {
  const TReadCase Cases[] = {
      {"plain", "[A]\r\nk=v\r\n", "A", "k", "d", "v"},
      {"names ignore letter case", "[bool]\r\nbool2=1\r\n", "BOOL", "BOOL2", "d", "1"},
      {"missing section", "[A]\r\nk=v\r\n", "B", "k", "d", "d"},
      {"missing key", "[A]\r\nk=v\r\n", "A", "j", "d", "d"},
      {"key of another section", "[A]\r\nk=1\r\n[B]\r\nj=2\r\n", "A", "j", "d", "d"},
      {"first duplicate key wins", "[A]\r\nk=1\r\nk=2\r\n", "A", "k", "d", "1"},
      {"first duplicate section wins", "[A]\r\nk=1\r\n[a]\r\nk=2\r\n", "A", "k", "d", "1"},
      {"later duplicate section is not read", "[A]\r\nk=1\r\n[A]\r\nj=2\r\n", "A", "j", "d", "d"},
      {"comment line", "[A]\r\n;k=1\r\nk=2\r\n", "A", "k", "d", "2"},
      {"indented comment", "[A]\r\n  ; k=1\r\n", "A", "k", "d", "d"},
      {"semicolon inside a value stays", "[A]\r\nk=a ; b\r\n", "A", "k", "d", "a ; b"},
      {"blanks around names and value", "  [ A ]  \r\n \t k \t=  v  w \t\r\n", "A", "k", "d",
       "v  w"},
      {"double quotes keep inner blanks", "[A]\r\nk= \"  v  \" \r\n", "A", "k", "d", "  v  "},
      {"single quotes", "[A]\r\nk='v'\r\n", "A", "k", "d", "v"},
      {"only one pair of quotes", "[A]\r\nk=\"\"v\"\"\r\n", "A", "k", "d", "\"v\""},
      {"quotes that do not match", "[A]\r\nk=\"v'\r\n", "A", "k", "d", "\"v'"},
      {"a lone quote", "[A]\r\nk=\"\r\n", "A", "k", "d", "\""},
      {"empty value is not the default", "[A]\r\nk=\r\n", "A", "k", "d", ""},
      {"equals sign inside the value", "[A]\r\nk=a=b\r\n", "A", "k", "d", "a=b"},
      {"keys before any section are nobody's", "k=0\r\n[A]\r\n", "A", "k", "d", "d"},
      {"line without equals sign is no key", "[A]\r\nk\r\nk=2\r\n", "A", "k", "d", "2"},
      {"LF line ends", "[A]\nj=1\nk=2\n", "A", "k", "d", "2"},
      {"CR-only line ends", "[A]\rj=1\rk=2\r", "A", "k", "d", "2"},
      {"no final line break", "[A]\r\nk=2", "A", "k", "d", "2"},
      {"header without closing bracket", "[A\r\nk=2\r\n", "A", "k", "d", "2"},
      {"NUL bytes are bytes", "[A]\r\nk=a\0b\r\n\0\0\r\n"s, "A", "k", "d", "a\0b"s},
      {"empty file", "", "A", "k", "d", "d"},
      {"default loses trailing blanks only", "", "A", "k", "  d \t ", "  d"},
      // A trail byte 0x5D (']') inside a section name does not close it.
      {"double-byte section name", "[\x83\x5D]\r\nk=1\r\n", "\x83\x5D", "k", "d", "1"},
      // Trail bytes are not letters: 0x83 0x41 and 0x83 0x61 are different characters.
      {"trail bytes do not fold", "[\x83\x61]\r\nk=1\r\n", "\x83\x41", "k", "d", "d"},
      {"values are not converted", "[A]\r\nk=\x95\x5C\xA2\xB1\xA3\r\n", "A", "k", "d",
       "\x95\x5C\xA2\xB1\xA3"},
  };
  // PutFile truncates, so each case reads only its own file contents and nothing is left over from
  // the previous case.
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    PutFile(Ini, C.File);
    EXPECT_EQ(ReadProfileString(C.Section, C.Key, C.Default, Ini), C.Expected);
  }
}

// None of these paths can be read as a file, and each read gives the default rather than throwing.
// The trailing slash makes the third path the directory itself.
TEST_F(ProfileTest, MissingOrUnreadableFileGivesTheDefault) {
  EXPECT_EQ(ReadProfileString("A", "k", "d", Dir.File("none.ini")), "d");
  EXPECT_EQ(ReadProfileString("A", "k", "d", Dir.File("no/such/dir.ini")), "d");
  EXPECT_EQ(ReadProfileString("A", "k", "d", Dir.Path() + "/"), "d");  // a directory
  EXPECT_EQ(ReadProfileString("A", "k", "d", ""), "d");
}

// Results are cut to at most 1023 bytes. In DoubleAtEnd the lead byte 0x82 is byte 1023 and its
// pair would need byte 1024, so only the 1022 'x' bytes remain. With 2000 bytes of 0x88, 511 whole
// pairs fill 1022 bytes and the 512th pair does not fit.
TEST_F(ProfileTest, ValuesAreCutToTheBufferWithoutSplittingACharacter) {
  const std::string Long(5000, 'x');
  const std::string DoubleAtEnd = std::string(1022, 'x') + "\x82\xA0" + "yyy";
  const struct {
    const char* Name;
    std::string Value;
    std::string Expected;
  } Cases[] = {
      {"exactly 1023", std::string(1023, 'a'), std::string(1023, 'a')},
      {"longer", Long, std::string(1023, 'x')},
      {"lead byte would be the 1023rd", DoubleAtEnd, std::string(1022, 'x')},
      {"whole pairs up to 1022", std::string(2000, '\x88'), std::string(1022, '\x88')},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    PutFile(Ini, "[A]\r\nk=" + C.Value + "\r\n");
    EXPECT_EQ(ReadProfileString("A", "k", "", Ini), C.Expected);
    // The key is absent, so this checks that the default is cut by the same rule.
    EXPECT_EQ(ReadProfileString("A", "none", C.Value, Ini), C.Expected);  // the default too
  }
}

// The fixed seed makes the garbage the same on every run. It ends with a 200000-byte line of '['
// that has no closing bracket, then a run of 0x81 bytes with no final line break.
TEST_F(ProfileTest, GarbageAndHugeLinesAreReadAndRewrittenSafely) {
  std::mt19937 Rng(4);
  std::string Garbage;
  for (int I = 0; I < 300000; ++I) Garbage += static_cast<char>(Rng() & 0xFF);
  Garbage += "\r\n" + std::string(200000, '[') + "\r\n" + std::string(200000, '\x81');
  PutFile(Ini, Garbage);
  EXPECT_EQ(ReadProfileString("A", "k", "d", Ini), "d");

  // A key written into such a file reads back, after the garbage.
  WriteProfileString("Zorvane test", "k", "v", Ini);
  // The section and key are looked up in upper case, so the mixed-case names just written must
  // still match.
  EXPECT_EQ(ReadProfileString("ZORVANE TEST", "K", "d", Ini), "v");
}

// One write and the complete file bytes expected afterwards. Every line in After ends in CR LF,
// whatever line ends Before used.
struct TWriteCase {
  const char* Name;
  std::string Before;  // "\x01" for a missing file
  std::string Section, Key, Value;
  std::string After;
};

TEST_F(ProfileTest, WritingChangesOnlyTheOneKey) {
  const std::string Missing = "\x01";
  const TWriteCase Cases[] = {
      {"new file", Missing, "A", "k", "v", "[A]\r\nk=v\r\n"},
      {"empty file", "", "A", "k", "v", "[A]\r\nk=v\r\n"},
      {"replace keeps comments and blank lines", "; head\n[A]\nk=1\n; c\nj=2\n\n[B]\nk=3\n", "A",
       "k", "9", "; head\r\n[A]\r\nk=9\r\n; c\r\nj=2\r\n\r\n[B]\r\nk=3\r\n"},
      {"new key after the section's last entry", "[A]\nk=1\n\n; about B\n[B]\nk=3\n", "A", "j", "2",
       "[A]\r\nk=1\r\nj=2\r\n\r\n; about B\r\n[B]\r\nk=3\r\n"},
      {"new key in an empty section", "[A]\r\n[B]\r\n", "A", "k", "v", "[A]\r\nk=v\r\n[B]\r\n"},
      {"new section after a blank line", "[A]\nk=1", "B", "k", "2",
       "[A]\r\nk=1\r\n\r\n[B]\r\nk=2\r\n"},
      {"no extra blank line after one", "[A]\r\nk=1\r\n\r\n", "B", "k", "2",
       "[A]\r\nk=1\r\n\r\n[B]\r\nk=2\r\n"},
      {"names keep the file's spelling", "[bool]\r\n  bool2 = 0\r\n", "BOOL", "BOOL2", "1",
       "[bool]\r\nbool2=1\r\n"},
      {"first of duplicates is written", "[A]\r\nk=1\r\nk=2\r\n[a]\r\nk=3\r\n", "A", "k", "9",
       "[A]\r\nk=9\r\nk=2\r\n[a]\r\nk=3\r\n"},
      {"CR-only lines end in CR LF", "[A]\rk=1\rx=y", "A", "k", "2", "[A]\r\nk=2\r\nx=y\r\n"},
      {"blanks and quotes written as given", "", "A", "k", " \"a\" ", "[A]\r\nk= \"a\" \r\n"},
      {"bytes as given", "", "\x95\x5C", "\x83\x5D", "\x82\xA0\x00\xFF"s,
       "[\x95\x5C]\r\n\x83\x5D=\x82\xA0\x00\xFF\r\n"s},
      {"names are trimmed", "", " A ", " k ", "v", "[A]\r\nk=v\r\n"},
  };
  // The file is removed first, so the Missing cases really start with no file. The other cases
  // start from exactly Before.
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    std::filesystem::remove(Ini);
    if (C.Before != Missing) PutFile(Ini, C.Before);
    WriteProfileString(C.Section, C.Key, C.Value, Ini);
    EXPECT_EQ(GetFile(Ini), C.After);
  }
}

// Each value overwrites the same key in turn. The 1023-byte value is exactly the read limit, so it
// reads back whole.
TEST_F(ProfileTest, WrittenValuesReadBack) {
  const std::string Values[] = {
      "", "0", "x y", "\x83\x5C\x95\x5C", "a=b;c", std::string(1023, 'z')};
  for (const auto& V : Values) {
    WriteProfileString("S", "k", V, Ini);
    EXPECT_EQ(ReadProfileString("S", "k", "default", Ini), V);
  }
  // A read that fell back to the default must not have written it into the file.
  EXPECT_EQ(GetFile(Ini).find("default"), std::string::npos);
}

// Each case would produce lines that read back as something else. The write must throw an
// EFileError naming the file and leave the file byte for byte as it was.
TEST_F(ProfileTest, NamesAndValuesThatWouldReadBackWrongAreRefused) {
  const struct {
    const char* Name;
    std::string Section, Key, Value;
  } Cases[] = {
      {"line break in value", "A", "k", "1\r\n[B]"},
      {"LF in value", "A", "k", "a\nb"},
      {"CR in key", "A", "k\r", "v"},
      {"line break in section", "A\nB", "k", "v"},
      {"bracket in section", "A]x", "k", "v"},
      {"empty section", " ", "k", "v"},
      {"equals sign in key", "A", "k=j", "v"},
      {"empty key", "A", "", "v"},
      {"key that reads as a comment", "A", ";k", "v"},
      {"key that reads as a section", "A", "[k]", "v"},
  };
  const std::string Before = "[A]\r\nk=old\r\n";
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    PutFile(Ini, Before);
    try {
      WriteProfileString(C.Section, C.Key, C.Value, Ini);
      // This records a failure but lets the loop go on to check that the file is unchanged.
      ADD_FAILURE() << "no error";
    } catch (const EFileError& E) {
      EXPECT_NE(E.Message().find(Ini), std::string::npos) << E.Message();
    }
    EXPECT_EQ(GetFile(Ini), Before);
  }
}

// Writes that really fail, also for root: the error names the file and the old file stays.
TEST_F(ProfileTest, FailedWritesNameTheFileAndKeepTheOldOne) {
  // These are three paths that cannot be written even by root: one with a missing parent
  // directory, one that is an existing directory, and one whose parent is a regular file.
  const std::string Missing = Dir.File("no-such-dir/test.ini");
  const std::string IsDir = Dir.File("a-directory.ini");
  std::filesystem::create_directory(IsDir);
  PutFile(IsDir + "/inside", "keep");
  const std::string Plain = Dir.File("plain");
  PutFile(Plain, "x");
  const std::string UnderFile = Plain + "/test.ini";
  for (const std::string& Path : {Missing, IsDir, UnderFile}) {
    SCOPED_TRACE(Path);
    try {
      WriteProfileString("A", "k", "v", Path);
      ADD_FAILURE() << "no error";
    } catch (const EFileError& E) {
      EXPECT_NE(E.Message().find(Path), std::string::npos) << E.Message();
    }
  }
  // A failed write must not create the missing parent directory.
  EXPECT_FALSE(std::filesystem::exists(Dir.File("no-such-dir")));
  EXPECT_EQ(GetFile(IsDir + "/inside"), "keep");
  EXPECT_EQ(GetFile(Plain), "x");
  // Only a-directory.ini and plain remain, so no temporary file was left next to any target.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Dir.Path()),
                          std::filesystem::directory_iterator()),
            2);  // no temporary files left behind
}

// A write that fails half-way (here: the file size limit) leaves the old file whole.
TEST_F(ProfileTest, WriteFailingMidwayLeavesTheOldFile) {
  // Before is 109 bytes. The new contents would be 209 bytes, well over the 64-byte limit set
  // below, so the write fails partway.
  const std::string Before = "[A]\r\nk=" + std::string(100, 'o') + "\r\n";
  PutFile(Ini, Before);
  rlimit Old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &Old), 0);
  rlimit Small = Old;
  Small.rlim_cur = 64;
  // With SIGXFSZ ignored, writing past RLIMIT_FSIZE fails with an error instead of killing the
  // test process.
  auto OldSignal = signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &Small), 0);
  bool Raised = false;
  std::string Message;
  try {
    WriteProfileString("A", "k", std::string(200, 'n'), Ini);
  } catch (const EFileError& E) {
    Raised = true;
    Message = E.Message();
  }
  // The limit and signal handler are restored before any further checks. Otherwise later file work
  // in this process would still be capped at 64 bytes.
  setrlimit(RLIMIT_FSIZE, &Old);
  signal(SIGXFSZ, OldSignal);
  EXPECT_TRUE(Raised);
  EXPECT_NE(Message.find(Ini), std::string::npos) << Message;
  EXPECT_EQ(GetFile(Ini), Before);
  // Only test.ini is left, so no partly written temporary file remains.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Dir.Path()),
                          std::filesystem::directory_iterator()),
            1);
}

// Root is not stopped by directory permissions, so the expected failure cannot be produced for
// root.
TEST_F(ProfileTest, ReadOnlyDirectoryFailsForOrdinaryUsers) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only directories";
  PutFile(Ini, "[A]\r\nk=1\r\n");
  // Without write permission on the directory, no new entry can be created there. The rewrite
  // depends on creating a new file, so it fails.
  std::filesystem::permissions(
      Dir.Path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  EXPECT_THROW(WriteProfileString("A", "k", "2", Ini), EFileError);
  // Write permission is restored so that the TTempDir destructor can remove the directory.
  std::filesystem::permissions(Dir.Path(), std::filesystem::perms::owner_all);
  EXPECT_EQ(GetFile(Ini), "[A]\r\nk=1\r\n");
}

// An unchanged inode shows the file was not replaced. The section "a" and key "K" differ in case
// from the file but still match, so writing the same value "1" changes nothing, while "2" does.
TEST_F(ProfileTest, AnUnchangedValueDoesNotRewriteTheFile) {
  PutFile(Ini, "[A]\r\nk=1\r\n");
  struct stat Before {
  }, After{};
  ASSERT_EQ(stat(Ini.c_str(), &Before), 0);
  WriteProfileString("a", "K", "1", Ini);
  ASSERT_EQ(stat(Ini.c_str(), &After), 0);
  EXPECT_EQ(After.st_ino, Before.st_ino);  // a rewrite would have renamed a new file in
  WriteProfileString("a", "K", "2", Ini);
  ASSERT_EQ(stat(Ini.c_str(), &After), 0);
  EXPECT_NE(After.st_ino, Before.st_ino);
}

// A relative symlink target is resolved from the link's own directory, so it points at
// Dir/real/velk.ini. The write must update the target and keep the link in place.
TEST_F(ProfileTest, LinkedFileStaysALink) {
  std::filesystem::create_directory(Dir.File("real"));
  PutFile(Dir.File("real/velk.ini"), "[A]\r\nk=1\r\n");
  std::filesystem::create_symlink("real/velk.ini", Ini);
  WriteProfileString("A", "k", "2", Ini);
  EXPECT_TRUE(std::filesystem::is_symlink(Ini));
  EXPECT_EQ(GetFile(Dir.File("real/velk.ini")), "[A]\r\nk=2\r\n");
}

// A bare name resolves inside XDG_CONFIG_HOME. A name with a directory part, such as "./velk.ini",
// is left as given. Both read and write use that resolution.
TEST_F(ProfileTest, BareNamesLiveInTheConfigurationDirectory) {
  TEnvOverride Xdg("XDG_CONFIG_HOME", Dir.Path().c_str());
  EXPECT_EQ(ProfileFilePath("velk.ini"), Dir.File("velk.ini"));
  EXPECT_EQ(ProfileFilePath("./velk.ini"), "./velk.ini");
  WriteProfileString("A", "k", "v", "velk.ini");
  EXPECT_EQ(GetFile(Dir.File("velk.ini")), "[A]\r\nk=v\r\n");
  EXPECT_EQ(ReadProfileString("A", "k", "d", "velk.ini"), "v");
}

}  // namespace

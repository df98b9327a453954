// Removing what killed atomic writes left: exactly their temporary files, nothing else.
#include "app/stale_temp_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/strings.h"

namespace fs = std::filesystem;

namespace {

// In the stale cases, one of the state file names or "qe" with a decimal number, possibly
// negative, is followed by ".tmp" and six letters or digits. Five or seven characters, an
// underscore, a space, a non-ASCII byte, an upper-case suffix, a bare "qe", an eleven-digit
// number, a second suffix or another base name are all refused.
TEST(StaleTempFilesTest, OnlyTheTemporaryNamesOfStateAndPageFiles) {
  const struct {
    const char* Name;
    bool Stale;
  } Cases[] = {
      {"PRO[-1].tmpAb3XyZ", true},
      {"PROXX.tmp123456", true},
      {"PROZZ.tmpabcdef", true},
      {"qe12.tmpQWERTY", true},
      {"qe-5.tmpa1b2c3", true},
      {"qe4294967295.tmpZZZZZZ", true},
      {"PROXX.tmp12345", false},
      {"PROXX.tmp1234567", false},
      {"PROXX.tmp12345_", false},
      {"PROXX.tmp12 345", false},
      {"PROXX.TMP123456", false},
      {"PROXX.tmp", false},
      {"qe.tmp123456", false},
      {"qe12345678901.tmpabcdef", false},
      {"notes.tmp123456", false},
      {"PROLOCK.tmp123456", false},
      {"velk.ini.tmp123456", false},
      {"xPROXX.tmp123456", false},
      {"PROXX", false},
      {"qe12", false},
      {"qe1.tmpAAAAAA.tmpBBBBBB", false},
      {"PROXX.tmp12345\xe9", false},
  };
  for (const auto& C : Cases) EXPECT_EQ(IsStaleTempFileName(C.Name), C.Stale) << C.Name;
}

// Every test works in its own mkdtemp directory, with the current directory set to its "here"
// subdirectory. RemoveStaleTempFiles takes no path, so it works on the current directory, and
// files placed beside "here" (such as "outside") are out of its reach. TearDown moves back before
// removing everything.
class StaleTempFilesDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char Tmpl[] = "/tmp/zorvane-staleXXXXXX";
    ASSERT_NE(mkdtemp(Tmpl), nullptr);
    Dir = Tmpl;
    OldDir = fs::current_path();
    fs::create_directory(Dir / "here");
    fs::current_path(Dir / "here");
  }
  void TearDown() override {
    fs::current_path(OldDir);
    fs::remove_all(Dir);
  }
  static void Write(const fs::path& P, const std::string& Bytes) {
    std::ofstream(P, std::ios::binary) << Bytes;
  }
  // Sorted bytewise, upper case comes before lower case and "PROXX" before "PRO[-1]", as the
  // expected lists assume.
  static std::vector<std::string> Names() {
    std::vector<std::string> Out;
    for (const auto& E : fs::directory_iterator(".")) Out.push_back(E.path().filename());
    std::sort(Out.begin(), Out.end());
    return Out;
  }
  fs::path Dir, OldDir;
};

TEST_F(StaleTempFilesDirTest, RemovesRegularTemporaryFilesAndKeepsEverythingElse) {
  // Only these three regular files carry a temporary name that the name test accepts.
  for (const char* N : {"PRO[-1].tmpAAAAAA", "PROXX.tmpb1C2d3", "qe7.tmpZZZZZZ"}) Write(N, "x");
  // pages and state files, an orphaned page file no index names yet, other people's files
  for (const char* N :
       {"PRO[-1]", "PROXX", "PROZZ", "qe7", "qe99", "notes.tmp123456", "qe7.tmp12345", "PROLOCK"})
    Write(N, "keep");
  // things of a temporary file's name that are not one: a link (to a file elsewhere that
  // must survive), a dangling link, a directory with a file in it, a FIFO
  Write(Dir / "outside", "theirs");
  // Every entry below has an accepted temporary name but is not a regular file, so all of them
  // must survive. The link's target outside must keep its contents too.
  fs::create_symlink(Dir / "outside", "PROZZ.tmpLINK01");
  fs::create_symlink(Dir / "gone", "PROXX.tmpLINK02");
  fs::create_directory("qe3.tmpDIRDIR");
  Write("qe3.tmpDIRDIR/inside", "theirs");
  ASSERT_EQ(mkfifo("PROXX.tmpFIFO00", 0600), 0);

  std::vector<std::string> Removed = RemoveStaleTempFiles();
  // Sorted so the check does not depend on the order in which the directory is listed.
  std::sort(Removed.begin(), Removed.end());
  EXPECT_EQ(Removed,
            (std::vector<std::string>{"PROXX.tmpb1C2d3", "PRO[-1].tmpAAAAAA", "qe7.tmpZZZZZZ"}));
  EXPECT_EQ(Names(),
            (std::vector<std::string>{"PROLOCK", "PROXX", "PROXX.tmpFIFO00", "PROXX.tmpLINK02",
                                      "PROZZ", "PROZZ.tmpLINK01", "PRO[-1]", "notes.tmp123456",
                                      "qe3.tmpDIRDIR", "qe7", "qe7.tmp12345", "qe99"}));
  EXPECT_EQ(ReadFileBytes((Dir / "outside").string(), true), "theirs");
  EXPECT_EQ(ReadFileBytes("qe3.tmpDIRDIR/inside", true), "theirs");
  // Once the stale files are gone, a second run removes nothing.
  EXPECT_TRUE(RemoveStaleTempFiles().empty()) << "a second start finds nothing more";
}

}  // namespace

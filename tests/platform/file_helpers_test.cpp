// The file helpers: reads that never wait on a FIFO, atomic writes that keep links and close
// what they open even when the disk fails.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/exception.h"
#include "platform/profile.h"
#include "platform/strings.h"

namespace {

class FileHelpersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char Tmpl[] = "/tmp/zorvane-files-XXXXXX";
    ASSERT_NE(mkdtemp(Tmpl), nullptr);
    Dir = Tmpl;
    // a read that blocks fails the test instead of hanging it
    alarm(20);
  }
  void TearDown() override {
    alarm(0);
    FileCalls() = Saved;
    std::filesystem::remove_all(Dir);
  }
  std::string At(const std::string& Name) const { return Dir + "/" + Name; }
  static std::string Read(const std::string& Path) {
    std::ifstream In(Path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(In), {});
  }
  static int OpenDescriptors() {
    int N = 0;
    for ([[maybe_unused]] auto& E : std::filesystem::directory_iterator("/proc/self/fd")) ++N;
    return N;
  }
  int Entries() const {
    int N = 0;
    for ([[maybe_unused]] auto& E : std::filesystem::directory_iterator(Dir)) ++N;
    return N;
  }

  std::string Dir;
  TFileCalls Saved = FileCalls();
};

TEST_F(FileHelpersTest, FailingSyncClosesTheFileAndKeepsTheOldOne) {
  const std::string Path = At("PROZZ");
  WriteFileAtomic(Path, "old\r\n");
  FileCalls().Fsync = [](int) {
    errno = EIO;
    return -1;
  };
  const int Before = OpenDescriptors();
  // a disk that keeps failing: far more backups than a process may have descriptors left
  for (int I = 0; I < 300; ++I) {
    try {
      WriteFileAtomic(Path, "new\r\n");
      FAIL() << "a failed sync was reported as success";
    } catch (const EFileError& E) {
      EXPECT_EQ(E.ErrorCode(), EIO);
      ASSERT_NE(std::string(E.what()).find(Path), std::string::npos) << E.what();
    }
  }
  EXPECT_EQ(OpenDescriptors(), Before);
  EXPECT_EQ(Read(Path), "old\r\n");
  EXPECT_EQ(Entries(), 1) << "no temporary file left";
}

TEST_F(FileHelpersTest, OnlyRegularFilesAreRead) {
  mkfifo(At("fifo").c_str(), 0600);
  mkdir(At("dir").c_str(), 0700);
  std::ofstream(At("real"), std::ios::binary) << "bytes";
  symlink("real", At("link").c_str());
  struct {
    const char* Name;
    bool FollowLinks;
    const char* Bytes;  // nullptr: refused
    int ErrorCode;
  } Cases[] = {
      {"real", true, "bytes", 0}, {"link", true, "bytes", 0}, {"link", false, nullptr, ELOOP},
      {"fifo", true, nullptr, 0}, {"dir", true, nullptr, 0},  {"missing", true, nullptr, ENOENT},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(std::string(C.Name) + (C.FollowLinks ? "" : ", links not followed"));
    if (C.Bytes) {
      EXPECT_EQ(ReadFileBytes(At(C.Name), C.FollowLinks), C.Bytes);
      EXPECT_NO_THROW(CheckReadableFile(At(C.Name), C.FollowLinks));
      continue;
    }
    for (int Way = 0; Way < 2; ++Way) {
      try {
        if (Way == 0)
          ReadFileBytes(At(C.Name), C.FollowLinks);
        else
          CheckReadableFile(At(C.Name), C.FollowLinks);
        ADD_FAILURE() << "read";
      } catch (const EFileError& E) {
        EXPECT_EQ(E.ErrorCode(), C.ErrorCode);
        EXPECT_NE(std::string(E.what()).find(At(C.Name)), std::string::npos) << E.what();
      }
    }
  }
}

TEST_F(FileHelpersTest, SettingsFileThatIsAFifoReadsAsDefaultsAndIsNotReplaced) {
  const std::string Ini = At("velk.ini");
  mkfifo(Ini.c_str(), 0600);
  EXPECT_EQ(ReadProfileString("BOOL", "BOOL2", "1", Ini), "1");
  EXPECT_THROW(WriteProfileString("BOOL", "BOOL2", "0", Ini), EFileError);
  struct stat St {};
  ASSERT_EQ(lstat(Ini.c_str(), &St), 0);
  EXPECT_TRUE(S_ISFIFO(St.st_mode));
}

TEST_F(FileHelpersTest, WritesThroughALinkKeepTheLink) {
  mkdir(At("synced").c_str(), 0700);
  mkdir(At("work").c_str(), 0700);
  std::ofstream(At("synced/PROXX"), std::ios::binary) << "old";
  chmod(At("synced/PROXX").c_str(), 0640);
  ASSERT_EQ(symlink("../synced/PROXX", At("work/PROXX").c_str()), 0);
  WriteFileAtomic(At("work/PROXX"), "new");
  struct stat St {};
  ASSERT_EQ(lstat(At("work/PROXX").c_str(), &St), 0);
  EXPECT_TRUE(S_ISLNK(St.st_mode));
  EXPECT_EQ(Read(At("synced/PROXX")), "new");
  ASSERT_EQ(stat(At("synced/PROXX").c_str(), &St), 0);
  EXPECT_EQ(St.st_mode & 0777, 0640u) << "the target keeps its permissions";
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(At("synced")), {}), 1);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(At("work")), {}), 1);
}

}  // namespace

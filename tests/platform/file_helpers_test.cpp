// The file helpers: reads that never wait on a FIFO, atomic writes that keep links, refuse
// links planted by others, make private files and close what they open even when the disk
// fails.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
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

// The second sync of a write is the directory's: a failure there means the new name may not
// survive a crash, and is told; a file system that cannot sync directories at all is not.
TEST_F(FileHelpersTest, FailingDirectorySyncIsReported) {
  struct {
    int Error;
    bool Reported;
  } Cases[] = {{EIO, true}, {ENOSPC, true}, {EINVAL, false}};
  const std::string Path = At("PROXX");
  for (const auto& C : Cases) {
    SCOPED_TRACE(std::strerror(C.Error));
    static int Error, Syncs;
    Error = C.Error;
    Syncs = 0;
    FileCalls().Fsync = [](int Fd) {
      if (++Syncs < 2) return ::fsync(Fd);
      errno = Error;
      return -1;
    };
    if (C.Reported) {
      try {
        WriteFileAtomic(Path, "x\r\n");
        ADD_FAILURE() << "not reported";
      } catch (const EFileError& E) {
        EXPECT_EQ(E.ErrorCode(), C.Error);
      }
    } else {
      EXPECT_NO_THROW(WriteFileAtomic(Path, "x\r\n"));
    }
    EXPECT_EQ(Syncs, 2);
    EXPECT_EQ(Read(Path), "x\r\n") << "renamed all the same";
  }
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

TEST_F(FileHelpersTest, NewFilesArePrivateAndReplacedOnesKeepTheirPermissions) {
  for (mode_t Mask : {mode_t{022}, mode_t{0}, mode_t{077}}) {
    SCOPED_TRACE("umask " + std::to_string(Mask));
    const mode_t OldMask = umask(Mask);
    std::filesystem::remove(At("PROZZ"));
    WriteFileAtomic(At("PROZZ"), "new\r\n");
    struct stat St {};
    ASSERT_EQ(stat(At("PROZZ").c_str(), &St), 0);
    EXPECT_EQ(St.st_mode & 07777, 0600u);
    // a file the person opened up keeps what they chose
    chmod(At("PROZZ").c_str(), 0644);
    WriteFileAtomic(At("PROZZ"), "again\r\n");
    ASSERT_EQ(stat(At("PROZZ").c_str(), &St), 0);
    EXPECT_EQ(St.st_mode & 07777, 0644u);
    umask(OldMask);
  }
}

TEST_F(FileHelpersTest, LinksAreFollowedAsTheKernelWouldInSharedDirectories) {
  const uid_t Me = 1000, Other = 1001, Root = 0;
  const struct {
    uid_t LinkOwner, DirOwner;
    mode_t DirMode;
    bool Followed;
  } Cases[] = {
      {Me, Root, 01777, true},      // my own link in /tmp
      {Other, Root, 01777, false},  // planted in /tmp by another user
      {Root, Root, 01777, true},    // the directory's owner's
      {Other, Me, 01777, false},
      {Other, Other, 01777, true},  // the other user's own shared directory
      {Other, Root, 0777, true},    // not sticky: the other user could replace the file anyway
      {Other, Root, 01775, true},   // not world-writable
      {Other, Me, 0700, true},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(std::to_string(C.LinkOwner) + " in " + std::to_string(C.DirOwner) + "'s " +
                 std::to_string(C.DirMode));
    EXPECT_EQ(MayFollowLink(C.LinkOwner, C.DirOwner, S_IFDIR | C.DirMode, Me), C.Followed);
  }
}

// A state file's name in a shared sticky directory, made a link by another user, must not
// let a write replace the file it points to; the person's own links keep working.
TEST_F(FileHelpersTest, LinksPlantedByAnotherUserAreNotWrittenThrough) {
  const uid_t Other = geteuid() == 65534 ? 65533 : 65534;
  if (geteuid() != 0)
    GTEST_SKIP() << "only root can give a link to another user; the install tests plant them "
                    "as a second user";
  mkdir(At("shared").c_str(), 0700);
  chmod(At("shared").c_str(), 01777);
  mkdir(At("home").c_str(), 0700);
  std::ofstream(At("home/.bashrc"), std::ios::binary) << "mine";
  const struct {
    const char* Name;  // in shared/
    const char* Target;
    const char* Via;  // a second link on the way, planted too, or nullptr
    bool Planted;
  } Cases[] = {
      {"PROZZ", "../home/.bashrc", nullptr, true},
      {"PROXX", "via", "../home/.bashrc", true},  // my link, then a planted one
      {"PRO[-1]", "../home/.bashrc", nullptr, false},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    const std::string Name = At("shared/") + C.Name;
    if (C.Via) {
      ASSERT_EQ(symlink(C.Via, At("shared/via").c_str()), 0);
      ASSERT_EQ(lchown(At("shared/via").c_str(), Other, Other), 0);
      ASSERT_EQ(symlink(C.Target, Name.c_str()), 0);
    } else {
      ASSERT_EQ(symlink(C.Target, Name.c_str()), 0);
      if (C.Planted) {
        ASSERT_EQ(lchown(Name.c_str(), Other, Other), 0);
      }
    }
    if (C.Planted) {
      try {
        WriteFileAtomic(Name, "state");
        ADD_FAILURE() << "written through a planted link";
      } catch (const EFileError& E) {
        EXPECT_EQ(E.ErrorCode(), EACCES);
        EXPECT_NE(std::string(E.what()).find(Name), std::string::npos) << E.what();
      }
      EXPECT_EQ(Read(At("home/.bashrc")), "mine");
    } else {
      WriteFileAtomic(Name, "state");
      EXPECT_EQ(Read(At("home/.bashrc")), "state");
    }
    struct stat St {};
    ASSERT_EQ(lstat(Name.c_str(), &St), 0);
    EXPECT_TRUE(S_ISLNK(St.st_mode)) << "the link is left as it was";
    std::filesystem::remove(At("shared/via"));
    std::filesystem::remove(Name);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(At("shared")), {}), 0)
        << "no temporary file left";
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(At("home")), {}), 1);
  }
}

}  // namespace

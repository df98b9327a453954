// The per-directory lock: one holder at a time, a crashed holder's lock goes with it, and a
// refused second start changes no file.
#include "app/instance_lock.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace {

// Each test runs inside a new empty directory that is made the working directory. TearDown
// switches back to the old directory before removing the new one, so the process is never left
// sitting in a deleted directory.
class InstanceLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X's in place, so the template must be a writable array and not a
    // string literal.
    char Tmpl[] = "/tmp/zorvane-lockXXXXXX";
    ASSERT_NE(mkdtemp(Tmpl), nullptr);
    Dir = Tmpl;
    OldDir = std::filesystem::current_path();
    std::filesystem::current_path(Dir);
  }
  void TearDown() override {
    std::filesystem::current_path(OldDir);
    std::filesystem::remove_all(Dir);
  }
  std::filesystem::path Dir, OldDir;
};

TEST_F(InstanceLockTest, OneHolderAtATimeAndTheSecondTouchesNothing) {
  // With the umask at zero, the 0600 checked below is the mode the lock code itself asks for, not
  // one narrowed by the caller's umask. The old mask is put back once the lock exists.
  const mode_t OldMask = umask(0);
  auto First = std::make_unique<TInstanceLock>();
  ASSERT_TRUE(First->Acquired());
  EXPECT_TRUE(First->Problem().empty());
  struct stat Before {};
  umask(OldMask);
  ASSERT_EQ(stat(kLockFile, &Before), 0);
  {
    TInstanceLock Second;  // another open file description conflicts, even in one process
    EXPECT_FALSE(Second.Acquired());
  }
  // no other user may open the lock and so keep its owner from starting
  EXPECT_EQ(Before.st_mode & 07777, 0600u);
  struct stat After {};
  ASSERT_EQ(stat(kLockFile, &After), 0);
  EXPECT_EQ(After.st_size, 0);
  // A size of 0 and a modification time equal to the nanosecond show that the refused second start
  // neither wrote to nor truncated the file.
  EXPECT_EQ(After.st_mtim.tv_nsec, Before.st_mtim.tv_nsec);
  EXPECT_EQ(After.st_mtim.tv_sec, Before.st_mtim.tv_sec);
  First.reset();
  EXPECT_TRUE(TInstanceLock().Acquired()) << "the lock goes with its holder";
}

// The child takes the lock, reports through the pipe, then waits in pause() until SIGKILL. It
// never runs its destructors, so only the process's death can free the lock.
TEST_F(InstanceLockTest, KilledHolderLeavesTheLockFree) {
  int Ready[2];
  ASSERT_EQ(pipe(Ready), 0);
  pid_t Child = fork();
  ASSERT_GE(Child, 0);
  if (Child == 0) {
    TInstanceLock Lock;
    char C = Lock.Acquired() ? 'y' : 'n';
    if (write(Ready[1], &C, 1) != 1) _exit(1);
    pause();
    _exit(0);
  }
  close(Ready[1]);
  char C = 0;
  // This blocks until the child has tried the lock, so the parent's check below runs while the
  // child holds it.
  ASSERT_EQ(read(Ready[0], &C, 1), 1);
  close(Ready[0]);
  EXPECT_EQ(C, 'y');
  EXPECT_FALSE(TInstanceLock().Acquired());
  kill(Child, SIGKILL);
  int Status = 0;
  // Reaping the child first means its descriptors are closed before the lock is tried again.
  waitpid(Child, &Status, 0);
  EXPECT_TRUE(TInstanceLock().Acquired());
}

// Each case leaves a different kind of file under kLockFile. Problem says whether the lock should
// report one, yet a lock is acquired in every case.
TEST_F(InstanceLockTest, LockFilesThatAreNotPlainWritableFiles) {
  struct TCase {
    const char* Name;
    void (*Make)();
    bool Problem;
  } Cases[] = {
      {"read-only file still locks",
       [] {
         std::ofstream(kLockFile) << "";
         chmod(kLockFile, 0444);
       },
       false},
      {"a link is not followed", [] { symlink("elsewhere", kLockFile); }, true},
      {"a FIFO does not hang", [] { mkfifo(kLockFile, 0600); }, false},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    std::filesystem::remove(kLockFile);
    C.Make();
    TInstanceLock Lock;
    EXPECT_TRUE(Lock.Acquired());
    EXPECT_EQ(!Lock.Problem().empty(), C.Problem) << Lock.Problem();
    // Only where no problem is reported must a second lock be refused.
    if (!C.Problem) {
      EXPECT_FALSE(TInstanceLock().Acquired());
    }
  }
  // The link's target must not have been created through the link.
  EXPECT_FALSE(std::filesystem::exists("elsewhere"));
}

}  // namespace

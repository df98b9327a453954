// The per-directory lock file: flock on "PROLOCK", taken before any state file is read.
#include "app/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

const char* const kLockFile = "PROLOCK";
const char* const kMsgAlreadyRunning = "Zorvane はこのディレクトリですでに起動しています";

TInstanceLock::TInstanceLock(const std::string& Name) {
  // O_NONBLOCK: a FIFO put under the name must not hang the start; O_NOFOLLOW: a link
  // must not make us create a file elsewhere
  const int Flags = O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW;
  // 0600: a lock another user could open would let them keep us from starting
  FFd = open(Name.c_str(), O_RDWR | O_CREAT | Flags, 0600);
  // a lock needs no right to write: a read-only lock file still keeps a second one out
  if (FFd < 0 && (errno == EACCES || errno == EROFS)) FFd = open(Name.c_str(), O_RDONLY | Flags);
  if (FFd < 0) {
    FProblem = Name + ": " + std::strerror(errno);
    return;
  }
  while (flock(FFd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno == EWOULDBLOCK) {
      FAcquired = false;
    } else {
      FProblem = Name + ": " + std::strerror(errno);
    }
    close(FFd);
    FFd = -1;
    return;
  }
}

TInstanceLock::~TInstanceLock() {
  if (FFd >= 0) close(FFd);  // closing the last descriptor lets the lock go
}

// One Zorvane per directory: an advisory lock on a file in the current directory, held for
// the whole run and let go by the system when the process ends, crashed or not.
#pragma once

#include <string>

// The lock file, in the current directory.
extern const char* const kLockFile;  // "PROLOCK"
// What a second Zorvane in the same directory says before it leaves.
extern const char* const kMsgAlreadyRunning;

class TInstanceLock {
 public:
  // Takes the lock on Name without waiting. Nothing is read and, when another process holds
  // the lock, nothing is written: the file is only created when it is not there yet.
  explicit TInstanceLock(const std::string& Name = kLockFile);
  TInstanceLock(const TInstanceLock&) = delete;
  TInstanceLock& operator=(const TInstanceLock&) = delete;
  ~TInstanceLock();

  // False only when another process holds the lock. A directory where the lock file can be
  // neither made nor opened (read-only, no right to) cannot be shared by two writers
  // either, so the run goes on without it.
  bool Acquired() const { return FAcquired; }
  // Why the lock could not be opened, empty when it was (told on standard error).
  const std::string& Problem() const { return FProblem; }

 private:
  int FFd = -1;
  bool FAcquired = true;
  std::string FProblem;
};

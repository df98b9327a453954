// The file a fuzz target writes its input to before handing the name to a loader: one per
// process, so parallel fuzzing jobs do not share it, and in memory when /dev/shm is there.
#pragma once

#include <unistd.h>

#include <string>

inline const std::string& ScratchFilePath() {
  // removed when the process ends, so fuzzing runs leave nothing behind in shared memory
  struct TScratchFile {
    std::string Path = (access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") +
                       std::string("/zorvane-fuzz-") + std::to_string(getpid());
    ~TScratchFile() { unlink(Path.c_str()); }
  };
  static const TScratchFile Scratch;
  return Scratch.Path;
}

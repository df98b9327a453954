// Reading a text file for the editor: an open file, closed on every way out.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/exception.h"

// An open file, closed on every way out.
class TFileReader {
 public:
  explicit TFileReader(const std::string& FileName) : FName(FileName) {
    FFd = ::open(FileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (FFd < 0) throw EFileError("ファイル " + FName + " を開けません: " + std::strerror(errno));
  }
  TFileReader(const TFileReader&) = delete;
  TFileReader& operator=(const TFileReader&) = delete;
  ~TFileReader() { ::close(FFd); }

  // Fills Buf with up to Size bytes; fewer only at the end of the file.
  size_t Read(char* Buf, size_t Size) {
    size_t Got = 0;
    while (Got < Size) {
      ssize_t N = ::read(FFd, Buf + Got, Size - Got);
      if (N < 0) {
        if (errno == EINTR) continue;
        throw EFileError("ファイル " + FName + " を読めません: " + std::strerror(errno));
      }
      if (N == 0) break;
      Got += static_cast<size_t>(N);
    }
    return Got;
  }

  // The size of a plain file; 0 for anything else (a pipe, a device), which is read to its end.
  size_t Size() {
    struct stat St;
    if (::fstat(FFd, &St) != 0)
      throw EFileError("ファイル " + FName + " を読めません: " + std::strerror(errno));
    return S_ISREG(St.st_mode) && St.st_size > 0 ? static_cast<size_t>(St.st_size) : 0;
  }

 private:
  std::string FName;
  int FFd;
};

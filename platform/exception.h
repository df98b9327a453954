// The error type every Zorvane component raises; the error box shows its message.
#pragma once

#include <exception>
#include <string>

class Exception : public std::exception {
 public:
  explicit Exception(std::string Message) : FMessage(std::move(Message)) {}
  const char* what() const noexcept override { return FMessage.c_str(); }
  const std::string& Message() const { return FMessage; }

 private:
  std::string FMessage;
};

// A string list index outside its bounds.
class EStringListError : public Exception {
 public:
  using Exception::Exception;
};

// A file that could not be opened, read or written; the message names the file. ErrorCode is
// the system's error number when there is one (ENOENT tells a missing file), else 0.
class EFileError : public Exception {
 public:
  explicit EFileError(std::string Message, int ErrorCode = 0)
      : Exception(std::move(Message)), FErrorCode(ErrorCode) {}
  int ErrorCode() const { return FErrorCode; }

 private:
  int FErrorCode;
};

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

// A file that could not be opened, read or written; the message names the file.
class EFileError : public Exception {
 public:
  using Exception::Exception;
};

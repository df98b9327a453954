// The error box's default (standard error) and its replaceable handler.
#include "platform/error_box.h"

#include <cstdio>

namespace {
// Title and Handler are function-local statics, built on first use, even from another file's
// static initialization.
std::string& Title() {
  static std::string T;
  return T;
}
TErrorBoxHandler& Handler() {
  static TErrorBoxHandler H;
  return H;
}
}  // namespace

const std::string& ApplicationTitle() { return Title(); }
void SetApplicationTitle(const std::string& T) { Title() = T; }
void SetErrorBoxHandler(TErrorBoxHandler H) { Handler() = std::move(H); }

void ShowErrorBox(const std::exception& E) {
  // An empty handler, the default, writes to standard error instead.
  if (Handler()) {
    Handler()(Title(), E.what());
  } else {
    std::fprintf(stderr, "%s: %s\n", Title().c_str(), E.what());
  }
}

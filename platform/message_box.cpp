// The message box's replaceable handler and its standard-error fallback.
#include "platform/message_box.h"

#include <cstdio>

namespace {
TMessageBoxHandler& Handler() {
  static TMessageBoxHandler H;
  return H;
}
}  // namespace

void ShowMessageBox(const std::string& Text) {
  if (Handler()) {
    Handler()(Text);
  } else {
    std::fprintf(stderr, "%s\n", Text.c_str());
  }
}

TMessageBoxHandler SetMessageBoxHandler(TMessageBoxHandler H) {
  TMessageBoxHandler Old = std::move(Handler());
  Handler() = std::move(H);
  return Old;
}

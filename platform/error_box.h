// Where an exception that escapes a handler goes: the error box, and the program goes on.
#pragma once

#include <exception>
#include <functional>
#include <string>

// The title shown as the error box's caption (the application title).
const std::string& ApplicationTitle();
void SetApplicationTitle(const std::string& Title);

// The error box. Without a window system it writes the message to standard error; the Qt
// layer installs a real box, and tests install a recorder.
using TErrorBoxHandler = std::function<void(const std::string& Caption, const std::string& Message)>;
void SetErrorBoxHandler(TErrorBoxHandler Handler);
void ShowErrorBox(const std::exception& E);

// Runs a handler; an exception escaping it is shown in the error box and not rethrown.
template <typename F>
void Dispatch(F&& Handler) {
  try {
    Handler();
  } catch (const std::exception& E) {
    ShowErrorBox(E);
  }
}

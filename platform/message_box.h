// The program's message box: empty caption, the text, one OK button, owned by the main window.
#pragma once

#include <functional>
#include <string>

// Shows Text and returns when the box is closed. Without a handler (no window system) the
// text goes to standard error; the Qt layer installs a modal box, tests a recorder.
void ShowMessageBox(const std::string& Text);

using TMessageBoxHandler = std::function<void(const std::string& Text)>;
// Installs Handler and answers the one it replaces, so a test can put it back.
TMessageBoxHandler SetMessageBoxHandler(TMessageBoxHandler Handler);

// Where the running program and the user's configuration live on this system.
#pragma once

#include <string>

// The resolved path of the running executable ("" when the system will not say).
std::string ExecutableFileName();

// The directory of the running executable, with its trailing "/" ("" when unknown).
std::string ExecutableDirectory();

// The user's configuration directory, without a trailing "/": $XDG_CONFIG_HOME when it is an
// absolute path, else ~/.config. It plays the part of the system directory that settings
// files named without a directory go to.
std::string WindowsDirectory();

// Where the settings file lives: beside the executable, or in the user's configuration
// directory when the executable sits where its user cannot write (an installed program).
#pragma once

#include <string>

// The settings file's name for a program in ExeDirectory (with its trailing "/"): "velk.ini"
// (found beside the executable) while that directory can be written, else the absolute path
// of velk.ini in ConfigDirectory's "zorvane" folder, whose directory is made here so the
// first write can create the file.
std::string SettingsFileFor(const std::string& ExeDirectory, const std::string& ConfigDirectory);

// The same for the running program and the user's configuration directory.
std::string SettingsFileLocation();

// Choosing the settings file's place.
#include "app/settings_location.h"

#include <sys/stat.h>
#include <unistd.h>

#include "platform/system_paths.h"

namespace {
const char* const kSettingsName = "velk.ini";
}

std::string SettingsFileFor(const std::string& ExeDirectory, const std::string& ConfigDirectory) {
  // an unknown executable directory keeps the old rule: the settings component decides
  if (ExeDirectory.empty() || access(ExeDirectory.c_str(), W_OK) == 0) return kSettingsName;
  const std::string Dir = ConfigDirectory + "/zorvane";
  // the configuration directory itself may not exist yet on a fresh account
  mkdir(ConfigDirectory.c_str(), 0700);
  mkdir(Dir.c_str(), 0700);
  return Dir + "/" + kSettingsName;
}

std::string SettingsFileLocation() {
  return SettingsFileFor(ExecutableDirectory(), WindowsDirectory());
}

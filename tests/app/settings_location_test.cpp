// The settings file stays beside a writable executable and moves to the user's
// configuration directory otherwise.
#include "app/settings_location.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "tests/settings/test_files.h"

namespace {
bool IsDirectory(const std::string& Path) {
  struct stat St {};
  return stat(Path.c_str(), &St) == 0 && S_ISDIR(St.st_mode);
}
}  // namespace

TEST(SettingsLocation, BesideAWritableExecutable) {
  const TTempDir Temp;
  const std::string& Dir = Temp.Path();
  EXPECT_EQ(SettingsFileFor(Dir + "/", Dir + "/config"), "velk.ini");
  EXPECT_FALSE(IsDirectory(Dir + "/config")) << "nothing is made for a writable executable";
}

TEST(SettingsLocation, InTheConfigurationDirectoryOtherwise) {
  // A directory that cannot be written (here: one that is gone; an installed /usr/bin for
  // its user, which the install test covers as an unprivileged user).
  const TTempDir Temp;
  const std::string& Dir = Temp.Path();
  const std::string Config = Dir + "/fresh-config";
  EXPECT_EQ(SettingsFileFor(Dir + "/gone/", Config), Config + "/zorvane/velk.ini");
  EXPECT_TRUE(IsDirectory(Config + "/zorvane"));
  // a second start finds the directory there and gives the same file
  EXPECT_EQ(SettingsFileFor(Dir + "/gone/", Config), Config + "/zorvane/velk.ini");
}

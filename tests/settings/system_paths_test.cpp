// Where the executable and the configuration directory are found.
#include "platform/system_paths.h"

#include <gtest/gtest.h>

#include "test_files.h"

namespace {

// The path must be absolute and end in this test binary's name. ExecutableDirectory() must end in
// '/', since appending the name alone rebuilds Exe.
TEST(SystemPathsTest, ExecutableIsThisTestProgram) {
  const std::string Exe = ExecutableFileName();
  ASSERT_FALSE(Exe.empty());
  EXPECT_EQ(Exe[0], '/');
  EXPECT_EQ(Exe.substr(Exe.rfind('/') + 1), "settings_tests");
  EXPECT_EQ(ExecutableDirectory() + "settings_tests", Exe);
}

// Trailing slashes are dropped. A relative or empty XDG_CONFIG_HOME falls back to HOME plus
// "/.config" without doubling a slash, so HOME "/" gives "/.config".
TEST(SystemPathsTest, ConfigurationDirectoryFollowsTheEnvironment) {
  const struct {
    const char* Xdg;
    const char* Home;
    std::string Expected;
  } Cases[] = {
      {"/x/conf", "/home/u", "/x/conf"},
      {"/x/conf//", "/home/u", "/x/conf"},
      {"relative/conf", "/home/u", "/home/u/.config"},
      {"", "/home/u/", "/home/u/.config"},
      {nullptr, "/home/u", "/home/u/.config"},
      {nullptr, "/", "/.config"},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Expected);
    // A null value unsets the variable. Both overrides end with each iteration, which restores the
    // previous environment.
    TEnvOverride Xdg("XDG_CONFIG_HOME", C.Xdg);
    TEnvOverride Home("HOME", C.Home);
    EXPECT_EQ(WindowsDirectory(), C.Expected);
  }
}

}  // namespace

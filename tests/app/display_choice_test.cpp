// The platform choice before start: X11 on a Wayland desktop whenever an X display is at
// hand, so the clipboard watch can read what other programs copy.
#include "app/display_choice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

class DisplayChoiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (auto& V : Vars) {
      const char* Now = std::getenv(V.Name);
      V.Had = Now != nullptr;
      if (Now) V.Old = Now;
    }
  }
  void TearDown() override {
    for (auto& V : Vars) V.Had ? setenv(V.Name, V.Old.c_str(), 1) : unsetenv(V.Name);
  }
  static void Put(const char* Name, const char* Value) {
    *Value ? setenv(Name, Value, 1) : unsetenv(Name);
  }

  struct {
    const char* Name;
    bool Had;
    std::string Old;
  } Vars[3] = {
      {"WAYLAND_DISPLAY", false, ""}, {"DISPLAY", false, ""}, {"QT_QPA_PLATFORM", false, ""}};
};

TEST_F(DisplayChoiceTest, WaylandWithAnXServerChoosesX11) {
  struct {
    const char* Wayland;
    const char* Display;
    const char* Platform;
    bool WatchSees;
    const char* PlatformAfter;
  } Cases[] = {
      {"wayland-0", "otherhost:0", "", true, "xcb"},
      {"wayland-0", "", "", false, ""},
      {"wayland-0", ":987654", "", false, ""},                   // no such local display
      {"wayland-0", "otherhost:0", "wayland", true, "wayland"},  // the user's choice stands
      {"", ":987654", "", true, ""},                             // not Wayland at all
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(std::string(C.Wayland) + " | " + C.Display + " | " + C.Platform);
    Put("WAYLAND_DISPLAY", C.Wayland);
    Put("DISPLAY", C.Display);
    Put("QT_QPA_PLATFORM", C.Platform);
    EXPECT_EQ(PreferX11ForTheClipboard(), C.WatchSees);
    const char* After = std::getenv("QT_QPA_PLATFORM");
    EXPECT_EQ(std::string(After ? After : ""), C.PlatformAfter);
    EXPECT_TRUE(DisplayAvailable() || !*C.Wayland);
  }
}

}  // namespace

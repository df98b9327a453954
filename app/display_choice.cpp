// The display checks and the platform choice made before the application object exists.
#include "app/display_choice.h"

#include <sys/stat.h>

#include <cstdlib>
#include <string>

namespace {
bool Set(const char* Name) {
  const char* V = std::getenv(Name);
  return V && *V;
}
}  // namespace

bool XDisplayAvailable() {
  const char* X = std::getenv("DISPLAY");
  if (!X || !*X) return false;
  // A local X display (":N" or ":N.S") has its socket in /tmp/.X11-unix.
  const std::string D = X;
  if (D[0] != ':') return true;
  const std::string Number =
      D.substr(1, D.find('.') == std::string::npos ? std::string::npos : D.find('.') - 1);
  struct stat St {};
  return stat(("/tmp/.X11-unix/X" + Number).c_str(), &St) == 0;
}

bool DisplayAvailable() {
  return Set("QT_QPA_PLATFORM") || Set("WAYLAND_DISPLAY") || XDisplayAvailable();
}

bool PreferX11ForTheClipboard() {
  // On a Wayland desktop a window can read the clipboard only while it has the focus, which
  // would leave the clipboard watch blind. Through the desktop's X server (XWayland) the
  // clipboard is kept in step with the Wayland one and can be read at any time.
  if (Set("QT_QPA_PLATFORM") || !Set("WAYLAND_DISPLAY")) return true;
  if (!XDisplayAvailable()) return false;
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  return true;
}

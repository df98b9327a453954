// The executable's path from /proc and the configuration directory from the environment.
#include "platform/system_paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

std::string ExecutableFileName() {
  std::vector<char> Buf(4096);
  for (;;) {
    ssize_t N = readlink("/proc/self/exe", Buf.data(), Buf.size());
    if (N < 0) return "";
    if (static_cast<size_t>(N) < Buf.size()) return std::string(Buf.data(), static_cast<size_t>(N));
    Buf.resize(Buf.size() * 2);  // the path may have been cut: try again with more room
  }
}

std::string ExecutableDirectory() {
  std::string Exe = ExecutableFileName();
  auto Slash = Exe.rfind('/');
  return Slash == std::string::npos ? std::string() : Exe.substr(0, Slash + 1);
}

namespace {
std::string WithoutTrailingSlash(std::string Dir) {
  while (Dir.size() > 1 && Dir.back() == '/') Dir.pop_back();
  return Dir;
}
}  // namespace

std::string WindowsDirectory() {
  const char* Xdg = std::getenv("XDG_CONFIG_HOME");
  if (Xdg && Xdg[0] == '/') return WithoutTrailingSlash(Xdg);  // a relative value is ignored
  std::string Home;
  if (const char* H = std::getenv("HOME"); H && H[0]) {
    Home = H;
  } else if (const passwd* Pw = getpwuid(getuid()); Pw && Pw->pw_dir) {
    Home = Pw->pw_dir;
  }
  if (Home.empty()) return ".config";
  Home = WithoutTrailingSlash(Home);
  return Home == "/" ? "/.config" : Home + "/.config";
}

// Removing the temporary files of atomic writes that a kill cut short.
#include "app/stale_temp_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string_view>

#include "app/page_store.h"

namespace {

constexpr std::string_view kTempInfix = ".tmp";
constexpr size_t kTempSuffixChars = 6;  // what mkstemp puts in place of "XXXXXX"

// mkstemp's letters, in every locale
bool IsAsciiLetterOrDigit(char C) {
  return (C >= '0' && C <= '9') || (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z');
}

}  // namespace

bool IsStaleTempFileName(const std::string& Name) {
  const size_t At = Name.rfind(kTempInfix);
  const size_t Suffix = At + kTempInfix.size();
  if (At == std::string::npos || Name.size() != Suffix + kTempSuffixChars) return false;
  for (size_t I = Suffix; I < Name.size(); ++I)
    if (!IsAsciiLetterOrDigit(Name[I])) return false;
  const std::string Base = Name.substr(0, At);
  return Base == kCurrentPageFile || Base == kIndexFile || Base == kTitleFile ||
         IsPageFileName(Base);
}

std::vector<std::string> RemoveStaleTempFiles() {
  std::vector<std::string> Removed;
  DIR* Dir = opendir(".");
  if (!Dir) return Removed;  // reading the state files will tell what is wrong here
  const int Fd = dirfd(Dir);
  while (const dirent* Entry = readdir(Dir)) {
    const std::string Name = Entry->d_name;
    if (!IsStaleTempFileName(Name)) continue;
    // lstat, not stat: a link of such a name is not ours, whatever it points to
    struct stat St {};
    if (fstatat(Fd, Name.c_str(), &St, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(St.st_mode)) continue;
    // unlinkat never follows a link and refuses a directory, should one take the name
    // between the look and the removal
    if (unlinkat(Fd, Name.c_str(), 0) == 0) Removed.push_back(Name);
  }
  closedir(Dir);
  return Removed;
}

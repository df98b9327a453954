// Decoding a uri-list without going through Unicode, so names that are not UTF-8 survive.
#include "platform/file_uris.h"

#include <cctype>

namespace {

int HexValue(char C) {
  if (C >= '0' && C <= '9') return C - '0';
  if (C >= 'a' && C <= 'f') return C - 'a' + 10;
  if (C >= 'A' && C <= 'F') return C - 'A' + 10;
  return -1;
}

bool StartsWithNoCase(const std::string& S, const char* Prefix) {
  size_t I = 0;
  for (; Prefix[I]; ++I)
    if (I >= S.size() || std::tolower(static_cast<unsigned char>(S[I])) != Prefix[I]) return false;
  return true;
}

// The file name of one URI, or empty when it is not a local file.
std::string LocalFile(const std::string& Uri, const std::string& ThisHost) {
  if (!StartsWithNoCase(Uri, "file:")) return "";
  std::string Rest = Uri.substr(5);
  if (Rest.compare(0, 2, "//") == 0) {
    const size_t Slash = Rest.find('/', 2);
    if (Slash == std::string::npos) return "";
    const std::string Host = Rest.substr(2, Slash - 2);
    if (!Host.empty() && Host != "localhost" && Host != ThisHost) return "";
    Rest = Rest.substr(Slash);
  }
  if (Rest.empty() || Rest[0] != '/') return "";
  // a query or fragment is not part of a file name
  const size_t Cut = Rest.find_first_of("?#");
  if (Cut != std::string::npos) Rest.resize(Cut);
  std::string Name;
  for (size_t I = 0; I < Rest.size(); ++I) {
    if (Rest[I] == '%' && I + 2 < Rest.size() && HexValue(Rest[I + 1]) >= 0 &&
        HexValue(Rest[I + 2]) >= 0) {
      Name += static_cast<char>(HexValue(Rest[I + 1]) * 16 + HexValue(Rest[I + 2]));
      I += 2;
    } else {
      Name += Rest[I];
    }
  }
  if (Name.find('\0') != std::string::npos) return "";
  return Name;
}

}  // namespace

std::vector<std::string> LocalFilesFromUriList(const std::string& UriList,
                                               const std::string& ThisHost) {
  std::vector<std::string> Files;
  size_t Start = 0;
  while (Start < UriList.size()) {
    size_t End = UriList.find_first_of("\r\n", Start);
    if (End == std::string::npos) End = UriList.size();
    std::string Line = UriList.substr(Start, End - Start);
    Start = End + 1;
    // blanks around a URI are not part of it
    while (!Line.empty() && (Line.back() == ' ' || Line.back() == '\t')) Line.pop_back();
    size_t Lead = 0;
    while (Lead < Line.size() && (Line[Lead] == ' ' || Line[Lead] == '\t')) ++Lead;
    Line.erase(0, Lead);
    if (Line.empty() || Line[0] == '#') continue;
    std::string Name = LocalFile(Line, ThisHost);
    if (!Name.empty()) Files.push_back(std::move(Name));
  }
  return Files;
}

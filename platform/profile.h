// The profile functions: "key=value" lines in the sections of INI files, bytes in and bytes out.
#pragma once

#include <string>

// Values are read into a buffer of this size, so at most one byte less comes back.
constexpr int ProfileBufferSize = 1024;

// Where a profile file named without a "/" lives (the user's configuration directory).
std::string ProfileFilePath(const std::string& FileName);

// The value of Key in Section of FileName, or Default when the file, the section or the key
// is missing or the file cannot be read. Section and key names ignore ASCII letter case and
// the first of duplicate sections or keys wins; lines starting with ';' are comments. Blanks
// around the value are removed, then one pair of matching quotes (' or ") around it. Trailing
// blanks of Default are cut. The result holds at most ProfileBufferSize - 1 bytes, cut
// before a double-byte character that would not fit whole.
std::string ReadProfileString(const std::string& Section, const std::string& Key,
                              const std::string& Default, const std::string& FileName);

// Sets Key in Section of FileName to Value, creating the file, the section and the key as
// needed. Every other line is kept as it was; lines end with CR LF. The file is replaced
// atomically, so a failure leaves the old one whole. Raises EFileError naming the file when
// the file cannot be read or written, or when a name or the value cannot be stored (a line
// break anywhere, "]" in the section name, "=" in the key name, an empty name).
void WriteProfileString(const std::string& Section, const std::string& Key,
                        const std::string& Value, const std::string& FileName);

// One settings file: its path and the reads and writes on it. Nothing is cached.
class TIniFile {
 public:
  explicit TIniFile(std::string FileName) : FFileName(std::move(FileName)) {}
  TIniFile(const TIniFile&) = delete;
  TIniFile& operator=(const TIniFile&) = delete;

  const std::string& FileName() const { return FFileName; }
  std::string ReadString(const std::string& Section, const std::string& Key,
                         const std::string& Default) const {
    return ReadProfileString(Section, Key, Default, FFileName);
  }
  void WriteString(const std::string& Section, const std::string& Key, const std::string& Value) {
    WriteProfileString(Section, Key, Value, FFileName);
  }

 private:
  std::string FFileName;
};

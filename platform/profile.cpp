// Reading and rewriting INI files line by line, scanning Shift-JIS characters whole.
#include "platform/profile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/codepage.h"
#include "platform/exception.h"
#include "platform/strings.h"
#include "platform/system_paths.h"

namespace {

bool IsBlank(char C) { return C == ' ' || C == '\t'; }

std::string TrimRight(const std::string& S) {
  size_t E = S.size();
  while (E > 0 && IsBlank(S[E - 1])) --E;
  return S.substr(0, E);
}

std::string Trim(const std::string& S) {
  size_t B = 0;
  while (B < S.size() && IsBlank(S[B])) ++B;
  return TrimRight(S.substr(B));
}

// The position of the single-byte character C, never a trail byte that happens to equal it.
size_t FindChar(const std::string& S, char C, size_t From = 0) {
  for (size_t I = From; I < S.size(); ++I) {
    if (S[I] == C) return I;
    if (IsDBCSLeadByte(S[I])) ++I;
  }
  return std::string::npos;
}

// Cuts S to what the read buffer holds, never leaving half a double-byte character.
std::string CutToBuffer(const std::string& S) {
  const size_t Room = ProfileBufferSize - 1;
  if (S.size() <= Room) return S;
  size_t I = 0;
  while (I < Room) {
    size_t Len = IsDBCSLeadByte(S[I]) ? 2 : 1;
    if (I + Len > Room) break;
    I += Len;
  }
  return S.substr(0, I);
}

enum class TLineKind { Other, Section, Key };

struct TLine {
  TLineKind Kind = TLineKind::Other;
  std::string Name;   // section or key name, trimmed
  std::string Value;  // a key's raw value
};

TLine ParseLine(const std::string& Text) {
  TLine L;
  size_t B = 0;
  while (B < Text.size() && IsBlank(Text[B])) ++B;
  if (B == Text.size() || Text[B] == ';') return L;
  if (Text[B] == '[') {
    size_t Close = FindChar(Text, ']', B + 1);
    L.Kind = TLineKind::Section;
    L.Name =
        Trim(Text.substr(B + 1, Close == std::string::npos ? std::string::npos : Close - B - 1));
    return L;
  }
  size_t Eq = FindChar(Text, '=', B);
  if (Eq == std::string::npos) return L;
  L.Kind = TLineKind::Key;
  L.Name = Trim(Text.substr(B, Eq - B));
  L.Value = Text.substr(Eq + 1);
  return L;
}

bool SameName(const std::string& A, const std::string& B) { return CompareTextCp932(A, B) == 0; }

// The value as a reader sees it: blanks off, then one pair of matching quotes.
std::string CleanValue(const std::string& Raw) {
  std::string V = Trim(Raw);
  if (V.size() >= 2 && (V[0] == '"' || V[0] == '\'') && V.back() == V[0])
    V = V.substr(1, V.size() - 2);
  return CutToBuffer(V);
}

bool HasLineBreak(const std::string& S) {
  return S.find('\r') != std::string::npos || S.find('\n') != std::string::npos;
}

[[noreturn]] void WriteFailed(const std::string& Path, const std::string& Why) {
  throw EFileError("ファイル " + Path + " に書き込めません: " + Why);
}

// Names and values that would read back as something else are refused rather than written.
void CheckWritable(const std::string& Path, const std::string& Section, const std::string& Key,
                   const std::string& Value) {
  if (HasLineBreak(Section) || HasLineBreak(Key) || HasLineBreak(Value))
    WriteFailed(Path, "名前か値に改行があります");
  if (Section.empty() || FindChar(Section, ']') != std::string::npos)
    WriteFailed(Path, "セクション名 [" + Section + "] は使えません");
  if (Key.empty() || Key[0] == ';' || Key[0] == '[' || FindChar(Key, '=') != std::string::npos)
    WriteFailed(Path, "キー名 " + Key + " は使えません");
}

}  // namespace

std::string ProfileFilePath(const std::string& FileName) {
  if (FileName.find('/') != std::string::npos) return FileName;
  return WindowsDirectory() + "/" + FileName;
}

std::string ReadProfileString(const std::string& Section, const std::string& Key,
                              const std::string& Default, const std::string& FileName) {
  const std::string Fallback = CutToBuffer(TrimRight(Default));
  if (FileName.empty()) return Fallback;
  std::string Bytes;
  try {
    Bytes = ReadFileBytes(ProfileFilePath(FileName));
  } catch (const EFileError&) {
    return Fallback;  // a missing or unreadable file reads as an empty one
  }
  const std::string WantSection = Trim(Section), WantKey = Trim(Key);
  bool InSection = false;
  for (const std::string& Text : SplitLines(Bytes)) {
    TLine L = ParseLine(Text);
    if (L.Kind == TLineKind::Section) {
      if (InSection) break;  // only the first section of that name counts
      InSection = SameName(L.Name, WantSection);
    } else if (InSection && L.Kind == TLineKind::Key && SameName(L.Name, WantKey)) {
      return CleanValue(L.Value);
    }
  }
  return Fallback;
}

void WriteProfileString(const std::string& Section, const std::string& Key,
                        const std::string& Value, const std::string& FileName) {
  const std::string Path = ProfileFilePath(FileName);
  if (FileName.empty()) WriteFailed(Path, "ファイル名がありません");
  const std::string NewSection = Trim(Section), NewKey = Trim(Key);
  CheckWritable(Path, NewSection, NewKey, Value);

  // An existing file that cannot be read must not be replaced by one holding a single key.
  std::string Old;
  struct stat St {};
  if (stat(Path.c_str(), &St) == 0) {
    Old = ReadFileBytes(Path);
  } else if (errno != ENOENT) {
    WriteFailed(Path, std::strerror(errno));
  }

  std::vector<std::string> Lines = SplitLines(Old);
  const int N = static_cast<int>(Lines.size());
  int Header = -1;
  for (int I = 0; I < N && Header < 0; ++I) {
    TLine L = ParseLine(Lines[I]);
    if (L.Kind == TLineKind::Section && SameName(L.Name, NewSection)) Header = I;
  }
  if (Header < 0) {
    if (!Lines.empty() && !Trim(Lines.back()).empty()) Lines.emplace_back();
    Lines.push_back("[" + NewSection + "]");
    Lines.push_back(NewKey + "=" + Value);
  } else {
    int LastEntry = Header;  // new keys go after the section's last line that is not blank
    bool Replaced = false;   // or a comment, so comments heading the next section stay there
    for (int I = Header + 1; I < N; ++I) {
      TLine L = ParseLine(Lines[I]);
      if (L.Kind == TLineKind::Section) break;
      if (L.Kind == TLineKind::Key && SameName(L.Name, NewKey)) {
        Lines[I] = L.Name + "=" + Value;
        Replaced = true;
        break;
      }
      std::string T = Trim(Lines[I]);
      if (!T.empty() && T[0] != ';') LastEntry = I;
    }
    if (!Replaced) Lines.insert(Lines.begin() + LastEntry + 1, NewKey + "=" + Value);
  }

  std::string Bytes;
  for (const std::string& L : Lines) Bytes += L + "\r\n";
  if (Bytes == Old) return;  // nothing changes: leave the file alone
  WriteFileAtomic(Path, Bytes);
}

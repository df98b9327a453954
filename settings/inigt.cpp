// Where the settings file lies and how each kind of value is written and read back.
#include "settings/inigt.h"

#include <cinttypes>
#include <cstdio>

#include "platform/codepage.h"
#include "platform/exception.h"
#include "platform/system_paths.h"

namespace {

constexpr char DoubleQuote = '"';
constexpr char CornerOpen = '\xA2';   // half-width left corner bracket
constexpr char CornerClose = '\xA3';  // half-width right corner bracket

// A font name keeps at most this many bytes.
constexpr size_t FontNameMax = 255;

// True when Name says where it lies: any "/", ":" or "\" that is not a trail byte.
bool HasDirectoryPart(const std::string& Name) {
  for (size_t I = 0; I < Name.size(); ++I) {
    char C = Name[I];
    if (C == '/' || C == ':' || C == '\\') return true;
    if (IsDBCSLeadByte(C)) ++I;
  }
  return false;
}

// The longest start of S within Max bytes that does not end in half a character.
std::string CutWhole(const std::string& S, size_t Max) {
  size_t I = 0;
  while (I < S.size()) {
    size_t Len = IsDBCSLeadByte(S[I]) ? 2 : 1;
    if (I + Len > Max) break;
    I += Len;
  }
  return S.substr(0, I);
}

int HexDigit(char C) {
  if (C >= '0' && C <= '9') return C - '0';
  if (C >= 'a' && C <= 'f') return C - 'a' + 10;
  if (C >= 'A' && C <= 'F') return C - 'A' + 10;
  return -1;
}

// Decimal with an optional sign, or "$" and hexadecimal digits taken as 32 bits (so
// "$FFFFFFFF" is -1); false for anything else, including values that do not fit.
bool ParseIniInteger(const std::string& Text, int& Value) {
  if (Text.empty()) return false;
  if (Text[0] == '$') {
    if (Text.size() == 1) return false;
    uint64_t V = 0;
    for (size_t I = 1; I < Text.size(); ++I) {
      int D = HexDigit(Text[I]);
      if (D < 0) return false;
      V = V * 16 + static_cast<uint64_t>(D);
      if (V > 0xFFFFFFFFu) return false;
    }
    Value = static_cast<int32_t>(static_cast<uint32_t>(V));
    return true;
  }
  size_t I = 0;
  bool Negative = false;
  if (Text[0] == '+' || Text[0] == '-') {
    Negative = Text[0] == '-';
    I = 1;
  }
  if (I == Text.size()) return false;
  int64_t V = 0;
  for (; I < Text.size(); ++I) {
    if (Text[I] < '0' || Text[I] > '9') return false;
    V = V * 10 + (Text[I] - '0');
    if (V > int64_t{INT32_MAX} + 1) return false;
  }
  if (Negative) V = -V;
  if (V > INT32_MAX || V < INT32_MIN) return false;
  Value = static_cast<int>(V);
  return true;
}

std::string FormatIniHex(int32_t Value) {
  char Buf[16];
  std::snprintf(Buf, sizeof Buf, "0x%08" PRIX32, static_cast<uint32_t>(Value));
  return Buf;
}

// Puts the fence back on every way out of the font reader.
class TFenceKeeper {
 public:
  TFenceKeeper(TIniGTFence& Fence, TIniGTFence Temporary) : FFence(Fence), FSaved(Fence) {
    FFence = Temporary;
  }
  ~TFenceKeeper() { FFence = FSaved; }
  TFenceKeeper(const TFenceKeeper&) = delete;
  TFenceKeeper& operator=(const TFenceKeeper&) = delete;

 private:
  TIniGTFence& FFence;
  TIniGTFence FSaved;
};

}  // namespace

std::string IniNameForExecutable(const std::string& ExeFileName) {
  std::string Name = ExeFileName.substr(ExeFileName.rfind('/') + 1);  // npos + 1 is 0
  auto Dot = Name.rfind('.');
  Name = (Dot == std::string::npos ? Name : Name.substr(0, Dot)) + ".INI";
  // Lower case by whole characters: a trail byte in 'A'..'Z' belongs to a double-byte
  // character and must stay as it is.
  for (size_t I = 0; I < Name.size(); ++I) {
    if (IsDBCSLeadByte(Name[I])) {
      ++I;
    } else if (Name[I] >= 'A' && Name[I] <= 'Z') {
      Name[I] = static_cast<char>(Name[I] + 32);
    }
  }
  if (Name[0] >= 'a' && Name[0] <= 'z') Name[0] = static_cast<char>(Name[0] - 32);
  return Name;
}

TIniGT::TIniGT(TComponent* AOwner) : TComponent(AOwner) {}

TIniGT::~TIniGT() = default;

void TIniGT::SetFileName(const std::string& Value) {
  FFileName = Value;
  FIniFile.reset();
  if (Value.empty()) return;  // no file yet: reads give their defaults, writes fail
  std::string FullPath;
  if (HasDirectoryPart(Value)) {
    FullPath = Value;
  } else {
    switch (FDefaultDir) {
      case ddApplication: FullPath = ExecutableDirectory() + Value; break;
      case ddWindows: FullPath = WindowsDirectory() + "/" + Value; break;
      case ddNone: FullPath = Value; break;  // the profile functions look in WindowsDirectory
    }
  }
  FIniFile = std::make_unique<TIniFile>(FullPath);
}

void TIniGT::SetDefaultDir(TIniGTDefaultDir Value) {
  FDefaultDir = Value;
  SetFileName(FFileName);
}

void TIniGT::SetFence(TIniGTFence Value) {
  // A form designer would warn here before leaving fnVer11Mode; there is none, so there is
  // nothing to warn.
  FFence = Value;
  FFenceUntouched = false;
}

void TIniGT::Loaded() {
  TComponent::Loaded();
  if (FFileName.empty() && !Designing()) {
    std::string Exe = ExecutableFileName();
    if (!Exe.empty()) SetFileName(IniNameForExecutable(Exe));
  }
  if (Designing() && FFenceUntouched) SetFence(fnVer11Mode);
}

std::string TIniGT::ReadString(const std::string& Section, const std::string& Key,
                               const std::string& Default) {
  return ReadProfileString(Section, Key, Default, Path());
}

void TIniGT::WriteString(const std::string& Section, const std::string& Key,
                         const std::string& Value) {
  if (!FIniFile) throw EFileError("設定ファイルの名前が決まっていないので書き込めません");
  FIniFile->WriteString(Section, Key, Value);
}

bool TIniGT::ReadBool(const std::string& Section, const std::string& Key, bool Default) {
  return ReadInteger(Section, Key, Default ? 1 : 0) != 0;
}

void TIniGT::WriteBool(const std::string& Section, const std::string& Key, bool Value) {
  WriteString(Section, Key, Value ? "1" : "0");
}

int TIniGT::ReadInteger(const std::string& Section, const std::string& Key, int Default) {
  std::string S = ReadString(Section, Key, "");
  if (S.size() > 2 && S[0] == '0' && (S[1] == 'x' || S[1] == 'X')) S = "$" + S.substr(2);
  int Value;
  return ParseIniInteger(S, Value) ? Value : Default;
}

void TIniGT::WriteInteger(const std::string& Section, const std::string& Key, int Value) {
  WriteString(Section, Key, std::to_string(Value));
}

int32_t TIniGT::ReadHex(const std::string& Section, const std::string& Key, int32_t Default) {
  std::string S = ReadString(Section, Key, FormatIniHex(Default));
  // The first two characters are skipped whatever they are; up to eight digits follow.
  std::string Digits = S.size() > 2 ? S.substr(2, 8) : std::string();
  int Value;
  return ParseIniInteger("$" + Digits, Value) ? Value : Default;
}

void TIniGT::WriteHex(const std::string& Section, const std::string& Key, int32_t Value) {
  WriteString(Section, Key, FormatIniHex(Value));
}

std::string TIniGT::ReadFencedString(const std::string& Section, const std::string& Key,
                                     const std::string& Default) {
  // The default goes through the file reader fenced, so its blanks survive the trimming.
  std::string Fenced = Default;
  if (FFence == fnDoubleQuote) {
    Fenced = DoubleQuote + Default + DoubleQuote;
  } else if (FFence == fnParenthesis || FFence == fnVer11Mode) {
    Fenced = CornerOpen + Default + CornerClose;
  }
  std::string S = ReadString(Section, Key, Fenced);
  if (S.size() >= 2) {
    bool Quotes = S.front() == DoubleQuote && S.back() == DoubleQuote &&
                  (FFence == fnDoubleQuote || FFence == fnVer11Mode);
    bool Corners = S.front() == CornerOpen && S.back() == CornerClose &&
                   (FFence == fnParenthesis || FFence == fnVer11Mode);
    if (Quotes || Corners) S = S.substr(1, S.size() - 2);
  }
  return S;
}

void TIniGT::ReadFont(const std::string& Section, const std::string& Name, TFont& Font) {
  // Everything is read into a new font first, so Font changes once, at the end.
  TFont Temp;
  {
    TFenceKeeper Keep(FFence, fnVer11Mode);
    Temp.SetName(CutWhole(ReadFencedString(Section, Name + ".Name", Font.Name()), FontNameMax));
  }
  Temp.SetSize(ReadInteger(Section, Name + ".Size", Font.Size()));
  Temp.SetStyle(ReadInteger(Section, Name + ".Style", Font.Style()) & 0xFF);
  Temp.SetColor(ReadHex(Section, Name + ".Color", Font.Color()));
  Font.Assign(Temp);
}

void TIniGT::WriteFont(const std::string& Section, const std::string& Name, const TFont& Font) {
  WriteString(Section, Name + ".Name", Font.Name());
  WriteInteger(Section, Name + ".Size", Font.Size());
  WriteInteger(Section, Name + ".Style", Font.Style());
  WriteHex(Section, Name + ".Color", Font.Color());
}

void TIniGT::ReadPlacement(const std::string& Section, const std::string& Name,
                           TPlaceableWindow& Form) {
  TWindowPlacement P = Form.GetWindowPlacement();
  P.Flags = ReadInteger(Section, Name + ".Flags", P.Flags);
  P.ShowCmd = ReadInteger(Section, Name + ".Show", P.ShowCmd);
  P.MaxPosition.X = ReadInteger(Section, Name + ".MaxX", P.MaxPosition.X);
  P.MaxPosition.Y = ReadInteger(Section, Name + ".MaxY", P.MaxPosition.Y);
  P.NormalPosition.Left = ReadInteger(Section, Name + ".X", P.NormalPosition.Left);
  P.NormalPosition.Top = ReadInteger(Section, Name + ".Y", P.NormalPosition.Top);
  P.NormalPosition.Right = ReadInteger(Section, Name + ".XSize", P.NormalPosition.Right);
  P.NormalPosition.Bottom = ReadInteger(Section, Name + ".YSize", P.NormalPosition.Bottom);
  Form.SetWindowPlacement(P);
}

void TIniGT::WritePlacement(const std::string& Section, const std::string& Name,
                            const TPlaceableWindow& Form) {
  TWindowPlacement P = Form.GetWindowPlacement();
  WriteInteger(Section, Name + ".Flags", P.Flags);
  WriteInteger(Section, Name + ".Show", P.ShowCmd);
  WriteInteger(Section, Name + ".MaxX", P.MaxPosition.X);
  WriteInteger(Section, Name + ".MaxY", P.MaxPosition.Y);
  WriteInteger(Section, Name + ".X", P.NormalPosition.Left);
  WriteInteger(Section, Name + ".Y", P.NormalPosition.Top);
  WriteInteger(Section, Name + ".XSize", P.NormalPosition.Right);
  WriteInteger(Section, Name + ".YSize", P.NormalPosition.Bottom);
}

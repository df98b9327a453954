// libFuzzer target: the settings file, read and written through the profile functions and
// TIniGT with every kind of value, on arbitrary file contents and names.
//
// Input: one flag byte (bits 0-1 the fence), then the file's contents, the section, the key
// and a value, separated by 0x01 bytes (missing parts are empty).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "fuzz/scratch_file.h"
#include "platform/exception.h"
#include "settings/inigt.h"

namespace {

class TWindow : public TPlaceableWindow {
 public:
  TWindowPlacement GetWindowPlacement() const override { return FPlacement; }
  void SetWindowPlacement(const TWindowPlacement& P) override { FPlacement = P; }

 private:
  TWindowPlacement FPlacement{};
};

std::string NextPart(const uint8_t*& P, const uint8_t* End) {
  std::string Part;
  while (P < End && *P != 0x01) Part += static_cast<char>(*P++);
  if (P < End) ++P;
  return Part;
}

bool Plain(const std::string& S) {
  if (S.empty() || S.size() > 100) return false;
  for (unsigned char C : S)
    if (!((C >= '0' && C <= '9') || (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z'))) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size == 0) return 0;
  const uint8_t* P = Data + 1;
  const uint8_t* End = Data + Size;
  const std::string Contents = NextPart(P, End);
  const std::string Section = NextPart(P, End);
  const std::string Key = NextPart(P, End);
  const std::string Value = NextPart(P, End);
  const std::string& Path = ScratchFilePath();
  std::ofstream(Path, std::ios::binary | std::ios::trunc) << Contents;

  TIniGT Ini;
  Ini.SetDefaultDir(ddNone);
  Ini.SetFileName(Path);
  Ini.SetFence(static_cast<TIniGTFence>(Data[0] & 3));
  TFont Font;
  TWindow Window;
  Ini.ReadString(Section, Key, Value);
  Ini.ReadBool(Section, Key, true);
  Ini.ReadInteger(Section, Key, 7);
  Ini.ReadHex(Section, Key, 7);
  Ini.ReadFencedString(Section, Key, Value);
  Ini.ReadFont(Section, Key, Font);
  Ini.ReadPlacement(Section, Key, Window);

  try {
    Ini.WriteString(Section, Key, Value);
    // what was written reads back, at least for plain names and values
    if (Plain(Section) && Plain(Key) && Plain(Value) &&
        ReadProfileString(Section, Key, "", Path) != Value)
      std::abort();
    Ini.WriteInteger(Section, Key, 12345);
    if (Plain(Section) && Plain(Key) && Ini.ReadInteger(Section, Key, 0) != 12345) std::abort();
    Ini.WriteFont(Section, Key, Font);
    Ini.WritePlacement(Section, Key, Window);
    Ini.ReadFont(Section, Key, Font);
    Ini.ReadPlacement(Section, Key, Window);
  } catch (const EFileError&) {
    // names or values that cannot be stored are refused
  }
  return 0;
}

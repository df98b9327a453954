// TIniGT: typed values (flags, numbers, texts, fences, hex numbers, fonts, window
// placements) in one INI file.
#pragma once

#include <memory>
#include <string>

#include "platform/component.h"
#include "platform/graphics.h"
#include "platform/profile.h"
#include "platform/window_placement.h"

// Where a file name without a directory part goes.
enum TIniGTDefaultDir { ddApplication, ddWindows, ddNone };

// How fenced texts are delimited: "..." , the half-width corner brackets 0xA2 ... 0xA3, either
// of them (fnVer11Mode), or nothing.
enum TIniGTFence { fnDoubleQuote, fnParenthesis, fnVer11Mode, fnNone };

class TIniGT : public TComponent {
 public:
  explicit TIniGT(TComponent* AOwner = nullptr);
  ~TIniGT() override;

  TIniGTDefaultDir DefaultDir() const { return FDefaultDir; }
  void SetDefaultDir(TIniGTDefaultDir Value);
  const std::string& FileName() const { return FFileName; }
  void SetFileName(const std::string& Value);
  TIniGTFence Fence() const { return FFence; }
  void SetFence(TIniGTFence Value);

  // The full path every read and write goes to ("" while there is no file name).
  std::string Path() const { return FIniFile ? FIniFile->FileName() : std::string(); }
  // There is no form designer here: the component is always running.
  bool Designing() const { return false; }

  // Fills in the executable's name with ".ini" when no file name was given.
  void Loaded() override;

  std::string ReadString(const std::string& Section, const std::string& Key,
                         const std::string& Default);
  void WriteString(const std::string& Section, const std::string& Key, const std::string& Value);
  bool ReadBool(const std::string& Section, const std::string& Key, bool Default);
  void WriteBool(const std::string& Section, const std::string& Key, bool Value);
  int ReadInteger(const std::string& Section, const std::string& Key, int Default);
  void WriteInteger(const std::string& Section, const std::string& Key, int Value);
  int32_t ReadHex(const std::string& Section, const std::string& Key, int32_t Default);
  void WriteHex(const std::string& Section, const std::string& Key, int32_t Value);
  std::string ReadFencedString(const std::string& Section, const std::string& Key,
                               const std::string& Default);

  // A font entry is four keys: Name.Name, Name.Size (points), Name.Style (bits), Name.Color.
  void ReadFont(const std::string& Section, const std::string& Name, TFont& Font);
  void WriteFont(const std::string& Section, const std::string& Name, const TFont& Font);

  // A placement entry is eight keys: Name.Flags, .Show, .MaxX, .MaxY, and the normal
  // rectangle's edges .X, .Y, .XSize (right) and .YSize (bottom).
  void ReadPlacement(const std::string& Section, const std::string& Name, TPlaceableWindow& Form);
  void WritePlacement(const std::string& Section, const std::string& Name,
                      const TPlaceableWindow& Form);

 private:
  TIniGTDefaultDir FDefaultDir = ddApplication;
  std::string FFileName;
  TIniGTFence FFence = fnNone;
  bool FFenceUntouched = true;
  std::unique_ptr<TIniFile> FIniFile;
};

// The file name Loaded gives a component without one: the executable's name without its
// directory, its extension replaced by ".ini", in lower case with a capital first letter
// ("NOTES.EXE" gives "Notes.ini").
std::string IniNameForExecutable(const std::string& ExeFileName);

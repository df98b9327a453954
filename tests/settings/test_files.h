// A temporary directory per test and whole-file helpers for the settings tests.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// mkdtemp replaces the XXXXXX in place with a unique suffix and creates the directory. The
// destructor removes the directory with everything left in it.
class TTempDir {
 public:
  TTempDir() {
    std::string Pattern = (std::filesystem::temp_directory_path() / "zorvane-ini-XXXXXX").string();
    // Pattern.data() is writable, which lets mkdtemp fill in the suffix directly in the string.
    char* Made = mkdtemp(Pattern.data());
    if (!Made) throw std::runtime_error("mkdtemp failed");
    FPath = Made;
  }
  ~TTempDir() {
    // The error_code overload keeps remove_all from throwing out of the destructor.
    std::error_code Ignored;
    std::filesystem::remove_all(FPath, Ignored);
  }
  // A copy would remove the same directory a second time when it was destroyed.
  TTempDir(const TTempDir&) = delete;
  TTempDir& operator=(const TTempDir&) = delete;

  const std::string& Path() const { return FPath; }
  std::string File(const std::string& Name) const { return FPath + "/" + Name; }

 private:
  std::string FPath;
};

inline void PutFile(const std::string& Name, const std::string& Bytes) {
  // Binary mode writes the bytes unchanged with no line-end translation, which the CR and LF cases
  // depend on.
  std::ofstream Out(Name, std::ios::binary | std::ios::trunc);
  Out.write(Bytes.data(), static_cast<std::streamsize>(Bytes.size()));
}

inline std::string GetFile(const std::string& Name) {
  std::ifstream In(Name, std::ios::binary);
  // If the file cannot be opened, the iterators start at end and the result is an empty string.
  return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
}

// Sets or clears an environment variable for one scope.
class TEnvOverride {
 public:
  TEnvOverride(const char* Name, const char* Value) : FName(Name) {
    // The old value is copied into FOld because setenv may invalidate the pointer that getenv
    // returned.
    if (const char* Old = std::getenv(Name)) {
      FHad = true;
      FOld = Old;
    }
    if (Value)
      setenv(Name, Value, 1);
    else
      unsetenv(Name);
  }
  // The destructor puts back the old value, or unsets the variable if it did not exist before.
  ~TEnvOverride() {
    if (FHad)
      setenv(FName.c_str(), FOld.c_str(), 1);
    else
      unsetenv(FName.c_str());
  }
  // Copies are deleted so that the old value is restored only once.
  TEnvOverride(const TEnvOverride&) = delete;
  TEnvOverride& operator=(const TEnvOverride&) = delete;

 private:
  std::string FName;
  bool FHad = false;
  std::string FOld;
};

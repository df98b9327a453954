// Shared fixture of the page-store tests: a temporary current directory, a line-list editor,
// a recorded message box and a settable clock.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/page_store.h"
#include "platform/clock.h"
#include "platform/locale_text.h"
#include "platform/message_box.h"

// While it lives, opening a file named Name fails with Error: root reads everything, so a
// file that cannot be read has to be made so.
class TFailingOpen {
 public:
  TFailingOpen(std::string Name, int Error) : FSaved(FileCalls().Open) {
    Target() = std::move(Name);
    Code() = Error;
    FileCalls().Open = [](const char* Path, int Flags) {
      if (Target() == Path) {
        errno = Code();
        return -1;
      }
      return ::open(Path, Flags);
    };
  }
  TFailingOpen(const TFailingOpen&) = delete;
  TFailingOpen& operator=(const TFailingOpen&) = delete;
  ~TFailingOpen() { FileCalls().Open = FSaved; }

 private:
  static std::string& Target() {
    static std::string T;
    return T;
  }
  static int& Code() {
    static int C = 0;
    return C;
  }
  decltype(TFileCalls::Open) FSaved;
};

// The editor as the store sees it, over a plain line list.
class TLineEditor : public TPageEditor {
 public:
  TStrings& Lines() override { return FLines; }
  void SetSelStart(int Pos) override { SelStart = Pos; }
  void SetFocus() override { ++FocusCount; }

  TStringList FLines;
  int SelStart = -1;
  int FocusCount = 0;
};

class PageStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char Tmpl[] = "/tmp/zorvane-storeXXXXXX";
    ASSERT_NE(mkdtemp(Tmpl), nullptr);
    Dir = Tmpl;
    OldDir = std::filesystem::current_path();
    std::filesystem::current_path(Dir);
    OldBox = SetMessageBoxHandler([this](const std::string& T) {
      Messages.push_back(T);
      if (DuringBox) DuringBox();
    });
    SetTickCountSource([this] { return Tick; });
    SetLocalTimeSource([this] { return Now; });
    SetDateTimeFormats("%Y/%m/%d", "%-H:%M:%S");
    Store = std::make_unique<TPageStore>(Editor, Titles, Index, Scratch);
    Store->AutoTitle = [this] { return Auto; };
  }
  void TearDown() override {
    SetMessageBoxHandler(OldBox);
    SetTickCountSource(nullptr);
    SetLocalTimeSource(nullptr);
    SetDateTimeFormats("", "");
    std::filesystem::current_path(OldDir);
    std::filesystem::remove_all(Dir);
  }

  static std::string ReadFile(const std::string& Name) {
    std::ifstream In(Name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(In), {});
  }
  static void WriteFile(const std::string& Name, const std::string& Bytes) {
    std::ofstream(Name, std::ios::binary) << Bytes;
  }
  static bool Exists(const std::string& Name) {
    struct stat St {};
    return lstat(Name.c_str(), &St) == 0;
  }
  static std::vector<std::string> All(const TStrings& L) {
    std::vector<std::string> V;
    for (int I = 0; I < L.Count(); ++I) V.push_back(L.Get(I));
    return V;
  }
  // Stores Text with the New command, at the given tick; answers its page-file name.
  std::string StoreNew(const std::string& Text, uint32_t AtTick) {
    Tick = AtTick;
    Editor.SetText(Text);
    size_t Before = Index.Count();
    Store->Button1Click();
    if (static_cast<size_t>(Index.Count()) != Before + 4) return "";
    return Index.Get(Index.Count() - 2);
  }

  std::filesystem::path Dir, OldDir;
  TMessageBoxHandler OldBox;
  std::vector<std::string> Messages;
  std::function<void()> DuringBox;
  uint32_t Tick = 1000;
  TLocalTime Now{1999, 7, 4, 9, 3, 7};
  bool Auto = false;
  TLineEditor Editor;
  TTitleList Titles;
  TRichTextLines Index;
  TStringList Scratch;
  std::unique_ptr<TPageStore> Store;
};

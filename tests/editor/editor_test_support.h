// Shared fixture for the editor tests: an editor on a recording window, and file helpers.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "editor/editor.h"
#include "editor/editor_strings.h"
#include "editor/editor_undo.h"
#include "platform/recording_backend.h"

// A double-byte character (hiragana A) and its lead and trail bytes.
inline const std::string DB = "\x82\xa0";

// The editor's protected state, opened up for assertions.
class TTestEditor : public TEditor {
 public:
  using TEditor::FAnchorRow;
  using TEditor::FCaretHideCount;
  using TEditor::FCaretShifted;
  using TEditor::FDrawSelEndCol;
  using TEditor::FDrawSelEndRow;
  using TEditor::FDrawSelStartCol;
  using TEditor::FDrawSelStartRow;
  using TEditor::FRows;
  using TEditor::FSelEndByte;
  using TEditor::FSelEndRow;
  using TEditor::FSelStartByte;
  using TEditor::FSelStartRow;
  using TEditor::FUnderLineHideCount;
  using TEditor::FUnderLineSpace;
  using TEditor::FWordStarts;
};

class EditorTest : public ::testing::Test {
 protected:
  EditorTest() {
    auto Backend = std::make_unique<TRecordingBackend>(&E);
    B = Backend.get();
    E.SetBackend(std::move(Backend));
    E.SetBounds(601, 281);
  }

  // Replaces the text without history, as the application does.
  void SetText(const std::string& S) { E.Lines().SetText(S); }

  // Gives the editor the focus, so that the caret exists and follows the view.
  void Focus() { E.SetFocus(); }

  TTestEditor E;
  TRecordingBackend* B;
};

// A scratch directory for one test, removed with its files afterwards.
class TTempDir {
 public:
  TTempDir() {
    char Templ[] = "/tmp/zorvane-editor-XXXXXX";
    FPath = mkdtemp(Templ);
  }
  ~TTempDir() { std::system(("rm -rf '" + FPath + "'").c_str()); }
  TTempDir(const TTempDir&) = delete;
  TTempDir& operator=(const TTempDir&) = delete;

  std::string File(const std::string& Name, const std::string& Bytes) const {
    std::string P = FPath + "/" + Name;
    std::ofstream(P, std::ios::binary) << Bytes;
    return P;
  }
  std::string Path(const std::string& Name) const { return FPath + "/" + Name; }
  static std::string Read(const std::string& P) {
    std::ifstream In(P, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
  }

 private:
  std::string FPath;
};

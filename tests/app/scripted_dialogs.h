// A dialog service for tests: file dialogs answered from a script, the print and font dialogs
// answered by a flag (a confirmed font dialog answers FontChosen), printing into a recording
// surface.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/dialogs.h"

// What a surface was asked to do, one entry per call: "text X Y bytes", "page", "end", and
// "closed" when it was destroyed (after "end" or without it).
class TRecordingSurface : public TPrintSurface {
 public:
  TRecordingSurface(std::vector<std::string>& Log, int Width = 80, int Height = 10)
      : FLog(Log), FWidth(Width), FHeight(Height) {}
  ~TRecordingSurface() override { FLog.push_back("closed"); }
  int PageWidth() const override { return FWidth; }
  int PageHeight() const override { return FHeight; }
  int LineHeight() const override { return 1; }
  int AverageCharWidth() const override { return 1; }
  // one unit a byte
  int CharWidth(uint16_t Code) override { return Code > 0xFF ? 2 : 1; }
  void TextOut(int X, int Y, std::string_view Text) override {
    if (FailOnText) throw std::runtime_error("paper jam");
    FLog.push_back("text " + std::to_string(X) + " " + std::to_string(Y) + " " + std::string(Text));
  }
  void NewPage() override { FLog.push_back("page"); }
  void EndDoc() override { FLog.push_back("end"); }
  bool FailOnText = false;

 private:
  std::vector<std::string>& FLog;
  int FWidth, FHeight;
};

class TScriptedDialogs : public TDialogService {
 public:
  // One answer per file dialog shown: true with the name chosen, or false (cancelled).
  struct TAnswer {
    bool Ok;
    std::string Name;
  };
  // A file dialog as it was shown.
  struct TShown {
    bool Save;
    std::string FileName;  // the name it showed
    bool OverwritePrompt;
    std::string DefaultExt;
    std::string Filter;
  };

  TScriptedDialogs() { FOld = SetDialogService(this); }
  ~TScriptedDialogs() override { SetDialogService(FOld); }

  bool ExecuteFileDialog(TFileDialog& D) override {
    Shown.push_back({D.IsSave(), D.FileName, D.OverwritePrompt, D.DefaultExt, D.Filter});
    if (WhileOpen) WhileOpen();
    if (Answers.empty()) return false;
    TAnswer A = Answers.front();
    Answers.pop_front();
    if (A.Ok) D.FileName = A.Name;
    return A.Ok;
  }
  bool ExecutePrintDialog() override {
    ++PrintDialogs;
    if (WhileOpen) WhileOpen();
    return PrintOk;
  }
  bool ExecuteFontDialog(TFontDialog& D) override {
    FontsShown.push_back(D.Font);
    if (FontOk) D.Font = FontChosen;
    return FontOk;
  }
  std::unique_ptr<TPrintSurface> BeginPrint(const std::string& Title) override {
    if (FailBegin) throw std::runtime_error("no printer");
    auto S = std::make_unique<TRecordingSurface>(PrintLog);
    S->FailOnText = FailOnText;
    return S;
  }

  // What happens elsewhere while a file or print dialog is open (its timers still tick).
  std::function<void()> WhileOpen;
  std::deque<TAnswer> Answers;
  std::vector<TShown> Shown;
  bool PrintOk = true;
  bool FailBegin = false;
  bool FailOnText = false;
  int PrintDialogs = 0;
  bool FontOk = false;
  TFont FontChosen;
  std::vector<TFont> FontsShown;
  std::vector<std::string> PrintLog;

 private:
  TDialogService* FOld;
};

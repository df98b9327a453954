// The common dialogs (open, save, print, font) and the printer as a service: the program keeps each
// dialog's settings and last answer here, an installed service shows them (Qt in the program,
// a scripted answerer in tests).
#pragma once

#include <memory>
#include <string>

#include "platform/graphics.h"
#include "platform/line_printer.h"

// An open or save dialog: its settings and the name chosen last, which it shows next time.
class TFileDialog {
 public:
  explicit TFileDialog(bool Save) : FSave(Save) {}
  virtual ~TFileDialog() = default;

  bool IsSave() const { return FSave; }
  // Shows the dialog; true with FileName (and FilterIndex) set when it is confirmed.
  bool Execute();

  // "caption|pattern|caption|pattern..." in UTF-8.
  std::string Filter;
  // 1-based entry of Filter chosen.
  int FilterIndex = 1;
  // Added (without its dot) to a typed name that has no extension; empty adds nothing.
  std::string DefaultExt;
  // The chosen name as the file system's bytes.
  std::string FileName;
  // Save: ask before replacing an existing file.
  bool OverwritePrompt = false;

 private:
  bool FSave;
};

class TOpenDialog : public TFileDialog {
 public:
  TOpenDialog() : TFileDialog(false) {}
};

class TSaveDialog : public TFileDialog {
 public:
  TSaveDialog() : TFileDialog(true) {}
};

// The print dialog: chooses the printer that BeginPrint then writes to.
class TPrintDialog {
 public:
  bool Execute();
};

// The font dialog: shows Font and, when confirmed, holds the font chosen.
class TFontDialog {
 public:
  bool Execute();

  TFont Font;
};

// What shows the dialogs and drives the printer.
class TDialogService {
 public:
  virtual ~TDialogService() = default;
  virtual bool ExecuteFileDialog(TFileDialog& Dialog) = 0;
  virtual bool ExecutePrintDialog() = 0;
  virtual bool ExecuteFontDialog(TFontDialog& Dialog) = 0;
  // Starts a document named Title on the printer chosen last; raises when it cannot.
  virtual std::unique_ptr<TPrintSurface> BeginPrint(const std::string& Title) = 0;
};

// The installed service. Until one is installed every dialog is cancelled and printing
// raises, so code without a window system never blocks.
TDialogService& DialogService();
// Installs Service (not owned) and answers the one it replaces; nullptr restores the default.
TDialogService* SetDialogService(TDialogService* Service);

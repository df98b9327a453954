// The dialog service on Qt: QFileDialog for open and save, QFontDialog for fonts, QPrintDialog
// and a QPrinter for printing (printing to a PDF file works without any printer installed).
#pragma once

#include <QStringList>
#include <memory>

#include "platform/dialogs.h"

class QPrinter;
class QWidget;

class TQtDialogService : public TDialogService {
 public:
  // Dialogs are owned by Parent's window and modal to it.
  explicit TQtDialogService(QWidget* Parent);
  ~TQtDialogService() override;
  TQtDialogService(const TQtDialogService&) = delete;
  TQtDialogService& operator=(const TQtDialogService&) = delete;

  bool ExecuteFileDialog(TFileDialog& Dialog) override;
  bool ExecutePrintDialog() override;
  bool ExecuteFontDialog(TFontDialog& Dialog) override;
  std::unique_ptr<TPrintSurface> BeginPrint(const std::string& Title) override;

  QPrinter& Printer() { return *FPrinter; }

 private:
  QWidget* FParent;
  std::unique_ptr<QPrinter> FPrinter;
};

// The Qt name filters of a "caption|pattern|..." filter: a caption that already ends with
// "(pattern)" is used as it is, others get " (pattern)" added.
QStringList QtNameFilters(const std::string& Filter);

// A print surface on Printer in a font with Japanese glyphs (the printers' default fonts
// have none here). Raises when the printer cannot be started.
std::unique_ptr<TPrintSurface> BeginQtPrint(QPrinter& Printer, const std::string& Title);

// Showing the file, font and print dialogs and printing through QPainter on a QPrinter.
#include "platform/qt/qt_dialogs.h"

#include <QFileDialog>
#include <QFontDialog>
#include <QFontMetrics>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QStringList>

#include "platform/codepage.h"
#include "platform/exception.h"
#include "platform/qt/qt_file_names.h"
#include "platform/qt/qt_font.h"

namespace {

QString FromCp932(std::string_view Text) {
  return QString::fromUtf8(Cp932ToUtf8(std::string(Text)).c_str());
}

// The painter is begun on the printer in the constructor and stays active until EndDoc ends it;
// every drawing call relies on that.
class TQtPrintSurface : public TPrintSurface {
 public:
  TQtPrintSurface(QPrinter& Printer, const std::string& Title) : FPrinter(Printer) {
    FPrinter.setDocName(QString::fromUtf8(Title.c_str()));
    // A failed begin raises; when the printer writes to a file, the message names that file.
    if (!FPainter.begin(&FPrinter)) {
      const QString Out = FPrinter.outputFileName();
      throw Exception("印刷を始められません" +
                      (Out.isEmpty() ? std::string() : ": " + Out.toStdString()));
    }
    QFont Font(SubstituteFaceName(FaceNameToQString("ＭＳ ゴシック")));
    Font.setPointSizeF(10);
    FPainter.setFont(Font);
    // Taken after setFont, so the metrics measure this font on the printer's device rather than on
    // the screen.
    FMetrics = std::make_unique<QFontMetrics>(FPainter.fontMetrics());
  }
  // A painter still active here means EndDoc never ended it, so the job is aborted before the
  // painter is ended.
  ~TQtPrintSurface() override {
    if (FPainter.isActive()) {
      FPrinter.abort();
      FPainter.end();
    }
  }

  int PageWidth() const override { return FPrinter.width(); }
  int PageHeight() const override { return FPrinter.height(); }
  int LineHeight() const override { return FMetrics->lineSpacing(); }
  int AverageCharWidth() const override { return FMetrics->averageCharWidth(); }
  // A code without a Unicode mapping is measured as '?'; any other as the one code point it maps
  // to.
  int CharWidth(uint16_t Code) override {
    const int32_t U = Cp932CodeToUnicode(Code);
    if (U < 0) return FMetrics->horizontalAdvance(QChar('?'));
    const char32_t C = static_cast<char32_t>(U);
    return FMetrics->horizontalAdvance(QString::fromUcs4(&C, 1));
  }
  // Y is the top of the line while drawText places the baseline, hence the ascent added.
  void TextOut(int X, int Y, std::string_view Text) override {
    FPainter.drawText(X, Y + FMetrics->ascent(), FromCp932(Text));
  }
  void NewPage() override {
    if (!FPrinter.newPage()) throw Exception("印刷できません: 次の用紙に進めません");
  }
  void EndDoc() override {
    // A failed end or a printer left in its error state raises, so a job that went wrong is not
    // reported as printed.
    if (!FPainter.end()) throw Exception("印刷を終えられません");
    if (FPrinter.printerState() == QPrinter::Error) throw Exception("印刷できませんでした");
  }

 private:
  QPrinter& FPrinter;
  QPainter FPainter;
  std::unique_ptr<QFontMetrics> FMetrics;
};

}  // namespace

// Pieces are read as caption and pattern pairs, and an odd last piece is dropped. Example:
// "Text|*.txt|All (*.*)|*.*" gives "Text (*.txt)" and "All (*.*)".
QStringList QtNameFilters(const std::string& Filter) {
  QStringList Pieces = QString::fromUtf8(Filter.c_str()).split('|');
  QStringList Out;
  for (int I = 0; I + 1 < Pieces.size(); I += 2) {
    const QString& Caption = Pieces[I];
    const QString& Pattern = Pieces[I + 1];
    Out << (Caption.endsWith("(" + Pattern + ")") ? Caption : Caption + " (" + Pattern + ")");
  }
  return Out;
}

std::unique_ptr<TPrintSurface> BeginQtPrint(QPrinter& Printer, const std::string& Title) {
  return std::make_unique<TQtPrintSurface>(Printer, Title);
}

// One printer for the service's lifetime, so settings chosen in the print dialog stay on it for
// the following BeginPrint.
TQtDialogService::TQtDialogService(QWidget* Parent)
    : FParent(Parent), FPrinter(std::make_unique<QPrinter>(QPrinter::HighResolution)) {}

TQtDialogService::~TQtDialogService() = default;

bool TQtDialogService::ExecuteFileDialog(TFileDialog& D) {
  QFileDialog Dlg(FParent);
  // Qt's own dialog behaves the same on every desktop and under a test display.
  Dlg.setOption(QFileDialog::DontUseNativeDialog);
  Dlg.setAcceptMode(D.IsSave() ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // Any name, also for opening: Qt would check a name whose bytes are not UTF-8 under its
  // Unicode form and refuse it; opening reports a name that really does not exist.
  Dlg.setFileMode(QFileDialog::AnyFile);
  // Qt asks before overwriting only for a save whose OverwritePrompt is set.
  Dlg.setOption(QFileDialog::DontConfirmOverwrite, !(D.IsSave() && D.OverwritePrompt));
  const QStringList Filters = QtNameFilters(D.Filter);
  Dlg.setNameFilters(Filters);
  // FilterIndex counts from 1; an index outside the list leaves the dialog's own choice.
  if (D.FilterIndex >= 1 && D.FilterIndex <= Filters.size())
    Dlg.selectNameFilter(Filters[D.FilterIndex - 1]);
  if (!D.DefaultExt.empty()) Dlg.setDefaultSuffix(QString::fromUtf8(D.DefaultExt.c_str()));
  if (!D.FileName.empty()) Dlg.selectFile(FileNameToQt(D.FileName));
  if (Dlg.exec() != QDialog::Accepted) return false;
  const QStringList Chosen = Dlg.selectedFiles();
  if (Chosen.isEmpty()) return false;
  D.FileName = FileNameFromQt(Chosen.first());
  // indexOf gives -1 for a filter not in the list, and FilterIndex then keeps its old value.
  const int Index = Filters.indexOf(Dlg.selectedNameFilter());
  if (Index >= 0) D.FilterIndex = Index + 1;
  return true;
}

bool TQtDialogService::ExecutePrintDialog() {
  QPrintDialog Dlg(FPrinter.get(), FParent);
  return Dlg.exec() == QDialog::Accepted;
}

std::unique_ptr<TPrintSurface> TQtDialogService::BeginPrint(const std::string& Title) {
  return BeginQtPrint(*FPrinter, Title);
}

bool TQtDialogService::ExecuteFontDialog(TFontDialog& D) {
  // Qt's own dialog, like the file dialogs; it shows underline and strike-out among its effects
  QFontDialog Dlg(ToDialogQFont(D.Font), FParent);
  Dlg.setOption(QFontDialog::DontUseNativeDialog);
  if (Dlg.exec() != QDialog::Accepted) return false;
  D.Font = FromDialogQFont(Dlg.selectedFont(), D.Font);
  return true;
}

// Times the file commands and prints each figure beside a peer measured in the same run:
// printing a 100,000-line wrapped page (rows walked once, against reading the line view entry
// by entry; and to a PDF file against Qt's own text document), HTML tag stripping of a 4 MB page
// with 100,000 tags (against one plain pass of the engine, and the literal Match/Sub loop on
// smaller pages), and opening a 100 MB file as a page (against the editor's own load of it).
#include <unistd.h>

#include <QApplication>
#include <QPrinter>
#include <QTextDocument>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/editor_page.h"
#include "app/file_commands.h"
#include "app/html_strip.h"
#include "app/print_command.h"
#include "app/title_list.h"
#include "bench/bench_timing.h"
#include "editor/editor.h"
#include "editor/editor_strings.h"
#include "platform/codepage.h"
#include "platform/dialogs.h"
#include "platform/line_printer.h"
#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_font.h"
#include "platform/rich_text_lines.h"
#include "regexp/awkstr.h"

namespace {

using bench::Best;
using bench::Clock;
using bench::Ms;

void Row(const char* What, double Ours, const char* PeerName, double Peer) {
  std::printf("  %-40s %9.2f ms   %-40s %9.2f ms   ratio %.2f\n", What, Ours, PeerName, Peer,
              Ours / Peer);
}

// A sheet that lays out but draws nothing: what the layout itself costs.
class TNullSurface : public TPrintSurface {
 public:
  int PageWidth() const override { return 4800; }
  int PageHeight() const override { return 6600; }
  int LineHeight() const override { return 60; }
  int AverageCharWidth() const override { return 50; }
  int CharWidth(uint16_t Code) override { return Code > 0xFF ? 100 : 50; }
  void TextOut(int, int, std::string_view T) override { Bytes += T.size(); }
  void NewPage() override { ++Pages; }
  void EndDoc() override {}
  size_t Bytes = 0;
  int Pages = 0;
};

// A page of N lines of 40 to 140 bytes, Japanese and ASCII, some with TABs.
std::string MakePage(int N) {
  std::string S;
  for (int I = 0; I < N; ++I) {
    const int Len = 40 + (I * 37) % 100;
    std::string L = "line " + std::to_string(I) + "\t";
    while (static_cast<int>(L.size()) < Len) L += (I % 3) ? "\x82\xa0\x82\xa2" : "text ";
    S += L + "\r\n";
  }
  return S;
}

void PrintBench() {
  std::printf("Printing with wrap on (WrapByte 63), onto a sheet that draws nothing\n");
  TEditor E;
  E.SetWordWrap(true);
  E.SetWrapByte(63);
  for (int N : {2000, 4000, 8000, 100000}) {
    E.Lines().SetTextStr(MakePage(N));
    const double Ours = Best(3, [&] {
      TNullSurface S;
      TLinePrinter P(S);
      ForEachEditorLine(E, [&](std::string_view L) { P.WriteLine(L); });
    });
    const double Text = Best(3, [&] {
      volatile size_t K = E.Lines().GetTextStr().size();
      (void)K;
    });
    char What[64];
    std::snprintf(What, sizeof What, "%d lines (%d rows): rows walked once", N, E.RowCount());
    Row(What, Ours, "the whole text read once", Text);
    if (N <= 8000) {
      const double Literal = Best(1, [&] {
        TNullSurface S;
        TLinePrinter P(S);
        for (int I = 0; I < E.Lines().Count(); ++I) P.WriteLine(E.Lines().Get(I));
      });
      Row("", Ours, "Lines entry by entry", Literal);
    }
  }
}

// The whole way to a PDF file: Qt's PDF printer under our line printer, beside Qt's own
// plain-text document printed to the same kind of file in the same font.
void PdfBench() {
  std::printf("Printing to a PDF file (wrap on, WrapByte 63)\n");
  char Tmpl[] = "/tmp/zorvane-pdfXXXXXX";
  if (!mkdtemp(Tmpl)) return;
  const std::string Dir = Tmpl;
  TEditor E;
  E.SetWordWrap(true);
  E.SetWrapByte(63);
  for (int N : {10000, 20000}) {
    E.Lines().SetTextStr(MakePage(N));
    auto Printer = [&](const char* Name) {
      auto P = std::make_unique<QPrinter>(QPrinter::HighResolution);
      P->setOutputFormat(QPrinter::PdfFormat);
      P->setOutputFileName(QString::fromStdString(Dir + "/" + Name));
      return P;
    };
    const double Ours = Best(1, [&] {
      auto P = Printer("ours.pdf");
      auto S = BeginQtPrint(*P, "Zorvane");
      TLinePrinter L(*S);
      ForEachEditorLine(E, [&](std::string_view Line) { L.WriteLine(Line); });
      S->EndDoc();
    });
    const QString Text = QString::fromStdString(Cp932ToUtf8(E.Lines().GetTextStr()));
    const double Peer = Best(1, [&] {
      auto P = Printer("peer.pdf");
      QTextDocument Doc;
      QFont F(SubstituteFaceName(FaceNameToQString("ＭＳ ゴシック")));
      F.setPointSizeF(10);
      Doc.setDefaultFont(F);
      Doc.setPlainText(Text);
      Doc.print(P.get());
    });
    char What[64];
    std::snprintf(What, sizeof What, "%d lines to PDF", N);
    Row(What, Ours, "QTextDocument::print, same text", Peer);
  }
  std::filesystem::remove_all(Dir);
}

// A page of Tags tags with text between them, about Bytes bytes, in lines of ~80 bytes.
std::string MakeHtml(int Tags, size_t Bytes) {
  std::string S;
  const size_t Gap = Bytes / Tags;
  for (int I = 0; I < Tags; ++I) {
    std::string Piece = (I % 2) ? "<td>" : "</td>";
    while (Piece.size() < Gap) Piece += (I % 3) ? "\x93\xfa\x96\x7b" : "word ";
    S += Piece;
    if (I % 4 == 3) S += "\r\n";
  }
  return S;
}

void StripBench() {
  std::printf("HTML tag stripping\n");
  TAWKStr M;
  SetUpTagMatcher(M);
  // One plain pass of the engine over the page: the stripping pattern with its closing "<"
  // replaced by a byte the page lacks, so the engine walks every gap once and finds nothing.
  TAWKStr Plain;
  Plain.SetRegExp(">[^>]+\x01");
  // A lower bound: a pattern whose required text is missing, which the engine's prefilter
  // settles with one memory scan.
  TAWKStr Absent;
  Absent.SetRegExp(">zzzq<");
  const std::string Big = MakeHtml(100000, 4 << 20);
  auto Pass = [](TAWKStr& With, const std::string& Page) {
    return Best(5, [&] {
      int P, L;
      With.Match(Page, P, L);
    });
  };
  const double PlainPass = Pass(Plain, Big);
  const double AbsentPass = Pass(Absent, Big);
  std::string Out;
  TRichTextLines Pieces;
  const double Fresh = Best(3, [&] { Out = StripHtmlTags(Big); });
  const double Window = Best(3, [&] { Out = KHTML1Click(M, Big, Pieces); });
  const double Gaps = Best(3, [&] { ForEachTagGap(M, Big, [](std::string_view) {}); });
  char What[80];
  std::snprintf(What, sizeof What, "%zu bytes, 100000 tags: the gaps found", Big.size());
  Row(What, Gaps, "one plain engine pass", PlainPass);
  Row("StripHtmlTags (a new matcher)", Fresh, "one plain engine pass", PlainPass);
  Row("the command's pieces and text (warm)", Window, "one plain engine pass", PlainPass);
  Row("the gaps found", Gaps, "prefilter scan only (nothing to find)", AbsentPass);
  for (int Tags : {1000, 2000, 4000}) {
    const std::string Small = MakeHtml(Tags, static_cast<size_t>(Tags) * 42);
    std::string A, B;
    const double Fast = Best(3, [&] { A = StripHtmlTags(Small); });
    const double Literal = Best(1, [&] { B = StripHtmlTagsByLoop(M, Small); });
    std::snprintf(What, sizeof What, "%zu bytes, %d tags: one pass%s", Small.size(), Tags,
                  A == B ? "" : " (DIFFERS!)");
    Row(What, Fast, "the literal Match/Sub loop", Literal);
  }
}

// Answers every open dialog with one name.
class TOneName : public TDialogService {
 public:
  explicit TOneName(std::string N) : FName(std::move(N)) {}
  bool ExecuteFileDialog(TFileDialog& D) override {
    D.FileName = FName;
    return true;
  }
  bool ExecutePrintDialog() override { return false; }
  bool ExecuteFontDialog(TFontDialog&) override { return false; }
  std::unique_ptr<TPrintSurface> BeginPrint(const std::string&) override { return nullptr; }

 private:
  std::string FName;
};

void OpenBench() {
  std::printf("Opening a 100 MB file as a page (wrap on, WrapByte 63)\n");
  char Tmpl[] = "/tmp/zorvane-benchXXXXXX";
  if (!mkdtemp(Tmpl)) return;
  const std::string Dir = Tmpl;
  const std::string Name = Dir + "/big.txt";
  {
    std::ofstream Out(Name, std::ios::binary);
    const std::string Chunk = MakePage(20000);
    size_t Written = 0;
    while (Written < (100u << 20)) {
      Out << Chunk;
      Written += Chunk.size();
    }
  }
  TEditor E;
  E.SetWordWrap(true);
  E.SetWrapByte(63);
  TEditorPage Page(E);
  TTitleList Titles;
  TRichTextLines Index;
  TStringList Scratch;
  const auto Cwd = std::filesystem::current_path();
  std::filesystem::current_path(Dir);
  TPageStore Store(Page, Titles, Index, Scratch);
  TFileCommands Commands(E, Store, Titles);
  TOneName Dialogs(Name);
  TDialogService* Old = SetDialogService(&Dialogs);
  const double Load = Best(3, [&] { E.Lines().LoadFromFile(Name); });
  const double Open = Best(3, [&] {
    E.Lines().Clear();
    Commands.Button5Click();
  });
  Row("open command", Open, "Lines.LoadFromFile", Load);
  SetDialogService(Old);
  std::filesystem::current_path(Cwd);
  std::filesystem::remove_all(Dir);
}

}  // namespace

int main(int argc, char** argv) {
  // fonts need a GUI application; no display is needed
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication App(argc, argv);
  PrintBench();
  PdfBench();
  StripBench();
  OpenBench();
  return 0;
}

// Measures what 64 keystrokes at the start of a 10 MB one-line page cost in memory, the undo
// history included, beside QPlainTextEdit doing the same on the same text.
//
// undo_memory_bench [megabytes]          (default 10)
// undo_memory_bench --child ours|ours-wrapped|qt MEGABYTES   one contender (used by the run)
// Each contender runs in a process of its own and reports, in MB, the growth of its resident
// set and of the heap in use over the keystrokes, and its peak resident set.
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>

#include "bench_text.h"
#include "editor/editor.h"
#include "editor/editor_strings.h"
#include "editor/editor_undo.h"
#include "platform/codepage.h"

#if ZORVANE_BENCH_QT
#include <QApplication>
#include <QPlainTextEdit>
#include <QTextCursor>
#endif

namespace {

constexpr int Keystrokes = 64;

// A field of /proc/self/status ("VmRSS", "VmHWM") in MB.
double StatusMb(const char* Field) {
  std::ifstream In("/proc/self/status");
  std::string Line;
  const std::string Key = std::string(Field) + ":";
  while (std::getline(In, Line))
    if (Line.rfind(Key, 0) == 0) return std::atof(Line.c_str() + Key.size()) / 1024.0;
  return 0;
}

double HeapMb() { return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0); }

// One line of Japanese and ASCII text, Megabytes long, in CP932.
std::string OneLine(int Megabytes) {
  const std::string Piece = Utf8ToCp932("日本語のテキストと ASCII text, ");
  std::string S;
  const size_t Size = static_cast<size_t>(Megabytes) * 1024 * 1024;
  S.reserve(Size + Piece.size());
  while (S.size() < Size) S += Piece;
  return S;
}

void Report(double Rss0, double Heap0) {
  std::printf("rss_growth %.1f\nheap_growth %.1f\npeak_rss %.1f\n", StatusMb("VmRSS") - Rss0,
              HeapMb() - Heap0, StatusMb("VmHWM"));
  std::fflush(stdout);
}

int RunOurs(int Megabytes, bool Wrapped) {
  TEditor E;
  E.SetBounds(601, 281);
  E.SetWrapByte(63);
  E.SetWordWrap(Wrapped);
  E.Lines().SetTextStr(OneLine(Megabytes));
  E.UndoObj().Clear();
  E.SetCaretRow(0);
  E.SetCaretCol(0);
  const double Rss0 = StatusMb("VmRSS"), Heap0 = HeapMb();
  for (int I = 0; I < Keystrokes; ++I) E.WMChar('a', 0);
  if (!E.CanUndo() || E.RowText(0).compare(0, 4, "aaaa") != 0) return 1;
  Report(Rss0, Heap0);
  return 0;
}

#if ZORVANE_BENCH_QT
int RunQt(int Megabytes) {
  int Argc = 1;
  char Name[] = "undo_memory_bench";
  char* Argv[] = {Name, nullptr};
  QApplication App(Argc, Argv);
  QPlainTextEdit Edit;
  Edit.setLineWrapMode(QPlainTextEdit::NoWrap);
  Edit.setPlainText(QString::fromStdString(Cp932ToUtf8(OneLine(Megabytes))));
  QTextCursor C(Edit.document());
  C.movePosition(QTextCursor::Start);
  Edit.setTextCursor(C);
  QApplication::processEvents();
  const double Rss0 = StatusMb("VmRSS"), Heap0 = HeapMb();
  for (int I = 0; I < Keystrokes; ++I) {
    // typed one by one at the caret (the document merges such typing into fewer steps)
    QTextCursor K = Edit.textCursor();
    K.insertText(QStringLiteral("a"));
    Edit.setTextCursor(K);
    QApplication::processEvents();
  }
  if (Edit.document()->availableUndoSteps() < 1) return 1;
  Report(Rss0, Heap0);
  return 0;
}
#endif

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 4 && std::strcmp(argv[1], "--child") == 0) {
    const int Mb = std::atoi(argv[3]);
    if (std::strcmp(argv[2], "ours") == 0) return RunOurs(Mb, false);
    if (std::strcmp(argv[2], "ours-wrapped") == 0) return RunOurs(Mb, true);
#if ZORVANE_BENCH_QT
    if (std::strcmp(argv[2], "qt") == 0) return RunQt(Mb);
#endif
    return 2;
  }
  const int Mb = argc >= 2 ? std::max(1, std::atoi(argv[1])) : 10;
  const std::string Exe = bench::SelfPath();
  std::printf("%d keystrokes at the start of a %d MB one-line page (MB)\n", Keystrokes, Mb);
  std::printf("%-14s %12s %12s %10s\n", "", "rss growth", "heap growth", "peak rss");
  std::fflush(stdout);
  std::map<std::string, std::map<std::string, double>> All;
  for (const char* Who : {"ours", "ours-wrapped", "qt"}) {
#if !ZORVANE_BENCH_QT
    if (std::strcmp(Who, "qt") == 0) continue;
#endif
    auto V = bench::RunChild("QT_QPA_PLATFORM=offscreen '" + Exe + "' --child " + Who + " " +
                             std::to_string(Mb));
    if (V.empty()) {
      std::printf("%-14s failed\n", Who);
      continue;
    }
    All[Who] = V;
    std::printf("%-14s %12.1f %12.1f %10.1f\n", Who, V["rss_growth"], V["heap_growth"],
                V["peak_rss"]);
    std::fflush(stdout);
  }
  if (All.count("ours") && All.count("qt")) {
    auto Ratio = [](double A, double B) { return B > 0.5 ? A / B : 0.0; };
    std::printf("ratio ours/qt: rss growth %.2f, peak rss %.2f\n",
                Ratio(All["ours"]["rss_growth"], All["qt"]["rss_growth"]),
                Ratio(All["ours"]["peak_rss"], All["qt"]["peak_rss"]));
  }
  return 0;
}

// Loads, wraps and reads back a large CP932 text, timed beside wc -l and QPlainTextEdit.
//
// editor_bench [megabytes [lines]]   (default 100 MB in 2,000,000 lines)
// editor_bench --generate FILE megabytes lines   writes the text only
// editor_bench --child ours|qt FILE              one contender (used by the run itself)
// editor_bench --child load-off|load-on FILE     one load only, wrap off or on at 63
// Each contender runs in a child process of its own, so every peak RSS is its own; a load's
// peak is also taken in a process that does nothing else, since reading the text back makes
// a copy of its own. ZORVANE_BENCH_QT=0 leaves QPlainTextEdit out (it takes most of the run).
#include <sys/resource.h>
#include <sys/time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench_text.h"
#include "editor/editor.h"
#include "editor/editor_strings.h"
#include "platform/codepage.h"
#include "platform/strings.h"

#if ZORVANE_BENCH_QT
#include <QApplication>
#include <QPlainTextEdit>
#endif

namespace {

using bench::Clock;
using bench::CpuSeconds;
using bench::Generate;
using bench::RunChild;
using bench::Seconds;

// Peak resident set of this process in bytes.
long long PeakRss() {
  std::ifstream In("/proc/self/status");
  std::string Line;
  while (std::getline(In, Line))
    if (Line.rfind("VmHWM:", 0) == 0) return std::atoll(Line.c_str() + 6) * 1024;
  return 0;
}

// CPU seconds of the finished children.
double ChildrenCpuSeconds() {
  rusage U;
  getrusage(RUSAGE_CHILDREN, &U);
  auto Sec = [](const timeval& V) { return static_cast<double>(V.tv_sec) + V.tv_usec / 1e6; };
  return Sec(U.ru_utime) + Sec(U.ru_stime);
}

// The best wall and CPU time of Runs runs of Fn. The machine is shared with other work, so
// both are kept: CPU time is steadier, wall time is what a user waits.
struct TTiming {
  double Wall = 1e9, Cpu = 1e9;
};
template <typename F>
TTiming Best(int Runs, F&& Fn, bool Children = false) {
  TTiming Min;
  for (int I = 0; I < Runs; ++I) {
    auto T = Clock::now();
    double C = Children ? ChildrenCpuSeconds() : CpuSeconds();
    Fn();
    Min.Wall = std::min(Min.Wall, Seconds(T));
    Min.Cpu = std::min(Min.Cpu, (Children ? ChildrenCpuSeconds() : CpuSeconds()) - C);
  }
  return Min;
}

// The child that measures our editor; prints "name value" lines.
int RunOurs(const std::string& Path) {
  std::printf("peak_rss_start %lld\n", PeakRss());
  TEditor E;
  E.SetBounds(601, 281);
  auto Report = [](const char* Name, TTiming V) {
    std::printf("%s %.6f\n%s_cpu %.6f\n", Name, V.Wall, Name, V.Cpu);
  };

  Report("load_off", Best(5, [&] { E.Lines().LoadFromFile(Path); }));
  std::printf("peak_rss_load %lld\n", PeakRss());
  std::printf("rows_off %d\n", E.RowCount());
  size_t Sink = 0;  // the text is dropped after each reading, as a caller would
  Report("text_off", Best(3, [&] { Sink += E.Lines().Text().size(); }));
  std::printf("peak_rss_text %lld\n", PeakRss());

  E.SetWrapByte(63);
  // wrap turned on over the loaded rows: one RewrapAll
  Report("rewrap_on", Best(1, [&] { E.SetWordWrap(true); }));
  std::printf("rows_on %d\n", E.RowCount());
  std::printf("peak_rss_rewrap %lld\n", PeakRss());
  // a new width over wrapped rows: RewrapAll again
  Report("rewrap_80", Best(1, [&] { E.SetWrapByte(80); }));
  E.SetWrapByte(63);
  std::printf("peak_rss_rewrap80 %lld\n", PeakRss());
  Report("load_on", Best(2, [&] { E.Lines().LoadFromFile(Path); }));
  std::printf("peak_rss_load_on %lld\n", PeakRss());
  Report("text_on", Best(2, [&] { Sink += E.Lines().Text().size(); }));
  std::printf("text_bytes %zu\n", Sink / 5);
  std::printf("peak_rss %lld\n", PeakRss());
  return 0;
}

// The child that loads the text once, wrapped at 63 or not, and reports the peak resident set
// before and after: what a load alone holds at its highest.
int RunOneLoad(const std::string& Path, bool Wrap) {
  TEditor E;
  E.SetBounds(601, 281);
  E.SetWrapByte(63);
  E.SetWordWrap(Wrap);
  std::printf("one_peak_start %lld\n", PeakRss());
  auto T = Clock::now();
  double C = CpuSeconds();
  E.Lines().LoadFromFile(Path);
  std::printf("one_load %.6f\none_load_cpu %.6f\n", Seconds(T), CpuSeconds() - C);
  std::printf("one_peak %lld\none_rows %d\n", PeakRss(), E.RowCount());
  return 0;
}

#if ZORVANE_BENCH_QT
// The child that measures QPlainTextEdit on the same text, converted outside the timing.
int RunQt(const std::string& Path, int argc, char** argv) {
  QApplication App(argc, argv);
  QString Text = QString::fromUtf8(Cp932ToUtf8(ReadFileBytes(Path)).c_str());
  QPlainTextEdit Edit;
  Edit.resize(601, 281);
  Edit.setLineWrapMode(QPlainTextEdit::NoWrap);
  auto T = Clock::now();
  double C = CpuSeconds();
  Edit.setPlainText(Text);
  std::printf("qt_set_off %.6f\nqt_set_off_cpu %.6f\n", Seconds(T), CpuSeconds() - C);
  T = Clock::now();
  C = CpuSeconds();
  QString Back = Edit.toPlainText();
  std::printf("qt_text %.6f\nqt_text_cpu %.6f\n", Seconds(T), CpuSeconds() - C);
  Back = QString();
  Edit.clear();
  // QPlainTextEdit wraps only at the widget's width; 601 pixels hold about 63 columns
  Edit.setLineWrapMode(QPlainTextEdit::WidgetWidth);
  T = Clock::now();
  C = CpuSeconds();
  Edit.setPlainText(Text);
  std::printf("qt_set_on %.6f\nqt_set_on_cpu %.6f\n", Seconds(T), CpuSeconds() - C);
  std::printf("qt_peak_rss %lld\n", PeakRss());
  return 0;
}
#endif

TTiming TimeCommand(const std::string& Command) {
  return Best(
      5,
      [&] {
        if (std::system((Command + " > /dev/null").c_str()) != 0) std::fprintf(stderr, "failed\n");
      },
      true);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 4 && std::strcmp(argv[1], "--child") == 0) {
    if (std::strcmp(argv[2], "ours") == 0) return RunOurs(argv[3]);
    if (std::strcmp(argv[2], "load-off") == 0) return RunOneLoad(argv[3], false);
    if (std::strcmp(argv[2], "load-on") == 0) return RunOneLoad(argv[3], true);
#if ZORVANE_BENCH_QT
    if (std::strcmp(argv[2], "qt") == 0) return RunQt(argv[3], argc, argv);
#endif
    return 2;
  }
  if (argc >= 5 && std::strcmp(argv[1], "--generate") == 0) {
    Generate(argv[2], std::atoll(argv[3]) * 1024 * 1024, std::atoll(argv[4]));
    return 0;
  }
  const long long Megabytes = argc > 1 ? std::atoll(argv[1]) : 100;
  const long long Lines = argc > 2 ? std::atoll(argv[2]) : 2000000;
  char Dir[] = "/tmp/zorvane-bench-XXXXXX";
  if (!mkdtemp(Dir)) return 1;
  const std::string Path = std::string(Dir) + "/text.txt";
  Generate(Path, Megabytes * 1024 * 1024, Lines);
  std::ifstream Probe(Path, std::ios::binary | std::ios::ate);
  const double FileSize = static_cast<double>(Probe.tellg());
  std::printf("text: %.1f MB, %lld lines\n", FileSize / 1048576, Lines);

  const std::string Exe = bench::SelfPath();

  const TTiming Wc = TimeCommand("wc -l '" + Path + "'");
  auto Ours = RunChild("'" + Exe + "' --child ours '" + Path + "'");
  auto LoadOff = RunChild("'" + Exe + "' --child load-off '" + Path + "'");
  auto LoadOn = RunChild("'" + Exe + "' --child load-on '" + Path + "'");
  std::map<std::string, double> Qt;
#if ZORVANE_BENCH_QT
  const char* WithQt = std::getenv("ZORVANE_BENCH_QT");
  if (!WithQt || std::strcmp(WithQt, "0") != 0)
    Qt = RunChild("QT_QPA_PLATFORM=offscreen '" + Exe + "' --child qt '" + Path + "'");
#endif
  std::system(("rm -rf '" + std::string(Dir) + "'").c_str());

  // Every figure of ours beside wc -l and beside QPlainTextEdit's setPlainText of the same text
  // (without wrapping for the unwrapped figures, wrapping at the widget's width for the
  // others); reading the text back is also set beside toPlainText.
  std::printf("%-28s %7s %7s   %-17s   %-17s   %s\n", "", "wall s", "cpu s", "x wc -l wall/cpu",
              "x setPlainText", "x toPlainText");
  std::printf("%-28s %7.3f %7.3f\n", "wc -l", Wc.Wall, Wc.Cpu);
  auto Ratio = [&](double V, double C, const std::string& Key) {
    if (Qt.count(Key))
      std::printf("   %7.3f / %7.3f", V / Qt[Key], C / Qt[Key + "_cpu"]);
    else
      std::printf("   %17s", "-");
  };
  auto Row = [&](const char* What, const std::string& Key, const std::string& SetKey,
                 const std::string& TextKey) {
    double V = Ours[Key], C = Ours[Key + "_cpu"];
    std::printf("%-28s %7.3f %7.3f   %7.2f / %7.2f", What, V, C, V / Wc.Wall, C / Wc.Cpu);
    Ratio(V, C, SetKey);
    if (!TextKey.empty()) Ratio(V, C, TextKey);
    std::printf("\n");
  };
  Row("LoadFromFile, wrap off", "load_off", "qt_set_off", "");
  Row("LoadFromFile, wrap on (63)", "load_on", "qt_set_on", "");
  Row("RewrapAll (wrap turned on)", "rewrap_on", "qt_set_on", "");
  Row("RewrapAll (63 -> 80)", "rewrap_80", "qt_set_on", "");
  Row("Lines.Text, wrap off", "text_off", "qt_set_off", "qt_text");
  Row("Lines.Text, wrap on", "text_on", "qt_set_on", "qt_text");
  for (const char* K : {"qt_set_off", "qt_set_on", "qt_text"})
    if (Qt.count(K))
      std::printf("QPlainTextEdit %-13s %7.3f %7.3f\n",
                  std::string(K) == "qt_set_off"  ? "set, no wrap"
                  : std::string(K) == "qt_set_on" ? "set, wrap"
                                                  : "toPlainText",
                  Qt[K], Qt[std::string(K) + "_cpu"]);
  std::printf("rows: %.0f unwrapped, %.0f wrapped at 63\n", Ours["rows_off"], Ours["rows_on"]);
  // a process of its own per load: the peak against the file, and what the process held
  // before it (the program and its libraries) left out
  for (auto* L : {&LoadOff, &LoadOn}) {
    std::map<std::string, double>& V = *L;
    std::printf(
        "peak RSS of one load, wrap %s: %.1f MB = %.2fx the file (%.2fx above the "
        "%.1f MB held before it)\n",
        L == &LoadOff ? "off" : "on at 63", V["one_peak"] / 1048576, V["one_peak"] / FileSize,
        (V["one_peak"] - V["one_peak_start"]) / FileSize, V["one_peak_start"] / 1048576);
  }
  std::printf(
      "peak RSS of the whole run (loads, rewraps, the text read back twice): "
      "%.1f MB = %.2fx the file",
      Ours["peak_rss"] / 1048576, Ours["peak_rss"] / FileSize);
  if (Qt.count("qt_peak_rss"))
    std::printf(" (QPlainTextEdit: %.1f MB = %.2fx)", Qt["qt_peak_rss"] / 1048576,
                Qt["qt_peak_rss"] / FileSize);
  std::printf("\n");
  return 0;
}

// Times the clipboard watch on the X clipboard (run it under xvfb-run; xclip is the other
// program that copies) and prints each figure beside a peer that only reads the clipboard,
// measured in the same run.
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QMimeData>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/clipboard_watch.h"
#include "app/form1.h"
#include "editor/editor.h"
#include "editor/editor_strings.h"
#include "platform/clipboard.h"
#include "platform/qt/qt_clipboard.h"

namespace {

using Clock = std::chrono::steady_clock;

double CpuMs() {
  timespec T{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &T);
  return T.tv_sec * 1e3 + T.tv_nsec / 1e6;
}
double WallMs(Clock::time_point Since) {
  return std::chrono::duration<double, std::milli>(Clock::now() - Since).count();
}

// Puts Text on the clipboard from another program (xclip, which serves it in the background
// until somebody else owns the clipboard) and waits until it is there.
void CopyElsewhere(const std::string& Text) {
  FILE* Pipe = popen("xclip -selection clipboard -i", "w");
  if (!Pipe) std::exit(2);
  fwrite(Text.data(), 1, Text.size(), Pipe);
  pclose(Pipe);
}

// Runs the event loop until Done answers true (or 5 s pass).
template <typename F>
bool Until(F&& Done) {
  auto T0 = Clock::now();
  while (!Done()) {
    if (WallMs(T0) > 5000) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 1);
  }
  return true;
}

struct TCost {
  double Cpu = 0, Wall = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("DISPLAY")) {
    std::fprintf(stderr, "needs an X display: xvfb-run -a %s\n", argv[0]);
    return 2;
  }
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  QApplication App(argc, argv);
  TQtClipboard Desktop;
  SetClipboard(&Desktop);
  char Tmpl[] = "/tmp/zorvane-watch-benchXXXXXX";
  if (!mkdtemp(Tmpl)) return 2;
  std::filesystem::current_path(Tmpl);
  {
    TForm1 Form(120, std::string(Tmpl) + "/velk.ini");
    Form.Timer1->stop();
    Form.Timer2->stop();  // the ticks are ours
    Form.CheckBox1.SetChecked(true);
    QClipboard* Board = QGuiApplication::clipboard();

    // ---- an idle tick: nothing on the clipboard ----
    Board->clear();
    QApplication::processEvents();
    const int Ticks = 5000;
    double C0 = CpuMs();
    for (int I = 0; I < Ticks; ++I) Form.Timer2Timer();
    const double IdleUs = (CpuMs() - C0) * 1e3 / Ticks;
    C0 = CpuMs();
    for (int I = 0; I < Ticks; ++I) {
      const QMimeData* D = Board->mimeData();
      if (D && D->hasText()) std::abort();
    }
    const double PeerIdleUs = (CpuMs() - C0) * 1e3 / Ticks;
    std::printf(
        "idle tick: %.1f us CPU (hasText alone %.1f us, ratio %.2f); at 200 ms: %.4f%% "
        "of a core\n",
        IdleUs, PeerIdleUs, IdleUs / PeerIdleUs, IdleUs / 2000.0);

    // ---- the idle watch on its timer at 200 ms, beside the same timer reading the clipboard
    const int RunMs = 5000;
    auto LoopCpu = [&](QTimer& T) {
      T.setInterval(200);
      T.start();
      const double C = CpuMs();
      QEventLoop Loop;
      QTimer::singleShot(RunMs, &Loop, &QEventLoop::quit);
      Loop.exec();
      T.stop();
      return (CpuMs() - C) / RunMs * 100;
    };
    const double WatchLoad = LoopCpu(*Form.Timer2);
    QTimer Reader;
    QObject::connect(&Reader, &QTimer::timeout, [&] {
      const QMimeData* D = Board->mimeData();
      if (D && D->hasText()) std::abort();
    });
    const double PeerLoad = LoopCpu(Reader);
    std::printf(
        "idle watch at 200 ms over %d s: %.3f%% of a core (a timer reading the clipboard "
        "%.3f%%, ratio %.2f)\n",
        RunMs / 1000, WatchLoad, PeerLoad, WatchLoad / PeerLoad);

    // ---- a tick with a new 100 KB text, and a copy until its page is stored ----
    std::string Big;
    while (Big.size() < 100 * 1024) Big += "あいうえお かきくけこ 0123456789 abcdefghij\n";
    const int Rounds = 10;
    TCost Tick, Peer, Road, PeerRoad;
    int Got = 0;
    auto PageIs = [&](const std::string& First) {
      return Form.memo1->Lines().Count() > 0 &&
             Form.memo1->Lines().Get(0).rfind(First.substr(0, 6), 0) == 0;
    };
    for (int R = 0; R < Rounds; ++R) {
      const std::string Text = std::to_string(R) + "tick " + Big;
      // the tick alone: the change report is not wired for this part
      Desktop.OnChange = nullptr;
      CopyElsewhere(Text);
      Until([&] { return Board->mimeData() && Board->mimeData()->hasText(); });
      double Cpu = CpuMs();
      auto W = Clock::now();
      Form.Timer2Timer();
      Tick.Cpu += CpuMs() - Cpu;
      Tick.Wall += WallMs(W);
      Got += PageIs(std::to_string(R) + "tick");

      // the peer: the same text read off the clipboard and nothing else
      CopyElsewhere(Text);
      Until([&] { return Board->mimeData() && Board->mimeData()->hasText(); });
      Cpu = CpuMs();
      W = Clock::now();
      const size_t Len = Board->text().size();
      Peer.Cpu += CpuMs() - Cpu;
      Peer.Wall += WallMs(W);
      if (Len < Big.size() / 3) std::abort();

      // copy to stored page, through the desktop's change report
      Desktop.OnChange = [&] { Form.ClipboardWatch().ClipboardChanged(); };
      const std::string Road1 = std::to_string(R) + "road " + Big;
      Cpu = CpuMs();
      W = Clock::now();
      CopyElsewhere(Road1);
      Until([&] { return PageIs(std::to_string(R) + "road"); });
      Road.Cpu += CpuMs() - Cpu;
      Road.Wall += WallMs(W);

      // the peer: copy until the text has been read after the change report
      Desktop.OnChange = nullptr;
      bool Read = false;
      auto Conn = QObject::connect(Board, &QClipboard::dataChanged, [&] {
        if (Board->mimeData() && Board->mimeData()->hasText()) Read = Board->text().size() > 0;
      });
      Cpu = CpuMs();
      W = Clock::now();
      CopyElsewhere(std::to_string(R) + "peer " + Big);
      Until([&] { return Read; });
      PeerRoad.Cpu += CpuMs() - Cpu;
      PeerRoad.Wall += WallMs(W);
      QObject::disconnect(Conn);
      Board->clear();
    }
    auto Line = [&](const char* What, const TCost& Us, const TCost& Them, const char* PeerName) {
      std::printf(
          "%s: %.2f ms CPU, %.2f ms wall (%s %.2f ms CPU, %.2f ms wall; ratios %.2f, "
          "%.2f)\n",
          What, Us.Cpu / Rounds, Us.Wall / Rounds, PeerName, Them.Cpu / Rounds, Them.Wall / Rounds,
          Us.Cpu / Them.Cpu, Us.Wall / Them.Wall);
    };
    Line("tick with a new 100 KB text", Tick, Peer, "reading it alone");
    Line("copy to stored page, 100 KB", Road, PeerRoad, "copy to text read");
    std::printf("pages taken by the ticks: %d of %d\n", Got, Rounds);
    Form.CheckBox1.SetChecked(false);
  }
  SetClipboard(nullptr);
  std::filesystem::current_path("/");
  std::filesystem::remove_all(Tmpl);
  return 0;
}

// Times the page search over 100,000 stored pages (about 500 MB of Japanese CP932 text; the
// count is the first argument): a literal and a fuzzy query, with the page texts read from
// their files (cold) and kept in memory (warm), each beside `LC_ALL=C grep -rlF WORD DIR` and
// `rg` (byte mode, the fuzzy query's spellings as literals) over the same files in the same
// run; then the window's view of a search on its worker: the longest wait of a timer event
// in a driven event loop while queries are typed and a fuzzy search runs to its end.
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/page_search.h"
#include "app/page_store.h"
#include "bench/bench_timing.h"
#include "platform/codepage.h"
#include "regexp/awkstr.h"
#include "regexp/re_chars.h"

namespace {

using bench::Best;

class TBenchEditor : public TPageEditor {
 public:
  TStrings& Lines() override { return FLines; }
  void SetSelStart(int) override {}
  void SetFocus() override {}

 private:
  TStringList FLines;
};

// The lines a program prints (the pages it found), run with LC_ALL=C.
int Lines(const std::vector<std::string>& Argv) {
  int Pipe[2];
  if (pipe(Pipe) != 0) return -1;
  const pid_t Pid = fork();
  if (Pid == 0) {
    dup2(Pipe[1], 1);
    close(Pipe[0]);
    close(Pipe[1]);
    setenv("LC_ALL", "C", 1);
    std::vector<char*> A;
    for (const std::string& S : Argv) A.push_back(const_cast<char*>(S.c_str()));
    A.push_back(nullptr);
    execvp(A[0], A.data());
    _exit(127);
  }
  close(Pipe[1]);
  int Lines = 0;
  char Buf[65536];
  for (ssize_t N; (N = read(Pipe[0], Buf, sizeof Buf)) > 0;)
    for (ssize_t I = 0; I < N; ++I) Lines += Buf[I] == '\n';
  close(Pipe[0]);
  int Status = 0;
  waitpid(Pid, &Status, 0);
  return WIFEXITED(Status) && WEXITSTATUS(Status) == 127 ? -1 : Lines;
}

// `rg` over Dir in byte mode, any of Words (written as escaped bytes) found.
std::vector<std::string> Rg(const std::vector<std::string>& Words, const std::string& Dir) {
  std::vector<std::string> A = {"rg", "-l", "-a", "--no-unicode", "--no-ignore", "-j", "1"};
  for (const std::string& W : Words) {
    std::string E = "(?-u)";
    for (unsigned char C : W) {
      char Hex[8];
      std::snprintf(Hex, sizeof Hex, "\\x%02X", C);
      E += Hex;
    }
    A.push_back("-e");
    A.push_back(E);
  }
  A.push_back(Dir);
  return A;
}

void Report(const char* What, double Ours, int Found, const char* PeerName, double Peer,
            int PeerFound) {
  std::printf("%-26s %9.2f ms (%4d pages)   %-9s %9.2f ms (%4d files)   ratio %.2f\n", What,
              Ours, Found, PeerName, Peer, PeerFound, Ours / Peer);
}

}  // namespace

int main(int argc, char** argv) {
  const int Pages = argc > 1 ? std::max(1000, std::atoi(argv[1])) : 100000;
  char Tmpl[] = "/tmp/zorvane-searchXXXXXX";
  if (!mkdtemp(Tmpl)) return 1;
  const std::filesystem::path Dir = Tmpl, Old = std::filesystem::current_path();
  std::filesystem::current_path(Dir);

  // Japanese prose from a vocabulary of words in every script, about 5 KB a page, lines of
  // some 60 bytes; the searched word ("カメラ") stands in one page of 500, in three spellings.
  const std::vector<std::string> Words = [] {
    std::vector<std::string> W;
    for (const char* U :
         {"今日",   "は",     "天気", "が",   "良い", "ので",   "散歩",     "に",        "行き",
          "ました", "会議",   "資料", "を",   "作成", "する",   "予定",     "です",      "東京",
          "大阪",   "新幹線", "で",   "移動", "メモ", "ページ", "コーヒー", "を",        "飲む",
          "買い物", "リスト", "牛乳", "卵",   "パン", "と",     "本",       "読書",      "電話",
          "番号",   "確認",   "、",   "。",   "note", "2026",   "ok",       "プログラム"})
      W.push_back(Utf8ToCp932(U));
    return W;
  }();
  const std::vector<std::string> Spellings = {Utf8ToCp932("カメラ"), Utf8ToCp932("ｶﾒﾗ"),
                                              Utf8ToCp932("かめら")};
  std::mt19937 Rng(7);
  TRichTextLines Index;
  TTitleList Titles;
  size_t Total = 0;
  std::vector<std::string> Texts;
  for (int I = 0; I < Pages; ++I) {
    std::string Title = "page " + std::to_string(I) + " " + Words[Rng() % Words.size()];
    std::string Text = Title + "\r\n", Line;
    while (Text.size() < 5000) {
      Line += Words[Rng() % Words.size()];
      if (Line.size() > 60) {
        Text += Line + "\r\n";
        Line.clear();
      }
    }
    if (I % 500 == 250) Text += Spellings[(I / 500) % 3] + Utf8ToCp932("の電池\r\n");
    const std::string File = "qe" + std::to_string(100000 + I);
    std::ofstream(File, std::ios::binary) << Text;
    Texts.push_back(Text);
    Total += Text.size();
    for (const std::string& L : {std::string(kRecordMarker), Title, File}) Index.Add(L);
    Index.Add(kRecordMarker);
    Titles.Add(Title);
  }
  Index.SaveToFile(kIndexFile);
  WriteFileAtomic(kTitleFile, Titles.GetTextStr());
  std::printf("%d pages, %.1f MB of page text\n", Pages, static_cast<double>(Total) / 1e6);

  TBenchEditor Editor;
  TTitleList ListBox;
  TRichTextLines RichEdit1;
  TStringList Scratch;
  TPageStore Store(Editor, ListBox, RichEdit1, Scratch);
  Store.ReadStateFiles();

  const std::string Word = Utf8ToCp932("カメラ");
  const std::string DirName = Dir.string();
  const std::vector<std::string> GrepArgs = {"grep", "-rlF", Word, DirName};
  int GrepFound = Lines(GrepArgs);  // the files in the system's cache for both
  const double GrepMs = Best(5, [&] { GrepFound = Lines(GrepArgs); });
  // rg with one thread, as our search has one worker; the fuzzy query's three spellings
  int RgFound = Lines(Rg({Word}, DirName)), RgFuzzyFound = 0;
  const bool HaveRg = RgFound >= 0;
  double RgMs = 0, RgFuzzyMs = 0;
  if (HaveRg) {
    RgMs = Best(5, [&] { RgFound = Lines(Rg({Word}, DirName)); });
    RgFuzzyMs = Best(5, [&] { RgFuzzyFound = Lines(Rg(Spellings, DirName)); });
  } else {
    std::printf("(rg not found: only grep is measured)\n");
  }

  std::printf("  enumerating the stored pages: %.2f ms\n",
              Best(5, [&] { StoredPages(Store.Titles(), Store.Index()); }));
  double FuzzyWarm = 0;
  for (bool Fuzzy : {false, true}) {
    int Found = 0;
    const double Cold = Best(Pages > 20000 ? 1 : 3, [&] {
      TPageSearch Search(Store);  // nothing in memory yet: every page file is read
      Search.Find(Word, Fuzzy, false);
      Found = static_cast<int>(Search.Results().size());
    });
    TPageSearch Search(Store);
    Search.Find(Word, Fuzzy, false);
    const double Warm = Best(5, [&] {
      Search.Find(Word, Fuzzy, false);
      Found = static_cast<int>(Search.Results().size());
    });
    if (Fuzzy) FuzzyWarm = Warm;
    Report(Fuzzy ? "fuzzy, cold (files read)" : "literal, cold (files read)", Cold, Found,
           "grep -rlF", GrepMs, GrepFound);
    Report(Fuzzy ? "fuzzy, warm (in memory)" : "literal, warm (in memory)", Warm, Found,
           "grep -rlF", GrepMs, GrepFound);
    if (HaveRg)
      Report(Fuzzy ? "fuzzy, warm (in memory)" : "literal, warm (in memory)", Warm, Found,
             Fuzzy ? "rg 3 words" : "rg -F", Fuzzy ? RgFuzzyMs : RgMs,
             Fuzzy ? RgFuzzyFound : RgFound);
    std::printf("  page texts kept: %zu pages, %.1f MB (file bytes %.1f MB)\n",
                Search.CachedPages(), static_cast<double>(Search.CachedBytes()) / 1e6,
                static_cast<double>(Total) / 1e6);
    // the matcher's share of a warm query: its Match over the same texts, nothing else
    TAWKStr Matcher;
    Matcher.SetUseFuzzyCharDic(Fuzzy);
    Matcher.SetRegExp(QuoteMeta(Word));
    const double Engine = Best(5, [&] {
      int Pos = 0, Len = 0;
      Found = 0;
      for (const std::string& T : Texts) Found += Matcher.Match(T, Pos, Len) > 0;
    });
    std::printf("  of which the matcher alone: %.2f ms (%d pages)\n", Engine, Found);
  }

  // What starting a query costs the window beside the lists' copy: the fuzzy pattern compiled
  // (each typed query anew), and the copy of both lists made in one pass.
  {
    const std::vector<std::string> Typed = {Utf8ToCp932("カ"), Utf8ToCp932("カメ"), Word};
    double Compile = 0;
    for (const std::string& Q : Typed)
      Compile += Best(3, [&] {
        TAWKStr M;
        M.SetUseFuzzyCharDic(true);
        M.SetRegExp(QuoteMeta(Q));
      });
    const double Copy = Best(3, [&] {
      std::string Bytes;
      std::vector<size_t> Ends;
      for (int I = 0; I < ListBox.Count(); ++I) Bytes += ListBox.Ref(I), Ends.push_back(Bytes.size());
      for (int I = 0; I < RichEdit1.Count(); ++I)
        Bytes += RichEdit1.Ref(I), Ends.push_back(Bytes.size());
    });
    std::printf("  starting a fuzzy query: the pattern compiled %.2f ms on average, both lists "
                "copied into one block %.2f ms\n",
                Compile / static_cast<double>(Typed.size()), Copy);
  }

  // The window's view: a timer ticking every 2 ms in an event loop, queries typed 150 ms
  // apart (each starting a search and giving up the one before), the last one left to finish.
  {
    int Argc = 1;
    char Name[] = "bench_search";
    char* Argv[] = {Name, nullptr};
    QCoreApplication App(Argc, Argv);
    TPageSearch Search(Store);
    Search.Find(Word, true, false);  // warm: the texts in memory
    Search.SetPost([&App](std::function<void()> Piece) {
      QMetaObject::invokeMethod(&App, std::move(Piece), Qt::QueuedConnection);
    });
    size_t Shown = 0;
    int Deliveries = 0;
    Search.OnResults = [&](bool Fresh) {
      if (Fresh) Shown = 0;
      Shown = Search.Results().size();
      ++Deliveries;
    };
    const std::vector<std::string> Typed = {Utf8ToCp932("カ"), Utf8ToCp932("カメ"), Word};
    auto T0 = bench::Clock::now(), Last = T0;
    double LongestWait = 0, Finished = 0;
    QTimer Tick;
    Tick.setTimerType(Qt::PreciseTimer);
    Tick.setInterval(2);
    QObject::connect(&Tick, &QTimer::timeout, [&] {
      const auto Now = bench::Clock::now();
      LongestWait = std::max(LongestWait, bench::Ms(Now - Last) - 2);
      Last = Now;
    });
    Search.OnFinished = [&] {
      Finished = bench::Ms(bench::Clock::now() - T0);
      QTimer::singleShot(20, &App, [&App] { App.quit(); });
    };
    for (size_t K = 0; K < Typed.size(); ++K)
      QTimer::singleShot(static_cast<int>(150 * K), &App, [&, K] {
        // the first query comes after a change of the index (a line put back as it was), so
        // it copies the lists; the next ones find them unchanged and share that copy
        if (K == 0) RichEdit1.Put(0, std::string(RichEdit1.Ref(0)));
        const auto Before = bench::Clock::now();
        if (K == 0) T0 = Before;
        Search.Start(Typed[K], true, false);
        std::printf("  query %zu started in %.2f ms on the window's thread%s\n", K + 1,
                    bench::Ms(bench::Clock::now() - Before),
                    K == 0 ? " (lists changed: copied)" : " (lists unchanged: shared)");
      });
    Tick.start();
    App.exec();
    std::printf("window during a fuzzy search of %d pages on the worker: longest event wait "
                "%.2f ms (target 50), last query done %.0f ms after the first key, %zu pages "
                "shown in %d pieces; a warm search on the window's thread held it %.2f ms: ratio "
                "%.3f\n",
                Pages, LongestWait, Finished - 300, Shown, Deliveries, FuzzyWarm,
                LongestWait / FuzzyWarm);
  }

  std::filesystem::current_path(Old);
  std::filesystem::remove_all(Dir);
  return 0;
}

// Times the page search over 10,000 stored pages (about 50 MB of Japanese CP932 text): a
// literal and a fuzzy query, with the page texts read from their files (cold) and kept in
// memory (warm), each beside `LC_ALL=C grep -rlF WORD DIR` over the same files in the same run.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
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

// The pages found by `LC_ALL=C grep -rlF Word Dir`: the lines it prints.
int Grep(const std::string& Word, const std::string& Dir) {
  int Pipe[2];
  if (pipe(Pipe) != 0) return -1;
  const pid_t Pid = fork();
  if (Pid == 0) {
    dup2(Pipe[1], 1);
    close(Pipe[0]);
    close(Pipe[1]);
    setenv("LC_ALL", "C", 1);
    execlp("grep", "grep", "-rlF", Word.c_str(), Dir.c_str(), static_cast<char*>(nullptr));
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
  return Lines;
}

void Report(const char* What, double Ours, int Found, double Peer, int PeerFound) {
  std::printf("%-26s %9.2f ms (%4d pages)   grep -rlF %9.2f ms (%4d files)   ratio %.2f\n", What,
              Ours, Found, Peer, PeerFound, Ours / Peer);
}

}  // namespace

int main() {
  const int Pages = 10000;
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
  int GrepFound = Grep(Word, DirName);  // the files in the system's cache for both
  const double GrepMs = Best(5, [&] { GrepFound = Grep(Word, DirName); });

  std::printf("  enumerating the stored pages: %.2f ms\n",
              Best(5, [&] { StoredPages(Store.Titles(), Store.Index()); }));
  for (bool Fuzzy : {false, true}) {
    int Found = 0;
    const double Cold = Best(3, [&] {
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
    Report(Fuzzy ? "fuzzy, cold (files read)" : "literal, cold (files read)", Cold, Found, GrepMs,
           GrepFound);
    Report(Fuzzy ? "fuzzy, warm (in memory)" : "literal, warm (in memory)", Warm, Found, GrepMs,
           GrepFound);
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

  std::filesystem::current_path(Old);
  std::filesystem::remove_all(Dir);
  return 0;
}

// Times the page store on 10,000 stored pages (an index of about 40,000 lines), or on the
// page count given as the first argument (100000 makes about 500 MB of page files), and
// prints each figure beside a peer measured in the same run.
#include <unistd.h>

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/form1.h"
#include "app/page_store.h"
#include "bench/bench_timing.h"
#include "editor/editor.h"
#include "editor/editor_strings.h"
#include "platform/clock.h"

namespace {

using bench::Best;
using bench::Clock;
using bench::Ms;

class TEditorPage : public TPageEditor {
 public:
  explicit TEditorPage(TEditor& E) : FEditor(E) {}
  TStrings& Lines() override { return FEditor.Lines(); }
  void SetSelStart(int Pos) override { FEditor.SetSelStart(Pos); }
  void SetFocus() override {}

 private:
  TEditor& FEditor;
};

// The compaction as first written: every title against every index line.
// Lines are read by reference, so the peer pays for the comparisons only.
void LiteralCompaction(const TStringList& Index, const TTitleList& Titles, TStrings& Out) {
  const std::string M = kRecordMarker;
  static const std::string Empty;
  auto Line = [&](int I) -> const std::string& { return I < Index.Count() ? Index.Ref(I) : Empty; };
  Out.Clear();
  for (int T = 0; T < Titles.Count(); ++T) {
    const std::string& E = Titles.Ref(T);
    Out.Add(M);
    for (int I = 0; I < Index.Count(); ++I)
      if (Index.Ref(I) == M && Line(I + 1) == E) {
        Out.Add(Line(I + 1));
        Out.Add(Line(I + 2));
      }
  }
  Out.Add(M);
}

void Report(const char* What, double Ours, const char* PeerName, double Peer) {
  std::printf("%-34s %9.2f ms   %-36s %9.2f ms   ratio %.3f\n", What, Ours, PeerName, Peer,
              Ours / Peer);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication App(argc, argv);
  const int Pages = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;
  // Past this the nested-loop compaction (titles x lines) would take hours; the plain copy
  // of the index lines stands beside ours instead.
  const bool NestedPeer = Pages <= 20000;
  // A large store gets pages of about 5 KB, as a long-kept one has; the small one keeps
  // its short pages so that its figures stay comparable with earlier runs.
  const bool BigPages = Pages > 20000;
  std::string Body = "some text of the page\r\n";
  if (BigPages) {
    std::string Line = "\x82\xb1\x82\xea\x82\xcd\x83\x79\x81\x5b\x83\x57 line of a kept page\r\n";
    Body.clear();
    while (Body.size() < 5000) Body += Line;
  }
  char Tmpl[] = "/tmp/zorvane-benchXXXXXX";
  if (!mkdtemp(Tmpl)) return 1;
  const std::filesystem::path Dir = Tmpl, Old = std::filesystem::current_path();
  std::filesystem::current_path(Dir);

  // 10,000 titles in random order, each with a record; every tenth record taken out once
  // before (two deleted-marker lines and an extra marker), as a long session leaves it.
  std::mt19937 Rng(42);
  std::vector<std::string> Titles;
  for (int I = 0; I < Pages; ++I)
    Titles.push_back("Page " + std::to_string(Rng() % 100000) + " \x83\x81\x83\x82 " +
                     std::to_string(I));
  TRichTextLines Index;
  for (int I = 0; I < Pages; ++I) {
    std::string File = "qe" + std::to_string(1000 + I);
    Index.Add(kRecordMarker);
    Index.Add(Titles[static_cast<size_t>(I)]);
    Index.Add(File);
    Index.Add(kRecordMarker);
    if (I % 10 == 0) {
      Index.Add(kRecordMarker);
      Index.Add(kDeletedMarker);
      Index.Add(kDeletedMarker);
      Index.Add(kRecordMarker);
    }
    // Written plainly: syncing 100,000 files is the fixture's cost, not the store's.
    std::ofstream(File, std::ios::binary) << Titles[static_cast<size_t>(I)] << "\r\n" << Body;
  }
  Index.SaveToFile(kIndexFile);
  TTitleList Sorted;
  for (auto& T : Titles) Sorted.Add(T);
  WriteFileAtomic(kTitleFile, Sorted.GetTextStr());
  WriteFileAtomic(kCurrentPageFile, "Current page\r\nwith two lines\r\n");
  std::printf("%d pages of %zu bytes (%.0f MB), index of %d lines, PROXX %zu bytes\n", Pages,
              Body.size() + 24, Pages * (Body.size() + 24) / 1e6, Index.Count(),
              static_cast<size_t>(std::filesystem::file_size(kIndexFile)));

  TEditor Memo;
  Memo.SetWordWrap(true);
  Memo.SetWrapByte(63);
  TEditorPage Page(Memo);
  TTitleList ListBox;
  TRichTextLines RichEdit1, RichEdit2;
  TStringList Memo4;
  TPageStore Store(Page, ListBox, RichEdit1, Memo4);

  // Start: reading the three state files and purging the deleted markers. Peer: the same
  // lines read as plain text into plain lists.
  const std::string PlainIndex = Dir / "plain-index", PlainTitles = Dir / "plain-titles";
  WriteFileAtomic(PlainIndex, Index.GetTextStr());
  WriteFileAtomic(PlainTitles, Sorted.GetTextStr());
  double Start = Best(5, [&] { Store.ReadStateFiles(); });
  double StartPeer = Best(5, [&] {
    TStringList A, B;
    A.LoadFromFile(PlainIndex);
    B.LoadFromFile(PlainTitles);
  });
  // A peer that owes nothing to our own line lists: the same plain files through the C++
  // library's getline into vectors of strings.
  double GetlinePeer = Best(5, [&] {
    std::vector<std::string> A, B;
    std::string Line;
    for (auto [Name, Out] : {std::pair{&PlainIndex, &A}, std::pair{&PlainTitles, &B}}) {
      std::ifstream In(*Name, std::ios::binary);
      while (std::getline(In, Line)) {
        if (!Line.empty() && Line.back() == '\r') Line.pop_back();
        Out->push_back(Line);
      }
    }
  });
  Report("start: state files read", Start, "plain line lists, same lines", StartPeer);
  Report("start: state files read", Start, "std::getline into vectors, same", GetlinePeer);

  // The whole window made with FormCreate (offscreen): settings, editor, the title list.
  const std::string Ini = (Dir / "velk.ini").string();
  // Its end (FormDestroy) writes the state files back compacted, so it is timed once, on the
  // first window, and later windows read the compacted index.
  {
    // Qt's first window loads fonts and plug-ins; that is not ours to time
    std::filesystem::create_directory(Dir / "warm");
    std::filesystem::current_path(Dir / "warm");
    std::make_unique<TForm1>(120, (Dir / "warm" / "velk.ini").string()).reset();
    std::filesystem::current_path(Dir);
  }
  // The first window (deleted markers to purge, records in the order they were stored) is
  // made three times, its state files put back each time, and the best taken; then two later
  // windows read what the last one wrote.
  const char* const StateFiles[] = {kCurrentPageFile, kIndexFile, kTitleFile};
  std::vector<std::string> Saved;
  for (const char* Name : StateFiles) Saved.push_back(ReadFileBytes(Name));
  double Create = 1e30, CreateCompacted = 1e30, Destroy = 1e30;
  for (int R = 0; R < 5; ++R) {
    const bool First = R < 3;
    if (First)
      for (size_t F = 0; F < Saved.size(); ++F)
        std::ofstream(StateFiles[F], std::ios::binary | std::ios::trunc) << Saved[F];
    auto T0 = Clock::now();
    auto Form = std::make_unique<TForm1>(120, Ini);
    double T = Ms(Clock::now() - T0);
    if (First)
      Create = std::min(Create, T);
    else
      CreateCompacted = std::min(CreateCompacted, T);
    if (Form->ListBox1Items.Count() != Pages) std::printf("  (titles missing!)\n");
    T0 = Clock::now();
    Form.reset();
    if (First) Destroy = std::min(Destroy, Ms(Clock::now() - T0));
  }
  Report("start: TForm1 with FormCreate", Create, "plain line lists, same lines", StartPeer);
  Report("start: TForm1 with FormCreate", Create, "std::getline into vectors, same", GetlinePeer);
  std::printf("  later windows, reading the compacted index: %.2f ms\n", CreateCompacted);
  Report("start: later TForm1, compacted index", CreateCompacted, "std::getline into vectors, same",
         GetlinePeer);
  std::printf("  the first window's end, FormDestroy with compaction and writes: %.2f ms\n",
              Destroy);
  // "start" as the second argument stops here, to profile the start alone
  if (argc > 2 && std::string(argv[2]) == "start") {
    std::filesystem::current_path(Old);
    std::filesystem::remove_all(Dir);
    return 0;
  }

  // Exit: the compaction, ours against the nested loop it replaces (same output), and
  // against one plain pass copying the index lines into a list.
  double Compact = Best(5, [&] { Store.CompactIndex(RichEdit2); });
  auto CopyIndex = [&] {
    TStringList Copy;
    for (int I = 0; I < RichEdit1.Count(); ++I) Copy.Add(RichEdit1.Ref(I));
  };
  double CopyPeer = Best(5, CopyIndex);
  Report("exit: index compaction", Compact, "one pass copying the index lines", CopyPeer);
  Report("  the same in processor time", bench::BestCpu(5, [&] { Store.CompactIndex(RichEdit2); }),
         "one pass copying the index lines", bench::BestCpu(5, CopyIndex));
  bool Same = true;
  if (NestedPeer) {
    TStringList LiteralOut;
    double Literal = Best(1, [&] { LiteralCompaction(RichEdit1, ListBox, LiteralOut); });
    Same = LiteralOut.Text() == RichEdit2.Text();
    Report("exit: index compaction", Compact, "nested loop over titles x lines", Literal);
    std::printf("  compaction output identical to the nested loop: %s (%d lines)\n",
                Same ? "yes" : "NO", RichEdit2.Count());
  }
  // The same with every title stored twice (pages stored within one second share their
  // automatic title): each record is written once, so the output differs from the loop's,
  // which writes a title's records again for every entry.
  {
    TTitleList Twice;
    TRichTextLines TwiceIndex, TwiceOut;
    TStringList Scratch;
    TPageStore TwiceStore(Page, Twice, TwiceIndex, Scratch);
    for (int I = 0; I < Pages; ++I) {
      const std::string& T = Titles[static_cast<size_t>(I / 2)];
      Twice.Add(T);
      TwiceIndex.Add(kRecordMarker);
      TwiceIndex.Add(T);
      TwiceIndex.Add("qe" + std::to_string(1000 + I));
      TwiceIndex.Add(kRecordMarker);
    }
    double Ours = Best(5, [&] { TwiceStore.CompactIndex(TwiceOut); });
    double Copy = Best(5, [&] {
      TStringList C;
      for (int I = 0; I < TwiceIndex.Count(); ++I) C.Add(TwiceIndex.Ref(I));
    });
    Report("exit: compaction, titles twice", Ours, "one pass copying the index lines", Copy);
    if (NestedPeer) {
      TStringList LoopOut;
      double Loop = Best(1, [&] { LiteralCompaction(TwiceIndex, Twice, LoopOut); });
      Report("exit: compaction, titles twice", Ours, "nested loop over titles x lines", Loop);
      std::printf("  %d lines (the loop writes %d)\n", TwiceOut.Count(), LoopOut.Count());
    }
  }
  double Save = Best(3, [&] { RichEdit2.SaveToFile(kIndexFile); });
  std::printf("  writing the compacted PROXX: %.2f ms\n", Save);

  // A page switch: the current page stored, a chosen page read, each step's files on disk
  // before the next (the page file, the index and the title list twice, PRO[-1] twice), the
  // chosen page's file deleted. Peer: the same file work alone, with the bytes made
  // beforehand, which the disk's syncs dominate.
  Memo.Lines().SetTextStr("Current page\r\nwith two lines\r\n");
  int Switches = 0;
  double Switch = Best(20, [&] {
    Store.ListBox1Click(ListBox.Count() / 2);
    ++Switches;
  });
  std::vector<std::string> IndexLines;
  for (int I = 0; I < RichEdit1.Count(); ++I) IndexLines.push_back(RichEdit1.Ref(I));
  const std::string IndexBytes = RichTextFromLines(IndexLines), TitleBytes = ListBox.GetTextStr();
  auto SwitchFileWork = [&] {
    WriteFileAtomic("peer-page", "Current page\r\nwith two lines\r\n");
    WriteFileAtomic("peer-index", IndexBytes);
    WriteFileAtomic("peer-titles", TitleBytes);
    WriteFileAtomic("peer-current", "");
    std::string B = ReadFileBytes("qe1500");
    WriteFileAtomic("peer-current", B);
    WriteFileAtomic("peer-index", IndexBytes);
    WriteFileAtomic("peer-titles", TitleBytes);
    std::remove("peer-page");
  };
  double SwitchPeer = Best(20, SwitchFileWork);
  Report("page switch (store + take out)", Switch, "the file work alone (synced)", SwitchPeer);
  {
    double SwitchCpu = bench::BestCpu(20, [&] { Store.ListBox1Click(ListBox.Count() / 2); });
    double PeerCpu = bench::BestCpu(20, SwitchFileWork);
    Report("  the same in processor time", SwitchCpu, "the file work alone", PeerCpu);
    std::printf("  switch beyond the file work, processor time: %.2f ms\n", SwitchCpu - PeerCpu);
  }
  // A switch writes the index twice (the page stored, then taken out); its document follows
  // the changed lines instead of being made anew, which would cost this each time.
  const double Document = Best(5, [&] { RichTextFromLines(RichEdit1); });
  std::printf("  the index document made once: %.2f ms (%zu bytes)\n", Document, IndexBytes.size());
  // Each run takes the best of its own, so the difference is the least the store adds to
  // the synced file work; the file work with nothing synced is beside it for scale.
  double Unsynced = Best(20, [&] {
    std::ofstream("peer-page", std::ios::binary) << "Current page\r\nwith two lines\r\n";
    std::ofstream("peer-index", std::ios::binary) << IndexBytes;
    std::ofstream("peer-titles", std::ios::binary) << TitleBytes;
    std::string B = ReadFileBytes("qe1500");
    std::ofstream("peer-current", std::ios::binary) << B;
    std::ofstream("peer-index", std::ios::binary) << IndexBytes;
    std::ofstream("peer-titles", std::ios::binary) << TitleBytes;
    std::remove("peer-page");
  });
  std::printf("  switch beyond the synced file work: %.2f ms (the same writes unsynced: %.2f ms)\n",
              Switch - SwitchPeer, Unsynced);
  (void)Switches;

  std::filesystem::current_path(Old);
  std::filesystem::remove_all(Dir);
  return Same ? 0 : 1;
}

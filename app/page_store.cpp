// Storing, switching, backing up and compacting pages.
#include "app/page_store.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/clock.h"
#include "platform/exception.h"
#include "platform/locale_text.h"
#include "platform/message_box.h"

const char* const kRecordMarker = "HYSBLUEXXENENE";
const char* const kDeletedMarker = "hyshyshysxxx";
const char* const kCurrentPageFile = "PRO[-1]";
const char* const kIndexFile = "PROXX";
const char* const kTitleFile = "PROZZ";
const char* const kMsgEmptyFirstLine = "一行目に何も書かれていません";
const char* const kMsgTitleInUse = "そのタイトルはすでに使われております";
const char* const kMsgSwitchFailed = "エラーが発生しました";
const char* const kMsgUnreadableFiles = "読めないファイルがあります。今回は上書きしません:";

bool IsPageFileName(const std::string& Name) {
  if (Name.size() < 3 || Name.compare(0, 2, "qe") != 0) return false;
  size_t I = 2;
  if (Name[I] == '-') ++I;
  size_t Digits = Name.size() - I;
  if (Digits < 1 || Digits > 10) return false;
  for (; I < Name.size(); ++I)
    if (Name[I] < '0' || Name[I] > '9') return false;
  return true;
}

std::string ReadPageFile(const std::string& Name) {
  if (!IsPageFileName(Name)) throw EFileError("ページファイル名ではありません: " + Name);
  return ReadFileBytes(Name, false);
}

TPageStore::TPageStore(TPageEditor& Editor, TTitleList& Titles, TRichTextLines& Index,
                       TStrings& Scratch)
    : FEditor(Editor), FTitles(Titles), FIndex(Index), FScratch(Scratch) {}

bool TPageStore::TitleInUse(const std::string& T) const {
  // a title spelled like a marker could not be told from one in the index
  return FTitles.IndexOf(T) >= 0 || CompareTextCp932(T, kRecordMarker) == 0 ||
         CompareTextCp932(T, kDeletedMarker) == 0;
}

std::string TPageStore::AutomaticTitle() const {
  TLocalTime Now = LocalNow();
  std::string Title = FormatLocalTime(ShortDateFormat(), Now);
  if (Now.Hour != 0 || Now.Minute != 0 || Now.Second != 0)
    Title += " " + FormatLocalTime(LongTimeFormat(), Now);
  return Title;
}

bool TPageStore::CheckTitle() {
  TStrings& Lines = FEditor.Lines();
  std::string First = Lines.Count() > 0 ? Lines.Get(0) : std::string();
  const char* Refusal = nullptr;
  if (First.empty())
    Refusal = kMsgEmptyFirstLine;
  else if (TitleInUse(First))
    Refusal = kMsgTitleInUse;
  if (!Refusal) return true;
  if (AutoTitle && AutoTitle()) {
    // the old first line stays as the second; the automatic title is not checked again
    Lines.Insert(0, AutomaticTitle());
    return true;
  }
  ShowMessageBox(Refusal);
  return false;
}

std::string TPageStore::NewPageFileName() {
  for (;;) {
    FRandSeed = FRandSeed * 134775813u + 1u;
    auto R = static_cast<uint32_t>((static_cast<uint64_t>(FRandSeed) * 55555u) >> 32);
    auto N = static_cast<int32_t>(R + GetTickCount());
    std::string Candidate = "qe" + std::to_string(N);
    // anything already under that name is taken, whether or not we could read it, so a
    // new page never replaces somebody's file
    struct stat St {};
    if (lstat(Candidate.c_str(), &St) != 0) return Candidate;
    try {
      FScratch.SetTextStr(ReadPageFile(Candidate));
    } catch (const EFileError&) {
    }
  }
}

int TPageStore::StoreCurrentPage(const std::string& FileName, bool ExtraMarker) {
  TStrings& Lines = FEditor.Lines();
  std::string Title = Lines.Count() > 0 ? Lines.Get(0) : std::string();
  int Where = FTitles.Add(Title);
  FIndex.BeginUpdate();
  FIndex.Add(kRecordMarker);
  FIndex.Add(Title);
  FIndex.Add(FileName);
  FIndex.Add(kRecordMarker);
  FIndex.EndUpdate();
  WriteFileAtomic(FileName, FEditor.Text());
  if (ExtraMarker) FIndex.Add(kRecordMarker);
  FEditor.SetText("");
  return Where;
}

void TPageStore::DeleteEmptyFirstTitle() {
  if (FTitles.Count() > 0 && FTitles.Ref(0).empty()) FTitles.Delete(0);
}

void TPageStore::Button1Click() {
  if (FEditor.Text().empty()) return;
  if (!CheckTitle()) return;
  StoreCurrentPage(NewPageFileName(), false);
  FEditor.SetFocus();
  FEditor.SetSelStart(0);
  DeleteEmptyFirstTitle();
}

int TPageStore::FindTitleLine(const std::string& T) const {
  int First = -1;
  for (int I = 0, N = FIndex.Count(); I < N; ++I) {
    if (CompareTextCp932(FIndex.Ref(I), T) != 0) continue;
    // a title that happens to equal some file name must still find its own record
    if (I > 0 && FIndex.Ref(I - 1) == kRecordMarker) return I;
    if (First < 0) First = I;
  }
  return First;
}

void TPageStore::ListBox1Click(int Chosen) {
  if (Chosen < 0 || Chosen >= FTitles.Count()) return;
  const std::string T = FTitles.Ref(Chosen);

  if (FEditor.Text().empty() && FTitles.Count() == 1) {
    // the last stored page comes back; its file stays on disk
    int I = FindTitleLine(T);
    if (I < 0 || I + 1 >= FIndex.Count()) throw EFileError("ページ " + T + " の記録がありません");
    FEditor.SetText(ReadPageFile(FIndex.Ref(I + 1)));
    FTitles.Clear();
    FIndex.Clear();
    return;
  }

  if (!FEditor.Text().empty()) {
    if (!CheckTitle()) return;
    int Where = StoreCurrentPage(NewPageFileName(), false);
    if (Where <= Chosen) ++Chosen;  // the chosen entry moved down by one
  }

  // Every change is made before a box opens: timers still tick while it is open and may
  // store pages, which would move the entry.
  for (;;) {
    int I = FindTitleLine(T);
    if (I < 0 || I + 1 >= FIndex.Count()) {
      FTitles.Delete(Chosen);
      ShowMessageBox(kMsgSwitchFailed);
      break;
    }
    const std::string F = FIndex.Ref(I + 1);
    std::string Bytes;
    try {
      Bytes = ReadPageFile(F);
    } catch (const EFileError& E) {
      if (E.ErrorCode() == ENOENT || !IsPageFileName(F)) {
        // Nothing can bring this page back. Its record is struck out as a switch strikes
        // it, or it would be found first again for a later page of the same title; another
        // record of the title, if any, is tried next.
        FIndex.Put(I, kDeletedMarker);
        FIndex.Put(I + 1, kDeletedMarker);
        continue;
      }
      // The file is there but cannot be read now (no right to, an I/O error): the page may
      // come back, so its title, record and file all stay.
      ShowMessageBox(std::string(kMsgSwitchFailed) + "\n" + E.what());
      break;
    }
    FEditor.SetText(Bytes);
    // the page must be on disk somewhere before its own file goes; a failed write ends here
    // with the page both in the editor and still stored. When the current-page file may not
    // be replaced, the page file stays instead.
    if (MayReplace(kCurrentPageFile)) {
      WriteFileAtomic(kCurrentPageFile, FEditor.Text());
      unlink(F.c_str());
    }
    FIndex.Put(I, kDeletedMarker);
    FIndex.Put(I + 1, kDeletedMarker);
    FTitles.Delete(Chosen);
    break;
  }
  DeleteEmptyFirstTitle();
  FEditor.SetFocus();
  FEditor.SetSelStart(static_cast<int>(FEditor.Text().size()));
}

void TPageStore::Timer1Timer() {
  if (MayReplace(kCurrentPageFile)) WriteFileAtomic(kCurrentPageFile, FEditor.Text());
  if (MayReplace(kIndexFile)) FIndex.SaveToFile(kIndexFile);
  if (MayReplace(kTitleFile)) WriteFileAtomic(kTitleFile, FTitles.GetTextStr());
}

std::vector<int> TPageStore::RecordsOfRepeatedTitle(const std::vector<int>& Markers) const {
  // An earlier exit wrote all records of such a title after one marker, and again for every
  // entry: "M T qe1 T qe2 M T qe1 T qe2 M". The pairs that follow a record with the same
  // title are records too, and each page file counts once.
  const int N = FIndex.Count();
  auto Line = [&](int I) { return I < N ? std::string_view(FIndex.Ref(I)) : std::string_view(); };
  std::vector<int> Found;
  std::unordered_set<std::string_view> Files;
  for (int I : Markers) {
    const std::string_view Title = Line(I + 1);
    for (int K = I;; K += 2) {
      if (K > I && (K + 1 >= N || Line(K + 1) != Title || Title == kRecordMarker)) break;
      if (Files.insert(Line(K + 2)).second) Found.push_back(K);
    }
  }
  return Found;
}

void TPageStore::CompactIndex(TStrings& Out) const {
  // Where each title's records are: for every marker line I, the line after it (read as
  // empty past the end) leads to I. Titles are then answered from this table instead of
  // scanning the whole index once per title.
  const int N = FIndex.Count();
  static const std::string kEmpty;
  auto Line = [&](int I) -> const std::string& { return I < N ? FIndex.Ref(I) : kEmpty; };
  struct TTitleRecords {
    std::vector<int> Markers;  // the marker line of each record, in index order
    int Listed = 0;            // how often the title list holds the title
    int Seen = 0;              // entries of the title written so far
    size_t Next = 0;           // the first record not yet written
  };
  std::unordered_map<std::string_view, TTitleRecords> Records;
  for (int I = 0; I < N; ++I)
    if (FIndex.Ref(I) == kRecordMarker) Records[Line(I + 1)].Markers.push_back(I);
  for (int T = 0, NT = FTitles.Count(); T < NT; ++T) {
    auto It = Records.find(FTitles.Ref(T));
    if (It != Records.end()) ++It->second.Listed;
  }

  std::vector<std::string> Lines;
  Lines.reserve(static_cast<size_t>(FIndex.Count() + FTitles.Count() + 1));
  auto Write = [&](int I) {
    Lines.push_back(Line(I + 1));
    Lines.push_back(Line(I + 2));
  };
  for (int T = 0, NT = FTitles.Count(); T < NT; ++T) {
    Lines.emplace_back(kRecordMarker);
    auto It = Records.find(FTitles.Ref(T));
    if (It == Records.end()) continue;
    TTitleRecords& R = It->second;
    if (R.Listed == 1) {
      for (int I : R.Markers) Write(I);
      continue;
    }
    // A title listed several times (two pages stored within one second): each entry takes
    // the next record and the last entry the rest, every record once and after a marker of
    // its own, so the lookup, which takes a title right after a marker first, finds each.
    if (R.Seen++ == 0) R.Markers = RecordsOfRepeatedTitle(R.Markers);
    if (R.Seen < R.Listed) {
      if (R.Next < R.Markers.size()) Write(R.Markers[R.Next++]);
      continue;
    }
    for (size_t K = R.Next; K < R.Markers.size(); ++K) {
      if (K > R.Next) Lines.emplace_back(kRecordMarker);
      Write(R.Markers[K]);
    }
  }
  Lines.emplace_back(kRecordMarker);

  Out.BeginUpdate();
  Out.Clear();
  for (auto& L : Lines) Out.Add(L);
  Out.EndUpdate();
}

void TPageStore::ReadStateFiles() {
  FUnreadable.clear();
  std::string Unreadable;
  auto Read = [&](const char* Name, const std::function<void()>& Load,
                  const std::function<void()>& Empty) {
    try {
      CheckReadableFile(Name);  // the editor's loader would wait on a FIFO
      Load();
    } catch (const std::exception& E) {
      Empty();
      auto* FileError = dynamic_cast<const EFileError*>(&E);
      if (FileError && FileError->ErrorCode() == ENOENT) return;  // a first run
      FUnreadable.push_back(Name);
      Unreadable += std::string("\n") + E.what();
    }
  };
  Read(
      kCurrentPageFile, [&] { FEditor.Lines().LoadFromFile(kCurrentPageFile); },
      [&] { FEditor.SetText(""); });
  Read(
      kIndexFile, [&] { FIndex.LoadFromFile(kIndexFile); }, [&] { FIndex.Clear(); });
  Read(
      kTitleFile, [&] { FTitles.LoadFromFile(kTitleFile); }, [&] { FTitles.Clear(); });
  PurgeDeletedMarkers();
  if (!Unreadable.empty()) throw EFileError(kMsgUnreadableFiles + Unreadable);
}

bool TPageStore::MayReplace(const std::string& Name) const {
  for (const auto& U : FUnreadable)
    if (U == Name) return false;
  return true;
}

void TPageStore::PurgeDeletedMarkers() {
  std::vector<std::string> Kept;
  Kept.reserve(static_cast<size_t>(FIndex.Count()));
  bool Any = false;
  for (int I = 0, N = FIndex.Count(); I < N; ++I) {
    if (CompareTextCp932(FIndex.Ref(I), kDeletedMarker) == 0)
      Any = true;
    else
      Kept.push_back(FIndex.Ref(I));
  }
  if (!Any) return;
  FIndex.BeginUpdate();
  FIndex.Clear();
  FIndex.AppendEmpty(static_cast<int>(Kept.size()));
  for (size_t I = 0; I < Kept.size(); ++I) FIndex.Put(static_cast<int>(I), Kept[I]);
  FIndex.EndUpdate();
}

// Storing, switching, backing up and compacting pages.
#include "app/page_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>
#include <unordered_map>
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
  // O_NONBLOCK: a FIFO planted under a page name must not hang the program
  int Fd = open(Name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (Fd < 0) throw EFileError("ファイル " + Name + " を開けません: " + std::strerror(errno));
  struct stat St {};
  if (fstat(Fd, &St) != 0 || !S_ISREG(St.st_mode)) {
    close(Fd);
    throw EFileError("ファイル " + Name + " は通常のファイルではありません");
  }
  std::string Data;
  char Buf[65536];
  for (;;) {
    ssize_t Got = read(Fd, Buf, sizeof Buf);
    if (Got < 0 && errno == EINTR) continue;
    if (Got < 0) {
      int E = errno;
      close(Fd);
      throw EFileError("ファイル " + Name + " を読めません: " + std::strerror(E));
    }
    if (Got == 0) break;
    Data.append(Buf, static_cast<size_t>(Got));
  }
  close(Fd);
  return Data;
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

  bool Failed = false;
  int I = FindTitleLine(T);
  std::string Bytes;
  if (I < 0 || I + 1 >= FIndex.Count()) {
    Failed = true;
  } else {
    try {
      Bytes = ReadPageFile(FIndex.Ref(I + 1));
    } catch (const EFileError&) {
      Failed = true;
    }
  }
  if (Failed) {
    // the entry goes before the box: timers still tick while it is open and may store
    // pages, which would move the entry
    FTitles.Delete(Chosen);
    ShowMessageBox(kMsgSwitchFailed);
  } else {
    const std::string F = FIndex.Ref(I + 1);
    FEditor.SetText(Bytes);
    // the page must be on disk somewhere before its own file goes; a failed write ends
    // here with the page both in the editor and still stored
    WriteFileAtomic(kCurrentPageFile, FEditor.Text());
    unlink(F.c_str());
    FIndex.Put(I, kDeletedMarker);
    FIndex.Put(I + 1, kDeletedMarker);
    FTitles.Delete(Chosen);
  }
  DeleteEmptyFirstTitle();
  FEditor.SetFocus();
  FEditor.SetSelStart(static_cast<int>(FEditor.Text().size()));
}

void TPageStore::Timer1Timer() {
  WriteFileAtomic(kCurrentPageFile, FEditor.Text());
  FIndex.SaveToFile(kIndexFile);
  WriteFileAtomic(kTitleFile, FTitles.GetTextStr());
}

void TPageStore::CompactIndex(TStrings& Out) const {
  // Where each title's records are: for every marker line I, the line after it (read as
  // empty past the end) leads to I. Titles are then answered from this table instead of
  // scanning the whole index once per title.
  const int N = FIndex.Count();
  static const std::string kEmpty;
  auto Line = [&](int I) -> const std::string& { return I < N ? FIndex.Ref(I) : kEmpty; };
  std::unordered_map<std::string_view, std::vector<int>> Records;
  for (int I = 0; I < N; ++I)
    if (FIndex.Ref(I) == kRecordMarker) Records[Line(I + 1)].push_back(I);

  std::vector<std::string> Lines;
  Lines.reserve(static_cast<size_t>(FIndex.Count() + FTitles.Count() + 1));
  for (int T = 0, NT = FTitles.Count(); T < NT; ++T) {
    const std::string& E = FTitles.Ref(T);
    Lines.emplace_back(kRecordMarker);
    auto It = Records.find(E);
    if (It == Records.end()) continue;
    for (int I : It->second) {
      Lines.push_back(Line(I + 1));
      Lines.push_back(Line(I + 2));
    }
  }
  Lines.emplace_back(kRecordMarker);

  Out.BeginUpdate();
  Out.Clear();
  for (auto& L : Lines) Out.Add(L);
  Out.EndUpdate();
}

void TPageStore::ReadStateFiles() {
  try {
    FEditor.Lines().LoadFromFile(kCurrentPageFile);
  } catch (const std::exception&) {
    FEditor.SetText("");
  }
  try {
    FIndex.LoadFromFile(kIndexFile);
  } catch (const std::exception&) {
    FIndex.Clear();
  }
  try {
    FTitles.LoadFromFile(kTitleFile);
  } catch (const std::exception&) {
    FTitles.Clear();
  }
  PurgeDeletedMarkers();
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

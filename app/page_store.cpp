// Storing, switching, backing up and compacting pages.
#include "app/page_store.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "app/folded_title_table.h"
#include "app/title_records_table.h"
#include "platform/clock.h"
#include "platform/codepage.h"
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
const char* const kMsgPagesHeld =
    "ページの記録を読めないため、今回はページを保存も切り替えもできません";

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

namespace {

const char* const kStateFileNames[] = {kCurrentPageFile, kIndexFile, kTitleFile};

// A line equal to the deleted marker ignoring letter case.
bool IsDeletedMarker(const std::string& Line) {
  static const std::string kDeleted = kDeletedMarker;
  return Line.size() == kDeleted.size() && CompareTextCp932(Line, kDeleted) == 0;
}

}  // namespace

uint64_t TPageStore::ListChangeCount(TStateFile Which) const {
  return Which == sfIndex ? FIndex.ChangeCount() : FTitles.ChangeCount();
}

bool TPageStore::Changed(TStateFile Which) const {
  // The lists are compared by their change counts: the index may hold 400,000 lines, and a
  // count that moved without the bytes changing costs one write too many, never one too few.
  if (Which == sfPage) return !FPageOnDisk || *FPageOnDisk != FEditor.Text();
  return !FListOnDisk[Which] || *FListOnDisk[Which] != ListChangeCount(Which);
}

void TPageStore::SaveStateFile(TStateFile Which, bool Always) {
  const char* Name = kStateFileNames[Which];
  if (!MayReplace(Name)) return;
  if (!Always && !Changed(Which)) return;
  // a failed write may have left either version
  if (Which == sfPage) {
    FPageOnDisk.reset();
    std::string Bytes = FEditor.Text();
    WriteFileAtomic(Name, Bytes);
    FPageOnDisk = std::move(Bytes);
  } else {
    FListOnDisk[Which].reset();
    WriteFileAtomic(Name, Which == sfIndex ? FIndex.Document() : FTitles.Text());
    FListOnDisk[Which] = ListChangeCount(Which);
  }
}

void TPageStore::TakeIntoEditor(const std::string& Bytes) {
  const std::string Before = FEditor.Text();
  FEditor.SetText(Bytes);
  try {
    SaveStateFile(sfPage);
  } catch (const EFileError&) {
    FEditor.SetText(Before);
    throw;
  }
}

void TPageStore::SaveChanges() {
  // A record reaches disk before its title, so a listed title always leads to its page
  // file; the current page comes last, as until then its old copy is where a page being
  // stored is found after a crash (perhaps twice, never not at all).
  SaveStateFile(sfIndex);
  SaveStateFile(sfTitles);
  SaveStateFile(sfPage);
}

void TPageStore::SaveTakenOut() {
  SaveStateFile(sfTitles);
  SaveStateFile(sfIndex);
  SaveStateFile(sfPage);
}

int TPageStore::StoreCurrentPage(const std::string& FileName, bool ExtraMarker) {
  CheckMayStore();
  TStrings& Lines = FEditor.Lines();
  std::string Title = Lines.Count() > 0 ? Lines.Get(0) : std::string();
  const int IndexLines = FIndex.Count();
  int Where = FTitles.Add(Title);
  FIndex.BeginUpdate();
  FIndex.Add(kRecordMarker);
  FIndex.Add(Title);
  FIndex.Add(FileName);
  FIndex.Add(kRecordMarker);
  FIndex.EndUpdate();
  const std::string Bytes = FEditor.Text();
  try {
    WriteFileAtomic(FileName, Bytes);
  } catch (const EFileError&) {
    // A write can fail after the file took its name (the directory would not sync). The
    // page stays in the editor, so a file of it would make it reachable twice; the name
    // was free before, so the file is ours to remove.
    FileCalls().Unlink(FileName.c_str());
    // Nor may its title and record stay: they would lead to no file, and refuse the page's
    // next store (and every later one) as a title in use.
    FTitles.Delete(Where);
    FIndex.BeginUpdate();
    while (FIndex.Count() > IndexLines) FIndex.Delete(FIndex.Count() - 1);
    FIndex.EndUpdate();
    throw;
  }
  if (OnPageFileWritten) OnPageFileWritten(FileName, Bytes);
  if (ExtraMarker) FIndex.Add(kRecordMarker);
  FEditor.SetText("");
  SaveChanges();
  return Where;
}

void TPageStore::DeleteEmptyFirstTitle() {
  if (FTitles.Count() > 0 && FTitles.Ref(0).empty()) FTitles.Delete(0);
}

void TPageStore::Button1Click() {
  if (FEditor.Text().empty()) return;
  CheckMayStore();  // before the title check, which may add an automatic title
  if (!CheckTitle()) return;
  StoreCurrentPage(NewPageFileName(), false);
  FEditor.SetFocus();
  FEditor.SetSelStart(0);
  DeleteEmptyFirstTitle();
  SaveChanges();
}

namespace {

// Every ASCII letter of S lower-cased, trail bytes included: a line that differs from T in
// these bytes cannot equal T ignoring letter case, which tells most index lines apart without
// comparing them the list's way.
std::string EveryLetterFolded(std::string_view S) {
  std::string F(S);
  for (char& C : F)
    if (C >= 'A' && C <= 'Z') C = static_cast<char>(C + 32);
  return F;
}

bool MayEqualIgnoringCase(const std::string& Line, const std::string& Folded) {
  if (Line.size() != Folded.size()) return false;
  for (size_t I = 0; I < Folded.size(); ++I) {
    char C = Line[I];
    if (C >= 'A' && C <= 'Z') C = static_cast<char>(C + 32);
    if (C != Folded[I]) return false;
  }
  return true;
}

}  // namespace

int TPageStore::FindTitleLine(const std::string& T, const std::string& PageFile) const {
  const std::string Folded = EveryLetterFolded(T);
  auto Equal = [&](const std::string& Line) {
    return MayEqualIgnoringCase(Line, Folded) && CompareTextCp932(Line, T) == 0;
  };
  if (!PageFile.empty())
    for (int I = 0, N = FIndex.Count(); I + 1 < N; ++I)
      if (FIndex.Ref(I + 1) == PageFile && Equal(FIndex.Ref(I))) return I;
  int First = -1;
  for (int I = 0, N = FIndex.Count(); I < N; ++I) {
    if (!Equal(FIndex.Ref(I))) continue;
    // a title that happens to equal some file name must still find its own record
    if (I > 0 && FIndex.Ref(I - 1) == kRecordMarker) return I;
    if (First < 0) First = I;
  }
  return First;
}

void TPageStore::ListBox1Click(int Chosen, const std::string& PageFile) {
  if (Chosen < 0 || Chosen >= FTitles.Count()) return;
  CheckMayStore();
  const std::string T = FTitles.Ref(Chosen);

  if (FEditor.Text().empty() && FTitles.Count() == 1) {
    // the last stored page comes back; its file stays on disk
    int I = FindTitleLine(T, PageFile);
    if (I < 0 || I + 1 >= FIndex.Count()) throw EFileError("ページ " + T + " の記録がありません");
    TakeIntoEditor(ReadPageFile(FIndex.Ref(I + 1)));
    FTitles.Clear();
    FIndex.Clear();
    SaveTakenOut();
    return;
  }

  if (!FEditor.Text().empty()) {
    if (!CheckTitle()) return;
    int Where = StoreCurrentPage(NewPageFileName(), false);
    if (Where <= Chosen) ++Chosen;  // the chosen entry moved down by one
  }

  // Every change is made before a box opens: timers still tick while it is open and may
  // store pages, which would move the entry.
  std::string TakenFile;  // the page file of the page taken out, deleted last
  for (;;) {
    int I = FindTitleLine(T, PageFile);
    if (I < 0 || I + 1 >= FIndex.Count()) {
      FTitles.Delete(Chosen);
      SaveTakenOut();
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
        if (OnPageFileRemoved) OnPageFileRemoved(F);
        continue;
      }
      // The file is there but cannot be read now (no right to, an I/O error): the page may
      // come back, so its title, record and file all stay.
      ShowMessageBox(std::string(kMsgSwitchFailed) + "\n" + E.what());
      break;
    }
    // Its title and record must be gone from disk before its own file goes. When the
    // current-page file may not be replaced, the page file stays instead.
    if (MayReplace(kCurrentPageFile)) TakenFile = F;
    TakeIntoEditor(Bytes);
    FIndex.Put(I, kDeletedMarker);
    FIndex.Put(I + 1, kDeletedMarker);
    FTitles.Delete(Chosen);
    break;
  }
  DeleteEmptyFirstTitle();
  SaveTakenOut();
  if (!TakenFile.empty()) {
    FileCalls().Unlink(TakenFile.c_str());
    if (OnPageFileRemoved) OnPageFileRemoved(TakenFile);
  }
  FEditor.SetFocus();
  FEditor.SetSelStart(static_cast<int>(FEditor.Text().size()));
}

void TPageStore::Timer1Timer() {
  // With the index and the title list as they are on disk, the current page goes first so
  // that what was typed is kept even when another file cannot be written. After a failed
  // write they may lag behind a stored page whose only copy on disk is the old current
  // page; then the order of a command's writes holds.
  if (Changed(sfIndex) || Changed(sfTitles)) {
    SaveStateFile(sfIndex, true);
    SaveStateFile(sfTitles, true);
    SaveStateFile(sfPage, true);
    return;
  }
  SaveStateFile(sfPage, true);
  SaveStateFile(sfIndex, true);
  SaveStateFile(sfTitles, true);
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
  // scanning the whole index once per title; a title's records are chained through
  // NextMarker in index order.
  const int N = FIndex.Count();
  static const std::string kEmpty;
  static const std::string kMarker = kRecordMarker;
  auto Line = [&](int I) -> const std::string& { return I < N ? FIndex.Ref(I) : kEmpty; };
  TTitleTable Records(static_cast<size_t>(FTitles.Count()));
  std::vector<int> NextMarker(static_cast<size_t>(N), -1);
  for (int I = 0; I < N; ++I) {
    if (FIndex.Ref(I) != kMarker) continue;
    TTitleRecords& R = Records.Get(Line(I + 1));
    if (R.Last < 0)
      R.First = I;
    else
      NextMarker[static_cast<size_t>(R.Last)] = I;
    R.Last = I;
  }
  // each entry's records, looked up once
  std::vector<TTitleRecords*> EntryRecords(static_cast<size_t>(FTitles.Count()));
  for (int T = 0, NT = FTitles.Count(); T < NT; ++T) {
    TTitleRecords* R = Records.Find(FTitles.Ref(T));
    EntryRecords[static_cast<size_t>(T)] = R;
    if (R) ++R->Listed;
  }

  // The lines written are views into the index (or the marker), so nothing is copied twice.
  std::vector<std::string_view> Lines;
  Lines.reserve(static_cast<size_t>(FIndex.Count() + FTitles.Count() + 1));
  auto Write = [&](int I) {
    Lines.push_back(Line(I + 1));
    Lines.push_back(Line(I + 2));
  };
  for (int T = 0, NT = FTitles.Count(); T < NT; ++T) {
    Lines.emplace_back(kMarker);
    TTitleRecords* Found = EntryRecords[static_cast<size_t>(T)];
    if (!Found) continue;
    TTitleRecords& R = *Found;
    if (R.Listed == 1) {
      for (int I = R.First; I >= 0; I = NextMarker[static_cast<size_t>(I)]) Write(I);
      continue;
    }
    // A title listed several times (two pages stored within one second): each entry takes
    // the next record and the last entry the rest, every record once and after a marker of
    // its own, so the lookup, which takes a title right after a marker first, finds each.
    if (R.Seen++ == 0) {
      std::vector<int> Markers;
      for (int I = R.First; I >= 0; I = NextMarker[static_cast<size_t>(I)]) Markers.push_back(I);
      R.Markers = RecordsOfRepeatedTitle(Markers);
    }
    if (R.Seen < R.Listed) {
      if (R.Next < R.Markers.size()) Write(R.Markers[R.Next++]);
      continue;
    }
    for (size_t K = R.Next; K < R.Markers.size(); ++K) {
      if (K > R.Next) Lines.emplace_back(kMarker);
      Write(R.Markers[K]);
    }
  }
  Lines.emplace_back(kMarker);

  // Into a list of our own the lines go at once, each copied once; were Out the index itself,
  // the views would be cleared away under us, so they are copied out first in any case.
  auto* List = dynamic_cast<TStringList*>(&Out);
  std::vector<std::string> Copies(Lines.begin(), Lines.end());
  Out.BeginUpdate();
  if (List) {
    List->SetLines(std::move(Copies));
  } else {
    Out.Clear();
    for (const std::string& L : Copies) Out.Add(L);
  }
  Out.EndUpdate();
}

void TPageStore::ReadStateFiles() {
  FUnreadable.clear();
  FPageOnDisk.reset();
  for (auto& D : FListOnDisk) D.reset();
  std::string Unreadable;
  // What a file was read as counts as on disk: reading it again gives the same, so it need
  // not be written until that changes (a missing file reads as empty).
  auto Read = [&](TStateFile Which, const std::function<void()>& Load,
                  const std::function<void()>& Empty) {
    const char* Name = kStateFileNames[Which];
    try {
      CheckReadableFile(Name);  // the editor's loader would wait on a FIFO
      Load();
    } catch (const std::exception& E) {
      Empty();
      auto* FileError = dynamic_cast<const EFileError*>(&E);
      if (!FileError || FileError->ErrorCode() != ENOENT) {
        FUnreadable.push_back(Name);
        Unreadable += std::string("\n") + E.what();
        return;
      }
    }
    if (Which == sfPage)
      FPageOnDisk = FEditor.Text();
    else
      FListOnDisk[Which] = ListChangeCount(Which);
  };
  Read(
      sfPage, [&] { FEditor.Lines().LoadFromFile(kCurrentPageFile); },
      [&] { FEditor.SetText(""); });
  Read(
      sfIndex, [&] { FIndex.LoadFromFile(kIndexFile); }, [&] { FIndex.Clear(); });
  Read(
      sfTitles, [&] { FTitles.LoadFromFile(kTitleFile); }, [&] { FTitles.Clear(); });
  FHeld.clear();
  for (const char* Name : {kIndexFile, kTitleFile})
    if (!MayReplace(Name)) FHeld += std::string(FHeld.empty() ? "" : ", ") + Name;
  if (!FHeld.empty()) {
    // A record written without its title, or a title without its record, is a page that
    // cannot be found: both files stay as they are until a start can read them both.
    for (const char* Name : {kIndexFile, kTitleFile})
      if (MayReplace(Name)) FUnreadable.push_back(Name);
    Unreadable += std::string("\n") + kMsgPagesHeld;
  }
  if (Unreadable.empty()) ListUnlistedRecords();
  PurgeDeletedMarkers();
  if (Unreadable.empty()) DropCurrentPageStoredTwice();
  if (!Unreadable.empty()) throw EFileError(kMsgUnreadableFiles + Unreadable);
}

void TPageStore::CheckMayStore() const {
  if (!MayStore()) throw EFileError(std::string(kMsgPagesHeld) + ": " + FHeld);
}

void TPageStore::ListUnlistedRecords() {
  // What counts for a title is how many records it has beyond its entries. A record and an
  // entry equal byte for byte stand for each other, and a compacted index holds its records
  // in the title list's order, so walking both lists side by side pairs nearly all of them
  // while reading memory in order. Only what is left unpaired is looked up by folded title,
  // and only for a title with more records than entries are the page files looked at.
  const std::string Marker = kRecordMarker;
  std::vector<int> Records;  // the title line of each record, in index order
  for (int I = 1, N = FIndex.Count(); I + 1 < N; ++I) {
    if (FIndex.Ref(I - 1) != Marker) continue;
    const std::string& Title = FIndex.Ref(I);
    // an empty title is never kept in the list (New and a switch take it out)
    if (Title.empty() || Title == Marker || IsDeletedMarker(Title)) continue;
    Records.push_back(I);
  }
  if (Records.empty()) return;
  const int NT = FTitles.Count();
  const auto NR = static_cast<int>(Records.size());
  auto RecordTitle = [&](int R) -> const std::string& { return FIndex.Ref(Records[R]); };
  std::vector<int> LoneTitles, LoneRecords;
  int T = 0, R = 0;
  while (T < NT && R < NR) {
    if (FTitles.Ref(T) == RecordTitle(R)) {
      ++T, ++R;
    } else if (T + 1 < NT && FTitles.Ref(T + 1) == RecordTitle(R)) {
      LoneTitles.push_back(T++);  // a title whose record is elsewhere, or missing
    } else {
      LoneRecords.push_back(R++);  // a record stored since the last compaction, or unlisted
    }
  }
  for (; T < NT; ++T) LoneTitles.push_back(T);
  for (; R < NR; ++R) LoneRecords.push_back(R);
  if (LoneRecords.empty()) return;

  // Records beyond entries among the unpaired, by folded title.
  std::vector<int> Excess;  // by key number: unpaired records less unpaired entries
  {
    TFoldedTitleTable Lone(LoneTitles.size() + LoneRecords.size());
    std::vector<const std::string*> Lines;
    Lines.reserve(LoneTitles.size() + LoneRecords.size());
    for (int L : LoneTitles) Lines.push_back(&FTitles.Ref(L));
    for (int L : LoneRecords) Lines.push_back(&RecordTitle(L));
    std::vector<int> KeyOf;
    Lone.NumberAll(Lines, KeyOf);
    Excess.assign(static_cast<size_t>(Lone.Count()), 0);
    for (size_t L = 0; L < KeyOf.size(); ++L)
      Excess[static_cast<size_t>(KeyOf[L])] += L < LoneTitles.size() ? -1 : +1;
    std::vector<int> Over;  // unpaired records whose title ends up with too many
    bool Any = false;
    for (int E : Excess) Any = Any || E > 0;
    if (!Any) return;
    for (size_t L = 0; L < LoneRecords.size(); ++L)
      if (Excess[static_cast<size_t>(KeyOf[LoneTitles.size() + L])] > 0)
        Over.push_back(LoneRecords[L]);
    LoneRecords.swap(Over);
  }

  // The titles with too many records, each with all its entries counted and all its records
  // in index order, in the order of their first record.
  TFoldedTitleTable Keys(LoneRecords.size());
  for (int L : LoneRecords) Keys.Number(RecordTitle(L));
  struct TGroup {
    int Listed = 0;
    std::vector<int> Lines;  // the title line of each record
    int First = -1;          // the first record, for the order of the groups
  };
  std::vector<TGroup> Groups(static_cast<size_t>(Keys.Count()));
  for (int I = 0; I < NT; ++I) {
    const int K = Keys.Find(FTitles.Ref(I));
    if (K >= 0) ++Groups[static_cast<size_t>(K)].Listed;
  }
  for (int I = 0; I < NR; ++I) {
    const int K = Keys.Find(RecordTitle(I));
    if (K < 0) continue;
    TGroup& G = Groups[static_cast<size_t>(K)];
    if (G.First < 0) G.First = I;
    G.Lines.push_back(Records[I]);
  }
  std::stable_sort(Groups.begin(), Groups.end(),
                   [](const TGroup& A, const TGroup& B) { return A.First < B.First; });
  for (const TGroup& Group : Groups) {
    // a record whose page file is gone leads nowhere and stands for no entry
    int Left = Group.Listed;
    for (int I : Group.Lines) {
      const std::string& Name = FIndex.Ref(I + 1);
      struct stat St {};
      if (!IsPageFileName(Name) || lstat(Name.c_str(), &St) != 0 || !S_ISREG(St.st_mode)) continue;
      if (Left > 0)
        --Left;
      else
        FTitles.Add(FIndex.Ref(I));
    }
  }
}

void TPageStore::DropCurrentPageStoredTwice() {
  const std::string Current = FEditor.Text();
  TStrings& Lines = FEditor.Lines();
  if (Current.empty() || Lines.Count() == 0) return;
  const std::string Title = Lines.Get(0);
  if (FTitles.IndexOf(Title) < 0) return;
  for (int I = 1, N = FIndex.Count(); I + 1 < N; ++I) {
    if (FIndex.Ref(I - 1) != kRecordMarker || CompareTextCp932(FIndex.Ref(I), Title) != 0)
      continue;
    const std::string& Name = FIndex.Ref(I + 1);
    if (!IsPageFileName(Name)) continue;
    std::string Stored;
    try {
      Stored = ReadPageFile(Name);
    } catch (const EFileError&) {
      continue;
    }
    if (Stored != Current) continue;
    try {
      TakeIntoEditor("");
    } catch (const EFileError&) {
      // the emptied page could not be written: the copy stays current, as on disk
    }
    return;
  }
}

bool TPageStore::MayReplace(const std::string& Name) const {
  for (const auto& U : FUnreadable)
    if (U == Name) return false;
  return true;
}

void TPageStore::PurgeDeletedMarkers() {
  // in place, in one pass; an index without any is left alone, notifications and all
  const int N = FIndex.Count();
  int First = 0;
  while (First < N && !IsDeletedMarker(FIndex.Ref(First))) ++First;
  if (First == N) return;
  FIndex.BeginUpdate();
  FIndex.DeleteLinesIf([](const std::string& Line) { return IsDeletedMarker(Line); });
  FIndex.EndUpdate();
}

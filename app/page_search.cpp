// The page search: which pages the title list leads to, their texts kept in memory, the
// query over all of them and the line shown for each match.
#include "app/page_search.h"

#include <chrono>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "platform/codepage.h"
#include "platform/exception.h"
#include "regexp/awkstr.h"
#include "regexp/re_chars.h"

namespace {

// Both lists as plain sequences of lines: the store's own, or copies a worker holds.
template <class TTitles, class TIndex>
std::vector<TStoredPage> StoredPagesOf(const TTitles& Titles, const TIndex& Index) {
  const int N = Index.Count();
  auto Line = [&](int I) { return I < N ? std::string_view(Index.Ref(I)) : std::string_view(); };
  const std::string Deleted = FoldedTitle(kDeletedMarker);
  // The records of each title in index order: a marker, the title, the page file; an earlier
  // exit may have written further "title, file" pairs of the same title right after it. The
  // store finds a title's record ignoring letter case, and so are they kept here.
  std::unordered_map<std::string, std::vector<std::string_view>> Records;
  std::unordered_set<std::string_view> Files;
  for (int I = 0; I < N; ++I) {
    if (Index.Ref(I) != kRecordMarker) continue;
    const std::string_view Title = Line(I + 1);
    if (Title == kRecordMarker) continue;
    const std::string Key = FoldedTitle(Title);
    if (Key == Deleted) continue;
    for (int K = I; Line(K + 1) == Title; K += 2) {
      const std::string_view File = Line(K + 2);
      if (!IsPageFileName(std::string(File))) break;
      if (Files.insert(File).second) Records[Key].push_back(File);
    }
  }

  // How often each title is listed, so that its last entry takes the records left.
  std::vector<std::string> Keys;
  Keys.reserve(static_cast<size_t>(Titles.Count()));
  std::unordered_map<std::string_view, int> Listed;
  for (int T = 0; T < Titles.Count(); ++T) Keys.push_back(FoldedTitle(Titles.Ref(T)));
  for (const std::string& Key : Keys) ++Listed[Key];
  std::unordered_map<std::string_view, size_t> Taken;
  std::vector<TStoredPage> Pages;
  for (int T = 0; T < Titles.Count(); ++T) {
    const std::string& Key = Keys[static_cast<size_t>(T)];
    auto It = Records.find(Key);
    if (It == Records.end()) continue;
    const std::vector<std::string_view>& Own = It->second;
    size_t& Next = Taken[Key];
    const bool Last = --Listed[Key] == 0;
    for (size_t K = Next; K < Own.size() && (Last || K == Next); ++K)
      Pages.push_back({T, std::string(Titles.Ref(T)), std::string(Own[K])});
    Next = Last ? Own.size() : std::min(Next + 1, Own.size());
  }
  return Pages;
}

// A vector of lines read the way the store's lists are.
struct TLines {
  const std::vector<std::string>& V;
  int Count() const { return static_cast<int>(V.size()); }
  const std::string& Ref(int I) const { return V[static_cast<size_t>(I)]; }
};

}  // namespace

// A copy of a line list in one block of bytes: made on the window's thread in one pass with
// one allocation or two, however many lines, and read by the worker.
struct TLinesCopy {
  std::string Bytes;
  std::vector<size_t> Ends;  // where each line ends in Bytes
  template <class TList>
  explicit TLinesCopy(const TList& L) {
    const int N = L.Count();
    size_t Total = 0;
    for (int I = 0; I < N; ++I) Total += L.Ref(I).size();
    Bytes.reserve(Total);
    Ends.reserve(static_cast<size_t>(N));
    for (int I = 0; I < N; ++I) {
      Bytes += L.Ref(I);
      Ends.push_back(Bytes.size());
    }
  }
  int Count() const { return static_cast<int>(Ends.size()); }
  std::string_view Ref(int I) const {
    const size_t From = I == 0 ? 0 : Ends[static_cast<size_t>(I) - 1];
    return std::string_view(Bytes).substr(From, Ends[static_cast<size_t>(I)] - From);
  }
};

namespace {

}  // namespace

std::vector<TStoredPage> StoredPages(const TTitleList& Titles, const TStringList& Index) {
  return StoredPagesOf(Titles, Index);
}

std::vector<TStoredPage> StoredPages(const std::vector<std::string>& Titles,
                                     const std::vector<std::string>& Index) {
  return StoredPagesOf(TLines{Titles}, TLines{Index});
}

std::string MarkedLine(const TSearchHit& Hit, int MaxBefore, int MaxAfter) {
  const std::string& L = Hit.Line;
  const int MatchEnd = Hit.LineMatchStart + Hit.LineMatchLength;
  // character starts from the line's head, as only a walk from there can tell them
  const int Size = static_cast<int>(L.size());
  auto Next = [&](int P) { return P + (IsDBCSLeadByte(L[P]) && P + 1 < Size ? 2 : 1); };
  int TooFar = -1, To = Size;
  for (int P = 0; P < Size; P = Next(P)) {
    if (P <= Hit.LineMatchStart && Hit.LineMatchStart - P > MaxBefore) TooFar = P;
    if (P >= MatchEnd + MaxAfter) {
      To = P;
      break;
    }
  }
  const int From = TooFar < 0 ? 0 : Next(TooFar);
  const std::string Ellipsis = "\x81\x63";
  std::string S;
  if (From > 0) S += Ellipsis;
  S += L.substr(From, Hit.LineMatchStart - From);
  S += "\x81\x79" + L.substr(Hit.LineMatchStart, Hit.LineMatchLength) + "\x81\x7a";
  S += L.substr(MatchEnd, To - MatchEnd);
  if (To < static_cast<int>(L.size())) S += Ellipsis;
  return S;
}

// The texts of page files kept in memory, shared by the owner's thread (the store's writes and
// removals) and the workers (texts they had to read). A text once made is never changed, so
// a worker may go on reading one the store has replaced since.
class TPageTexts {
 public:
  using TText = std::shared_ptr<const std::string>;
  TText Find(const std::string& Name) {
    std::lock_guard<std::mutex> Lock(FLock);
    auto It = FTexts.find(Name);
    return It == FTexts.end() ? nullptr : It->second;
  }
  // The store wrote Name: its newest bytes, kept when it was kept before or the budget allows.
  void Written(const std::string& Name, const std::string& Bytes) {
    auto Text = std::make_shared<const std::string>(Bytes);
    std::lock_guard<std::mutex> Lock(FLock);
    FTouched[Name] = ++FEpoch;
    auto It = FTexts.find(Name);
    if (It != FTexts.end()) {
      FBytes -= It->second->size();
      It->second = std::move(Text);
      FBytes += It->second->size();
    } else if (FBytes + Text->size() <= FBudget) {
      FBytes += Text->size();
      FTexts.emplace(Name, std::move(Text));
    }
  }
  void Removed(const std::string& Name) {
    std::lock_guard<std::mutex> Lock(FLock);
    FTouched[Name] = ++FEpoch;
    auto It = FTexts.find(Name);
    if (It == FTexts.end()) return;
    FBytes -= It->second->size();
    FTexts.erase(It);
  }
  // A search that began at Since read Name: kept unless the store wrote or removed the file in
  // the meantime (what it read may be older than that), or the budget is spent.
  void Read(const std::string& Name, TText Text, uint64_t Since) {
    std::lock_guard<std::mutex> Lock(FLock);
    auto T = FTouched.find(Name);
    if (T != FTouched.end() && T->second > Since) return;
    if (FBytes + Text->size() > FBudget) return;
    if (FTexts.emplace(Name, Text).second) FBytes += Text->size();
  }
  uint64_t Epoch() {
    std::lock_guard<std::mutex> Lock(FLock);
    return FEpoch;
  }
  size_t Count() {
    std::lock_guard<std::mutex> Lock(FLock);
    return FTexts.size();
  }
  size_t Bytes() {
    std::lock_guard<std::mutex> Lock(FLock);
    return FBytes;
  }
  void SetBudget(size_t Budget) {
    std::lock_guard<std::mutex> Lock(FLock);
    FBudget = Budget;
    // past a smaller budget the texts go, any of them: they are read again when needed
    for (auto It = FTexts.begin(); It != FTexts.end() && FBytes > FBudget;) {
      FBytes -= It->second->size();
      It = FTexts.erase(It);
    }
  }

 private:
  std::mutex FLock;
  std::unordered_map<std::string, TText> FTexts;
  std::unordered_map<std::string, uint64_t> FTouched;  // page file -> the store's last change
  uint64_t FEpoch = 0;
  size_t FBytes = 0;
  // Enough for the texts of some 100,000 pages of a few kilobytes; a search past it reads files.
  size_t FBudget = size_t(512) << 20;
};

// One search: the pages as they were when it began, and whether it is still wanted.
// The stored pages of one pair of list copies, worked out once by the first search that
// needs them (on its worker); later searches over the same copies share them.
struct TStoredPagesOnce {
  std::once_flag Once;
  std::vector<TStoredPage> Pages;
};

struct TSearchRun {
  std::atomic<bool> Cancelled{false};
  std::atomic<bool> Done{false};
  std::string Pattern;
  bool Fuzzy = false;
  bool HasCurrent = false;
  std::string Current, CurrentTitle;
  std::shared_ptr<const TLinesCopy> Titles, Index;  // shared with later runs while unchanged
  std::shared_ptr<TStoredPagesOnce> Pages;           // the same
  // The pages of copies the lists have outgrown: 100,000 of them are let go on the worker,
  // not on the window's thread.
  std::shared_ptr<TStoredPagesOnce> Retired;
  uint64_t Epoch = 0;
  std::shared_ptr<TPageTexts> Texts;
};

namespace {

TSearchHit HitIn(const std::string& Text, int Start, int Length) {
  TSearchHit H;
  H.MatchStart = Start;
  H.MatchLength = Length;
  // CR and LF never occur inside a double-byte character, so a plain scan finds the line
  const size_t Head = Text.find_last_of("\r\n", Start > 0 ? Start - 1 : 0);
  const size_t LineStart = Start == 0 || Head == std::string::npos ? 0 : Head + 1;
  size_t LineEnd = Text.find_first_of(std::string_view("\r\n\0", 3), static_cast<size_t>(Start));
  if (LineEnd == std::string::npos) LineEnd = Text.size();
  H.Line = Text.substr(LineStart, LineEnd - LineStart);
  H.LineMatchStart = Start - static_cast<int>(LineStart);
  H.LineMatchLength = std::min(Length, static_cast<int>(LineEnd) - Start);
  return H;
}

using TEmit = std::function<void(std::vector<TSearchHit>&& Hits, bool Last, int Unreadable)>;

// Runs the search over its pages, handing hits over in pieces: often enough that the list
// fills while the search goes on, seldom enough that handing over costs nothing.
void RunSearch(TSearchRun& Run, const TEmit& Emit) {
  using Clock = std::chrono::steady_clock;
  TAWKStr Matcher;
  std::vector<TSearchHit> Hits;
  int Unreadable = 0;
  try {
    Matcher.SetUseFuzzyCharDic(Run.Fuzzy);
    Matcher.SetRegExp(Run.Pattern);
  } catch (const ERegExpParser&) {
    Emit(std::move(Hits), true, 0);  // taken on the owner's thread, so never here
    return;
  }
  auto FindIn = [&](const std::string& Text, int& Start, int& Length) {
    int Pos = 0;
    if (Matcher.Match(Text, Pos, Length) == 0) return false;
    Start = Pos - 1;
    return true;
  };
  int Start = 0, Length = 0;
  if (Run.HasCurrent && !Run.Current.empty() && FindIn(Run.Current, Start, Length)) {
    TSearchHit H = HitIn(Run.Current, Start, Length);
    H.Current = true;
    H.Title = Run.CurrentTitle;
    Hits.push_back(std::move(H));
  }
  auto LastEmit = Clock::now();
  Run.Retired.reset();
  std::call_once(Run.Pages->Once,
                 [&] { Run.Pages->Pages = StoredPagesOf(*Run.Titles, *Run.Index); });
  for (const TStoredPage& Page : Run.Pages->Pages) {
    if (Run.Cancelled.load(std::memory_order_relaxed)) return;
    TPageTexts::TText Text = Run.Texts->Find(Page.FileName);
    if (!Text) {
      try {
        Text = std::make_shared<const std::string>(ReadPageFile(Page.FileName));
        Run.Texts->Read(Page.FileName, Text, Run.Epoch);
      } catch (const EFileError&) {
        ++Unreadable;  // tried again next time: the file may be readable by then
        continue;
      }
    }
    if (FindIn(*Text, Start, Length)) {
      TSearchHit H = HitIn(*Text, Start, Length);
      H.Entry = Page.Entry;
      H.Title = Page.Title;
      H.FileName = Page.FileName;
      Hits.push_back(std::move(H));
    }
    if (!Hits.empty() && (Hits.size() >= 256 || Clock::now() - LastEmit > std::chrono::milliseconds(30))) {
      Emit(std::move(Hits), false, 0);
      Hits.clear();
      LastEmit = Clock::now();
    }
  }
  if (Run.Cancelled.load()) return;
  Emit(std::move(Hits), true, Unreadable);
}

}  // namespace

TPageSearch::TPageSearch(TPageStore& Store)
    : FStore(Store), FMatcher(std::make_unique<TAWKStr>()), FTexts(std::make_shared<TPageTexts>()) {
  FStore.OnPageFileWritten = [this](const std::string& Name, const std::string& Bytes) {
    FTexts->Written(Name, Bytes);
  };
  FStore.OnPageFileRemoved = [this](const std::string& Name) { FTexts->Removed(Name); };
}

TPageSearch::~TPageSearch() {
  FStore.OnPageFileWritten = nullptr;
  FStore.OnPageFileRemoved = nullptr;
  Cancel();
  ReapWorkers(true);
}

size_t TPageSearch::CachedPages() const { return FTexts->Count(); }
size_t TPageSearch::CachedBytes() const { return FTexts->Bytes(); }
void TPageSearch::SetCacheBudget(size_t Bytes) { FTexts->SetBudget(Bytes); }

bool TPageSearch::SetQuery(const std::string& Query, bool Fuzzy, bool Pattern) {
  const std::string P = Pattern ? Query : QuoteMeta(Query);
  try {
    if (FMatcher->UseFuzzyCharDic() != Fuzzy) FMatcher->SetUseFuzzyCharDic(Fuzzy);
    FMatcher->SetRegExp(P);
  } catch (const ERegExpParser& E) {
    FErrorMessage = E.Message();
    FErrorPos = E.ErrorPos;
    if (Fuzzy) {
      // Fuzzy spellings are compiled from a longer pattern, whose positions mean nothing to
      // the user: the fault of the query as typed is the one to show, when it has one.
      try {
        FMatcher->SetUseFuzzyCharDic(false);
        FMatcher->SetRegExp(P);
      } catch (const ERegExpParser& Own) {
        FErrorMessage = Own.Message();
        FErrorPos = Own.ErrorPos;
      }
    }
    // the engine forgets its pattern on an error: the last good one comes back from its cache
    try {
      if (FMatcher->UseFuzzyCharDic() != FGoodFuzzy) FMatcher->SetUseFuzzyCharDic(FGoodFuzzy);
      FMatcher->SetRegExp(FGoodPattern);
    } catch (const ERegExpParser&) {
    }
    return false;
  }
  FGoodPattern = P;
  FGoodFuzzy = Fuzzy;
  FErrorMessage.clear();
  FErrorPos = 0;
  return true;
}

bool TPageSearch::FindIn(const std::string& Text, int& Start, int& Length) {
  if (FGoodPattern.empty()) return false;
  int Pos = 0;
  if (FMatcher->Match(Text, Pos, Length) == 0) return false;
  Start = Pos - 1;
  return true;
}

std::shared_ptr<TSearchRun> TPageSearch::Snapshot(bool Fuzzy) {
  auto Run = std::make_shared<TSearchRun>();
  Run->Pattern = FGoodPattern;
  Run->Fuzzy = Fuzzy;
  Run->Current = FStore.Editor().Text();
  Run->HasCurrent = !Run->Current.empty();
  if (Run->HasCurrent) {
    TStrings& Lines = FStore.Editor().Lines();
    Run->CurrentTitle = Lines.Count() > 0 ? Lines.Get(0) : std::string();
  }
  if (!FTitlesCopy || FTitlesCopied != FStore.Titles().ChangeCount()) {
    FTitlesCopy = std::make_shared<const TLinesCopy>(FStore.Titles());
    FTitlesCopied = FStore.Titles().ChangeCount();
    Run->Retired = std::move(FPagesOnce);
  }
  if (!FIndexCopy || FIndexCopied != FStore.Index().ChangeCount()) {
    FIndexCopy = std::make_shared<const TLinesCopy>(FStore.Index());
    FIndexCopied = FStore.Index().ChangeCount();
    if (FPagesOnce) Run->Retired = std::move(FPagesOnce);
  }
  if (!FPagesOnce) FPagesOnce = std::make_shared<TStoredPagesOnce>();
  Run->Titles = FTitlesCopy;
  Run->Index = FIndexCopy;
  Run->Pages = FPagesOnce;
  Run->Epoch = FTexts->Epoch();
  Run->Texts = FTexts;
  return Run;
}

bool TPageSearch::Find(const std::string& Query, bool Fuzzy, bool Pattern) {
  Cancel();
  if (Query.empty()) {
    FResults.clear();
    FErrorMessage.clear();
    FErrorPos = 0;
    FGoodPattern.clear();
    return true;
  }
  if (!SetQuery(Query, Fuzzy, Pattern)) return false;
  std::shared_ptr<TSearchRun> Run = Snapshot(Fuzzy);
  std::vector<TSearchHit> All;
  RunSearch(*Run, [&](std::vector<TSearchHit>&& Hits, bool Last, int Unreadable) {
    for (TSearchHit& H : Hits) All.push_back(std::move(H));
    if (Last) FUnreadable = Unreadable;
  });
  FResults = std::move(All);
  return true;
}

bool TPageSearch::Start(const std::string& Query, bool Fuzzy, bool Pattern) {
  if (!FPost) {
    const bool Taken = Find(Query, Fuzzy, Pattern);
    if (Taken && OnResults) OnResults(true);
    if (Taken && OnFinished) OnFinished();
    return Taken;
  }
  if (Query.empty()) {
    Find(Query, Fuzzy, Pattern);
    if (OnResults) OnResults(true);
    if (OnFinished) OnFinished();
    return true;
  }
  if (!SetQuery(Query, Fuzzy, Pattern)) return false;  // a running search goes on
  Cancel();
  ReapWorkers(false);
  FRun = Snapshot(Fuzzy);
  FFreshRun = true;
  std::shared_ptr<TSearchRun> Run = FRun;
  TPost Post = FPost;
  std::weak_ptr<char> Alive = FAlive;
  FWorkers.push_back({std::thread([this, Run, Post, Alive] {
                        RunSearch(*Run, [&](std::vector<TSearchHit>&& Hits, bool Last, int Unreadable) {
                          auto Piece = std::make_shared<std::vector<TSearchHit>>(std::move(Hits));
                          Post([this, Run, Alive, Piece, Last, Unreadable] {
                            if (Alive.lock()) Deliver(Run.get(), std::move(*Piece), Last, Unreadable);
                          });
                        });
                        Run->Done = true;
                      }),
                      Run});
  return true;
}

void TPageSearch::Deliver(TSearchRun* Run, std::vector<TSearchHit>&& Hits, bool Last,
                          int Unreadable) {
  if (Run != FRun.get() || Run->Cancelled) return;  // a search given up since
  const bool Fresh = FFreshRun;
  if (Fresh) {
    FResults.clear();
    FFreshRun = false;
  }
  for (TSearchHit& H : Hits) FResults.push_back(std::move(H));
  if (Last) {
    FUnreadable = Unreadable;
    FRun.reset();
  }
  if (OnResults) OnResults(Fresh);
  if (Last && OnFinished) OnFinished();
}

void TPageSearch::Cancel() {
  if (!FRun) return;
  FRun->Cancelled = true;
  FRun.reset();
}

void TPageSearch::ReapWorkers(bool All) {
  for (auto It = FWorkers.begin(); It != FWorkers.end();) {
    if (All || It->Run->Done) {
      It->Run->Cancelled = true;
      It->Thread.join();
      It = FWorkers.erase(It);
    } else {
      ++It;
    }
  }
}

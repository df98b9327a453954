// The page search: which pages the title list leads to, their texts kept in memory, the
// query over all of them and the line shown for each match.
#include "app/page_search.h"

#include <string_view>
#include <unordered_set>

#include "platform/codepage.h"
#include "platform/exception.h"
#include "regexp/awkstr.h"
#include "regexp/re_chars.h"

namespace {

// A title as the store compares titles: ASCII letters folded, trail bytes left alone (the
// order of CompareTextCp932).
std::string FoldedTitle(std::string_view T) {
  std::string F(T);
  for (size_t I = 0; I < F.size(); ++I) {
    if (IsDBCSLeadByte(F[I])) {
      ++I;
      continue;
    }
    if (F[I] >= 'A' && F[I] <= 'Z') F[I] = static_cast<char>(F[I] + 32);
  }
  return F;
}

}  // namespace

std::vector<TStoredPage> StoredPages(const TTitleList& Titles, const TStringList& Index) {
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
      Pages.push_back({T, Titles.Ref(T), std::string(Own[K])});
    Next = Last ? Own.size() : std::min(Next + 1, Own.size());
  }
  return Pages;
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

TPageSearch::TPageSearch(TPageStore& Store) : FStore(Store), FMatcher(std::make_unique<TAWKStr>()) {
  FStore.OnPageFileWritten = [this](const std::string& Name, const std::string& Bytes) {
    FTexts[Name] = Bytes;
  };
  FStore.OnPageFileRemoved = [this](const std::string& Name) { FTexts.erase(Name); };
}

TPageSearch::~TPageSearch() {
  FStore.OnPageFileWritten = nullptr;
  FStore.OnPageFileRemoved = nullptr;
}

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

const std::string* TPageSearch::PageText(const std::string& FileName) {
  auto It = FTexts.find(FileName);
  if (It != FTexts.end()) return &It->second;
  try {
    return &FTexts.emplace(FileName, ReadPageFile(FileName)).first->second;
  } catch (const EFileError&) {
    return nullptr;  // tried again next time: the file may be readable by then
  }
}

TSearchHit TPageSearch::HitIn(const std::string& Text, int Start, int Length) {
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

bool TPageSearch::FindIn(const std::string& Text, int& Start, int& Length) {
  if (FGoodPattern.empty()) return false;
  int Pos = 0;
  if (FMatcher->Match(Text, Pos, Length) == 0) return false;
  Start = Pos - 1;
  return true;
}

bool TPageSearch::Find(const std::string& Query, bool Fuzzy, bool Pattern) {
  if (Query.empty()) {
    FResults.clear();
    FErrorMessage.clear();
    FErrorPos = 0;
    FGoodPattern.clear();
    return true;
  }
  if (!SetQuery(Query, Fuzzy, Pattern)) return false;
  std::vector<TSearchHit> Hits;
  int Start = 0, Length = 0;
  const std::string Current = FStore.Editor().Text();
  if (!Current.empty() && FindIn(Current, Start, Length)) {
    TSearchHit H = HitIn(Current, Start, Length);
    H.Current = true;
    TStrings& Lines = FStore.Editor().Lines();
    H.Title = Lines.Count() > 0 ? Lines.Get(0) : std::string();
    Hits.push_back(std::move(H));
  }
  FUnreadable = 0;
  for (TStoredPage& Page : StoredPages(FStore.Titles(), FStore.Index())) {
    const std::string* Text = PageText(Page.FileName);
    if (!Text) {
      ++FUnreadable;
      continue;
    }
    if (!FindIn(*Text, Start, Length)) continue;
    TSearchHit H = HitIn(*Text, Start, Length);
    H.Entry = Page.Entry;
    H.Title = std::move(Page.Title);
    H.FileName = std::move(Page.FileName);
    Hits.push_back(std::move(H));
  }
  FResults = std::move(Hits);
  return true;
}

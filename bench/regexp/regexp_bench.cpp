// Measures the matcher against Oniguruma (Shift-JIS) and memmem on generated CP932 text:
// match counts, throughput and the ratios between them, compile time and automaton sizes;
// each pattern also through the DFA made on demand, against the one built in advance. Where
// they were found at configure time, RE2 (Latin-1) and Hyperscan (block mode) run the same
// searches written for bytes: they know nothing of CP932 characters, so their counts may
// differ (a hit on a trail byte, every match end reported); they are there for the speed,
// each timed in turns with our search so that both run under the same load.
#include <oniguruma.h>

#ifdef ZORVANE_HAVE_RE2
#include <re2/re2.h>
#endif
#ifdef ZORVANE_HAVE_HS
#include <hs/hs.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "regexp/awkstr.h"
#include "regexp/re_fast_matcher.h"

namespace {

using TClock = std::chrono::steady_clock;

std::string J(const char* Utf8) { return Utf8ToCp932(Utf8); }

// Text pieces: hiragana, katakana, kanji (sometimes 東京), ASCII words, HTML tags, half-width
// kana, and double-byte characters whose second byte is 0x5C or 0x40.
struct TTextMaker {
  explicit TTextMaker(uint32_t Seed, bool Spaces) : Random(Seed) {
    for (const char* U : {"これは", "ひらがなの", "ぶんしょうです", "そして", "ことば"}) Add(U);
    for (const char* U : {"カタカナ", "データ", "ヴァイオリン", "メモ", "テキスト"}) Add(U);
    for (const char* U : {"日本語", "漢字", "検索", "正規表現", "大阪", "京都", "東北"}) Add(U);
    for (const char* U : {"表示", "ソース", "十能", "予申", "　", "ァ", "院", "ｱｲｳｴｵ", "ﾃｷｽﾄ"})
      Add(U);
    for (const char* U : {"<p>", "</p>", "<a href=\"x.html\">", "</a>", "<b>", "</b>"}) Add(U);
    for (const char* U : {"abc", "Hello", "world", "x=1;", "ABC", "ａｂｃ", "12345"}) Add(U);
    if (Spaces) Add(" ");
    Tokyo = J("東京");
  }
  void Add(const char* U) { Pieces.push_back(J(U)); }

  // Size bytes of lines of LineMin..LineMax bytes (each without its CR LF).
  std::string Make(size_t Size, size_t LineMin, size_t LineMax) {
    std::string T;
    T.reserve(Size + LineMax + 64);
    while (T.size() < Size) {
      const size_t Length = LineMin + Random() % (LineMax - LineMin + 1);
      const size_t LineStart = T.size();
      while (T.size() - LineStart < Length) {
        if (Random() % 64 == 0)
          T += Tokyo;
        else
          T += Pieces[Random() % Pieces.size()];
      }
      T += "\r\n";
    }
    return T;
  }

  std::mt19937 Random;
  std::vector<std::string> Pieces;
  std::string Tokyo;
};

inline const char* NextCharOf(const char* P) {
  return (IsDBCSLeadByte(*P) && P[1]) ? P + 2 : P + 1;
}

// Every match: each search starts where the previous one ended, one character on after an
// empty match.
long CountOurs(const TAWKStr& A, const std::string& Text) {
  const bool Anchored = A.HasLineHead() || A.HasLineTail();
  long Count = 0;
  const char* P = Text.c_str();
  const char* const End = P + Text.size();
  while (P <= End) {
    const char *S, *E;
    if (Anchored)
      A.SearchAnchored(P, S, E);
    else
      A.SearchPlain(P, S, E);
    if (!S) break;
    ++Count;
    P = E;
    if (S == E) {
      if (P == End) break;
      P = NextCharOf(P);
    }
  }
  return Count;
}

long CountOnig(regex_t* Reg, const std::string& Text, OnigRegion* Region) {
  long Count = 0;
  const auto* Base = reinterpret_cast<const UChar*>(Text.c_str());
  const UChar* End = Base + Text.size();
  const UChar* P = Base;
  while (P <= End) {
    const int R = onig_search(Reg, Base, End, P, End, Region, ONIG_OPTION_NONE);
    if (R < 0) break;
    ++Count;
    const UChar* S = Base + Region->beg[0];
    P = Base + Region->end[0];
    if (S == P) {
      if (P == End) break;
      P = reinterpret_cast<const UChar*>(NextCharOf(reinterpret_cast<const char*>(P)));
    }
  }
  return Count;
}

long CountMemmem(const std::string& Needle, const std::string& Text) {
  long Count = 0;
  const char* P = Text.data();
  const char* End = P + Text.size();
  while (const void* Hit = memmem(P, size_t(End - P), Needle.data(), Needle.size())) {
    ++Count;
    P = static_cast<const char*>(Hit) + Needle.size();
  }
  return Count;
}

// Best of three, in seconds.
double Time(const std::function<long()>& Run, long& Result) {
  double Best = 1e30;
  for (int I = 0; I < 3; ++I) {
    const auto T0 = TClock::now();
    Result = Run();
    Best = std::min(Best, std::chrono::duration<double>(TClock::now() - T0).count());
  }
  return Best;
}

// Ours and a peer in turns, best of Rounds each, in seconds: on a shared machine the load
// changes between runs taken seconds apart, and turns keep both under the same load.
void TimeInTurns(const std::function<long()>& Ours, const std::function<long()>& Peer,
                 double& TOurs, double& TPeer, long& Result, int Rounds = 7) {
  TOurs = TPeer = 1e30;
  for (int I = 0; I < Rounds; ++I) {
    auto T0 = TClock::now();
    Ours();
    TOurs = std::min(TOurs, std::chrono::duration<double>(TClock::now() - T0).count());
    T0 = TClock::now();
    Result = Peer();
    TPeer = std::min(TPeer, std::chrono::duration<double>(TClock::now() - T0).count());
  }
}

regex_t* CompileOnig(const std::string& Pattern) {
  regex_t* Reg = nullptr;
  OnigErrorInfo Info;
  const auto* P = reinterpret_cast<const UChar*>(Pattern.data());
  const int R = onig_new(&Reg, P, P + Pattern.size(), ONIG_OPTION_NONE, ONIG_ENCODING_SJIS,
                         ONIG_SYNTAX_RUBY, &Info);
  if (R != ONIG_NORMAL) {
    std::fprintf(stderr, "onig_new failed for a pattern (%d)\n", R);
    return nullptr;
  }
  return Reg;
}

struct TWorkload {
  const char* Name;
  std::string Ours;  // our pattern
  std::string Peer;  // the same search in Oniguruma's syntax
  bool Fuzzy;
  bool Literal;
  std::string Bytes = {};  // the same search over bytes, for RE2 and Hyperscan ("" for none)
};

// A pattern whose double-byte characters are written as byte pairs, for engines that read
// bytes; "" when a double-byte character stands in a bracket (a class of characters).
std::string ByteForm(const std::string& Pattern) {
  std::string Out;
  bool InClass = false;
  for (size_t I = 0; I < Pattern.size(); ++I) {
    const auto B = static_cast<unsigned char>(Pattern[I]);
    if (B == '\\' && I + 1 < Pattern.size()) {
      Out += Pattern.substr(I, 2);
      ++I;
    } else if (IsDBCSLeadByte(B) && I + 1 < Pattern.size()) {
      if (InClass) return "";
      char Buf[32];
      std::snprintf(Buf, sizeof Buf, "(?:\\x%02x\\x%02x)", B,
                    static_cast<unsigned char>(Pattern[I + 1]));
      Out += Buf;
      ++I;
    } else if (B >= 0x80) {
      char Buf[8];
      std::snprintf(Buf, sizeof Buf, "\\x%02x", B);
      Out += Buf;
    } else {
      if (B == '[') InClass = true;
      if (B == ']') InClass = false;
      Out += Pattern[I];
    }
  }
  return Out;
}

// The byte engines: every match with RE2, every match end with Hyperscan; -1 when absent.
void MeasureByteEngines(const TWorkload& W, const std::string& Text,
                        const std::function<long()>& Ours) {
  if (W.Bytes.empty()) return;
  const double MB = double(Text.size()) / 1e6;
#ifdef ZORVANE_HAVE_RE2
  {
    RE2::Options O;
    O.set_encoding(RE2::Options::EncodingLatin1);
    O.set_longest_match(true);
    O.set_log_errors(false);
    RE2 Re("(?m)" + W.Bytes, O);
    if (Re.ok()) {
      long Count = 0;
      double TOurs = 0, T = 0;
      TimeInTurns(
          Ours,
          [&] {
            long N = 0;
            re2::StringPiece In(Text), M;
            size_t Pos = 0;
            while (Pos <= Text.size() &&
                   Re.Match(In, Pos, Text.size(), RE2::UNANCHORED, &M, 1)) {
              ++N;
              const size_t End = size_t(M.data() - Text.data()) + M.size();
              Pos = M.empty() ? End + 1 : End;
            }
            return N;
          },
          TOurs, T, Count);
      std::printf("    RE2       %8ld matches  %7.1f MB/s  ours/RE2 time %5.2f\n", Count, MB / T,
                  TOurs / T);
    } else {
      std::printf("    RE2 refused the pattern: %s\n", Re.error().c_str());
    }
  }
#endif
#ifdef ZORVANE_HAVE_HS
  {
    hs_database_t* Db = nullptr;
    hs_compile_error_t* Err = nullptr;
    if (hs_compile(W.Bytes.c_str(), HS_FLAG_MULTILINE | HS_FLAG_ALLOWEMPTY, HS_MODE_BLOCK, nullptr,
                   &Db, &Err) == HS_SUCCESS) {
      hs_scratch_t* Scratch = nullptr;
      hs_alloc_scratch(Db, &Scratch);
      long Count = 0;
      double TOurs = 0, T = 0;
      TimeInTurns(
          Ours,
          [&] {
            long N = 0;
            hs_scan(
                Db, Text.data(), static_cast<unsigned>(Text.size()), 0, Scratch,
                [](unsigned, unsigned long long, unsigned long long, unsigned, void* C) {
                  ++*static_cast<long*>(C);
                  return 0;
                },
                &N);
            return N;
          },
          TOurs, T, Count);
      std::printf("    Hyperscan %8ld ends     %7.1f MB/s  ours/Hyperscan time %5.2f\n", Count,
                  MB / T, TOurs / T);
      hs_free_scratch(Scratch);
      hs_free_database(Db);
    } else {
      std::printf("    Hyperscan refused the pattern: %s\n", Err ? Err->message : "?");
      hs_free_compile_error(Err);
    }
  }
#endif
  (void)MB;
  (void)Ours;
}

void Measure(const TWorkload& W, const char* TextName, const std::string& Text) {
  TAWKStr A;
  A.SetRegExp(W.Ours);
  if (W.Fuzzy) A.SetUseFuzzyCharDic(true);
  TAWKStr OnDemand;
  OnDemand.SetDFABudget({0, 0, 0});
  if (W.Fuzzy) OnDemand.SetUseFuzzyCharDic(true);
  OnDemand.SetRegExp(W.Ours);
  long Ours = 0, Peer = -1, Mem = -1, Lazy = 0;
  const double TOurs = Time([&] { return CountOurs(A, Text); }, Ours);
  const double TLazy = Time([&] { return CountOurs(OnDemand, Text); }, Lazy);
  double TPeer = 0, TMem = 0;
  if (regex_t* Reg = CompileOnig(W.Peer)) {
    OnigRegion* Region = onig_region_new();
    TPeer = Time([&] { return CountOnig(Reg, Text, Region); }, Peer);
    onig_region_free(Region, 1);
    onig_free(Reg);
  }
  if (W.Literal) TMem = Time([&] { return CountMemmem(W.Ours, Text); }, Mem);
  const double MB = double(Text.size()) / 1e6;
  std::printf(
      "%-22s %-8s matches %8ld (onig %8ld%s)  ours %7.1f MB/s  onig %7.1f MB/s  ratio %5.2f",
      W.Name, TextName, Ours, Peer, Ours == Peer ? ", equal" : ", DIFFERENT", MB / TOurs,
      MB / TPeer, TPeer / TOurs);
  if (W.Literal)
    std::printf("  memmem %7.1f MB/s (%ld)  ours/memmem time %4.2fx", MB / TMem, Mem, TOurs / TMem);
  // The forward-pass automaton grows as the text needs it: its size after the runs.
  std::printf("  DFA %d states, forward pass %d\n",
              A.CurrentDFA() ? A.CurrentDFA()->StateCount() : -1, A.SearchAutomatonStates());
  MeasureByteEngines(W, Text, [&] { return CountOurs(A, Text); });
  std::printf(
      "%-22s %-8s on demand: %8ld matches (%s)  %7.1f MB/s  onig/on-demand time %5.2f  "
      "on-demand/eager time %5.2f  forward pass %d states\n",
      W.Name, TextName, Lazy, Lazy == Ours ? "same" : "DIFFERENT", MB / TLazy, TPeer / TLazy,
      TLazy / TOurs, OnDemand.SearchAutomatonStates());
}

// The per-start walks on the first megabyte (whole lines), against the fast search there.
void MeasureReference(const TWorkload& W, const std::string& Text) {
  const std::string Slice = Text.substr(0, Text.find("\r\n", size_t(1) << 20) + 2);
  TAWKStr A;
  A.SetRegExp(W.Ours);
  if (W.Fuzzy) A.SetUseFuzzyCharDic(true);
  long Fast = 0, Slow = 0;
  const double TFast = Time([&] { return CountOurs(A, Slice); }, Fast);
  A.SetAccelerated(false);
  const double TSlow = Time([&] { return CountOurs(A, Slice); }, Slow);
  std::printf(
      "%-22s first MB: per-start walks %7.1f MB/s, %ld matches (%s), fast search %4.1fx faster\n",
      W.Name, double(Slice.size()) / 1e6 / TSlow, Slow, Slow == Fast ? "same" : "DIFFERENT",
      TSlow / TFast);
}

// The search panel's use: Match once per page (the first match only) over 10,000 pages cut
// from the text at line ends, where the cost per call counts as much as the bytes.
void MeasurePages(const TWorkload& W, const std::vector<std::string>& Pages) {
  TAWKStr Eager, OnDemand;
  OnDemand.SetDFABudget({0, 0, 0});
  for (TAWKStr* A : {&Eager, &OnDemand}) {
    A->SetUseFuzzyCharDic(W.Fuzzy);
    A->SetRegExp(W.Ours);
  }
  auto Ours = [&](TAWKStr& A) {
    long Found = 0;
    int S, L;
    for (const std::string& Page : Pages) Found += A.Match(Page, S, L) > 0;
    return Found;
  };
  long FoundEager = 0, FoundLazy = 0, FoundOnig = -1;
  const double TEager = Time([&] { return Ours(Eager); }, FoundEager);
  const double TLazy = Time([&] { return Ours(OnDemand); }, FoundLazy);
  double TOnig = 0;
  if (regex_t* Reg = CompileOnig(W.Peer)) {
    OnigRegion* Region = onig_region_new();
    TOnig = Time(
        [&] {
          long Found = 0;
          for (const std::string& Page : Pages) {
            const auto* B = reinterpret_cast<const UChar*>(Page.c_str());
            const UChar* E = B + Page.size();
            Found += onig_search(Reg, B, E, B, E, Region, ONIG_OPTION_NONE) >= 0;
          }
          return Found;
        },
        FoundOnig);
    onig_region_free(Region, 1);
    onig_free(Reg);
  }
  std::printf(
      "%-22s %zu pages: %ld found (on demand %ld, onig %ld)  eager %6.1f ms  on demand %6.1f "
      "ms  onig %6.1f ms  onig/eager %5.2f  onig/on-demand %5.2f  %.2f us per call\n",
      W.Name, Pages.size(), FoundEager, FoundLazy, FoundOnig, TEager * 1e3, TLazy * 1e3,
      TOnig * 1e3, TOnig / TEager, TOnig / TLazy, TLazy * 1e6 / double(Pages.size()));
}

}  // namespace

int main(int argc, char** argv) {
  OnigEncoding Encodings[] = {ONIG_ENCODING_SJIS};
  onig_initialize(Encodings, 1);
  const size_t Size = argc > 1 ? size_t(std::atol(argv[1])) << 20 : size_t(20) << 20;

  TTextMaker Maker(1, true);
  const std::string Mixed = Maker.Make(Size, 10, 200);
  TTextMaker NoSpace(2, false);
  const std::string Lines64 = NoSpace.Make(Size, 62, 62);
  const std::string Lines4K = NoSpace.Make(Size, 4094, 4094);
  const std::string Lines64K = NoSpace.Make(Size, 65534, 65534);
  std::printf("text: %zu bytes, CR LF lines of 10-200 bytes; variants of 64 B, 4 KB, 64 KB lines\n",
              Mixed.size());

  TREPreProcessor Pre;
  Pre.FuzzyCharDicList().push_back(&FuzzyCharDic);
  Pre.SetUseFuzzyCharDic(true);
  Pre.SetText("abc");
  Pre.Run();

  // The fuzzy spellings of カメラ as literals over bytes, for the byte engines.
  Pre.SetText(J("カメラ"));
  Pre.Run();
  const std::string FuzzyCamera = Pre.ProcessedRegExp();
  Pre.SetText("abc");
  Pre.Run();
  const std::string FuzzyAbc = Pre.ProcessedRegExp();
  const std::string Katakana = "(?:\\x83[\\x40-\\x96])+";
  std::printf("fuzzy カメラ as bytes: %s\nfuzzy abc as bytes: %s\n", ByteForm(FuzzyCamera).c_str(),
              ByteForm(FuzzyAbc).c_str());
  const std::vector<TWorkload> Workloads = {
      {"literal 東京", J("東京"), J("東京"), false, true, "\\x93\\x8c\\x8b\\x9e"},
      {"[ァ-ヶ]+", J("[ァ-ヶ]+"), J("[ァ-ヶ]+"), false, false, Katakana},
      // Our negated classes and "." never take CR or LF; Oniguruma's negated classes do.
      {">[^>]+<", ">[^>]+<", ">[^>\\r\\n]+<", false, false, ">[^>\\r\\n]+<"},
      {"^.*東京.*$", J("^.*東京.*$"), J("^.*東京.*$"), false, false,
       "^[^\\r\\n]*\\x93\\x8c\\x8b\\x9e[^\\r\\n]*\\r?$"},
      {"abc fuzzy", "abc", FuzzyAbc, true, false, ByteForm(FuzzyAbc)},
      {"カメラ fuzzy", J("カメラ"), FuzzyCamera, true, false, ByteForm(FuzzyCamera)},
      {"東京|大阪|京都", J("東京|大阪|京都"), J("東京|大阪|京都"), false, false,
       "\\x93\\x8c\\x8b\\x9e|\\x91\\xe5\\x8d\\xe3|\\x8b\\x9e\\x93\\x73"},
      {"[^@ ]+@[^@ ]+", "[^@ ]+@[^@ ]+", "[^@ \\r\\n]+@[^@ \\r\\n]+", false, false,
       "[^@ \\r\\n]+@[^@ \\r\\n]+"},
  };
  // An optional second argument picks the workloads whose name contains it.
  const std::string Only = argc > 2 ? argv[2] : "";
  auto Picked = [&](const TWorkload& W) {
    return std::string(W.Name).find(Only) != std::string::npos;
  };
  for (const auto& W : Workloads)
    if (Picked(W)) Measure(W, "mixed", Mixed);
  for (const auto& W : Workloads) {
    if (!Picked(W)) continue;
    Measure(W, "64B", Lines64);
    Measure(W, "4KB", Lines4K);
    Measure(W, "64KB", Lines64K);
  }

  // The adversarial pattern once more with one match at the very end: the required "@" is
  // then present, so the whole text goes through the forward pass.
  const TWorkload& Adversarial = Workloads.back();
  if (Picked(Adversarial)) {
    Measure(Adversarial, "64B+@", Lines64 + "x@y");
    Measure(Adversarial, "4KB+@", Lines4K + "x@y");
    Measure(Adversarial, "64KB+@", Lines64K + "x@y");
  }

  for (const auto& W : Workloads)
    if (Picked(W)) MeasureReference(W, Mixed);

  std::vector<std::string> Pages;
  for (size_t From = 0, Size = Mixed.size() / 10000; From < Mixed.size();) {
    const size_t LineEnd = Mixed.find("\r\n", From + Size);
    const size_t Cut = LineEnd == std::string::npos ? Mixed.size() : LineEnd + 2;
    Pages.push_back(Mixed.substr(From, Cut - From));
    From = Cut;
  }
  for (const auto& W : Workloads)
    if (Picked(W)) MeasurePages(W, Pages);

  // A pattern whose DFA is too large to build in advance (a closure before a counted tail),
  // so both of our columns are on demand; on the mixed text only, whose short lines keep the
  // peer's backtracking over ".*" bounded.
  // (Our patterns have no counted repeats: the twelve dots are written out.)
  const TWorkload Huge{"東.*京.{12}語 on demand", J("東.*京") + std::string(12, '.') + J("語"),
                       J("東[^\\r\\n]*京[^\\r\\n]{12}語"), false, false};
  if (Picked(Huge)) {
    Measure(Huge, "mixed", Mixed);
    MeasurePages(Huge, Pages);
  }

  // Compile time of 20-character fuzzy patterns, without the cache's help: the first
  // compilation of the run and the best of twenty.
  for (const char* U :
       {"あいうえおかきくけこさしすせそたちつてと", "ガギグゲゴザジズゼゾダヂヅデドバビブベボ"}) {
    const std::string Fuzzy20 = J(U);
    double First = -1, Best = 1e30;
    int States = 0;
    for (int I = 0; I < 20; ++I) {
      TAWKStr A;
      A.SetUseFuzzyCharDic(true);
      const auto T0 = TClock::now();
      A.SetRegExp(Fuzzy20);
      const double Ms = std::chrono::duration<double, std::milli>(TClock::now() - T0).count();
      if (First < 0) First = Ms;
      Best = std::min(Best, Ms);
      States = A.CurrentDFA() ? A.CurrentDFA()->StateCount() : -1;  // -1: on demand
    }
    std::printf(
        "20-character fuzzy pattern %s: compiles in %.2f ms (first %.2f ms), DFA %d states\n", U,
        Best, First, States);
  }
  return 0;
}

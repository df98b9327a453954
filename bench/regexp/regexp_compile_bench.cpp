// Compile time of hostile patterns: the fuzz corpora's patterns and the pathological ones,
// with the DFA built in advance under its old bounds (refusing what passes them) against
// the current choice between that DFA and the on-demand one, and Oniguruma compiling the
// same patterns as the peer.
//
// Usage: regexp_compile_bench [corpus directory ...]
// Without directories it reads the seed corpus kept in the repository (fuzz/regexp/corpus);
// a learned corpus kept elsewhere can be named instead.
#include <oniguruma.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench/bench_timing.h"
#include "platform/codepage.h"
#include "regexp/awkstr.h"

namespace {

struct TPattern {
  std::string Name;
  std::string Text;
  bool Fuzzy = false;
};

// The fuzz target's input: a flag byte (bit 1 fuzzy), then the pattern up to a 0x01 byte.
bool ReadFuzzInput(const std::filesystem::path& Path, TPattern& P) {
  std::ifstream In(Path, std::ios::binary);
  std::string Data((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
  if (Data.empty()) return false;
  P.Name = Path.filename().string();
  P.Fuzzy = (Data[0] & 2) != 0;
  const size_t End = Data.find('\x01', 1);
  P.Text = Data.substr(1, End == std::string::npos ? std::string::npos : End - 1);
  return true;
}

struct TResult {
  double Ms = 0;       // the compilation (SetRegExp), best of the runs
  double FirstMs = 0;  // the first run, as a busy machine gives it
  double MatchMs = 0;  // the first Match after it (the search tables are made then)
  bool Refused = false;
  bool OnDemand = false;
};

// The pattern as the compiler sees it: through the fuzzy dictionary when asked for.
bool Preprocess(const TPattern& P, std::string& Text) {
  TREPreProcessor Pre;
  Pre.FuzzyCharDicList().push_back(&FuzzyCharDic);
  Pre.SetUseFuzzyCharDic(P.Fuzzy);
  Pre.SetText(P.Text);
  try {
    Pre.Run();
  } catch (const ERegExpParser&) {
    return false;
  }
  Text = Pre.ProcessedRegExp();
  return true;
}

// The DFA built in advance under its old bounds, which refuse a pattern as too complex.
TResult CompileEager(const TPattern& P) {
  TResult R;
  std::string Text;
  if (!Preprocess(P, Text)) return R;
  const auto T0 = bench::Clock::now();
  try {
    TREParser Parser(Text);
    Parser.Run();
    TRE_NFA NFA(&Parser, RELHeadCode, RELTailCode);
    NFA.Run();
    TRE_DFA DFA(&NFA);
    DFA.Run();
  } catch (const ERegExpParser& E) {
    R.Refused = std::string(E.what()) == REMsgTooComplex;
  }
  R.Ms = R.FirstMs = bench::Ms(bench::Clock::now() - T0);
  return R;
}

TResult Compile(const TPattern& P, const TREDFABudget& Budget, int Runs) {
  TResult R;
  R.Ms = 1e30;
  for (int I = 0; I < Runs; ++I) {
    TAWKStr A;
    A.SetDFABudget(Budget);
    A.SetUseFuzzyCharDic(P.Fuzzy);
    const auto T0 = bench::Clock::now();
    try {
      A.SetRegExp(P.Text);
    } catch (const ERegExpParser& E) {
      R.Refused = std::string(E.what()) == REMsgTooComplex;
    }
    const double Ms = bench::Ms(bench::Clock::now() - T0);
    if (I == 0) R.FirstMs = Ms;
    R.Ms = std::min(R.Ms, Ms);
    if (I == 0 && !R.Refused) {
      R.OnDemand = A.CurrentOnDemand();
      int S, L;
      const auto T1 = bench::Clock::now();
      A.Match("abc", S, L);
      R.MatchMs = bench::Ms(bench::Clock::now() - T1);
    }
  }
  return R;
}

// Oniguruma's compile time for the same (preprocessed) pattern, or -1 when it refuses it.
double CompileOnig(const TPattern& P) {
  std::string Text;
  if (!Preprocess(P, Text)) return -1;
  double Best = 1e30;
  for (int I = 0; I < 3; ++I) {
    regex_t* Reg = nullptr;
    OnigErrorInfo Info;
    const auto* U = reinterpret_cast<const UChar*>(Text.data());
    const auto T0 = bench::Clock::now();
    const int R = onig_new(&Reg, U, U + Text.size(), ONIG_OPTION_NONE, ONIG_ENCODING_SJIS,
                           ONIG_SYNTAX_POSIX_EXTENDED, &Info);
    Best = std::min(Best, bench::Ms(bench::Clock::now() - T0));
    if (R != ONIG_NORMAL) return -1;
    onig_free(Reg);
  }
  return Best;
}

// What is printed of a pattern: its first bytes, control bytes as dots.
std::string Shown(const std::string& Text) {
  std::string S = Text.substr(0, 40);
  for (char& C : S)
    if (static_cast<unsigned char>(C) < 0x20) C = '.';
  return Cp932ToUtf8(S) + (Text.size() > 40 ? "..." : "");
}

}  // namespace

int main(int argc, char** argv) {
  OnigEncoding Encodings[] = {ONIG_ENCODING_SJIS};
  onig_initialize(Encodings, 1);
  std::vector<std::string> Dirs(argv + 1, argv + argc);
  if (Dirs.empty())
    Dirs = {ZORVANE_SOURCE_DIR "/fuzz/regexp/corpus"};

  std::vector<TPattern> Patterns;
  for (const std::string& Dir : Dirs) {
    if (!std::filesystem::is_directory(Dir)) {
      std::fprintf(stderr, "no corpus directory %s\n", Dir.c_str());
      return 2;
    }
    for (const auto& Entry : std::filesystem::directory_iterator(Dir)) {
      TPattern P;
      if (Entry.is_regular_file() && ReadFuzzInput(Entry.path(), P) && P.Text.size() < 1024)
        Patterns.push_back(P);
    }
  }
  // The pathological ones: the k-th character from the end, closures over "." with a long
  // tail, nested "+", and long fuzzy alternations of Japanese words.
  for (int N : {12, 17, 18, 19, 20}) {
    TPattern P{"(a|b)*a(a|b){" + std::to_string(N) + "}", "(a|b)*a", false};
    for (int I = 0; I < N; ++I) P.Text += "(a|b)";
    Patterns.push_back(P);
  }
  Patterns.push_back({".*a.{18}", ".*a" + std::string(18, '.'), false});
  Patterns.push_back({"(.*a|b.*)*c.{18}x", "(.*a|b.*)*c" + std::string(18, '.') + "x", false});
  {
    std::string Nested = "a";
    for (int I = 0; I < 30; ++I) Nested = "(" + Nested + ")+";
    Patterns.push_back({"nested plus x30", Nested, false});
  }
  {
    const char* Words[] = {"かな",   "カタカナ", "ｶﾞｲﾄﾞ",    "ヴァイオリン", "データ",
                           "ことば", "メモ",     "ゆっくり", "テキスト",     "ひらがな",
                           "東京",   "大阪",     "京都",     "検索"};
    std::string Alt;
    for (int I = 0; I < 60; ++I)
      Alt += (I ? "|" : "") + Utf8ToCp932(Words[I % 14]) + Utf8ToCp932(Words[(I * 7 + 3) % 14]);
    Patterns.push_back({"fuzzy alternation of 60 words", Alt, true});
    Patterns.push_back(
        {"fuzzy (alternation)*x.{12}", "(" + Alt + ")*x" + std::string(12, '.'), true});
  }
  {
    // Many distinct characters between dots: every "." splits into a piece per character.
    std::string Dots, FuzzyDots;
    for (int I = 0; I < 330; ++I) Dots += CharCodeToStr(static_cast<uint16_t>(0x889F + I)) + ".";
    for (int I = 0; I < 200; ++I)
      FuzzyDots += CharCodeToStr(static_cast<uint16_t>(0x82A0 + I % 80)) + "." +
                   std::string(1, static_cast<char>('a' + I % 26));
    Patterns.push_back({"330 kanji, each before a dot", Dots.substr(0, 1000), false});
    Patterns.push_back({"fuzzy kana, dot, letter x200", FuzzyDots.substr(0, 800), true});
  }
  std::printf("%zu patterns under 1 KB\n", Patterns.size());

  struct TRow {
    const TPattern* P;
    TResult Old, New;
    double Onig;
  };
  std::vector<TRow> Rows;
  double OldTotal = 0, NewTotal = 0, OnigTotal = 0;
  int OldRefused = 0, NewRefused = 0, OnDemand = 0;
  for (const TPattern& P : Patterns) {
    TRow Row{&P, CompileEager(P), Compile(P, REEagerDFABudget, 3), CompileOnig(P)};
    OldTotal += Row.Old.FirstMs;
    NewTotal += Row.New.Ms;
    if (Row.Onig >= 0) OnigTotal += Row.Onig;
    OldRefused += Row.Old.Refused;
    NewRefused += Row.New.Refused;
    OnDemand += Row.New.OnDemand;
    Rows.push_back(Row);
  }
  std::sort(Rows.begin(), Rows.end(), [](const TRow& A, const TRow& B) {
    return std::max(A.New.FirstMs, A.New.Ms + A.New.MatchMs) >
           std::max(B.New.FirstMs, B.New.Ms + B.New.MatchMs);
  });
  std::printf("%-44s %10s %10s %10s %10s %10s %8s\n", "pattern (worst first)", "old ms", "new ms",
              "new first", "+1st match", "onig ms", "new/onig");
  for (size_t I = 0; I < Rows.size() && I < 25; ++I) {
    const TRow& R = Rows[I];
    char Old[32];
    std::snprintf(Old, sizeof Old, R.Old.Refused ? "refused" : "%.2f", R.Old.FirstMs);
    std::printf("%-44s %10s %10.2f %10.2f %10.2f %10.3f %8.1f %s\n",
                Shown(R.P->Name.size() < 40 ? R.P->Name : R.P->Text).c_str(), Old, R.New.Ms,
                R.New.FirstMs, R.New.MatchMs, R.Onig, R.Onig > 0 ? R.New.Ms / R.Onig : 0.0,
                R.New.OnDemand ? "on demand" : "");
  }
  double Worst = 0, WorstFirst = 0, WorstOld = 0;
  for (const TRow& R : Rows) {
    Worst = std::max(Worst, R.New.Ms);
    WorstFirst = std::max(WorstFirst, R.New.FirstMs);
    if (!R.Old.Refused) WorstOld = std::max(WorstOld, R.Old.FirstMs);
  }
  std::printf(
      "eager DFA under its old bounds: %d refused, worst accepted %.1f ms, all %.0f ms\n"
      "now: %d refused, %d on demand, worst %.1f ms (best of 3), %.1f ms (first run), all "
      "%.0f ms\nonig: all %.1f ms; now/onig total %.1f, now/old total %.2f\n",
      OldRefused, WorstOld, OldTotal, NewRefused, OnDemand, Worst, WorstFirst, NewTotal, OnigTotal,
      NewTotal / OnigTotal, NewTotal / OldTotal);
  return 0;
}

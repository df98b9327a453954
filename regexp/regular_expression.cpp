// Compiling patterns and keeping the cache of compiled patterns.
#include "regexp/regular_expression.h"

#include "regexp/re_fast_matcher.h"
#include "regexp/re_parser.h"

TRegularExpression::TCacheEntry::TCacheEntry() = default;
TRegularExpression::TCacheEntry::TCacheEntry(TCacheEntry&&) noexcept = default;
TRegularExpression::TCacheEntry& TRegularExpression::TCacheEntry::operator=(
    TCacheEntry&&) noexcept = default;
TRegularExpression::TCacheEntry::~TCacheEntry() = default;

TRegularExpression::TRegularExpression(TComponent* AOwner)
    : TComponent(AOwner), FPreProcessor(std::make_unique<TREPreProcessor>(std::string())) {
  // Entry 0 holds the compiled empty pattern, which every failure falls back to.
  FCompiledList.emplace_back();
  FCurrentIndex = 0;
  Compile(FCompiledList[0].Pattern);
}

TRegularExpression::~TRegularExpression() = default;

void TRegularExpression::SetRegExp(const std::string& Value) {
  FPreProcessor->SetText(Value);
  FPreProcessor->Run();
  // The cache is keyed by the preprocessed form, so patterns that preprocess to the same text
  // share one entry.
  const std::string K = FPreProcessor->ProcessedRegExp();
  try {
    int Found = -1;
    for (size_t I = 0; I < FCompiledList.size(); ++I) {
      if (FCompiledList[I].Pattern == K) {
        Found = static_cast<int>(I);
        break;
      }
    }
    if (Found >= 0) {
      // A hit only moves FCurrentIndex; the entry keeps its place in the list.
      FCurrentIndex = Found;
    } else {
      // When the cache is full the last, oldest entry goes. The new one goes in at 1 so entry 0
      // stays: with FMaxCache 30 and 30 entries, one is popped and the insert brings the count
      // back to 30.
      if (static_cast<int>(FCompiledList.size()) >= FMaxCache) FCompiledList.pop_back();
      TCacheEntry Entry;
      Entry.Pattern = K;
      FCompiledList.insert(FCompiledList.begin() + 1, std::move(Entry));
      FCurrentIndex = 1;
      Compile(K);
    }
    FRegExp = Value;
  } catch (...) {
    FCurrentIndex = 0;
    FRegExp.clear();
    throw;
  }
}

// This writes into FCompiledList[FCurrentIndex], so the caller must point the index at the target
// entry first.
void TRegularExpression::Compile(const std::string& Pattern) {
  try {
    auto Parser = std::make_unique<TREParser>(Pattern);
    Parser->Run();
    auto NFA = std::make_unique<TRE_NFA>(Parser.get(), LHeadCode(), LTailCode());
    FLHeadCode = NFA->LHeadCode();
    FLTailCode = NFA->LTailCode();
    NFA->Run();
    TCacheEntry& Entry = FCompiledList[FCurrentIndex];
    // Any earlier matcher or on-demand data is dropped so nothing built for another automaton
    // stays with the new DFA.
    Entry.Fast.reset();
    Entry.LazyNFA.reset();
    Entry.DFA = std::make_unique<TRE_DFA>(NFA.get());
    if (!Entry.DFA->RunWithin(FDFABudget)) {
      // Too large to build in advance: keep what the DFA made on demand needs of the NFA.
      Entry.DFA.reset();
      // The NFA is destroyed when Compile returns, so the on-demand path keeps its own TRELazyNFA
      // built from it.
      Entry.LazyNFA = std::make_unique<TRELazyNFA>(*NFA);
    }
  } catch (...) {
    // Entry 0 (the empty pattern) always compiles; any other failed entry goes away.
    if (FCurrentIndex > 0) FCompiledList.erase(FCompiledList.begin() + FCurrentIndex);
    FCurrentIndex = 0;
    throw;
  }
}

bool TRegularExpression::HasLineHead() const {
  const TCacheEntry& Entry = FCompiledList[FCurrentIndex];
  // After a successful Compile exactly one of DFA and LazyNFA is set.
  return Entry.DFA ? Entry.DFA->RegExpHasLHead() : Entry.LazyNFA->HasLHead();
}

bool TRegularExpression::HasLineTail() const {
  const TCacheEntry& Entry = FCompiledList[FCurrentIndex];
  return Entry.DFA ? Entry.DFA->RegExpHasLTail() : Entry.LazyNFA->HasLTail();
}

TREFastMatcher& TRegularExpression::MakeFastMatcher() const {
  const TCacheEntry& Entry = FCompiledList[FCurrentIndex];
  // Fast is mutable, so a const caller can build and keep the matcher; it replaces any earlier
  // one.
  Entry.Fast = Entry.DFA ? std::make_unique<TREFastMatcher>(*Entry.DFA)
                         : std::make_unique<TREFastMatcher>(*Entry.LazyNFA, FOnDemandCacheBytes);
  return *Entry.Fast;
}

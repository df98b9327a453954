// The compiling component: preprocesses a pattern, compiles it into a DFA and keeps the DFAs
// of recently used patterns in a small cache.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"
#include "regexp/re_dfa.h"
#include "regexp/re_lazy_dfa.h"
#include "regexp/re_preprocessor.h"

class TREFastMatcher;

// How far the DFA of a pattern is built in advance. Within it the whole DFA takes a few
// milliseconds at most; a pattern that needs more is matched through a DFA made on demand.
inline constexpr TREDFABudget REEagerDFABudget{3000, 3'000'000, size_t(8) << 20};

class TRegularExpression : public TComponent {
 public:
  explicit TRegularExpression(TComponent* AOwner = nullptr);
  ~TRegularExpression() override;

  const std::string& RegExp() const { return FRegExp; }
  // Makes Value the current pattern, compiling it unless its preprocessed form is cached.
  // A preprocessing error leaves everything as it was; any later error resets the component
  // to the empty pattern before it propagates.
  virtual void SetRegExp(const std::string& Value);
  // Compiles Pattern into the cache entry CurrentIndex(); on an error the entry is dropped.
  virtual void Compile(const std::string& Pattern);
  virtual uint16_t LHeadCode() const { return RELHeadCode; }
  virtual uint16_t LTailCode() const { return RELTailCode; }

  // The DFA built in advance, or nullptr when the current pattern is matched on demand.
  TRE_DFA* CurrentDFA() const { return FCompiledList[FCurrentIndex].DFA.get(); }
  bool CurrentOnDemand() const { return !CurrentDFA(); }
  bool HasLineHead() const;
  bool HasLineTail() const;
  TREDictionaryList& FuzzyCharDicList() { return FPreProcessor->FuzzyCharDicList(); }

  // The cache, for inspection: entry 0 is the empty pattern, then newest to oldest.
  int CacheCount() const { return static_cast<int>(FCompiledList.size()); }
  const std::string& CachedPattern(int Index) const { return FCompiledList[Index].Pattern; }
  int CurrentIndex() const { return FCurrentIndex; }
  int MaxCache() const { return FMaxCache; }

  // For tests and benchmarks: the budget of the DFA built in advance (a zero budget sends
  // every pattern compiled from now on to the on-demand DFA), and the bytes each on-demand
  // cache may take.
  void SetDFABudget(const TREDFABudget& Value) { FDFABudget = Value; }
  void SetOnDemandCacheBytes(size_t Value) { FOnDemandCacheBytes = Value; }

 protected:
  TREPreProcessor& PreProcessor() { return *FPreProcessor; }
  const TREPreProcessor& PreProcessor() const { return *FPreProcessor; }
  // The search tables of the current DFA, made on first use and kept with the cache entry.
  // Inline, since searches that find a match every few dozen bytes ask for them per match.
  TREFastMatcher& CurrentFastMatcher() const {
    const TCacheEntry& Entry = FCompiledList[FCurrentIndex];
    return Entry.Fast ? *Entry.Fast : MakeFastMatcher();
  }

  uint16_t FLHeadCode = RELHeadCode;
  uint16_t FLTailCode = RELTailCode;

 private:
  struct TCacheEntry {
    TCacheEntry();
    TCacheEntry(TCacheEntry&&) noexcept;
    TCacheEntry& operator=(TCacheEntry&&) noexcept;
    ~TCacheEntry();
    std::string Pattern;
    std::unique_ptr<TRE_DFA> DFA;
    std::unique_ptr<TRELazyNFA> LazyNFA;  // instead of DFA, for a pattern matched on demand
    mutable std::unique_ptr<TREFastMatcher> Fast;
  };

  TREFastMatcher& MakeFastMatcher() const;

  std::string FRegExp;
  std::vector<TCacheEntry> FCompiledList;
  int FMaxCache = 30;
  int FCurrentIndex = 0;
  std::unique_ptr<TREPreProcessor> FPreProcessor;
  TREDFABudget FDFABudget = REEagerDFABudget;
  size_t FOnDemandCacheBytes = RELazyCacheBytes;
};

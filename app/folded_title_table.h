// Numbers titles by their folded key, as the title list tells titles apart, in one flat table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Gives every distinct title (ASCII letter case ignored, trail bytes of double-byte characters
// left alone: equal under CompareTextCp932) a number, 0 for the first one met, 1 for the next
// and so on. Open addressing over one array of slots: a start looks up every title and every
// index record once, hundreds of thousands of them, and a node per title would cost more
// than the lookups. The titles are not copied: each must stay where it is while the table is
// used.
class TFoldedTitleTable {
 public:
  // Expected: about how many distinct titles will come (the table grows past it).
  explicit TFoldedTitleTable(size_t Expected);
  TFoldedTitleTable(const TFoldedTitleTable&) = delete;
  TFoldedTitleTable& operator=(const TFoldedTitleTable&) = delete;

  // The number of Title's key; a key not met before gets the next number.
  int Number(const std::string& Title);
  // The number of Title's key, or -1 when it was never met.
  int Find(const std::string& Title);
  // Number for each of Titles, in order, into Out. The table's memory is asked for a batch of
  // titles ahead of its use, so that lookups in a large table wait on memory side by side
  // rather than one after another.
  void NumberAll(const std::vector<const std::string*>& Titles, std::vector<int>& Out);
  int Count() const { return static_cast<int>(FKeys.size()); }

 private:
  struct TKey {
    uint64_t Hash;
    const char* Title;  // the bytes of the first title met with this key
    size_t Size;
  };
  uint64_t HashOf(const std::string& Title);
  // The slot of Title's key, or the empty slot where it would go.
  uint64_t SlotOf(const std::string& Title, uint64_t Hash) const;
  int NumberHashed(const std::string& Title, uint64_t Hash);
  void Grow();

  std::vector<TKey> FKeys;
  std::vector<uint32_t> FSlots;  // a key's number + 1, 0 for an empty slot
  uint64_t FMask = 0;
  std::string FFolded;  // room reused for folding each title
};

// The exit compaction's table from a title, compared byte for byte, to its index records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

// The records of one title, found through TTitleTable.
struct TTitleRecords {
  std::string_view Title;
  size_t Hash = 0;
  int First = -1, Last = -1;  // marker lines of its first and last record, in index order
  int Listed = 0;             // how often the title list holds the title
  int Seen = 0;               // entries of the title written so far
  size_t Next = 0;            // the first record not yet written (a repeated title)
  std::vector<int> Markers;   // a repeated title's records, once worked out
};

// Titles to their records: open addressing over one flat array, so a look-up costs one
// hash and a probe or two, and no title costs an allocation of its own. A slot keeps part of
// its title's hash, so probing past other titles touches nothing else.
class TTitleTable {
 public:
  explicit TTitleTable(size_t Titles) {
    size_t Size = 16;
    while (Size < 2 * Titles + 2) Size *= 2;
    FSlots.assign(Size, TSlot{});
    FGroups.reserve(Titles + 1);
  }
  TTitleRecords* Find(std::string_view Title) { return Lookup(Title, false); }
  TTitleRecords& Get(std::string_view Title) { return *Lookup(Title, true); }

 private:
  struct TSlot {
    uint32_t Tag = 0;
    int32_t Group = -1;  // -1: empty
  };
  TTitleRecords* Lookup(std::string_view Title, bool Add) {
    const size_t Hash = std::hash<std::string_view>()(Title);
    const auto Tag = static_cast<uint32_t>(Hash >> 32);
    const size_t Mask = FSlots.size() - 1;
    for (size_t S = Hash & Mask;; S = (S + 1) & Mask) {
      const TSlot Slot = FSlots[S];
      if (Slot.Group < 0) {
        if (!Add) return nullptr;
        if (2 * (FGroups.size() + 1) > FSlots.size()) {
          Grow();
          return Lookup(Title, true);
        }
        FSlots[S] = TSlot{Tag, static_cast<int32_t>(FGroups.size())};
        FGroups.push_back(TTitleRecords{});
        FGroups.back().Title = Title;
        FGroups.back().Hash = Hash;
        return &FGroups.back();
      }
      if (Slot.Tag != Tag) continue;
      TTitleRecords& R = FGroups[static_cast<size_t>(Slot.Group)];
      if (R.Hash == Hash && R.Title == Title) return &R;
    }
  }
  void Grow() {
    FSlots.assign(FSlots.size() * 2, TSlot{});
    const size_t Mask = FSlots.size() - 1;
    for (size_t G = 0; G < FGroups.size(); ++G) {
      size_t S = FGroups[G].Hash & Mask;
      while (FSlots[S].Group >= 0) S = (S + 1) & Mask;
      FSlots[S] = TSlot{static_cast<uint32_t>(FGroups[G].Hash >> 32), static_cast<int32_t>(G)};
    }
  }

  std::vector<TSlot> FSlots;
  std::vector<TTitleRecords> FGroups;
};

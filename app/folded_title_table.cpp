// The flat table of folded title keys.
#include "app/folded_title_table.h"

#include <functional>
#include <string_view>

#include "platform/codepage.h"
#include "platform/strings.h"

TFoldedTitleTable::TFoldedTitleTable(size_t Expected) {
  size_t Slots = 16;
  while (Slots < 2 * Expected) Slots *= 2;
  FSlots.assign(Slots, 0);
  FMask = Slots - 1;
  FKeys.reserve(Expected);
}

uint64_t TFoldedTitleTable::HashOf(const std::string& Title) {
  // folded as FoldedTitle folds, so titles that compare equal hash alike
  FFolded.assign(Title);
  for (size_t I = 0; I < FFolded.size(); ++I) {
    if (IsDBCSLeadByte(FFolded[I])) {
      ++I;
      continue;
    }
    if (FFolded[I] >= 'A' && FFolded[I] <= 'Z') FFolded[I] = static_cast<char>(FFolded[I] + 32);
  }
  return std::hash<std::string_view>()(FFolded);
}

void TFoldedTitleTable::Grow() {
  FSlots.assign(FSlots.size() * 2, 0);
  FMask = FSlots.size() - 1;
  for (size_t K = 0; K < FKeys.size(); ++K) {
    uint64_t S = FKeys[K].Hash & FMask;
    while (FSlots[S] != 0) S = (S + 1) & FMask;
    FSlots[S] = static_cast<uint32_t>(K + 1);
  }
}

uint64_t TFoldedTitleTable::SlotOf(const std::string& Title, uint64_t Hash) const {
  uint64_t S = Hash & FMask;
  for (; FSlots[S] != 0; S = (S + 1) & FMask) {
    const TKey& K = FKeys[FSlots[S] - 1];
    if (K.Hash == Hash && K.Title->size() == Title.size() && CompareTextCp932(*K.Title, Title) == 0)
      break;
  }
  return S;
}

int TFoldedTitleTable::Find(const std::string& Title) {
  return static_cast<int>(FSlots[SlotOf(Title, HashOf(Title))]) - 1;
}

int TFoldedTitleTable::Number(const std::string& Title) {
  const uint64_t Hash = HashOf(Title);
  const uint64_t S = SlotOf(Title, Hash);
  if (FSlots[S] != 0) return static_cast<int>(FSlots[S] - 1);
  FKeys.push_back(TKey{Hash, &Title});
  FSlots[S] = static_cast<uint32_t>(FKeys.size());
  if (2 * FKeys.size() > FSlots.size()) Grow();
  return static_cast<int>(FKeys.size() - 1);
}

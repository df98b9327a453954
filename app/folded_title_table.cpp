// The flat table of folded title keys.
#include "app/folded_title_table.h"

#include <algorithm>
#include <functional>
#include <string_view>

#include "platform/codepage.h"
#include "platform/strings.h"

// The slot count is a power of two of at least 16 and at least twice Expected, so Hash & FMask
// picks a slot. For example, Expected 20 goes 16, 32, 64.
TFoldedTitleTable::TFoldedTitleTable(size_t Expected) {
  size_t Slots = 16;
  while (Slots < 2 * Expected) Slots *= 2;
  FSlots.assign(Slots, 0);
  FMask = Slots - 1;
  FKeys.reserve(Expected);
}

// Lowers ASCII letters in the reused FFolded buffer, skipping the byte after each lead byte, so a
// trail byte in the A to Z range stays as it is.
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

// Doubles the slots and puts each key back by its stored hash with linear probing. A slot holds a
// key index plus one, and 0 means empty.
void TFoldedTitleTable::Grow() {
  FSlots.assign(FSlots.size() * 2, 0);
  FMask = FSlots.size() - 1;
  for (size_t K = 0; K < FKeys.size(); ++K) {
    uint64_t S = FKeys[K].Hash & FMask;
    while (FSlots[S] != 0) S = (S + 1) & FMask;
    FSlots[S] = static_cast<uint32_t>(K + 1);
  }
}

namespace {

// Whether A and B, N bytes each, are equal as CompareTextCp932 compares: ASCII letters folded
// outside double-byte characters.
bool EqualFolded(const char* A, const char* B, size_t N) {
  for (size_t I = 0; I < N; ++I) {
    if (A[I] == B[I]) {
      if (IsDBCSLeadByte(A[I]) && I + 1 < N) {
        ++I;
        if (A[I] != B[I]) return false;
      }
      continue;
    }
    auto X = static_cast<unsigned char>(A[I]), Y = static_cast<unsigned char>(B[I]);
    if (X >= 'A' && X <= 'Z') X = static_cast<unsigned char>(X + 32);
    if (Y >= 'A' && Y <= 'Z') Y = static_cast<unsigned char>(Y + 32);
    if (X != Y) return false;
  }
  return true;
}

}  // namespace

// Probes until it finds the key with the same hash, size and folded bytes, or else the empty slot
// where the key would go.
uint64_t TFoldedTitleTable::SlotOf(const std::string& Title, uint64_t Hash) const {
  uint64_t S = Hash & FMask;
  for (; FSlots[S] != 0; S = (S + 1) & FMask) {
    const TKey& K = FKeys[FSlots[S] - 1];
    if (K.Hash == Hash && K.Size == Title.size() && EqualFolded(K.Title, Title.data(), K.Size))
      break;
  }
  return S;
}

// An empty slot holds 0, so a title not in the table gives -1.
int TFoldedTitleTable::Find(const std::string& Title) {
  return static_cast<int>(FSlots[SlotOf(Title, HashOf(Title))]) - 1;
}

int TFoldedTitleTable::Number(const std::string& Title) {
  return NumberHashed(Title, HashOf(Title));
}

// Works in batches of 16: it hashes the titles and prefetches their first slots, then prefetches
// the titles those slots point at, before probing. Equal titles get the same number.
void TFoldedTitleTable::NumberAll(const std::vector<const std::string*>& Titles,
                                  std::vector<int>& Out) {
  constexpr size_t kBatch = 16;
  uint64_t Hashes[kBatch];
  Out.resize(Titles.size());
  for (size_t B = 0; B < Titles.size(); B += kBatch) {
    const size_t N = std::min(kBatch, Titles.size() - B);
    for (size_t I = 0; I < N; ++I) {
      Hashes[I] = HashOf(*Titles[B + I]);
      __builtin_prefetch(&FSlots[Hashes[I] & FMask]);
    }
    for (size_t I = 0; I < N; ++I) {
      const uint32_t S = FSlots[Hashes[I] & FMask];
      if (S != 0) __builtin_prefetch(FKeys[S - 1].Title);
    }
    for (size_t I = 0; I < N; ++I) Out[B + I] = NumberHashed(*Titles[B + I], Hashes[I]);
  }
}

// A new key takes the next index and keeps a pointer into Title's buffer, so Title must stay alive
// and unchanged. The table grows once it is over half full: with 16 slots, the ninth key grows it
// to 32.
int TFoldedTitleTable::NumberHashed(const std::string& Title, uint64_t Hash) {
  const uint64_t S = SlotOf(Title, Hash);
  if (FSlots[S] != 0) return static_cast<int>(FSlots[S] - 1);
  FKeys.push_back(TKey{Hash, Title.data(), Title.size()});
  FSlots[S] = static_cast<uint32_t>(FKeys.size());
  if (2 * FKeys.size() > FSlots.size()) Grow();
  return static_cast<int>(FKeys.size() - 1);
}

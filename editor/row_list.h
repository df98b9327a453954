// TRowList: the editor's row list, row texts with their attributes, kept lean for large texts.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "editor/large_array.h"
#include "platform/strings.h"

// Memory for large arrays in pages the system may back with huge pages, so that filling a
// large text costs few page faults; small requests go to malloc.
void* AllocateLarge(size_t Bytes);
void FreeLarge(void* P, size_t Bytes);
// Asks for huge pages inside a large buffer that is about to be filled (a hint only).
void AdviseLarge(void* P, size_t Bytes);

template <typename T>
struct TLargeAllocator {
  using value_type = T;
  TLargeAllocator() = default;
  template <typename U>
  TLargeAllocator(const TLargeAllocator<U>&) {}
  T* allocate(size_t N) { return static_cast<T*>(AllocateLarge(N * sizeof(T))); }
  void deallocate(T* P, size_t N) { FreeLarge(P, N * sizeof(T)); }
  template <typename U>
  bool operator==(const TLargeAllocator<U>&) const {
    return true;
  }
  template <typename U>
  bool operator!=(const TLargeAllocator<U>&) const {
    return false;
  }
};

// A string list of rows, each with an integer object (the row attribute). Rows filled by the
// loader and by rewrapping point into a store of large blocks that lives until the list is
// cleared; rows written one by one own their bytes. Sixteen bytes per row plus the text.
// The row records keep a gap where the last rows were inserted or deleted, so edits at one
// place of a large text move only the records between it and the previous edit.
class TRowList : public TStrings {
 public:
  // One row as stored: its bytes, their length and the attribute. A row that owns its bytes
  // frees them when it is replaced or deleted.
  struct TRow {
    const char* P = nullptr;
    uint32_t Len = 0;  // the top bit marks bytes the row owns
    int32_t Attr = 0;

    static constexpr uint32_t OwnedBit = 0x80000000u;
    size_t Size() const { return Len & ~OwnedBit; }
    bool Owned() const { return (Len & OwnedBit) != 0; }
    std::string_view View() const { return std::string_view(P ? P : "", Size()); }
  };

  TRowList() = default;
  ~TRowList() override;

  int Count() const override { return static_cast<int>(FRows.size() - FGapLen); }
  std::string Get(int Index) const override { return std::string(View(Index)); }
  // The row's bytes without copying; valid until the row is changed.
  std::string_view View(int Index) const;
  const TRow& At(int Index) const {
    CheckIndex(Index);
    return Slot(Index);
  }
  void Put(int Index, const std::string& S) override;
  intptr_t GetObject(int Index) const override;
  void PutObject(int Index, intptr_t AObject) override;
  void Insert(int Index, const std::string& S) override { InsertObject(Index, S, 0); }
  void InsertObject(int Index, const std::string& S, intptr_t AObject) override;
  void Delete(int Index) override;
  // Replaces the Count rows at Index by New's strings, their objects becoming the attributes,
  // with one move of the rows after them (edits in a large text cost the same anywhere).
  // Nothing changes when it raises.
  void Replace(int Index, int Count, const TStringList& New);
  void Clear() override;
  int Add(const std::string& S) override { return AddObject(S, 0); }
  int AddObject(const std::string& S, intptr_t AObject) override;
  // Every row followed by CR LF.
  std::string GetTextStr() const override;
  // One row per line of S, attribute 0, all in the store.
  void SetTextStr(const std::string& S) override;

  // ---- Bulk operations for the loader and the rewrapper ----
  // Appends N empty rows at once.
  void AppendEmpty(int N);
  void SetCapacity(int N);
  // N bytes in the store; they stay until the list is cleared.
  char* Allocate(size_t N);
  // Moves a row out, leaving an empty row behind; the caller places it again.
  TRow Take(int Index);
  // Stores R at Index, freeing what the row there owned.
  void Place(int Index, const TRow& R);
  // A row showing N bytes at P, which lie in the store (or in a row being split).
  static TRow ViewRow(const char* P, size_t N, int Attr) {
    if (N >= TRow::OwnedBit) TooLong();
    TRow R;
    R.P = N ? P : nullptr;
    R.Len = static_cast<uint32_t>(N);
    R.Attr = Attr;
    return R;
  }
  // Copies the bytes of R into the store and frees what R owned.
  TRow ToStore(const TRow& R);
  // Appends rows in bulk with one notification: Make(Add) calls Add(Row) for each new row in
  // order. The records grow in place as they come, so the count need not be known first.
  template <typename F>
  void AppendRows(F&& Make) {
    CloseGap();
    Replacing(-1, 0, 0, false);
    Changing();
    try {
      Make([this](const TRow& R) { FRows.push_back(R); });
    } catch (...) {
      Changed();
      throw;
    }
    Changed();
  }

  TNotifyEvent OnChange;
  TNotifyEvent OnChanging;
  // Told before (Done false) and after (Done true) Count rows at Index become NewCount rows,
  // whatever the update brackets; Index -1 (told before only) when the rows change as a
  // whole (clearing, loading, rewrapping). A screen reader's view of the text follows it.
  std::function<void(int Index, int Count, int NewCount, bool Done)> OnRowsReplace;

 protected:
  void SetUpdateState(bool Updating) override;

 private:
  void Changing();
  void Changed();
  void Replacing(int Index, int Count, int NewCount, bool Done) {
    if (OnRowsReplace) OnRowsReplace(Index, Count, NewCount, Done);
  }
  void CheckIndex(int Index) const;
  static TRow OwnedCopy(const std::string& S, int Attr);
  [[noreturn]] static void TooLong();
  static void Free(TRow& R);

  struct TBlock {
    char* P;
    size_t Size;
  };
  void NewBlock(size_t N);
  void FreeBlocks();

  // The record of row Index, across the gap.
  TRow& Slot(int Index) { return FRows[Physical(Index)]; }
  const TRow& Slot(int Index) const { return FRows[Physical(Index)]; }
  size_t Physical(int Index) const {
    const size_t I = static_cast<size_t>(Index);
    return I < FGap ? I : I + FGapLen;
  }
  // Moves the gap to stand before row Index with room for at least Room records; the rows
  // stay as they are.
  void MoveGap(int Index, size_t Room);
  // Gives the gap back, so that the records lie one after the other.
  void CloseGap();

  TLargeArray<TRow> FRows;
  size_t FGap = 0, FGapLen = 0;  // records FGap .. FGap + FGapLen - 1 hold no row
  std::vector<TBlock> FBlocks;   // the store
  char* FFree = nullptr;         // unused room in the newest block
  size_t FFreeSize = 0;
};

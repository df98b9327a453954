// The lean row list: row records of sixteen bytes over a block store and owned row texts.
#include "editor/row_list.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/exception.h"

namespace {
// Text bytes of the store are handed out from blocks of this size.
constexpr size_t BlockSize = 1 << 20;
// Allocations of this size or more get an anonymous mapping, rounded up to a multiple of it.
constexpr size_t HugePage = 2 << 20;

// Rounds up to whole huge pages: 3 MiB becomes 4 MiB, 2 MiB stays 2 MiB.
size_t MappedSize(size_t Bytes) { return (Bytes + HugePage - 1) / HugePage * HugePage; }

// OwnedBit is a flag inside a row's length, so a length that reaches it cannot be stored.
void CheckSize(size_t N) {
  if (N >= TRowList::TRow::OwnedBit) throw EStringListError("Row too long");
}
}  // namespace

// Small requests go to malloc, one byte for zero so the result is never null; FreeLarge must get
// the same Bytes to pick the matching release.
void* AllocateLarge(size_t Bytes) {
  if (Bytes < HugePage) {
    void* P = std::malloc(Bytes ? Bytes : 1);
    if (!P) throw std::bad_alloc();
    return P;
  }
  void* P =
      mmap(nullptr, MappedSize(Bytes), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (P == MAP_FAILED) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
  madvise(P, MappedSize(Bytes), MADV_HUGEPAGE);
#endif
  return P;
}

// Bytes picks free or munmap and the mapping's size, so it must be the size that was passed to
// AllocateLarge.
void FreeLarge(void* P, size_t Bytes) {
  if (!P) return;
  if (Bytes < HugePage)
    std::free(P);
  else
    munmap(P, MappedSize(Bytes));
}

// Advises only the whole huge pages inside the range: P 1 MiB past a page edge with Bytes 5 MiB
// gives From at the next edge and To 4 MiB later.
void AdviseLarge(void* P, size_t Bytes) {
#ifdef MADV_HUGEPAGE
  if (Bytes < 2 * HugePage) return;
  uintptr_t From = (reinterpret_cast<uintptr_t>(P) + HugePage - 1) / HugePage * HugePage;
  uintptr_t To = (reinterpret_cast<uintptr_t>(P) + Bytes) / HugePage * HugePage;
  if (To > From) madvise(reinterpret_cast<void*>(From), To - From, MADV_HUGEPAGE);
#endif
}

// Owned texts are freed one by one; texts in the store go with the blocks.
TRowList::~TRowList() {
  for (int I = 0, N = Count(); I < N; ++I) Free(Slot(I));
  FreeBlocks();
}

// The records form a gap buffer: rows before the gap sit at [0, FGap) and the rest follow FGapLen
// free slots. The gap grows by at least 1024 slots or a sixteenth of the rows, so for 100000 rows
// it grows by 6250. Then the records between Index and the gap are moved across it.
void TRowList::MoveGap(int Index, size_t Room) {
  const size_t To = static_cast<size_t>(Index);
  if (FGapLen < Room) {
    // a gap that grows by a part of the list costs its move only now and then
    const size_t Grow = std::max({Room - FGapLen, size_t{1024}, (FRows.size() - FGapLen) / 16});
    FRows.InsertZeroed(FGap + FGapLen, Grow);
    FGapLen += Grow;
  }
  TRow* P = FRows.data();
  if (To < FGap)
    std::memmove(P + To + FGapLen, P + To, (FGap - To) * sizeof(TRow));
  else if (To > FGap)
    std::memmove(P + FGap, P + FGap + FGapLen, (To - FGap) * sizeof(TRow));
  FGap = To;
}

// Moves the gap to the end and cuts it off, so records can be added or reserved at the array's
// end.
void TRowList::CloseGap() {
  if (FGapLen == 0) return;
  const size_t N = FRows.size() - FGapLen;
  MoveGap(static_cast<int>(N), 0);
  FRows.resize(N);
  FGap = N;
  FGapLen = 0;
}

void TRowList::NewBlock(size_t N) {
  // Reserving first means push_back cannot throw after the block is allocated.
  FBlocks.reserve(FBlocks.size() + 1);
  char* P = static_cast<char*>(AllocateLarge(N));
  FBlocks.push_back(TBlock{P, N});
}

void TRowList::FreeBlocks() {
  for (auto& B : FBlocks) FreeLarge(B.P, B.Size);
  FBlocks.clear();
  // With no free room left, the next Allocate opens a new block.
  FFree = nullptr;
  FFreeSize = 0;
}

void TRowList::CheckIndex(int Index) const {
  if (Index < 0 || Index >= Count()) IndexError(Index);
}

// Only owned texts are freed; a view into the store is just forgotten.
void TRowList::Free(TRow& R) {
  if (R.Owned()) std::free(const_cast<char*>(R.P));
  R = TRow{};
}

TRowList::TRow TRowList::OwnedCopy(const std::string& S, int Attr) {
  CheckSize(S.size());
  TRow R;
  R.Attr = Attr;
  // An empty text takes no allocation and is not owned.
  if (S.empty()) return R;
  char* P = static_cast<char*>(std::malloc(S.size()));
  if (!P) throw std::bad_alloc();
  std::memcpy(P, S.data(), S.size());
  R.P = P;
  R.Len = static_cast<uint32_t>(S.size()) | TRow::OwnedBit;
  return R;
}

void TRowList::TooLong() { throw EStringListError("Row too long"); }

std::string_view TRowList::View(int Index) const {
  CheckIndex(Index);
  return Slot(Index).View();
}

void TRowList::Put(int Index, const std::string& S) {
  CheckIndex(Index);
  // The copy is made before any notice, so a failed allocation leaves the list and its listeners
  // untouched.
  TRow New = OwnedCopy(S, Slot(Index).Attr);
  Replacing(Index, 1, 1, false);
  Changing();
  TRow& R = Slot(Index);
  Free(R);
  R = New;
  Replacing(Index, 1, 1, true);
  Changed();
}

intptr_t TRowList::GetObject(int Index) const {
  CheckIndex(Index);
  return Slot(Index).Attr;
}

void TRowList::PutObject(int Index, intptr_t AObject) {
  CheckIndex(Index);
  Replacing(Index, 1, 1, false);
  Changing();
  Slot(Index).Attr = static_cast<int32_t>(AObject);
  Replacing(Index, 1, 1, true);
  Changed();
}

void TRowList::InsertObject(int Index, const std::string& S, intptr_t AObject) {
  if (Index < 0 || Index > Count()) IndexError(Index);
  TRow New = OwnedCopy(S, static_cast<int>(AObject));
  // If the gap cannot grow, the copy is freed and the list is unchanged.
  try {
    MoveGap(Index, 1);
  } catch (...) {
    Free(New);
    throw;
  }
  Replacing(Index, 0, 1, false);
  Changing();
  // The new row takes the first gap slot, which then becomes a row.
  FRows[FGap++] = New;
  --FGapLen;
  Replacing(Index, 0, 1, true);
  Changed();
}

int TRowList::AddObject(const std::string& S, intptr_t AObject) {
  int Index = Count();
  InsertObject(Index, S, AObject);
  return Index;
}

void TRowList::Delete(int Index) {
  CheckIndex(Index);
  Replacing(Index, 1, 0, false);
  Changing();
  // With the gap at Index, the row at Index is the first one after the gap; freeing it and
  // widening the gap removes it.
  MoveGap(Index, 0);
  Free(FRows[FGap + FGapLen]);
  ++FGapLen;
  Replacing(Index, 1, 0, true);
  Changed();
}

void TRowList::Replace(int Index, int Count, const TStringList& New) {
  // Written as a subtraction so Index plus Count cannot overflow.
  if (Index < 0 || Count < 0 || Index > this->Count() - Count) IndexError(Index);
  const int M = New.Count();
  std::vector<TRow> Made;
  Made.reserve(static_cast<size_t>(M));
  // Every copy and the gap's room are made before the first notice, so a failure changes nothing.
  try {
    for (int I = 0; I < M; ++I)
      Made.push_back(OwnedCopy(New.Ref(I), static_cast<int>(New.GetObject(I))));
    // as many rows as before are replaced where they stand; otherwise the gap comes to stand
    // after the rows replaced
    if (M != Count) MoveGap(Index + Count, M > Count ? static_cast<size_t>(M - Count) : 0);
  } catch (...) {
    for (auto& R : Made) Free(R);
    throw;
  }
  Replacing(Index, Count, M, false);
  Changing();
  if (M == Count) {
    for (int I = 0; I < M; ++I) {
      Free(Slot(Index + I));
      Slot(Index + I) = Made[static_cast<size_t>(I)];
    }
    Replacing(Index, Count, M, true);
    Changed();
    return;
  }
  // The gap now starts right after the replaced rows; it is pulled back over them, and Made fills
  // it from Index.
  for (int I = Index; I < Index + Count; ++I) Free(FRows[static_cast<size_t>(I)]);
  FGap -= static_cast<size_t>(Count);
  FGapLen += static_cast<size_t>(Count);
  for (auto& R : Made) FRows[FGap++] = R;
  FGapLen -= Made.size();
  Replacing(Index, Count, M, true);
  Changed();
}

void TRowList::Clear() {
  if (FRows.empty() && FBlocks.empty()) return;
  Replacing(-1, 0, 0, false);
  Changing();
  for (int I = 0, N = Count(); I < N; ++I) Free(Slot(I));
  FRows.clear();
  FRows.shrink_to_fit();
  FGap = FGapLen = 0;
  // the store goes with the last row that could point into it
  FreeBlocks();
  Changed();
}

std::string TRowList::GetTextStr() const {
  size_t Len = 0;
  const int N = Count();
  // Each row, the last included, gets CR LF, so the length is exact.
  for (int I = 0; I < N; ++I) Len += Slot(I).Size() + 2;
  std::string Out;
  Out.reserve(Len);
  for (int I = 0; I < N; ++I) {
    Out += Slot(I).View();
    Out += "\r\n";
  }
  return Out;
}

void TRowList::SetTextStr(const std::string& S) {
  BeginUpdate();
  try {
    Clear();
    const size_t N = S.size();
    size_t Lines = 0;
    for (size_t I = 0; I < N; ++I)
      if (S[I] == '\n' || (S[I] == '\r' && !(I + 1 < N && S[I + 1] == '\n'))) ++Lines;
    if (N > 0 && S[N - 1] != '\n' && S[N - 1] != '\r') ++Lines;
    Replacing(-1, 0, 0, false);
    Changing();
    FRows.reserve(Lines);
    // The whole text is copied into one store allocation, and each row is a view into it with
    // attribute 0.
    char* Store = N ? Allocate(N) : nullptr;
    if (N) std::memcpy(Store, S.data(), N);
    size_t Start = 0;
    while (Start < N) {
      size_t I = Start;
      while (I < N && Store[I] != '\r' && Store[I] != '\n') ++I;
      FRows.push_back(ViewRow(Store + Start, I - Start, 0));
      if (I < N) I += (Store[I] == '\r' && I + 1 < N && Store[I + 1] == '\n') ? 2 : 1;
      Start = I;
    }
    Changed();
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TRowList::AppendEmpty(int N) {
  if (N <= 0) return;
  // resize adds records at the array's end, which must not be inside the gap.
  CloseGap();
  Replacing(-1, 0, 0, false);
  Changing();
  // The new records are zeroed: empty rows.
  FRows.resize(FRows.size() + static_cast<size_t>(N));
  Changed();
}

void TRowList::SetCapacity(int N) {
  if (N <= Count()) return;
  CloseGap();
  FRows.reserve(static_cast<size_t>(N));
}

char* TRowList::Allocate(size_t N) {
  if (N == 0) return nullptr;
  if (N > FFreeSize) {
    // a large request gets a block of its own and leaves the current block's room in use
    if (N > BlockSize / 4) {
      NewBlock(N);
      return FBlocks.back().P;
    }
    NewBlock(BlockSize);
    FFree = FBlocks.back().P;
    FFreeSize = BlockSize;
  }
  char* P = FFree;
  FFree += N;
  FFreeSize -= N;
  return P;
}

// The caller gets the record and its text; the slot is emptied without freeing and without a
// notice.
TRowList::TRow TRowList::Take(int Index) {
  CheckIndex(Index);
  TRow R = Slot(Index);
  Slot(Index) = TRow{};
  return R;
}

// Whatever the slot holds is freed, so a row still wanted must be taken out first.
void TRowList::Place(int Index, const TRow& R) {
  CheckIndex(Index);
  Replacing(-1, 0, 0, false);
  Changing();
  Free(Slot(Index));
  Slot(Index) = R;
  Changed();
}

// An owned text is copied into the store and its own allocation freed; the returned view replaces
// R, whose pointer is then stale. A view is returned as it is.
TRowList::TRow TRowList::ToStore(const TRow& R) {
  TRow Out = R;
  if (!R.Owned()) return Out;
  char* P = Allocate(R.Size());
  if (R.Size()) std::memcpy(P, R.P, R.Size());
  Out = ViewRow(P, R.Size(), R.Attr);
  TRow Old = R;
  Free(Old);
  return Out;
}

void TRowList::SetUpdateState(bool Updating) {
  if (Updating)
    Changing();
  else
    Changed();
}

// Notices are sent only outside BeginUpdate and EndUpdate.
void TRowList::Changing() {
  if (UpdateCount() == 0 && OnChanging) OnChanging(this);
}

void TRowList::Changed() {
  if (UpdateCount() == 0 && OnChange) OnChange(this);
}

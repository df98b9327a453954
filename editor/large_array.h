// TLargeArray: an array of plain records that grows in place, for the row records of large texts.
#pragma once

#include <sys/mman.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

// A large array lives in a mapping of its own that grows by remapping its pages, so growing it
// neither copies the records nor holds the old and the new array at once, and records that were
// never written take no memory. A small array lives in malloc's memory. The records are copied
// as bytes; new records are zeroed only where asked for (resize, insert), never when the
// capacity grows.
template <typename T>
class TLargeArray {
  static_assert(std::is_trivially_copyable<T>::value, "records are moved as bytes");

 public:
  TLargeArray() = default;
  TLargeArray(const TLargeArray&) = delete;
  TLargeArray& operator=(const TLargeArray&) = delete;
  ~TLargeArray() { Release(); }

  size_t size() const { return FSize; }
  bool empty() const { return FSize == 0; }
  size_t capacity() const { return FCap; }
  T* data() { return FData; }
  const T* data() const { return FData; }
  T& operator[](size_t I) { return FData[I]; }
  const T& operator[](size_t I) const { return FData[I]; }

  void reserve(size_t N) {
    if (N > FCap) Grow(N);
  }
  // Room for N more records, the capacity at least doubling when it grows.
  void ReserveMore(size_t N) {
    if (FCap - FSize < N) Grow(std::max(FSize + N, FCap * 2));
  }
  void push_back(const T& V) {
    if (FSize == FCap) Grow(std::max<size_t>(FCap * 2, 64));
    FData[FSize++] = V;
  }
  // Grows with zeroed records or drops the records past N.
  void resize(size_t N) {
    if (N > FSize) {
      ReserveMore(N - FSize);
      std::memset(static_cast<void*>(FData + FSize), 0, (N - FSize) * sizeof(T));
    }
    FSize = N;
  }
  // N zeroed records before record Pos.
  void InsertZeroed(size_t Pos, size_t N) {
    ReserveMore(N);
    std::memmove(static_cast<void*>(FData + Pos + N), FData + Pos, (FSize - Pos) * sizeof(T));
    std::memset(static_cast<void*>(FData + Pos), 0, N * sizeof(T));
    FSize += N;
  }
  void clear() { FSize = 0; }
  void shrink_to_fit() {
    if (FSize == 0) {
      Release();
      return;
    }
    if (FCap > FSize) Resize(FSize);
  }

 private:
  static constexpr size_t MapFrom = size_t{2} << 20;  // bytes from which an array is mapped
  static size_t Mapped(size_t Bytes) { return (Bytes + MapFrom - 1) / MapFrom * MapFrom; }

  void Grow(size_t N) {
    if (N > static_cast<size_t>(-1) / 2 / sizeof(T)) throw std::bad_alloc();
    Resize(N);
  }

  // Gives the array room for exactly Cap records (Cap >= FSize; a mapping rounds it up).
  void Resize(size_t Cap) {
    const size_t Bytes = Cap * sizeof(T);
    if (Bytes >= MapFrom) {
      const size_t NewMap = Mapped(Bytes);
      void* P;
      if (FMapBytes) {
        // the pages move to the new place as they are: no copy, no second array
        P = mremap(FData, FMapBytes, NewMap, MREMAP_MAYMOVE);
        if (P == MAP_FAILED) throw std::bad_alloc();
      } else {
        P = mmap(nullptr, NewMap, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (P == MAP_FAILED) throw std::bad_alloc();
        if (FSize) std::memcpy(P, FData, FSize * sizeof(T));
        std::free(FData);
      }
#ifdef MADV_HUGEPAGE
      madvise(P, NewMap, MADV_HUGEPAGE);
#endif
      FData = static_cast<T*>(P);
      FCap = NewMap / sizeof(T);
      FMapBytes = NewMap;
      return;
    }
    void* P = std::malloc(Bytes ? Bytes : 1);
    if (!P) throw std::bad_alloc();
    if (FSize) std::memcpy(P, FData, FSize * sizeof(T));
    FreeData();
    FData = static_cast<T*>(P);
    FCap = Cap;
  }

  void FreeData() {
    if (FMapBytes)
      munmap(FData, FMapBytes);
    else
      std::free(FData);
    FData = nullptr;
    FMapBytes = 0;
  }
  void Release() {
    FreeData();
    FData = nullptr;
    FSize = FCap = 0;
  }

  T* FData = nullptr;
  size_t FSize = 0, FCap = 0;
  size_t FMapBytes = 0;  // the mapping's size; 0 while the array is in malloc's memory
};

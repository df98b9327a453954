// The vectorised literal and first-character scans; every candidate they pass on is checked
// byte for byte, so they find exactly what a plain scan finds.
#include "regexp/byte_scan.h"

#include <algorithm>
#include <cstring>

#include "platform/codepage.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define ZORVANE_X86 1
#endif

namespace {

// How common a byte is in Japanese CP932 text with some ASCII: the lead bytes of kana and
// punctuation most, line breaks, blanks and small letters next, then the other lead and trail
// bytes. The literal scan tests the needle's two rarest bytes first.
int Commonness(unsigned char B) {
  if (B >= 0x81 && B <= 0x83) return 250;
  if (B == '\r' || B == '\n' || B == ' ' || B == '\t') return 200;
  if (B >= 'a' && B <= 'z') return 150;
  if ((B >= '0' && B <= '9') || (B >= 'A' && B <= 'Z')) return 110;
  if ((B >= 0x40 && B <= 0x7E) || (B >= 0x80 && B <= 0xFC)) return 90;
  return 20;
}

// The two positions of Needle whose bytes are rarest, the first of them before the second;
// among bytes as rare, the second is taken as far from the first as it goes (within 32
// bytes), since bytes side by side often belong to one character that also starts others.
void RarePair(const std::string& Needle, size_t& I1, size_t& I2) {
  const auto* N = reinterpret_cast<const unsigned char*>(Needle.data());
  const size_t M = std::min<size_t>(Needle.size(), 32);
  size_t A = 0;
  for (size_t I = 1; I < M; ++I)
    if (Commonness(N[I]) < Commonness(N[A])) A = I;
  size_t B = A == 0 ? 1 : 0;
  auto Apart = [&](size_t I) { return I > A ? I - A : A - I; };
  for (size_t I = 0; I < M; ++I)
    if (I != A && (Commonness(N[I]) < Commonness(N[B]) ||
                   (Commonness(N[I]) == Commonness(N[B]) && Apart(I) > Apart(B))))
      B = I;
  I1 = std::min(A, B);
  I2 = std::max(A, B);
}

bool HasAvx2() {
#if defined(ZORVANE_X86)
  static const bool Has = __builtin_cpu_supports("avx2");
  return Has;
#else
  return false;
#endif
}

bool HasAvx512() {
#if defined(ZORVANE_X86)
  static const bool Has = __builtin_cpu_supports("avx512f") &&
                          __builtin_cpu_supports("avx512bw") &&
                          __builtin_cpu_supports("avx512vl") &&
                          __builtin_cpu_supports("avx512vbmi");
  return Has;
#else
  return false;
#endif
}

inline int LowestBit(uint32_t M) { return __builtin_ctz(M); }

// Whether the place Y the nibble filter passed holds a character a match can have there (in
// Codes, by its code) and, when the filter looks back, follows a byte a match allows there.
template <bool LooksBack>
__attribute__((always_inline, no_sanitize("address"))) inline bool StartsHere(
    const unsigned char* Y, const std::vector<uint64_t>& Codes, const uint64_t* Before) {
  const unsigned C = IsDBCSLeadByte(Y[0]) && Y[1] ? (unsigned(Y[0]) << 8) | Y[1] : Y[0];
  return (Codes[C >> 6] >> (C & 63)) & 1 &&
         (!LooksBack || (Before[Y[-1] >> 6] >> (Y[-1] & 63)) & 1);
}

// The first of the block's candidates (bits of Mask, counted from J) where the whole needle
// stands.
inline const unsigned char* MarkedMatch(uint32_t Mask, const unsigned char* P, size_t J, size_t N,
                                        const std::string& Needle) {
  const size_t M = Needle.size();
  for (; Mask; Mask &= Mask - 1) {
    const size_t At = J + static_cast<size_t>(LowestBit(Mask));
    if (At + M <= N && std::memcmp(P + At, Needle.data(), M) == 0) return P + At;
  }
  return nullptr;
}

const unsigned char* LiteralTail(const unsigned char* P, size_t From, size_t N,
                                 const std::string& Needle, size_t I1, size_t I2) {
  const size_t M = Needle.size();
  const auto B1 = static_cast<unsigned char>(Needle[I1]), B2 = static_cast<unsigned char>(Needle[I2]);
  for (size_t J = From; J + M <= N; ++J)
    if (P[J + I1] == B1 && P[J + I2] == B2 && std::memcmp(P + J, Needle.data(), M) == 0)
      return P + J;
  return nullptr;
}

#if defined(ZORVANE_X86)
// For each byte of V, its low nibble's entry in L ANDed with its high nibble's in H.
__attribute__((target("avx2"), always_inline)) inline __m256i NibbleHits(__m256i V, __m256i L,
                                                                        __m256i H, __m256i Nib) {
  return _mm256_and_si256(_mm256_shuffle_epi8(L, _mm256_and_si256(V, Nib)),
                          _mm256_shuffle_epi8(H, _mm256_and_si256(_mm256_srli_epi16(V, 4), Nib)));
}

// The places of the 32 from At on where the needle's two chosen bytes, B1 at I1 and B2 at I2,
// both stand.
__attribute__((target("avx2"), always_inline, no_sanitize("address"))) inline uint32_t PairMask32(
    const unsigned char* At, size_t I1, size_t I2, __m256i B1, __m256i B2) {
  const __m256i V1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(At + I1));
  const __m256i V2 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(At + I2));
  return static_cast<uint32_t>(_mm256_movemask_epi8(
      _mm256_and_si256(_mm256_cmpeq_epi8(V1, B1), _mm256_cmpeq_epi8(V2, B2))));
}

__attribute__((target("avx2"))) const unsigned char* LiteralAvx2(const unsigned char* P, size_t N,
                                                                 const std::string& Needle,
                                                                 size_t I1, size_t I2) {
  const __m256i B1 = _mm256_set1_epi8(Needle[I1]), B2 = _mm256_set1_epi8(Needle[I2]);
  size_t J = 0;
  // both loads stay inside the text: J + I2 + 32 <= N
  for (; J + I2 + 32 <= N; J += 32) {
    const uint32_t Mask = PairMask32(P + J, I1, I2, B1, B2);
    if (const unsigned char* Found = MarkedMatch(Mask, P, J, N, Needle)) return Found;
  }
  return LiteralTail(P, J, N, Needle, I1, I2);
}
#endif

#if defined(ZORVANE_X86)
// As LiteralAvx2, to the terminator of the text instead of a known length. The blocks of
// places are aligned, so the one holding the terminator, and the first one, may be read whole
// (an aligned load never crosses a page); the pair's loads reach into the next block only
// while the text goes on there. Bytes outside the text never make a hit.
__attribute__((target("avx2"), no_sanitize("address"))) const unsigned char* LiteralAvx2Z(
    const unsigned char* S, const std::string& Needle, size_t I1, size_t I2) {
  const __m256i B1 = _mm256_set1_epi8(Needle[I1]), B2 = _mm256_set1_epi8(Needle[I2]);
  const __m256i Zero = _mm256_setzero_si256();
  const auto Off = static_cast<unsigned>(reinterpret_cast<uintptr_t>(S) & 31);
  const unsigned char* A = S - Off;
  uint32_t Inside = ~uint32_t{0} << Off;
  for (;; A += 32, Inside = ~uint32_t{0}) {
    const __m256i V0 = _mm256_load_si256(reinterpret_cast<const __m256i*>(A));
    const uint32_t Zeros =
        static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(V0, Zero))) & Inside;
    if (Zeros) {
      // The last block: its places before the terminator, one by one.
      const unsigned char* Begin = A + Off * (Inside != ~uint32_t{0});
      const unsigned char* End = A + LowestBit(Zeros);
      if (const unsigned char* Found =
              LiteralTail(Begin, 0, size_t(End - Begin), Needle, I1, I2))
        return Found;
      return End;
    }
    uint32_t Mask = PairMask32(A, I1, I2, B1, B2) & Inside;
    // A candidate's bytes were all seen non-zero before its whole needle is compared: the
    // compare stops at the first difference, and the terminator differs from every byte
    // of the needle.
    for (; Mask; Mask &= Mask - 1) {
      const unsigned char* Y = A + LowestBit(Mask);
      size_t K = 0;
      while (K < Needle.size() && Y[K] == static_cast<unsigned char>(Needle[K])) ++K;
      if (K == Needle.size()) return Y;
    }
  }
}
#endif

#if defined(__SSE2__)
const unsigned char* LiteralSse2(const unsigned char* P, size_t N, const std::string& Needle,
                                 size_t I1, size_t I2) {
  const __m128i B1 = _mm_set1_epi8(Needle[I1]), B2 = _mm_set1_epi8(Needle[I2]);
  size_t J = 0;
  for (; J + I2 + 16 <= N; J += 16) {
    const __m128i V1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(P + J + I1));
    const __m128i V2 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(P + J + I2));
    auto Mask = static_cast<uint32_t>(
        _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(V1, B1), _mm_cmpeq_epi8(V2, B2))));
    if (const unsigned char* Found = MarkedMatch(Mask, P, J, N, Needle)) return Found;
  }
  return LiteralTail(P, J, N, Needle, I1, I2);
}
#endif

#if defined(ZORVANE_X86)
// The bytes of V that are lead bytes (0x81-0x9F, 0xE0-0xFC), as a bit mask.
__attribute__((target("avx2"))) inline uint32_t LeadMaskAvx2(__m256i V) {
  const __m256i X = _mm256_xor_si256(V, _mm256_set1_epi8(char(0x80)));  // 0x81 -> 1, 0xFC -> 0x7C
  const __m256i Low = _mm256_and_si256(_mm256_cmpgt_epi8(X, _mm256_setzero_si256()),
                                       _mm256_cmpgt_epi8(_mm256_set1_epi8(0x20), X));
  const __m256i High = _mm256_and_si256(_mm256_cmpgt_epi8(X, _mm256_set1_epi8(0x5F)),
                                        _mm256_cmpgt_epi8(_mm256_set1_epi8(0x7D), X));
  return static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_or_si256(Low, High)));
}

__attribute__((target("avx2"))) const unsigned char* LeadRunStartAvx2(const unsigned char* Anchor,
                                                                       const unsigned char* Y) {
  while (Y - Anchor >= 32) {
    const uint32_t Other =
        ~LeadMaskAvx2(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(Y - 32)));
    if (Other) return Y - 32 + (32 - __builtin_clz(Other));
    Y -= 32;
  }
  while (Y > Anchor && IsDBCSLeadByte(Y[-1])) --Y;
  return Y;
}
#endif

}  // namespace

const unsigned char* LeadRunStart(const unsigned char* Anchor, const unsigned char* Y) {
  // Most runs are short: a few bytes are looked at one by one first.
  for (int I = 0; I < 8; ++I) {
    if (Y <= Anchor || !IsDBCSLeadByte(Y[-1])) return Y;
    --Y;
  }
#if defined(ZORVANE_X86)
  if (HasAvx2()) return LeadRunStartAvx2(Anchor, Y);
#endif
  while (Y > Anchor && IsDBCSLeadByte(Y[-1])) --Y;
  return Y;
}

const unsigned char* FindLiteral(const unsigned char* P, size_t N, const std::string& Needle) {
  if (Needle.size() > N) return nullptr;
  size_t I1 = 0, I2 = 1;
  RarePair(Needle, I1, I2);
#if defined(ZORVANE_X86)
  if (HasAvx2()) return LiteralAvx2(P, N, Needle, I1, I2);
#endif
#if defined(__SSE2__)
  return LiteralSse2(P, N, Needle, I1, I2);
#else
  return LiteralTail(P, 0, N, Needle, I1, I2);
#endif
}

void MakeByteSetMasks(uint8_t* Set) {
  // A byte's group is its high nibble modulo 8, so two high nibbles share a group and a
  // few bytes outside the set pass the masks; the flags sort them out.
  uint8_t* Lo = Set + 256;
  uint8_t* Hi = Set + 256 + 32;
  std::memset(Lo, 0, 64);
  for (int B = 0; B < 256; ++B)
    for (int Lane = 0; Lane < 32; Lane += 16) {
      Hi[Lane + (B >> 4)] = static_cast<uint8_t>(1u << ((B >> 4) & 7));
      if (Set[B]) Lo[Lane + (B & 15)] |= static_cast<uint8_t>(1u << ((B >> 4) & 7));
    }
}

namespace {

#if defined(ZORVANE_X86)
// As StartsAvx2Z, for one byte of a set: aligned blocks, read whole at the terminator.
__attribute__((target("avx2"), no_sanitize("address"))) const unsigned char* InSetAvx2(
    const unsigned char* P, const uint8_t* Set) {
  const __m256i Lo = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Set + 256));
  const __m256i Hi = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Set + 256 + 32));
  const __m256i Nib = _mm256_set1_epi8(0x0F), Zero = _mm256_setzero_si256();
  const auto Off = static_cast<unsigned>(reinterpret_cast<uintptr_t>(P) & 31);
  const unsigned char* A = P - Off;
  uint32_t Inside = ~uint32_t{0} << Off;
  for (;; A += 32, Inside = ~uint32_t{0}) {
    const __m256i V = _mm256_load_si256(reinterpret_cast<const __m256i*>(A));
    const __m256i M = NibbleHits(V, Lo, Hi, Nib);
    uint32_t Mask =
        ~static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(M, Zero))) & Inside;
    // the terminator is in the set, so the first place in the set comes no later than it
    for (; Mask; Mask &= Mask - 1) {
      const unsigned char* Y = A + LowestBit(Mask);
      if (Set[*Y]) return Y;
    }
  }
}
#endif

}  // namespace

const unsigned char* FindInSet(const unsigned char* P, const uint8_t* Set) {
#if defined(ZORVANE_X86)
  // A short way first: the byte sought is often near.
  for (int I = 0; I < 16; ++I, ++P)
    if (Set[*P]) return P;
  if (HasAvx2()) return InSetAvx2(P, Set);
#endif
  while (!Set[*P]) ++P;
  return P;
}

const unsigned char* FindLiteralZ(const unsigned char* S, const std::string& Needle) {
  size_t I1 = 0, I2 = 1;
  RarePair(Needle, I1, I2);
#if defined(ZORVANE_X86)
  if (HasAvx2()) return LiteralAvx2Z(S, Needle, I1, I2);
#endif
  // In chunks bounded by strnlen, small first since a hit is often near.
  for (size_t Chunk = 128;; Chunk = std::min(Chunk * 2, size_t(1) << 16)) {
    const size_t N = strnlen(reinterpret_cast<const char*>(S), Chunk);
    if (const unsigned char* Hit = FindLiteral(S, N, Needle)) return Hit;
    if (N < Chunk) return S + N;
    S += N - (Needle.size() - 1);
  }
}

bool TStartFilter::Build(const std::vector<uint16_t>& Codes, const std::vector<uint8_t>& Before) {
  FUsable = false;
  if (Codes.empty()) return false;
  std::vector<unsigned char> Firsts;
  for (uint16_t C : Codes) Firsts.push_back(static_cast<unsigned char>(C < 256 ? C : C >> 8));
  std::sort(Firsts.begin(), Firsts.end());
  Firsts.erase(std::unique(Firsts.begin(), Firsts.end()), Firsts.end());
  // Beyond some sixteen first bytes the groups mix so much that most positions pass.
  if (Firsts.size() > 16) return false;
  std::memset(FLo0, 0, sizeof FLo0);
  std::memset(FHi0, 0, sizeof FHi0);
  std::memset(FLo1, 0, sizeof FLo1);
  std::memset(FHi1, 0, sizeof FHi1);
  FCodes.assign(65536 / 64, 0);
  for (uint16_t C : Codes) {
    FCodes[C >> 6] |= uint64_t{1} << (C & 63);
    const unsigned char B0 = static_cast<unsigned char>(C < 256 ? C : C >> 8);
    const size_t Group = static_cast<size_t>(
        std::lower_bound(Firsts.begin(), Firsts.end(), B0) - Firsts.begin()) % 8;
    const uint8_t Bit = static_cast<uint8_t>(1u << Group);
    for (int Lane = 0; Lane < 32; Lane += 16) {
      FLo0[Lane + (B0 & 15)] |= Bit;
      FHi0[Lane + (B0 >> 4)] |= Bit;
      if (C < 256) {
        // one byte: whatever follows it
        for (int K = 0; K < 16; ++K) {
          FLo1[Lane + K] |= Bit;
          FHi1[Lane + K] |= Bit;
        }
      } else {
        FLo1[Lane + (C & 15)] |= Bit;
        FHi1[Lane + ((C >> 4) & 15)] |= Bit;
      }
    }
  }
  // The byte before: one pair of nibble masks for every group, so a byte passes when its low
  // and its high nibble each belong to some byte of the set; the set itself is checked after.
  std::memset(FLoB, 0, sizeof FLoB);
  std::memset(FHiB, 0, sizeof FHiB);
  std::memset(FBefore, 0, sizeof FBefore);
  FLooksBack = Before.size() == 256;
  for (int B = 0; FLooksBack && B < 256; ++B)
    if (Before[B]) {
      FBefore[B >> 6] |= uint64_t{1} << (B & 63);
      for (int Lane = 0; Lane < 32; Lane += 16) {
        FLoB[Lane + (B & 15)] = 0xFF;
        FHiB[Lane + (B >> 4)] = 0xFF;
      }
    }
  FWide = HasAvx2();
  FWider = FWide && HasAvx512();
  FUsable = true;
  return true;
}

bool TStartFilter::Holds(const unsigned char* Y) const {
  const unsigned C = IsDBCSLeadByte(Y[0]) && Y[1] ? (unsigned(Y[0]) << 8) | Y[1] : Y[0];
  if (FLooksBack && !((FBefore[Y[-1] >> 6] >> (Y[-1] & 63)) & 1)) return false;
  return (FCodes[C >> 6] >> (C & 63)) & 1;
}

const unsigned char* TStartFilter::NextPlain(const unsigned char* P, size_t I, size_t N) const {
  for (; I < N; ++I) {
    const unsigned char B0 = P[I], B1 = P[I + 1];
    if (FLo0[B0 & 15] & FHi0[B0 >> 4] & FLo1[B1 & 15] & FHi1[B1 >> 4] && Holds(P + I))
      return P + I;
  }
  return P + N;
}

#if defined(ZORVANE_X86)
namespace {

// One of the filter's 32-byte nibble tables.
__attribute__((target("avx2"), always_inline)) inline __m256i Load32(const uint8_t* Table) {
  return _mm256_load_si256(reinterpret_cast<const __m256i*>(Table));
}

template <bool LooksBack>
__attribute__((target("avx2"))) size_t StartsAvx2(const unsigned char* P, size_t N,
                                                  const uint8_t* Lo0, const uint8_t* Hi0,
                                                  const uint8_t* Lo1, const uint8_t* Hi1,
                                                  const uint8_t* LoB, const uint8_t* HiB,
                                                  const std::vector<uint64_t>& Codes,
                                                  const uint64_t* Before) {
  const __m256i L0 = Load32(Lo0), H0 = Load32(Hi0), L1 = Load32(Lo1), H1 = Load32(Hi1);
  const __m256i LB = Load32(LoB), HB = Load32(HiB);
  const __m256i Nib = _mm256_set1_epi8(0x0F), Zero = _mm256_setzero_si256();
  size_t J = 0;
  // the second load reads up to P[J + 32], which is at most P[N]; the one before from P[-1]
  for (; J + 32 <= N; J += 32) {
    const __m256i V0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(P + J));
    const __m256i V1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(P + J + 1));
    const __m256i A = NibbleHits(V0, L0, H0, Nib);
    __m256i B = NibbleHits(V1, L1, H1, Nib);
    if (LooksBack) {
      const __m256i VB = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(P + J - 1));
      B = _mm256_and_si256(B, NibbleHits(VB, LB, HB, Nib));
    }
    auto Mask = ~static_cast<uint32_t>(
        _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_and_si256(A, B), Zero)));
    while (Mask) {
      const size_t At = J + static_cast<size_t>(LowestBit(Mask));
      if (StartsHere<LooksBack>(P + At, Codes, Before)) return At;
      Mask &= Mask - 1;
    }
  }
  return J | (size_t{1} << 63);  // nothing before J: the rest goes byte by byte
}

// As StartsAvx2, to the terminator of the text instead of a known length, so that the
// text is read once. The 32-byte loads are aligned, and an aligned load never crosses a page:
// the block that holds the terminator, and the one that holds the bytes just before S, may be
// read whole without a fault. The bytes outside the text are masked out of the result; the
// address sanitizer is told not to mind them.
template <bool LooksBack>
__attribute__((target("avx2"), no_sanitize("address"))) const unsigned char* StartsAvx2Z(
    const unsigned char* S, const uint8_t* Lo0, const uint8_t* Hi0, const uint8_t* Lo1,
    const uint8_t* Hi1, const uint8_t* LoB, const uint8_t* HiB,
    const std::vector<uint64_t>& Codes, const uint64_t* Before) {
  const __m256i L0 = Load32(Lo0), H0 = Load32(Hi0), L1 = Load32(Lo1), H1 = Load32(Hi1);
  const __m256i LB = Load32(LoB), HB = Load32(HiB);
  const __m256i Nib = _mm256_set1_epi8(0x0F), Zero = _mm256_setzero_si256();
  const auto Off = static_cast<unsigned>(reinterpret_cast<uintptr_t>(S) & 31);
  const unsigned char* A = S - Off;
  __m256i V0 = _mm256_load_si256(reinterpret_cast<const __m256i*>(A));
  // The block before is needed only for the byte before S, when S starts its block.
  __m256i Prev = Zero;
  if (LooksBack && Off == 0) Prev = _mm256_load_si256(reinterpret_cast<const __m256i*>(A - 32));
  uint32_t Inside = ~uint32_t{0} << Off;  // the places at or after S
  for (;;) {
    const uint32_t Zeros =
        static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(V0, Zero))) & Inside;
    // Without a terminator in this block the text goes on into the next one.
    const __m256i Next =
        Zeros ? Zero : _mm256_load_si256(reinterpret_cast<const __m256i*>(A + 32));
    const __m256i V1 = _mm256_alignr_epi8(_mm256_permute2x128_si256(V0, Next, 0x21), V0, 1);
    const __m256i Am = NibbleHits(V0, L0, H0, Nib);
    __m256i Bm = NibbleHits(V1, L1, H1, Nib);
    if (LooksBack) {
      const __m256i VB = _mm256_alignr_epi8(V0, _mm256_permute2x128_si256(Prev, V0, 0x21), 15);
      Bm = _mm256_and_si256(Bm, NibbleHits(VB, LB, HB, Nib));
    }
    uint32_t Mask = ~static_cast<uint32_t>(
                        _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_and_si256(Am, Bm), Zero))) &
                    Inside;
    if (Zeros) Mask &= (Zeros & (0u - Zeros)) - 1;  // the places before the terminator
    for (; Mask; Mask &= Mask - 1)
      if (StartsHere<LooksBack>(A + LowestBit(Mask), Codes, Before)) return A + LowestBit(Mask);
    if (Zeros) return A + LowestBit(Zeros);
    Prev = V0;
    V0 = Next;
    A += 32;
    Inside = ~uint32_t{0};
  }
}

// As StartsAvx2Z, 64 bytes at a time where the processor has AVX-512: a byte permute
// looks a nibble up without masking it first (it reads five bits, and the tables repeat
// after sixteen), the bytes after and before come in through masked loads, which never
// fault on the bytes they leave out, and three-way ANDs and a test into a bit mask join
// the lookups.
template <bool LooksBack>
__attribute__((target("avx512f,avx512bw,avx512vl,avx512vbmi"), no_sanitize("address")))
const unsigned char*
StartsAvx512Z(const unsigned char* S, const uint8_t* Lo0, const uint8_t* Hi0, const uint8_t* Lo1,
              const uint8_t* Hi1, const uint8_t* LoB, const uint8_t* HiB,
              const std::vector<uint64_t>& Codes, const uint64_t* Before) {
  // The 32-byte tables twice over: a permute of 64 bytes reads six bits of each index.
  const __m512i L0 = _mm512_broadcast_i64x4(_mm256_load_si256(reinterpret_cast<const __m256i*>(Lo0)));
  const __m512i H0 = _mm512_broadcast_i64x4(_mm256_load_si256(reinterpret_cast<const __m256i*>(Hi0)));
  const __m512i L1 = _mm512_broadcast_i64x4(_mm256_load_si256(reinterpret_cast<const __m256i*>(Lo1)));
  const __m512i H1 = _mm512_broadcast_i64x4(_mm256_load_si256(reinterpret_cast<const __m256i*>(Hi1)));
  const __m512i LB = _mm512_broadcast_i64x4(_mm256_load_si256(reinterpret_cast<const __m256i*>(LoB)));
  const __m512i HB = _mm512_broadcast_i64x4(_mm256_load_si256(reinterpret_cast<const __m256i*>(HiB)));
  const __m512i Ones = _mm512_set1_epi8(-1);
  const auto Off = static_cast<unsigned>(reinterpret_cast<uintptr_t>(S) & 63);
  const unsigned char* A = S - Off;
  uint64_t Inside = ~uint64_t{0} << Off;
  for (;; A += 64, Inside = ~uint64_t{0}) {
    const __m512i V0 = _mm512_load_si512(reinterpret_cast<const void*>(A));
    const uint64_t Zeros = _mm512_testn_epi8_mask(V0, V0) & Inside;
    // the byte after each place, up to the terminator
    const uint64_t Upto = Zeros ? (Zeros & (0 - Zeros)) - 1 : ~uint64_t{0};
    const __m512i V1 = _mm512_maskz_loadu_epi8(Upto, A + 1);
    const __m512i A0 = _mm512_permutexvar_epi8(V0, L0);
    const __m512i A1 = _mm512_permutexvar_epi8(_mm512_srli_epi16(V0, 4), H0);
    const __m512i B0 = _mm512_permutexvar_epi8(V1, L1);
    const __m512i B1 = _mm512_permutexvar_epi8(_mm512_srli_epi16(V1, 4), H1);
    __m512i C = Ones;
    if (LooksBack) {
      // the byte before each place at or after S, which is text
      const __m512i VB = _mm512_maskz_loadu_epi8(Inside, A - 1);
      C = _mm512_and_si512(_mm512_permutexvar_epi8(VB, LB),
                           _mm512_permutexvar_epi8(_mm512_srli_epi16(VB, 4), HB));
    }
    uint64_t Mask = _mm512_test_epi8_mask(_mm512_ternarylogic_epi32(A0, A1, B0, 0x80),
                                          _mm512_and_si512(B1, C)) &
                    Inside;
    if (Zeros) Mask &= Upto;  // the places before the terminator
    for (; Mask; Mask &= Mask - 1)
      if (StartsHere<LooksBack>(A + __builtin_ctzll(Mask), Codes, Before))
        return A + __builtin_ctzll(Mask);
    if (Zeros) return A + __builtin_ctzll(Zeros);
  }
}

}  // namespace
#endif

const unsigned char* TStartFilter::Find(const unsigned char* S) const {
#if defined(ZORVANE_X86)
  if (FWider)
    return FLooksBack
               ? StartsAvx512Z<true>(S, FLo0, FHi0, FLo1, FHi1, FLoB, FHiB, FCodes, FBefore)
               : StartsAvx512Z<false>(S, FLo0, FHi0, FLo1, FHi1, FLoB, FHiB, FCodes, FBefore);
  if (FWide)
    return FLooksBack
               ? StartsAvx2Z<true>(S, FLo0, FHi0, FLo1, FHi1, FLoB, FHiB, FCodes, FBefore)
               : StartsAvx2Z<false>(S, FLo0, FHi0, FLo1, FHi1, FLoB, FHiB, FCodes, FBefore);
#endif
  // In chunks bounded by strnlen, small first since a hit is often near.
  for (size_t Chunk = 128;; Chunk = std::min(Chunk * 2, size_t(1) << 16)) {
    const size_t N = strnlen(reinterpret_cast<const char*>(S), Chunk);
    // S[N] is the terminator or more text: the filter may read the byte after its last place
    const unsigned char* Y = Next(S, N);
    if (Y < S + N || N < Chunk) return Y;
    S += N;
  }
}

const unsigned char* TStartFilter::Next(const unsigned char* P, size_t N) const {
  size_t From = 0;
#if defined(ZORVANE_X86)
  if (FWide) {
    const size_t R =
        FLooksBack ? StartsAvx2<true>(P, N, FLo0, FHi0, FLo1, FHi1, FLoB, FHiB, FCodes, FBefore)
                   : StartsAvx2<false>(P, N, FLo0, FHi0, FLo1, FHi1, FLoB, FHiB, FCodes, FBefore);
    if (!(R >> 63)) return P + R;
    From = R & ~(size_t{1} << 63);
  }
#endif
  return NextPlain(P, From, N);
}

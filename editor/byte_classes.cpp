// The byte classes of a text in 64-byte groups: AVX2 where the processor has it, else SSE2.
#include "editor/byte_classes.h"

#include "platform/codepage.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
// Marks an x86 build, where the SSE2 and AVX2 forms and the run-time choice between them are
// compiled; elsewhere both public names run the byte loop.
#define ZORVANE_X86 1
#endif

// Reads each byte once and sets bit K of group G's words for byte K; Breaks is always written,
// while Tabs and Leads are written only when given.
void ClassifyBytesPlain(const char* P, size_t Groups, uint64_t* Breaks, uint64_t* Tabs,
                        uint64_t* Leads) {
  for (size_t G = 0; G < Groups; ++G) {
    uint64_t B = 0, T = 0, L = 0;
    for (int K = 0; K < 64; ++K) {
      const unsigned char C = static_cast<unsigned char>(P[64 * G + static_cast<size_t>(K)]);
      // Bit K is byte K, the same order in which movemask packs lanes, so the plain and vector
      // words agree bit for bit.
      const uint64_t Bit = uint64_t{1} << K;
      if (C == '\r' || C == '\n' || C == 0x1A) B |= Bit;
      if (C == '\t') T |= Bit;
      if (IsDBCSLeadByte(C)) L |= Bit;
    }
    Breaks[G] = B;
    if (Tabs) Tabs[G] = T;
    if (Leads) Leads[G] = L;
  }
}

#ifdef ZORVANE_X86
// 16 bytes at a time; x86-64 always has SSE2.
void ClassifyBytesSse2(const char* P, size_t Groups, uint64_t* Breaks, uint64_t* Tabs,
                       uint64_t* Leads) {
  const __m128i Cr = _mm_set1_epi8('\r'), Lf = _mm_set1_epi8('\n'), Eof = _mm_set1_epi8(0x1A);
  const __m128i Tab = _mm_set1_epi8('\t');
  // a lead byte is 0x81 + (0..0x1E) or 0xE0 + (0..0x1C): an unsigned minimum tells the range
  const __m128i Lo1 = _mm_set1_epi8(static_cast<char>(0x81)), Span1 = _mm_set1_epi8(0x1E);
  const __m128i Lo2 = _mm_set1_epi8(static_cast<char>(0xE0)), Span2 = _mm_set1_epi8(0x1C);
  for (size_t G = 0; G < Groups; ++G) {
    uint64_t B = 0, T = 0, L = 0;
    for (int K = 0; K < 4; ++K) {
      const __m128i V = _mm_loadu_si128(
          reinterpret_cast<const __m128i*>(P + 64 * G + 16 * static_cast<size_t>(K)));
      const __m128i Br = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(V, Cr), _mm_cmpeq_epi8(V, Lf)),
                                      _mm_cmpeq_epi8(V, Eof));
      // The 16-bit lane mask of chunk K lands at bits 16K to 16K+15, so four chunks fill the
      // 64-bit word.
      B |= static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(Br))) << (16 * K);
      if (Tabs)
        T |= static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(V, Tab))))
             << (16 * K);
      if (Leads) {
        // The subtraction wraps, so D1 is at most 0x1E only for 0x81 to 0x9F. For example, 0x9F
        // gives 0x1E (in), 0xA0 gives 0x1F and 0x80 gives 0xFF (both out). The unsigned minimum
        // equals D exactly in that case.
        const __m128i D1 = _mm_sub_epi8(V, Lo1), D2 = _mm_sub_epi8(V, Lo2);
        const __m128i In = _mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(D1, Span1), D1),
                                        _mm_cmpeq_epi8(_mm_min_epu8(D2, Span2), D2));
        L |= static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(In))) << (16 * K);
      }
    }
    Breaks[G] = B;
    if (Tabs) Tabs[G] = T;
    if (Leads) Leads[G] = L;
  }
}

namespace {

// 32 bytes at a time, for processors that have AVX2 (checked once at run time).
#define ZORVANE_AVX2 __attribute__((target("avx2")))

// Casting to uint32_t before widening keeps the sign bit of byte 31 from filling the high half,
// which the second mask is ORed into.
ZORVANE_AVX2 inline uint64_t Mask32(__m256i X) {
  return static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(X)));
}

ZORVANE_AVX2 inline __m256i BreakBytes(__m256i V) {
  return _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(V, _mm256_set1_epi8('\r')),
                                         _mm256_cmpeq_epi8(V, _mm256_set1_epi8('\n'))),
                         _mm256_cmpeq_epi8(V, _mm256_set1_epi8(0x1A)));
}

ZORVANE_AVX2 inline __m256i LeadBytes(__m256i V) {
  const __m256i D1 = _mm256_sub_epi8(V, _mm256_set1_epi8(static_cast<char>(0x81)));
  const __m256i D2 = _mm256_sub_epi8(V, _mm256_set1_epi8(static_cast<char>(0xE0)));
  return _mm256_or_si256(_mm256_cmpeq_epi8(_mm256_min_epu8(D1, _mm256_set1_epi8(0x1E)), D1),
                         _mm256_cmpeq_epi8(_mm256_min_epu8(D2, _mm256_set1_epi8(0x1C)), D2));
}

ZORVANE_AVX2 void ClassifyAvx2(const char* P, size_t Groups, uint64_t* Breaks, uint64_t* Tabs,
                               uint64_t* Leads) {
  const __m256i Tab = _mm256_set1_epi8('\t');
  for (size_t G = 0; G < Groups; ++G) {
    const char* Q = P + 64 * G;
    const __m256i V0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Q));
    const __m256i V1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(Q + 32));
    // The second 32 bytes are shifted up 32 bits, so byte 40 of the group is bit 40.
    Breaks[G] = Mask32(BreakBytes(V0)) | Mask32(BreakBytes(V1)) << 32;
    if (Tabs)
      Tabs[G] = Mask32(_mm256_cmpeq_epi8(V0, Tab)) | Mask32(_mm256_cmpeq_epi8(V1, Tab)) << 32;
    if (Leads) Leads[G] = Mask32(LeadBytes(V0)) | Mask32(LeadBytes(V1)) << 32;
  }
}

using TClassify = void (*)(const char*, size_t, uint64_t*, uint64_t*, uint64_t*);

// Runs once, from the static below: __builtin_cpu_init fills the processor data that
// __builtin_cpu_supports reads, and a processor without AVX2 gets the 16-byte form.
TClassify PickClassify() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") ? ClassifyAvx2 : ClassifyBytesSse2;
}

}  // namespace

void ClassifyBytes(const char* P, size_t Groups, uint64_t* Breaks, uint64_t* Tabs,
                   uint64_t* Leads) {
  // Initialised on the first call only, so the feature test is not repeated; later calls go
  // straight through the pointer.
  static const TClassify Classify = PickClassify();
  Classify(P, Groups, Breaks, Tabs, Leads);
}
#else
// Without x86 the 16-byte name is kept and runs the byte loop, so callers that name it still
// build.
void ClassifyBytesSse2(const char* P, size_t Groups, uint64_t* Breaks, uint64_t* Tabs,
                       uint64_t* Leads) {
  ClassifyBytesPlain(P, Groups, Breaks, Tabs, Leads);
}

void ClassifyBytes(const char* P, size_t Groups, uint64_t* Breaks, uint64_t* Tabs,
                   uint64_t* Leads) {
  ClassifyBytesPlain(P, Groups, Breaks, Tabs, Leads);
}
#endif

// Reading a text file for the editor: an open file, and the scans of its blocks for line breaks.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/exception.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Bit masks of the CR, LF and 0x1A bytes among the 64 bytes at P.
inline void GroupMasks(const char* P, uint64_t& Cr, uint64_t& Lf, uint64_t& Eof) {
  Cr = Lf = Eof = 0;
#if defined(__SSE2__)
  const __m128i C = _mm_set1_epi8('\r'), L = _mm_set1_epi8('\n'), E = _mm_set1_epi8(0x1A);
  for (int K = 0; K < 4; ++K) {
    __m128i V = _mm_loadu_si128(reinterpret_cast<const __m128i*>(P + 16 * K));
    auto Bits = [&](__m128i X) {
      return static_cast<uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(V, X))))
             << (16 * K);
    };
    Cr |= Bits(C);
    Lf |= Bits(L);
    Eof |= Bits(E);
  }
#else
  for (int K = 0; K < 64; ++K) {
    if (P[K] == '\r') Cr |= uint64_t{1} << K;
    if (P[K] == '\n') Lf |= uint64_t{1} << K;
    if (P[K] == 0x1A) Eof |= uint64_t{1} << K;
  }
#endif
}

// Finds the CR, LF and 0x1A bytes of one block, 64 bytes at a time: each group gives a bit
// mask of its break bytes, so a short line costs a few bit operations instead of a scan.
class TBreakFinder {
 public:
  // Base[0..N) is the block; the buffer behind it holds whole groups of 64 bytes.
  TBreakFinder(const char* Base, size_t N) : FBase(Base), FEnd(Base + N) {}

  // The first break byte at or after From, or the block end.
  const char* Next(const char* From) {
    while (From < FEnd) {
      const size_t Off = static_cast<size_t>(From - FBase);
      const size_t Group = Off & ~size_t{63};
      if (Group != FGroup) Load(Group);
      const uint64_t M = FMask & (~uint64_t{0} << (Off - Group));
      if (M) return FBase + Group + static_cast<size_t>(__builtin_ctzll(M));
      From = FBase + Group + 64;
    }
    return FEnd;
  }

 private:
  void Load(size_t Group) {
    FGroup = Group;
    const char* P = FBase + Group;
    uint64_t Cr, Lf, Eof;
    GroupMasks(P, Cr, Lf, Eof);
    uint64_t M = Cr | Lf | Eof;
    // bytes past the block end are left over from earlier blocks
    const size_t Valid = static_cast<size_t>(FEnd - P);
    if (Valid < 64) M &= (uint64_t{1} << Valid) - 1;
    FMask = M;
  }

  const char* FBase;
  const char* FEnd;
  size_t FGroup = ~size_t{0};
  uint64_t FMask = 0;
};

// An open file, closed on every way out.
class TFileReader {
 public:
  explicit TFileReader(const std::string& FileName) : FName(FileName) {
    FFd = ::open(FileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (FFd < 0) throw EFileError("ファイル " + FName + " を開けません: " + std::strerror(errno));
  }
  TFileReader(const TFileReader&) = delete;
  TFileReader& operator=(const TFileReader&) = delete;
  ~TFileReader() { ::close(FFd); }

  // Fills Buf with up to Size bytes; fewer only at the end of the file.
  size_t Read(char* Buf, size_t Size) {
    size_t Got = 0;
    while (Got < Size) {
      ssize_t N = ::read(FFd, Buf + Got, Size - Got);
      if (N < 0) {
        if (errno == EINTR) continue;
        throw EFileError("ファイル " + FName + " を読めません: " + std::strerror(errno));
      }
      if (N == 0) break;
      Got += static_cast<size_t>(N);
    }
    return Got;
  }

  // The size of a plain file; 0 for anything else (a pipe, a device), which is read to its end.
  size_t Size() {
    struct stat St;
    if (::fstat(FFd, &St) != 0)
      throw EFileError("ファイル " + FName + " を読めません: " + std::strerror(errno));
    return S_ISREG(St.st_mode) && St.st_size > 0 ? static_cast<size_t>(St.st_size) : 0;
  }

  void Rewind() {
    if (::lseek(FFd, 0, SEEK_SET) != 0)
      throw EFileError("ファイル " + FName + " を読めません: " + std::strerror(errno));
  }

 private:
  std::string FName;
  int FFd;
};

// Scans the file block by block and reports every piece of a line: Piece(P, N, Ends) with Ends
// true when a line break (CR LF, CR or LF) ends the piece. A 0x1A byte ends the text. Answers
// whether a last piece without a line break is left over.
template <typename F>
inline bool ScanFile(TFileReader& File, char* Buf, size_t BlockSize, F&& Piece) {
  bool Pending = false;  // bytes of a line without its line break yet
  bool SkipLF = false;   // the last block ended with a CR whose LF may open the next block
  for (;;) {
    const size_t N = File.Read(Buf, BlockSize);
    Buf[N] = '\0';
    const char* P = Buf;
    const char* End = Buf + N;
    // Only a LF that completes a CR LF split between two blocks is skipped; any other LF at
    // the start of a block ends a line of its own.
    if (SkipLF && P < End && *P == '\n') ++P;
    SkipLF = false;
    TBreakFinder Breaks(Buf, N);
    while (P < End) {
      const char* Q = Breaks.Next(P);
      if (Q == End) {
        Piece(P, static_cast<size_t>(Q - P), false);
        Pending = true;
        break;
      }
      if (*Q == 0x1A) {
        if (Q > P) {
          Piece(P, static_cast<size_t>(Q - P), false);
          Pending = true;
        }
        return Pending;
      }
      Piece(P, static_cast<size_t>(Q - P), true);
      Pending = false;
      if (*Q == '\r') {
        if (Q + 1 < End) {
          if (Q[1] == '\n') ++Q;
        } else {
          SkipLF = true;
        }
      }
      P = Q + 1;
    }
    if (N < BlockSize) return Pending;
  }
}

// The count pass of ScanFile without visiting lines: adds the line breaks to Lines, the bytes
// that are not CR or LF to Bytes and all bytes before a 0x1A to Total, 64 bytes at a time. A LF
// right after a CR, also across blocks, completes that CR's line break. Answers whether bytes
// without a line break are left.
inline bool CountLines(TFileReader& File, char* Buf, size_t BlockSize, long long& Lines,
                       size_t& Bytes, size_t& Total) {
  bool PrevCR = false;
  bool Pending = false;
  for (;;) {
    const size_t N = File.Read(Buf, BlockSize);
    for (size_t G = 0; G < N; G += 64) {
      uint64_t Cr, Lf, Eof;
      GroupMasks(Buf + G, Cr, Lf, Eof);
      size_t Valid = N - G < 64 ? N - G : 64;
      uint64_t ValidMask = Valid == 64 ? ~uint64_t{0} : (uint64_t{1} << Valid) - 1;
      const bool Stop = (Eof & ValidMask) != 0;
      if (Stop) {  // a 0x1A byte ends the text
        Valid = static_cast<size_t>(__builtin_ctzll(Eof & ValidMask));
        ValidMask = (uint64_t{1} << Valid) - 1;
      }
      Cr &= ValidMask;
      Lf &= ValidMask;
      const uint64_t LfEnds = Lf & ~((Cr << 1) | (PrevCR ? 1 : 0));
      const int Breaks = __builtin_popcountll(Cr) + __builtin_popcountll(Lf);
      Lines += __builtin_popcountll(Cr) + __builtin_popcountll(LfEnds);
      Bytes += Valid - static_cast<size_t>(Breaks);
      Total += Valid;
      if (Valid > 0) {
        const uint64_t Last = uint64_t{1} << (Valid - 1);
        PrevCR = (Cr & Last) != 0;
        Pending = ((Cr | Lf) & Last) == 0;
      }
      if (Stop) return Pending;
    }
    if (N < BlockSize) return Pending;
  }
}

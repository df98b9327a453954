// Column arithmetic on raw row bytes, shared by the row accessors, the wrapper and the loader.
#pragma once

#include <cstddef>
#include <cstring>

#include "platform/codepage.h"

// Columns taken by S[0..N): a double-byte character two, a TAB up to the next tab stop, any
// other byte one. A lead byte with nothing after it counts as a single byte.
inline int ColumnWidth(const char* S, size_t N, int TabSpaceCount) {
  int Col = 0;
  for (size_t I = 0; I < N;) {
    unsigned char B = static_cast<unsigned char>(S[I]);
    if (IsDBCSLeadByte(B) && I + 1 < N) {
      Col += 2;
      I += 2;
    } else {
      Col += B == '\t' ? TabSpaceCount - Col % TabSpaceCount : 1;
      ++I;
    }
  }
  return Col;
}

// Answer of FirstWrapRow for a line narrower than WrapByte, which stays whole.
constexpr size_t NoWrapCut = static_cast<size_t>(-1);

// The byte length of the first row when S[0..N) is cut by the wrap rule at WrapByte columns,
// or NoWrapCut when the line is narrower than WrapByte. A line exactly WrapByte columns wide
// is cut too: all of it goes to the first row and an empty row follows. The row ends with the
// character that covers column WrapByte - 1, unless a double-byte character starts there:
// then it moves to the next row. So does a lead byte that ends the line there: a wrapped row
// never ends in a lead byte, which would pair with whatever is typed at the start of the next
// row and leave a character split between two rows that are no longer cut again.
inline size_t FirstWrapRow(const char* S, size_t N, int WrapByte, int TabSpaceCount) {
  // Without TABs a line is exactly as wide as it is long.
  if (N < static_cast<size_t>(WrapByte) && !std::memchr(S, '\t', N)) return NoWrapCut;
  // Without TABs up to the cut, columns are byte offsets: only whether byte WrapByte - 1
  // starts a character matters. The byte after a non-lead byte always starts one, and from
  // there lead bytes pair up, so a short look back tells it, instead of a walk from the start
  // of every row of a long line.
  if (WrapByte >= 1 && N >= static_cast<size_t>(WrapByte) &&
      !std::memchr(S, '\t', static_cast<size_t>(WrapByte))) {
    const size_t K = static_cast<size_t>(WrapByte) - 1;
    size_t Z = K;
    while (Z > 0 && IsDBCSLeadByte(static_cast<unsigned char>(S[Z - 1]))) --Z;
    if ((K - Z) & 1) return K + 1;  // the second byte of a character that ends the row
    return IsDBCSLeadByte(static_cast<unsigned char>(S[K])) ? K : K + 1;
  }
  int Col = 0;
  for (size_t I = 0; I < N;) {
    unsigned char B = static_cast<unsigned char>(S[I]);
    bool Double = IsDBCSLeadByte(B) && I + 1 < N;
    int W = Double ? 2 : (B == '\t' ? TabSpaceCount - Col % TabSpaceCount : 1);
    size_t NB = Double ? 2 : 1;
    if (Col + W > WrapByte - 1) return (IsDBCSLeadByte(B) && Col == WrapByte - 1) ? I : I + NB;
    Col += W;
    I += NB;
  }
  return NoWrapCut;
}

// The wrap rule as plainly as it can be written, for tests of the faster cuts to check against.
#pragma once

#include <cstddef>

#include "editor/editor_columns.h"
#include "platform/codepage.h"

// Where a row of N bytes at S is cut at WrapByte, walked character by character from its start.
inline size_t WalkedCut(const char* S, size_t N, int WrapByte, int TabSpaceCount) {
  int Col = 0;
  for (size_t I = 0; I < N;) {
    const unsigned char B = static_cast<unsigned char>(S[I]);
    const bool Double = IsDBCSLeadByte(B) && I + 1 < N;
    const int W = Double ? 2 : (B == '\t' ? TabSpaceCount - Col % TabSpaceCount : 1);
    const size_t NB = Double ? 2 : 1;
    if (Col + W > WrapByte - 1) return (IsDBCSLeadByte(B) && Col == WrapByte - 1) ? I : I + NB;
    Col += W;
    I += NB;
  }
  return NoWrapCut;
}

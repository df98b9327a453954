// The wrap cut of a row against a plain walk of its characters from the start of the line, on
// random lines of ASCII, double-byte characters, lone lead bytes, lead-valued trail bytes and
// TABs, at every wrap width.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "editor/editor_columns.h"

namespace {

// The wrap rule walked character by character from the start of the line.
size_t WalkedCut(const char* S, size_t N, int WrapByte, int TabSpaceCount) {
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

TEST(WrapCutTest, SameCutAsTheWalkFromTheLineStart) {
  // pieces: ASCII, kana (lead 0x82), kanji whose trail byte is itself a lead value (0x88 0x9F),
  // a half-width kana, a lone lead byte, a TAB
  const std::string Pieces[] = {"a", "\x82\xa0", "\x88\x9f", "\xb1", "\x83", "\t", "\x81\x81"};
  std::mt19937 Random(26);
  for (int Round = 0; Round < 20000; ++Round) {
    std::string Line;
    const int Count = static_cast<int>(Random() % 90);
    const bool Tabs = Random() % 4 == 0;
    for (int I = 0; I < Count; ++I) {
      const std::string& P = Pieces[Random() % 7];
      if (P == "\t" && !Tabs) continue;
      Line += P;
    }
    for (int Wrap : {1, 2, 3, 4, 8, 20, 63, 64, 80}) {
      ASSERT_EQ(FirstWrapRow(Line.data(), Line.size(), Wrap, 8),
                WalkedCut(Line.data(), Line.size(), Wrap, 8))
          << "wrap " << Wrap << " line of " << Line.size() << " bytes, round " << Round;
    }
  }
}

}  // namespace

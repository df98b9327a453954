// The wrap cut of a row against a plain walk of its characters from the start of the line, on
// random lines of ASCII, double-byte characters, lone lead bytes, lead-valued trail bytes and
// TABs, at every wrap width.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "editor/editor_columns.h"
#include "walked_cut.h"

namespace {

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

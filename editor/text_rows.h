// Cutting a whole text held in memory into the editor's rows, from bit masks of its bytes.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "editor/byte_classes.h"
#include "editor/editor.h"
#include "editor/editor_columns.h"

// Room a text needs after its last byte: its bytes are classified in whole groups of 64.
constexpr size_t TextRowsPad = 64;

// How many bytes before byte K, down to byte R, are lead bytes in a row: Leads holds the lead
// masks of the bytes from 0 on (R <= K).
inline size_t LeadRunBefore(const uint64_t* Leads, size_t K, size_t R) {
  const size_t Max = K - R;
  if (Max == 0) return 0;
  size_t Run = 0;
  size_t J = K - 1;
  for (;;) {
    const size_t W = J >> 6;
    const unsigned B = static_cast<unsigned>(J & 63);
    // byte J moved to the top bit: the leading ones are the run within this word
    const uint64_t X = Leads[W] << (63 - B);
    const unsigned Ones = ~X ? static_cast<unsigned>(__builtin_clzll(~X)) : 64u;
    if (Ones <= B) {
      Run += Ones;
      break;
    }
    Run += B + 1;
    if (Run >= Max || W == 0) break;
    J = W * 64 - 1;
  }
  return std::min(Run, Max);
}

// FirstWrapRow for a row starting at byte R that has at least WrapByte bytes and no TAB among
// its first WrapByte, from the lead masks instead of the bytes: columns are then byte offsets,
// and the row ends before byte K = R + WrapByte - 1 when a double-byte character starts there,
// else after it. Byte K starts a character when an even number of lead bytes precedes it
// since the last byte that cannot be a lead (or the row start).
inline size_t NoTabWrapRow(const uint64_t* Leads, size_t R, int WrapByte) {
  const size_t K = R + static_cast<size_t>(WrapByte) - 1;
  if (LeadRunBefore(Leads, K, R) & 1) return static_cast<size_t>(WrapByte);
  const bool Lead = (Leads[K >> 6] >> (K & 63)) & 1;
  return Lead ? static_cast<size_t>(WrapByte) - 1 : static_cast<size_t>(WrapByte);
}

// Whether any bit From..To-1 of the masks M is set.
inline bool AnyBit(const uint64_t* M, size_t From, size_t To) {
  if (From >= To) return false;
  const size_t W0 = From >> 6, W1 = (To - 1) >> 6;
  const uint64_t Head = ~uint64_t{0} << (From & 63);
  const uint64_t Tail = ~uint64_t{0} >> (63 - ((To - 1) & 63));
  if (W0 == W1) return (M[W0] & Head & Tail) != 0;
  if (M[W0] & Head) return true;
  for (size_t W = W0 + 1; W < W1; ++W)
    if (M[W]) return true;
  return (M[W1] & Tail) != 0;
}

// Calls Row(Offset, Length, Attr, Tabbed) for every row of Text[0..N), in order, as the editor
// holds a loaded text: one row per line (a line ends at CR LF, CR or LF), or with Wrap each line
// cut by the wrap rule at WrapByte columns (at least 2; the editor's are 20 to 250), its rows but
// the last raWrapped. A line's last row is raHardBreak, the text's last raEndOfText when no line
// break follows it. Tabbed is false when the row is known to hold no TAB (it is then exactly as
// many columns wide as it is long). The text ends at its first 0x1A. Text[N..N + TextRowsPad)
// must be readable.
//
// The bytes are classified in blocks of 64 KiB, one bit per byte and class; a line inside one
// block is found and cut from the bits alone, a line across blocks (or with TABs, whose widths
// depend on the column) by FirstWrapRow over its bytes.
template <typename F>
void CutTextRows(const char* Text, size_t N, bool Wrap, int WrapByte, int TabSpaceCount, F&& Row) {
  constexpr size_t BlockGroups = 1024;
  constexpr size_t BlockBytes = 64 * BlockGroups;
  WrapByte = std::max(WrapByte, 2);
  std::unique_ptr<uint64_t[]> Masks(new uint64_t[3 * BlockGroups]);
  uint64_t* const Breaks = Masks.get();
  uint64_t* const Tabs = Breaks + BlockGroups;
  uint64_t* const Leads = Tabs + BlockGroups;
  const size_t Wide = static_cast<size_t>(WrapByte);

  size_t B0 = 0;  // where the classified block starts
  // The line Text[S..E), whose last row gets Attr.
  auto Line = [&](size_t S, size_t E, int Attr) {
    const bool Tabbed = S < B0 || AnyBit(Tabs, S - B0, E - B0);
    if (!Wrap) {
      Row(S, E - S, Attr, Tabbed);
      return;
    }
    if (!Tabbed) {
      size_t R = S - B0;
      const size_t End = E - B0;
      while (End - R >= Wide) {
        const size_t Take = NoTabWrapRow(Leads, R, WrapByte);
        Row(B0 + R, Take, static_cast<int>(raWrapped), false);
        R += Take;
      }
      Row(B0 + R, End - R, Attr, false);
      return;
    }
    size_t R = S;
    for (;;) {
      const size_t Take = FirstWrapRow(Text + R, E - R, WrapByte, TabSpaceCount);
      if (Take == NoWrapCut) break;
      Row(R, Take, static_cast<int>(raWrapped), true);
      R += Take;
    }
    Row(R, E - R, Attr, true);
  };

  size_t S = 0;  // where the current line starts
  size_t End = N;
  bool Stopped = false;
  for (; B0 < N; B0 += BlockBytes) {
    const size_t Len = std::min(N - B0, BlockBytes);
    const size_t Groups = (Len + 63) / 64;
    ClassifyBytes(Text + B0, Groups, Breaks, Tabs, Wrap ? Leads : nullptr);
    // the bytes past the text are not its own
    if (Len % 64) Breaks[Groups - 1] &= (uint64_t{1} << (Len % 64)) - 1;
    for (size_t G = 0; G < Groups && !Stopped; ++G) {
      for (uint64_t M = Breaks[G]; M; M &= M - 1) {
        const size_t Q = B0 + 64 * G + static_cast<size_t>(__builtin_ctzll(M));
        if (Q < S) continue;  // the LF of a CR LF
        const char C = Text[Q];
        if (C == '\x1a') {
          End = Q;
          Stopped = true;
          break;
        }
        Line(S, Q, raHardBreak);
        S = Q + 1 + ((C == '\r' && Q + 1 < N && Text[Q + 1] == '\n') ? 1 : 0);
      }
    }
    if (Stopped || N - B0 <= BlockBytes) break;  // B0 stays at the block the last line is in
  }
  if (S < End) Line(S, End, raEndOfText);
}

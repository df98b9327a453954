// The editor's page for screen readers: offsets from rows and anchors, the text of a range,
// the caret and the selection, editing through the editor's own operations, and the changes.
#include "editor/editor_accessible.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "editor/editor.h"
#include "editor/editor_columns.h"
#include "platform/char_refs.h"
#include "platform/codepage.h"

namespace {
// At most this many anchors are kept; once the list is full, Remember overwrites slots in turn,
// starting from FNextAnchor.
constexpr size_t kAnchors = 8;
}  // namespace

bool TEditorAccessible::ReadOnly() const { return FEditor.ReadOnly(); }

bool TEditorAccessible::Active() const {
  const TWindowBackend* B = FEditor.Backend();
  return B && B->AccessibilityActive();
}

int TEditorAccessible::RowCount() const { return FEditor.FRows->Count(); }

// This only looks at the row above when that row is wrapped. The last '&' in the row above must
// lie within MaxCharRefLength bytes of its end, and the tail from it must be a reference prefix.
// That tail is then joined with the start of row R and parsed, and the bytes beyond the tail's
// length are skipped. Example: the row above ends "&#12" and row R starts "3;a". The joined text
// parses to Len 6 against a tail of 4, so HeadSkip is 2.
size_t TEditorAccessible::HeadSkip(int R) const {
  if (R <= 0 || R >= RowCount() || FEditor.GetRowAttr(R - 1) != raWrapped) return 0;
  const std::string_view Above = FEditor.RowView(R - 1);
  const size_t From = Above.size() > MaxCharRefLength ? Above.size() - MaxCharRefLength : 0;
  const size_t Amp = Above.rfind('&');
  if (Amp == std::string_view::npos || Amp < From) return 0;
  const std::string_view Tail = Above.substr(Amp);
  if (!IsCharRefPrefix(Tail.data(), Tail.size())) return 0;
  std::string Joined(Tail);
  Joined += FEditor.RowView(R).substr(0, MaxCharRefLength);
  size_t Len;
  uint32_t Code;
  // Len must exceed the tail, or the reference ends in the row above and nothing of row R belongs
  // to it.
  if (ParseCharRef(Joined.data(), Joined.size(), Len, Code) && Len > Tail.size())
    return Len - Tail.size();
  return 0;
}

// A reference cut by the wrap is reported with only the length of the bytes in this row. Its rest
// is skipped by the next row's HeadSkip, so each character is reported once.
template <typename F>
void TEditorAccessible::ForEachChar(int R, F&& Fn) const {
  const std::string_view V = FEditor.RowView(R);
  // The last row has no next row to join, even if it is marked wrapped.
  const bool Wrapped = R + 1 < RowCount() && FEditor.GetRowAttr(R) == raWrapped;
  size_t I = HeadSkip(R);
  while (I < V.size()) {
    uint32_t Code;
    if (V[I] == '&') {
      size_t Len;
      if (ParseCharRef(V.data() + I, V.size() - I, Len, Code)) {
        Fn(I, Len, Code);
        I += Len;
        continue;
      }
      // a reference the wrap cut: it belongs to this row and ends in the next
      if (Wrapped && IsCharRefPrefix(V.data() + I, V.size() - I)) {
        std::string Joined(V.substr(I));
        Joined += FEditor.RowView(R + 1).substr(0, MaxCharRefLength);
        if (ParseCharRef(Joined.data(), Joined.size(), Len, Code) && Len > V.size() - I) {
          Fn(I, V.size() - I, Code);
          // The cut reference runs to the end of the row, so it is the row's last character.
          return;
        }
      }
    }
    // An '&' that starts no reference falls through here and counts as a plain character.
    const size_t Len = DecodeCp932Char(V.data() + I, V.size() - I, Code);
    Fn(I, Len, Code);
    I += Len;
  }
}

// The result is the UTF-16 units of the characters starting in R, plus 1 for a hard break. A
// wrapped row adds nothing for its break.
long long TEditorAccessible::RowUnits(int R) const {
  long long Units = FEditor.GetRowAttr(R) == raHardBreak ? 1 : 0;
  const std::string_view V = FEditor.RowView(R);
  // Without a reference each character is one unit (CP932 holds nothing beyond the basic
  // plane): the walk over a large page to its first anchor only counts characters.
  if (V.empty()) return Units;
  if (!std::memchr(V.data(), '&', V.size()) && HeadSkip(R) == 0) {
    // A lead byte with a byte after it is one character of two bytes; a lead byte at the row's end
    // counts alone.
    for (size_t I = 0; I < V.size(); ++Units) I += IsDBCSLeadByte(V[I]) && I + 1 < V.size() ? 2 : 1;
    return Units;
  }
  ForEachChar(R, [&](size_t, size_t, uint32_t Code) { Units += Utf16Units(Code); });
  return Units;
}

// This mirrors RowUnits: the same characters, and '\n' only after hard-break rows. That keeps text
// gathered from FBase aligned with offsets.
void TEditorAccessible::AppendRows(int First, int Last, std::u16string& Out) const {
  for (int R = First; R <= Last; ++R) {
    ForEachChar(R, [&](size_t, size_t, uint32_t Code) { AppendUtf16(Out, Code); });
    if (FEditor.GetRowAttr(R) == raHardBreak) Out += u'\n';
  }
}

// An anchor already on Row is updated instead of being added a second time.
void TEditorAccessible::Remember(int Row, long long Offset) {
  for (auto& A : FAnchors)
    if (A.Row == Row) {
      A.Offset = Offset;
      return;
    }
  if (FAnchors.size() < kAnchors) {
    FAnchors.push_back({Row, Offset});
  } else {
    FAnchors[FNextAnchor] = {Row, Offset};
    FNextAnchor = (FNextAnchor + 1) % kAnchors;
  }
}

// R is clamped to 0..RowCount, so RowStart(RowCount()) is the total. The implicit anchor {0, 0}
// wins ties. Example: with anchor {100, 5000} and R 98, the offset is 5000 minus the units of rows
// 99 and 98.
long long TEditorAccessible::RowStart(int R) {
  R = std::max(0, std::min(R, RowCount()));
  TAnchor From{0, 0};
  for (const auto& A : FAnchors)
    if (std::abs(A.Row - R) < std::abs(From.Row - R)) From = A;
  long long Off = From.Offset;
  for (int I = From.Row; I < R; ++I) Off += RowUnits(I);
  for (int I = From.Row - 1; I >= R; --I) Off -= RowUnits(I);
  // The result becomes an anchor, so the next lookup near R walks only a few rows.
  if (R != From.Row) Remember(R, Off);
  return Off;
}

// Example: row bytes "a", a two-byte character at 1..2, then "b". Byte 2 counts only "a", so it
// gives the double-byte character's start offset.
long long TEditorAccessible::OffsetOf(int R, int Byte) {
  long long Off = RowStart(R);
  // Past the last row there are no characters, only the total.
  if (R >= RowCount()) return Off;
  const size_t B = static_cast<size_t>(std::max(Byte, 0));
  // a byte inside a character counts as that character's start
  ForEachChar(R, [&](size_t At, size_t Len, uint32_t Code) {
    if (At + Len <= B) Off += Utf16Units(Code);
  });
  return Off;
}

// The walk goes back while Offset lies before Start, then forward while Offset is at or past the
// end of row R. An offset beyond the text leaves R at N.
void TEditorAccessible::PositionOf(long long Offset, int& Row, int& Byte, long long& CharOffset) {
  const int N = RowCount();
  Offset = std::max(0LL, Offset);
  // the row from the anchor nearest in offset
  TAnchor From{0, 0};
  for (const auto& A : FAnchors)
    if (std::llabs(A.Offset - Offset) < std::llabs(From.Offset - Offset)) From = A;
  int R = std::min(From.Row, N);
  // An anchor beyond the last row is replaced by the total at row N.
  long long Start = From.Row > N ? RowStart(N) : From.Offset;
  while (R > 0 && Offset < Start) {
    --R;
    Start -= RowUnits(R);
  }
  while (R < N) {
    const long long Units = RowUnits(R);
    if (Offset < Start + Units) break;
    Start += Units;
    ++R;
  }
  Remember(R, Start);
  Row = R;
  Byte = 0;
  CharOffset = Start;
  if (R >= N) return;
  long long Units = Start;
  bool Found = false;
  // This finds the first character whose units cover Offset. An offset inside a surrogate pair
  // maps to the pair's start.
  ForEachChar(R, [&](size_t At, size_t Len, uint32_t Code) {
    if (Found) return;
    if (Offset < Units + Utf16Units(Code)) {
      Byte = static_cast<int>(At);
      CharOffset = Units;
      Found = true;
      return;
    }
    Units += Utf16Units(Code);
    Byte = static_cast<int>(At + Len);
  });
  // Example: row "ab" with a hard break starting at 10. Offset 12 matches no character, giving
  // Byte 2 and CharOffset 12.
  if (!Found) {
    // on the line break after the row's characters
    Byte = static_cast<int>(FEditor.RowView(R).size());
    CharOffset = Units;
  }
}

void TEditorAccessible::Forget() {
  FAnchors.clear();
  FNextAnchor = 0;
  // A replacement announced before Forget is dropped too, so its after-call does nothing.
  FPending = false;
}

int TEditorAccessible::CharacterCount() { return static_cast<int>(Total()); }

// CharOff is the start of the character holding S. Text is gathered from there for E - CharOff
// units, then the first S - CharOff units are dropped. Example: S 5 inside a pair at 4, E 8: Want
// is 4, and 3 units are returned.
std::u16string TEditorAccessible::Text(int Start, int End) {
  const long long Count = Total();
  const long long S = std::max(0LL, std::min<long long>(Start, Count));
  const long long E = std::max(S, std::min<long long>(End, Count));
  std::u16string Out;
  if (E <= S) return Out;
  int Row, Byte;
  long long CharOff;
  PositionOf(S, Row, Byte, CharOff);
  const size_t Want = static_cast<size_t>(E - CharOff);
  Out.reserve(Want);
  const int N = RowCount();
  for (int R = Row; R < N && Out.size() < Want; ++R) {
    ForEachChar(R, [&](size_t At, size_t, uint32_t Code) {
      // Characters before the start byte in the first row are skipped.
      if (R == Row && At < static_cast<size_t>(Byte)) return;
      if (Out.size() < Want) AppendUtf16(Out, Code);
    });
    // A break can overshoot Want; the resize below trims it.
    if (FEditor.GetRowAttr(R) == raHardBreak) Out += u'\n';
  }
  Out.resize(std::min(Out.size(), Want));
  Out.erase(0, static_cast<size_t>(S - CharOff));
  return Out;
}

int TEditorAccessible::CaretOffset() {
  const int R = FEditor.FCaretRow;
  if (R >= RowCount()) return static_cast<int>(Total());
  // The caret is held as a column, so it is turned into a byte first.
  return static_cast<int>(OffsetOf(R, FEditor.ByteOfCol(R, FEditor.FCaretCol)));
}

void TEditorAccessible::Selection(int& Start, int& End) {
  if (!FEditor.FSelected) {
    Start = End = CaretOffset();
    return;
  }
  const TEditor& E = FEditor;
  const int N = RowCount();
  Start = static_cast<int>(OffsetOf(E.FSelStartRow, E.FSelStartByte));
  if (E.FSelEndRow >= N) {
    End = static_cast<int>(Total());
  } else {
    const int Len = static_cast<int>(E.RowView(E.FSelEndRow).size());
    // The end byte is inclusive, so +1 makes it exclusive, capped at the row's length.
    End = static_cast<int>(OffsetOf(E.FSelEndRow, std::min(E.FSelEndByte + 1, Len)));
  }
  if (End < Start) End = Start;
}

void TEditorAccessible::LineBounds(int Offset, int& Start, int& End) {
  int Row, Byte;
  long long CharOff;
  PositionOf(Offset, Row, Byte, CharOff);
  if (Row >= RowCount()) {
    Start = End = static_cast<int>(Total());
    return;
  }
  int First = Row;
  while (First > 0 && FEditor.GetRowAttr(First - 1) == raWrapped) --First;
  const int Last = FEditor.LineEndRow(Row);
  Start = static_cast<int>(RowStart(First));
  // End excludes the line's own break unit.
  End = static_cast<int>(RowStart(Last) + RowUnits(Last) -
                         (FEditor.GetRowAttr(Last) == raHardBreak ? 1 : 0));
}

TRect TEditorAccessible::CharacterRect(int Offset) {
  int Row, Byte;
  long long CharOff;
  PositionOf(Offset, Row, Byte, CharOff);
  const TEditor& E = FEditor;
  const std::string_view V = Row < RowCount() ? E.RowView(Row) : std::string_view();
  // A length of 1 stands for a line break or a point past the text, where no character starts at
  // Byte.
  size_t Len = 1;
  if (Row < RowCount())
    ForEachChar(Row, [&](size_t At, size_t L, uint32_t) {
      if (At == static_cast<size_t>(Byte)) Len = L;
    });
  const int Tabs = E.TabSpaceCount();
  const int Col = ColumnWidth(V.data(), std::min(V.size(), static_cast<size_t>(Byte)), Tabs);
  const size_t EndByte = std::min(V.size(), static_cast<size_t>(Byte) + Len);
  // There is at least one cell, so a break or a zero-width span still gets a box.
  const int Cells = std::max(1, ColumnWidth(V.data(), EndByte, Tabs) - Col);
  TRect Rect;
  // Coordinates are relative to the scroll position (LeftCol, TopRow) and the margins.
  Rect.Left = (Col - E.LeftCol()) * E.CharWidth() + E.LeftMargin();
  Rect.Top = (Row - E.TopRow()) * E.RowPitch() + E.TopMargin();
  Rect.Right = Rect.Left + Cells * E.CharWidth();
  Rect.Bottom = Rect.Top + E.CharHeight();
  return Rect;
}

int TEditorAccessible::OffsetAtPoint(int X, int Y) {
  const TEditor& E = FEditor;
  // A result of -1 means no character. The zero checks guard the divisions below.
  if (E.CharWidth() <= 0 || E.RowPitch() <= 0 || X < E.LeftMargin() || Y < E.TopMargin()) return -1;
  const int Row = E.TopRow() + (Y - E.TopMargin()) / E.RowPitch();
  const int Col = E.LeftCol() + (X - E.LeftMargin()) / E.CharWidth();
  if (Row >= RowCount() || Col >= E.RowWidth(Row)) return -1;
  return static_cast<int>(OffsetOf(Row, E.ByteOfCol(Row, Col)));
}

void TEditorAccessible::PlaceCaret(int Row, int Byte) {
  TEditor& E = FEditor;
  const std::string_view V = Row < RowCount() ? E.RowView(Row) : std::string_view();
  E.SetCaretRow(Row);
  E.SetCaretCol(
      ColumnWidth(V.data(), std::min(V.size(), static_cast<size_t>(Byte)), E.TabSpaceCount()));
}

void TEditorAccessible::SetCaretOffset(int Offset) {
  int Row, Byte;
  long long CharOff;
  PositionOf(Offset, Row, Byte, CharOff);
  FEditor.CancelSelection();
  PlaceCaret(Row, Byte);
}

void TEditorAccessible::SetSelection(int Start, int End) {
  if (Start > End) std::swap(Start, End);
  if (Start == End) {
    SetCaretOffset(Start);
    return;
  }
  int EndRow, EndByte;
  long long CharOff;
  PositionOf(End, EndRow, EndByte, CharOff);
  TEditor& E = FEditor;
  // The selection anchor is placed at Start, and the caret is then moved to End.
  SetCaretOffset(Start);
  // as Shift with the caret keys selects: the anchor at the caret, then the caret moved
  E.FCaretLocked = true;
  try {
    E.StartSelecting();
    PlaceCaret(EndRow, EndByte);
  } catch (...) {
    // The lock is released on failure too, so it never stays set.
    E.FCaretLocked = false;
    throw;
  }
  E.FCaretLocked = false;
  E.UpdateCaret();
  E.UpdateSelection();
  E.EndSelecting();
}

void TEditorAccessible::InsertText(int Offset, const std::u16string& Text) {
  // The empty selection at the caret is replaced, which inserts the text through the editor's own
  // edit path.
  if (ReadOnly() || Text.empty()) return;
  SetCaretOffset(Offset);
  FEditor.SetSelTextBuf(Utf16ToCp932Ref(Text).c_str());
}

void TEditorAccessible::DeleteText(int Start, int End) {
  if (ReadOnly() || Start == End) return;
  // SetSelection swaps a reversed range, so order does not matter here.
  SetSelection(Start, End);
  FEditor.ClearSelection();
}

void TEditorAccessible::ReplaceText(int Start, int End, const std::u16string& Text) {
  if (ReadOnly()) return;
  if (Start == End) {
    InsertText(Start, Text);
    return;
  }
  SetSelection(Start, End);
  if (Text.empty())
    FEditor.ClearSelection();
  else
    FEditor.SetSelTextBuf(Utf16ToCp932Ref(Text).c_str());
}

// ---- Changes ----

void TEditorAccessible::RowsReplace(int Index, int Count, int NewCount, bool Done) {
  // While inactive, pending changes and the last reported caret and selection are also dropped.
  // Setting them to -1 makes the first StateChanged after activation report.
  if (!Active()) {
    // nobody listens: the anchors would go stale, so they go
    Forget();
    FChanges.clear();
    FReset = false;
    FLastCaret = FLastSelStart = FLastSelEnd = -1;
    return;
  }
  // The length before a whole change is known only if an anchor sits at row RowCount. It is
  // recorded once; later calls in the same reset only forget.
  if (Index < 0 || FReset) {
    if (!FReset) {
      FReset = true;
      FResetTotal = -1;
      for (const auto& A : FAnchors)
        if (A.Row == RowCount()) FResetTotal = A.Offset;
    }
    Forget();
    return;
  }
  const int N = RowCount();
  if (!Done) {
    // the rows around the change too: a reference the wrap cut may be made or broken there
    FFirst = std::max(0, Index - 1);
    // With no rows, FLast is -1 and the snapshot is empty.
    FLast = std::min(N - 1, Index + Count);
    FBase = RowStart(FFirst);
    FOld.clear();
    AppendRows(FFirst, FLast, FOld);
    FPending = true;
    return;
  }
  // An after-call with no before-call, or after Forget, is ignored.
  if (!FPending) return;
  FPending = false;
  const int Delta = NewCount - Count;
  std::u16string New;
  AppendRows(FFirst, FLast + Delta, New);
  // Example: old "abc\n" and new "abXc\n" give P 2 and S 2. That is one change at FBase+2,
  // removing "" and inserting "X".
  size_t P = 0;
  while (P < FOld.size() && P < New.size() && FOld[P] == New[P]) ++P;
  // never between the halves of a pair
  if (P > 0 && FOld[P - 1] >= 0xD800 && FOld[P - 1] <= 0xDBFF) --P;
  size_t S = 0;
  // The suffix may not overlap the common prefix in either string.
  while (S < FOld.size() - P && S < New.size() - P &&
         FOld[FOld.size() - 1 - S] == New[New.size() - 1 - S])
    ++S;
  if (S > 0 && FOld[FOld.size() - S] >= 0xDC00 && FOld[FOld.size() - S] <= 0xDFFF) --S;
  const long long Units = static_cast<long long>(New.size()) - static_cast<long long>(FOld.size());
  // An anchor at or before FFirst keeps its offset, since the rows before it are unchanged.
  // Anchors past the window shift by Delta rows and Units offsets, and those inside the window are
  // dropped.
  std::vector<TAnchor> Kept;
  for (const auto& A : FAnchors) {
    if (A.Row <= FFirst)
      Kept.push_back(A);
    else if (A.Row > FLast)
      Kept.push_back({A.Row + Delta, A.Offset + Units});
  }
  FAnchors = std::move(Kept);
  FNextAnchor = 0;
  // When the text is unchanged no change is sent, though the anchors are still adjusted.
  if (P + S == FOld.size() && P + S == New.size()) return;
  FChanges.push_back({FBase + static_cast<long long>(P), FOld.substr(P, FOld.size() - P - S),
                      New.substr(P, New.size() - P - S)});
}

void TEditorAccessible::RowsChanged() {
  std::vector<TChange> Changes;
  // The queue and the reset flag are taken first, so they are cleared even when nothing is sent.
  Changes.swap(FChanges);
  const bool Reset = FReset;
  FReset = false;
  TWindowBackend* B = FEditor.Backend();
  if (!B || !Active()) return;
  for (const auto& C : Changes)
    B->AccessibleTextChanged(static_cast<int>(C.Offset), C.Removed, C.Inserted);
  if (Reset) {
    // what was there is not known any more: its length in spaces, as Qt's own text widgets do
    const std::u16string Removed(static_cast<size_t>(std::max(0LL, FResetTotal)), u' ');
    std::u16string Inserted;
    AppendRows(0, RowCount() - 1, Inserted);
    // The new total becomes an anchor at row RowCount, which a later reset reads as the length
    // before.
    Remember(RowCount(), static_cast<long long>(Inserted.size()));
    if (!Removed.empty() || !Inserted.empty()) B->AccessibleTextChanged(0, Removed, Inserted);
  }
}

void TEditorAccessible::StateChanged() {
  TWindowBackend* B = FEditor.Backend();
  // While a replacement or reset is under way, the anchors do not yet match the rows.
  if (!B || !Active() || FReset || FPending) return;
  const long long Caret = CaretOffset();
  int S, E;
  Selection(S, E);
  // An empty selection is stored as -1, -1, so a caret move alone is not sent as a selection
  // change.
  if (S == E) S = E = -1;
  if (Caret != FLastCaret) {
    FLastCaret = Caret;
    B->AccessibleCaretMoved();
  }
  if (S != FLastSelStart || E != FLastSelEnd) {
    FLastSelStart = S;
    FLastSelEnd = E;
    B->AccessibleSelectionChanged();
  }
}

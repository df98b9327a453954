// The scroll bars' messages: lines, pages, the thumb and both ends; the caret stays in the text.
#include <algorithm>

#include "editor/editor.h"

namespace {
// The wanted move of a scroll code, bounded so that First stays within 0..Max; 0 for codes
// that only say scrolling ended.
int ScrollMove(int Code, int Pos, int First, int Max, int Page) {
  int A = 0;
  switch (Code) {
    case scLineUp: A = -1; break;
    case scLineDown: A = 1; break;
    case scPageUp: A = std::min(-1, -Page); break;
    case scPageDown: A = std::max(1, Page); break;
    case scPosition:
    case scTrack: A = Pos - First; break;
    case scTop: A = -First; break;
    case scBottom: A = Max - First; break;
    default: return 0;
  }
  return std::max(-First, std::min(A, Max - First));
}
}  // namespace

void TEditor::WMVScroll(int Code, int Pos) {
  const int A = ScrollMove(Code, Pos, FTopRow, FMaxTopRow, FRowsPerPage);
  if (A != 0) SetTopRow(FTopRow + A);
}

void TEditor::WMHScroll(int Code, int Pos) {
  const int A = ScrollMove(Code, Pos, FLeftCol, FMaxLeftCol, FColsPerPage);
  if (A != 0) SetLeftCol(FLeftCol + A);
}

// Keeping a line list's document in step with single-line changes.
#include "platform/kept_document.h"

namespace {

// Each change moves the document's tail; a document made anew costs one pass over all lines.
constexpr int kMostPending = 32;

}  // namespace

void TKeptDocument::LineChanged(uint64_t Before, uint64_t After, size_t Index,
                                const std::string* S, bool Insert) {
  if (!FValid || FAt != Before || FPending >= kMostPending) {
    FValid = false;
    return;
  }
  ++FPending;
  const size_t Start = Index == 0 ? FHead.size() : FEnds[Index - 1];
  const size_t OldEnd = Insert ? Start : FEnds[Index];
  std::string Piece;
  if (S) FAppendPiece(Piece, *S);
  FText.replace(Start, OldEnd - Start, Piece);
  const auto Shift =
      static_cast<ptrdiff_t>(Piece.size()) - static_cast<ptrdiff_t>(OldEnd - Start);
  size_t From = Index + 1;
  if (Insert)
    FEnds.insert(FEnds.begin() + static_cast<ptrdiff_t>(Index), Start + Piece.size());
  else if (S)
    FEnds[Index] = Start + Piece.size();
  else {
    FEnds.erase(FEnds.begin() + static_cast<ptrdiff_t>(Index));
    From = Index;
  }
  if (Shift != 0)
    for (size_t K = From; K < FEnds.size(); ++K)
      FEnds[K] = static_cast<size_t>(static_cast<ptrdiff_t>(FEnds[K]) + Shift);
  FAt = After;
}

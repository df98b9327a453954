// A document written from a list of lines, one piece per line between a fixed head and
// tail, kept in step with the list one line at a time: a long list is not written out anew
// for every line added, changed or taken out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class TKeptDocument {
 public:
  // Appends the piece of one line to Out.
  using TAppendPiece = void (*)(std::string& Out, const std::string& Line);

  TKeptDocument(std::string Head, std::string Tail, TAppendPiece AppendPiece)
      : FHead(std::move(Head)), FTail(std::move(Tail)), FAppendPiece(AppendPiece) {}

  // The document for a list at change count At, made anew over its Count lines (Line(K)
  // gives line K) unless it was kept in step up to that count.
  template <class TLineAt>
  const std::string& Get(uint64_t At, size_t Count, TLineAt Line) {
    FPending = 0;
    if (FAt == At && FValid) return FText;
    size_t Bytes = 0;
    for (size_t K = 0; K < Count; ++K) Bytes += Line(K).size();
    FText = FHead;
    FText.reserve(FHead.size() + 2 * Bytes + 6 * Count + FTail.size());
    FEnds.resize(Count);
    for (size_t K = 0; K < Count; ++K) {
      FAppendPiece(FText, Line(K));
      FEnds[K] = FText.size();
    }
    FText += FTail;
    FAt = At;
    FValid = true;
    return FText;
  }

  // The list went from change count Before to After by one line: S put at Index, or
  // inserted there (Insert), or the line at Index taken out (S null). The document follows
  // when it was in step at Before.
  void LineChanged(uint64_t Before, uint64_t After, size_t Index, const std::string* S, bool Insert);
  // The list went from Before to After without any line changing (an update bracket).
  void NothingChanged(uint64_t Before, uint64_t After) {
    if (FValid && FAt == Before) FAt = After;
  }

 private:
  std::string FHead, FTail;
  TAppendPiece FAppendPiece;
  std::string FText;
  std::vector<size_t> FEnds;  // where each line's piece ends in FText
  uint64_t FAt = 0;
  bool FValid = false;
  // Lines changed one at a time since the document was last asked for: past a few, making it
  // anew once is cheaper than moving its tail for each.
  int FPending = 0;
};

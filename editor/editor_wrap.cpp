// Cutting lines into rows at WrapByte columns, and joining them back.
#include <algorithm>
#include <cstring>

#include "editor/editor.h"
#include "editor/editor_columns.h"
#include "editor/editor_strings.h"

namespace {
// Calls Emit(offset, length, attr) for each row the wrap rule cuts from one line.
template <typename F>
void ForEachRow(const char* P, size_t N, bool Wrap, int WrapByte, int TabSpaceCount, F&& Emit) {
  if (!Wrap) {
    Emit(size_t{0}, N, raHardBreak);
    return;
  }
  size_t Pos = 0;
  for (;;) {
    size_t Rest = N - Pos;
    size_t Take = FirstWrapRow(P + Pos, Rest, WrapByte, TabSpaceCount);
    if (Take == NoWrapCut) {
      Emit(Pos, Rest, raHardBreak);
      return;
    }
    Emit(Pos, Take, raWrapped);
    Pos += Take;
  }
}

int CountRows(const char* P, size_t N, bool Wrap, int WrapByte, int TabSpaceCount) {
  int Rows = 0;
  ForEachRow(P, N, Wrap, WrapByte, TabSpaceCount, [&](size_t, size_t, int) { ++Rows; });
  return Rows;
}
}  // namespace

void TEditor::WrapText(const std::string& S, TStringList& Dest) {
  Dest.BeginUpdate();
  try {
    Dest.Clear();
    // a NUL is an ordinary byte inside the editor, as the loader keeps it
    const size_t Len = S.size();
    if (Len == 0) {
      Dest.AddObject("", raHardBreak);
    } else {
      const char* P = S.data();
      size_t Start = 0;
      while (Start < Len) {
        size_t I = Start;
        while (I < Len && P[I] != '\r' && P[I] != '\n') ++I;
        ForEachRow(P + Start, I - Start, FWordWrap, FWrapByte, FTabSpaceCount,
                   [&](size_t Off, size_t N, int Attr) {
                     Dest.AddObject(std::string(P + Start + Off, N), Attr);
                   });
        if (I < Len) I += (P[I] == '\r' && I + 1 < Len && P[I + 1] == '\n') ? 2 : 1;
        Start = I;
      }
    }
  } catch (...) {
    Dest.EndUpdate();
    throw;
  }
  Dest.EndUpdate();
}

int TEditor::SplitLogicalLine(int Row, TStringList& Dest) {
  const int Count = FRows->Count();
  std::string Joined;
  int EndAttr = raEndOfText;
  int I = Row;
  for (; I < Count; ++I) {
    Joined += FRows->View(I);
    int Attr = static_cast<int>(FRows->GetObject(I));
    if (Attr != raWrapped) {
      EndAttr = Attr;
      ++I;
      break;
    }
  }
  WrapText(Joined, Dest);
  Dest.PutObject(Dest.Count() - 1, EndAttr);
  return I - Row;
}

int TEditor::RewrapLine(int Row, int Extra) {
  if (Row < 0 || Row >= FRows->Count()) return 1;
  int N = 0, M = 0;
  if (FWordWrap && (GetRowAttr(Row) == raWrapped || RowWidth(Row) >= FWrapByte)) {
    TStringList Tmp;
    N = SplitLogicalLine(Row, Tmp);
    M = Tmp.Count();
    FRows->Replace(Row, N, Tmp);
  }
  InvalidateRows(Row, Row + N);
  ScrollRowsBelow(Row + N + 1, M + Extra - N);
  return N ? M : 1;
}

// Re-splitting in place. Each line keeps its place in the order; lines are read before the
// slots they occupy are written. When every line keeps or gains rows the list grows and is
// filled from the end; when every line keeps or loses rows it is filled from the start. A
// mixture (possible with TABs, whose widths depend on where a row starts) is first joined to
// one row per line, which only shrinks, and then filled from the end.
void TEditor::RefillRows(const std::function<void(int E)>& Fill) {
  if (FRows->Count() == 0) return;
  if (FSelected) CancelSelection();
  ForgetRowWidths();
  FLines->BeginUpdate();
  try {
    int E = GetRowAttr(FRows->Count() - 1);
    if (E == raWrapped) E = raEndOfText;
    Fill(E);
  } catch (...) {
    FLines->EndUpdate();
    throw;
  }
  FLines->EndUpdate();
  if (FCaretRow > FRows->Count() - 1) SetCaretRow(FRows->Count() - 1);
}

void TEditor::RewrapAll() {
  RefillRows([this](int E) {
    // Count pass: the rows every line will need, and whether filling from either end is safe.
    const int Old = FRows->Count();
    long long New = 0, OldSoFar = 0;
    bool Grows = true, Shrinks = true;
    std::string Joined;
    for (int A = 0; A < Old;) {
      int B = A;
      while (B < Old - 1 && FRows->GetObject(B) == raWrapped) ++B;
      const std::string_view S = LineView(A, B, Joined);
      const int Rows = CountRows(S.data(), S.size(), FWordWrap, FWrapByte, FTabSpaceCount);
      New += Rows;
      OldSoFar += B - A + 1;
      if (New < OldSoFar) Grows = false;
      if (New > OldSoFar) Shrinks = false;
      A = B + 1;
    }
    if (Shrinks) {
      FillForward(E, false);
    } else {
      if (!Grows) FillForward(E, true);
      FillBackward(E, static_cast<int>(New));
    }
  });
}

// Both fills move row records, never row texts: a line that stays whole keeps its record, and
// the rows cut from a line are views into its bytes.
void TEditor::FillForward(int E, bool JoinOnly) {
  const int Old = FRows->Count();
  const bool Wrap = FWordWrap && !JoinOnly;
  int W = 0;
  std::vector<TWrapPiece> Pieces;
  for (int A = 0; A < Old;) {
    int B = A;
    while (B < Old - 1 && FRows->GetObject(B) == raWrapped) ++B;
    W = PlaceLine(TakeLine(A, B), Wrap, B == Old - 1 ? E : -1, W, 1, Pieces);
    A = B + 1;
  }
  while (FRows->Count() > W) FRows->Delete(FRows->Count() - 1);
}

void TEditor::FillBackward(int E, int Rows) {
  const int Old = FRows->Count();
  FRows->SetCapacity(Rows);
  FRows->AppendEmpty(Rows - Old);
  int W = Rows;  // one past the next slot to fill, from the end
  std::vector<TWrapPiece> Pieces;
  for (int B = Old - 1; B >= 0;) {
    int A = B;
    while (A > 0 && FRows->GetObject(A - 1) == raWrapped) --A;
    W = PlaceLine(TakeLine(A, B), FWordWrap, B == Old - 1 ? E : -1, W, -1, Pieces);
    B = A - 1;
  }
}

int TEditor::PlaceLine(TRowList::TRow Line, bool Wrap, int EndAttr, int W, int Dir,
                       std::vector<TWrapPiece>& Pieces) {
  std::string_view V = Line.View();
  Pieces.clear();
  ForEachRow(V.data(), V.size(), Wrap, FWrapByte, FTabSpaceCount,
             [&](size_t Off, size_t N, int Attr) {
               Pieces.push_back({Off, N, Attr});
             });
  if (Pieces.size() == 1) {
    Line.Attr = EndAttr == -1 ? raHardBreak : EndAttr;
    FRows->Place(Dir > 0 ? W : W - 1, Line);
    return W + Dir;
  }
  // the cut rows point into the line's bytes, which must live in the store for that
  if (Line.Owned()) Line = FRows->ToStore(Line);
  V = Line.View();
  if (EndAttr != -1) Pieces.back().Attr = EndAttr;
  const int First = Dir > 0 ? W : W - static_cast<int>(Pieces.size());
  for (size_t K = 0; K < Pieces.size(); ++K)
    FRows->Place(First + static_cast<int>(K),
                 TRowList::ViewRow(V.data() + Pieces[K].Off, Pieces[K].N, Pieces[K].Attr));
  return Dir > 0 ? W + static_cast<int>(Pieces.size()) : First;
}

std::string_view TEditor::LineView(int A, int B, std::string& Scratch) const {
  if (A == B) return FRows->View(A);
  const char* Start = nullptr;
  const char* Next = nullptr;
  size_t Total = 0;
  bool Contiguous = true;
  for (int I = A; I <= B && Contiguous; ++I) {
    const TRowList::TRow& R = FRows->At(I);
    if (R.Size() == 0) continue;
    if (Start && R.P != Next) Contiguous = false;
    if (!Start) Start = R.P;
    Next = R.P + R.Size();
    Total += R.Size();
  }
  if (Contiguous) return std::string_view(Start ? Start : "", Total);
  Scratch.clear();
  for (int I = A; I <= B; ++I) Scratch += FRows->View(I);
  return Scratch;
}

TRowList::TRow TEditor::TakeLine(int A, int B) {
  if (A == B) return FRows->Take(A);
  const int EndAttr = static_cast<int>(FRows->GetObject(B));
  bool Contiguous = true;
  size_t Total = 0;
  const char* Start = nullptr;
  const char* Next = nullptr;
  for (int I = A; I <= B; ++I) {
    const TRowList::TRow& R = FRows->At(I);
    if (R.Size() == 0) continue;
    if (R.Owned() || (Start && R.P != Next)) Contiguous = false;
    if (!Start) Start = R.P;
    Next = R.P + R.Size();
    Total += R.Size();
  }
  if (Contiguous) {
    for (int I = A; I <= B; ++I) FRows->Take(I);
    return TRowList::ViewRow(Start, Total, EndAttr);
  }
  char* P = FRows->Allocate(Total);
  size_t Done = 0;
  for (int I = A; I <= B; ++I) {
    const std::string_view V = FRows->View(I);
    if (!V.empty()) std::memcpy(P + Done, V.data(), V.size());
    Done += V.size();
    FRows->Place(I, TRowList::TRow{});
  }
  return TRowList::ViewRow(P, Total, EndAttr);
}

void TEditor::UnwrapAll() {
  RefillRows([this](int E) { FillForward(E, true); });
}

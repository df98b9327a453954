// The line view: logical lines over the editor's rows, whole-text access, loading and saving.
#include "editor/editor_strings.h"

#include <cstring>
#include <memory>

#include "editor/editor.h"
#include "editor/editor_undo.h"
#include "editor/line_scanner.h"
#include "platform/exception.h"

int TEditorStrings::Count() const {
  TRowList& Rows = *FEditor->FRows;
  const int N = Rows.Count();
  if (!FEditor->FWordWrap) return N;
  int Lines = 0;
  for (int I = 0; I < N; ++I)
    if (Rows.GetObject(I) != raWrapped) ++Lines;
  if (N > 0 && Rows.GetObject(N - 1) == raWrapped) ++Lines;
  return Lines;
}

int TEditorStrings::LineToRow(int I) const {
  if (!FEditor->FWordWrap) return I;
  TRowList& Rows = *FEditor->FRows;
  const int N = Rows.Count();
  if (I <= 0) return 0;
  int Ends = 0;
  for (int R = 0; R < N; ++R)
    if (R == N - 1 || Rows.GetObject(R) == raHardBreak)
      if (++Ends == I) return R + 1;
  return N;
}

std::string TEditorStrings::Get(int Index) const {
  if (Index < 0 || Index >= Count()) IndexError(Index);
  TRowList& Rows = *FEditor->FRows;
  if (!FEditor->FWordWrap) return Rows.Get(Index);
  int R = LineToRow(Index);
  std::string Out;
  const int N = Rows.Count();
  for (; R < N; ++R) {
    Out += Rows.View(R);
    if (Rows.GetObject(R) != raWrapped) break;
  }
  return Out;
}

std::string TEditorStrings::RowsText() const {
  TRowList& Rows = *FEditor->FRows;
  const int N = Rows.Count();
  size_t Len = 0;
  for (int I = 0; I < N; ++I) Len += Rows.View(I).size() + 2;
  std::string Out;
  Out.reserve(Len);
  for (int I = 0; I < N; ++I) {
    Out += Rows.View(I);
    Out += "\r\n";
  }
  return Out;
}

std::string TEditorStrings::GetTextStr() const {
  TRowList& Rows = *FEditor->FRows;
  const int N = Rows.Count();
  size_t Len = 0;
  for (int I = 0; I < N; ++I)
    Len += Rows.View(I).size() + (Rows.GetObject(I) == raHardBreak ? 2 : 0);
  std::string Out;
  Out.reserve(Len);
  AdviseLarge(Out.data(), Len);
  for (int I = 0; I < N; ++I) {
    Out += Rows.View(I);
    if (Rows.GetObject(I) == raHardBreak) Out += "\r\n";
  }
  return Out;
}

void TEditorStrings::SetTextStr(const std::string& S) {
  BeginUpdate();
  try {
    Clear();
    FEditor->FRows->SetTextStr(S);
    if (FEditor->FWordWrap) FEditor->RewrapAll();
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

std::string TEditorStrings::PrepareLines(const std::string& S) const {
  // Every line keeps its own CR LF: the wrap drops only the last one, so a last line that is
  // empty stays a line.
  std::string Out;
  for (auto& Line : SplitLines(S)) {
    Out += FEditor->FDisposeBlank ? TEditor::TrimRightBlank(Line) : Line;
    Out += "\r\n";
  }
  return Out;
}

void TEditorStrings::Put(int Index, const std::string& S) {
  if (Index < 0 || Index >= Count()) IndexError(Index);
  TEditor& E = *FEditor;
  const int Row = LineToRow(Index);
  TPendingUndo U(*E.FUndoObj);
  U->Row = Row;
  int OldCount = 0;
  std::string Before;
  E.GetLineText(Row, -1, U->LastAttr, OldCount, Before);
  TStringList New;
  E.WrapText(PrepareLines(S), New);
  New.PutObject(New.Count() - 1, U->LastAttr);
  U->RowCount = New.Count();
  KeepChange(*U, Before, New);
  E.ReplaceRows(U, Row, OldCount, New);
  if (FUpdating == 0) {
    if (New.Count() != OldCount) E.ScrollRowsBelow(Row + OldCount, New.Count() - OldCount);
    E.InvalidateRows(Row, Row + New.Count());
  }
  E.SetCaretRow(Row + New.Count());
  E.SetCaretCol(0);
}

void TEditorStrings::Insert(int Index, const std::string& S) {
  if (Index < 0 || Index > Count()) IndexError(Index);
  TEditor& E = *FEditor;
  TRowList& Rows = *E.FRows;
  const int Row = LineToRow(Index);
  if (Row >= Rows.Count()) {
    Add(S);
    return;
  }
  TStringList New;
  E.WrapText(PrepareLines(S), New);
  New.PutObject(New.Count() - 1, raHardBreak);
  TPendingUndo U(*E.FUndoObj);
  U->Row = Row;
  U->RowCount = New.Count();
  E.ReplaceRows(U, Row, 0, New);
  if (FUpdating == 0) E.ScrollRowsBelow(Row, New.Count());
  E.SetCaretRow(Row + New.Count());
  E.SetCaretCol(0);
}

int TEditorStrings::Add(const std::string& S) {
  TEditor& E = *FEditor;
  TRowList& Rows = *E.FRows;
  const int Result = Count();
  TStringList New;
  E.WrapText(PrepareLines(S), New);
  TUndoData* U = E.FUndoObj->NewUndoData();
  U->Row = Rows.Count();
  int Changed = -1;  // the row whose ending changed, repainted afterwards
  int EndAttr = raHardBreak;
  Rows.BeginUpdate();
  try {
    const int Last = Rows.Count() - 1;
    const int LastAttr = Last >= 0 ? static_cast<int>(Rows.GetObject(Last)) : raHardBreak;
    if (LastAttr == raWrapped) {
      // the last line gets its line break as an empty row of its own
      Rows.AddObject("", raHardBreak);
      Changed = Last + 1;
      EndAttr = raEndOfText;
      U->RowCount = 1;
    } else if (LastAttr == raEndOfText) {
      Rows.PutObject(Last, raHardBreak);
      Changed = Last;
      U->Row = Last;
      U->LastAttr = raEndOfText;
      U->Text = Rows.Get(Last);
      U->RowCount = 1;
      EndAttr = raEndOfText;
    }
    New.PutObject(New.Count() - 1, EndAttr);
    U->RowCount += New.Count();
    for (int I = 0; I < New.Count(); ++I) Rows.AddObject(New.Ref(I), New.GetObject(I));
    E.NoteRowWidths(New);
  } catch (...) {
    Rows.EndUpdate();
    throw;
  }
  Rows.EndUpdate();
  const int FirstNew = Rows.Count() - New.Count();
  if (FUpdating == 0) {
    if (Changed >= 0) E.InvalidateRows(Changed, Changed);
    E.ScrollRowsBelow(FirstNew, New.Count());
  }
  if (EndAttr == raEndOfText) {
    E.SetCaretRow(Rows.Count() - 1);
    E.SetCaretCol(E.RowWidth(Rows.Count() - 1));
  } else {
    E.SetCaretRow(Rows.Count());
    E.SetCaretCol(0);
  }
  return Result;
}

void TEditorStrings::Delete(int Index) {
  if (Index < 0 || Index >= Count()) return;
  TEditor& E = *FEditor;
  const int Row = LineToRow(Index);
  TPendingUndo U(*E.FUndoObj);
  U->Row = Row;
  int Removed = 0;
  E.GetLineText(Row, -1, U->LastAttr, Removed, U->Text);
  U->RowCount = 0;
  E.ReplaceRows(U, Row, Removed, TStringList());
  if (FUpdating == 0) {
    E.ScrollRowsBelow(Row, -Removed);
    E.InvalidateRows(Row, Row);
  }
  E.SetCaretRow(Row);
  E.SetCaretCol(0);
}

void TEditorStrings::Clear() {
  TEditor& E = *FEditor;
  E.CancelSelection();
  E.FRows->Clear();
  E.ForgetRowWidths();
  E.FUndoObj->Clear();
  E.SetCaretRow(0);
  E.SetCaretCol(0);
  if (FUpdating == 0) E.Recalc();
}

void TEditorStrings::Assign(const TStrings& Source) {
  SetTextStr(Source.Text());
  FEditor->SetCaretRow(FEditor->FRows->Count());
  FEditor->SetCaretCol(0);
}

void TEditorStrings::LoadFromFile(const std::string& FileName) {
  TEditor& E = *FEditor;
  TRowList& Rows = *E.FRows;
  BeginUpdate();
  try {
    Clear();
    try {
      TFileReader File(FileName);
      constexpr size_t BlockSize = 8192;
      // the break finder reads whole groups of 64 bytes: the block size is a multiple of 64
      static_assert(BlockSize % 64 == 0, "");
      std::unique_ptr<char[]> Buf(new char[BlockSize + 1]());

      // Count pass: one row per line, created all at once.
      long long Lines = 0;
      size_t Bytes = 0, Total = 0;
      bool Open = CountLines(File, Buf.get(), BlockSize, Lines, Bytes, Total);
      if (Open) ++Lines;
      if (Lines > 0x7FFFFFFF) throw EFileError("ファイル " + FileName + " は大きすぎます");
      Rows.AppendEmpty(static_cast<int>(Lines));

      // Fill pass. The counted text is read block by block straight into the row store, so a
      // row is a view of its bytes there and a line that spans blocks needs no joining; the
      // line breaks stay between the rows. The store has room for one group of 64 bytes more,
      // which the break finder reads ahead.
      File.Rewind();
      // The store is the destination, so the reads need no buffer of their own and can be
      // larger than a block: fewer system calls.
      constexpr size_t FillStep = 32 * BlockSize;
      Rows.ReserveStore(Total + 64);
      char* const Text = Rows.Allocate(Total + 64);
      int Row = 0;
      auto Store = [&](const char* P, const char* Q, int Attr) {
        // the file may have changed since it was counted
        if (Row >= Rows.Count()) Rows.AppendEmpty(1);
        Rows.Fill(Row, TRowList::ViewRow(P, static_cast<size_t>(Q - P), Attr));
        ++Row;
      };
      size_t Got = 0;
      const char* LineStart = Text;
      bool SkipLF = false;  // a CR ended the last block; a LF opening this one belongs to it
      bool Stopped = false;
      while (!Stopped && Got < Total) {
        const size_t Want = std::min(FillStep, Total - Got);
        const size_t N = File.Read(Text + Got, Want);
        const char* P = Text + Got;
        const char* End = P + N;
        Got += N;
        if (SkipLF && P < End && *P == '\n') LineStart = ++P;
        SkipLF = false;
        TBreakFinder Breaks(Text + Got - N, N);
        while (P < End) {
          const char* Q = Breaks.Next(P);
          if (Q == End) break;
          if (*Q == 0x1A) {
            End = Q;
            Stopped = true;
            break;
          }
          Store(LineStart, Q, raHardBreak);
          if (*Q == '\r') {
            if (Q + 1 < End) {
              if (Q[1] == '\n') ++Q;
            } else {
              SkipLF = true;
            }
          }
          P = LineStart = Q + 1;
        }
        if (N < Want) Stopped = true;  // the file ended early
        if (Stopped && LineStart < End) Store(LineStart, End, raEndOfText);
      }
      if (!Stopped && LineStart < Text + Got) Store(LineStart, Text + Got, raEndOfText);
      // ... or shrunk
      while (Rows.Count() > Row) Rows.Delete(Rows.Count() - 1);
    } catch (...) {
      // a file that could not be read whole leaves the editor empty
      Rows.Clear();
      throw;
    }
    if (E.FWordWrap) E.RewrapAll();
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TEditorStrings::LoadFromText(const std::string& Bytes) {
  TEditor& E = *FEditor;
  TRowList& Rows = *E.FRows;
  const std::string Text = Bytes.substr(0, Bytes.find('\x1a'));
  BeginUpdate();
  try {
    Clear();
    Rows.SetTextStr(Text);
    if (!Text.empty() && Text.back() != '\r' && Text.back() != '\n')
      Rows.PutObject(Rows.Count() - 1, raEndOfText);
    if (E.FWordWrap) E.RewrapAll();
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TEditorStrings::SaveRowsToFile(const std::string& FileName) const {
  WriteFileAtomic(FileName, RowsText());
}

void TEditorStrings::SaveRowsToStream(std::ostream& Stream) const {
  TRowList& Rows = *FEditor->FRows;
  for (int I = 0, N = Rows.Count(); I < N; ++I) {
    const std::string_view S = Rows.View(I);
    Stream.write(S.data(), static_cast<std::streamsize>(S.size()));
    Stream.write("\r\n", 2);
  }
}

void TEditorStrings::SetUpdateState(bool Updating) {
  TEditor& E = *FEditor;
  if (Updating) {
    ++FUpdating;
    E.FRows->BeginUpdate();
    E.HideUnderLine();
    E.CaretHide();
  } else {
    --FUpdating;
    E.FRows->EndUpdate();
    E.CaretShow();
    E.ShowUnderLine();
  }
  if (E.Visible()) {
    E.Backend()->SetRedraw(!Updating);
    if (!Updating) E.Invalidate();
  }
}

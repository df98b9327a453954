// The line view: logical lines over the editor's rows, whole-text access, loading and saving.
#include "editor/editor_strings.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "editor/editor.h"
#include "editor/editor_columns.h"
#include "editor/editor_undo.h"
#include "editor/file_reader.h"
#include "editor/text_rows.h"
#include "platform/exception.h"

// Without wrapping each row is a line. With it, each row that is not raWrapped ends one, and a
// raWrapped last row ends one too: rows raWrapped, raHardBreak, raWrapped, raWrapped make 1 + 1 =
// 2 lines.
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
  // Indexes out of range go to IndexError.
  if (Index < 0 || Index >= Count()) IndexError(Index);
  TRowList& Rows = *FEditor->FRows;
  if (!FEditor->FWordWrap) return Rows.Get(Index);
  int R = LineToRow(Index);
  std::string Out;
  const int N = Rows.Count();
  // The rows of the line are joined with nothing between them, up to and including the first row
  // that is not raWrapped.
  for (; R < N; ++R) {
    Out += Rows.View(R);
    if (Rows.GetObject(R) != raWrapped) break;
  }
  return Out;
}

// Every row gets CR LF whatever its attribute, so wrapped rows come out as separate lines.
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

// CR LF only after raHardBreak rows, so wrapped rows join again and a raEndOfText row gets no
// break.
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

// Clear also drops the undo steps and the selection; everything happens in one update, ended on
// failure too.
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
  // Every piece SplitLines returns gets its own CR LF.
  for (auto& Line : SplitLines(S)) {
    Out += FEditor->FDisposeBlank ? TEditor::TrimRightBlank(Line) : Line;
    Out += "\r\n";
  }
  return Out;
}

// Replaces the rows of line Index with S cut by the wrap rule. The last new row takes the old
// line's last attribute, so the line keeps its ending. KeepChange keeps in the undo step only the
// part of the old text that differs.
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
  // Painting waits while an update is under way; the rows below shift by the change in row count.
  if (FUpdating == 0) {
    if (New.Count() != OldCount) E.ScrollRowsBelow(Row + OldCount, New.Count() - OldCount);
    E.InvalidateRows(Row, Row + New.Count());
  }
  // The caret goes to the row after the new rows.
  E.SetCaretRow(Row + New.Count());
  E.SetCaretCol(0);
}

void TEditorStrings::Insert(int Index, const std::string& S) {
  // Index equal to Count appends through Add.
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
  // The last inserted row is a raHardBreak, so the inserted text ends its line before the old line
  // starts.
  New.PutObject(New.Count() - 1, raHardBreak);
  TPendingUndo U(*E.FUndoObj);
  U->Row = Row;
  U->RowCount = New.Count();
  E.ReplaceRows(U, Row, 0, New);
  if (FUpdating == 0) E.ScrollRowsBelow(Row, New.Count());
  E.SetCaretRow(Row + New.Count());
  E.SetCaretCol(0);
}

// Returns the new line's index, the old Count. A raWrapped last row is ended by an empty
// raHardBreak row and the new rows end in raEndOfText. A raEndOfText last row becomes raHardBreak,
// with its text and old attribute kept for undo, and the new rows end in raEndOfText. Otherwise,
// including with no rows, they end in raHardBreak.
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
  // Rows are added inside one row update, which is ended on failure too.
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
  // The caret goes to the end of the last row when the text ends in raEndOfText, else to the start
  // of the row after it.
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
  // Unlike Put, an index out of range is ignored.
  if (Index < 0 || Index >= Count()) return;
  TEditor& E = *FEditor;
  const int Row = LineToRow(Index);
  TPendingUndo U(*E.FUndoObj);
  U->Row = Row;
  int Removed = 0;
  // The undo step keeps the removed text and the line's last attribute so undo can put the line
  // back.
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
  // The selection is cancelled while its rows still exist, then rows, row widths and undo steps
  // go.
  E.CancelSelection();
  E.FRows->Clear();
  E.ForgetRowWidths();
  E.FUndoObj->Clear();
  E.SetCaretRow(0);
  E.SetCaretCol(0);
  if (FUpdating == 0) E.Recalc();
}

void TEditorStrings::Assign(const TStrings& Source) {
  // Goes through the source's text, so its objects are dropped; the caret ends after the last row.
  SetTextStr(Source.Text());
  FEditor->SetCaretRow(FEditor->FRows->Count());
  FEditor->SetCaretCol(0);
}

void TEditorStrings::LoadRows(const std::function<void(char*& Text, size_t& N)>& ReadText,
                              const std::string& FileName) {
  TRowList& Rows = *FEditor->FRows;
  BeginUpdate();
  try {
    Clear();
    // The inner handler empties the rows on a failed read or fill; the outer one ends the update
    // on any failure.
    try {
      char* Text = nullptr;
      size_t N = 0;
      ReadText(Text, N);
      // ReadText must leave TextRowsPad bytes after the N it reads; both readers allocate them.
      std::memset(Text + N, 0, TextRowsPad);
      FillRows(Text, N, FileName);
    } catch (...) {
      // a text that could not be read whole leaves the editor empty
      Rows.Clear();
      throw;
    }
  } catch (...) {
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TEditorStrings::LoadFromFile(const std::string& FileName) {
  TRowList& Rows = *FEditor->FRows;
  LoadRows(
      [&](char*& Text, size_t& N) {
        // Reads Size bytes; a shorter read means the file ended there.
        TFileReader File(FileName);
        // The file is read whole straight into the row store, in as few reads as its size
        // allows, and the rows are views of its bytes there: no second copy, and the line
        // breaks stay between the rows.
        const size_t Size = File.Size();
        Text = Rows.Allocate(Size + TextRowsPad);
        N = File.Read(Text, Size);
        if (N < Size) return;
        // A file that grew since it was opened, or one whose size is not known beforehand (a
        // pipe, a file of /proc): what follows is read to its end and joins the text.
        std::string More;
        char Buf[16384];
        for (;;) {
          const size_t Got = File.Read(Buf, sizeof Buf);
          More.append(Buf, Got);
          // A read shorter than the buffer ends the loop.
          if (Got < sizeof Buf) break;
        }
        if (More.empty()) return;
        // A new block holds what was read first and what followed, with the pad after both.
        char* All = Rows.Allocate(N + More.size() + TextRowsPad);
        if (N) std::memcpy(All, Text, N);
        std::memcpy(All + N, More.data(), More.size());
        Text = All;
        N += More.size();
      },
      FileName);
}

void TEditorStrings::LoadFromText(const std::string& Bytes) {
  TRowList& Rows = *FEditor->FRows;
  LoadRows(
      [&](char*& Text, size_t& N) {
        // An empty FileName makes a row-count overflow raise EStringListError instead of
        // EFileError.
        Text = Rows.Allocate(Bytes.size() + TextRowsPad);
        if (!Bytes.empty()) std::memcpy(Text, Bytes.data(), Bytes.size());
        N = Bytes.size();
      },
      std::string());
}

// CutTextRows reports each row's offset, length and attribute in Text. The rows are views into
// Text, so Text must stay in the row store as long as they do.
void TEditorStrings::FillRows(const char* Text, size_t N, const std::string& FileName) {
  TEditor& E = *FEditor;
  TRowList& Rows = *E.FRows;
  // the rows come cut by the wrap rule when wrapping is on, as RewrapAll would cut them
  // Unwrapped, the widest row is noted on the way, which the scroll range asks for next: a
  // row without a TAB is as wide as it is long.
  const bool Wrap = E.FWordWrap;
  size_t Widest = 0;
  Rows.AppendRows([&](auto&& Add) {
    size_t Count = 0;
    CutTextRows(Text, N, Wrap, E.FWrapByte, E.FTabSpaceCount,
                [&](size_t Off, size_t Len, int Attr, bool Tabbed) {
                  // A row count past 0x7FFFFFFF stops the load with an error.
                  if (++Count > 0x7FFFFFFF) {
                    if (FileName.empty()) throw EStringListError("Too many rows");
                    throw EFileError("ファイル " + FileName + " は大きすぎます");
                  }
                  Add(TRowList::ViewRow(Text + Off, Len, Attr));
                  if (!Wrap)
                    Widest = std::max(Widest, Tabbed ? static_cast<size_t>(ColumnWidth(
                                                           Text + Off, Len, E.FTabSpaceCount))
                                                     : Len);
                });
  });
  // The width kept is capped at 0x3FFFFFFF.
  if (!Wrap) E.FWidestCols = static_cast<int>(std::min<size_t>(Widest, 0x3FFFFFFF));
}

void TEditorStrings::SaveRowsToFile(const std::string& FileName) const {
  // Writes the rows as RowsText joins them, through WriteFileAtomic.
  WriteFileAtomic(FileName, RowsText());
}

// Writes what RowsText builds, row by row, without joining the whole text first.
void TEditorStrings::SaveRowsToStream(std::ostream& Stream) const {
  TRowList& Rows = *FEditor->FRows;
  for (int I = 0, N = Rows.Count(); I < N; ++I) {
    const std::string_view S = Rows.View(I);
    Stream.write(S.data(), static_cast<std::streamsize>(S.size()));
    Stream.write("\r\n", 2);
  }
}

// FUpdating counts nested updates. Beginning one holds the row notifications and hides underline
// and caret; ending one undoes these in reverse order. While the editor is visible, redraw is
// turned off at a begin, and at an end it is turned back on and the whole editor is invalidated.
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

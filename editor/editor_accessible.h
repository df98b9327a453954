// TEditorAccessible: the editor's page as a screen reader reads and edits it, kept cheap for
// large pages, and the changes it is told about.
#pragma once

#include <string>
#include <vector>

#include "platform/accessible_text.h"

class TEditor;

// Offsets are counted from the rows: every row adds the UTF-16 units of the characters that
// start in it (a reference "&#N;" cut by the wrap belongs to the row it starts in) and one for
// the line break after it. A few rows whose starting offsets are known serve as anchors, so
// the offset of the caret is found by walking from the nearest one: typing costs a few rows,
// never the whole page. The editor tells it of every row change; while no assistive client
// listens it only forgets its anchors.
class TEditorAccessible : public TAccessibleText {
 public:
  explicit TEditorAccessible(TEditor& Editor) : FEditor(Editor) {}
  TEditorAccessible(const TEditorAccessible&) = delete;
  TEditorAccessible& operator=(const TEditorAccessible&) = delete;

  bool ReadOnly() const override;
  int CharacterCount() override;
  std::u16string Text(int Start, int End) override;
  int CaretOffset() override;
  void Selection(int& Start, int& End) override;
  void LineBounds(int Offset, int& Start, int& End) override;
  TRect CharacterRect(int Offset) override;
  int OffsetAtPoint(int X, int Y) override;
  void SetCaretOffset(int Offset) override;
  void SetSelection(int Start, int End) override;
  void InsertText(int Offset, const std::u16string& Text) override;
  void DeleteText(int Start, int End) override;
  void ReplaceText(int Start, int End, const std::u16string& Text) override;

  // ---- Told by the editor ----
  // Count rows at Index become NewCount rows (before: Done false, after: true); Index -1 when
  // the rows change as a whole.
  void RowsReplace(int Index, int Count, int NewCount, bool Done);
  // A change of the rows is complete: what changed goes out to the window.
  void RowsChanged();
  // The caret or the selection may have moved.
  void StateChanged();

 private:
  struct TAnchor {
    int Row;
    long long Offset;
  };
  struct TChange {
    long long Offset;
    std::u16string Removed, Inserted;
  };

  bool Active() const;
  int RowCount() const;
  // Bytes at the start of row R that end a reference begun in the row above.
  size_t HeadSkip(int R) const;
  // Calls Fn(Byte, Length, Code) for each character that starts in row R, line break aside.
  template <typename F>
  void ForEachChar(int R, F&& Fn) const;
  long long RowUnits(int R) const;
  void AppendRows(int First, int Last, std::u16string& Out) const;
  long long RowStart(int R);
  void Remember(int Row, long long Offset);
  // The offset of byte Byte of row R (a byte inside a character counts as its start).
  long long OffsetOf(int R, int Byte);
  // The row and byte of the character holding Offset, and that character's own offset.
  void PositionOf(long long Offset, int& Row, int& Byte, long long& CharOffset);
  long long Total() { return RowStart(RowCount()); }
  void PlaceCaret(int Row, int Byte);
  void Forget();

  TEditor& FEditor;
  std::vector<TAnchor> FAnchors;
  size_t FNextAnchor = 0;
  // The replacement under way: rows FFirst..FLast as they were, from offset FBase.
  bool FPending = false;
  int FFirst = 0, FLast = -1;
  long long FBase = 0;
  std::u16string FOld;
  std::vector<TChange> FChanges;
  // The rows changed as a whole; the text was FResetTotal long before (-1: unknown).
  bool FReset = false;
  long long FResetTotal = -1;
  long long FLastCaret = -1, FLastSelStart = -1, FLastSelEnd = -1;
};

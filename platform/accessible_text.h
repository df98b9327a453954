// What a screen reader reads and edits in a text control: its text in UTF-16 offsets, the caret
// and the selection, and the editing it may ask for.
#pragma once

#include <string>

#include "platform/graphics.h"

// Offsets count UTF-16 code units of the text as the desktop sees it (a character beyond the
// basic plane takes two, as in every Qt text widget); line breaks are one "\n" each.
class TAccessibleText {
 public:
  virtual ~TAccessibleText() = default;

  virtual bool ReadOnly() const = 0;
  virtual int CharacterCount() = 0;
  // The text from Start up to End (both clamped to the text).
  virtual std::u16string Text(int Start, int End) = 0;
  virtual int CaretOffset() = 0;
  // Start == End when nothing is selected.
  virtual void Selection(int& Start, int& End) = 0;
  // The line holding Offset: its first offset and the offset of its line break (or of the end).
  virtual void LineBounds(int Offset, int& Start, int& End) = 0;
  // The cell of the character at Offset, in client pixels.
  virtual TRect CharacterRect(int Offset) = 0;
  // The offset of the character under a client point, -1 when there is none.
  virtual int OffsetAtPoint(int X, int Y) = 0;

  // Through the control's own operations, so that undo records them; nothing while ReadOnly.
  virtual void SetCaretOffset(int Offset) = 0;
  virtual void SetSelection(int Start, int End) = 0;
  virtual void InsertText(int Offset, const std::u16string& Text) = 0;
  virtual void DeleteText(int Start, int End) = 0;
  virtual void ReplaceText(int Start, int End, const std::u16string& Text) = 0;
};

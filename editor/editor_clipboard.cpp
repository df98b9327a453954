// The clipboard operations: the selection goes out as text, text comes in at the caret.
#include "editor/editor.h"
#include "platform/clipboard.h"

void TEditor::CopyToClipboard() {
  // without a selection this leaves an empty text there
  Clipboard().SetText(GetSelText());
}

void TEditor::CutToClipboard() {
  CopyToClipboard();
  ClearSelection();
}

void TEditor::PasteFromClipboard() {
  TClipboard& Board = Clipboard();
  if (!Board.HasText()) return;
  const std::string Text = Board.GetText();
  SetSelTextBuf(Text.c_str());
}

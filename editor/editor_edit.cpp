// The editing operations: typing, TAB, line breaks, the two deletions, replacing the
// selection and the clipboard. (Placeholders until the operations are built.)
#include "editor/editor.h"

void TEditor::ClearSelection() {}
void TEditor::SetSelTextBuf(const char*) {}
void TEditor::InsertText(const std::string&) {}
void TEditor::InsertTab() {}
void TEditor::InsertLineBreak() {}
void TEditor::DeleteLeft() {}
void TEditor::DeleteRight() {}
void TEditor::CopyToClipboard() {}
void TEditor::CutToClipboard() {}
void TEditor::PasteFromClipboard() {}
int TEditor::LeadingBlankWidth(const std::string&) { return -1; }
int TEditor::PrevIndent() { return 0; }

// The editor as the page store sees it.
#pragma once

#include "app/page_store.h"
#include "editor/editor.h"
#include "editor/editor_strings.h"

// Hands the page store the editor's lines, caret and focus. Only a reference is held, so the
// editor must outlive this object.
class TEditorPage : public TPageEditor {
 public:
  explicit TEditorPage(TEditor& Editor) : FEditor(Editor) {}
  TStrings& Lines() override { return FEditor.Lines(); }
  void SetSelStart(int Pos) override { FEditor.SetSelStart(Pos); }
  void SetFocus() override { FEditor.SetFocus(); }

 private:
  TEditor& FEditor;
};

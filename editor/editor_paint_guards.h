// Scope guards of the drawing and editing code: the caret and the caret-row underline stay
// hidden for one step and are shown again on every way out of it, also when the step raises.
#pragma once

#include "editor/editor.h"

class TCaretHidden {
 public:
  explicit TCaretHidden(TEditor& E) : FEditor(E) { FEditor.CaretHide(); }
  ~TCaretHidden() { FEditor.CaretShow(); }
  TCaretHidden(const TCaretHidden&) = delete;
  TCaretHidden& operator=(const TCaretHidden&) = delete;

 private:
  TEditor& FEditor;
};

class TUnderLineHidden {
 public:
  explicit TUnderLineHidden(TEditor& E) : FEditor(E) { FEditor.HideUnderLine(); }
  ~TUnderLineHidden() { FEditor.ShowUnderLine(); }
  TUnderLineHidden(const TUnderLineHidden&) = delete;
  TUnderLineHidden& operator=(const TUnderLineHidden&) = delete;

 private:
  TEditor& FEditor;
};

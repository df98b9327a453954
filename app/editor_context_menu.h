// The editor's context menu PopupMenu1: copy, cut, paste, delete, undo and redo.
#pragma once

#include <functional>

class QAction;
class QMenu;
class QWidget;

struct TEditorContextMenuHandlers {
  std::function<void()> K5Click;       // copy
  std::function<void()> Cut1Click;     // cut
  std::function<void()> Paste2Click;   // paste
  std::function<void()> Delete2Click;  // delete
  std::function<void()> UndoClick;
  std::function<void()> RedoClick;
  // Whether there is something to undo or redo when the menu opens.
  std::function<bool()> CanUndo;
  std::function<bool()> CanRedo;
};

// The menu, shown by a right click on Editor (its widget). The items show their usual keys;
// those shortcuts act only while the menu itself has the focus, so they never clash with the
// window's own shortcuts.
class TEditorContextMenu {
 public:
  TEditorContextMenu(QWidget* Editor, TEditorContextMenuHandlers Handlers);
  TEditorContextMenu(const TEditorContextMenu&) = delete;
  TEditorContextMenu& operator=(const TEditorContextMenu&) = delete;

  QMenu* Menu() const { return FMenu; }
  QAction* K5;
  QAction* Cut1;
  QAction* Paste2;
  QAction* Delete2;
  QAction* Undo1;
  QAction* Redo1;

 private:
  QMenu* FMenu;  // owned by the editor's widget
};

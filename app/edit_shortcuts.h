// The shortcuts every desktop user expects in the editor: undo, redo, the clipboard and
// select-all.
#pragma once

#include <QKeySequence>
#include <QList>

class QWidget;
class TEditor;

enum TEditAction { eaUndo, eaRedo, eaCut, eaCopy, eaPaste, eaSelectAll };

// The keys of an action, the first one being the one a menu shows: Ctrl+Z, Ctrl+Y and
// Ctrl+Shift+Z, Ctrl+X, Ctrl+C, Ctrl+V, Ctrl+A.
QList<QKeySequence> EditShortcutKeys(TEditAction Action);

// Carries out an action on Editor.
void RunEditAction(TEditor& Editor, TEditAction Action);

// Binds every action's keys to Editor while the focus is in EditorWidget (the editor's own
// window) or inside it. The editor itself does nothing with Ctrl and a letter; with the focus
// in the title list or a search field these keys leave the editor alone.
void BindEditShortcuts(QWidget& EditorWidget, TEditor& Editor);

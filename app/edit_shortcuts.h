// The window-wide shortcuts every desktop user expects for the editor: undo, redo, the
// clipboard and select-all.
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

// Binds every action's keys anywhere in Window to Editor. The editor itself does nothing
// with Ctrl and a letter; these bindings belong to the window around it.
void BindEditShortcuts(QWidget& Window, TEditor& Editor);

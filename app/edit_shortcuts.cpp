// Binding the editor's undo, redo, clipboard and select-all operations to the usual keys.
#include "app/edit_shortcuts.h"

#include <QShortcut>
#include <QWidget>

#include "editor/editor.h"
#include "platform/error_box.h"

QList<QKeySequence> EditShortcutKeys(TEditAction Action) {
  switch (Action) {
    case eaUndo: return {QKeySequence(Qt::CTRL | Qt::Key_Z)};
    case eaRedo:
      return {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)};
    case eaCut: return {QKeySequence(Qt::CTRL | Qt::Key_X)};
    case eaCopy: return {QKeySequence(Qt::CTRL | Qt::Key_C)};
    case eaPaste: return {QKeySequence(Qt::CTRL | Qt::Key_V)};
    case eaSelectAll: return {QKeySequence(Qt::CTRL | Qt::Key_A)};
  }
  return {};
}

void RunEditAction(TEditor& Editor, TEditAction Action) {
  switch (Action) {
    case eaUndo: Editor.Undo(); break;
    case eaRedo: Editor.Redo(); break;
    case eaCut: Editor.CutToClipboard(); break;
    case eaCopy: Editor.CopyToClipboard(); break;
    case eaPaste: Editor.PasteFromClipboard(); break;
    case eaSelectAll: Editor.SelectAll(); break;
  }
}

void BindEditShortcuts(QWidget& EditorWidget, TEditor& Editor) {
  for (TEditAction Action : {eaUndo, eaRedo, eaCut, eaCopy, eaPaste, eaSelectAll}) {
    for (const QKeySequence& Keys : EditShortcutKeys(Action)) {
      // Only where the user sees the caret: pasting into a scrolled-away page while typing in
      // the title list would change text out of sight.
      auto* Shortcut = new QShortcut(Keys, &EditorWidget);
      Shortcut->setContext(Qt::WidgetWithChildrenShortcut);
      QObject::connect(Shortcut, &QShortcut::activated, &EditorWidget,
                       [&Editor, Action] { Dispatch([&] { RunEditAction(Editor, Action); }); });
    }
  }
}

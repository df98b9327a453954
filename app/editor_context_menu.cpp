// Building the editor's context menu and showing it at the mouse.
#include "app/editor_context_menu.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QWidget>

#include "platform/error_box.h"

namespace {

// Adds an item showing Caption and Keys; as a widget shortcut on the menu, the key only acts while
// the menu has the focus. A click runs Run through Dispatch, and an empty handler leaves the item
// doing nothing.
QAction* AddItem(QMenu* Menu, const char* Caption, const char* Keys, std::function<void()> Run) {
  QAction* A = Menu->addAction(QString::fromUtf8(Caption));
  A->setShortcut(QKeySequence(QString::fromLatin1(Keys)));
  A->setShortcutContext(Qt::WidgetShortcut);
  A->setShortcutVisibleInContextMenu(true);
  QObject::connect(A, &QAction::triggered, Menu, [Run = std::move(Run)] {
    if (Run) Dispatch(Run);
  });
  return A;
}

}  // namespace

TEditorContextMenu::TEditorContextMenu(QWidget* Editor, TEditorContextMenuHandlers H) {
  FMenu = new QMenu(Editor);
  K5 = AddItem(FMenu, "コピー", "Ctrl+C", std::move(H.K5Click));
  Cut1 = AddItem(FMenu, "切り取り", "Ctrl+X", std::move(H.Cut1Click));
  Paste2 = AddItem(FMenu, "貼り付け", "Ctrl+V", std::move(H.Paste2Click));
  Delete2 = AddItem(FMenu, "削除", "Del", std::move(H.Delete2Click));
  FMenu->addSeparator();
  Undo1 = AddItem(FMenu, "元に戻す", "Ctrl+Z", std::move(H.UndoClick));
  Redo1 = AddItem(FMenu, "やり直し", "Ctrl+Y", std::move(H.RedoClick));
  // Plain copies of the two pointers are captured, so the connected lambda does not refer to this
  // object.
  QAction* U = Undo1;
  QAction* R = Redo1;
  // Run each time the menu opens, so undo and redo are enabled by the state of that moment; a
  // missing predicate leaves its item as it was.
  QObject::connect(FMenu, &QMenu::aboutToShow, FMenu,
                   [U, R, CanUndo = std::move(H.CanUndo), CanRedo = std::move(H.CanRedo)] {
                     if (CanUndo) U->setEnabled(CanUndo());
                     if (CanRedo) R->setEnabled(CanRedo());
                   });
  // With a custom policy the widget reports the click position in its own coordinates, which is
  // mapped to the screen for exec.
  Editor->setContextMenuPolicy(Qt::CustomContextMenu);
  QMenu* Menu = FMenu;
  QObject::connect(Editor, &QWidget::customContextMenuRequested, Menu,
                   [Editor, Menu](const QPoint& At) { Menu->exec(Editor->mapToGlobal(At)); });
}

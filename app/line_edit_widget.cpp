// The text field: CP932 text out, changes and the list-moving keys reported.
#include "app/line_edit_widget.h"

#include <QKeyEvent>

#include "platform/codepage.h"

TLineEditWidget::TLineEditWidget(QWidget* Parent) : QLineEdit(Parent) {
  // Qt's textChanged fires for text the program sets as well as for typing, so OnChange sees both.
  connect(this, &QLineEdit::textChanged, this, [this] {
    if (OnChange) OnChange();
  });
}

std::string TLineEditWidget::Text() const { return Utf8ToCp932Ref(text().toStdString()); }

void TLineEditWidget::keyPressEvent(QKeyEvent* Event) {
  const int Key = Event->key();
  // Only the four list keys go to OnMoveKey; when it is unset or answers false, the field handles
  // the key itself.
  if ((Key == Qt::Key_Up || Key == Qt::Key_Down || Key == Qt::Key_PageUp ||
       Key == Qt::Key_PageDown) &&
      OnMoveKey && OnMoveKey(Key)) {
    Event->accept();
    return;
  }
  QLineEdit::keyPressEvent(Event);
}

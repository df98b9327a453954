// A spin box bound to a number field's value: every value typed or stepped to sets it, which
// runs the field's change handler.
#include "app/spin_edit_widget.h"

#include <climits>

TSpinEditWidget::TSpinEditWidget(TSpinEdit& Model, QWidget* Parent)
    : QSpinBox(Parent), FModel(Model) {
  // the field has no limits of its own: whoever uses the value judges it
  setRange(INT_MIN, INT_MAX);
  setValue(Model.Value());
  connect(this, &QSpinBox::valueChanged, this, [this](int V) { FModel.SetValue(V); });
}

void TSpinEditWidget::showEvent(QShowEvent* Event) {
  setValue(FModel.Value());
  QSpinBox::showEvent(Event);
}

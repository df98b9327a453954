// A check box bound to its state: a click sets the state, which runs its click handler.
#include "app/check_box_widget.h"

TCheckBoxWidget::TCheckBoxWidget(TCheckBox& Model, const QString& Caption, QWidget* Parent)
    : QCheckBox(Caption, Parent), FModel(Model) {
  setChecked(Model.Checked());
  connect(this, &QCheckBox::toggled, this, [this](bool On) { FModel.SetChecked(On); });
}

void TCheckBoxWidget::showEvent(QShowEvent* Event) {
  setChecked(FModel.Checked());
  QCheckBox::showEvent(Event);
}

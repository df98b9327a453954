// A number field with arrow buttons on the screen that shows and sets a TSpinEdit's value.
#pragma once

#include <QSpinBox>

#include "app/option_controls.h"

class TSpinEditWidget : public QSpinBox {
 public:
  TSpinEditWidget(TSpinEdit& Model, QWidget* Parent);

 protected:
  // The value may have changed while the field was not shown.
  void showEvent(QShowEvent* Event) override;

 private:
  TSpinEdit& FModel;
};

// A check box on the screen that shows and sets a TCheckBox's state.
#pragma once

#include <QCheckBox>

#include "app/option_controls.h"

class TCheckBoxWidget : public QCheckBox {
 public:
  TCheckBoxWidget(TCheckBox& Model, const QString& Caption, QWidget* Parent);

 protected:
  // The state may have changed while the box was not shown.
  void showEvent(QShowEvent* Event) override;

 private:
  TCheckBox& FModel;
};

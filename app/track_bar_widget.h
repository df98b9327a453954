// A horizontal slider on the screen that shows and sets a TTrackBar's position.
#pragma once

#include <QSlider>

#include "app/option_controls.h"

class TTrackBarWidget : public QSlider {
 public:
  // A tick at every position below the bar; LineSize is how far an arrow key moves it.
  TTrackBarWidget(TTrackBar& Model, int LineSize, QWidget* Parent);

 protected:
  // The position may have changed while the bar was not shown.
  void showEvent(QShowEvent* Event) override;

 private:
  TTrackBar& FModel;
};

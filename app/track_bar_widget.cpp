// A slider bound to a track bar's position: moving it sets the position, which runs the
// position's change handler.
#include "app/track_bar_widget.h"

TTrackBarWidget::TTrackBarWidget(TTrackBar& Model, int LineSize, QWidget* Parent)
    : QSlider(Qt::Horizontal, Parent), FModel(Model) {
  setRange(Model.Min(), Model.Max());
  setValue(Model.Position());
  setTickPosition(QSlider::TicksBelow);
  setTickInterval(1);
  setSingleStep(LineSize);
  setPageStep(2);
  connect(this, &QSlider::valueChanged, this, [this](int V) { FModel.SetPosition(V); });
}

void TTrackBarWidget::showEvent(QShowEvent* Event) {
  setValue(FModel.Position());
  QSlider::showEvent(Event);
}

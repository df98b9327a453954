// Measuring the captions of a panel's controls and applying the fitted places.
#include "app/qt/panel_captions.h"

#include <QAbstractButton>
#include <QLabel>
#include <QWidget>
#include <vector>

#include "app/caption_fit.h"

void FitPanelCaptions(QWidget& Panel, int Gap) {
  std::vector<QWidget*> Widgets;
  std::vector<TPlacedControl> Places;
  for (QObject* Child : Panel.children()) {
    auto* W = qobject_cast<QWidget*>(Child);
    if (!W || W->isWindow()) continue;
    int Needed = 0;
    // a caption is one line of text; a message label that wraps is no caption
    if (auto* L = qobject_cast<QLabel*>(W)) {
      if (!L->text().isEmpty() && !L->wordWrap()) Needed = L->sizeHint().width();
    } else if (auto* B = qobject_cast<QAbstractButton*>(W)) {
      if (!B->text().isEmpty()) Needed = B->sizeHint().width();
    }
    const QRect R = W->geometry();
    Widgets.push_back(W);
    Places.push_back({R.x(), R.y(), R.width(), R.height(), Needed});
  }
  const int Width = FitCaptions(Places, Panel.width(), Gap);
  for (size_t I = 0; I < Widgets.size(); ++I) {
    const TPlacedControl& P = Places[I];
    Widgets[I]->setGeometry(P.Left, P.Top, P.Width, P.Height);
  }
  if (Width != Panel.width()) Panel.resize(Width, Panel.height());
}

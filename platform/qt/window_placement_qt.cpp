// Window placement on a QWidget: window states for the show state, geometry for the rectangle.
#include "platform/qt/window_placement_qt.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cstdint>

namespace {

// Enough of the window shows on some screen to be seen and dragged back: a corner of a pixel
// does not count.
bool OnSomeScreen(const QRect& R) {
  const int Need = 32;
  for (QScreen* S : QGuiApplication::screens()) {
    const QRect Seen = S->availableGeometry().intersected(R);
    if (Seen.width() >= std::min(Need, R.width()) && Seen.height() >= std::min(Need, R.height()) &&
        !Seen.isEmpty())
      return true;
  }
  return false;
}

}  // namespace

TWindowPlacement TQtPlaceableWindow::GetWindowPlacement() const {
  TWindowPlacement P;
  const Qt::WindowStates State = FWindow->windowState();
  const bool Big = State & (Qt::WindowMaximized | Qt::WindowFullScreen);
  if (State & Qt::WindowMinimized) {
    P.ShowCmd = swShowMinimized;
  } else if (Big) {
    P.ShowCmd = swShowMaximized;
  } else {
    P.ShowCmd = swShowNormal;
  }
  P.Flags = FFlags & ~wpfRestoreToMaximized;
  if ((State & Qt::WindowMinimized) && Big) P.Flags |= wpfRestoreToMaximized;
  P.MaxPosition = FMaxPosition;
  // While maximized, the geometry is the screen's; the normal one is kept aside.
  QRect R = FWindow->geometry();
  if (Big && FWindow->normalGeometry().isValid()) R = FWindow->normalGeometry();
  P.NormalPosition = TRect{R.x(), R.y(), R.x() + R.width(), R.y() + R.height()};
  return P;
}

void TQtPlaceableWindow::SetWindowPlacement(const TWindowPlacement& Placement) {
  FFlags = Placement.Flags;
  FMaxPosition = Placement.MaxPosition;

  const TRect& N = Placement.NormalPosition;
  // the numbers come from a file anyone may edit: no sum of them may overflow
  auto Coord = [](int A) { return std::clamp(A, -QWIDGETSIZE_MAX, QWIDGETSIZE_MAX); };
  auto Span = [](int From, int To) {
    return static_cast<int>(std::clamp<int64_t>(int64_t{To} - From, 0, QWIDGETSIZE_MAX));
  };
  QRect R(Coord(N.Left), Coord(N.Top), Span(N.Left, N.Right), Span(N.Top, N.Bottom));
  if (N.IsEmpty()) R.setSize(FWindow->size());
  // The screen test takes the size the window will really have, not the stored one: a
  // window of fixed size with a garbage height in the settings file would pass it with the
  // stored rectangle and still come up off the screen. A layout that fixes the size does so
  // only when first settled, at the first show, so its size is asked of it.
  QSize Real = R.size();
  if (QLayout* L = FWindow->layout(); L && L->sizeConstraint() == QLayout::SetFixedSize)
    Real = L->totalSizeHint();
  Real = Real.boundedTo(FWindow->maximumSize()).expandedTo(FWindow->minimumSize());
  if (!OnSomeScreen(QRect(R.topLeft(), Real))) {
    if (QScreen* Primary = QGuiApplication::primaryScreen())
      R.moveTopLeft(Primary->availableGeometry().topLeft());
  }

  Qt::WindowStates Target =
      FWindow->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen);
  // The rectangle belongs to the normal state, so the window goes there first.
  FWindow->setWindowState(Target);
  FWindow->setGeometry(R);
  switch (Placement.ShowCmd) {
    case swShowMinimized:
    case 6:  // minimize
    case 7:  // show minimized without activating
      Target |= Qt::WindowMinimized;
      if (Placement.Flags & wpfRestoreToMaximized) Target |= Qt::WindowMaximized;
      break;
    case swShowMaximized: Target |= Qt::WindowMaximized; break;
    default: break;  // every other state, hiding included, shows the window normally
  }
  FWindow->setWindowState(Target);
}

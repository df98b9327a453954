// Window placement on a QWidget: window states for the show state, geometry for the rectangle.
#include "platform/qt/window_placement_qt.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

bool OnSomeScreen(const QRect& R) {
  for (QScreen* S : QGuiApplication::screens())
    if (S->availableGeometry().intersects(R)) return true;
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
  QRect R(N.Left, N.Top, N.Width(), N.Height());
  if (N.IsEmpty()) R.setSize(FWindow->size());
  if (!OnSomeScreen(R)) {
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

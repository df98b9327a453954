// The pop-up panel and the borderless host window it lives in while it is up.
#include "app/popup_panel.h"

#include <QEvent>
#include <QPalette>

TPopupPanel::TPopupPanel() : QFrame(nullptr) {
  // a raised bevel one pixel wide, in the button face colour
  setFrameStyle(QFrame::Panel | QFrame::Raised);
  setLineWidth(1);
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Button);
  hide();
}

TPopupPanel::~TPopupPanel() {
  if (FHostForm) {
    // the host must not take the panel with it, nor report its own end to a panel that is
    // going away
    FHostForm->removeEventFilter(this);
    setParent(nullptr);
    delete FHostForm.data();
  }
}

void TPopupPanel::Popup(int X, int Y) {
  if (!FHostForm) {
    // an ordinary window of the application: neither owned by the main window nor kept on
    // top of others
    FHostForm = new QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint);
    // an open panel must not keep the program running once the main window has closed (a
    // termination signal closes only that one, and the state files are written after)
    FHostForm->setAttribute(Qt::WA_QuitOnClose, false);
    FHostForm->installEventFilter(this);
  }
  QWidget* Host = FHostForm;
  Host->setWindowTitle(QString());
  Host->setBackgroundRole(QPalette::Window);
  Host->setCursor(Qt::ArrowCursor);
  Host->setEnabled(true);
  Host->setFont(font());
  Host->setFixedSize(size());
  Host->move(X, Y);

  setParent(Host);
  move(0, 0);
  show();
  FShowing = true;

  Host->show();
  Host->raise();
  Host->activateWindow();
}

void TPopupPanel::HostDeactivate(QObject* Sender) {
  FShowing = false;
  setParent(nullptr);  // shown nowhere; the controls on it keep their states
  if (FHostForm) {
    FHostForm->removeEventFilter(this);
    FHostForm->hide();
    FHostForm->deleteLater();  // once the events already queued for it are handled
    FHostForm = nullptr;
  }
  if (OnExit) OnExit(Sender);
}

void TPopupPanel::resizeEvent(QResizeEvent* Event) {
  if (FHostForm) FHostForm->setFixedSize(size());
  QFrame::resizeEvent(Event);
  if (OnResize) OnResize(this);
}

bool TPopupPanel::eventFilter(QObject* Watched, QEvent* Event) {
  // closing the host (a window manager's close key) counts as losing activation too
  if (Watched == FHostForm && FShowing &&
      (Event->type() == QEvent::WindowDeactivate || Event->type() == QEvent::Close)) {
    HostDeactivate(Watched);
    return Event->type() == QEvent::Close;
  }
  return QFrame::eventFilter(Watched, Event);
}

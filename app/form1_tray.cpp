// The main window's part of the tray icon: the icon in step with the watch, its menu and left
// click, the notice per captured page, and the close button that may leave Zorvane there.
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>

#include "app/check_box_widget.h"
#include "app/clipboard_watch.h"
#include "app/form1.h"
#include "app/qt/watch_tray_icon.h"
#include "app/termination_signals.h"
#include "app/watch_tray.h"
#include "platform/clock.h"
#include "platform/error_box.h"

void TForm1::CreateTrayIcon() {
  FWatchTray = std::make_unique<TWatchTray>(CheckBox1, CheckBox7, CheckBox8);
  TWatchTrayHandlers Handlers;
  Handlers.WatchToggled = [this](bool On) {
    Dispatch([this, On] { FWatchTray->MenuToggled(On); });
  };
  Handlers.Clicked = [this] { Dispatch([this] { TrayIconClick(); }); };
  Handlers.ShowWindow = [this] { Dispatch([this] { TrayShowClick(); }); };
  Handlers.Quit = [this] { Dispatch([this] { TrayQuitClick(); }); };
  FTrayIcon = new TWatchTrayIcon(std::move(Handlers), this);
  FWatch->OnCaptured = [this](const std::string& Title) { WatchCaptured(Title); };
  ShowWatchState();
}

void TForm1::ShowWatchState() {
  const bool On = CheckBox1.Checked();
  FTrayIcon->SetWatching(On, QString::fromUtf8(FWatchTray->ToolTip().c_str()));
  // the box may be up on the watch panel while the menu switches the watch
  if (CheckBox1Widget->isChecked() != On) CheckBox1Widget->setChecked(On);
}

void TForm1::TrayIconClick() {
  if (isVisible() && !isMinimized() && isActiveWindow())
    hide();
  else
    TrayShowClick();
}

void TForm1::TrayShowClick() {
  if (isMinimized())
    showNormal();
  else
    show();
  raise();
  activateWindow();
}

void TForm1::TrayQuitClick() {
  FQuitting = true;
  close();
  // a window already in the tray, or a panel still up, would keep the loop running
  QCoreApplication::quit();
}

void TForm1::WatchCaptured(const std::string& Title) {
  if (const auto Notice = FWatchTray->CaptureNotice(Title, GetTickCount()))
    FTrayIcon->Notify(QString::fromUtf8(Notice->c_str()));
}

void TForm1::closeEvent(QCloseEvent* E) {
  // a signal or the session's end must end the program, not hide it from the logout
  const bool Quitting =
      FQuitting || ClosingOnTerminationSignal(this) || (qGuiApp && qGuiApp->isSavingSession());
  if (FWatchTray->CloseRequested(FTrayIcon->InTray(), Quitting) == TCloseAction::KeepInTray) {
    E->ignore();
    hide();
    return;
  }
  const bool InTheTray = !isVisible();
  QMainWindow::closeEvent(E);
  // Closing a window that is not shown is no last window closing: the loop would go on
  // with nothing on the screen, past a logout's SIGTERM.
  if (E->isAccepted() && InTheTray) QCoreApplication::quit();
}

// Builds the tray icon and its menu, and hands what the user does with them to the window.
#include "app/qt/watch_tray_icon.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QSystemTrayIcon>

#include "app/qt/desktop_notice.h"
#include "app/qt/watch_tray_icons.h"

TWatchTrayIcon::TWatchTrayIcon(TWatchTrayHandlers Handlers, QObject* Parent)
    : QObject(Parent),
      FHandlers(std::move(Handlers)),
      FOnIcon(WatchTrayIcon(true)),
      FOffIcon(WatchTrayIcon(false)) {
  Icon = new QSystemTrayIcon(this);
  // a menu has no parent widget to live in; the icon's owner frees it
  Menu = new QMenu();
  WatchAction = Menu->addAction(QString::fromUtf8("監視貼り付け"));
  WatchAction->setCheckable(true);
  ShowAction = Menu->addAction(QString::fromUtf8("表示"));
  Menu->addSeparator();
  QuitAction = Menu->addAction(QString::fromUtf8("終了"));
  Icon->setContextMenu(Menu);

  // triggered, not toggled: only the user's choice goes back to the check box
  connect(WatchAction, &QAction::triggered, this, [this](bool On) {
    if (FHandlers.WatchToggled) FHandlers.WatchToggled(On);
  });
  connect(ShowAction, &QAction::triggered, this, [this] {
    if (FHandlers.ShowWindow) FHandlers.ShowWindow();
  });
  connect(QuitAction, &QAction::triggered, this, [this] {
    if (FHandlers.Quit) FHandlers.Quit();
  });
  connect(Icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason R) {
    if (R == QSystemTrayIcon::Trigger && FHandlers.Clicked) FHandlers.Clicked();
  });

  FNotice = new TDesktopNotice(
      [this](const QString& Summary) {
        // no notification service: the tray's own message, where there is a tray
        if (InTray()) Icon->showMessage(QString::fromUtf8("Zorvane"), Summary);
      },
      this);
  SetWatching(false, QString::fromUtf8("Zorvane"));
}

TWatchTrayIcon::~TWatchTrayIcon() {
  Icon->hide();
  delete Menu;
}

void TWatchTrayIcon::Show() {
  // no desktop at all (tests, a run without a screen): nothing to put an icon into
  const QString Platform = QGuiApplication::platformName();
  if (Platform == "offscreen" || Platform == "minimal") return;
  Icon->show();
}

bool TWatchTrayIcon::InTray() const {
  return Icon->isVisible() && QSystemTrayIcon::isSystemTrayAvailable();
}

void TWatchTrayIcon::SetWatching(bool On, const QString& ToolTip) {
  Icon->setIcon(On ? FOnIcon : FOffIcon);
  Icon->setToolTip(ToolTip);
  WatchAction->setChecked(On);
}

void TWatchTrayIcon::Notify(const QString& Title) {
  // a page whose first line is blank still says where the notice comes from
  FNotice->Show(Title.trimmed().isEmpty() ? QString::fromUtf8("Zorvane") : Title);
}

// The clipboard watch's icon in the system tray: its state in sight, its menu and its notices.
#pragma once

#include <QIcon>
#include <QObject>
#include <QString>
#include <functional>

class QAction;
class QMenu;
class QSystemTrayIcon;
class TDesktopNotice;

struct TWatchTrayHandlers {
  std::function<void(bool On)> WatchToggled;  // "監視貼り付け" chosen in the menu
  std::function<void()> Clicked;              // the icon itself, with the left button
  std::function<void()> ShowWindow;           // "表示"
  std::function<void()> Quit;                 // "終了"
};

class TWatchTrayIcon : public QObject {
 public:
  TWatchTrayIcon(TWatchTrayHandlers Handlers, QObject* Parent);
  ~TWatchTrayIcon() override;
  TWatchTrayIcon(const TWatchTrayIcon&) = delete;
  TWatchTrayIcon& operator=(const TWatchTrayIcon&) = delete;

  // Puts the icon up; it sits in the tray whenever the desktop has one, now or later, and
  // shows nothing and says nothing while it has none.
  void Show();
  // The icon is up and a tray holds it: a hidden window can be brought back from it.
  bool InTray() const;
  // The picture, tooltip and menu check mark of the watch being on or off.
  void SetWatching(bool On, const QString& ToolTip);
  // A notice with Title only.
  void Notify(const QString& Title);

  QSystemTrayIcon* Icon;
  QMenu* Menu;
  QAction* WatchAction;  // "監視貼り付け"
  QAction* ShowAction;   // "表示"
  QAction* QuitAction;   // "終了"

 private:
  TWatchTrayHandlers FHandlers;
  QIcon FOnIcon, FOffIcon;  // painted once
  TDesktopNotice* FNotice;
};

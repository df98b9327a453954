// A notice on the desktop through its notification service (org.freedesktop.Notifications).
#pragma once

#include <QObject>
#include <QString>
#include <functional>

class TDesktopNotice : public QObject {
 public:
  // Fallback shows the notice another way when the desktop has no notification service.
  TDesktopNotice(std::function<void(const QString& Summary)> Fallback, QObject* Parent);

  // Shows Summary, and nothing more, as Zorvane's notice; a newer one replaces the last.
  // The call does not wait for the service.
  void Show(const QString& Summary);

 private:
  std::function<void(const QString&)> FFallback;
  uint FLastId = 0;  // the service's number of our last notice
};

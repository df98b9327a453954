// Sends the notices over the session bus, without waiting for the answer.
#include "app/qt/desktop_notice.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace {
const char* const kService = "org.freedesktop.Notifications";
const char* const kPath = "/org/freedesktop/Notifications";
}  // namespace

TDesktopNotice::TDesktopNotice(std::function<void(const QString&)> Fallback, QObject* Parent)
    : QObject(Parent), FFallback(std::move(Fallback)) {}

void TDesktopNotice::Show(const QString& Summary) {
  QDBusConnection Bus = QDBusConnection::sessionBus();
  if (!Bus.isConnected()) {
    if (FFallback) FFallback(Summary);
    return;
  }
  QDBusMessage Call = QDBusMessage::createMethodCall(kService, kPath, kService, "Notify");
  QVariantMap Hints;
  Hints.insert("urgency", QVariant::fromValue<uchar>(0));  // low: a capture is routine
  // The summary is plain text by the protocol; the body, which services read as markup,
  // stays empty, so no text of the page can arrange the notice.
  Call << QString("Zorvane") << FLastId << QString() << Summary << QString() << QStringList()
       << Hints << int(-1);
  auto* Watcher = new QDBusPendingCallWatcher(Bus.asyncCall(Call), this);
  connect(Watcher, &QDBusPendingCallWatcher::finished, this,
          [this, Summary](QDBusPendingCallWatcher* W) {
            W->deleteLater();
            QDBusPendingReply<uint> Reply = *W;
            if (Reply.isError()) {
              FLastId = 0;
              if (FFallback) FFallback(Summary);
              return;
            }
            FLastId = Reply.value();
          });
}

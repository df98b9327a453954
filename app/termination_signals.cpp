// The signals reach the event loop through a self-pipe watched by a socket notifier.
#include "app/termination_signals.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>
#include <cerrno>
#include <csignal>

namespace {
int SignalPipe[2] = {-1, -1};
const char* const kClosingProperty = "zorvaneClosingOnSignal";

void OnSignal(int Signal) {
  const int Saved = errno;
  char B = static_cast<char>(Signal);
  [[maybe_unused]] ssize_t W = write(SignalPipe[1], &B, 1);
  errno = Saved;
}
}  // namespace

void CloseOnTerminationSignals(QWidget* Window) {
  static QPointer<QSocketNotifier> Current;
  if (SignalPipe[0] < 0 &&
      socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, SignalPipe) != 0)
    return;
  delete Current;  // one window at a time hears the signals
  auto* Notifier = new QSocketNotifier(SignalPipe[0], QSocketNotifier::Read, Window);
  Current = Notifier;
  QPointer<QWidget> Target(Window);
  QObject::connect(Notifier, &QSocketNotifier::activated, Window, [Target] {
    char Buf[16];
    while (read(SignalPipe[0], Buf, sizeof Buf) > 0) {
    }
    if (Target) Target->setProperty(kClosingProperty, true);
    // a modal box runs its own loop; end it first so the close reaches the main loop
    for (int Guard = 0; Guard < 32; ++Guard) {
      QWidget* Modal = QApplication::activeModalWidget();
      if (!Modal || Modal == Target) break;
      Modal->close();
      if (QApplication::activeModalWidget() == Modal) Modal->hide();
    }
    QTimer::singleShot(0, Target, [Target] {
      if (Target) Target->close();
    });
  });
  struct sigaction Action {};
  Action.sa_handler = OnSignal;
  sigemptyset(&Action.sa_mask);
  Action.sa_flags = SA_RESTART;
  for (int S : {SIGTERM, SIGINT, SIGHUP}) sigaction(S, &Action, nullptr);
}

bool ClosingOnTerminationSignal(const QWidget* Window) {
  return Window && Window->property(kClosingProperty).toBool();
}

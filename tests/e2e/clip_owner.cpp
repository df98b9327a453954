// A clipboard owner for the end-to-end tests, standing in for other desktop programs:
//   secret TEXT    a password manager's copy, marked secret, served until SIGTERM
//   manager TEXT   copies TEXT, then acts as a clipboard manager: it remembers the last text
//                  anyone copied and puts it back whenever the clipboard is emptied
//   stall TEXT     copies TEXT and then never answers a request for it
//   twice TEXT MS SECOND
//                  copies TEXT, then MS milliseconds later (from a timer, without any input
//                  event in between, as a script or an auto-copy does) copies SECOND from the
//                  same window; prints "second" once that copy is in place
// Prints "ready" once it owns the clipboard; the manager prints "refill" at every refill.
#include <unistd.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTimer>
#include <csignal>
#include <cstdlib>
#include <cstdio>

namespace {
volatile std::sig_atomic_t Stop = 0;
}

int main(int argc, char** argv) {
  const bool Twice = argc == 5 && QByteArray(argv[1]) == "twice";
  if (argc != 3 && !Twice) {
    std::fprintf(stderr, "usage: %s secret|manager|stall TEXT | twice TEXT MS SECOND\n", argv[0]);
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "xcb");
  QGuiApplication App(argc, argv);
  std::signal(SIGTERM, [](int) { Stop = 1; });
  const QString Mode = QString::fromUtf8(argv[1]);
  QString Last = QString::fromUtf8(argv[2]);
  QClipboard* Board = QGuiApplication::clipboard();

  if (Mode == "manager") {
    // listening before the first copy, so no emptying goes unseen
    QObject::connect(Board, &QClipboard::dataChanged, [&] {
      const QMimeData* Now = Board->mimeData();
      if (Now && Now->hasText() && !Now->text().isEmpty()) {
        Last = Now->text();
        return;
      }
      QTimer::singleShot(30, [&] {
        const QMimeData* Still = Board->mimeData();
        if (Still && Still->hasText()) return;
        Board->setText(Last);
        std::printf("refill\n");
        std::fflush(stdout);
      });
    });
  }
  auto* Data = new QMimeData;
  Data->setText(Last);
  if (Mode == "secret") Data->setData("x-kde-passwordManagerHint", "secret");
  Board->setMimeData(Data);  // waits for the X server, so the ownership is in place
  // the staller answers nothing at all, not even requests that come in right away
  if (Mode != "stall") App.processEvents();
  std::printf("ready\n");
  std::fflush(stdout);

  if (Twice) {
    const QString Second = QString::fromUtf8(argv[4]);
    QTimer::singleShot(std::atoi(argv[3]), [&, Second] {
      auto* Next = new QMimeData;
      Next->setText(Second);
      Board->setMimeData(Next);
      std::printf("second\n");
      std::fflush(stdout);
    });
  }
  if (Mode == "stall") {
    while (!Stop) pause();  // owns the clipboard and answers nobody
    return 0;
  }
  QTimer Poll;
  QObject::connect(&Poll, &QTimer::timeout, [&] {
    if (Stop) App.quit();
  });
  Poll.start(50);
  return App.exec();
}

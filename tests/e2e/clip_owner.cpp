// A clipboard owner for the end-to-end tests, standing in for other desktop programs:
//   secret TEXT    a password manager's copy, marked secret, served until SIGTERM
//   manager TEXT   copies TEXT, then acts as a clipboard manager: it remembers the last text
//                  anyone copied and puts it back whenever nobody owns the clipboard
//   stall TEXT     copies TEXT and then never answers a request for it
//   twice TEXT MS SECOND
//                  copies TEXT, then MS milliseconds later (from a timer, without any input
//                  event in between, as a script or an auto-copy does) copies SECOND from the
//                  same window; prints "second" once that copy is in place
// Prints "ready" once it owns the clipboard; the manager prints "refill" at every refill.
#include <unistd.h>

#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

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

  QTimer Watch;
  if (Mode == "manager") {
    // listening before the first copy, so no copy goes unseen
    QObject::connect(Board, &QClipboard::dataChanged, [&] {
      const QMimeData* Now = Board->mimeData();
      if (Now && Now->hasText() && !Now->text().isEmpty()) Last = Now->text();
    });
    // An emptying dated with the owner's own time does not tell a Qt owner it lost the
    // clipboard, so the manager asks the X server who owns it.
    auto* X = App.nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* C = X ? X->connection() : nullptr;
    xcb_atom_t Clipboard = XCB_ATOM_NONE;
    if (C) {
      xcb_intern_atom_reply_t* R =
          xcb_intern_atom_reply(C, xcb_intern_atom(C, 0, 9, "CLIPBOARD"), nullptr);
      if (R) Clipboard = R->atom;
      std::free(R);
    }
    QObject::connect(&Watch, &QTimer::timeout, [&, C, Clipboard] {
      if (!C) return;
      xcb_get_selection_owner_reply_t* R =
          xcb_get_selection_owner_reply(C, xcb_get_selection_owner(C, Clipboard), nullptr);
      const bool Empty = R && R->owner == XCB_NONE;
      std::free(R);
      if (!Empty) return;
      Board->setText(Last);
      std::printf("refill\n");
      std::fflush(stdout);
    });
    Watch.start(30);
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

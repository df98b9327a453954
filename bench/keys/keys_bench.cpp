// Key to pixels on the offscreen Qt platform: a typed character (the key event in, its glyph
// painted and shown) and a held Down key scrolling through a long page, in the editor and in
// QPlainTextEdit fed the same key events in the same run; prints the ratios, and the slowest
// single repeat against the 33 ms between repeats at 30 a second. Then typing into the middle of
// a 100 MB page without and with a screen reader listening (accessibility on, every event
// taken by a handler), in the same run.
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "editor/editor_strings.h"
#include "platform/codepage.h"
#include "platform/qt/qt_font.h"
#include "platform/qt/qt_window.h"

namespace {

using Clock = std::chrono::steady_clock;

struct TTiming {
  double Best = 0;     // microseconds per call in the least disturbed round
  double Slowest = 0;  // microseconds of the slowest single call in any round
};

// Rounds of Calls calls of Fn, each call timed: the machine is shared, so the best round is
// the fair figure, and the slowest call says whether a 30-per-second repeat keeps up.
TTiming Time(const std::function<void()>& Fn, int Calls, int Rounds) {
  TTiming T;
  T.Best = 1e18;
  for (int R = 0; R < Rounds; ++R) {
    double Sum = 0;
    for (int I = 0; I < Calls; ++I) {
      const auto T0 = Clock::now();
      Fn();
      const double Us = std::chrono::duration<double, std::micro>(Clock::now() - T0).count();
      Sum += Us;
      T.Slowest = std::max(T.Slowest, Us);
    }
    T.Best = std::min(T.Best, Sum / Calls);
  }
  return T;
}

// Paints and shows what the last key event left marked, in each widget: the real way from
// a key to the screen, where each editor repaints only what it changed.
void Show() { QApplication::processEvents(); }

// What a screen reader takes: the events are counted, as a bridge would pass them on.
long long AccessibleEvents = 0;
void CountEvent(QAccessibleEvent*) { ++AccessibleEvents; }
// Accessibility on or off as a client that starts or stops listening switches it.
void SetAccessibility(bool On) {
  if (QPlatformAccessibility* A = QGuiApplicationPrivate::platformIntegration()->accessibility())
    A->setActive(On);
}

void Press(QWidget* W, int Key, const QString& Text, bool Repeat) {
  QKeyEvent E(QEvent::KeyPress, Key, Qt::NoModifier, Text, Repeat);
  QApplication::sendEvent(W, &E);
}

// A long page of short notes, ASCII and Japanese.
std::string LongPage(int Lines) {
  std::string Utf8;
  for (int I = 0; I < Lines; ++I)
    Utf8 += std::to_string(I) + " メモ: the quick brown fox 漢字とかな\r\n";
  return Utf8ToCp932(Utf8);
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication App(argc, argv);

  // Our editor as the main window has it.
  TEditor E;
  QWidget* W = AttachQtWindow(E);
  W->resize(601, 281);
  TFont F = E.Font();
  F.SetName("FixedSys");
  F.SetHeight(-15);
  F.SetColor(clBlack);
  E.SetFont(F);
  E.SetScrollBars(ssVertical);
  E.SetRetMark(true);
  E.SetEofMark(true);
  E.SetWordWrap(true);
  E.SetWrapByte(63);
  W->show();
  W->activateWindow();
  W->setFocus();

  QPlainTextEdit Peer;
  Peer.setFont(ToQFont(F));
  Peer.resize(601, 281);
  Peer.show();
  QApplication::processEvents();
  // The editor keeps the view on its caret only while it has the focus, as in the window.
  W->activateWindow();
  W->setFocus();
  QApplication::processEvents();
  if (!W->hasFocus()) {
    std::fprintf(stderr, "the editor did not get the focus\n");
    return 1;
  }

  constexpr int Calls = 40, Rounds = 15;
  // ---- typing: one character per key event, shown before the next ----
  E.Lines().SetText("\r\n");
  Peer.setPlainText(QString());
  const TTiming OursType = Time(
      [&] {
        Press(W, Qt::Key_X, "x", false);
        Show();
      },
      Calls, Rounds);
  const TTiming PeerType = Time(
      [&] {
        Press(&Peer, Qt::Key_X, "x", false);
        Show();
      },
      Calls, Rounds);

  // ---- a held Down key through a long page ----
  const int Lines = 3000;
  const std::string Page = LongPage(Lines);
  E.Lines().SetText(Page);
  Peer.setPlainText(QString::fromUtf8(Cp932ToUtf8(Page).c_str()));
  E.SetSelStart(0);
  Peer.moveCursor(QTextCursor::Start);
  QApplication::processEvents();
  const TTiming OursDown = Time(
      [&] {
        Press(W, Qt::Key_Down, QString(), true);
        Show();
      },
      Calls, Rounds);
  const int OursRows = E.CaretRow();
  const int OursTop = E.TopRow();
  const TTiming PeerDown = Time(
      [&] {
        Press(&Peer, Qt::Key_Down, QString(), true);
        Show();
      },
      Calls, Rounds);
  const int PeerRows = Peer.textCursor().blockNumber();

  const double Budget = 1e6 / 30;
  std::printf("%d key events per figure, best of %d rounds\n", Calls, Rounds);
  std::printf(
      "typed character, key to pixels:  ours %8.1f us   QPlainTextEdit %8.1f us   ours/peer "
      "%.2f\n",
      OursType.Best, PeerType.Best, OursType.Best / PeerType.Best);
  std::printf(
      "held Down (repeats), key to pixels: ours %8.1f us   QPlainTextEdit %8.1f us   ours/peer "
      "%.2f\n",
      OursDown.Best, PeerDown.Best, OursDown.Best / PeerDown.Best);
  std::printf(
      "rows travelled by %d repeats: ours %d, the view following to row %d (two a repeat at "
      "the window's edge), QPlainTextEdit %d\n",
      Calls * Rounds, OursRows, OursTop, PeerRows);
  std::printf(
      "slowest single repeat: ours %.1f us, QPlainTextEdit %.1f us; a repeat every %.0f us at "
      "30 a second: ours uses %.1f%% of it at worst, QPlainTextEdit %.1f%%\n",
      OursDown.Slowest, PeerDown.Slowest, Budget, 100 * OursDown.Slowest / Budget,
      100 * PeerDown.Slowest / Budget);

  // ---- typing into the middle of a 100 MB page: nobody listening, then a screen reader ----
  {
    const std::string Big = LongPage(2'000'000);
    E.Lines().SetText(Big);
    E.SetSelStart(static_cast<int>(Big.size() / 2));
    QApplication::processEvents();
    auto TypeX = [&] {
      Press(W, Qt::Key_X, "x", false);
      Show();
    };
    const TTiming Quiet = Time(TypeX, Calls, Rounds);
    QAccessible::installUpdateHandler(&CountEvent);
    SetAccessibility(true);
    QAccessibleInterface* Iface = QAccessible::queryAccessibleInterface(W);
    // the reader asks where the caret is once: the one walk from the start of the page
    const auto T0 = Clock::now();
    const int Caret =
        Iface && Iface->textInterface() ? Iface->textInterface()->cursorPosition() : -1;
    const double FirstAsk = std::chrono::duration<double, std::milli>(Clock::now() - T0).count();
    const TTiming Listened = Time(TypeX, Calls, Rounds);
    SetAccessibility(false);
    QAccessible::installUpdateHandler(nullptr);
    std::printf(
        "typed character in a %.0f MB page, key to pixels: nobody listening %8.1f us   a "
        "screen reader listening %8.1f us   listening/not %.2f\n",
        Big.size() / 1e6, Quiet.Best, Listened.Best, Listened.Best / Quiet.Best);
    std::printf(
        "the reader's first question for the caret (offset %d): %.1f ms; %lld events taken while "
        "typing\n",
        Caret, FirstAsk, AccessibleEvents);
  }
  return 0;
}

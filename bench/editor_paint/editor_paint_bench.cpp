// Times a full repaint and a one-row scroll of a 601 x 281 editor page of mixed ASCII and
// double-byte text on the offscreen Qt platform, beside QPlainTextEdit painting the same rows
// in the same font and size, and prints the ratios.
#include <QApplication>
#include <QPlainTextEdit>
#include <QScrollBar>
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

// Microseconds per call of Fn: the best of Rounds rounds of Calls calls. The machine is shared,
// so the best round is the one least disturbed by others.
double Measure(const std::function<void()>& Fn, int Calls = 40, int Rounds = 15) {
  for (int I = 0; I < 5; ++I) Fn();
  std::vector<double> Per;
  for (int R = 0; R < Rounds; ++R) {
    const auto T0 = Clock::now();
    for (int I = 0; I < Calls; ++I) Fn();
    const auto T1 = Clock::now();
    Per.push_back(std::chrono::duration<double, std::micro>(T1 - T0).count() / Calls);
  }
  return *std::min_element(Per.begin(), Per.end());
}

// A page of notes: Japanese sentences with ASCII words, numbers and punctuation.
std::string PageText() {
  const char* Pieces[] = {
      "2026年12月16日 Zorvane memo: ",         "クリップボードの文字列を collect する。",
      "The quick brown fox jumps 123 times. ", "漢字とひらがなとカタカナ、ASCII mixed text. ",
      "ｈａｌｆ ﾊﾝｶｸ and full-width ＡＢＣ。", "printf(\"%d\\n\", value); // コメント ",
  };
  std::string Utf8;
  for (int Line = 0; Line < 40; ++Line) {
    for (int K = 0; K < 3; ++K) Utf8 += Pieces[(Line * 3 + K) % 6];
    Utf8 += "\r\n";
  }
  return Utf8ToCp932(Utf8);
}

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication App(argc, argv);

  // Our editor, set up as the main window's memo1.
  TEditor E;
  QWidget* W = AttachQtWindow(E);
  W->resize(601, 281);
  W->show();
  TFont F = E.Font();
  F.SetName("FixedSys");
  F.SetHeight(-15);
  F.SetColor(clBlack);
  E.SetFont(F);
  E.SetScrollBars(ssVertical);
  E.SetRetMark(true);
  E.SetRetMarkColor(clBlue);
  E.SetEofMark(true);
  E.SetEofMarkColor(clBlue);
  E.SetWordWrap(true);
  E.SetWrapByte(63);
  E.Lines().SetText(PageText());
  QApplication::processEvents();
  int Drawn = 0;
  E.OnDrawLine = [&Drawn](TObject*, std::string, int, int, int, TRect) { ++Drawn; };

  // The peer: the same rows in the same face, cell size and widget size.
  QPlainTextEdit Peer;
  QString Rows;
  for (int I = 0; I < E.RowCount(); ++I) {
    if (I) Rows += '\n';
    Rows += QString::fromUtf8(Cp932ToUtf8(E.RowText(I)).c_str());
  }
  Peer.setFont(ToQFont(F));
  Peer.setLineWrapMode(QPlainTextEdit::NoWrap);
  Peer.setPlainText(Rows);
  Peer.resize(601, 281);
  Peer.show();
  QApplication::processEvents();

  const int Visible = E.RowsPerPage();
  // Shown means the text area's pixels brought to the widget, as the peer's viewport repaint
  // does; the border and the scroll bar are left out on both sides.
  const QRect Client = QtWindowOf(E)->ClientArea();
  std::printf("page: %d rows of %d, %d x %d pixel cells, %d rows fully visible\n", E.RowCount(),
              E.WrapByte(), E.CharWidth(), E.CharHeight(), Visible);

  // Full repaint into the window's image, and then shown on the widget.
  const double OursPaint = Measure([&] {
    E.Invalidate();
    E.Update();
  });
  const double OursFull = Measure([&] {
    E.Invalidate();
    E.Update();
    W->repaint(Client);
  });
  const double PeerFull = Measure([&] { Peer.viewport()->repaint(); });

  // One-row scrolls, down and back up.
  Drawn = 0;
  E.SetTopRow(1);
  const int DrawnDown = Drawn;
  Drawn = 0;
  E.SetTopRow(0);
  const int DrawnUp = Drawn;
  bool Down = true;
  const double OursScroll = Measure([&] {
    E.SetTopRow(Down ? 1 : 0);
    Down = !Down;
  });
  Down = true;
  const double OursScrollShown = Measure([&] {
    E.SetTopRow(Down ? 1 : 0);
    Down = !Down;
    W->repaint(Client);
  });
  QScrollBar* Bar = Peer.verticalScrollBar();
  Down = true;
  const double PeerScroll = Measure([&] {
    Bar->setValue(Down ? 1 : 0);
    Down = !Down;
    Peer.viewport()->repaint();
  });

  const double Blit = Measure([&] { W->repaint(Client); });
  // The same scroll without a scroll bar: how much of it is the bar's own repaint.
  E.SetScrollBars(ssNone);
  QApplication::processEvents();
  const QRect Bare = QtWindowOf(E)->ClientArea();
  Down = true;
  const double BareScroll = Measure([&] {
    E.SetTopRow(Down ? 1 : 0);
    Down = !Down;
    W->repaint(Bare);
  });

  std::printf("full repaint, painted into the image:   ours %8.1f us\n", OursPaint);
  std::printf(
      "full repaint, painted and shown:        ours %8.1f us   QPlainTextEdit %8.1f us"
      "   ours/peer %.2f\n",
      OursFull, PeerFull, OursFull / PeerFull);
  std::printf("one-row scroll, painted into the image: ours %8.1f us   scroll/full %.3f\n",
              OursScroll, OursScroll / OursPaint);
  std::printf(
      "one-row scroll, painted and shown:      ours %8.1f us   QPlainTextEdit %8.1f us"
      "   scroll/full %.3f   ours/peer %.2f\n",
      OursScrollShown, PeerScroll, OursScrollShown / OursFull, OursScrollShown / PeerScroll);
  std::printf(
      "one-row scroll, painted and shown, no scroll bar: ours %8.1f us   scroll/full %.3f\n",
      BareScroll, BareScroll / OursFull);
  std::printf("showing the text area's image alone (widget repaint): %8.1f us\n", Blit);
  std::printf(
      "rows drawn by a one-row scroll: %d scrolling down (the 15 uncovered pixel rows "
      "meet %d row bands), %d scrolling up; a full repaint draws %d\n",
      DrawnDown, DrawnDown, DrawnUp, Visible + 1);
  return 0;
}

// The Qt window: paints into its image at once, scrolls pixels, counts caret hides, and
// turns Qt's events into the control's messages.
#include "platform/qt/qt_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWidget>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/codepage.h"
#include "platform/error_box.h"
#include "platform/exception.h"
#include "qt_test_support.h"

namespace {

// Paints horizontal stripes that depend on Offset, so a scroll can be compared with a full
// repaint of the new state; logs the messages it gets.
class TStripes : public TPaintRecorder {
 public:
  // Shifts the colour of every 10-pixel stripe, so after a change the next paint differs from the
  // image.
  int Offset = 0;  // in stripes of 10 pixels
  // The position the control sets on the vertical bar after each line-down.
  int Top = 3;     // what the vertical bar shows
  std::vector<std::string> Log;
  // Returned from WMImeResult; the tests expect true to make the window also send the result bytes
  // as characters, and false to drop them.
  bool ImeAnswer = true;
  // Makes WMKeyDown throw before logging, so a failed key leaves no KeyDown entry.
  bool ThrowOnKey = false;
  bool WantTab = true;
  bool WantReturn = false;

  // Index is wrapped so negative offsets still land in 0..5: -1 % 6 is -1, plus 6 is 5, so
  // clFuchsia.
  static TColor StripeColor(int Index) {
    static const TColor Colors[] = {clRed, clGreen, clBlue, clYellow, clAqua, clFuchsia};
    return Colors[((Index % 6) + 6) % 6];
  }
  // The base handler runs first so the control's own size handling still happens, then the size is
  // logged.
  void WMSize(int W, int H) override {
    TCustomControl::WMSize(W, H);
    Log.push_back("Size " + std::to_string(W) + "x" + std::to_string(H));
  }
  void WMSetFocus() override { Log.push_back("SetFocus"); }
  void WMKillFocus() override { Log.push_back("KillFocus"); }
  void WMKeyDown(int Key, int Shift, bool Repeat) override {
    if (ThrowOnKey) throw Exception("key failed");
    // Shift is logged as the raw mask; the tests expect 1 for Shift, 2 for Alt, 4 for Control and
    // 8 for a held left button.
    Log.push_back("KeyDown " + std::to_string(Key) + " " + std::to_string(Shift) +
                  (Repeat ? " repeat" : ""));
  }
  void WMKeyUp(int Key, int Shift) override {
    Log.push_back("KeyUp " + std::to_string(Key) + " " + std::to_string(Shift));
  }
  // One byte per call; a double-byte character arrives as two calls.
  void WMChar(unsigned char B, int /*Shift*/) override {
    Log.push_back("Char " + std::to_string(B));
  }
  // Bytes holds the whole committed text in CP932.
  bool WMImeResult(const std::string& Bytes) override {
    Log.push_back("Ime " + Bytes);
    return ImeAnswer;
  }
  void WMLButtonDown(int X, int Y, int Shift, bool Double) override {
    Log.push_back("Down " + std::to_string(X) + "," + std::to_string(Y) + " " +
                  std::to_string(Shift) + (Double ? " double" : ""));
  }
  void WMMouseMove(int X, int Y, int Shift) override {
    Log.push_back("Move " + std::to_string(X) + "," + std::to_string(Y) + " " +
                  std::to_string(Shift));
  }
  void WMLButtonUp(int X, int Y, int Shift) override {
    Log.push_back("Up " + std::to_string(X) + "," + std::to_string(Y) + " " +
                  std::to_string(Shift));
  }
  // dlgcWantTab lets Tab reach the control; dlgcWantAllKeys lets Return reach it inside a dialog.
  int WMGetDlgCode() override {
    return (WantTab ? dlgcWantTab : 0) | (WantReturn ? dlgcWantAllKeys : 0);
  }
  // Only a line-down answers by moving the bar, one step further each time; other codes leave the
  // bar as the control last set it.
  void WMVScroll(int Code, int Pos) override {
    Log.push_back("VScroll " + std::to_string(Code) + " " + std::to_string(Pos));
    if (Code == scLineDown) Backend()->SetScrollBar(sbVertical, 0, 20, 10, ++Top, true);
  }

 protected:
  // Fills whole 10-pixel stripes over the client area; the paint clip keeps the change to the
  // marked region.
  void Paint() override {
    Paints.push_back(Canvas().ClipRect);
    for (int Y = 0; Y < Height(); Y += 10) {
      Canvas().Brush.Color = StripeColor(Y / 10 + Offset);
      Canvas().FillRect(Rect(0, Y, Width(), Y + 10));
    }
  }
};

class QtWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Control = std::make_unique<TStripes>();
    // AttachQtWindow creates the widget for the control; QtWindowOf gives the backend the tests
    // drive directly.
    Widget = AttachQtWindow(*Control);
    Window = QtWindowOf(*Control);
    Widget->resize(120, 80);
    Widget->show();
    // Lets the show and resize events run so the first size message and paint happen before the
    // logs are cleared.
    QApplication::processEvents();
    // Paints anything still marked, so each test starts from a fully painted image with no pending
    // mark and empty logs.
    Window->Update();
    Control->Paints.clear();
    Control->Log.clear();
  }
  // A test may install an error box handler; dropping it keeps it from reaching the next test.
  void TearDown() override { SetErrorBoxHandler(nullptr); }

  // The image a full repaint of the present state gives.
  QImage FullPaint() {
    QImage Saved = Window->Image().copy();
    // Marks the whole client and paints it now; the copy is the reference a scroll must match
    // pixel for pixel.
    Control->Invalidate();
    Control->Update();
    QImage Full = Window->Image().copy();
    return Full;
  }
  // sendEvent delivers at once, so the log can be checked right after.
  void Send(QEvent* E) { QApplication::sendEvent(Widget, E); }

  // Destroying the control takes its widget along, so Widget is never deleted separately.
  std::unique_ptr<TStripes> Control;
  QWidget* Widget = nullptr;
  TQtWindowBackend* Window = nullptr;
};

TEST_F(QtWindowTest, SizeMessageCarriesTheWindowSize) {
  Widget->resize(150, 90);
  QApplication::processEvents();
  ASSERT_FALSE(Control->Log.empty());
  EXPECT_EQ(Control->Log.back(), "Size 150x90");
  EXPECT_EQ(Window->Image().size(), QSize(150, 90));
  // With a border and a vertical bar the image is the client area inside them.
  Window->SetStyle(bsSingle, ssVertical);
  const int Ext = Window->SystemMetric(smCxVScroll);
  EXPECT_GT(Ext, 0);
  EXPECT_EQ(Window->Image().size(), QSize(150 - 4 - Ext, 90 - 4));
  EXPECT_TRUE(Window->ScrollBar(sbVertical)->isVisible());
  EXPECT_FALSE(Window->ScrollBar(sbHorizontal)->isVisible());
}

TEST_F(QtWindowTest, InvalidateMarksWithoutErasingAndUpdatePaintsOnlyTheMark) {
  const QImage Before = Window->Image().copy();
  Control->Offset = 1;  // the next paint draws other colours
  // Right and bottom are exclusive, matching the Inside test below: columns 10..29, rows 12..24.
  Control->InvalidateRect(Rect(10, 12, 30, 25));
  EXPECT_EQ(Window->Image(), Before);  // nothing erased or painted yet
  EXPECT_TRUE(Control->Paints.empty());
  Control->Update();
  ASSERT_EQ(Control->Paints.size(), 1u);
  // The clip of the single paint is exactly the marked rectangle.
  EXPECT_EQ(Control->Paints[0], Rect(10, 12, 30, 25));
  const QImage& After = Window->Image();
  for (int Y = 0; Y < After.height(); ++Y)
    for (int X = 0; X < After.width(); ++X) {
      const bool Inside = X >= 10 && X < 30 && Y >= 12 && Y < 25;
      // Inside the mark the stripe under offset 1, so row 12 gives index 2, clBlue; outside, the
      // pixel from before.
      const QRgb Want = Inside ? Rgb(TStripes::StripeColor(Y / 10 + 1)) : Before.pixel(X, Y);
      ASSERT_EQ(After.pixel(X, Y), Want) << X << "," << Y;
    }
  // The mark was consumed by the first paint.
  Control->Update();  // nothing left to paint
  EXPECT_EQ(Control->Paints.size(), 1u);
}

TEST_F(QtWindowTest, ScrollMovesPixelsAndPaintsTheUncoveredBandBeforeReturning) {
  struct TCase {
    int DY;
    TRect Clip;
    TRect Band;  // what must be painted
  } Cases[] = {
      {-20, TRect{}, Rect(0, 60, 120, 80)},               // up two stripes
      {10, TRect{}, Rect(0, 0, 120, 10)},                 // down one stripe
      {-10, Rect(0, 20, 120, 80), Rect(0, 70, 120, 80)},  // rows below 20 only
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.DY);
    // Offset moves against DY, one per 10 pixels: DY -20 adds 2, so a full repaint draws what the
    // scrolled image should show.
    Control->Offset -= C.DY / 10;
    Control->Paints.clear();
    const QImage Old = Window->Image().copy();
    // An empty TRect for the scroll rectangle and the clip covers the whole client area.
    Window->ScrollRect(0, C.DY, TRect{}, C.Clip);
    // Exactly one paint has run by the time ScrollRect returns, covering the uncovered band.
    ASSERT_EQ(Control->Paints.size(), 1u);
    EXPECT_EQ(Control->Paints[0], C.Band);
    const QImage Scrolled = Window->Image().copy();
    // With the clip starting at row 20, scrolling up 10 moves only rows 20..80 and uncovers
    // 70..80; rows above stay as they were.
    if (C.Clip != TRect{}) {
      // Above the clip nothing moved.
      EXPECT_EQ(Scrolled.copy(0, 0, 120, C.Clip.Top), Old.copy(0, 0, 120, C.Clip.Top));
    } else {
      // Without a clip the whole result must equal a full repaint of the new offset.
      EXPECT_EQ(Scrolled, FullPaint());
    }
  }
}

TEST_F(QtWindowTest, ScrollOutOfItsRectangleStaysInsideTheClip) {
  // A row tail moving left after a delete: pixels leave the scroll rectangle but not the clip.
  for (int X = 0; X < 120; X += 10) {
    Control->Canvas().Brush.Color = TStripes::StripeColor(X / 10);
    Control->Canvas().FillRect(Rect(X, 0, X + 10, 10));
  }
  const QImage Old = Window->Image().copy();
  // Columns 40..120 move 20 left into 20..100; the clip starting at 10 lets them land there, and
  // the uncovered 100..120 is painted.
  Window->ScrollRect(-20, 0, Rect(40, 0, 120, 10), Rect(10, 0, 120, 10));
  const QImage& New = Window->Image();
  EXPECT_EQ(New.pixel(25, 5), Old.pixel(45, 5));
  EXPECT_EQ(New.pixel(95, 5), Old.pixel(115, 5));
  EXPECT_EQ(New.pixel(5, 5), Old.pixel(5, 5));  // left of the clip: untouched
  ASSERT_EQ(Control->Paints.size(), 1u);
  EXPECT_EQ(Control->Paints[0], Rect(100, 0, 120, 10));
}

TEST_F(QtWindowTest, MarksWaitingInAScrolledAreaMoveWithIt) {
  // Rows 30..40 are marked; scrolling up 10 moves the mark to 20..30, painted before the uncovered
  // band 70..80.
  Control->InvalidateRect(Rect(0, 30, 120, 40));
  Window->ScrollRect(0, -10, TRect{}, TRect{});
  ASSERT_EQ(Control->Paints.size(), 2u);
  EXPECT_EQ(Control->Paints[0], Rect(0, 20, 120, 30));
  EXPECT_EQ(Control->Paints[1], Rect(0, 70, 120, 80));
}

TEST_F(QtWindowTest, RedrawOffHoldsPaintingBack) {
  // While redraw is off, marks are kept but nothing is painted; turning it on lets the next Update
  // paint the pending mark in one call.
  Window->SetRedraw(false);
  Control->Invalidate();
  Control->Update();
  EXPECT_TRUE(Control->Paints.empty());
  Window->SetRedraw(true);
  Control->Update();
  EXPECT_EQ(Control->Paints.size(), 1u);
}

TEST_F(QtWindowTest, CaretHidesNestLikeTheDesktopCaret) {
  EXPECT_FALSE(Window->CaretExists());
  Window->ShowCaret();  // no caret: nothing happens
  EXPECT_FALSE(Window->CaretShown());
  Window->CreateCaret(8, 2);
  EXPECT_TRUE(Window->CaretExists());
  EXPECT_FALSE(Window->CaretShown());  // a new caret starts hidden
  Window->ShowCaret();
  EXPECT_TRUE(Window->CaretShown());
  // Hide levels: after the first ShowCaret the level is 0; this second one changes nothing; two
  // hides make 2; one show brings 1, still hidden; the next show makes the caret visible.
  Window->ShowCaret();  // showing a shown caret does not bank a show
  Window->HideCaret();
  Window->HideCaret();
  Window->ShowCaret();
  EXPECT_FALSE(Window->CaretShown());
  EXPECT_EQ(Window->CaretHideLevel(), 1);
  Window->ShowCaret();
  EXPECT_TRUE(Window->CaretShown());
  Window->SetCaretPos(16, 13);
  EXPECT_EQ(Window->CaretRect(), QRect(16, 13, 8, 2));
  Window->DestroyCaret();
  EXPECT_FALSE(Window->CaretExists());
  Window->CreateCaret(2, 15);
  EXPECT_FALSE(Window->CaretShown());
  // The position set before DestroyCaret is kept; only the size is new.
  EXPECT_EQ(Window->CaretRect(), QRect(16, 13, 2, 15));
}

TEST_F(QtWindowTest, CaretIsDrawnInvertedOverTheImageOnly) {
  Window->CreateCaret(4, 6);
  Window->SetCaretPos(20, 3);
  Window->ShowCaret();
  // grab renders the widget as the user sees it, caret included.
  const QImage Shown = Widget->grab().toImage();
  const QRgb Under = Window->Image().pixel(21, 5);
  // Only RGB bits are compared; (21,5) lies inside the caret at 20..23 by 3..8 and is inverted,
  // (30,5) lies outside and is not.
  EXPECT_EQ(Shown.pixel(21, 5) & 0xFFFFFF, ~Under & 0xFFFFFF);
  EXPECT_EQ(Shown.pixel(30, 5) & 0xFFFFFF, Window->Image().pixel(30, 5) & 0xFFFFFF);
  EXPECT_EQ(Window->Image().pixel(21, 5), Under);  // the image never holds the caret
  Window->HideCaret();
  EXPECT_EQ(Widget->grab().toImage().pixel(21, 5) & 0xFFFFFF, Under & 0xFFFFFF);
}

TEST_F(QtWindowTest, ScrollBarsMapTheRangeAndReportUserMoves) {
  Window->SetStyle(bsNone, ssVertical);
  // Range 0..20 with a page of 10 puts the last page start at 20 - 10 + 1 = 11.
  Window->SetScrollBar(sbVertical, 0, 20, 10, 3, true);
  QScrollBar* Bar = Window->ScrollBar(sbVertical);
  EXPECT_EQ(Bar->minimum(), 0);
  EXPECT_EQ(Bar->maximum(), 11);  // the last page starts at 11
  EXPECT_EQ(Bar->pageStep(), 10);
  EXPECT_EQ(Bar->value(), 3);
  Control->Log.clear();
  Bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);  // the control follows
  Bar->triggerAction(QAbstractSlider::SliderPageStepAdd);    // the control ignores it
  Bar->triggerAction(QAbstractSlider::SliderToMinimum);
  Bar->setSliderDown(true);  // dragging the thumb reports its tracking position
  Bar->setSliderPosition(7);
  Bar->setSliderDown(false);
  // Each action reaches WMVScroll as one code with position 0; dragging sends its tracking
  // position 7; the release and the final code follow.
  EXPECT_EQ(Control->Log, (std::vector<std::string>{"VScroll 1 0", "VScroll 3 0", "VScroll 6 0",
                                                    "VScroll 5 7", "VScroll 4 4", "VScroll 8 0"}));
  // The line-down made the control set 4, and no later action kept the bar anywhere else.
  EXPECT_EQ(Bar->value(), 4);  // the thumb stands where the control put it
}

// Counts the paint events of one widget.
class TPaintCounter : public QObject {
 public:
  int Paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* E) override {
    Paints += E->type() == QEvent::Paint;
    // Returning false lets every paint still reach the bar.
    return false;
  }
};

TEST_F(QtWindowTest, ScrollBarRepaintsOnlyWhenItsThumbOrEndsChange) {
  Window->SetStyle(bsNone, ssVertical);
  QScrollBar* Bar = Window->ScrollBar(sbVertical);
  TPaintCounter Counter;
  Bar->installEventFilter(&Counter);
  struct Case {
    int Pos;
    bool Repaints;
  } Cases[] = {
      {5000, true},   // a page of 10 rows in 10,000: the thumb is a few pixels high
      {5001, false},  // less than a pixel of its track
      {5000, false}, {9000, true}, {0, true},  // at the top: the up arrow may show it
      {1, true},
  };
  for (const Case& C : Cases) {
    Window->SetScrollBar(sbVertical, 0, 10000, 10, C.Pos, true);
    QApplication::processEvents();
    Counter.Paints = 0;
    // Repeating the same values must cause no paint at all.
    Window->SetScrollBar(sbVertical, 0, 10000, 10, C.Pos, true);  // settled: nothing changed
    QApplication::processEvents();
    EXPECT_EQ(Counter.Paints, 0) << C.Pos;
  }
  // Starts from 0, so each case below is compared with the position before it.
  Window->SetScrollBar(sbVertical, 0, 10000, 10, 0, true);
  QApplication::processEvents();
  for (const Case& C : Cases) {
    Counter.Paints = 0;
    Window->SetScrollBar(sbVertical, 0, 10000, 10, C.Pos, true);
    QApplication::processEvents();
    EXPECT_EQ(Counter.Paints > 0, C.Repaints) << C.Pos;
    // The value follows every position, whether or not the bar repainted.
    EXPECT_EQ(Bar->value(), C.Pos);
  }
}

TEST_F(QtWindowTest, KeysArriveAsVirtualKeysThenCharacterBytes) {
  QKeyEvent A(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
  QKeyEvent ShiftLeft(QEvent::KeyPress, Qt::Key_Left, Qt::ShiftModifier, QString(), true);
  QKeyEvent Del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QString(QChar(0x7F)));
  QKeyEvent Kana(QEvent::KeyPress, 0, Qt::NoModifier, "ｱ");
  QKeyEvent AltX(QEvent::KeyPress, Qt::Key_X, Qt::AltModifier, "x");  // no character
  QKeyEvent Up(QEvent::KeyRelease, Qt::Key_Left, Qt::ControlModifier);
  for (QEvent* E : std::vector<QEvent*>{&A, &ShiftLeft, &Del, &Kana, &AltX, &Up}) Send(E);
  // Delete gives no Char although its event text is 0x7F; Alt+X gives none either; a key with code
  // 0 gives only its character byte.
  EXPECT_EQ(Control->Log,
            (std::vector<std::string>{"KeyDown 65 0", "Char 97", "KeyDown 37 1 repeat",
                                      "KeyDown 46 0", "Char 177", "KeyDown 88 2", "KeyUp 37 4"}));
}

TEST_F(QtWindowTest, TabReachesTheControlOnlyWhenItAsks) {
  QKeyEvent Tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, "\t");
  Send(&Tab);
  // With Tab asked for, it arrives as key 9 and then character 9; without, nothing reaches the
  // control.
  EXPECT_EQ(Control->Log, (std::vector<std::string>{"KeyDown 9 0", "Char 9"}));
  Control->Log.clear();
  Control->WantTab = false;
  QKeyEvent Tab2(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, "\t");
  Send(&Tab2);
  EXPECT_TRUE(Control->Log.empty());
}

TEST_F(QtWindowTest, ReturnGoesToTheHostsDefaultButtonUnlessTheControlAsks) {
  for (bool Dialog : {true, false}) {
    for (bool Wants : {false, true}) {
      // Hosted is declared after Host and destroyed first, taking its widget along before Host
      // deletes its children.
      std::unique_ptr<QWidget> Host =
          Dialog ? std::make_unique<QDialog>() : std::make_unique<QWidget>();
      auto* Button = new QPushButton("OK", Host.get());
      int Clicks = 0;
      QObject::connect(Button, &QPushButton::clicked, [&] { ++Clicks; });
      if (Dialog) Button->setDefault(true);
      TStripes Hosted;
      Hosted.WantReturn = Wants;
      QWidget* W = AttachQtWindow(Hosted, Host.get());
      Host->show();
      QKeyEvent Return(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
      QApplication::sendEvent(W, &Return);
      const bool Reached =
          std::find(Hosted.Log.begin(), Hosted.Log.end(), "KeyDown 13 0") != Hosted.Log.end();
      // Return reaches the control when it asks for all keys or the host is not a dialog;
      // otherwise the dialog's default button is clicked once.
      EXPECT_EQ(Reached, Wants || !Dialog) << Dialog << Wants;
      EXPECT_EQ(Clicks, Reached ? 0 : 1) << Dialog << Wants;
    }
  }
}

TEST_F(QtWindowTest, WheelNotchesScrollThreeLines) {
  // An angle delta of -180 is one and a half notches of 120; two events give three notches, each
  // three line-downs followed by code 8.
  QWheelEvent Down(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -180), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
  Send(&Down);  // one notch and a half: the half waits for the next turn
  Send(&Down);
  std::vector<std::string> Want;
  for (int N = 0; N < 3; ++N) {
    for (int L = 0; L < 3; ++L) Want.push_back("VScroll 1 0");
    Want.push_back("VScroll 8 0");
  }
  EXPECT_EQ(Control->Log, Want);
}

TEST_F(QtWindowTest, ImeResultComesAsCp932ThenAsBytesUnlessDropped) {
  QInputMethodEvent E;
  E.setCommitString("日本");
  Send(&E);
  const std::string Bytes = Utf8ToCp932("日本");
  // One IME result with the CP932 bytes, then each byte as a character because ImeAnswer is true.
  std::vector<std::string> Want{"Ime " + Bytes};
  for (unsigned char B : Bytes) Want.push_back("Char " + std::to_string(B));
  EXPECT_EQ(Control->Log, Want);
  Control->Log.clear();
  Control->ImeAnswer = false;
  Send(&E);
  EXPECT_EQ(Control->Log, (std::vector<std::string>{"Ime " + Bytes}));
}

TEST_F(QtWindowTest, KeyTextThatIsNotOneBytePerCharacterComesAsAnImeResult) {
  struct Case {
    const char* Utf8;
    std::string Bytes;
  } Cases[] = {{"語", Utf8ToCp932("語")}, {"€", "&#8364;"}};
  for (const Case& C : Cases) {
    Control->Log.clear();
    QKeyEvent K(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8(C.Utf8));
    Send(&K);
    std::vector<std::string> Want{"Ime " + C.Bytes};
    for (unsigned char B : C.Bytes) Want.push_back("Char " + std::to_string(B));
    EXPECT_EQ(Control->Log, Want) << C.Utf8;
  }
}

TEST_F(QtWindowTest, CompositionIsKeptAtThePlacedCellAndAnsweredToTheInputMethod) {
  Window->SetStyle(bsSingle, ssNone);
  // Places the composition at cell 30,17 sized 8 by 15; the rectangle answered to the input method
  // is offset by the client area inside the border.
  ASSERT_TRUE(Window->SetImeComposition(TFont(), 30, 17, 8, 15));
  const QPoint Client = Window->ClientArea().topLeft();
  EXPECT_EQ(Widget->inputMethodQuery(Qt::ImCursorRectangle).toRect(),
            QRect(Client + QPoint(30, 17), QSize(8, 15)));
  // a commit with a new composition after it: the result first, then the composition
  QInputMethodEvent E(QString::fromUtf8("か"), {});
  E.setCommitString("x");
  Send(&E);
  EXPECT_EQ(Control->Log, (std::vector<std::string>{"Ime x", "Char 120"}));
  EXPECT_EQ(Window->Preedit(), Utf8ToCp932("か"));
  // An empty input method event ends the composition.
  QInputMethodEvent Cancel;
  Send(&Cancel);
  EXPECT_EQ(Window->Preedit(), "");
}

TEST_F(QtWindowTest, MouseArrivesInClientCoordinatesWithShiftBits) {
  Window->SetStyle(bsSingle, ssNone);  // the client area starts inside the border
  Control->Log.clear();
  const QPointF At(12, 9);
  QMouseEvent Press(QEvent::MouseButtonPress, At, At, Qt::LeftButton, Qt::LeftButton,
                    Qt::ShiftModifier);
  QMouseEvent Move(QEvent::MouseMove, At + QPointF(5, 0), At, Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QMouseEvent Release(QEvent::MouseButtonRelease, At, At, Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QMouseEvent Double(QEvent::MouseButtonDblClick, At, At, Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
  QMouseEvent Right(QEvent::MouseButtonPress, At, At, Qt::RightButton, Qt::RightButton,
                    Qt::NoModifier);
  for (QEvent* E : std::vector<QEvent*>{&Press, &Move, &Release, &Double, &Right}) Send(E);
  // With a 2-pixel border, 12,9 becomes 10,7; Shift plus left button is 1 + 8 = 9; a right-button
  // press produces no message.
  EXPECT_EQ(Control->Log, (std::vector<std::string>{"Down 10,7 9", "Move 15,7 8", "Up 10,7 0",
                                                    "Down 10,7 8 double"}));
}

TEST_F(QtWindowTest, FocusChangesArriveAsMessages) {
  QFocusEvent In(QEvent::FocusIn, Qt::MouseFocusReason);
  QFocusEvent Out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
  // The popup reason is filtered, so only the final focus out arrives as KillFocus.
  QFocusEvent Popup(QEvent::FocusOut, Qt::PopupFocusReason);  // a menu: the focus stays
  for (QEvent* E : std::vector<QEvent*>{&In, &Popup, &Out}) Send(E);
  EXPECT_EQ(Control->Log, (std::vector<std::string>{"SetFocus", "KillFocus"}));
}

TEST_F(QtWindowTest, AnExceptionInAHandlerGoesToTheErrorBoxAndTheWindowGoesOn) {
  std::vector<std::string> Shown;
  SetApplicationTitle("Zorvane");
  SetErrorBoxHandler([&](const std::string& Caption, const std::string& Message) {
    Shown.push_back(Caption + ": " + Message);
  });
  Control->ThrowOnKey = true;
  QKeyEvent A(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
  Send(&A);
  EXPECT_EQ(Shown, (std::vector<std::string>{"Zorvane: key failed"}));
  // After the throw the window still sends the character, so only Char 97 is logged; the box got
  // caption and message.
  EXPECT_EQ(Control->Log, (std::vector<std::string>{"Char 97"}));
}

TEST_F(QtWindowTest, DestroyingTheControlTakesTheWidgetAlong) {
  // QPointer turns null once the widget is deleted; resetting the control must delete it.
  QPointer<QWidget> W = Widget;
  Control.reset();
  EXPECT_TRUE(W.isNull());
}

}  // namespace

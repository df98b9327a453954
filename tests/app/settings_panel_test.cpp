// The settings panel on the main window (offscreen): its controls, the menu command with its
// stay-on-top step, the timers' intervals, the wrap width and the font command.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include "app/check_box_widget.h"
#include "app/form1.h"
#include "app/popup_panel.h"
#include "app/spin_edit_widget.h"
#include "app/track_bar_widget.h"
#include "editor/editor.h"
#include "page_store_test_support.h"
#include "qt_app.h"
#include "scripted_dialogs.h"

namespace {

// Each test gets a fresh TForm1 whose settings file lies in the page-store fixture's directory.
// TearDown destroys the form before PageStoreTest::TearDown, so whatever the form does when
// destroyed (the wrap test reads velk.ini after Form.reset()) still finds that directory.
class SettingsPanelTest : public PageStoreTest {
 protected:
  void SetUp() override {
    TestApp();
    PageStoreTest::SetUp();
    SetScreenPixelsPerInch(96);  // the editor's 15-pixel font is 11 points
    Form = std::make_unique<TForm1>(120, (Dir / "velk.ini").string());
  }
  void TearDown() override {
    Form.reset();
    PageStoreTest::TearDown();
  }
  // Reads only the widget's flags; the test at 474 checks the native window's flags separately.
  static bool OnTop(const QWidget* W) { return W->windowFlags() & Qt::WindowStaysOnTopHint; }

  std::unique_ptr<TForm1> Form;
};

TEST_F(SettingsPanelTest, ControlsWithTheirCaptionsAndPlaces) {
  TForm1& F = *Form;
  // laid out at 553 x 313; captions wider than their controls widen them and the panel
  EXPECT_EQ(F.PopupPanel1->height(), 313);
  EXPECT_GE(F.PopupPanel1->width(), 553);
  EXPECT_FALSE(F.PopupPanel1->isVisible());
  // Each case gives a widget, its caption (nullptr for controls with no text) and its rectangle.
  // Position and height must match exactly, but width is only a lower bound, because a wider
  // caption may widen the control.
  struct {
    QWidget* W;
    const char* Caption;
    QRect Place;
  } Cases[] = {
      {F.Label3, "設定", {16, 8, 30, 15}},
      {F.Label4, "-バックアップ-左に行くほどこまめにします(動作は遅くなります)", {24, 32, 392, 15}},
      {F.TrackBar1Widget, nullptr, {16, 48, 401, 17}},
      {F.Label2, "標準", {200, 72, 33, 15}},
      {F.Label5,
       "-監視貼り付けの監視度-左に行くほどこまめにします(動作は遅くなります)",
       {24, 104, 463, 15}},
      {F.TrackBar2Widget, nullptr, {16, 120, 401, 17}},
      {F.Label6, "標準", {200, 144, 33, 15}},
      {F.Label7, "折り返し文字数", {249, 168, 97, 15}},
      {F.CheckBox2Widget, "右端での折り返し", {24, 184, 177, 25}},
      {F.SpinEdit1Widget, nullptr, {256, 184, 73, 24}},
      {F.CheckBox3Widget,
       "タイトル（一行目）が不正だったときに適当なタイトルをつける",
       {24, 216, 441, 17}},
      {F.CheckBox4Widget, "常に手前に表示", {24, 240, 329, 17}},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Caption ? C.Caption : C.W->metaObject()->className());
    EXPECT_EQ(C.W->parentWidget(), F.PopupPanel1.get());
    EXPECT_EQ(C.W->pos(), C.Place.topLeft());
    EXPECT_EQ(C.W->height(), C.Place.height());
    EXPECT_GE(C.W->width(), C.Place.width());
    // Only labels and check boxes have their captions compared; the track bars and the spin edit
    // match neither cast, which is why their captions are nullptr.
    if (auto* L = qobject_cast<QLabel*>(C.W)) {
      EXPECT_EQ(L->text().toStdString(), C.Caption);
    }
    if (auto* B = qobject_cast<QCheckBox*>(C.W)) {
      EXPECT_EQ(B->text().toStdString(), C.Caption);
    }
  }
  for (TTrackBarWidget* T : {F.TrackBar1Widget, F.TrackBar2Widget}) {
    EXPECT_EQ(T->orientation(), Qt::Horizontal);
    EXPECT_EQ(T->minimum(), 0);
    EXPECT_EQ(T->maximum(), 6);
    EXPECT_EQ(T->value(), 3);
    EXPECT_EQ(T->tickPosition(), QSlider::TicksBelow);
  }
  EXPECT_EQ(F.TrackBar1Widget->singleStep(), 0);
  EXPECT_EQ(F.SpinEdit1Widget->minimum(), INT_MIN) << "the field has no limits";
  EXPECT_EQ(F.SpinEdit1Widget->maximum(), INT_MAX);
}

TEST_F(SettingsPanelTest, OpeningThePanelTakesTheWindowOffTopAndTheBoxPutsItBack) {
  TForm1& F = *Form;
  F.ShowWindow();
  // Stay-on-top is switched on through the model's box first, so that opening the panel has
  // something to undo.
  F.CheckBox4.SetChecked(true);
  ASSERT_TRUE(OnTop(&F));
  F.K3->trigger();
  TPopupPanel& P = *F.PopupPanel1;
  ASSERT_NE(P.HostForm(), nullptr);
  EXPECT_TRUE(P.Showing() && P.HostForm()->isVisible());
  EXPECT_FALSE(F.CheckBox4.Checked());
  EXPECT_FALSE(OnTop(&F)) << "the panel's ordinary window would open beneath it";
  EXPECT_FALSE(OnTop(P.HostForm()));
  // The host opens 10 pixels right of and below the frame's corner; a frame at (100, 50) puts it
  // at (110, 60).
  EXPECT_EQ(P.HostForm()->pos(), F.frameGeometry().topLeft() + QPoint(10, 10));
  EXPECT_FALSE(F.CheckBox4Widget->isChecked());

  // the window changes its style in place: no new window takes the activation from the panel
  const QWindow* Native = F.windowHandle();
  F.CheckBox4Widget->click();
  EXPECT_TRUE(OnTop(&F));
  // The same QWindow pointer shows the flag change did not replace the native window.
  EXPECT_EQ(F.windowHandle(), Native);
  EXPECT_TRUE(F.windowHandle()->flags() & Qt::WindowStaysOnTopHint);
  EXPECT_TRUE(F.isVisible());
  EXPECT_TRUE(F.acceptDrops());
  EXPECT_TRUE(P.Showing()) << "choosing an option leaves the panel up";

  // the watch panel leaves the window on top; its host is an ordinary window
  QEvent Deactivate(QEvent::WindowDeactivate);
  // The settings host is told it lost activation, as when another window takes it, before K4 opens
  // the watch panel.
  QApplication::sendEvent(P.HostForm(), &Deactivate);
  F.K4->trigger();
  EXPECT_TRUE(F.CheckBox4.Checked());
  EXPECT_TRUE(OnTop(&F));
  ASSERT_NE(F.PopupPanel2->HostForm(), nullptr);
  EXPECT_FALSE(OnTop(F.PopupPanel2->HostForm()));
}

TEST_F(SettingsPanelTest, TrackBarsSetTheTimersIntervals) {
  TForm1& F = *Form;
  // The starting intervals are the position-3 entries of the tables below, matching the track
  // bars' starting value of 3.
  EXPECT_EQ(F.Timer1->interval(), 45000);
  EXPECT_EQ(F.Timer2->interval(), 900);
  const int Backup[] = {9000, 15000, 30000, 45000, 90000, 150000, 600000};
  const int Watch[] = {200, 300, 700, 900, 1000, 2000, 5000};
  // Walking down from 6 makes every setValue a real change (3 to 6, then 5, 4 and so on), so the
  // change handler runs each time.
  for (int Position = 6; Position >= 0; --Position) {
    F.TrackBar1Widget->setValue(Position);
    F.TrackBar2Widget->setValue(Position);
    EXPECT_EQ(F.Timer1->interval(), Backup[Position]) << Position;
    EXPECT_EQ(F.Timer2->interval(), Watch[Position]) << Position;
  }
  EXPECT_TRUE(F.Timer1->isActive() && F.Timer2->isActive());

  // a new interval starts the wait again; the same one leaves the wait running (a precise
  // timer, so that the wait left can be compared to the millisecond)
  F.Timer2->setTimerType(Qt::PreciseTimer);
  F.TrackBar2Widget->setValue(6);
  QThread::msleep(60);
  F.TrackBar2.OnChange(&F.TrackBar2);  // the handler again, with the interval it has
  // Without a restart, the 5000 ms wait has already lost 60 ms, so at most 4950 ms remain.
  EXPECT_LE(F.Timer2->remainingTime(), 5000 - 50);
  F.TrackBar2Widget->setValue(5);
  // The new 2000 ms interval restarts the wait, so nearly all of it remains.
  EXPECT_GT(F.Timer2->remainingTime(), 2000 - 50);
}

TEST_F(SettingsPanelTest, WrapOptionsReachTheEditorAndTheFieldKeepsWhatWasTyped) {
  TForm1& F = *Form;
  // Wrapping starts on, so the first click turns it off.
  F.CheckBox2Widget->click();
  EXPECT_FALSE(F.memo1->WordWrap());
  F.CheckBox2Widget->click();
  EXPECT_TRUE(F.memo1->WordWrap());
  struct {
    int Typed, Editor;
  } Cases[] = {{70, 70}, {300, 250}, {-5, 20}, {10, 20}};
  for (const auto& C : Cases) {
    F.SpinEdit1Widget->setValue(C.Typed);
    EXPECT_EQ(F.SpinEdit1Widget->value(), C.Typed);
    EXPECT_EQ(F.SpinEdit1.Value(), C.Typed);
    EXPECT_EQ(F.memo1->WrapByte(), C.Editor) << C.Typed;
  }
  Form.reset();
  // The last value typed, 10, is what gets saved, not the editor's 20.
  const std::string Ini = ReadFile("velk.ini");
  EXPECT_NE(Ini.find("MOJISUU=10\r\n"), std::string::npos) << Ini;
}

TEST_F(SettingsPanelTest, FontCommandDerivesTheWrapWidthFromTheSizeEvenWhenCancelled) {
  TForm1& F = *Form;
  TScriptedDialogs Dialogs;
  TFont Chosen = F.memo1->Font();
  struct {
    bool Ok;
    int Points;
    int WrapByte;
  } Cases[] = {{false, 0, 54}, {true, 9, 66}, {true, 36, 20}, {true, 11, 54}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Points);
    F.SpinEdit1.SetValue(70);
    ASSERT_EQ(F.memo1->WrapByte(), 70);
    const TFont Before = F.memo1->Font();
    Dialogs.FontOk = C.Ok;
    if (C.Ok) Chosen.SetSize(C.Points);
    Dialogs.FontChosen = Chosen;
    F.K1->trigger();
    // FontsShown records the font each dialog was handed.
    EXPECT_EQ(Dialogs.FontsShown.back(), Before) << "the dialog starts at the editor's font";
    EXPECT_EQ(F.memo1->Font(), C.Ok ? Chosen : Before);
    EXPECT_EQ(F.memo1->WrapByte(), C.WrapByte);
    EXPECT_EQ(F.SpinEdit1.Value(), C.WrapByte);
  }

  // a font too small to have a size in points leaves the width as it is
  TFont Tiny = F.memo1->Font();
  // A height of 0 leaves no size in points, so nothing can be derived and the width set just
  // before stays at 70.
  Tiny.SetHeight(0);
  F.memo1->SetFont(Tiny);
  F.SpinEdit1.SetValue(70);
  Dialogs.FontOk = false;
  F.K1->trigger();
  EXPECT_EQ(F.memo1->WrapByte(), 70);
  EXPECT_EQ(F.SpinEdit1.Value(), 70);
}

}  // namespace

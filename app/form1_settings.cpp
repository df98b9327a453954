// The main window's options: the settings panel and its controls, the menu command that pops
// it up, their handlers, and the font command that also sets the wrap width.
#include <QLabel>
#include <QTimer>
#include <algorithm>

#include "app/check_box_widget.h"
#include "app/form1.h"
#include "app/popup_panel.h"
#include "app/spin_edit_widget.h"
#include "app/track_bar_widget.h"
#include "editor/editor.h"
#include "platform/error_box.h"

namespace {

// Timer intervals in milliseconds by track bar position: further left backs up and watches
// more often.
constexpr int kBackupIntervals[] = {9000, 15000, 30000, 45000, 90000, 150000, 600000};
constexpr int kWatchIntervals[] = {200, 300, 700, 900, 1000, 2000, 5000};
constexpr int kLastPosition = 6;

// A timer's wait starts again only when its interval really changes.
void SetTimerInterval(QTimer& Timer, int Milliseconds) {
  if (Timer.interval() != Milliseconds) Timer.setInterval(Milliseconds);
}

}  // namespace

void TForm1::CreateSettingsPanel(const TFont& PanelFont) {
  PopupPanel1 = CreatePopupPanel(553, 313);
  QWidget* P = PopupPanel1.get();

  auto Place = [this](QWidget* W, int Left, int Top, int Width, int Height) {
    W->setGeometry(Scaled(Left), Scaled(Top), Scaled(Width), Scaled(Height));
  };
  auto Label = [&](const char* Caption, int Left, int Top, int Width, int Height) {
    auto* L = new QLabel(QString::fromUtf8(Caption), P);
    Place(L, Left, Top, Width, Height);
    return L;
  };
  Label3 = Label("設定", 16, 8, 30, 15);
  Label4 = Label("-バックアップ-左に行くほどこまめにします(動作は遅くなります)", 24, 32, 392, 15);
  TrackBar1Widget = new TTrackBarWidget(TrackBar1, 0, P);
  Place(TrackBar1Widget, 16, 48, 401, 17);
  Label2 = Label("標準", 200, 72, 33, 15);
  Label5 = Label("-監視貼り付けの監視度-左に行くほどこまめにします(動作は遅くなります)", 24, 104,
                 463, 15);
  TrackBar2Widget = new TTrackBarWidget(TrackBar2, 1, P);
  Place(TrackBar2Widget, 16, 120, 401, 17);
  Label6 = Label("標準", 200, 144, 33, 15);
  Label7 = Label("折り返し文字数", 249, 168, 97, 15);
  CheckBox2Widget = new TCheckBoxWidget(CheckBox2, QString::fromUtf8("右端での折り返し"), P);
  Place(CheckBox2Widget, 24, 184, 177, 25);
  SpinEdit1Widget = new TSpinEditWidget(SpinEdit1, P);
  Place(SpinEdit1Widget, 256, 184, 73, 24);
  CheckBox3Widget = new TCheckBoxWidget(
      CheckBox3, QString::fromUtf8("タイトル（一行目）が不正だったときに適当なタイトルをつける"),
      P);
  Place(CheckBox3Widget, 24, 216, 441, 17);
  CheckBox4Widget = new TCheckBoxWidget(CheckBox4, QString::fromUtf8("常に手前に表示"), P);
  Place(CheckBox4Widget, 24, 240, 329, 17);
  CheckBox7Widget = new TCheckBoxWidget(CheckBox7, QString::fromUtf8("トレイに残す"), P);
  Place(CheckBox7Widget, 24, 264, 329, 17);
  CheckBox8Widget = new TCheckBoxWidget(CheckBox8, QString::fromUtf8("取り込みを通知"), P);
  Place(CheckBox8Widget, 24, 288, 329, 17);

  TrackBar1.OnChange = [this](TObject*) { Dispatch([this] { TrackBar1Change(); }); };
  TrackBar2.OnChange = [this](TObject*) { Dispatch([this] { TrackBar2Change(); }); };
  CheckBox2.OnClick = [this](TObject*) { Dispatch([this] { CheckBox2Click(); }); };
  CheckBox4.OnClick = [this](TObject*) { Dispatch([this] { CheckBox4Click(); }); };
  SpinEdit1.OnChange = [this](TObject*) { Dispatch([this] { SpinEdit1Change(); }); };

  FontDialog1.Font = PanelFont;  // until the font command shows the editor's
}

void TForm1::K3Click() {
  // the panel's host is an ordinary window: a window on top would cover it
  if (CheckBox4.Checked()) CheckBox4.SetChecked(false);
  const QPoint At = frameGeometry().topLeft() + QPoint(Scaled(10), Scaled(10));
  PopupPanel1->Popup(At.x(), At.y());
}

void TForm1::TrackBar1Change() {
  SetTimerInterval(*Timer1, kBackupIntervals[std::clamp(TrackBar1.Position(), 0, kLastPosition)]);
}

void TForm1::TrackBar2Change() {
  SetTimerInterval(*Timer2, kWatchIntervals[std::clamp(TrackBar2.Position(), 0, kLastPosition)]);
}

void TForm1::CheckBox2Click() { memo1->SetWordWrap(CheckBox2.Checked()); }

void TForm1::CheckBox4Click() { ApplyTitleBarButtons(); }

// The field keeps what was typed; the editor keeps its width within its own limits.
void TForm1::SpinEdit1Change() { memo1->SetWrapByte(SpinEdit1.Value()); }

void TForm1::Button6Click() {
  FontDialog1.Font = memo1->Font();
  if (FontDialog1.Execute()) memo1->SetFont(FontDialog1.Font);
  // The wrap width follows the font's size also when the dialog was cancelled. A size of 0
  // points (a height below half a point in the settings file) gives no width: the editor
  // keeps the one it has.
  const int Points = memo1->Font().Size();
  if (Points != 0) memo1->SetWrapByte(600 / Points);
  SpinEdit1.SetValue(memo1->WrapByte());
}

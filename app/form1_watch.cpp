// The main window's part of the clipboard watch: the watch panel, its menu command, the
// watch timer's tick and the desktop's clipboard changes.
#include <QGuiApplication>
#include <QLabel>

#include "app/check_box_widget.h"
#include "app/clipboard_watch.h"
#include "app/form1.h"
#include "app/popup_panel.h"
#include "platform/clipboard.h"
#include "platform/error_box.h"
#include "platform/graphics.h"
#include "platform/message_box.h"

namespace {
// Runs a step of the watch. Its error box holds the watch as its message boxes do: one box
// of the watch at a time, and no copy is taken while it is up.
void RunWatch(TClipboardWatch& Watch, void (TClipboardWatch::*Step)()) {
  try {
    (Watch.*Step)();
  } catch (const std::exception& E) {
    TWatchPause Pause(Watch);
    ShowErrorBox(E);
  }
}
}  // namespace

void TForm1::CreateWatchPanel() {
  PopupPanel2 = CreatePopupPanel(177, 57);

  Label1 = new QLabel(QString::fromUtf8("監視張り付けをしますか"), PopupPanel2.get());
  Label1->setGeometry(Scaled(16), Scaled(8), Scaled(150), Scaled(15));
  CheckBox1Widget = new TCheckBoxWidget(CheckBox1, QString::fromUtf8("する"), PopupPanel2.get());
  CheckBox1Widget->setGeometry(Scaled(32), Scaled(24), Scaled(121), Scaled(33));
  CheckBox1.OnClick = [this](TObject*) { Dispatch([this] { CheckBox1Click(); }); };

  FWatch = std::make_unique<TClipboardWatch>(*FPageStore, CheckBox1, Memo3);
  // A new owner's text is taken while it is still there: a later copy replaces it.
  Clipboard().OnChange = [this] { RunWatch(*FWatch, &TClipboardWatch::ClipboardChanged); };
}

void TForm1::K4Click() {
  const QPoint At = frameGeometry().topLeft() + QPoint(Scaled(10), Scaled(10));
  PopupPanel2->Popup(At.x(), At.y());
}

void TForm1::Timer2Timer() { RunWatch(*FWatch, &TClipboardWatch::Timer2Timer); }

void TForm1::CheckBox1Click() {
  ShowWatchState();
  // On a Wayland desktop a window without the focus cannot read the clipboard; the program
  // chooses X11 whenever it can, so this is only seen without an X display.
  if (CheckBox1.Checked() && QGuiApplication::platformName().startsWith("wayland"))
    ShowMessageBox(kMsgWatchNeedsX11);
}

// Building the main window: its parts, their settings, the menu and the handlers' wiring.
#include "app/form1.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLayout>
#include <QMessageBox>
#include <QMimeData>
#include <QTimer>
#include <QWindow>
#include <cmath>

#include "app/clipboard_watch.h"
#include "app/edit_shortcuts.h"
#include "app/editor_context_menu.h"
#include "app/editor_page.h"
#include "app/file_commands.h"
#include "app/html_strip.h"
#include "app/page_search.h"
#include "app/popup_panel.h"
#include "app/print_command.h"
#include "app/qt/watch_tray_icon.h"
#include "app/qt/panel_captions.h"
#include "app/qt/wrapping_menu_bar.h"
#include "app/qt/title_list_widget.h"
#include "app/watch_tray.h"
#include "editor/editor.h"
#include "editor/editor_strings.h"
#include "platform/clipboard.h"
#include "platform/codepage.h"
#include "platform/error_box.h"
#include "platform/file_uris.h"
#include "platform/message_box.h"
#include "platform/qt/fixed_window_hints.h"
#include "platform/qt/qt_error_box.h"
#include "platform/qt/qt_font.h"
#include "platform/qt/qt_window.h"
#include "platform/qt/window_placement_qt.h"
#include "regexp/awkstr.h"
#include "settings/inigt.h"

namespace {
const char* const kCaption = "Zorvane";
const char* const kWindowFontName = "ＭＳ Ｐゴシック";
}  // namespace

TForm1::TForm1(double Dpi, const std::string& SettingsFile) : QMainWindow(nullptr) {
  // Laid out for 120 pixels per inch: font heights follow the resolution, lengths follow
  // the window font's character height, which is 15 pixels there.
  FFontScale = Dpi > 0 ? Dpi / 120.0 : 1.0;
  const int CharHeight = std::max(1, static_cast<int>(std::lround(15 * FFontScale)));
  FScale = CharHeight / 15.0;
  CreateParts(SettingsFile);
  Dispatch([this] { FormCreate(); });
}

TForm1::~TForm1() {
  FormDestroy();
  Clipboard().OnChange = nullptr;
  SetMessageBoxHandler(nullptr);
}

int TForm1::Scaled(int Pixels) const { return static_cast<int>(std::lround(Pixels * FScale)); }

void TForm1::CreateParts(const std::string& SettingsFile) {
  setWindowTitle(QString::fromUtf8(kCaption));
  TFont WindowFont;
  WindowFont.SetName(Utf8ToCp932(kWindowFontName));
  WindowFont.SetHeight(-static_cast<int>(std::lround(15 * FFontScale)));
  setFont(ToQFont(WindowFont));

  auto* Client = new QWidget(this);
  Client->setFixedSize(Scaled(601), Scaled(377));
  setCentralWidget(Client);
  // a fixed window: the menu bar and the client area, nothing can resize it
  layout()->setSizeConstraint(QLayout::SetFixedSize);

  // the editor first, as its window is made before the others
  memo1 = std::make_unique<TEditor>();
  // what a screen reader calls the page and the list
  memo1->SetAccessibleName("ページ");
  QWidget* MemoWidget = AttachQtWindow(*memo1, Client);
  MemoWidget->setGeometry(0, 0, Scaled(601), Scaled(281));
  Dispatch([this] {
    TEditor& M = *memo1;
    M.SetCaretAutoIndent(true);
    M.SetCaretFree(true);
    M.SetCaretInTab(false);
    M.SetCaretNextLine(false);
    M.SetCaretStyle(csBrief);
    M.SetCharacterMargin(0);
    M.SetDefaultDrawing(true);
    M.SetDelimDBCS(false);
    M.SetDisposeBlank(false);
    M.SetDrawAllWords(false);
    M.SetEofMark(true);
    M.SetEofMarkColor(clBlue);
    TFont F = M.Font();
    F.SetName("FixedSys");
    F.SetHeight(-static_cast<int>(std::lround(15 * FFontScale)));
    F.SetColor(clBlack);
    M.SetFont(F);
    M.SetLeftMargin(19);
    M.SetLineMargin(0);
    M.SetPrevSpaceIndent(false);
    M.SetReadOnly(false);
    M.SetReserveBkColor(clWindow);
    M.SetReserveWordFont(F);
    M.SetReserveWordColor(false);
    M.SetRetMark(true);
    M.SetRetMarkColor(clBlue);
    M.SetScrollBars(ssVertical);
    M.SetSelectBkColor(clHighlight);
    M.SetSelectFontColor(clHighlightText);
    M.SetSoftTab(false);
    M.SetTabIndent(false);
    M.SetTabSpaceCount(8);
    M.SetTopMargin(2);
    M.SetUnderLine(false);
    M.SetUnderLineColor(clWindowText);
    M.SetUndoListMax(64);
    M.SetWantReturns(false);
    M.SetWantTabs(false);
    M.SetWordWrap(true);
    M.SetWrapByte(63);
    M.Loaded();
  });

  ListBox1 = new TTitleListWidget(ListBox1Items, Client);
  ListBox1->SetItemHeight(Scaled(15));
  ListBox1->setAccessibleName(QString::fromUtf8("タイトル一覧"));
  ListBox1->setGeometry(0, Scaled(280), Scaled(601), Scaled(97));
  ListBox1->OnSelect = [this](int) { Dispatch([this] { ListBox1Click(); }); };
  // the title list comes first in the keyboard order, then the editor
  setTabOrder(ListBox1, MemoWidget);

  Memo2Font.SetName(Utf8ToCp932(kWindowFontName));
  Memo2Font.SetHeight(WindowFont.Height());

  Timer1 = new QTimer(this);
  Timer1->setInterval(45000);
  connect(Timer1, &QTimer::timeout, this, [this] { Dispatch([this] { Timer1Timer(); }); });
  Timer2 = new QTimer(this);
  Timer2->setInterval(900);
  connect(Timer2, &QTimer::timeout, this, [this] { Dispatch([this] { Timer2Timer(); }); });
  Timer4 = new QTimer(this);
  Timer4->setSingleShot(true);
  Timer4->setInterval(1000);
  connect(Timer4, &QTimer::timeout, this, [this] { Dispatch([this] { Timer4Timer(); }); });
  memo1->OnChange = [this](TObject*) {
    if (!Timer4->isActive() && !FDestroyed) Timer4->start();
  };

  IniGT1 = std::make_unique<TIniGT>();
  IniGT1->SetDefaultDir(ddApplication);
  IniGT1->SetFileName(SettingsFile);
  IniGT1->SetFence(fnParenthesis);
  IniGT1->Loaded();

  FEditorPage = std::make_unique<TEditorPage>(*memo1);
  FPageStore = std::make_unique<TPageStore>(*FEditorPage, ListBox1Items, RichEdit1, Memo4);
  FPageStore->AutoTitle = [this] { return CheckBox3.Checked(); };
  FPlacement = std::make_unique<TQtPlaceableWindow>(this);
  FFileCommands = std::make_unique<TFileCommands>(*memo1, *FPageStore, ListBox1Items);

  // the matcher compiles its pattern as soon as it is set
  AWKStr1 = std::make_unique<TAWKStr>();
  SetUpTagMatcher(*AWKStr1);

  TEditorContextMenuHandlers Popup;
  Popup.K5Click = [this] { K5Click(); };
  Popup.Cut1Click = [this] { Cut1Click(); };
  Popup.Paste2Click = [this] { Paste2Click(); };
  Popup.Delete2Click = [this] { Delete2Click(); };
  Popup.UndoClick = [this] { memo1->Undo(); };
  Popup.RedoClick = [this] { memo1->Redo(); };
  Popup.CanUndo = [this] { return memo1->CanUndo(); };
  Popup.CanRedo = [this] { return memo1->CanRedo(); };
  FPopupMenu1 = std::make_unique<TEditorContextMenu>(MemoWidget, std::move(Popup));

  CreateWatchPanel();
  CreateSettingsPanel(WindowFont);
  CreateSearchPanel();
  CreateTrayIcon();
  // The panels' sizes were measured with narrower fonts than the desktop's: every caption
  // gets the width it needs here, and its panel with it.
  for (TPopupPanel* Panel : {PopupPanel1.get(), PopupPanel2.get(), PopupPanel3.get()})
    FitPanelCaptions(*Panel, Scaled(8));

  CreateMenu();
  BindEditShortcuts(*MemoWidget, *memo1);

  // The program's messages: modal, owned by this window, no caption, one OK button. The
  // box's own event loop keeps the timers ticking.
  SetMessageBoxHandler([this](const std::string& Text) {
    QMessageBox Box(QMessageBox::NoIcon, QString(), ErrorMessageToQString(Text), QMessageBox::Ok,
                    this);
    Box.exec();
  });

  move(Scaled(1), Scaled(5));
  Timer1->start();
  Timer2->start();
}

std::unique_ptr<TPopupPanel> TForm1::CreatePopupPanel(int Width, int Height) const {
  auto Panel = std::make_unique<TPopupPanel>();
  Panel->setFont(font());  // the panels are set in the window's face at its height
  Panel->resize(Scaled(Width), Scaled(Height));
  return Panel;
}

void TForm1::CreateMenu() {
  // A menu bar too narrow for its items goes on in further rows, and the window grows by them
  // with its client area kept; no item is put out of sight.
  MainMenu1 = new TWrappingMenuBar(this);
  setMenuWidget(MainMenu1);
  auto Item = [this](const char* Caption, void (TForm1::*Handler)()) {
    QAction* A = MainMenu1->AddItem(QString::fromUtf8(Caption));
    connect(A, &QAction::triggered, this,
            [this, Handler] { Dispatch([this, Handler] { (this->*Handler)(); }); });
    return A;
  };
  New1 = Item("新規作成(&1)", &TForm1::Button1Click);
  KX1 = Item("全部コピー(&2)", &TForm1::Button2Click);
  Delete1 = Item("削除(&3)", &TForm1::Button3Click);
  KV1 = Item("保存(&4)", &TForm1::Button4Click);
  Open1 = Item("開く(&5)", &TForm1::Button5Click);
  Print1 = Item("印刷(&6)", &TForm1::Print1Click);
  K1 = Item("フォント(&7)", &TForm1::Button6Click);
  K2 = Item("新しいページに貼り付け(&8)", &TForm1::Button7Click);
  Paste1 = Item("貼り付け(&9)", &TForm1::Button8Click);
  K3 = Item("設定(&0)", &TForm1::K3Click);
  K4 = Item("監視貼り付け(&-)", &TForm1::K4Click);
  KHTML1 = Item("HTMLのタグ取り", &TForm1::KHTML1Click);
  Find1 = Item("検索(&F)", &TForm1::Find1Click);
}

void TForm1::ApplyTitleBarButtons() {
  Qt::WindowFlags Flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint;
  if (CheckBox4.Checked()) Flags |= Qt::WindowStaysOnTopHint;
  if (windowFlags() == Flags) return;
  if (isVisible() && windowHandle()) {
    // A window that is up only changes its style: made anew, it would be shown again and
    // take the activation from the settings panel, which then closes while its option is
    // being chosen.
    overrideWindowFlags(Flags);
    windowHandle()->setFlags(Flags);
    SetFixedWindowHints(*this);  // Qt has written its own, which offer resizing
    return;
  }
  const bool Shown = isVisible();
  const QRect Place = geometry();
  setWindowFlags(Flags);
  // Qt puts a window back by moving it to its old position, which it then takes as the
  // frame's: the window would creep down by its title bar on every start. The client area
  // stays where it was.
  if (testAttribute(Qt::WA_Moved)) setGeometry(Place);
  if (FDropTarget) setAcceptDrops(true);  // a drop target for the window's whole life
  if (Shown) show();                      // changing the flags hides a window
  SetFixedWindowHints(*this);
}

void TForm1::RegisterDropTarget() {
  FDropTarget = true;
  setAcceptDrops(true);
}

void TForm1::dragEnterEvent(QDragEnterEvent* E) {
  if (E->mimeData()->hasFormat("text/uri-list")) E->acceptProposedAction();
}

void TForm1::dragMoveEvent(QDragMoveEvent* E) {
  if (E->mimeData()->hasFormat("text/uri-list")) E->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* E) {
  // the names as bytes, straight from the uri-list: no name is lost on its way through Unicode
  const QByteArray List = E->mimeData()->data("text/uri-list");
  std::vector<std::string> Names =
      LocalFilesFromUriList(std::string(List.constData(), static_cast<size_t>(List.size())));
  // a drop that gave no file names is refused, so its source does not take it for done
  if (Names.empty()) {
    E->ignore();
    return;
  }
  E->acceptProposedAction();
  // The drag's source waits for the drop to finish: the command (which may show a message
  // box) runs after it.
  QTimer::singleShot(0, this, [this, Names = std::move(Names)] {
    Dispatch([this, &Names] { WMDropFiles(Names); });
  });
}

void TForm1::ShowWindow() {
  // The window's size is fixed: no maximise button, no resize handle. The window manager
  // decorates a window once, when it first comes up, so the hints are there before that.
  ensurePolished();
  if (layout()) layout()->activate();
  winId();
  SetFixedWindowHints(*this);
  show();
  if (FFirstPlace) {
    // The window manager adds the frame some time after the window is shown, later on a
    // busy machine. Until the desktop tells the frame, Qt takes the client area for the
    // frame and would leave the title bar above the screen; so the client area is put below
    // the first place by the frame as soon as it is known (after 3 s without one, there is
    // no window manager to add it).
    auto* Wait = new QTimer(this);
    Wait->setInterval(50);
    connect(Wait, &QTimer::timeout, this, [this, Wait, Ticks = 0]() mutable {
      ++Ticks;
      const QMargins Frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
      if (Ticks < 6 || (Frame.isNull() && Ticks < 60)) return;
      Wait->stop();
      Wait->deleteLater();
      setGeometry(QRect(QPoint(Scaled(1) + Frame.left(), Scaled(5) + Frame.top()), size()));
    });
    Wait->start();
  }
  ListBox1->setFocus();
  FTrayIcon->Show();  // in the tray whenever the desktop has one
}

// ---- Handlers ----

void TForm1::Button1Click() { FPageStore->Button1Click(); }

void TForm1::ListBox1Click() { FPageStore->ListBox1Click(ListBox1Items.ItemIndex()); }

void TForm1::Timer1Timer() { FPageStore->Timer1Timer(); }

void TForm1::Button2Click() { FFileCommands->Button2Click(); }
void TForm1::Button3Click() { FFileCommands->Button3Click(); }
// While a command's dialog is open the watch waits: a name copied in another program to be
// pasted into the dialog stays on the clipboard, and the page stays the one the command is for.
void TForm1::Button4Click() {
  TWatchPause Pause(*FWatch);
  FFileCommands->Button4Click();
}
void TForm1::Button5Click() {
  TWatchPause Pause(*FWatch);
  FFileCommands->Button5Click();
}
void TForm1::Print1Click() {
  TWatchPause Pause(*FWatch);
  ::Print1Click(PrintDialog1, *memo1);
}
void TForm1::Button7Click() { FFileCommands->Button7Click(); }
void TForm1::Button8Click() { FFileCommands->Button8Click(); }
void TForm1::K5Click() { FFileCommands->K5Click(); }
void TForm1::Cut1Click() { FFileCommands->Cut1Click(); }
void TForm1::Paste2Click() { FFileCommands->Paste2Click(); }
void TForm1::Delete2Click() { FFileCommands->Delete2Click(); }
void TForm1::WMDropFiles(const std::vector<std::string>& Names) {
  FFileCommands->WMDropFiles(Names);
}

void TForm1::KHTML1Click() {
  const std::string Text = ::KHTML1Click(*AWKStr1, memo1->Lines().GetTextStr(), memo55);
  memo1->ReplaceAll(Text);  // one undo brings the page back as it was
}

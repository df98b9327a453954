// The main window TForm1: the editor with the current page, the title list, the hidden line
// lists, the timers, the settings file and the commands that tie them together.
#pragma once

#include <QMainWindow>
#include <memory>
#include <string>
#include <vector>

#include "app/option_controls.h"
#include "app/page_store.h"
#include "app/title_list.h"
#include "platform/dialogs.h"
#include "platform/graphics.h"
#include "platform/rich_text_lines.h"

class QAction;
class QLabel;
class QListWidget;
class QTimer;
class TCheckBoxWidget;
class TClipboardWatch;
class TEditor;
class TEditorContextMenu;
class TFileCommands;
class TLineEditWidget;
class TPageSearch;
struct TSearchHit;
class TAWKStr;
class TPopupPanel;
class TSpinEditWidget;
class TTrackBarWidget;
class TIniGT;
class TQtPlaceableWindow;
class TTitleListWidget;
class TWatchTray;
class TWatchTrayIcon;
class TWrappingMenuBar;

class TForm1 : public QMainWindow {
 public:
  // Makes every part of the window and runs FormCreate. Dpi is the screen's logical
  // resolution: the window is laid out for 120 and scales itself once to the screen.
  // SettingsFile is "velk.ini" beside the executable; tests name a file of their own.
  explicit TForm1(double Dpi, const std::string& SettingsFile = "velk.ini");
  // Runs FormDestroy while every part still exists.
  ~TForm1() override;
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  // Shows the window with the keyboard focus on the title list.
  void ShowWindow();

  // ---- Handlers ----
  void FormCreate();
  void FormDestroy();
  void Button1Click();
  void ListBox1Click();
  void Timer1Timer();
  void Timer2Timer();
  // The current page written a second after an edit, or when the window loses the focus.
  void Timer4Timer();
  void CheckBox2Click();
  void CheckBox4Click();
  void SpinEdit1Change();
  void Button2Click();
  void Button3Click();
  void Button4Click();
  void Button5Click();
  void Print1Click();
  void Button7Click();
  void Button8Click();
  void KHTML1Click();
  void K5Click();
  void Cut1Click();
  void Paste2Click();
  void Delete2Click();
  // Files dropped on the window, in the order the desktop gives them.
  void WMDropFiles(const std::vector<std::string>& Names);
  void K4Click();
  void CheckBox1Click();
  void K3Click();
  void TrackBar1Change();
  void TrackBar2Change();
  void Button6Click();
  // The search panel: the menu command, the query run once the typing pauses, a result chosen.
  void Find1Click();
  void Timer3Timer();
  void ListBox2Choose(int Row);
  // The tray icon: a left click, "表示", "終了", and a page the watch captured.
  void TrayIconClick();
  void TrayShowClick();
  void TrayQuitClick();
  void WatchCaptured(const std::string& Title);

  // ---- Parts ----
  std::unique_ptr<TEditor> memo1;
  TTitleList ListBox1Items;    // what ListBox1 shows
  TTitleListWidget* ListBox1;  // owned by the window
  TRichTextLines RichEdit1;    // the page index
  TRichTextLines RichEdit2;    // the compacted index at exit
  TStringList Memo2;           // spare buffer; its font is kept in the settings
  TFont Memo2Font;
  TStringList Memo3;      // clipboard text for the watch
  TStringList Memo4;      // scratch buffer of the page-file name probe
  TRichTextLines memo55;  // pieces of the HTML tag stripping
  QTimer* Timer1;
  QTimer* Timer2;
  // Started by an edit when it is not running, so what is typed reaches disk within a second
  // (once a second at most while typing goes on).
  QTimer* Timer4;
  std::unique_ptr<TIniGT> IniGT1;
  TCheckBox CheckBox2{nullptr, true};  // wrap at the right edge
  TCheckBox CheckBox3;                 // automatic title
  TCheckBox CheckBox4;                 // stay on top
  TCheckBox CheckBox7;                 // the close button leaves Zorvane in the tray
  TCheckBox CheckBox8;                 // a notice for every captured page
  TSpinEdit SpinEdit1;                 // wrap width
  std::unique_ptr<TAWKStr> AWKStr1;    // HTML tag stripping
  TPrintDialog PrintDialog1;
  TWrappingMenuBar* MainMenu1;  // every item in sight, on as many rows as it needs
  QAction* New1;
  QAction* KX1;
  QAction* Delete1;
  QAction* KV1;
  QAction* Open1;
  QAction* Print1;
  QAction* K1;
  QAction* K2;
  QAction* Paste1;
  QAction* K3;
  QAction* K4;
  QAction* KHTML1;
  QAction* Find1;
  // The watch panel and its controls.
  std::unique_ptr<TPopupPanel> PopupPanel2;
  QLabel* Label1;
  TCheckBox CheckBox1;  // the clipboard watch on or off
  TCheckBoxWidget* CheckBox1Widget;

  // The settings panel and its controls.
  TTrackBar TrackBar1{nullptr, 0, 6, 3};  // backup interval
  TTrackBar TrackBar2{nullptr, 0, 6, 3};  // watch interval
  std::unique_ptr<TPopupPanel> PopupPanel1;
  QLabel* Label2;
  QLabel* Label3;
  QLabel* Label4;
  QLabel* Label5;
  QLabel* Label6;
  QLabel* Label7;
  TTrackBarWidget* TrackBar1Widget;
  TTrackBarWidget* TrackBar2Widget;
  TCheckBoxWidget* CheckBox2Widget;
  TCheckBoxWidget* CheckBox3Widget;
  TCheckBoxWidget* CheckBox4Widget;
  TCheckBoxWidget* CheckBox7Widget;
  TCheckBoxWidget* CheckBox8Widget;
  TSpinEditWidget* SpinEdit1Widget;
  TFontDialog FontDialog1;

  // The search panel and its controls.
  std::unique_ptr<TPopupPanel> PopupPanel3;
  TLineEditWidget* Edit1;              // the query
  TCheckBox CheckBox5{nullptr, true};  // fuzzy: every width and kana spelling
  TCheckBox CheckBox6;                 // the query is a pattern
  TCheckBoxWidget* CheckBox5Widget;
  TCheckBoxWidget* CheckBox6Widget;
  QLabel* Label8;         // what is wrong with the query
  QListWidget* ListBox2;  // the pages found
  QTimer* Timer3;         // waits for the typing to pause

  TClipboardWatch& ClipboardWatch() { return *FWatch; }
  TWatchTray& WatchTray() { return *FWatchTray; }
  TWatchTrayIcon& TrayIcon() { return *FTrayIcon; }

  TPageStore& PageStore() { return *FPageStore; }
  TPageSearch& PageSearch() { return *FSearch; }
  TFileCommands& FileCommands() { return *FFileCommands; }
  TEditorContextMenu& PopupMenu1() { return *FPopupMenu1; }
  // Lengths laid out for 120 pixels per inch, on this screen.
  int Scaled(int Pixels) const;

 private:
  void CreateParts(const std::string& SettingsFile);
  void CreateMenu();
  // A hidden pop-up panel of the given size at 120 pixels per inch, in the window's font.
  std::unique_ptr<TPopupPanel> CreatePopupPanel(int Width, int Height) const;
  void CreateWatchPanel();
  void CreateSettingsPanel(const TFont& PanelFont);
  void CreateSearchPanel();
  void CreateTrayIcon();
  // The tray icon and the watch panel's box show CheckBox1's state.
  void ShowWatchState();
  // What is wrong with the query into Label8; the results shown stay.
  void ShowSearchError();
  // The search's results into ListBox2 as they come (all of them again when Fresh), and once
  // it is Finished what Label8 says about them.
  void ShowSearchResults(bool Fresh, bool Finished);
  // Whether the chosen result still stands for a page as the pages are now.
  bool SearchHitStands(const TSearchHit& Hit);
  void ApplyTitleBarButtons();
  void RegisterDropTarget();

 protected:
  void dragEnterEvent(QDragEnterEvent* E) override;
  void dragMoveEvent(QDragMoveEvent* E) override;
  void dropEvent(QDropEvent* E) override;
  void closeEvent(QCloseEvent* E) override;
  void changeEvent(QEvent* E) override;

 private:
  double FScale = 1.0;                       // positions and sizes
  double FFontScale = 1;                     // font heights
  std::unique_ptr<TPageEditor> FEditorPage;  // the editor as the page store sees it
  std::unique_ptr<TPageStore> FPageStore;
  std::unique_ptr<TPageSearch> FSearch;  // follows the store, so it goes first
  bool FChooseWhenFound = false;         // Return came before the first result
  std::unique_ptr<TFileCommands> FFileCommands;
  std::unique_ptr<TEditorContextMenu> FPopupMenu1;
  bool FDropTarget = false;
  std::unique_ptr<TClipboardWatch> FWatch;
  std::unique_ptr<TWatchTray> FWatchTray;
  TWatchTrayIcon* FTrayIcon = nullptr;  // owned by the window
  bool FQuitting = false;               // "終了": the close button's choice does not apply
  std::unique_ptr<TQtPlaceableWindow> FPlacement;
  bool FDestroyed = false;
  bool FPageWriteFailed = false;     // told once until a write of the page succeeds again
  bool FSettingsUnreadable = false;  // there but unreadable at start: not written over
  bool FFirstPlace = false;          // no stored placement: the frame goes to the first place
};

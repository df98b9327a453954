// A control's window on Qt: a widget showing a backing image, with a blinking caret, scroll
// bars and the control's messages delivered from Qt's events.
#pragma once

#include <QFont>
#include <QImage>
#include <QInputMethodEvent>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/control.h"

class QObject;
class QPainter;
class QScrollBar;
class QTimer;
class QWidget;
class TQtCanvas;
class TQtControlWidget;

class TQtWindowBackend : public TWindowBackend {
 public:
  // Creates the widget under Parent (a top-level window when null) for Control.
  TQtWindowBackend(TCustomControl* Control, QWidget* Parent);
  ~TQtWindowBackend() override;
  TQtWindowBackend(const TQtWindowBackend&) = delete;
  TQtWindowBackend& operator=(const TQtWindowBackend&) = delete;

  TCanvas& Canvas() override;
  void Invalidate(const TRect& R) override;
  void Update() override;
  void ScrollRect(int DX, int DY, const TRect& Scroll, const TRect& Clip) override;
  void SetRedraw(bool On) override;
  void CreateCaret(int Width, int Height) override;
  void DestroyCaret() override;
  void SetCaretPos(int X, int Y) override;
  void ShowCaret() override;
  void HideCaret() override;
  void SetStyle(TBorderStyle Border, TScrollStyle Bars) override;
  void SetScrollBar(TScrollBarKind Kind, int Min, int Max, int Page, int Pos, bool Redraw) override;
  int SystemMetric(TSystemMetric Metric) override;
  void SetFocus() override;
  bool Focused() const override;
  bool Visible() const override;
  bool SetImeComposition(const TFont& Font, int X, int Y, int CellWidth, int CellHeight) override;
  // Changes go out as Qt's accessibility events, only while a client listens.
  bool AccessibilityActive() const override;
  void AccessibleTextChanged(int Offset, const std::u16string& Removed,
                             const std::u16string& Inserted) override;
  void AccessibleCaretMoved() override;
  void AccessibleSelectionChanged() override;

  TCustomControl* Control() const { return FControl; }

  // The widget (null once Qt destroyed it with its parent).
  QWidget* Widget() const;
  // What the window shows, in client coordinates times the screen's device pixel ratio.
  const QImage& Image() const { return FImage; }
  // The client area inside the border and scroll bars, in widget coordinates.
  QRect ClientArea() const { return FClient; }
  // Marked and not yet painted.
  const QRegion& InvalidRegion() const { return FInvalid; }
  QScrollBar* ScrollBar(TScrollBarKind Kind) const;

  // Caret state: hidden once more for every HideCaret not yet matched by a ShowCaret; a new
  // caret starts hidden once.
  bool CaretExists() const { return FCaretExists; }
  int CaretHideLevel() const { return FCaretHideLevel; }
  bool CaretShown() const { return FCaretExists && FCaretHideLevel == 0; }
  QRect CaretRect() const { return QRect(FCaretPos, FCaretSize); }

  // The input method's text being composed, as CP932 bytes (empty when none), and the cell
  // rectangle in client coordinates where it is shown and the candidate window opens.
  const std::string& Preedit() const { return FPreedit; }
  QRect ImeCellRect() const;

 private:
  friend class TQtControlWidget;

  void Layout();
  void ResizeImage();
  // The image's area in client coordinates.
  QRect ImageRect() const;
  void ShowOnScreen(const QRect& ClientRect);
  void ShowCaretArea();
  void RestartBlink();
  void BarAction(TScrollBarKind Kind, int Action);
  void BarReleased(TScrollBarKind Kind);
  void DeliverScroll(TScrollBarKind Kind, int Code, int Pos);
  void Erase(const QRegion& R);

  // Events from the widget.
  void PaintEvent(QWidget* W, const QRegion& Region);
  void ResizeEvent();
  void FocusIn();
  void FocusOut();
  void KeyPress(int QtKey, Qt::KeyboardModifiers Mods, bool AutoRepeat, const QString& Text);
  void KeyRelease(int QtKey, Qt::KeyboardModifiers Mods);
  // The composition and its marks: Attributes of Qt's input-method event.
  void ImePreedit(const QString& Text, const QList<QInputMethodEvent::Attribute>& Attributes);
  void ImeCommit(const std::string& Bytes);
  void DrawPreedit(QPainter& P);
  void MousePress(QPoint P, Qt::KeyboardModifiers Mods, Qt::MouseButtons Buttons, bool Double);
  void MouseMove(QPoint P, Qt::KeyboardModifiers Mods, Qt::MouseButtons Buttons);
  void MouseRelease(QPoint P, Qt::KeyboardModifiers Mods, Qt::MouseButtons Buttons,
                    Qt::MouseButton Button);
  void Wheel(int AngleDelta);
  // Whether the control asks for the keys of a dlgc... flag before its host takes them.
  bool WantsKeys(int DlgCode);

  TCustomControl* FControl;
  QPointer<TQtControlWidget> FWidget;
  QImage FImage;
  QSize FImageSize;  // in client coordinates
  std::unique_ptr<TQtCanvas> FCanvas;
  QRegion FInvalid;
  QRect FClient;
  bool FRedraw = true;
  bool FPainting = false;
  TBorderStyle FBorder = bsNone;
  TScrollStyle FBars = ssNone;
  int FBarPos[2] = {0, 0};
  int FWheelRest = 0;

  bool FCaretExists = false;
  int FCaretHideLevel = 0;
  QPoint FCaretPos;
  QSize FCaretSize;
  bool FBlinkOn = true;
  std::unique_ptr<QTimer> FBlink;

  bool FImePlaced = false;
  QPoint FImePos;
  TFont FImeFont;
  int FImeCellWidth = 8;
  int FImeCellHeight = 16;
  std::string FPreedit;
  std::vector<std::pair<int, int>> FPreeditMarked;  // byte ranges being converted
  int FPreeditCursor = -1;                          // the input method's cursor, a byte
};

// Gives Control a window under Parent and answers its widget (owned by the control's
// backend; for layouts and showing).
QWidget* AttachQtWindow(TCustomControl& Control, QWidget* Parent = nullptr);

// The control whose window Object is (the widget AttachQtWindow made), else null.
TCustomControl* ControlOfWidget(QObject* Object);

// The backend of a control that AttachQtWindow gave a window, else null.
TQtWindowBackend* QtWindowOf(const TCustomControl& Control);

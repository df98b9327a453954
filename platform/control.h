// A windowed control in plain C++: its canvas, its window backend and the messages it gets.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/component.h"
#include "platform/graphics.h"

class TAccessibleText;

// ---- Canvas ----

enum TBrushStyle { bsSolid, bsClear };
enum TBkMode { bkOpaque, bkTransparent };
enum TTextOutOption : int { etoNone = 0, etoClipped = 1, etoOpaque = 2 };

struct TBrush {
  TColor Color = clWhite;
  TBrushStyle Style = bsSolid;
};

struct TPen {
  TColor Color = clBlack;
};

struct TTextMetric {
  int Height = 0;  // ascent + descent
  int Ascent = 0;
  int ExternalLeading = 0;  // extra space the font asks for between rows
  int AveCharWidth = 0;     // width of one half-width cell
};

// The drawing surface of a control. Drawing may happen at any time, not only while painting.
class TCanvas {
 public:
  virtual ~TCanvas() = default;

  TFont Font;
  TBrush Brush;
  TPen Pen;
  TBkMode BkMode = bkOpaque;
  // The area being repainted while a paint runs; the whole client area otherwise.
  TRect ClipRect;

  void MoveTo(int X, int Y) { PenPos = TPoint{X, Y}; }
  TPoint PenPos;

  // Fills R with Brush.Color.
  virtual void FillRect(const TRect& R) = 0;
  // A line from PenPos to (X, Y) in Pen.Color, the end point left out; PenPos becomes (X, Y).
  virtual void LineTo(int X, int Y) = 0;
  // Text on the fixed cell grid: every byte advances CellWidth pixels and a double-byte
  // character is one glyph over its two cells, whatever the font's own widths. Y is the top
  // of the cells. etoOpaque fills Clip with Brush.Color first; etoClipped clips to Clip.
  // Without etoOpaque the cells' background is filled with Brush.Color when BkMode is
  // bkOpaque. Text is CP932 bytes in Font.
  virtual void TextOutCells(const TRect& Clip, int X, int Y, int Options, const std::string& Bytes,
                            int CellWidth) = 0;
  // Metrics of the current Font.
  virtual TTextMetric TextMetrics() = 0;
};

// ---- Window backend ----

enum TScrollBarKind { sbHorizontal, sbVertical };
enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
enum TBorderStyle { bsNone, bsSingle };
enum TSystemMetric { smCxVScroll, smCyHScroll };

// Scroll-bar notifications a control receives in WMVScroll/WMHScroll, numbered as the
// desktop numbers them (codes above scBottom only say that scrolling ended).
enum TScrollCode : int {
  scLineUp = 0,
  scLineDown = 1,
  scPageUp = 2,
  scPageDown = 3,
  scPosition = 4,
  scTrack = 5,
  scTop = 6,
  scBottom = 7,
  scEndScroll = 8
};

// Virtual-key codes of WMKeyDown/WMKeyUp. Letters and digits are their upper-case ASCII
// code ('A'..'Z', '0'..'9').
constexpr int VK_BACK = 0x08;
constexpr int VK_TAB = 0x09;
constexpr int VK_RETURN = 0x0D;
constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
constexpr int VK_MENU = 0x12;
constexpr int VK_PAUSE = 0x13;
constexpr int VK_CAPITAL = 0x14;
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_SPACE = 0x20;
constexpr int VK_PRIOR = 0x21;
constexpr int VK_NEXT = 0x22;
constexpr int VK_END = 0x23;
constexpr int VK_HOME = 0x24;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;
constexpr int VK_INSERT = 0x2D;
constexpr int VK_DELETE = 0x2E;
constexpr int VK_F1 = 0x70;  // VK_F1 + n - 1 is Fn, up to F24
constexpr int VK_APPS = 0x5D;

// What a control asks of the keys its host would otherwise take (WMGetDlgCode).
constexpr int dlgcWantArrows = 0x01;
constexpr int dlgcWantTab = 0x02;
constexpr int dlgcWantAllKeys = 0x04;
constexpr int dlgcHasSetSel = 0x80;

class TCustomControl;

// What a control needs of its window. The Qt layer implements it on a widget; tests use a
// recording backend.
class TWindowBackend {
 public:
  virtual ~TWindowBackend() = default;

  virtual TCanvas& Canvas() = 0;

  // Marks R for repainting; nothing is erased.
  virtual void Invalidate(const TRect& R) = 0;
  // Paints what is marked now, before returning.
  virtual void Update() = 0;
  // Moves the pixels of Scroll (clipped to Clip) by DX, DY and paints the uncovered part
  // before returning.
  virtual void ScrollRect(int DX, int DY, const TRect& Scroll, const TRect& Clip) = 0;
  // Switches painting off and on (while a long change runs).
  virtual void SetRedraw(bool On) = 0;

  // The system caret: one per focused window.
  virtual void CreateCaret(int Width, int Height) = 0;
  virtual void DestroyCaret() = 0;
  virtual void SetCaretPos(int X, int Y) = 0;
  virtual void ShowCaret() = 0;
  virtual void HideCaret() = 0;

  // Scroll bars and window styles.
  virtual void SetStyle(TBorderStyle Border, TScrollStyle Bars) = 0;
  virtual void SetScrollBar(TScrollBarKind Kind, int Min, int Max, int Page, int Pos,
                            bool Redraw) = 0;
  virtual int SystemMetric(TSystemMetric Metric) = 0;

  virtual void SetFocus() = 0;
  virtual bool Focused() const = 0;
  virtual bool Visible() const = 0;

  // Places the input method's composition at the cell whose top-left corner is (X, Y) in
  // client pixels: the text being composed is shown there in Font on cells of CellWidth by
  // CellHeight, and the input method's candidate window opens beside that cell. False when
  // the window has no input method.
  virtual bool SetImeComposition(const TFont& /*Font*/, int /*X*/, int /*Y*/, int /*CellWidth*/,
                                 int /*CellHeight*/) {
    return false;
  }

  // Whether an assistive client (a screen reader) listens. A control reports its text, caret
  // and selection changes only then, so that nobody else pays for them.
  virtual bool AccessibilityActive() const { return false; }
  // At Offset the text Removed became Inserted (UTF-16, offsets as TAccessibleText counts them).
  virtual void AccessibleTextChanged(int /*Offset*/, const std::u16string& /*Removed*/,
                                     const std::u16string& /*Inserted*/) {}
  // The caret or the selection moved; the window asks the control's TAccessibleText where to.
  virtual void AccessibleCaretMoved() {}
  virtual void AccessibleSelectionChanged() {}
};

// ---- Control ----

enum TShiftBit : int {
  ssShift = 1,
  ssAlt = 2,
  ssCtrl = 4,
  ssLeft = 8,
  ssRight = 16,
  ssMiddle = 32
};

// The host's view of a key (virtual key and shift bits) or of a typed character byte. A
// handler may change the key, or set it to 0 so that the control does nothing with it.
using TKeyEvent = std::function<void(TObject* Sender, int& Key, int Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, unsigned char& Key)>;
// The host's view of the left mouse button and of the mouse's moves, in client pixels.
using TMouseEvent = std::function<void(TObject* Sender, int Shift, int X, int Y)>;

class TCustomControl : public TComponent {
 public:
  explicit TCustomControl(TComponent* AOwner = nullptr);
  ~TCustomControl() override;

  // The window. Without one the control keeps its state and draws into a null canvas.
  void SetBackend(std::unique_ptr<TWindowBackend> Backend);
  TWindowBackend* Backend() const { return FBackend.get(); }
  bool HandleAllocated() const { return FBackend != nullptr; }
  TCanvas& Canvas();

  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  TRect ClientRect() const { return TRect{0, 0, FWidth, FHeight}; }
  // Sets the size and delivers it as a size message.
  void SetBounds(int Width, int Height);

  TFont& Font() { return FFont; }
  const TFont& Font() const { return FFont; }
  void SetFont(const TFont& Value) { FFont.Assign(Value); }
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  bool TabStop() const { return FTabStop; }
  void SetTabStop(bool Value) { FTabStop = Value; }
  bool Visible() const;
  bool Focused() const;
  void SetFocus();
  bool Designing() const { return false; }

  // What a screen reader calls the control, and the text it reads (null: the control has none).
  const std::string& AccessibleName() const { return FAccessibleName; }
  void SetAccessibleName(const std::string& Value) { FAccessibleName = Value; }
  virtual TAccessibleText* AccessibleText() { return nullptr; }

  void Invalidate();
  void InvalidateRect(const TRect& R);
  void Update();
  void Repaint() {
    Invalidate();
    Update();
  }

  // Called by the backend to paint Clip; an exception goes to the error box.
  void PaintWindow(const TRect& Clip);

  // Fired by the key messages before the control acts on them.
  TKeyEvent OnKeyDown;
  TKeyPressEvent OnKeyPress;
  TKeyEvent OnKeyUp;
  // Fired by the mouse messages before the control acts on them; OnClick after a release
  // inside the control.
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseMove;
  TMouseEvent OnMouseUp;
  TNotifyEvent OnClick;

  // Messages, delivered by the backend.
  virtual void WMSize(int Width, int Height);
  virtual void WMSetFocus() {}
  virtual void WMKillFocus() {}
  // The key went down (Repeat: an automatic repeat of a key held down) or up; Shift holds
  // TShiftBit flags.
  virtual void WMKeyDown(int Key, int Shift, bool /*Repeat*/) { DoKeyDown(Key, Shift); }
  virtual void WMKeyUp(int Key, int Shift) { DoKeyUp(Key, Shift); }
  // A typed character as one CP932 byte, with the shift state of its key.
  virtual void WMChar(unsigned char Byte, int /*Shift*/) { DoKeyPress(Byte); }
  // The input method's result string. Answering true passes it on to the default handling,
  // which, as on the desktop, delivers each of its bytes as a WMChar afterwards; answering
  // false drops it.
  virtual bool WMImeResult(const std::string& /*Bytes*/) { return true; }
  virtual void WMLButtonDown(int X, int Y, int Shift, bool /*Double*/) {
    if (OnMouseDown) OnMouseDown(this, Shift, X, Y);
  }
  virtual void WMMouseMove(int X, int Y, int Shift) {
    if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
  }
  virtual void WMLButtonUp(int X, int Y, int Shift);
  // Code is a TScrollCode; Pos the bar's tracking position for scPosition and scTrack.
  virtual void WMVScroll(int /*Code*/, int /*Pos*/) {}
  virtual void WMHScroll(int /*Code*/, int /*Pos*/) {}
  // The dlgc... flags of the keys the control wants before its host (Tab, Return) takes them.
  virtual int WMGetDlgCode() { return dlgcWantArrows | dlgcWantTab | dlgcWantAllKeys; }

 protected:
  virtual void Paint() {}
  // The font changed (Font's notification).
  virtual void CMFontChanged() { Invalidate(); }
  // Called after a backend was attached.
  virtual void CreateHandle() {}
  // Fire OnKeyDown, OnKeyUp and OnKeyPress, which may change Key.
  void DoKeyDown(int& Key, int Shift) {
    if (OnKeyDown) OnKeyDown(this, Key, Shift);
  }
  void DoKeyUp(int& Key, int Shift) {
    if (OnKeyUp) OnKeyUp(this, Key, Shift);
  }
  void DoKeyPress(unsigned char& Key) {
    if (OnKeyPress) OnKeyPress(this, Key);
  }

 private:
  std::unique_ptr<TWindowBackend> FBackend;
  std::unique_ptr<TCanvas> FNullCanvas;
  int FWidth = 0;
  int FHeight = 0;
  TFont FFont;
  TColor FColor = clWindow;
  bool FTabStop = false;
  std::string FAccessibleName;
};

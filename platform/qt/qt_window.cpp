// The Qt window of a control: backing image, paint and scroll, caret, scroll bars, and the
// translation of Qt's events into the control's messages.
#include "platform/qt/qt_window.h"

#include <qdrawutil.h>

#include <QAccessible>
#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTextCharFormat>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>
#include <algorithm>
#include <cstring>

#include "platform/accessible_text.h"
#include "platform/codepage.h"
#include "platform/error_box.h"
#include "platform/preedit_layout.h"
#include "platform/qt/qt_accessible_text.h"
#include "platform/qt/qt_canvas.h"
#include "platform/qt/qt_font.h"
#include "platform/qt/qt_keys.h"

namespace {
constexpr int kBlinkMs = 530;
constexpr int kBorderWidth = 2;  // a sunken client edge
constexpr int kWheelLines = 3;

QRect ToQRect(const TRect& R) { return QRect(R.Left, R.Top, R.Width(), R.Height()); }
bool IsNone(const TRect& R) { return R == TRect{}; }
}  // namespace

// A scroll bar that repaints only when what it shows changes. In a long text most scroll
// steps do not move the thumb by a single pixel, and drawing the bar costs more than
// scrolling the text.
class TQtScrollBar : public QScrollBar {
 public:
  TQtScrollBar(Qt::Orientation O, QWidget* Parent) : QScrollBar(O, Parent) {}

 protected:
  void sliderChange(SliderChange Change) override {
    if (Change == SliderValueChange && Look() == FShown) return;
    QScrollBar::sliderChange(Change);
  }
  void paintEvent(QPaintEvent* E) override {
    FShown = Look();
    QScrollBar::paintEvent(E);
  }

 private:
  // The thumb's place, and whether the bar stands at either end (the arrows may show it).
  struct TLook {
    QRect Thumb;
    bool AtMin = false, AtMax = false;
    bool operator==(const TLook& O) const {
      return Thumb == O.Thumb && AtMin == O.AtMin && AtMax == O.AtMax;
    }
  };
  TLook Look() const {
    QStyleOptionSlider Opt;
    initStyleOption(&Opt);
    return TLook{
        style()->subControlRect(QStyle::CC_ScrollBar, &Opt, QStyle::SC_ScrollBarSlider, this),
        sliderPosition() == minimum(), sliderPosition() == maximum()};
  }

  TLook FShown;
};

// The widget only forwards; the backend owns all state, so the control's canvas stays valid
// even when Qt destroys the widget with its parent.
class TQtControlWidget : public QWidget {
 public:
  TQtControlWidget(TQtWindowBackend* Backend, QWidget* Parent)
      : QWidget(Parent), FBackend(Backend) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_InputMethodEnabled);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::IBeamCursor);
    VBar = new TQtScrollBar(Qt::Vertical, this);
    HBar = new TQtScrollBar(Qt::Horizontal, this);
    VBar->hide();
    HBar->hide();
    VBar->setFocusPolicy(Qt::NoFocus);
    HBar->setFocusPolicy(Qt::NoFocus);
    VBar->setCursor(Qt::ArrowCursor);
    HBar->setCursor(Qt::ArrowCursor);
  }

  void Detach() { FBackend = nullptr; }
  TQtWindowBackend* Backend() const { return FBackend; }
  bool InEvent() const { return FDepth > 0; }

  QScrollBar* VBar;
  QScrollBar* HBar;

 protected:
  bool event(QEvent* E) override {
    ++FDepth;
    bool R;
    if (FBackend && E->type() == QEvent::KeyPress) {
      auto* K = static_cast<QKeyEvent*>(E);
      // Tab reaches the control only when it asks for it; otherwise it moves the focus on
      // and is used up, as the host's dialog keys are.
      const bool Plain = !(K->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
      const bool Return = K->key() == Qt::Key_Return || K->key() == Qt::Key_Enter;
      if ((K->key() == Qt::Key_Tab || K->key() == Qt::Key_Backtab) && Plain) {
        if (FBackend->WantsKeys(dlgcWantTab)) {
          keyPressEvent(K);
        } else {
          focusNextPrevChild(K->key() == Qt::Key_Tab && !(K->modifiers() & Qt::ShiftModifier));
        }
        R = true;
      } else if (Return && Plain && !FBackend->WantsKeys(dlgcWantAllKeys) && HostTakes(*K)) {
        R = true;
      } else {
        R = QWidget::event(E);
      }
    } else {
      R = QWidget::event(E);
    }
    --FDepth;
    return R;
  }
  void paintEvent(QPaintEvent* E) override {
    if (FBackend) FBackend->PaintEvent(this, E->region());
  }
  // Return the control does not ask for goes to its window first, as to a dialog whose
  // default button takes it; a window that leaves it alone leaves it to the control.
  bool HostTakes(const QKeyEvent& K) {
    QWidget* Host = window();
    // a host that hands the key back to its focus widget gets it once only
    if (Host == this || FOffering) return false;
    QKeyEvent Copy(K.type(), K.key(), K.modifiers(), K.text(), K.isAutoRepeat(),
                   static_cast<ushort>(K.count()));
    // accepted unless a handler ignores it, as Qt delivers key events
    FOffering = true;
    QApplication::sendEvent(Host, &Copy);
    FOffering = false;
    return Copy.isAccepted();
  }
  void resizeEvent(QResizeEvent*) override {
    if (FBackend) FBackend->ResizeEvent();
  }
  void focusInEvent(QFocusEvent* E) override {
    if (FBackend && E->reason() != Qt::PopupFocusReason) FBackend->FocusIn();
  }
  void focusOutEvent(QFocusEvent* E) override {
    if (FBackend && E->reason() != Qt::PopupFocusReason) FBackend->FocusOut();
  }
  void keyPressEvent(QKeyEvent* E) override {
    if (!FBackend) return;
    FBackend->KeyPress(E->key(), E->modifiers(), E->isAutoRepeat(), E->text());
  }
  void keyReleaseEvent(QKeyEvent* E) override {
    if (FBackend && !E->isAutoRepeat()) FBackend->KeyRelease(E->key(), E->modifiers());
  }
  void inputMethodEvent(QInputMethodEvent* E) override {
    if (!FBackend) return;
    // The result first: a composition that goes on after it starts at the new caret.
    if (!E->commitString().isEmpty())
      FBackend->ImeCommit(Utf8ToCp932Ref(E->commitString().toStdString()));
    if (FBackend) FBackend->ImePreedit(E->preeditString(), E->attributes());
  }
  QVariant inputMethodQuery(Qt::InputMethodQuery Q) const override {
    if (!FBackend) return QWidget::inputMethodQuery(Q);
    const TQtWindowBackend& B = *FBackend;
    switch (Q) {
      case Qt::ImEnabled: return true;
      case Qt::ImCursorRectangle:
      case Qt::ImAnchorRectangle: return B.ImeCellRect().translated(B.FClient.topLeft());
      case Qt::ImFont: return B.FImePlaced ? ToQFont(B.FImeFont) : font();
      case Qt::ImCursorPosition:
      case Qt::ImAnchorPosition: return 0;
      case Qt::ImSurroundingText:
      case Qt::ImCurrentSelection: return QString();
      default: return QWidget::inputMethodQuery(Q);
    }
  }
  void mousePressEvent(QMouseEvent* E) override {
    if (FBackend)
      FBackend->MousePress(E->position().toPoint(), E->modifiers(), E->buttons(), false);
  }
  void mouseDoubleClickEvent(QMouseEvent* E) override {
    if (FBackend) FBackend->MousePress(E->position().toPoint(), E->modifiers(), E->buttons(), true);
  }
  void mouseMoveEvent(QMouseEvent* E) override {
    if (FBackend) FBackend->MouseMove(E->position().toPoint(), E->modifiers(), E->buttons());
  }
  void mouseReleaseEvent(QMouseEvent* E) override {
    if (FBackend)
      FBackend->MouseRelease(E->position().toPoint(), E->modifiers(), E->buttons(), E->button());
  }
  void wheelEvent(QWheelEvent* E) override {
    if (FBackend) FBackend->Wheel(E->angleDelta().y());
  }

 private:
  TQtWindowBackend* FBackend;
  int FDepth = 0;
  bool FOffering = false;
};

TQtWindowBackend::TQtWindowBackend(TCustomControl* Control, QWidget* Parent)
    : FControl(Control), FBlink(std::make_unique<QTimer>()) {
  InstallAccessibleTextFactory();
  FCanvas = std::make_unique<TQtCanvas>(FImage, [this](const QRect& R) { ShowOnScreen(R); });
  FWidget = new TQtControlWidget(this, Parent);
  QObject::connect(FWidget->VBar, &QScrollBar::actionTriggered,
                   [this](int A) { BarAction(sbVertical, A); });
  QObject::connect(FWidget->HBar, &QScrollBar::actionTriggered,
                   [this](int A) { BarAction(sbHorizontal, A); });
  QObject::connect(FWidget->VBar, &QScrollBar::sliderReleased, [this] { BarReleased(sbVertical); });
  QObject::connect(FWidget->HBar, &QScrollBar::sliderReleased,
                   [this] { BarReleased(sbHorizontal); });
  FBlink->setInterval(kBlinkMs);
  QObject::connect(FBlink.get(), &QTimer::timeout, [this] {
    FBlinkOn = !FBlinkOn;
    ShowCaretArea();
  });
  Layout();
  ResizeImage();
}

TQtWindowBackend::~TQtWindowBackend() {
  FBlink->stop();
  if (FWidget) {
    TQtControlWidget* W = FWidget;
    W->Detach();
    QObject::disconnect(W->VBar, nullptr, nullptr, nullptr);
    QObject::disconnect(W->HBar, nullptr, nullptr, nullptr);
    W->hide();
    // Never delete a widget under its own event handler.
    if (W->InEvent()) {
      W->deleteLater();
    } else {
      delete W;
    }
  }
}

QWidget* TQtWindowBackend::Widget() const { return FWidget; }

QScrollBar* TQtWindowBackend::ScrollBar(TScrollBarKind Kind) const {
  if (!FWidget) return nullptr;
  return Kind == sbVertical ? FWidget->VBar : FWidget->HBar;
}

TCanvas& TQtWindowBackend::Canvas() { return *FCanvas; }

// ---- Geometry ----

void TQtWindowBackend::Layout() {
  if (!FWidget) return;
  const int B = FBorder == bsSingle ? kBorderWidth : 0;
  const int Ext = SystemMetric(smCxVScroll);
  const bool V = FBars == ssVertical || FBars == ssBoth;
  const bool H = FBars == ssHorizontal || FBars == ssBoth;
  const int W = std::max(0, FWidget->width() - 2 * B - (V ? Ext : 0));
  const int Hh = std::max(0, FWidget->height() - 2 * B - (H ? Ext : 0));
  FClient = QRect(B, B, W, Hh);
  FWidget->VBar->setVisible(V);
  FWidget->HBar->setVisible(H);
  if (V) FWidget->VBar->setGeometry(B + W, B, Ext, Hh);
  if (H) FWidget->HBar->setGeometry(B, B + Hh, W, Ext);
}

QRect TQtWindowBackend::ImageRect() const { return QRect(QPoint(0, 0), FImageSize); }

void TQtWindowBackend::ResizeImage() {
  const QSize S = FClient.size().isEmpty() ? QSize(1, 1) : FClient.size();
  // The image holds the screen's device pixels, so glyphs stay sharp on a high-density
  // screen; everything draws on it in client coordinates all the same.
  const qreal Dpr = FWidget ? FWidget->devicePixelRatioF() : 1.0;
  const bool SameDensity = !FImage.isNull() && Dpr == FImage.devicePixelRatio();
  if (SameDensity && S == FImageSize) return;
  QImage New((QSizeF(S) * Dpr).toSize(), QImage::Format_RGB32);
  New.setDevicePixelRatio(Dpr);
  New.fill(ToQColor(FControl->Color()));
  QRegion Exposed(QRect(QPoint(0, 0), S));
  if (SameDensity) {
    QPainter P(&New);
    P.setCompositionMode(QPainter::CompositionMode_Source);
    P.drawImage(0, 0, FImage);
    Exposed -= ImageRect();
  }
  FImage = New;
  FImageSize = S;
  FCanvas->ClipRect = TRect{0, 0, S.width(), S.height()};
  // What the old image did not hold is new to the window and needs painting.
  FInvalid = (FInvalid & ImageRect()) | Exposed;
}

void TQtWindowBackend::Erase(const QRegion& R) {
  QPainter P(&FImage);
  P.setClipRegion(R);
  P.fillRect(ImageRect(), ToQColor(FControl->Color()));
}

void TQtWindowBackend::ShowOnScreen(const QRect& R) {
  if (FWidget && FRedraw) FWidget->update(R.translated(FClient.topLeft()));
}

// ---- Painting ----

void TQtWindowBackend::Invalidate(const TRect& R) {
  const QRect Q = ToQRect(R) & ImageRect();
  if (Q.isEmpty()) return;
  FInvalid |= Q;
  ShowOnScreen(Q);
}

void TQtWindowBackend::Update() {
  if (!FRedraw || FPainting) return;
  FPainting = true;
  // A paint may mark more; paint that too, but never loop without end.
  for (int Round = 0; Round < 4 && !FInvalid.isEmpty(); ++Round) {
    const QRegion R = FInvalid & ImageRect();
    FInvalid = QRegion();
    for (const QRect& Part : R) {
      FCanvas->SetPaintClip(QRegion(Part));
      FControl->PaintWindow(
          TRect{Part.left(), Part.top(), Part.left() + Part.width(), Part.top() + Part.height()});
    }
    FCanvas->SetPaintClip(QRegion());
    ShowOnScreen(R.boundingRect());
  }
  FPainting = false;
}

void TQtWindowBackend::ScrollRect(int DX, int DY, const TRect& Scroll, const TRect& Clip) {
  const QRect Whole = ImageRect();
  const QRect C = IsNone(Clip) ? Whole : ToQRect(Clip) & Whole;
  const QRect A = (IsNone(Scroll) ? Whole : ToQRect(Scroll) & Whole) & C;
  if (A.isEmpty() || (DX == 0 && DY == 0)) return;
  const QRect Dest = A.translated(DX, DY) & C;
  if (!FRedraw) {
    FInvalid |= QRegion(A) | QRegion(Dest);
    return;
  }
  // Move the pixels row by row, in the order that never overwrites a row still to be read.
  // With a fractional density client pixels do not fall on whole device pixels: the moved
  // part is then painted anew instead.
  const qreal Dpr = FImage.devicePixelRatio();
  const int Scale = qRound(Dpr);
  const bool WholePixels = qFuzzyCompare(Dpr, Scale);
  if (!Dest.isEmpty() && WholePixels) {
    const QRect D(Dest.topLeft() * Scale, Dest.size() * Scale);
    const QRect Src = D.translated(-DX * Scale, -DY * Scale);
    const int Bytes = D.width() * 4;
    const int Rows = D.height();
    for (int K = 0; K < Rows; ++K) {
      const int I = DY > 0 ? Rows - 1 - K : K;
      std::memmove(FImage.scanLine(D.top() + I) + D.left() * 4,
                   FImage.constScanLine(Src.top() + I) + Src.left() * 4, Bytes);
    }
  }
  // Marks waiting inside the area move with its pixels; what was uncovered is new.
  const QRegion Moving = FInvalid & A;
  const QRegion Uncovered = WholePixels ? QRegion(A) - QRegion(Dest) : QRegion(A);
  FInvalid = (FInvalid - QRegion(A)) | (Moving.translated(DX, DY) & C) | Uncovered;
  Erase(Uncovered);
  ShowOnScreen(A | Dest);
  Update();
}

void TQtWindowBackend::SetRedraw(bool On) {
  if (FRedraw == On) return;
  FRedraw = On;
  if (On && FWidget) FWidget->update();
}

void TQtWindowBackend::PaintEvent(QWidget* W, const QRegion& Region) {
  // The window went to a screen of another density: a new image, painted whole.
  if (W->devicePixelRatioF() != FImage.devicePixelRatio()) ResizeImage();
  if (!FInvalid.isEmpty() && FRedraw) Update();
  QPainter P(W);
  P.setClipRegion(Region);
  P.drawImage(FClient.topLeft(), FImage);
  if (FBorder == bsSingle) qDrawWinPanel(&P, W->rect(), W->palette(), true, nullptr);
  if (FBars == ssBoth) {
    const int Ext = SystemMetric(smCxVScroll);
    P.fillRect(QRect(FClient.right() + 1, FClient.bottom() + 1, Ext, Ext),
               W->palette().color(QPalette::Window));
  }
  // The caret inverts what lies under it; the image itself never holds it.
  if (CaretShown() && FBlinkOn) {
    const QRect R = CaretRect() & ImageRect();
    if (!R.isEmpty()) {
      const qreal Dpr = FImage.devicePixelRatio();
      QImage Under =
          FImage.copy(QRectF(QPointF(R.topLeft()) * Dpr, QSizeF(R.size()) * Dpr).toRect());
      Under.setDevicePixelRatio(Dpr);
      Under.invertPixels();
      P.drawImage(R.topLeft() + FClient.topLeft(), Under);
    }
  }
  DrawPreedit(P);
}

void TQtWindowBackend::DrawPreedit(QPainter& P) {
  if (FPreedit.empty()) return;
  // Drawn over the text in the control's own cells and underlined; the image, and so the
  // text, never holds it.
  const QRect Cell = ImeCellRect();
  const int N = static_cast<int>(FPreedit.size());
  // one pixel more on the right for the input method's cursor after the last character
  const QSize Size(std::max(1, N * FImeCellWidth) + 1, Cell.height() + 1);
  const qreal Dpr = FImage.devicePixelRatio();
  QImage Strip((QSizeF(Size) * Dpr).toSize(), QImage::Format_RGB32);
  Strip.setDevicePixelRatio(Dpr);
  // a cleared background: nothing of the text or its end mark shows through
  Strip.fill(ToQColor(FControl->Color()));
  TQtCanvas C(Strip, nullptr);
  C.Font = FImeFont;
  C.Brush.Color = FControl->Color();
  C.TextOutCells(TRect{0, 0, Size.width(), Size.height()}, 0, 0, etoOpaque, FPreedit,
                 FImeCellWidth);
  // The part being converted, in the selection's colours.
  for (const auto& [From, To] : FPreeditMarked) {
    if (From >= To) continue;
    C.Brush.Color = clHighlight;
    C.Font.SetColor(clHighlightText);
    C.TextOutCells(TRect{0, 0, Size.width(), Size.height()}, From * FImeCellWidth, 0, etoNone,
                   FPreedit.substr(From, To - From), FImeCellWidth);
  }
  C.Pen.Color = FImeFont.Color();
  C.MoveTo(0, Cell.height());
  C.LineTo(N * FImeCellWidth, Cell.height());
  if (FPreeditCursor >= 0) {
    C.MoveTo(FPreeditCursor * FImeCellWidth, 0);
    C.LineTo(FPreeditCursor * FImeCellWidth, Cell.height());
  }
  // The strip goes where it stays whole in the window: at the caret, moved left, or on in
  // the rows below.
  P.setClipRect(FClient);
  for (const TPreeditPiece& Piece :
       LayOutPreedit(FPreedit, Cell.left(), Cell.top(), FImeCellWidth, Size.height(),
                     FClient.width(), FClient.height())) {
    const int W = (Piece.To - Piece.From) * FImeCellWidth + (Piece.To == N ? 1 : 0);
    const QRectF Source(QPointF(Piece.From * FImeCellWidth, 0) * Dpr, QSizeF(W, Size.height()) * Dpr);
    P.drawImage(QRectF(QPointF(Piece.X, Piece.Y) + FClient.topLeft(), QSizeF(W, Size.height())),
                Strip, Source);
  }
}

QRect TQtWindowBackend::ImeCellRect() const {
  if (!FImePlaced) return QRect(FCaretPos, QSize(1, std::max(1, FCaretSize.height())));
  return QRect(FImePos, QSize(FImeCellWidth, FImeCellHeight));
}

// ---- Caret ----

void TQtWindowBackend::ShowCaretArea() {
  if (FCaretExists) ShowOnScreen(CaretRect());
}

void TQtWindowBackend::RestartBlink() {
  FBlinkOn = true;
  if (CaretShown()) {
    FBlink->start();
  } else {
    FBlink->stop();
  }
}

void TQtWindowBackend::CreateCaret(int Width, int Height) {
  if (FCaretExists) DestroyCaret();
  FCaretExists = true;
  FCaretSize = QSize(std::max(1, Width), std::max(1, Height));
  FCaretHideLevel = 1;
  RestartBlink();
}

void TQtWindowBackend::DestroyCaret() {
  if (!FCaretExists) return;
  ShowCaretArea();
  FCaretExists = false;
  FCaretHideLevel = 0;
  FBlink->stop();
}

void TQtWindowBackend::SetCaretPos(int X, int Y) {
  if (FCaretPos == QPoint(X, Y)) return;
  ShowCaretArea();
  FCaretPos = QPoint(X, Y);
  RestartBlink();
  ShowCaretArea();
  if (!FImePlaced && FWidget && FWidget->hasFocus())
    QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle);
}

void TQtWindowBackend::ShowCaret() {
  if (!FCaretExists || FCaretHideLevel == 0) return;
  if (--FCaretHideLevel == 0) {
    RestartBlink();
    ShowCaretArea();
  }
}

void TQtWindowBackend::HideCaret() {
  if (!FCaretExists) return;
  if (FCaretHideLevel++ == 0) {
    FBlink->stop();
    ShowCaretArea();
  }
}

// ---- Styles and scroll bars ----

void TQtWindowBackend::SetStyle(TBorderStyle Border, TScrollStyle Bars) {
  if (Border == FBorder && Bars == FBars) return;
  FBorder = Border;
  FBars = Bars;
  Layout();
  ResizeImage();
  // A window made anew with other styles is painted anew.
  Erase(QRegion(ImageRect()));
  FInvalid = QRegion(ImageRect());
  if (FWidget) FWidget->update();
}

void TQtWindowBackend::SetScrollBar(TScrollBarKind Kind, int Min, int Max, int Page, int Pos,
                                    bool /*Redraw*/) {
  FBarPos[Kind] = Pos;
  QScrollBar* Bar = ScrollBar(Kind);
  if (!Bar) return;
  // The desktop's range counts the page in; Qt's range is that of the first visible item.
  Page = std::max(0, Page);
  const int Last = std::max(Min, Page > 0 ? Max - Page + 1 : Max);
  QSignalBlocker Quiet(Bar);
  Bar->setRange(Min, Last);
  Bar->setPageStep(std::max(1, Page));
  Bar->setSingleStep(1);
  Bar->setValue(std::clamp(Pos, Min, Last));
  Bar->setEnabled(Last > Min);
  FBarPos[Kind] = Bar->value();
}

int TQtWindowBackend::SystemMetric(TSystemMetric) {
  if (FWidget)
    return FWidget->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, FWidget->VBar);
  return 16;
}

void TQtWindowBackend::DeliverScroll(TScrollBarKind Kind, int Code, int Pos) {
  Dispatch([&] {
    if (Kind == sbVertical) {
      FControl->WMVScroll(Code, Pos);
    } else {
      FControl->WMHScroll(Code, Pos);
    }
  });
}

void TQtWindowBackend::BarAction(TScrollBarKind Kind, int Action) {
  int Code;
  switch (Action) {
    case QAbstractSlider::SliderSingleStepSub: Code = scLineUp; break;
    case QAbstractSlider::SliderSingleStepAdd: Code = scLineDown; break;
    case QAbstractSlider::SliderPageStepSub: Code = scPageUp; break;
    case QAbstractSlider::SliderPageStepAdd: Code = scPageDown; break;
    case QAbstractSlider::SliderToMinimum: Code = scTop; break;
    case QAbstractSlider::SliderToMaximum: Code = scBottom; break;
    case QAbstractSlider::SliderMove: Code = scTrack; break;
    default: return;
  }
  // Only the thumb codes carry a position, as on the desktop.
  QScrollBar* Bar = ScrollBar(Kind);
  DeliverScroll(Kind, Code, Code == scTrack ? Bar->sliderPosition() : 0);
  // As on the desktop, the thumb stands where the control put it, not where the user pushed.
  if (QScrollBar* B = ScrollBar(Kind)) B->setSliderPosition(FBarPos[Kind]);
}

void TQtWindowBackend::BarReleased(TScrollBarKind Kind) {
  QScrollBar* Bar = ScrollBar(Kind);
  DeliverScroll(Kind, scPosition, Bar ? Bar->sliderPosition() : FBarPos[Kind]);
  DeliverScroll(Kind, scEndScroll, 0);
}

void TQtWindowBackend::Wheel(int AngleDelta) {
  FWheelRest += AngleDelta;
  while (std::abs(FWheelRest) >= 120) {
    const int Code = FWheelRest > 0 ? scLineUp : scLineDown;
    FWheelRest += FWheelRest > 0 ? -120 : 120;
    for (int I = 0; I < kWheelLines; ++I) DeliverScroll(sbVertical, Code, 0);
    DeliverScroll(sbVertical, scEndScroll, 0);
  }
}

// ---- Focus, size, keys, input method, mouse ----

void TQtWindowBackend::SetFocus() {
  if (FWidget) FWidget->setFocus(Qt::OtherFocusReason);
}

bool TQtWindowBackend::Focused() const { return FWidget && FWidget->hasFocus(); }
bool TQtWindowBackend::Visible() const { return FWidget && FWidget->isVisible(); }

bool TQtWindowBackend::SetImeComposition(const TFont& Font, int X, int Y, int CellWidth,
                                         int CellHeight) {
  if (!FWidget) return false;
  const QPoint Pos(X, Y);
  if (FImePlaced && Pos == FImePos && CellWidth == FImeCellWidth && CellHeight == FImeCellHeight &&
      Font == FImeFont)
    return true;
  // A composition under way moves along with the caret.
  if (!FPreedit.empty()) ShowOnScreen(QRect(QPoint(0, 0), FClient.size()));
  FImePlaced = true;
  FImePos = Pos;
  FImeFont = Font;
  FImeCellWidth = std::max(1, CellWidth);
  FImeCellHeight = std::max(1, CellHeight);
  if (FWidget->hasFocus())
    QGuiApplication::inputMethod()->update(Qt::ImCursorRectangle | Qt::ImFont);
  return true;
}

void TQtWindowBackend::ResizeEvent() {
  Layout();
  ResizeImage();
  const int W = FWidget->width(), H = FWidget->height();
  // The control's size is the window's outer size, as its Width and Height are.
  Dispatch([&] { FControl->WMSize(W, H); });
  if (FWidget) FWidget->update();
}

void TQtWindowBackend::FocusIn() {
  Dispatch([&] { FControl->WMSetFocus(); });
}

void TQtWindowBackend::FocusOut() {
  Dispatch([&] { FControl->WMKillFocus(); });
}

bool TQtWindowBackend::WantsKeys(int DlgCode) {
  int Code = 0;
  Dispatch([&] { Code = FControl->WMGetDlgCode(); });
  return Code & DlgCode;
}

void TQtWindowBackend::KeyPress(int QtKey, Qt::KeyboardModifiers Mods, bool AutoRepeat,
                                const QString& Text) {
  const int Key = QtKeyToVirtualKey(QtKey);
  const int Shift = QtShiftState(Mods);
  if (Key) Dispatch([&] { FControl->WMKeyDown(Key, Shift, AutoRepeat); });
  // The typed text follows its key as CP932 character bytes. Delete types nothing, and a
  // key held with Alt or the logo key is a command to the desktop, not a character.
  if (Text.isEmpty() || QtKey == Qt::Key_Delete || (Mods & (Qt::AltModifier | Qt::MetaModifier)) ||
      !FWidget)
    return;
  const std::string Bytes = Utf8ToCp932Ref(Text.toStdString());
  // A double-byte character (an on-screen keyboard, a compose sequence, a program typing),
  // or one CP932 lacks, is not one byte per character: it comes in whole, as an input
  // method's result does.
  if (static_cast<qsizetype>(Bytes.size()) != Text.toUcs4().size()) {
    ImeCommit(Bytes);
    return;
  }
  for (char B : Bytes) {
    if (!FWidget) return;
    Dispatch([&] { FControl->WMChar(static_cast<unsigned char>(B), Shift); });
  }
}

void TQtWindowBackend::KeyRelease(int QtKey, Qt::KeyboardModifiers Mods) {
  const int Key = QtKeyToVirtualKey(QtKey);
  if (Key) Dispatch([&] { FControl->WMKeyUp(Key, QtShiftState(Mods)); });
}

void TQtWindowBackend::ImePreedit(const QString& Text,
                                  const QList<QInputMethodEvent::Attribute>& Attributes) {
  // The CP932 byte where each UTF-16 position of Text starts, and one past the end.
  std::vector<int> ByteAt(static_cast<size_t>(Text.size()) + 1, 0);
  std::string Bytes;
  for (qsizetype I = 0; I < Text.size();) {
    const qsizetype N = Text.at(I).isHighSurrogate() && I + 1 < Text.size() ? 2 : 1;
    Bytes += Utf8ToCp932Ref(Text.mid(I, N).toStdString());
    for (qsizetype K = 1; K <= N; ++K) ByteAt[static_cast<size_t>(I + K)] = int(Bytes.size());
    I += N;
  }
  auto At = [&](int Pos) {
    return ByteAt[static_cast<size_t>(std::clamp(Pos, 0, int(Text.size())))];
  };
  std::vector<std::pair<int, int>> Marked;
  int Cursor = -1;
  for (const QInputMethodEvent::Attribute& A : Attributes) {
    if (A.type == QInputMethodEvent::Cursor && A.length > 0) Cursor = At(A.start);
    // the input method marks the part it is converting with a background of its own
    if (A.type == QInputMethodEvent::TextFormat &&
        A.value.value<QTextFormat>().toCharFormat().background().style() != Qt::NoBrush)
      Marked.emplace_back(At(A.start), At(A.start + A.length));
  }
  if (Bytes == FPreedit && Marked == FPreeditMarked && Cursor == FPreeditCursor) return;
  FPreedit = std::move(Bytes);
  FPreeditMarked = std::move(Marked);
  FPreeditCursor = FPreedit.empty() ? -1 : Cursor;
  // The window shows its image again, with the new composition over it or none.
  ShowOnScreen(QRect(QPoint(0, 0), FClient.size()));
}

void TQtWindowBackend::ImeCommit(const std::string& Bytes) {
  bool PassOn = false;
  Dispatch([&] { PassOn = FControl->WMImeResult(Bytes); });
  if (!PassOn) return;
  // The default handling: the result again, one character message per byte.
  for (char B : Bytes) {
    if (!FWidget) return;
    Dispatch([&] { FControl->WMChar(static_cast<unsigned char>(B), 0); });
  }
}

void TQtWindowBackend::MousePress(QPoint P, Qt::KeyboardModifiers Mods, Qt::MouseButtons Buttons,
                                  bool Double) {
  if (!(Buttons & Qt::LeftButton)) return;
  P -= FClient.topLeft();
  const int Shift = QtShiftState(Mods, Buttons);
  Dispatch([&] { FControl->WMLButtonDown(P.x(), P.y(), Shift, Double); });
}

void TQtWindowBackend::MouseMove(QPoint P, Qt::KeyboardModifiers Mods, Qt::MouseButtons Buttons) {
  P -= FClient.topLeft();
  const int Shift = QtShiftState(Mods, Buttons);
  Dispatch([&] { FControl->WMMouseMove(P.x(), P.y(), Shift); });
}

void TQtWindowBackend::MouseRelease(QPoint P, Qt::KeyboardModifiers Mods, Qt::MouseButtons Buttons,
                                    Qt::MouseButton Button) {
  if (Button != Qt::LeftButton) return;
  P -= FClient.topLeft();
  const int Shift = QtShiftState(Mods, Buttons);
  Dispatch([&] { FControl->WMLButtonUp(P.x(), P.y(), Shift); });
}

QWidget* AttachQtWindow(TCustomControl& Control, QWidget* Parent) {
  auto Backend = std::make_unique<TQtWindowBackend>(&Control, Parent);
  QWidget* W = Backend->Widget();
  Control.SetBackend(std::move(Backend));
  return W;
}

bool TQtWindowBackend::AccessibilityActive() const { return QAccessible::isActive(); }

void TQtWindowBackend::AccessibleTextChanged(int Offset, const std::u16string& Removed,
                                             const std::u16string& Inserted) {
  QWidget* W = Widget();
  if (!W) return;
  const QString Old = QString::fromStdU16String(Removed);
  const QString New = QString::fromStdU16String(Inserted);
  if (Old.isEmpty()) {
    QAccessibleTextInsertEvent E(W, Offset, New);
    QAccessible::updateAccessibility(&E);
  } else if (New.isEmpty()) {
    QAccessibleTextRemoveEvent E(W, Offset, Old);
    QAccessible::updateAccessibility(&E);
  } else {
    QAccessibleTextUpdateEvent E(W, Offset, Old, New);
    QAccessible::updateAccessibility(&E);
  }
}

void TQtWindowBackend::AccessibleCaretMoved() {
  QWidget* W = Widget();
  TAccessibleText* T = FControl->AccessibleText();
  if (!W || !T) return;
  QAccessibleTextCursorEvent E(W, T->CaretOffset());
  QAccessible::updateAccessibility(&E);
}

void TQtWindowBackend::AccessibleSelectionChanged() {
  QWidget* W = Widget();
  TAccessibleText* T = FControl->AccessibleText();
  if (!W || !T) return;
  int Start, End;
  T->Selection(Start, End);
  QAccessibleTextSelectionEvent E(W, Start, End);
  E.setCursorPosition(T->CaretOffset());
  QAccessible::updateAccessibility(&E);
}

TCustomControl* ControlOfWidget(QObject* Object) {
  auto* W = dynamic_cast<TQtControlWidget*>(Object);
  return W && W->Backend() ? W->Backend()->Control() : nullptr;
}

TQtWindowBackend* QtWindowOf(const TCustomControl& Control) {
  return dynamic_cast<TQtWindowBackend*>(Control.Backend());
}

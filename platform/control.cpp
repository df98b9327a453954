// The control's side of the window: sizes, repaint requests and the paint dispatch.
#include "platform/control.h"

#include "platform/error_box.h"

namespace {
// Draws nothing: a control without a window still runs its drawing code safely.
class TNullCanvas : public TCanvas {
 public:
  // LineTo still moves PenPos, so drawing code that reads PenPos sees the same value it would with
  // a real canvas.
  void FillRect(const TRect&) override {}
  void LineTo(int X, int Y) override { MoveTo(X, Y); }
  void TextOutCells(const TRect&, int, int, int, const std::string&, int) override {}
  TTextMetric TextMetrics() override {
    // A negative font height is taken as its magnitude, and 0 falls back to 12. For example,
    // Height -15 gives H = 15, Ascent = 12 and AveCharWidth = 7.
    int H = Font.Height() < 0 ? -Font.Height() : (Font.Height() > 0 ? Font.Height() : 12);
    return TTextMetric{H, H * 4 / 5, 0, H / 2};
  }
};
}  // namespace

TCustomControl::TCustomControl(TComponent* AOwner)
    : TComponent(AOwner), FNullCanvas(std::make_unique<TNullCanvas>()) {
  // Every change to FFont reaches CMFontChanged, which invalidates the control unless a subclass
  // overrides it.
  FFont.OnChange = [this](TObject*) { CMFontChanged(); };
}

TCustomControl::~TCustomControl() = default;

// CreateHandle runs only when a backend was actually attached. Passing nullptr just detaches the
// window, and every later backend call is guarded.
void TCustomControl::SetBackend(std::unique_ptr<TWindowBackend> Backend) {
  FBackend = std::move(Backend);
  if (FBackend) CreateHandle();
}

TCanvas& TCustomControl::Canvas() {
  if (FBackend) return FBackend->Canvas();
  // The null canvas's clip is reset to the current client rect on each call, because the size may
  // have changed since the last paint.
  FNullCanvas->ClipRect = ClientRect();
  return *FNullCanvas;
}

void TCustomControl::SetBounds(int Width, int Height) {
  // An unchanged size returns early, so WMSize overrides do not run for nothing.
  if (Width == FWidth && Height == FHeight) return;
  WMSize(Width, Height);
}

void TCustomControl::WMSize(int Width, int Height) {
  FWidth = Width;
  FHeight = Height;
}

// OnMouseUp fires for every release, but OnClick fires only inside [0, Width) by [0, Height). For
// example, a release at X == Width gives no click.
void TCustomControl::WMLButtonUp(int X, int Y, int Shift) {
  if (OnMouseUp) OnMouseUp(this, Shift, X, Y);
  if (OnClick && X >= 0 && Y >= 0 && X < FWidth && Y < FHeight) OnClick(this);
}

void TCustomControl::SetColor(TColor Value) {
  if (FColor == Value) return;
  FColor = Value;
  Invalidate();
}

bool TCustomControl::Visible() const { return FBackend && FBackend->Visible(); }
bool TCustomControl::Focused() const { return FBackend && FBackend->Focused(); }

void TCustomControl::SetFocus() {
  if (FBackend) FBackend->SetFocus();
}

void TCustomControl::Invalidate() { InvalidateRect(ClientRect()); }

void TCustomControl::InvalidateRect(const TRect& R) {
  if (FBackend) FBackend->Invalidate(R);
}

void TCustomControl::Update() {
  if (FBackend) FBackend->Update();
}

// The clip holds only while Paint runs through Dispatch. Afterwards it is set back to the whole
// client rect, as TCanvas promises for drawing done outside a paint.
void TCustomControl::PaintWindow(const TRect& Clip) {
  TCanvas& C = Canvas();
  C.ClipRect = Clip;
  Dispatch([this] { Paint(); });
  C.ClipRect = ClientRect();
}

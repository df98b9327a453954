// Colour resolution, rectangle helpers and the font description.
#include "platform/graphics.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {
// Shared by Size and SetSize; SetScreenPixelsPerInch turns zero or negative into 96, so
// MulDivRound never divides by zero here.
int GPixelsPerInch = 96;

// A result beyond the range of int saturates instead of wrapping round to the other sign.
int MulDivRound(int A, int B, int C) {
  // Computed in double so A * B cannot overflow int before the division.
  const double R = std::round(static_cast<double>(A) * B / C);
  return static_cast<int>(std::clamp(R, double{INT_MIN}, double{INT_MAX}));
}
}  // namespace

uint32_t ColorToRGB(TColor Color) {
  uint32_t Bgr;
  // The high bit marks a system colour; an index not listed below resolves to black, and for a
  // fixed colour the top byte is dropped.
  if (Color & clSystemColor) {
    switch (Color) {
      case clWindow: Bgr = 0xFFFFFF; break;
      case clWindowText: Bgr = 0x000000; break;
      case clHighlight: Bgr = 0x6A240A; break;  // the desktop's usual selection blue
      case clHighlightText: Bgr = 0xFFFFFF; break;
      case clBtnFace: Bgr = 0xC8D0D4; break;
      default: Bgr = 0x000000; break;
    }
  } else {
    Bgr = static_cast<uint32_t>(Color) & 0xFFFFFF;
  }
  // Swaps the red and blue bytes: clRed, 0x0000FF as BGR, comes out as 0xFF0000.
  return ((Bgr & 0xFF) << 16) | (Bgr & 0xFF00) | ((Bgr >> 16) & 0xFF);
}

TRect IntersectRect(const TRect& A, const TRect& B) {
  TRect R{std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right),
          std::min(A.Bottom, B.Bottom)};
  // Rectangles that do not overlap give the default TRect, not one with crossed edges.
  if (R.IsEmpty()) return TRect{};
  return R;
}

int ScreenPixelsPerInch() { return GPixelsPerInch; }
void SetScreenPixelsPerInch(int Value) { GPixelsPerInch = Value > 0 ? Value : 96; }

TFont::TFont() = default;

// OnChange is not copied, so a copy never calls the original's listener.
TFont::TFont(const TFont& Other)
    : TObject(), FName(Other.FName), FHeight(Other.FHeight), FStyle(Other.FStyle),
      FColor(Other.FColor), FCharset(Other.FCharset) {}

TFont& TFont::operator=(const TFont& Other) {
  // OnChange fires once for the whole assignment, and not at all when nothing differs; the target
  // keeps its own OnChange.
  if (this != &Other && !(*this == Other)) {
    FName = Other.FName;
    FHeight = Other.FHeight;
    FStyle = Other.FStyle;
    FColor = Other.FColor;
    FCharset = Other.FCharset;
    Changed();
  }
  return *this;
}

void TFont::SetName(const std::string& Value) {
  if (FName == Value) return;
  FName = Value;
  Changed();
}

void TFont::SetHeight(int Value) {
  if (FHeight == Value) return;
  FHeight = Value;
  Changed();
}

// The default Height -11 at 96 pixels per inch gives -round(-11 * 72 / 96) = -round(-8.25) = 8
// points.
int TFont::Size() const { return -MulDivRound(FHeight, 72, GPixelsPerInch); }

void TFont::SetSize(int Value) {
  // a size from a hand-edited settings file may be anything; beyond this no text fits anyway
  Value = std::clamp(Value, -kMaxFontSize, kMaxFontSize);
  // SetSize(8) at 96 pixels per inch: round(8 * 96 / 72) = round(10.67) = 11, so Height becomes
  // -11.
  SetHeight(-MulDivRound(Value, GPixelsPerInch, 72));
}

void TFont::SetStyle(int Value) {
  if (FStyle == Value) return;
  FStyle = Value;
  Changed();
}

void TFont::SetColor(TColor Value) {
  if (FColor == Value) return;
  FColor = Value;
  Changed();
}

void TFont::SetCharset(int Value) {
  if (FCharset == Value) return;
  FCharset = Value;
  Changed();
}

void TFont::Changed() {
  if (OnChange) OnChange(this);
}

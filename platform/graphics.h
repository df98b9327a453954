// Colours, rectangles and fonts as the controls and the settings file see them.
#pragma once

#include <cstdint>
#include <string>

#include "platform/component.h"

// A colour: 0x00BBGGRR for a fixed colour, or 0x80000000 + index for a system colour.
using TColor = int32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clNavy = 0x800000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;

constexpr TColor clSystemColor = static_cast<TColor>(0x80000000u);
constexpr TColor clBtnFace = clSystemColor | 15;
constexpr TColor clHighlight = clSystemColor | 13;
constexpr TColor clHighlightText = clSystemColor | 14;
constexpr TColor clWindow = clSystemColor | 5;
constexpr TColor clWindowText = clSystemColor | 8;

// The fixed RGB value of a colour (system colours resolve to the desktop's usual values),
// as 0x00RRGGBB for drawing.
uint32_t ColorToRGB(TColor Color);

struct TPoint {
  int X = 0;
  int Y = 0;
};

struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  bool operator==(const TRect& O) const {
    return Left == O.Left && Top == O.Top && Right == O.Right && Bottom == O.Bottom;
  }
  bool operator!=(const TRect& O) const { return !(*this == O); }
};

inline TRect Rect(int Left, int Top, int Right, int Bottom) { return TRect{Left, Top, Right, Bottom}; }
TRect IntersectRect(const TRect& A, const TRect& B);

// Font style bits as the settings file stores them.
enum TFontStyleBit : int { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

// The pixels per inch fonts convert points with (the screen's; 96 unless set).
int ScreenPixelsPerInch();
void SetScreenPixelsPerInch(int Value);

// The largest font size in points, either way: a size is clamped to -kMaxFontSize ..
// kMaxFontSize (a negative size is a cell height).
constexpr int kMaxFontSize = 500;

// A font description. Height is in pixels (negative: character height without the internal
// leading); Size in points. Setting one sets the other through the screen's pixels per inch.
class TFont : public TObject {
 public:
  TFont();
  TFont(const TFont& Other);
  TFont& operator=(const TFont& Other);

  void Assign(const TFont& Source) { *this = Source; }

  const std::string& Name() const { return FName; }
  void SetName(const std::string& Value);
  int Height() const { return FHeight; }
  void SetHeight(int Value);
  int Size() const;
  void SetSize(int Value);
  int Style() const { return FStyle; }
  void SetStyle(int Value);
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  int Charset() const { return FCharset; }
  void SetCharset(int Value);

  bool operator==(const TFont& O) const {
    return FName == O.FName && FHeight == O.FHeight && FStyle == O.FStyle &&
           FColor == O.FColor && FCharset == O.FCharset;
  }

  TNotifyEvent OnChange;

 private:
  void Changed();

  std::string FName = "MS Sans Serif";  // names are CP932 bytes, like all text
  int FHeight = -11;
  int FStyle = 0;
  TColor FColor = clWindowText;
  int FCharset = 1;
};

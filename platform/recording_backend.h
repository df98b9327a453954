// A window backend that draws nothing and records every call, so control tests can assert
// exactly what was drawn, scrolled and invalidated without a display.
#pragma once

#include <string>
#include <vector>

#include "platform/control.h"

class TRecordingCanvas : public TCanvas {
 public:
  struct TTextOut {
    TRect Clip;
    int X, Y, Options, CellWidth;
    std::string Bytes;
    TFont Font;
    TColor BrushColor;
    TBkMode BkMode;
  };

  explicit TRecordingCanvas(std::vector<std::string>& Log) : FLog(Log) {}

  void FillRect(const TRect& R) override;
  void LineTo(int X, int Y) override;
  void TextOutCells(const TRect& Clip, int X, int Y, int Options, const std::string& Bytes,
                    int CellWidth) override;
  TTextMetric TextMetrics() override { return Metrics; }

  // What the font reports: a 15-pixel font with 8-pixel cells unless a test sets otherwise.
  TTextMetric Metrics{15, 12, 0, 8};
  std::vector<TTextOut> TextOuts;

 private:
  std::vector<std::string>& FLog;
};

class TRecordingBackend : public TWindowBackend {
 public:
  // Paint requests (Update, ScrollRect) call back into Control's PaintWindow.
  explicit TRecordingBackend(TCustomControl* Control = nullptr);

  void SetControl(TCustomControl* Control) { FControl = Control; }

  TCanvas& Canvas() override { return FCanvas; }
  TRecordingCanvas& Recorder() { return FCanvas; }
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
  int SystemMetric(TSystemMetric Metric) override { return Metric == smCxVScroll ? 16 : 16; }
  void SetFocus() override;
  bool Focused() const override { return FFocused; }
  bool Visible() const override { return FVisible; }
  // Logged as "Ime x,y cell wxh"; false (no input method) when HasIme is false.
  bool SetImeComposition(const TFont& Font, int X, int Y, int CellWidth, int CellHeight) override;

  // The calls in order, one line each, e.g. "FillRect 0,0,10,15 #ffffff".
  std::vector<std::string> Log;
  // The area marked for repainting and not yet painted (empty when none).
  TRect Invalid;
  bool RedrawOn = true;
  bool FocusOnSetFocus = true;
  bool FFocused = false;
  bool FVisible = true;
  bool HasIme = true;
  // Where the last SetImeComposition put the composition.
  int ImeX = 0, ImeY = 0;
  // Caret state as the window would have it.
  int CaretWidth = 0, CaretHeight = 0, CaretX = 0, CaretY = 0, CaretShowCount = 0;
  bool CaretExists = false;
  struct TBar {
    int Min = 0, Max = 0, Page = 0, Pos = 0;
  } VBar, HBar;
  TScrollStyle Bars = ssNone;

  void ClearLog() {
    Log.clear();
    FCanvas.TextOuts.clear();
  }

 private:
  TCustomControl* FControl;
  TRecordingCanvas FCanvas{Log};
};

// "l,t,r,b"
std::string RectText(const TRect& R);
// "#rrggbb" of a colour.
std::string ColorText(TColor C);

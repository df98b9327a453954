// The recording backend: a log of calls instead of pixels.
#include "platform/recording_backend.h"

#include <algorithm>
#include <cstdio>

std::string RectText(const TRect& R) {
  return std::to_string(R.Left) + "," + std::to_string(R.Top) + "," + std::to_string(R.Right) +
         "," + std::to_string(R.Bottom);
}

std::string ColorText(TColor C) {
  char Buf[16];
  std::snprintf(Buf, sizeof Buf, "#%06x", ColorToRGB(C));
  return Buf;
}

// Only the brush colour is logged, since a fill never uses the pen.
void TRecordingCanvas::FillRect(const TRect& R) {
  FLog.push_back("FillRect " + RectText(R) + " " + ColorText(Brush.Color));
}

void TRecordingCanvas::LineTo(int X, int Y) {
  FLog.push_back("Line " + std::to_string(PenPos.X) + "," + std::to_string(PenPos.Y) + "-" +
                 std::to_string(X) + "," + std::to_string(Y) + " " + ColorText(Pen.Color));
  // The line is logged from PenPos before the move, and MoveTo then puts the pen at the end point
  // so the next LineTo starts there.
  MoveTo(X, Y);
}

void TRecordingCanvas::TextOutCells(const TRect& Clip, int X, int Y, int Options,
                                    const std::string& Bytes, int CellWidth) {
  // TextOuts keeps a structured copy, with the font, brush colour and background mode, for tests
  // to inspect. The log names the clip and opaque flags as one of four words.
  TextOuts.push_back(TTextOut{Clip, X, Y, Options, CellWidth, Bytes, Font, Brush.Color, BkMode});
  std::string Opt = (Options & etoClipped) ? ((Options & etoOpaque) ? "clipped+opaque" : "clipped")
                                           : ((Options & etoOpaque) ? "opaque" : "none");
  FLog.push_back("Text " + RectText(Clip) + " @" + std::to_string(X) + "," + std::to_string(Y) +
                 " " + Opt + " \"" + Bytes + "\" " + ColorText(Font.Color()) + " on " +
                 ColorText(Brush.Color));
}

TRecordingBackend::TRecordingBackend(TCustomControl* Control) : FControl(Control) {}

void TRecordingBackend::Invalidate(const TRect& R) {
  // Every call is logged, but only a rectangle with area widens Invalid. The union is the bounding
  // box, so 0,0,10,10 and 20,20,30,30 give 0,0,30,30, which also covers the gap between them.
  Log.push_back("Invalidate " + RectText(R));
  if (R.IsEmpty()) return;
  if (Invalid.IsEmpty()) {
    Invalid = R;
  } else {
    Invalid = TRect{std::min(Invalid.Left, R.Left), std::min(Invalid.Top, R.Top),
                    std::max(Invalid.Right, R.Right), std::max(Invalid.Bottom, R.Bottom)};
  }
}

void TRecordingBackend::Update() {
  // While redraw is off nothing paints and Invalid is kept for a later Update. Invalid is cleared
  // before PaintWindow, so anything invalidated during the paint waits for the next Update.
  if (Invalid.IsEmpty() || !RedrawOn) return;
  TRect R = Invalid;
  Invalid = TRect{};
  Log.push_back("Paint " + RectText(R));
  if (FControl) FControl->PaintWindow(R);
}

void TRecordingBackend::ScrollRect(int DX, int DY, const TRect& Scroll, const TRect& Clip) {
  Log.push_back("Scroll " + std::to_string(DX) + "," + std::to_string(DY) + " " + RectText(Scroll) +
                " clip " + RectText(Clip));
  // The uncovered band is painted before returning.
  TRect Area = IntersectRect(Scroll, Clip);
  if (Area.IsEmpty()) return;
  // Uncovered is the band that the shift leaves empty. For an Area of 0,0,100,50 and DY -10, Top
  // becomes max(0, 40), which gives the band 0,40,100,50. A shift larger than the area clamps the
  // band to the whole area.
  TRect Uncovered = Area;
  if (DY < 0) Uncovered.Top = std::max(Area.Top, Area.Bottom + DY);
  if (DY > 0) Uncovered.Bottom = std::min(Area.Bottom, Area.Top + DY);
  if (DX < 0) Uncovered.Left = std::max(Area.Left, Area.Right + DX);
  if (DX > 0) Uncovered.Right = std::min(Area.Right, Area.Left + DX);
  // A zero shift uncovers nothing, so it is logged but not painted.
  if (DX == 0 && DY == 0) return;
  Log.push_back("Paint " + RectText(Uncovered));
  if (FControl) FControl->PaintWindow(Uncovered);
}

void TRecordingBackend::SetRedraw(bool On) {
  RedrawOn = On;
  Log.push_back(std::string("Redraw ") + (On ? "on" : "off"));
}

void TRecordingBackend::CreateCaret(int Width, int Height) {
  CaretExists = true;
  CaretWidth = Width;
  CaretHeight = Height;
  // A new caret starts with a show count of 0, so it stays hidden until ShowCaret raises it.
  CaretShowCount = 0;
  Log.push_back("CreateCaret " + std::to_string(Width) + "x" + std::to_string(Height));
}

void TRecordingBackend::DestroyCaret() {
  CaretExists = false;
  CaretShowCount = 0;
  Log.push_back("DestroyCaret");
}

void TRecordingBackend::SetCaretPos(int X, int Y) {
  CaretX = X;
  CaretY = Y;
  Log.push_back("CaretPos " + std::to_string(X) + "," + std::to_string(Y));
}

void TRecordingBackend::ShowCaret() {
  // The count is neither clamped nor checked against CaretExists, so tests read the balance of
  // ShowCaret and HideCaret calls directly.
  ++CaretShowCount;
  Log.push_back("ShowCaret");
}

void TRecordingBackend::HideCaret() {
  --CaretShowCount;
  Log.push_back("HideCaret");
}

void TRecordingBackend::SetStyle(TBorderStyle Border, TScrollStyle NewBars) {
  Bars = NewBars;
  Log.push_back("Style " + std::to_string(Border) + " " + std::to_string(NewBars));
}

void TRecordingBackend::SetScrollBar(TScrollBarKind Kind, int Min, int Max, int Page, int Pos,
                                     bool /*Redraw*/) {
  // The Redraw argument is ignored, and only the bar's values are stored and logged.
  TBar& B = Kind == sbVertical ? VBar : HBar;
  B = TBar{Min, Max, Page, Pos};
  Log.push_back(std::string(Kind == sbVertical ? "VBar " : "HBar ") + std::to_string(Min) + ".." +
                std::to_string(Max) + " page " + std::to_string(Page) + " pos " +
                std::to_string(Pos));
}

void TRecordingBackend::SetFocus() {
  Log.push_back("SetFocus");
  // WMSetFocus is called only when focus is not already held. With FocusOnSetFocus false the call
  // is only logged and focus stays as it was.
  if (FocusOnSetFocus && !FFocused) {
    FFocused = true;
    if (FControl) FControl->WMSetFocus();
  }
}

bool TRecordingBackend::SetImeComposition(const TFont& /*Font*/, int X, int Y, int CellWidth,
                                          int CellHeight) {
  // Without an input method the call returns false and leaves no log line.
  if (!HasIme) return false;
  ImeX = X;
  ImeY = Y;
  Log.push_back("Ime " + std::to_string(X) + "," + std::to_string(Y) + " cell " +
                std::to_string(CellWidth) + "x" + std::to_string(CellHeight));
  return true;
}

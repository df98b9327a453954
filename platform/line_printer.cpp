// Laying out printed lines: continuation at the sheet's edge, TAB stops and sheets.
#include "platform/line_printer.h"

#include <algorithm>

#include "platform/codepage.h"

TLinePrinter::TLinePrinter(TPrintSurface& Surface)
    : FSurface(Surface), FWidths(65536, -1), FLineHeight(std::max(1, Surface.LineHeight())) {}

int TLinePrinter::Width(uint16_t Code) {
  int& W = FWidths[Code];
  if (W < 0) W = std::max(0, FSurface.CharWidth(Code));
  return W;
}

void TLinePrinter::NextLine() {
  ++FPrintedLines;
  FY += FLineHeight;
  if (FY + FLineHeight > FSurface.PageHeight()) {
    FSurface.NewPage();
    ++FPages;
    FY = 0;
  }
}

void TLinePrinter::WriteLine(std::string_view Line) {
  if (FPrintedLines > 0)
    NextLine();
  else
    ++FPrintedLines;
  const int PageWidth = FSurface.PageWidth();
  const int Tab = std::max(1, 8 * FSurface.AverageCharWidth());
  int X = 0;       // where the next character goes
  int RunX = 0;    // where the pending run starts
  size_t Run = 0;  // the pending run's first byte
  auto Flush = [&](size_t End) {
    if (End > Run) FSurface.TextOut(RunX, FY, Line.substr(Run, End - Run));
  };
  size_t I = 0;
  while (I < Line.size()) {
    const auto B = static_cast<unsigned char>(Line[I]);
    if (B == '\t') {
      Flush(I);
      X = (X / Tab + 1) * Tab;
      if (X > PageWidth) {  // the stop lies past the edge: the text goes on at the next line
        NextLine();
        X = 0;
      }
      Run = ++I;
      RunX = X;
      continue;
    }
    const size_t Len = (IsDBCSLeadByte(B) && I + 1 < Line.size()) ? 2 : 1;
    const uint16_t Code =
        Len == 2 ? static_cast<uint16_t>(B << 8 | static_cast<unsigned char>(Line[I + 1])) : B;
    const int W = Width(Code);
    if (X > 0 && X + W > PageWidth) {
      Flush(I);
      NextLine();
      X = 0;
      Run = I;
      RunX = 0;
    }
    X += W;
    I += Len;
  }
  Flush(Line.size());
}

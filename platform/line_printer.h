// Line-by-line text output to a printer: lines from the top of the sheet downwards, a line
// wider than the sheet continued on the next printed line between characters, TABs to
// multiples of eight average character widths, a new sheet when one is full.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One printed document as the printer output offers it. Lengths are in device units; the
// origin is the top-left of the printable area. Destroying a surface that was not ended
// aborts the document, so the output is closed on every way out.
class TPrintSurface {
 public:
  virtual ~TPrintSurface() = default;
  virtual int PageWidth() const = 0;
  virtual int PageHeight() const = 0;
  virtual int LineHeight() const = 0;
  virtual int AverageCharWidth() const = 0;
  // Advance of one CP932 character (its byte, or lead * 256 + trail).
  virtual int CharWidth(uint16_t Code) = 0;
  // Draws CP932 text with its top-left at X, Y.
  virtual void TextOut(int X, int Y, std::string_view Text) = 0;
  virtual void NewPage() = 0;
  // Finishes the document; raises when the output could not be completed.
  virtual void EndDoc() = 0;
};

class TLinePrinter {
 public:
  explicit TLinePrinter(TPrintSurface& Surface);
  TLinePrinter(const TLinePrinter&) = delete;
  TLinePrinter& operator=(const TLinePrinter&) = delete;

  // Prints Line (CP932, no line break) starting on a new printed line.
  void WriteLine(std::string_view Line);
  // Printed lines so far, and sheets begun.
  int PrintedLines() const { return FPrintedLines; }
  int Pages() const { return FPages; }

 private:
  int Width(uint16_t Code);
  // Moves to the next printed line, starting a new sheet when this one is full.
  void NextLine();

  TPrintSurface& FSurface;
  std::vector<int> FWidths;  // per character code, -1 until measured
  int FY = 0;
  int FLineHeight;
  int FPrintedLines = 0;
  int FPages = 1;
};

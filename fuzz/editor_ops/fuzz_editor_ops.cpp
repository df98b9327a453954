// libFuzzer target: a sequence of editing operations driven by the input, then every step
// undone and redone; undo must retrace every state in reverse and redo must come back.
//
// Input: a settings byte (bit 0 wrapping, bits 1-2 the tab width, bit 3 disposing blanks, bit
// 4 lines far wider than the window), a wrap-width byte, then one byte per operation: the low
// four bits choose it, the high four bits pick its argument (a character, a text block, a row
// or a column). Operation 15 makes a selection with Shift and the caret keys or the mouse,
// often one that comes back to where it started: such a selection holds nothing and deleting
// it must leave the text as it was.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "editor/editor_strings.h"
#include "editor/editor_undo.h"
#include "platform/codepage.h"
#include "platform/recording_backend.h"

namespace {

const std::string kDB = "\x83\x81";  // a double-byte character
const char* const kChars[] = {"a", " ", "\x83\x81", "\x88\x9f", "\x81\x40", "\t", "\\", "z"};
const std::vector<std::string> kBlocks = {"x",
                                          "p\r\nq",
                                          "\r\n",
                                          kDB + "\r\n\r\n",
                                          "  k\n" + kDB,
                                          std::string(30, 'w') + kDB + "\r\nz\r",
                                          "",
                                          "\x81\x40\x81\x40",
                                          "\x83",  // lead bytes without a trail byte
                                          "ab\x83",
                                          "\x83\r\n"};

// Stops the run, naming the broken expectation's line.
#define Require(Condition)                                                   \
  do {                                                                       \
    if (!(Condition)) {                                                      \
      std::fprintf(stderr, "broken at line %d: %s\n", __LINE__, #Condition); \
      std::abort();                                                          \
    }                                                                        \
  } while (false)

// No wrapped row ends in a lead byte, which would split a character between two rows, and
// with wrapping no row without a TAB is wider than the wrap width.
bool RowsSound(const TEditor& E) {
  for (int R = 0; R < E.RowCount(); ++R) {
    const std::string T = E.RowText(R);
    size_t I = 0;
    while (I < T.size()) I += IsDBCSLeadByte(T[I]) ? 2 : 1;
    if (I != T.size() && E.RowAttribute(R) == raWrapped) return false;
    if (E.WordWrap() && T.find('\t') == std::string::npos && E.RowWidth(R) > E.WrapByte())
      return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  if (Size < 2 || Size > 600) return 0;
  TEditor E;
  E.SetBackend(std::make_unique<TRecordingBackend>(&E));
  E.SetBounds(601, 281);
  E.SetTabSpaceCount(2 + 2 * ((Data[0] >> 1) & 3));
  E.SetWrapByte(20 + Data[1] % 64);
  E.SetWordWrap(Data[0] & 1);
  E.SetDisposeBlank(Data[0] & 8);
  E.SetUndoListMax(100000);
  std::string Start = "start " + kDB + "\r\n\tline two\r\n" + std::string(45, 'm');
  if (Data[0] & 16) Start = std::string(1500, 'L') + kDB + "\r\n" + Start + std::string(2200, 'n');
  E.Lines().SetTextStr(Start);
  E.UndoObj().Clear();

  std::vector<std::string> States{E.Dump()};
  auto Note = [&](int Before) {
    const int Made = E.UndoObj().UndoCount() - Before;
    Require(Made == 0 || Made == 1);
    if (Made == 1) States.push_back(E.Dump());
  };
  for (size_t I = 2; I < Size; ++I) {
    const int Op = Data[I] & 15, Arg = Data[I] >> 4;
    const int Before = E.UndoObj().UndoCount();
    switch (Op) {
      case 0:
      case 1:
      case 2: E.InsertText(kChars[Arg % 8]); break;
      case 3: E.InsertLineBreak(); break;
      case 4: E.DeleteLeft(); break;
      case 5: E.DeleteRight(); break;
      case 6:
        E.CancelSelection();
        E.SetCaretRow(Arg % (E.RowCount() + 2));
        break;
      case 7:
        E.CancelSelection();
        // the last argument goes to the end of the row, however wide
        if (Arg == 15)
          E.WMKeyDown(VK_END, 0, false);
        else
          E.SetCaretCol(Arg * 5);
        break;
      case 15: {
        const int StartRow = E.CaretRow(), StartCol = E.CaretCol();
        const std::string Unchanged = E.Dump();
        static const int Keys[] = {VK_RIGHT, VK_LEFT, VK_UP, VK_DOWN, VK_HOME, VK_END, VK_RIGHT,
                                   VK_LEFT};
        if (Arg < 8) {
          const int Shift = ssShift | (Arg & 1 ? ssCtrl : 0);
          const int Key = Keys[Arg];
          E.WMKeyDown(Key, Shift, false);
          const int Back = Key == VK_RIGHT ? VK_LEFT
                           : Key == VK_LEFT ? VK_RIGHT
                           : Key == VK_UP ? VK_DOWN
                           : Key == VK_DOWN ? VK_UP
                                            : Key;
          E.WMKeyDown(Back, Shift, false);
        } else {
          const int Cw = E.CharWidth();
          const int X = E.LeftMargin() + (E.CaretCol() - E.LeftCol()) * Cw + 1;
          const int Y = E.TopMargin() + (E.CaretRow() - E.TopRow()) * E.RowPitch() + 1;
          E.WMLButtonDown(X, Y, ssLeft, false);
          E.WMMouseMove(X + (Arg - 11) * Cw, Y + (Arg & 1) * E.RowPitch(), ssLeft);
          if (Arg & 2) E.WMMouseMove(X, Y, ssLeft);
          E.WMLButtonUp(X, Y, 0);
        }
        const bool Back = E.CaretRow() == StartRow && E.CaretCol() == StartCol;
        E.ClearSelection();
        if (Back) Require(E.Dump() == Unchanged && E.UndoObj().UndoCount() == Before);
        Note(Before);
        Require(RowsSound(E));
        continue;
      }
      case 8: E.InsertTab(); break;
      default: {
        // 9 to 14: select from the caret to another place, delete it, perhaps put a block there
        E.StartSelecting();
        E.SetCaretRow(Arg % (E.RowCount() + 1));
        E.SetCaretCol((Op - 9) * 13);
        E.UpdateSelection();
        E.EndSelecting();
        E.ClearSelection();
        Note(Before);
        if (Op >= 12) {
          const int Mid = E.UndoObj().UndoCount();
          E.SetSelTextBuf(kBlocks[static_cast<size_t>(Arg) % kBlocks.size()].c_str());
          Note(Mid);
        }
        Require(RowsSound(E));
        continue;
      }
    }
    Note(Before);
    Require(E.Dump() == States.back());
    Require(RowsSound(E));
  }
  Require(E.UndoObj().UndoCount() + 1 == static_cast<int>(States.size()));
  for (size_t I = States.size() - 1; I > 0; --I) {
    E.Undo();
    Require(E.Dump() == States[I - 1]);
  }
  Require(!E.CanUndo());
  for (size_t I = 1; I < States.size(); ++I) {
    E.Redo();
    Require(E.Dump() == States[I]);
  }
  Require(!E.CanRedo());
  return 0;
}

// A selection that comes back to where it started holds nothing: the edit after it works as
// without a selection and never takes the rest of the line with it.
#include <functional>

#include "editor_test_support.h"
#include "platform/clipboard.h"

namespace {

class EmptySelectionTest : public EditorTest {
 protected:
  EmptySelectionTest() {
    Focus();
    Old = SetClipboard(&Board);
  }
  ~EmptySelectionTest() override { SetClipboard(Old); }

  static int X(int Col, int Dx = 1) { return 19 + Col * 8 + Dx; }
  static int Y(int Row) { return 2 + Row * 15 + 7; }
  void Key(int K, int Shift = 0) { E.WMKeyDown(K, Shift, false); }

  TMemoryClipboard Board;
  TClipboard* Old = nullptr;
};

TEST_F(EmptySelectionTest, TheEditAfterAnEmptySelectionKeepsTheLine) {
  // The caret stands after "hello" on the second line; with wrapping that line takes rows.
  const std::string Line = "hello world, this line goes on and on";
  struct Trigger {
    const char* What;
    std::function<void()> Make;
  };
  const Trigger Triggers[] = {
      {"Shift+Right, Shift+Left",
       [this] {
         Key(VK_RIGHT, ssShift);
         Key(VK_LEFT, ssShift);
       }},
      {"Shift+Left, Shift+Right",
       [this] {
         Key(VK_LEFT, ssShift);
         Key(VK_RIGHT, ssShift);
       }},
      {"a drag back to its start",
       [this] {
         E.WMLButtonDown(X(5), Y(1), ssLeft, false);
         E.WMMouseMove(X(9), Y(1), ssLeft);
         ASSERT_TRUE(E.Selected());
         E.WMMouseMove(X(5), Y(1), ssLeft);
         E.WMLButtonUp(X(5), Y(1), 0);
       }},
      {"a drag down and back",
       [this] {
         E.WMLButtonDown(X(5), Y(1), ssLeft, false);
         E.WMMouseMove(X(5), Y(2), ssLeft);
         E.WMMouseMove(X(5), Y(1), ssLeft);
         E.WMLButtonUp(X(5), Y(1), 0);
       }},
      {"Shift+Ctrl+Down", [this] { Key(VK_DOWN, ssShift | ssCtrl); }},
  };
  struct Edit {
    const char* What;
    std::function<void()> Do;
    std::string Want;  // the second line afterwards
  };
  const Edit Edits[] = {
      {"a typed character", [this] { E.WMChar('X', 0); },
       "helloX world, this line goes on and on\r\n"},
      {"Backspace", [this] { E.WMChar(8, 0); },
       "hell world, this line goes on and on\r\n"},
      {"Delete", [this] { Key(VK_DELETE); },
       "helloworld, this line goes on and on\r\n"},
      {"Return", [this] { E.WMChar(13, 0); },
       "hello\r\n world, this line goes on and on\r\n"},
      {"a paste",
       [this] {
         Board.SetText("P");
         E.PasteFromClipboard();
       },
       "helloP world, this line goes on and on\r\n"},
      {"an input-method result",
       [this] {
         // the window passes the result's bytes on afterwards, as the system does
         if (E.WMImeResult(DB))
           for (char C : DB) E.WMChar(static_cast<unsigned char>(C), 0);
       },
       "hello" + DB + " world, this line goes on and on\r\n"},
  };
  for (const bool Wrap : {false, true}) {
    for (const Trigger& Tr : Triggers) {
      for (const Edit& Ed : Edits) {
        const std::string What = std::string(Tr.What) + ", then " + Ed.What +
                                 (Wrap ? ", wrapped" : ", not wrapped");
        E.SetWordWrap(false);
        E.SetWrapByte(20);
        E.SetWordWrap(Wrap);
        SetText("first\r\n" + Line + "\r\nlast\r\n");
        E.SetTopRow(0);
        E.SetCaretRow(1);
        E.SetCaretCol(5);
        Tr.Make();
        ASSERT_EQ(E.CaretRow(), 1) << What;
        ASSERT_EQ(E.CaretCol(), 5) << What;
        Ed.Do();
        EXPECT_EQ(E.Lines().Text(), "first\r\n" + Ed.Want + "last\r\n") << What;
        EXPECT_FALSE(E.Selected()) << What;
        // one step for the edit, none for the empty selection
        EXPECT_EQ(E.UndoObj().UndoCount(), 1) << What;
        E.Undo();
        EXPECT_EQ(E.Lines().Text(), "first\r\n" + Line + "\r\nlast\r\n") << What;
      }
    }
  }
}

// A selection that does hold text still goes whole, and only it.
TEST_F(EmptySelectionTest, AHeldSelectionStillGoesAlone) {
  SetText("hello world\r\n");
  E.SetCaretRow(0);
  E.SetCaretCol(5);
  Key(VK_RIGHT, ssShift);
  Key(VK_RIGHT, ssShift);
  Key(VK_LEFT, ssShift);
  E.WMChar('X', 0);
  EXPECT_EQ(E.Lines().Text(), "helloXworld\r\n");
}

}  // namespace

// The undo history keeps what each keystroke changed, not the line it changed: typing in a long
// line costs bytes per step, and undo and redo still bring back every state.
#include <malloc.h>

#include "editor_test_support.h"

namespace {

class UndoMemoryTest : public EditorTest {};

size_t HeapInUse() { return mallinfo2().uordblks; }

TEST_F(UndoMemoryTest, KeystrokesInALongLineCostBytesNotTheLine) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's allocator keeps its own books";
#else
  for (const bool Wrap : {false, true}) {
    E.SetWordWrap(false);
    E.SetWrapByte(63);
    E.SetWordWrap(Wrap);
    std::string Line;
    while (Line.size() < 256u << 10) Line += "abc " + DB + " defgh.";
    SetText(Line + "\r\nnext\r\n");
    E.UndoObj().Clear();
    E.SetCaretRow(0);
    E.SetCaretCol(0);
    const size_t Before = HeapInUse();
    int LastRow = 0, LastCol = 0;
    for (int I = 0; I < 64; ++I) {
      LastRow = E.CaretRow();
      LastCol = E.CaretCol();
      E.WMChar('k', 0);
    }
    const size_t Grown = HeapInUse() - std::min(HeapInUse(), Before);
    // the line once more (it is now owned by its row) and a little per step; the whole line
    // per step would be 16 MB
    EXPECT_LT(Grown, Line.size() * 3) << (Wrap ? "wrapped" : "not wrapped");
    EXPECT_EQ(E.UndoObj().UndoCount(), 64);
    for (int I = 0; I < 64; ++I) E.Undo();
    EXPECT_TRUE(E.Lines().Text() == Line + "\r\nnext\r\n") << "undone";
    for (int I = 0; I < 64; ++I) E.Redo();
    EXPECT_TRUE(E.Lines().Text() == std::string(64, 'k') + Line + "\r\nnext\r\n") << "redone";
    E.Undo();
    // the caret comes back where it stood before the keystroke
    EXPECT_EQ(E.CaretRow(), LastRow);
    EXPECT_EQ(E.CaretCol(), LastCol);
  }
#endif
}

}  // namespace

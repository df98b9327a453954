// Random edit sequences: undoing everything retraces every state in reverse, redoing returns.
// Selections are made by the caret keys and the mouse too, and with long lines unwrapped.
#include <random>
#include <vector>

#include "editor_test_support.h"
#include "platform/codepage.h"

namespace {

struct RetraceConfig {
  bool Wrap;
  int WrapByte;
  int TabSpaceCount;
  bool DisposeBlank;
  bool LongLines;  // the text holds lines far wider than the window
};

class RetraceTest : public EditorTest, public ::testing::WithParamInterface<RetraceConfig> {
 protected:
  // No row ends inside a double-byte character, and with wrapping no row without a TAB is
  // wider than WrapByte. A lead byte that ends its line has no trail byte and stands alone.
  ::testing::AssertionResult RowsSound() {
    for (int R = 0; R < E.RowCount(); ++R) {
      const std::string T = E.RowText(R);
      size_t I = 0;
      while (I < T.size()) I += IsDBCSLeadByte(T[I]) ? 2 : 1;
      if (E.RowAttribute(R) == raEndOfText && R != E.RowCount() - 1)
        return ::testing::AssertionFailure() << "row " << R << " ends the text too early";
      if (I != T.size() && E.RowAttribute(R) == raWrapped)
        return ::testing::AssertionFailure() << "row " << R << " splits a character";
      if (E.WordWrap() && T.find('\t') == std::string::npos && E.RowWidth(R) > E.WrapByte())
        return ::testing::AssertionFailure() << "row " << R << " is " << E.RowWidth(R) << " wide";
    }
    const int N = E.RowCount();
    if (E.CaretRow() > N || (E.CaretRow() == N && N > 0 && E.RowAttribute(N - 1) == raEndOfText))
      return ::testing::AssertionFailure() << "caret on row " << E.CaretRow() << " of " << N;
    return ::testing::AssertionSuccess();
  }
};

TEST_P(RetraceTest, UndoAndRedoRetraceRandomEdits) {
  const RetraceConfig Cfg = GetParam();
  const std::vector<std::string> Chars = {"a", "b", " ", DB, "\x88\x9f", "\x81\x40", "\t", "\x83"};
  // Lone lead bytes come with odd files and pastes: alone, ending a text, before a line break.
  const std::vector<std::string> Blocks = {"x",
                                           "\x83",
                                           "ab\x83",
                                           "\x83\r\n",
                                           "p\r\nq",
                                           "\r\n",
                                           DB + "\r\n\r\n",
                                           "  k\n" + DB,
                                           std::string(30, 'w') + DB + "\r\nz\r"};
  for (unsigned Seed = 1; Seed <= 24; ++Seed) {
    std::mt19937 Rng(Seed);
    auto Pick = [&](int N) { return static_cast<int>(Rng() % static_cast<unsigned>(N)); };
    E.SetWordWrap(false);
    E.SetTabSpaceCount(Cfg.TabSpaceCount);
    E.SetWrapByte(Cfg.WrapByte);
    E.SetWordWrap(Cfg.Wrap);
    E.SetDisposeBlank(Cfg.DisposeBlank);
    E.SetUndoListMax(100000);
    std::string Start = "start " + DB + "\r\n\tline two\r\n" + std::string(45, 'm');
    if (Cfg.LongLines) Start = std::string(1500, 'L') + DB + "\r\n" + Start + std::string(2200, 'n');
    SetText(Seed % 3 == 0 ? "" : Start);
    if (Seed % 2) E.Lines().Add("");  // some texts end without a line break
    E.UndoObj().Clear();

    std::vector<std::string> States{E.Dump()};
    for (int Step = 0; Step < 250; ++Step) {
      const int Before = E.UndoObj().UndoCount();
      const int Op = Pick(17);
      if (Op == 12 && E.CanUndo()) {
        // an undo in between: the next edit starts from the state before
        E.Undo();
        States.pop_back();
        ASSERT_EQ(E.Dump(), States.back()) << "seed " << Seed << " step " << Step;
        continue;
      }
      if (Op >= 14) {
        // A selection made with Shift and the caret keys or with the mouse; when it comes back
        // to where it started it holds nothing and the text stays as it was.
        const int StartRow = E.CaretRow(), StartCol = E.CaretCol();
        const std::string Unchanged = E.Dump();
        if (Op == 14) {
          static const int Keys[] = {VK_RIGHT, VK_LEFT, VK_UP, VK_DOWN, VK_HOME, VK_END};
          const int First = Keys[Pick(6)];
          const int Shift = ssShift | (Pick(4) == 0 ? ssCtrl : 0);
          E.WMKeyDown(First, Shift, false);
          // often straight back again
          const int Back = First == VK_RIGHT  ? VK_LEFT
                           : First == VK_LEFT ? VK_RIGHT
                           : First == VK_UP   ? VK_DOWN
                           : First == VK_DOWN ? VK_UP
                                              : Keys[Pick(6)];
          if (Pick(3) != 0) E.WMKeyDown(Back, Shift, false);
        } else {
          // a drag from the caret's cell that may come back to it
          const int Cw = E.CharWidth();
          const int X = E.LeftMargin() + (E.CaretCol() - E.LeftCol()) * Cw + 1;
          const int Y = E.TopMargin() + (E.CaretRow() - E.TopRow()) * E.RowPitch() + 1;
          if (X > 0 && Y > 0 && E.CaretRow() - E.TopRow() < E.RowsPerPage()) {
            E.WMLButtonDown(X, Y, ssLeft, false);
            E.WMMouseMove(X + (Pick(5) - 2) * Cw, Y + (Pick(3) - 1) * E.RowPitch(), ssLeft);
            if (Pick(3) != 0) E.WMMouseMove(X, Y, ssLeft);
            E.WMLButtonUp(X, Y, 0);
          }
        }
        const bool Back = E.CaretRow() == StartRow && E.CaretCol() == StartCol;
        E.ClearSelection();
        if (Back) {
          ASSERT_EQ(E.Dump(), Unchanged) << "seed " << Seed << " step " << Step;
          ASSERT_EQ(E.UndoObj().UndoCount(), Before) << "seed " << Seed << " step " << Step;
        }
        ASSERT_LE(E.UndoObj().UndoCount() - Before, 1);
        if (E.UndoObj().UndoCount() > Before) States.push_back(E.Dump());
        ASSERT_EQ(E.Dump(), States.back()) << "seed " << Seed << " step " << Step;
        continue;
      }
      if (Op >= 12) {
        // the program's own line edits, recorded like the user's
        const int Lines = E.Lines().Count();
        const std::string& Block =
            Blocks[static_cast<size_t>(Pick(static_cast<int>(Blocks.size())))];
        if (Pick(3) == 0 || Lines == 0)
          E.Lines().Insert(Pick(Lines + 1), Block);
        else if (Pick(2))
          E.Lines().Put(Pick(Lines), Block);
        else
          E.Lines().Delete(Pick(Lines));
      } else if (Op <= 2) {
        E.InsertText(Chars[static_cast<size_t>(Pick(static_cast<int>(Chars.size())))]);
      } else if (Op == 3) {
        E.InsertLineBreak();
      } else if (Op == 4) {
        E.DeleteLeft();
      } else if (Op == 5) {
        E.DeleteRight();
      } else if (Op <= 7) {
        // caret moves, also past the row end and onto the row after the end
        E.CancelSelection();
        E.SetCaretRow(Pick(E.RowCount() + 2));
        E.SetCaretCol(Cfg.LongLines && Pick(3) == 0 ? Pick(4000) : Pick(Cfg.WrapByte + 12));
      } else if (Op == 8) {
        E.InsertTab();
      } else {
        // select from the caret to a random place, then delete or replace the selection
        E.StartSelecting();
        E.SetCaretRow(Pick(E.RowCount() + 1));
        E.SetCaretCol(Pick(Cfg.WrapByte + 4));
        E.UpdateSelection();
        E.EndSelecting();
        E.ClearSelection();
        ASSERT_LE(E.UndoObj().UndoCount() - Before, 1);
        if (E.UndoObj().UndoCount() > Before) States.push_back(E.Dump());
        if (Op >= 10) {
          const int Mid = E.UndoObj().UndoCount();
          const std::string Block =
              Blocks[static_cast<size_t>(Pick(static_cast<int>(Blocks.size())))];
          E.SetSelTextBuf(Block.c_str());
          if (E.UndoObj().UndoCount() > Mid) States.push_back(E.Dump());
        }
        ASSERT_TRUE(RowsSound()) << "seed " << Seed << " step " << Step;
        continue;
      }
      const int Made = E.UndoObj().UndoCount() - Before;
      ASSERT_LE(Made, 1) << "op " << Op;
      if (Made == 1) States.push_back(E.Dump());
      ASSERT_EQ(E.Dump(), States.back()) << "seed " << Seed << " step " << Step;
      ASSERT_TRUE(RowsSound()) << "seed " << Seed << " step " << Step << " op " << Op;
    }
    ASSERT_EQ(E.UndoObj().UndoCount() + 1, static_cast<int>(States.size()));
    // undos in between with no edit after them are still there to redo
    const int Leftover = E.UndoObj().RedoCount();
    for (size_t I = States.size() - 1; I > 0; --I) {
      E.Undo();
      ASSERT_EQ(E.Dump(), States[I - 1]) << "seed " << Seed << ", undo back to state " << I - 1;
      ASSERT_TRUE(RowsSound());
    }
    EXPECT_FALSE(E.CanUndo());
    for (size_t I = 1; I < States.size(); ++I) {
      E.Redo();
      ASSERT_EQ(E.Dump(), States[I]) << "seed " << Seed << ", redo to state " << I;
    }
    EXPECT_EQ(E.UndoObj().RedoCount(), Leftover);
  }
}

INSTANTIATE_TEST_SUITE_P(Settings, RetraceTest,
                         ::testing::Values(RetraceConfig{false, 80, 8, true, false},
                                           RetraceConfig{false, 80, 4, false, false},
                                           RetraceConfig{true, 20, 4, false, false},
                                           RetraceConfig{true, 23, 8, false, false},
                                           RetraceConfig{true, 63, 8, false, false},
                                           RetraceConfig{false, 80, 8, false, true},
                                           RetraceConfig{true, 63, 8, false, true}));

}  // namespace

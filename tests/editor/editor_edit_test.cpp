// The editing operations, their undo steps, the clipboard commands and the utility operations.
#include <functional>

#include "editor_test_support.h"
#include "platform/clipboard.h"
#include "platform/exception.h"

namespace {

using EditTest = EditorTest;

// A and B are the caret's row and column after the edit.
struct EditCase {
  // Shown through SCOPED_TRACE, so a failed expectation names the case it came from.
  const char* Name;
  // The starting text. It is reloaded for every case, so no case sees another's edits.
  std::string Text;
  std::function<void(TTestEditor&)> Setup;  // settings and the caret, before the edit
  // The edit under test. Its undo steps are counted from the history before and after it runs.
  std::function<void(TTestEditor&)> Edit;
  // The whole text expected afterwards, compared with Lines().Text(), breaks included.
  std::string After;
  // Columns count display cells. With TabSpaceCount 8, a TAB typed at column 1 leaves the caret at
  // column 8, as the TAB case expects.
  int Row, Col;
};

// Sets the row, then the column. The column may lie past the row's end, and several cases below
// rely on that.
void Caret(TTestEditor& E, int Row, int Col) {
  E.SetCaretRow(Row);
  E.SetCaretCol(Col);
}

// Builds a selection as a drag would: anchor at R1,C1, caret moved to R2,C2, then updated and
// closed. The caret is left at the second point.
void Select(TTestEditor& E, int R1, int C1, int R2, int C2) {
  Caret(E, R1, C1);
  E.StartSelecting();
  Caret(E, R2, C2);
  E.UpdateSelection();
  E.EndSelecting();
}

// Sets the wrap width to 20 before wrapping is turned on.
void Wrap20(TTestEditor& E) {
  E.SetWrapByte(20);
  E.SetWordWrap(true);
}

// With A19, one cell is left before the wrap edge at 20, so a two-byte character there does not
// fit. A25 spills five characters onto a continuation row.
const std::string A19 = std::string(19, 'a');
const std::string A25 = std::string(25, 'a');

// Every case is undone afterwards, which must give back the text and the caret it started
// with, and redone, which must give the edited text again.
TEST_F(EditTest, EditsAndTheirUndo) {
  // Holds the files the cases' texts are loaded from.
  TTempDir Dir;
  const EditCase Cases[] = {
      {"typing in a row", "abc\r\n", [](auto& E) { Caret(E, 0, 1); },
       [](auto& E) { E.InsertText("xy"); }, "axybc\r\n", 0, 3},
      {"typing past the row end pads with spaces", "ab\r\n", [](auto& E) { Caret(E, 0, 5); },
       [](auto& E) { E.InsertText("xyz"); }, "ab   xyz\r\n", 0, 8},
      {"a space typed past the end is disposed of, the caret moves on", "ab\r\n",
       [](auto& E) { Caret(E, 0, 5); }, [](auto& E) { E.InsertText(" "); }, "ab\r\n", 0, 6},
      {"typing on the row after the end makes a last line", "ab\r\n",
       [](auto& E) { Caret(E, 1, 0); }, [](auto& E) { E.InsertText("c"); }, "ab\r\nc", 1, 1},
      {"a TAB leaves the caret after it", "ab\r\n", [](auto& E) { Caret(E, 0, 1); },
       [](auto& E) { E.InsertTab(); }, "a\tb\r\n", 0, 8},
      {"a TAB typed inside a TAB goes after it", "\tb\r\n",
       [](auto& E) {
         // With the caret allowed inside a TAB, column 3 lies within the leading TAB's eight
         // cells. The expected result puts x at byte 0 and the caret at column 1.
         E.SetCaretInTab(true);
         Caret(E, 0, 3);
       },
       [](auto& E) { E.InsertText("x"); }, "x\tb\r\n", 0, 1},
      {"a soft TAB fills to the next stop", "abc\r\n",
       [](auto& E) {
         // From column 3, the next stop of 4 is column 4, so one space is written. DisposeBlank is
         // off so that trailing space stays.
         E.SetSoftTab(true);
         E.SetDisposeBlank(false);
         E.SetTabSpaceCount(4);
         Caret(E, 0, 3);
       },
       [](auto& E) { E.InsertTab(); }, "abc \r\n", 0, 4},
      {"Return splits the row", "abcd\r\n", [](auto& E) { Caret(E, 0, 2); },
       [](auto& E) { E.InsertLineBreak(); }, "ab\r\ncd\r\n", 1, 0},
      {"Return indents like the row", "    abc\r\n",
       [](auto& E) {
         // Splitting at column 2 leaves two spaces on row 0, kept because DisposeBlank is off. Row
         // 1 is expected as "    abc" with the caret at column 2.
         E.SetDisposeBlank(false);
         Caret(E, 0, 2);
       },
       [](auto& E) { E.InsertLineBreak(); }, "  \r\n    abc\r\n", 1, 2},
      {"Return indents with TABs and spaces", "      abc\r\n",
       [](auto& E) {
         // Six blank columns at TabSpaceCount 4 become one TAB and two spaces on the new row, with
         // the caret at column 6. Row 0 is expected empty while DisposeBlank is on.
         E.SetTabIndent(true);
         E.SetTabSpaceCount(4);
         Caret(E, 0, 6);
       },
       [](auto& E) { E.InsertLineBreak(); }, "\r\n\t  abc\r\n", 1, 6},
      {"Return under an empty row indents like the row above", "  x\r\n\r\n",
       [](auto& E) {
         // Row 1 is empty, so the indent comes from row 0's two blanks: the new row 2 gets two
         // spaces and the caret column 2.
         E.SetPrevSpaceIndent(true);
         E.SetDisposeBlank(false);
         Caret(E, 1, 0);
       },
       [](auto& E) { E.InsertLineBreak(); }, "  x\r\n\r\n  \r\n", 2, 2},
      {"Return at the end of a last line without a break", "ab", [](auto& E) { Caret(E, 0, 2); },
       [](auto& E) { E.InsertLineBreak(); }, "ab\r\n", 1, 0},
      {"Return on the row after the end", "ab\r\n", [](auto& E) { Caret(E, 1, 0); },
       [](auto& E) { E.InsertLineBreak(); }, "ab\r\n\r\n", 2, 0},
      {"Return where a double-byte character was pushed down turns the cut into a break",
       A19 + DB + "b\r\n",
       [](auto& E) {
         // The double-byte character sits at the start of continuation row 1. Return there is
         // expected to turn the wrap cut into a real break, with no extra empty row.
         Wrap20(E);
         Caret(E, 1, 0);
       },
       [](auto& E) { E.InsertLineBreak(); }, A19 + "\r\n" + DB + "b\r\n", 1, 0},
      {"Backspace deletes a double-byte character", "a" + DB + "b\r\n",
       [](auto& E) { Caret(E, 0, 3); }, [](auto& E) { E.DeleteLeft(); }, "ab\r\n", 0, 1},
      {"Backspace after a TAB deletes the TAB", "a\tb\r\n", [](auto& E) { Caret(E, 0, 8); },
       [](auto& E) { E.DeleteLeft(); }, "ab\r\n", 0, 1},
      {"Backspace past the row end only moves the caret", "ab\r\n", [](auto& E) { Caret(E, 0, 5); },
       [](auto& E) { E.DeleteLeft(); }, "ab\r\n", 0, 4},
      {"Backspace at a row start joins the rows", "ab\r\ncd\r\n", [](auto& E) { Caret(E, 1, 0); },
       [](auto& E) { E.DeleteLeft(); }, "abcd\r\n", 0, 2},
      {"Backspace on the row after the end removes the final break", "ab\r\n",
       [](auto& E) { Caret(E, 1, 0); }, [](auto& E) { E.DeleteLeft(); }, "ab", 0, 2},
      {"Backspace deleting the only character of a last line", "ab\r\nc",
       [](auto& E) { Caret(E, 1, 1); }, [](auto& E) { E.DeleteLeft(); }, "ab\r\n", 1, 0},
      {"Backspace at the start of a continuation row deletes the character above", A25 + "\r\n",
       [](auto& E) {
         // Row 1 holds the five characters past the edge. Backspace at its start removes the last
         // 'a' of row 0, leaving the caret at column 19.
         Wrap20(E);
         Caret(E, 1, 0);
       },
       [](auto& E) { E.DeleteLeft(); }, std::string(24, 'a') + "\r\n", 0, 19},
      {"Backspace at the start of the text changes nothing", "ab\r\n",
       [](auto& E) { Caret(E, 0, 0); }, [](auto& E) { E.DeleteLeft(); }, "ab\r\n", 0, 0},
      {"Delete removes a double-byte character", "a" + DB + "b\r\n",
       [](auto& E) { Caret(E, 0, 1); }, [](auto& E) { E.DeleteRight(); }, "ab\r\n", 0, 1},
      {"Delete at the row end joins the next line", "ab\r\ncd\r\n", [](auto& E) { Caret(E, 0, 2); },
       [](auto& E) { E.DeleteRight(); }, "abcd\r\n", 0, 2},
      {"Delete past the row end pads before joining", "ab\r\ncd\r\n",
       [](auto& E) {
         // Column 4 is two cells past "ab". With DisposeBlank off, the gap is padded with two
         // spaces before "cd" is joined.
         E.SetDisposeBlank(false);
         Caret(E, 0, 4);
       },
       [](auto& E) { E.DeleteRight(); }, "ab  cd\r\n", 0, 4},
      {"Delete at the end of the last line removes the final break", "ab\r\n",
       [](auto& E) { Caret(E, 0, 2); }, [](auto& E) { E.DeleteRight(); }, "ab", 0, 2},
      {"Delete at the end of a text without a final break does nothing", "ab",
       [](auto& E) { Caret(E, 0, 4); }, [](auto& E) { E.DeleteRight(); }, "ab", 0, 4},
      {"Delete on the row after the end does nothing", "ab\r\n", [](auto& E) { Caret(E, 1, 0); },
       [](auto& E) { E.DeleteRight(); }, "ab\r\n", 1, 0},
      {"deleting a selection inside a row", "abcdef\r\n", [](auto& E) { Select(E, 0, 1, 0, 4); },
       [](auto& E) { E.ClearSelection(); }, "aef\r\n", 0, 1},
      {"deleting whole lines keeps their breaks in the undo", "a\r\nb\r\nc\r\n\r\nd",
       [](auto& E) { Select(E, 1, 0, 3, 0); }, [](auto& E) { E.ClearSelection(); }, "a\r\n\r\nd", 1,
       0},
      {"deleting a selection that keeps an empty row after it", "abc\r\ndef\r\n\r\nx\r\n",
       [](auto& E) { Select(E, 0, 1, 2, 0); }, [](auto& E) { E.ClearSelection(); }, "a\r\nx\r\n", 0,
       1},
      {"deleting through the row after the end removes the final break", "ab\r\ncd\r\n",
       [](auto& E) { Select(E, 0, 1, 2, 0); }, [](auto& E) { E.ClearSelection(); }, "a", 0, 1},
      {"deleting a selection that starts after a TAB", "\tabc\r\n",
       [](auto& E) { Select(E, 0, 8, 0, 10); }, [](auto& E) { E.ClearSelection(); }, "\tc\r\n", 0,
       8},
      {"replacing a selection by several lines", "abcdef\r\n",
       [](auto& E) { Select(E, 0, 1, 0, 3); }, [](auto& E) { E.SetSelTextBuf("X\r\nY\nZ"); },
       "aX\r\nY\r\nZdef\r\n", 2, 1},
      {"pasting text ending in a break puts the caret on the next line", "ab\r\n",
       [](auto& E) { Caret(E, 0, 1); }, [](auto& E) { E.SetSelTextBuf("x\r\n"); }, "ax\r\nb\r\n", 1,
       0},
      {"pasting on the row after the end gives a last line without a break", "ab\r\n",
       [](auto& E) { Caret(E, 1, 0); }, [](auto& E) { E.SetSelTextBuf("cd\r\nef"); },
       "ab\r\ncd\r\nef", 2, 2},
      {"a C string ends at its NUL", "ab\r\n", [](auto& E) { Caret(E, 0, 2); },
       [](auto& E) { E.SetSelTextBuf(std::string("x\0y", 3).c_str()); }, "abx\r\n", 0, 3},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    // Every setting a Setup may change is reset first, so one case's settings never reach the
    // next.
    E.SetWordWrap(false);
    E.SetCaretInTab(false);
    E.SetSoftTab(false);
    E.SetTabIndent(false);
    E.SetPrevSpaceIndent(false);
    E.SetTabSpaceCount(8);
    E.SetDisposeBlank(true);
    E.Lines().LoadFromFile(Dir.File("t", C.Text));  // keeps a missing final break
    Caret(E, 0, 0);
    C.Setup(E);
    // Before, Row0, Col0 and Steps0 are taken after Setup, so the undo checks compare against the
    // state just before the edit.
    const std::string Before = E.Lines().Text();
    const int Row0 = E.CaretRow(), Col0 = E.CaretCol();
    const int Steps0 = E.UndoObj().UndoCount();
    C.Edit(E);
    EXPECT_EQ(E.Lines().Text(), C.After);
    EXPECT_EQ(E.CaretRow(), C.Row);
    EXPECT_EQ(E.CaretCol(), C.Col);
    // Zero here means every caret hide made during the edit was matched by a show.
    EXPECT_EQ(E.FCaretHideCount, 0);
    // The dump also marks whether each row is wrapped (the "|1" and "|0" seen below), so redo is
    // checked on more than the text.
    const std::string Edited = E.Dump();
    // An edit may record several steps or none. Undoing exactly that many must give the old text
    // back.
    const int Steps = E.UndoObj().UndoCount() - Steps0;
    for (int I = 0; I < Steps; ++I) E.Undo();
    EXPECT_EQ(E.Lines().Text(), Before);
    // When no step was recorded, Undo never ran, so the caret stays where the edit left it.
    // Backspace past the row end is such a case.
    if (Steps > 0) {
      EXPECT_EQ(E.CaretRow(), Row0);
      EXPECT_EQ(E.CaretCol(), Col0);
    }
    for (int I = 0; I < Steps; ++I) E.Redo();
    EXPECT_EQ(E.Dump(), Edited);
  }
}

TEST_F(EditTest, TypingAcrossTheWrapEdgeFollowsTheCharacter) {
  Wrap20(E);
  SetText(A19 + "\r\n");
  Caret(E, 0, 19);
  E.InsertText(DB);  // it does not fit: it moves down, and the caret after it
  // Row 0 keeps A19 and is flagged as wrapped. Row 1 starts with the character, and caret column 2
  // lies after its two cells.
  EXPECT_EQ(E.Dump(), A19 + "|1\n" + DB + "|0\n");
  EXPECT_EQ(E.CaretRow(), 1);
  EXPECT_EQ(E.CaretCol(), 2);
  // One undo takes back both the insert and the move down, and puts the caret back at column 19.
  E.Undo();
  EXPECT_EQ(E.Dump(), A19 + "|0\n");
  EXPECT_EQ(E.CaretCol(), 19);
}

// A pasted lead byte with no trail byte is kept as a byte of its own; on the wrap edge it
// moves down like a double-byte character, so the byte typed after it pairs with it within
// one row and no character is split between a wrapped row and the next.
TEST_F(EditTest, ALoneLeadByteOnTheWrapEdgePairsWithinItsRow) {
  Wrap20(E);
  SetText(A19 + "\r\n");
  Caret(E, 0, 19);
  // Put in as a paste would put it, through SetSelTextBuf.
  E.SetSelTextBuf("\x83");
  EXPECT_EQ(E.Dump(), A19 + "|1\n\x83|0\n");
  EXPECT_EQ(E.CaretRow(), 1);
  EXPECT_EQ(E.CaretCol(), 1);
  // The x joins the lone byte on row 1, not on row 0, so the pair stays within one row.
  E.InsertText("x");
  EXPECT_EQ(E.Dump(), A19 + "|1\n\x83x|0\n");
  EXPECT_EQ(E.CaretCol(), 2);
  // Two undos: one for the typed x, one for the pasted byte.
  E.Undo();
  EXPECT_EQ(E.Dump(), A19 + "|1\n\x83|0\n");
  E.Undo();
  EXPECT_EQ(E.Dump(), A19 + "|0\n");
  EXPECT_EQ(E.Lines().Text(), A19 + "\r\n");
}

// Replacing the whole text leaves the rows, caret and view as setting the text through Lines
// does, but as one edit: one undo gives the old rows back, one redo the new ones.
TEST_F(EditTest, ReplaceAllIsOneEdit) {
  // Each case first sets New through Lines to learn the wanted dump and text. It then reloads Old,
  // types, selects and calls ReplaceAll.
  const struct {
    const char* Name;
    std::string Old, New;
    bool Wrap;
  } Cases[] = {
      {"to nothing", "abc\r\ndef\r\n", "", false},
      {"from nothing", "", "abc\r\n", false},
      {"without a last break", "abc", "x\r\ny", false},
      {"an empty last line", "abc\r\n", "x\r\n\r\n", false},
      {"lone CR and LF made CR LF", "abc\r\n", "a\rb\nc\r\n", false},
      {"wrapped lines and double-byte characters", A25 + "\r\n", A19 + DB + DB + "\r\n" + A25,
       true},
      {"many rows to few", std::string(200, 'x') + "\r\n" + std::string(100, '\n'), "a\r\n", true},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    E.SetWordWrap(false);
    // Wrapping is set before either text is loaded, so Wanted and the replaced result are wrapped
    // alike.
    if (C.Wrap) Wrap20(E);
    // what setting the text gives
    E.Lines().SetTextStr(C.New);
    const std::string Wanted = E.Dump();
    const std::string WantedText = E.Lines().Text();
    E.Lines().SetTextStr(C.Old);
    const std::string Before = E.Dump();
    // Types a z at the caret, which adds one undo step that must survive ReplaceAll.
    E.InsertText("z");  // an edit before: the history is kept
    const std::string Typed = E.Dump();
    // Leaves a selection in place, so the test shows ReplaceAll clears it.
    Select(E, 0, 1, 0, 2);
    const int Steps = E.UndoObj().UndoCount();
    E.ReplaceAll(C.New);
    EXPECT_EQ(E.Dump(), Wanted);
    EXPECT_EQ(E.Lines().Text(), WantedText);
    EXPECT_FALSE(E.Selected());
    EXPECT_EQ(E.CaretRow(), 0);
    EXPECT_EQ(E.CaretCol(), 0);
    EXPECT_EQ(E.TopRow(), 0);
    EXPECT_EQ(E.FCaretHideCount, 0);
    // Exactly one step is added, however many rows change; "many rows to few" checks this with
    // hundreds of rows.
    EXPECT_EQ(E.UndoObj().UndoCount(), Steps + 1);
    // The first undo takes back ReplaceAll, giving the text with z. The second takes back the z.
    E.Undo();
    EXPECT_EQ(E.Dump(), Typed);
    E.Undo();
    EXPECT_EQ(E.Dump(), Before);
    // Two redos replay the z and then the replace.
    E.Redo();
    E.Redo();
    EXPECT_EQ(E.Dump(), Wanted);
  }
}

TEST_F(EditTest, TypingIsUndoneOneCharacterAtATime) {
  SetText("");
  for (const char* S : {"a", "b", "c"}) E.InsertText(S);
  EXPECT_EQ(E.Lines().Text(), "abc");
  // After each undo the caret is back where that character was typed: columns 2, 1, 0.
  const int Cols[] = {2, 1, 0};
  for (int Col : Cols) {
    E.Undo();
    EXPECT_EQ(E.CaretCol(), Col);
    EXPECT_EQ(E.Lines().Text(), std::string("abc").substr(0, size_t(Col)));
  }
  for (int I = 0; I < 3; ++I) E.Redo();
  EXPECT_EQ(E.Lines().Text(), "abc");
  EXPECT_EQ(E.CaretCol(), 3);
  // an edit after an undo ends the redo history
  E.Undo();
  EXPECT_TRUE(E.CanRedo());
  E.InsertText("d");
  EXPECT_FALSE(E.CanRedo());
}

TEST_F(EditTest, ReadOnlyRefusesEditsButNotTheProgram) {
  SetText("ab\r\n");
  E.SetReadOnly(true);
  E.SetCaretCol(1);
  E.SetSelTextBuf("x");
  E.InsertTab();
  E.InsertLineBreak();
  E.DeleteLeft();
  E.DeleteRight();
  // All five operations above were refused, so the text is unchanged.
  EXPECT_EQ(E.Lines().Text(), "ab\r\n");
  // Refused edits leave no history at all.
  EXPECT_FALSE(E.CanUndo());
  // the caller of InsertText looks at ReadOnly, and the line view never does
  E.InsertText("y");
  E.Lines().Add("z");
  EXPECT_EQ(E.Lines().Text(), "ayb\r\nz\r\n");
}

TEST_F(EditTest, EmptyTextAndTheRowAfterTheEnd) {
  SetText("");
  E.DeleteRight();
  E.DeleteLeft();
  E.ClearSelection();
  // The empty text has no rows, not one empty row.
  EXPECT_EQ(E.RowCount(), 0);
  EXPECT_FALSE(E.CanUndo());
  // Return on the empty text gives one break and moves the caret to row 1, the row after it.
  E.InsertLineBreak();
  EXPECT_EQ(E.Lines().Text(), "\r\n");
  EXPECT_EQ(E.CaretRow(), 1);
  // a selection that holds only the row after the end deletes nothing
  Select(E, 1, 0, 1, 0);
  E.ClearSelection();
  EXPECT_EQ(E.Lines().Text(), "\r\n");
  EXPECT_FALSE(E.Selected());
}

TEST_F(EditTest, ARaisingChangeHandlerLeavesBracketsClosedAndHistoryInStep) {
  SetText("abc\r\ndef\r\n");
  E.SetCaretRow(1);
  E.SetCaretCol(1);
  bool Raise = true;
  // While Raise is set, every change notice throws, so each edit below must let the exception out.
  E.OnChange = [&](TObject*) {
    if (Raise) throw Exception("handler failed");
  };
  // Covers the editor's own edits, Undo and Redo, and changes made directly through Lines.
  const std::function<void()> Edits[] = {
      [&] { E.InsertText("x"); },
      [&] { E.InsertLineBreak(); },
      [&] { E.DeleteLeft(); },
      [&] { E.DeleteRight(); },
      [&] { E.SetSelTextBuf("p\r\nq"); },
      [&] { E.Undo(); },
      [&] { E.Redo(); },
      [&] { E.Lines().Put(0, "z"); },
      [&] { E.Lines().Insert(1, "y"); },
      [&] { E.Lines().Delete(0); },
  };
  std::vector<std::string> Texts{E.Lines().Text()};
  for (auto& Edit : Edits) {
    const int Steps = E.UndoObj().UndoCount();
    EXPECT_THROW(Edit(), Exception);
    // Both hide counts must be back at zero even though the edit ended by throwing.
    EXPECT_EQ(E.FCaretHideCount, 0);
    EXPECT_EQ(E.FUnderLineHideCount, 0);
    // A text is recorded only when the edit added a step, so Texts lists the states the history
    // should step back through.
    if (E.UndoObj().UndoCount() > Steps) Texts.push_back(E.Lines().Text());
  }
  // every change that happened is in the history: undoing all goes back to the start
  Raise = false;
  while (E.CanUndo()) E.Undo();
  EXPECT_EQ(E.Lines().Text(), Texts.front());
}

TEST_F(EditTest, ClipboardCarriesTheSelection) {
  TMemoryClipboard Board;
  // Installs the memory clipboard for this test and keeps the old one, which is put back at the
  // end.
  TClipboard* Old = SetClipboard(&Board);
  SetText("ab" + DB + "\r\ncd\r\n");
  Select(E, 0, 1, 1, 1);
  E.CopyToClipboard();
  EXPECT_EQ(Board.DesktopText(), "b\xe3\x81\x82\nc");  // UTF-8, LF line ends
  // Cut removes the selection from row 0, column 1 through row 1, column 1, leaving "ad".
  E.CutToClipboard();
  EXPECT_EQ(E.Lines().Text(), "ad\r\n");
  // The caret stays at the selection's start after the cut, so pasting restores the original text.
  E.PasteFromClipboard();
  EXPECT_EQ(E.Lines().Text(), "ab" + DB + "\r\ncd\r\n");
  // a character CP932 lacks comes in as its decimal reference
  Board.PutFromOutside("\xf0\x9f\x98\x80");
  E.PasteFromClipboard();
  EXPECT_EQ(E.Lines().Text(), "ab" + DB + "\r\nc&#128512;d\r\n");
  // copying without a selection leaves an empty text; pasting nothing changes nothing
  E.CopyToClipboard();
  EXPECT_TRUE(Board.HasText());
  EXPECT_EQ(Board.GetText(), "");
  // Leaves no text on the clipboard, so the paste below must record no undo step.
  Board.PutNonText();
  const int Steps = E.UndoObj().UndoCount();
  E.PasteFromClipboard();
  EXPECT_EQ(E.UndoObj().UndoCount(), Steps);
  SetClipboard(Old);
}

TEST_F(EditTest, LeadingBlanksAndTrailingBlanks) {
  // An empty string gives -1, unlike 0 for a string that starts with text. An all-blank string
  // counts its full width, 3, and a leading TAB gives 0.
  const std::pair<std::string, int> Widths[] = {{"", -1},          {"abc", 0}, {"  a", 2},
                                                {"\x81\x40 a", 3}, {"   ", 3}, {"\t a", 0}};
  for (auto& W : Widths) EXPECT_EQ(TEditor::LeadingBlankWidth(W.first), W.second) << W.first;
  const std::pair<std::string, std::string> Trims[] = {
      {"ab  ", "ab"}, {"ab\t  ", "ab\t"}, {"  ", ""}, {std::string("a\0\x01 ", 4), "a"}};
  for (auto& T : Trims) EXPECT_EQ(TEditor::TrimRightBlank(T.first), T.second);
  SetText("  x\r\n\r\n\r\ny\r\n");
  // Rows 1 and 3 both find row 0's two blanks. Row 0 has nothing above it and gives 0.
  const std::pair<int, int> Prev[] = {{0, 0}, {1, 2}, {3, 2}};
  for (auto& P : Prev) {
    E.SetCaretRow(P.first);
    EXPECT_EQ(E.PrevIndent(), P.second) << P.first;
  }
  // Row 2 has only empty rows above it, so PrevIndent gives -1.
  SetText("\r\n\r\nz\r\n");
  E.SetCaretRow(2);
  EXPECT_EQ(E.PrevIndent(), -1);
}

}  // namespace

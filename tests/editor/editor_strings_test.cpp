// The line view: logical lines over wrapped rows, edits through it, loading and saving.
#include <sys/stat.h>

#include <functional>
#include <random>

#include "editor_test_support.h"
#include "platform/exception.h"

namespace {

using LinesTest = EditorTest;

// One load case: the bytes written to the file and the rows Dump must show afterwards, each row as
// its text, a bar and its attribute number.
struct LoadCase {
  const char* Name;
  std::string Bytes;
  std::string Dump;
};

// Each case is loaded twice, from a file and from the same bytes in memory, so both load paths
// must split lines alike. Attribute 2 marks a last line with no break after it, as "a\r\nb" shows,
// and 0x1A cuts the text off even in the middle of a line.
TEST_F(LinesTest, LoadFromFileCutsLinesAtEveryKindOfBreak) {
  const LoadCase Cases[] = {
      {"no final line break", "a\r\nb", "a|0\nb|2\n"},
      {"final CR LF gives no empty row", "a\r\nb\r\n", "a|0\nb|0\n"},
      {"0x1A ends the text", "x\x1Ay\r\nz", "x|2\n"},
      {"0x1A after a line break", "x\r\n\x1A", "x|0\n"},
      {"lone CR", "a\rb\r", "a|0\nb|0\n"},
      {"lone LF", "a\nb\n", "a|0\nb|0\n"},
      {"LF CR ends two lines", "a\n\rb", "a|0\n|0\nb|2\n"},
      {"empty lines", "\r\n\r\n", "|0\n|0\n"},
      {"empty file", "", ""},
      {"NUL bytes are kept as ordinary bytes", std::string("a\0b\r\n\0", 6),
       std::string("a\0b|0\n\0|2\n", 10)},
      {"lead byte as the last byte", "ab\x82", "ab\x82|2\n"},
      {"lead byte before the line break", "ab\x82\r\nc", "ab\x82|0\nc|2\n"},
  };
  TTempDir Dir;
  for (const auto& C : Cases) {
    // Each load replaces the rows of the previous case, so the cases need no reset between them.
    E.Lines().LoadFromFile(Dir.File("f", C.Bytes));
    EXPECT_EQ(E.Dump(), C.Dump) << C.Name;
    // the same bytes read beforehand give the same rows
    E.Lines().LoadFromText(C.Bytes);
    EXPECT_EQ(E.Dump(), C.Dump) << C.Name << ", from text";
  }
}

// A text loaded without a final break reads back without one. Add then puts the break before the
// new line, and the new line in turn has none ("c|2").
TEST_F(LinesTest, LoadedTextReadsBackAndKeepsItsFinalBreakState) {
  TTempDir Dir;
  E.Lines().LoadFromFile(Dir.File("f", "a\r\nb"));
  EXPECT_EQ(E.Lines().Text(), "a\r\nb");
  EXPECT_EQ(E.Lines().Count(), 2);
  E.Lines().Add("c");
  EXPECT_EQ(E.Lines().Text(), "a\r\nb\r\nc");
  EXPECT_EQ(E.Dump(), "a|0\nb|0\nc|2\n");

  // A final CR LF in the file gives three lines, not four, and Add keeps the text ending in a
  // break.
  E.Lines().LoadFromFile(Dir.File("g", "1\r\n2\r\n3\r\n"));
  EXPECT_EQ(E.Lines().Count(), 3);
  E.Lines().Add("4");
  EXPECT_EQ(E.Lines().Text(), "1\r\n2\r\n3\r\n4\r\n");
}

// Lines split the way the loader must split them, for the random comparison below.
std::string ReferenceDump(const std::string& Bytes) {
  // Everything from the first 0x1A on is dropped; with no 0x1A, find gives npos and substr keeps
  // the whole string.
  std::string Text = Bytes.substr(0, Bytes.find('\x1A'));
  std::string Out, Line;
  // Open is true while the current line has bytes but no break yet. Only such a line is written
  // with attribute 2, so a text that ends on a break gets no empty last row.
  bool Open = false;
  for (size_t I = 0; I < Text.size(); ++I) {
    char C = Text[I];
    if (C == '\r' || C == '\n') {
      Out += Line + "|0\n";
      Line.clear();
      Open = false;
      // A CR directly followed by LF is a single break, while LF then CR stays two breaks, which
      // gives the empty line in "a\n\rb".
      if (C == '\r' && I + 1 < Text.size() && Text[I + 1] == '\n') ++I;
    } else {
      Line += C;
      Open = true;
    }
  }
  if (Open) Out += Line + "|2\n";
  return Out;
}

TEST_F(LinesTest, LoadFromFileMatchesASimpleSplitAcrossBlockBoundaries) {
  // Line breaks placed on and around the 8 KB block edges, including a CR LF split between
  // two blocks and a LF that opens a block after an ordinary byte.
  TTempDir Dir;
  std::mt19937 Rng(11);
  for (int Round = 0; Round < 40; ++Round) {
    std::string Bytes;
    // a few rounds span the larger reads of the fill pass as well (32 blocks each)
    size_t Size = 8192 * (Round % 8 == 0 ? 70 : 1 + Rng() % 3) + Rng() % 50 - 25;
    while (Bytes.size() < Size) {
      int R = static_cast<int>(Rng() % 40);
      // Out of 40 draws, one each gives CR LF, CR and LF, three give a double-byte character and
      // the other 34 give 'k'.
      Bytes += R == 0 ? "\r\n" : R == 1 ? "\r" : R == 2 ? "\n" : R < 6 ? DB : "k";
    }
    // Replaces the last byte of each block and the first byte of the next with a pair of breaks,
    // so a break straddles every edge; for Edge 8192 the bytes at 8191 and 8192 change, and the
    // size stays the same.
    for (size_t Edge = 8192; Edge < Bytes.size(); Edge += 8192) {
      std::string Cut[] = {"\r\n", "\n\n", "\r\r", "\n\r"};
      Bytes.replace(Edge - 1, 2, Cut[Rng() % 4]);
    }
    E.Lines().LoadFromFile(Dir.File("r", Bytes));
    ASSERT_EQ(E.Dump(), ReferenceDump(Bytes)) << "round " << Round;
    E.Lines().LoadFromText(Bytes);
    ASSERT_EQ(E.Dump(), ReferenceDump(Bytes)) << "round " << Round << ", from text";
  }
}

// In the first file 'b' ends block 1 and must stay in its line rather than be taken as a CR. In
// the second, CR ends block 1 and LF opens block 2, and the pair must count as one break, with no
// empty row.
TEST_F(LinesTest, LoadFromFileKeepsAnOrdinaryByteBeforeALfThatOpensABlock) {
  TTempDir Dir;
  std::string Bytes = std::string(8191, 'a') + "b" + "\nc";  // LF is the first byte of block 2
  E.Lines().LoadFromFile(Dir.File("f", Bytes));
  EXPECT_EQ(E.Dump(), std::string(8191, 'a') + "b|0\nc|2\n");
  Bytes = std::string(8191, 'a') + "\r" + "\nc";  // a CR LF split between the blocks
  E.Lines().LoadFromFile(Dir.File("g", Bytes));
  EXPECT_EQ(E.Dump(), std::string(8191, 'a') + "|0\nc|2\n");
}

TEST_F(LinesTest, LongLinesLoadWhole) {
  TTempDir Dir;
  std::string Long;
  for (int I = 0; I < 10000; ++I) Long += I % 3 ? "x" : DB;
  // The loop builds 13334 bytes (3334 double-byte characters and 6666 'x'), and resize pads them
  // with NUL bytes up to 20000.
  Long.resize(20000);
  E.Lines().LoadFromFile(Dir.File("f", Long));
  ASSERT_EQ(E.RowCount(), 1);
  EXPECT_EQ(E.Lines().Get(0), Long);
  EXPECT_EQ(E.RowAttribute(0), raEndOfText);
  E.SetWordWrap(true);
  E.SetWrapByte(63);
  // Wrapped at 63 columns, the line needs more than 20000 / 63 = 317 rows, while the line view
  // still sees one line with the same bytes.
  EXPECT_GT(E.RowCount(), 20000 / 63);
  EXPECT_EQ(E.Lines().Count(), 1);
  EXPECT_EQ(E.Lines().Get(0), Long);
  EXPECT_EQ(E.RowAttribute(E.RowCount() - 1), raEndOfText);
  for (int R = 0; R < E.RowCount(); ++R) ASSERT_LE(E.RowWidth(R), 63) << R;
}

// About 3 MB of lines of up to 89 characters, one in three of them double-byte. Saving must give
// back identical bytes, and wrapping afterwards must change neither the line count nor Text.
TEST_F(LinesTest, AFewMegabytesLoadAndSaveByteForByte) {
  TTempDir Dir;
  std::string Bytes;
  std::mt19937 Rng(3);
  int Lines = 0;
  while (Bytes.size() < 3 * 1024 * 1024) {
    int Len = static_cast<int>(Rng() % 90);
    for (int K = 0; K < Len; ++K) Bytes += Rng() % 3 ? "w" : DB;
    Bytes += "\r\n";
    ++Lines;
  }
  const std::string In = Dir.File("big", Bytes);
  E.Lines().LoadFromFile(In);
  EXPECT_EQ(E.Lines().Count(), Lines);
  E.Lines().SaveToFile(Dir.Path("out"));
  EXPECT_EQ(TTempDir::Read(Dir.Path("out")), Bytes);
  E.SetWordWrap(true);
  E.SetWrapByte(63);
  EXPECT_EQ(E.Lines().Count(), Lines);
  EXPECT_EQ(E.Lines().Text(), Bytes);
}

// A missing path and a directory must both raise EFileError with the path in its message and leave
// the editor empty, with no undo history, the update bracket closed and painting on again.
TEST_F(LinesTest, MissingOrUnreadableFileRaisesNamingItAndLeavesTheEditorEmpty) {
  TTempDir Dir;
  const std::string Missing = Dir.Path("nothing-here.txt");
  const std::string Directory = Dir.Path("a-directory");
  mkdir(Directory.c_str(), 0755);
  for (const std::string& Name : {Missing, Directory}) {
    SetText("old text\r\n");
    // The deletion leaves an undo step, so the CanUndo check below shows that a failed load also
    // clears the history.
    E.Lines().Delete(0);
    try {
      E.Lines().LoadFromFile(Name);
      // Reached only when LoadFromFile returns without throwing.
      ADD_FAILURE() << "no error for " << Name;
    } catch (const EFileError& Err) {
      EXPECT_NE(std::string(Err.what()).find(Name), std::string::npos) << Err.what();
    }
    EXPECT_EQ(E.RowCount(), 0) << Name;
    EXPECT_FALSE(E.CanUndo()) << Name;
    EXPECT_EQ(E.Lines().Updating(), 0) << "the update bracket is closed";
    EXPECT_TRUE(B->RedrawOn);
  }
}

// At 20 columns the 45 'a' take rows of 20, 20 and 5, "b" takes one, and the 20 'c' take a full
// row plus an empty one: six rows for three lines.
TEST_F(LinesTest, WrappedRowsAreInvisibleThroughTheLineView) {
  E.SetWordWrap(true);
  E.SetWrapByte(20);
  SetText(std::string(45, 'a') + "\r\nb\r\n" + std::string(20, 'c') + "\r\n");
  EXPECT_EQ(E.RowCount(), 6);
  EXPECT_EQ(E.Lines().Count(), 3);
  EXPECT_EQ(E.Lines().Get(0), std::string(45, 'a'));
  EXPECT_EQ(E.Lines().Get(1), "b");
  EXPECT_EQ(E.Lines().Get(2), std::string(20, 'c'));
  // LineToRow gives the first row of a line; for the count, 3, it gives the row count, one past
  // the last row.
  EXPECT_EQ(E.Lines().LineToRow(1), 3);
  EXPECT_EQ(E.Lines().LineToRow(3), 6);
  EXPECT_THROW(E.Lines().Get(3), EStringListError);

  TTempDir Dir;
  E.Lines().SaveToFile(Dir.Path("text"));
  EXPECT_EQ(TTempDir::Read(Dir.Path("text")),
            std::string(45, 'a') + "\r\nb\r\n" + std::string(20, 'c') + "\r\n");
  // SaveRowsToFile writes every row with its own CR LF, including the empty row after the 20 'c'.
  E.Lines().SaveRowsToFile(Dir.Path("rows"));
  EXPECT_EQ(TTempDir::Read(Dir.Path("rows")), std::string(20, 'a') + "\r\n" + std::string(20, 'a') +
                                                  "\r\naaaaa\r\nb\r\n" + std::string(20, 'c') +
                                                  "\r\n\r\n");
}

TEST_F(LinesTest, SettingTextAlwaysEndsWithALineBreakAndClearsHistory) {
  E.Lines().Add("x");
  ASSERT_TRUE(E.CanUndo());
  SetText("abc");
  EXPECT_EQ(E.Lines().Text(), "abc\r\n");
  EXPECT_FALSE(E.CanUndo());
  // Selects one byte starting at byte 1; setting the text again must drop the selection.
  E.SetSelStart(1);
  E.SetSelLength(1);
  ASSERT_TRUE(E.Selected());
  SetText("q");
  EXPECT_FALSE(E.Selected());
}

struct EditCase {
  const char* Name;
  std::string Before;  // loaded from a file, so the final line break may be missing
  std::function<void(TEditorStrings&)> Edit;
  std::string After;  // Text
  std::string Dump;
};

// Each case loads its own Before with wrap at 20, so a 25-byte line takes a row of 20 and a row of
// 5.
TEST_F(LinesTest, EditsThroughTheLineViewWithWrap) {
  const std::string A25(25, 'a'), A20(20, 'a');
  const EditCase Cases[] = {
      {"Put replaces the rows of a wrapped line", "x\r\n" + A25 + "\r\ny",
       [](TEditorStrings& L) { L.Put(1, "short"); }, "x\r\nshort\r\ny", "x|0\nshort|0\ny|2\n"},
      {"Put with line breaks inserts lines; the last keeps the end", "x\r\ny",
       [](TEditorStrings& L) { L.Put(1, "p\r\nq"); }, "x\r\np\r\nq", "x|0\np|0\nq|2\n"},
      {"Put wraps the new text", "x\r\n", [&](TEditorStrings& L) { L.Put(0, A25); }, A25 + "\r\n",
       A20 + "|1\naaaaa|0\n"},
      {"Insert before a wrapped line", A25, [](TEditorStrings& L) { L.Insert(0, "n"); },
       "n\r\n" + A25, "n|0\n" + A20 + "|1\naaaaa|2\n"},
      {"Insert at the count appends", "x\r\n", [](TEditorStrings& L) { L.Insert(1, "y"); },
       "x\r\ny\r\n", "x|0\ny|0\n"},
      {"Add after a text without a final break", "x", [](TEditorStrings& L) { L.Add("y"); },
       "x\r\ny", "x|0\ny|2\n"},
      {"Add to an empty text", "", [](TEditorStrings& L) { L.Add("y"); }, "y\r\n", "y|0\n"},
      {"Delete removes every row of the line", "x\r\n" + A25 + "\r\ny\r\n",
       [](TEditorStrings& L) { L.Delete(1); }, "x\r\ny\r\n", "x|0\ny|0\n"},
      {"Delete of a missing line removes nothing", "x\r\n", [](TEditorStrings& L) { L.Delete(4); },
       "x\r\n", "x|0\n"},
      {"Clear", "x\r\ny", [](TEditorStrings& L) { L.Clear(); }, "", ""},
  };
  TTempDir Dir;
  for (const auto& C : Cases) {
    // Wrap is set before loading so that the rows are built wrapped from the start.
    E.SetWordWrap(true);
    E.SetWrapByte(20);
    E.Lines().LoadFromFile(Dir.File("f", C.Before));
    C.Edit(E.Lines());
    EXPECT_EQ(E.Lines().Text(), C.After) << C.Name;
    EXPECT_EQ(E.Dump(), C.Dump) << C.Name;
  }
}

// DisposeBlank is on in a fresh editor, so Add drops trailing spaces but stops at a TAB. Once
// RetMark is set, the blanks of "d  " are kept.
TEST_F(LinesTest, TrailingBlanksAreDroppedWhenDisposingOfThem) {
  ASSERT_TRUE(E.DisposeBlank());
  E.Lines().Add("ab  ");
  E.Lines().Add("c\t ");
  EXPECT_EQ(E.Lines().Text(), "ab\r\nc\t\r\n");
  E.SetRetMark(true);
  E.Lines().Add("d  ");
  EXPECT_EQ(E.Lines().Get(2), "d  ");
}

// Each line edit is one undo step, and three undos return to the text set without history. After
// two redos, a new edit clears the redo steps, and Clear leaves nothing to undo.
TEST_F(LinesTest, LineEditsCanBeUndoneAndRedone) {
  SetText("one\r\ntwo\r\nthree\r\n");
  E.Lines().Delete(1);
  E.Lines().Put(0, "ONE");
  E.Lines().Insert(1, "new");
  EXPECT_EQ(E.Lines().Text(), "ONE\r\nnew\r\nthree\r\n");
  E.Undo();
  EXPECT_EQ(E.Lines().Text(), "ONE\r\nthree\r\n");
  E.Undo();
  EXPECT_EQ(E.Lines().Text(), "one\r\nthree\r\n");
  E.Undo();
  EXPECT_EQ(E.Lines().Text(), "one\r\ntwo\r\nthree\r\n");
  EXPECT_FALSE(E.CanUndo());
  E.Redo();
  E.Redo();
  EXPECT_EQ(E.Lines().Text(), "ONE\r\nthree\r\n");
  E.Lines().Add("end");
  EXPECT_FALSE(E.CanRedo());
  E.Lines().Clear();
  EXPECT_FALSE(E.CanUndo());
}

// Every case runs unwrapped and then wrapped. Undo must restore both the loaded bytes and the rows
// exactly, and redo must restore the edited rows.
TEST_F(LinesTest, LineEditsKeepEmptyLastLinesAndNulBytesAndRetraceUnderUndo) {
  struct Case {
    const char* Name;
    std::string Loaded;
    std::function<void(TEditorStrings&)> Edit;
    std::string After;
  };
  const Case Cases[] = {
      {"Put of lines ending in an empty one", "x\r\ny\r\n", [](auto& L) { L.Put(0, "a\r\n\r\n"); },
       "a\r\n\r\ny\r\n"},
      {"Insert of two empty lines", "x\r\n", [](auto& L) { L.Insert(0, "\r\n\r\n"); },
       "\r\n\r\nx\r\n"},
      {"Add of four lines, two of them empty", "x\r\n", [](auto& L) { L.Add("a\n\nb\n\n"); },
       "x\r\na\r\n\r\nb\r\n\r\n"},
      {"Add of an empty line to a text without a final break", "x\r\ny", [](auto& L) { L.Add(""); },
       "x\r\ny\r\n"},
      {"Delete of a line before one holding a NUL", std::string("a\0b\r\nc\r\n", 8),
       [](auto& L) { L.Delete(0); }, "c\r\n"},
      {"Put of a line holding a NUL", "x\r\n", [](auto& L) { L.Put(0, std::string("p\0q", 3)); },
       std::string("p\0q\r\n", 5)},
  };
  TTempDir Dir;
  for (bool Wrap : {false, true}) {
    E.SetWordWrap(Wrap);
    for (const auto& C : Cases) {
      SCOPED_TRACE(C.Name);
      E.Lines().LoadFromFile(Dir.File("f", C.Loaded));
      const std::string Rows = E.Dump();
      C.Edit(E.Lines());
      EXPECT_EQ(E.Lines().Text(), C.After);
      const std::string Edited = E.Dump();
      E.Undo();
      EXPECT_EQ(E.Lines().Text(), C.Loaded);
      EXPECT_EQ(E.Dump(), Rows);
      E.Redo();
      EXPECT_EQ(E.Dump(), Edited);
    }
  }
}

// Undoing Add also removes the break it put before "c", so the last line is again marked as having
// none.
TEST_F(LinesTest, UndoOfAddRestoresTheMissingFinalBreak) {
  TTempDir Dir;
  E.Lines().LoadFromFile(Dir.File("f", "a\r\nb"));
  E.Lines().Add("c");
  E.Undo();
  EXPECT_EQ(E.Lines().Text(), "a\r\nb");
  EXPECT_EQ(E.Dump(), "a|0\nb|2\n");
}

// Seventy Adds leave only 64 undo steps; undoing all of them keeps the first six lines, "0" to
// "5".
TEST_F(LinesTest, UndoKeepsAtMostItsLimit) {
  SetText("");
  for (int I = 0; I < 70; ++I) E.Lines().Add(std::to_string(I));
  int Steps = 0;
  while (E.CanUndo()) {
    E.Undo();
    ++Steps;
  }
  EXPECT_EQ(Steps, 64);
  EXPECT_EQ(E.Lines().Count(), 6);
}

// Inside the bracket, painting is off and OnChange is not called. EndUpdate turns painting back
// on, calls OnChange exactly once and invalidates the whole client rectangle.
TEST_F(LinesTest, UpdateBracketSwitchesPaintingOffAndRepaintsOnce) {
  int Changes = 0;
  E.OnChange = [&](TObject*) { ++Changes; };
  B->ClearLog();
  E.Lines().BeginUpdate();
  E.Lines().Add("a");
  E.Lines().Add("b");
  EXPECT_FALSE(B->RedrawOn);
  EXPECT_EQ(Changes, 0);
  E.Lines().EndUpdate();
  EXPECT_TRUE(B->RedrawOn);
  EXPECT_EQ(Changes, 1);
  EXPECT_EQ(B->Invalid, E.ClientRect());
}

// SetLines copies the lines with a break after each, and the caret goes to row 2, just after the
// last line.
TEST_F(LinesTest, AssignCopiesTextAndPutsTheCaretAfterIt) {
  TStringList Source;
  Source.Add("p");
  Source.Add("q");
  E.SetLines(Source);
  EXPECT_EQ(E.Lines().Text(), "p\r\nq\r\n");
  EXPECT_EQ(E.CaretRow(), 2);
  EXPECT_EQ(E.Lines().GetObject(0), 0);
}

}  // namespace

// Defaults, clamps and linked flags of the editor's properties; metrics and scroll ranges.
#include "editor_test_support.h"

namespace {

using PropertiesTest = EditorTest;

TEST_F(PropertiesTest, ConstructorDefaults) {
  // This editor is built alone, without the fixture's window, so these are the values the
  // constructor sets.
  TEditor Fresh;
  EXPECT_EQ(Fresh.Width(), 185);
  EXPECT_EQ(Fresh.Height(), 89);
  EXPECT_EQ(Fresh.BorderStyle(), bsSingle);
  EXPECT_TRUE(Fresh.CaretAutoIndent());
  EXPECT_TRUE(Fresh.CaretFree());
  EXPECT_EQ(Fresh.CaretStyle(), csBrief);
  EXPECT_TRUE(Fresh.DisposeBlank());
  EXPECT_EQ(Fresh.LeftMargin(), 19);
  EXPECT_EQ(Fresh.TopMargin(), 2);
  EXPECT_EQ(Fresh.TabSpaceCount(), 8);
  EXPECT_EQ(Fresh.WrapByte(), 80);
  EXPECT_FALSE(Fresh.WordWrap());
  EXPECT_TRUE(Fresh.WantReturns());
  EXPECT_EQ(Fresh.UndoListMax(), 64);
  EXPECT_EQ(Fresh.ScrollBars(), ssNone);
  EXPECT_TRUE(Fresh.TabStop());
  EXPECT_EQ(Fresh.Color(), clWindow);
  EXPECT_EQ(Fresh.Font().Name(), "FixedSys");
  EXPECT_EQ(Fresh.Font().Color(), clWindowText);
  EXPECT_EQ(Fresh.SelectBkColor(), clHighlight);
  EXPECT_EQ(Fresh.SelectFontColor(), clHighlightText);
  EXPECT_TRUE(Fresh.ReserveWordList().Sorted());
  EXPECT_EQ(Fresh.ReserveWordFont().Name(), "FixedSys");
  // No text is loaded, so there are no rows.
  EXPECT_EQ(Fresh.RowCount(), 0);
}

// ClampCase holds a setter and a getter given as member pointers, the value passed in and the
// value expected back.
struct ClampCase {
  const char* Name;
  void (TEditor::*Set)(int);
  int (TEditor::*Get)() const;
  int Given, Stored;
};

TEST_F(PropertiesTest, IntegerPropertiesAreClamped) {
  // Worked cases: TabSpaceCount stays within 2..8 and odd values drop to the even one below (7→6,
  // 5→4, 1→2, 12→8). WrapByte stays within 20..250. UndoListMax has a floor of 64. CharacterMargin
  // stays within -5..100.
  const ClampCase Cases[] = {
      {"TabSpaceCount", &TEditor::SetTabSpaceCount, &TEditor::TabSpaceCount, 7, 6},
      {"TabSpaceCount", &TEditor::SetTabSpaceCount, &TEditor::TabSpaceCount, 1, 2},
      {"TabSpaceCount", &TEditor::SetTabSpaceCount, &TEditor::TabSpaceCount, 12, 8},
      {"TabSpaceCount", &TEditor::SetTabSpaceCount, &TEditor::TabSpaceCount, 5, 4},
      {"WrapByte", &TEditor::SetWrapByte, &TEditor::WrapByte, 10, 20},
      {"WrapByte", &TEditor::SetWrapByte, &TEditor::WrapByte, 300, 250},
      {"WrapByte", &TEditor::SetWrapByte, &TEditor::WrapByte, 63, 63},
      {"UndoListMax", &TEditor::SetUndoListMax, &TEditor::UndoListMax, 10, 64},
      {"UndoListMax", &TEditor::SetUndoListMax, &TEditor::UndoListMax, 100, 100},
      {"CharacterMargin", &TEditor::SetCharacterMargin, &TEditor::CharacterMargin, -9, -5},
      {"CharacterMargin", &TEditor::SetCharacterMargin, &TEditor::CharacterMargin, 101, 100},
      {"LeftMargin", &TEditor::SetLeftMargin, &TEditor::LeftMargin, 150, 100},
      {"LeftMargin", &TEditor::SetLeftMargin, &TEditor::LeftMargin, -3, 0},
      {"TopMargin", &TEditor::SetTopMargin, &TEditor::TopMargin, 101, 100},
      {"LineMargin", &TEditor::SetLineMargin, &TEditor::LineMargin, -1, 0},
  };
  for (const auto& C : Cases) {
    // A fresh editor for each case, so no earlier case's value affects the clamp.
    TEditor Ed;
    (Ed.*C.Set)(C.Given);
    EXPECT_EQ((Ed.*C.Get)(), C.Stored) << C.Name << " := " << C.Given;
  }
}

TEST_F(PropertiesTest, DisposeBlankOnlyWithFreeCaretAndNoMarksOrWrap) {
  struct Case {
    // DisposeBlank is set last, so it is tested against flags that are already in place.
    bool CaretFree, RetMark, EofMark, WordWrap, Expected;
  } Cases[] = {
      {true, false, false, false, true}, {false, false, false, false, false},
      {true, true, false, false, false}, {true, false, true, false, false},
      {true, false, false, true, false},
  };
  for (const auto& C : Cases) {
    TEditor Ed;
    Ed.SetCaretFree(C.CaretFree);
    Ed.SetRetMark(C.RetMark);
    Ed.SetEofMark(C.EofMark);
    Ed.SetWordWrap(C.WordWrap);
    Ed.SetDisposeBlank(true);
    // It keeps true only with CaretFree on and RetMark, EofMark and WordWrap all off.
    EXPECT_EQ(Ed.DisposeBlank(), C.Expected) << C.CaretFree << C.RetMark << C.EofMark << C.WordWrap;
  }
}

TEST_F(PropertiesTest, TurningFeaturesOnSwitchesDisposeBlankOff) {
  // Turning a feature on after DisposeBlank clears it. Turning the feature off again does not
  // bring it back, so each step sets DisposeBlank anew.
  E.SetRetMark(true);
  EXPECT_FALSE(E.DisposeBlank());
  E.SetRetMark(false);
  E.SetDisposeBlank(true);
  EXPECT_TRUE(E.DisposeBlank());
  E.SetCaretFree(false);
  EXPECT_FALSE(E.DisposeBlank());
  E.SetCaretFree(true);
  E.SetDisposeBlank(true);
  E.SetEofMark(true);
  EXPECT_FALSE(E.DisposeBlank());
  E.SetEofMark(false);
  E.SetDisposeBlank(true);
  E.SetWordWrap(true);
  EXPECT_FALSE(E.DisposeBlank());
}

TEST_F(PropertiesTest, WrapSettingsDiscardHistoryOnlyWhenTheyChange) {
  SetText("one\r\ntwo\r\n");
  // Deleting a line leaves one step to undo.
  E.Lines().Delete(0);
  ASSERT_TRUE(E.CanUndo());
  E.SetWrapByte(80);  // the current value
  EXPECT_TRUE(E.CanUndo());
  // 300 is stored as 250, which differs from 80, so the history is discarded.
  E.SetWrapByte(300);  // clamps to 250: a change
  EXPECT_FALSE(E.CanUndo());

  // A new edit gives the history something to lose again.
  E.Lines().Delete(0);
  ASSERT_TRUE(E.CanUndo());
  E.SetWordWrap(false);  // unchanged
  EXPECT_TRUE(E.CanUndo());
  E.SetWordWrap(true);
  EXPECT_FALSE(E.CanUndo());
}

// A wrap setting that changes while wrapping is on moves the caret to column 0 of its row.
TEST_F(PropertiesTest, WrapChangesPutTheCaretAtColumnZero) {
  SetText("abcdefghij\r\n");
  E.SetCaretRow(0);
  E.SetCaretCol(5);
  E.SetWordWrap(true);
  EXPECT_EQ(E.CaretCol(), 0);
  E.SetCaretCol(5);
  E.SetWrapByte(30);
  EXPECT_EQ(E.CaretCol(), 0);
  E.SetWordWrap(false);
  E.SetCaretCol(5);
  E.SetWrapByte(40);  // without wrapping the caret stays
  EXPECT_EQ(E.CaretCol(), 5);
}

TEST_F(PropertiesTest, MetricsFollowFontMarginsAndSize) {
  // The recording canvas reports a 15-pixel font with 8-pixel cells and no leading.
  EXPECT_EQ(E.CharHeight(), 15);
  EXPECT_EQ(E.CharWidth(), 8);
  EXPECT_EQ(E.RowPitch(), 15);
  // 281 - 2 - 5 = 274 pixels of height, divided by 15 gives 18 whole rows. The width is 601 - 19 -
  // 4 = 578 pixels, divided by 8 gives 72 columns.
  EXPECT_EQ(E.RowsPerPage(), 274 / 15);            // (281 - 2 - 5) div 15 = 18
  EXPECT_EQ(E.ColsPerPage(), (601 - 19 - 4) / 8);  // 72
  EXPECT_EQ(E.MaxLeftCol(), 1000);
  // With an empty text the top row can go down to RowsPerPage - 2, here 16.
  EXPECT_EQ(E.MaxTopRow(), 18 - 2);  // empty text

  // An underline adds a pixel to the row pitch: 15 + 1 = 16. LineMargin 4 then adds to that,
  // giving 20.
  E.SetUnderLine(true);
  EXPECT_EQ(E.RowPitch(), 16);
  EXPECT_EQ(E.RowsPerPage(), 274 / 16);
  E.SetLineMargin(4);
  EXPECT_EQ(E.RowPitch(), 20);
  // The character margin widens each cell: 8 + 2 = 10.
  E.SetCharacterMargin(2);
  EXPECT_EQ(E.CharWidth(), 10);
  EXPECT_EQ(E.MaxLeftCol(), 800);

  // The new leading shows in CharHeight once SetBounds runs: 15 + 3 = 18.
  B->Recorder().Metrics.ExternalLeading = 3;
  E.SetBounds(601, 100);
  EXPECT_EQ(E.CharHeight(), 18);
}

TEST_F(PropertiesTest, CellsStayAtLeastOnePixelWide) {
  // a narrow font with the most negative margin would leave no width to divide by
  B->Recorder().Metrics.AveCharWidth = 3;
  E.SetCharacterMargin(-5);
  EXPECT_EQ(E.CharWidth(), 1);
  EXPECT_EQ(E.MaxLeftCol(), 8000);
  SetText("abc\r\n");
  // With 1-pixel cells the caret can still be placed by column.
  E.SetCaretCol(2);
  EXPECT_EQ(E.CaretCol(), 2);
}

TEST_F(PropertiesTest, ScrollBarsTakeTheirRoomAndShowTheRanges) {
  E.SetScrollBars(ssBoth);
  EXPECT_EQ(B->Bars, ssBoth);
  // Each bar takes 16 pixels: (274 - 16) / 15 = 17 rows and (578 - 16) / 8 = 70 columns.
  EXPECT_EQ(E.RowsPerPage(), (281 - 2 - 5 - 16) / 15);
  EXPECT_EQ(E.ColsPerPage(), (601 - 19 - 4 - 16) / 8);
  // Forty bare line feeds make 40 rows before the row after the end.
  SetText(std::string(40, '\n'));
  EXPECT_EQ(E.MaxTopRow(), 40 + E.RowsPerPage() - 2);
  // The bars' ranges and page sizes match the editor's own values.
  EXPECT_EQ(B->VBar.Max, E.MaxTopRow());
  EXPECT_EQ(B->VBar.Page, E.RowsPerPage());
  EXPECT_EQ(B->HBar.Max, E.MaxLeftCol());
  EXPECT_EQ(B->HBar.Page, E.ColsPerPage());
}

TEST_F(PropertiesTest, ReserveWordFontKeepsTheNameAndSizeOfTheFont) {
  TFont F;
  F.SetName("Other");
  F.SetHeight(-30);
  F.SetStyle(fsBold | fsItalic);
  F.SetColor(clRed);
  // Only the style and colour of F are kept. The name and height stay those of the editor's font.
  E.SetReserveWordFont(F);
  EXPECT_EQ(E.ReserveWordFont().Name(), "FixedSys");
  EXPECT_EQ(E.ReserveWordFont().Height(), E.Font().Height());
  EXPECT_EQ(E.ReserveWordFont().Style(), fsBold | fsItalic);
  EXPECT_EQ(E.ReserveWordFont().Color(), clRed);
  // The reserve-word font follows a later change to the editor font's height.
  E.Font().SetHeight(-20);
  EXPECT_EQ(E.ReserveWordFont().Height(), -20);
}

TEST_F(PropertiesTest, ChangeFiresOncePerBracketAndUpdatesTheRange) {
  int Changes = 0;
  E.OnChange = [&](TObject*) { ++Changes; };
  // Loading a whole text fires OnChange once, not once per line.
  SetText("a\r\nb\r\nc\r\n");
  EXPECT_EQ(Changes, 1);
  // Three rows give a top-row range of 3 + RowsPerPage - 2.
  EXPECT_EQ(E.MaxTopRow(), 3 + E.RowsPerPage() - 2);
  E.Lines().Add("d");
  EXPECT_EQ(Changes, 2);
}

TEST_F(PropertiesTest, DialogCodeFollowsWantTabsAndWantReturns) {
  struct Case {
    bool Tabs, Returns;
    int Code;
  } Cases[] = {
      {false, false, dlgcWantArrows | dlgcHasSetSel},
      {true, false, dlgcWantArrows | dlgcHasSetSel | dlgcWantTab},
      {false, true, dlgcWantArrows | dlgcHasSetSel | dlgcWantAllKeys},
      {true, true, dlgcWantArrows | dlgcHasSetSel | dlgcWantTab | dlgcWantAllKeys},
  };
  for (const auto& C : Cases) {
    E.SetWantTabs(C.Tabs);
    E.SetWantReturns(C.Returns);
    EXPECT_EQ(E.WMGetDlgCode(), C.Code) << C.Tabs << C.Returns;
  }
}

}  // namespace

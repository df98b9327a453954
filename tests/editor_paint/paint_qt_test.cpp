// The editor drawn by the Qt window offscreen: glyphs on the cell grid, the marks in their
// colours, and partial repaints that leave exactly the picture of a full repaint.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "editor/editor.h"
#include "editor/editor_strings.h"
#include "editor/editor_undo.h"
#include "platform/qt/qt_font.h"
#include "platform/qt/qt_window.h"

namespace {

const std::string Kanji = "\x8a\xbf";  // a full-width glyph
constexpr int LM = 19, TM = 2, CW = 8, CH = 15;

class TOpenEditor : public TEditor {
 public:
  using TEditor::FRows;
};

class EditorQtPaintTest : public ::testing::Test {
 protected:
  EditorQtPaintTest() {
    E = std::make_unique<TOpenEditor>();
    Widget = AttachQtWindow(*E);
    Widget->resize(601, 281);
    Widget->show();
    QApplication::processEvents();
    E->SetBorderStyle(bsNone);
    TFont F = E->Font();
    F.SetName("FixedSys");
    F.SetHeight(-15);
    F.SetColor(clBlack);
    E->SetFont(F);
    E->SetRetMark(true);
    E->SetRetMarkColor(clBlue);
    E->SetEofMark(true);
    E->SetEofMarkColor(clRed);
    QApplication::processEvents();
    Window = QtWindowOf(*E);
  }
  ~EditorQtPaintTest() override { E.reset(); }

  void SetRows(const std::vector<std::pair<std::string, int>>& Rows) {
    E->FRows->BeginUpdate();
    E->FRows->Clear();
    for (auto& R : Rows) E->FRows->AddObject(R.first, R.second);
    E->FRows->EndUpdate();
    Repaint();
  }
  void Repaint() {
    E->Invalidate();
    E->Update();
  }
  const QImage& Image() const { return Window->Image(); }
  // Pixels of colour C inside R.
  int Count(const QRect& R, TColor C) const {
    const QRgb Want = ToQColor(C).rgb();
    int N = 0;
    for (int Y = R.top(); Y <= R.bottom(); ++Y)
      for (int X = R.left(); X <= R.right(); ++X)
        if ((Image().pixel(X, Y) | 0xFF000000u) == (Want | 0xFF000000u)) ++N;
    return N;
  }
  int Ink(const QRect& R) const { return R.width() * R.height() - Count(R, clWhite); }
  QRect Cell(int Row, int Col, int Cells = 1) const {
    return QRect(LM + Col * CW, TM + Row * CH, Cells * CW, CH);
  }
  // Where two pictures differ: "" when they are the same, else the box of differing pixels.
  static std::string Diff(const QImage& A, const QImage& B) {
    if (A.size() != B.size()) return "sizes differ";
    QRect Box;
    for (int Y = 0; Y < A.height(); ++Y)
      for (int X = 0; X < A.width(); ++X)
        if ((A.pixel(X, Y) & 0xFFFFFF) != (B.pixel(X, Y) & 0xFFFFFF)) Box |= QRect(X, Y, 1, 1);
    if (Box.isNull()) return "";
    return std::to_string(Box.left()) + "," + std::to_string(Box.top()) + " " +
           std::to_string(Box.width()) + "x" + std::to_string(Box.height());
  }

  // The picture a full repaint gives now.
  QImage Full() {
    Repaint();
    QImage After = Image().copy();
    return After;
  }

  std::unique_ptr<TOpenEditor> E;
  QWidget* Widget = nullptr;
  TQtWindowBackend* Window = nullptr;
};

TEST_F(EditorQtPaintTest, DoubleByteGlyphSpansItsTwoCells) {
  ASSERT_EQ(E->CharWidth(), CW);
  ASSERT_EQ(E->CharHeight(), CH);
  std::string Row;
  for (int I = 0; I < 10; ++I) Row += Kanji;
  SetRows({{Kanji + "a", raHardBreak}, {Row + "x", raHardBreak}});
  // One glyph over both cells: ink on both sides of the cell boundary, none beyond.
  EXPECT_GT(Ink(Cell(0, 0)), 5);
  EXPECT_GT(Ink(Cell(0, 1)), 5);
  EXPECT_GT(Ink(Cell(0, 2)), 3);  // "a" in its own cell
  // Ten glyphs take twenty cells, whatever the face's own advance: "x" stands in cell 20.
  EXPECT_GT(Ink(Cell(1, 20)), 3);
  EXPECT_EQ(Count(Cell(1, 20), clBlue), 0);
  EXPECT_GT(Count(Cell(1, 21), clBlue), 0);  // the arrow right after it
}

TEST_F(EditorQtPaintTest, LineEndArrowAndEofInTheirColours) {
  SetRows({{"ab", raHardBreak}, {"cd", raEndOfText}});
  // The arrow after "ab": a stem from y+6 down to y+10 at the cell's middle, with two barbs.
  const int Cx = LM + 2 * CW + CW / 2;
  for (int Y = TM + 6; Y < TM + CH - 4; ++Y)
    EXPECT_EQ(Image().pixel(Cx, Y) & 0xFFFFFF, ToQColor(clBlue).rgb() & 0xFFFFFF) << Y;
  EXPECT_EQ(Image().pixel(Cx + 2, TM + CH - 6) & 0xFFFFFF, ToQColor(clBlue).rgb() & 0xFFFFFF);
  EXPECT_EQ(Image().pixel(Cx - 2, TM + CH - 6) & 0xFFFFFF, ToQColor(clBlue).rgb() & 0xFFFFFF);
  EXPECT_EQ(Count(Cell(0, 2), clBlue), (CH - 10) + 3 + 2);  // the barbs share their top pixel
  // "[EOF]" right after "cd", in its colour, and nothing red anywhere else.
  const QRect Eof = Cell(1, 2, 6);
  EXPECT_GT(Count(Eof, clRed), 20);
  EXPECT_EQ(Count(QRect(0, 0, 601, 281), clRed), Count(Eof, clRed));
  EXPECT_EQ(Count(QRect(0, 0, 601, 281), clBlue), Count(Cell(0, 2), clBlue));
}

class PartialRepaintTest : public EditorQtPaintTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PartialRepaintTest, LeavesTheFullPicture) {
  E->SetUnderLine(GetParam());
  std::vector<std::pair<std::string, int>> Rows;
  for (int I = 0; I < 40; ++I)
    Rows.push_back(
        {"row " + std::to_string(I) + " " + Kanji + (I % 3 ? " x" : "\tx") + Kanji + "yz",
         raHardBreak});
  SetRows(Rows);
  // Typing in the middle of a row.
  // (a row with a TAB is repainted whole instead: the TAB's width depends on its position)
  E->FRows->Put(4, "row 4 Q" + Kanji + " x" + Kanji + "yz");
  E->RedrawRowTail(4, 6, 1, +1);
  QImage Partial = Image().copy();
  EXPECT_EQ(Diff(Partial, Full()), "") << "tail shift";
  // A selection grown and shrunk key by key, crossing the anchor.
  E->SetCaretRow(5);
  E->SetCaretCol(4);
  const int Steps[][2] = {{5, 5}, {6, 2}, {7, 9}, {6, 3}, {5, 2}, {4, 8}, {5, 1}, {5, 6}};
  for (auto& S : Steps) {
    E->StartSelecting();
    E->SetCaretRow(S[0]);
    E->SetCaretCol(S[1]);
    E->UpdateSelection();
    Partial = Image().copy();
    EXPECT_EQ(Diff(Partial, Full()), "") << "selection step to " << S[0] << "," << S[1];
  }
  E->CancelSelection();
  Partial = Image().copy();
  EXPECT_EQ(Diff(Partial, Full()), "") << "cancelled selection";
  // Scrolling by one row, a few rows, and back.
  for (int Top : {1, 4, 3, 0}) {
    E->SetTopRow(Top);
    Partial = Image().copy();
    EXPECT_EQ(Diff(Partial, Full()), "") << "scrolled to " << Top;
  }
  // Rows deleted and inserted.
  E->FRows->Delete(2);
  E->ScrollRowsBelow(2, -1);
  E->InvalidateRows(2, 2);
  Partial = Image().copy();
  EXPECT_EQ(Diff(Partial, Full()), "") << "row joined";
}

INSTANTIATE_TEST_SUITE_P(UnderLine, PartialRepaintTest, ::testing::Bool());

// After every kind of edit, and its undo and redo, the window shows what a full repaint shows.
class EditPictureTest : public EditorQtPaintTest,
                        public ::testing::WithParamInterface<std::tuple<bool, bool>> {};

TEST_P(EditPictureTest, EveryEditLeavesTheFullPicture) {
  E->SetUnderLine(std::get<0>(GetParam()));
  if (std::get<1>(GetParam())) {
    E->SetWrapByte(20);
    E->SetWordWrap(true);
  }
  std::string Text;
  for (int I = 0; I < 30; ++I)
    Text += "row " + std::to_string(I) + (I % 4 ? " x" + Kanji : "\tx") +
            (I % 5 ? "" : " long line") + "\r\n";
  E->Lines().SetText(Text);
  Repaint();
  auto At = [&](int Row, int Col) {
    E->SetCaretRow(Row);
    E->SetCaretCol(Col);
  };
  auto Select = [&](int R1, int C1, int R2, int C2) {
    At(R1, C1);
    E->StartSelecting();
    At(R2, C2);
    E->UpdateSelection();
    E->EndSelecting();
  };
  struct Step {
    const char* Name;
    std::function<void()> Do;
  };
  const Step Steps[] = {
      {"typing in a row", [&] { At(1, 3), E->InsertText("Q"); }},
      {"typing a double-byte character", [&] { At(2, 2), E->InsertText(Kanji); }},
      {"typing in a row with a TAB", [&] { At(4, 2), E->InsertText("t"); }},
      {"typing past the row end", [&] { At(3, 14), E->InsertText("p"); }},
      {"a TAB", [&] { At(5, 1), E->InsertTab(); }},
      {"Backspace in a row", [&] { At(6, 4), E->DeleteLeft(); }},
      {"Backspace joining rows", [&] { At(7, 0), E->DeleteLeft(); }},
      {"Delete in a row", [&] { At(8, 1), E->DeleteRight(); }},
      {"Delete joining rows", [&] { At(8, 30), E->DeleteRight(); }},
      {"Return in a row", [&] { At(9, 3), E->InsertLineBreak(); }},
      {"Return at a row end", [&] { At(11, 30), E->InsertLineBreak(); }},
      {"deleting a selection", [&] { Select(12, 2, 14, 3), E->ClearSelection(); }},
      {"replacing a selection", [&] { Select(13, 1, 13, 5), E->SetSelTextBuf("A\r\nB"); }},
      {"pasting lines", [&] { At(15, 2), E->SetSelTextBuf("one\r\ntwo\r\n"); }},
      {"Delete at the end of the text", [&] { At(E->RowCount() - 1, 40), E->DeleteRight(); }},
      {"typing after the end", [&] { At(E->RowCount(), 0), E->InsertText("e"); }},
      {"Return after the end", [&] { At(E->RowCount(), 0), E->InsertLineBreak(); }},
      {"Backspace joining at the top row",
       [&] {
         E->SetTopRow(3);
         At(3, 0);
         E->DeleteLeft();
       }},
      {"undo", [&] { E->Undo(); }},
      {"redo", [&] { E->Redo(); }},
  };
  for (const auto& S : Steps) {
    S.Do();
    QImage Partial = Image().copy();
    EXPECT_EQ(Diff(Partial, Full()), "") << S.Name;
  }
  // everything undone step by step, then redone
  while (E->CanUndo()) {
    E->Undo();
    QImage Partial = Image().copy();
    ASSERT_EQ(Diff(Partial, Full()), "") << "undo " << E->UndoObj().UndoCount();
  }
  while (E->CanRedo()) {
    E->Redo();
    QImage Partial = Image().copy();
    ASSERT_EQ(Diff(Partial, Full()), "") << "redo " << E->UndoObj().UndoCount();
  }
}

INSTANTIATE_TEST_SUITE_P(UnderLineAndWrap, EditPictureTest,
                         ::testing::Combine(::testing::Bool(), ::testing::Bool()));

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  std::unique_ptr<QApplication> App;
  if (!::testing::GTEST_FLAG(list_tests)) App = std::make_unique<QApplication>(argc, argv);
  return RUN_ALL_TESTS();
}

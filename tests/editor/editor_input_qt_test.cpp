// The editor in its Qt window, fed Qt's own input-method and key events: the composition
// drawn at the caret and gone again, the result inserted once, ReadOnly, the cursor
// rectangle the input method asks for, and double-byte text arriving as a key event.
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextCharFormat>
#include <string>

#include "editor/editor_strings.h"
#include "editor_qt_test_support.h"
#include "platform/codepage.h"
#include "platform/qt/qt_font.h"

namespace {

class EditorInputQtTest : public EditorQtTest {
 protected:
  void SetUp() override {
    EditorQtTest::SetUp();
    E->SetScrollBars(ssVertical);
  }

  void Send(QEvent& Ev) { QApplication::sendEvent(Widget, &Ev); }
  void Compose(const QString& Preedit, const QString& Commit = QString()) {
    QInputMethodEvent Ev(Preedit, {});
    Ev.setCommitString(Commit);
    Send(Ev);
  }
  void KeyText(const QString& Text) {
    QKeyEvent Ev(QEvent::KeyPress, 0, Qt::NoModifier, Text);
    Send(Ev);
  }
  std::string Text() { return E->Lines().GetTextStr(); }
  static std::string Sjis(const char* Utf8) { return Utf8ToCp932(Utf8); }
  // The caret's cell in widget coordinates.
  QRect CaretCell() const {
    return Cells(E->CaretRow(), E->CaretCol(), 1).translated(Window->ClientArea().topLeft());
  }
  // Pixels of the window's row Y from X over N pixels that have the colour C.
  static int CountOnRow(const QImage& I, int X, int Y, int N, QRgb C) {
    int K = 0;
    for (int Dx = 0; Dx < N; ++Dx) K += I.pixel(X + Dx, Y) == C;
    return K;
  }
  // Pixels inside R that are not white: ink.
  static int Ink(const QImage& I, const QRect& R) {
    int K = 0;
    for (int Y = R.top(); Y <= R.bottom(); ++Y)
      K += R.width() - CountOnRow(I, R.left(), Y, R.width(), qRgb(255, 255, 255));
    return K;
  }
};

TEST_F(EditorInputQtTest, CompositionIsDrawnUnderlinedAtTheCaretAndNeverStored) {
  E->Lines().SetText("ab\r\n");
  E->SetCaretCol(1);
  ASSERT_TRUE(Widget->hasFocus());
  const QRect Cell = CaretCell();
  const QRgb Black = qRgb(0, 0, 0);
  const int Width = 4 * E->CharWidth();  // two double-byte characters
  const int UnderY = Cell.top() + E->CharHeight();

  Compose(QString::fromUtf8("にほ"));
  EXPECT_EQ(Window->Preedit(), Sjis("にほ"));
  QImage Shot = Widget->grab().toImage();
  EXPECT_EQ(CountOnRow(Shot, Cell.left(), UnderY, Width, Black), Width);
  // the composition covers the text after the caret; the text itself is untouched
  EXPECT_GT(Ink(Shot, QRect(Cell.left() + 2 * E->CharWidth(), Cell.top(), 2 * E->CharWidth(),
                            E->CharHeight())),
            0);
  EXPECT_EQ(Text(), "ab\r\n");

  Compose(QString());  // cancelled
  EXPECT_EQ(Window->Preedit(), "");
  Shot = Widget->grab().toImage();
  EXPECT_EQ(CountOnRow(Shot, Cell.left(), UnderY, Width, Black), 0);
  EXPECT_EQ(Text(), "ab\r\n");
  EXPECT_FALSE(E->CanUndo());
}

// A composition near the right edge is shown whole: moved left when it fits in the window,
// continued on the next row when it is wider; over a cleared background, so the end mark
// under it does not show through.
TEST_F(EditorInputQtTest, CompositionAtTheRightEdgeStaysWhole) {
  const int CW = E->CharWidth();
  const QRgb Black = qRgb(0, 0, 0);
  const QRect Client = Window->ClientArea();
  // black pixels on the pixel row Y of the window, across the client area
  auto Underlined = [&](const QImage& Shot, int Y) {
    return CountOnRow(Shot, Client.left(), Y, Client.width(), Black);
  };
  const int Cols = E->ColsPerPage();
  ASSERT_GT(Cols, 40);
  struct Case {
    const char* What;
    int Chars;  // double-byte characters composed
  } Cases[] = {{"ten characters five columns before the edge", 10},
               {"wider than the window", Cols / 2 + 6}};
  for (const Case& C : Cases) {
    // blanks, composed on an empty row: the only ink is the composition's underline
    E->Lines().SetText("\r\n");
    E->SetCaretRow(0);
    E->SetCaretCol(Cols - 5);
    const QRect Cell = CaretCell();
    QString Composed;
    for (int I = 0; I < C.Chars; ++I) Composed += QString::fromUtf8("\u3000");
    Compose(Composed);
    const QImage Shot = Widget->grab().toImage();
    int Drawn = 0;
    for (int Y = Cell.top(); Y < Client.bottom(); ++Y) {
      Drawn += Underlined(Shot, Y);
    }
    EXPECT_EQ(Drawn, C.Chars * 2 * CW) << C.What << ": every cell of it underlined";
    Compose(QString());
  }
  // over the end mark: a composition of blanks leaves no ink of "[EOF]" in its cells
  E->SetEofMark(true);
  E->Lines().SetText("ab");
  E->SetCaretCol(2);
  const QRect Cell = CaretCell();
  ASSERT_GT(Ink(Widget->grab().toImage(), QRect(Cell.left(), Cell.top(), 5 * CW, E->CharHeight())),
            0)
      << "the end mark is drawn";
  Compose(QString::fromUtf8("\u3000\u3000\u3000"));
  EXPECT_EQ(Ink(Widget->grab().toImage(), QRect(Cell.left(), Cell.top(), 6 * CW, E->CharHeight())),
            0);
  Compose(QString());
}

TEST_F(EditorInputQtTest, CompositionShowsThePartBeingConvertedAndItsCursor) {
  E->Lines().SetText("\r\n");
  const QRect Cell = CaretCell();
  const int CW = E->CharWidth();
  QTextCharFormat Converting;
  Converting.setBackground(Qt::darkBlue);  // the colour is the input method's; ours is used
  QInputMethodEvent Ev(QString::fromUtf8("にほん"),
                       {{QInputMethodEvent::TextFormat, 1, 2, Converting},
                        {QInputMethodEvent::Cursor, 1, 1, QVariant()}});
  Send(Ev);
  const QImage Shot = Widget->grab().toImage();
  const QRgb Marked = ToQColor(clHighlight).rgb();
  auto MarkedIn = [&](int FromCol, int Cols) {
    const QRect R(Cell.left() + FromCol * CW + 1, Cell.top(), Cols * CW - 1, E->CharHeight());
    int N = 0;
    for (int Y = R.top(); Y <= R.bottom(); ++Y)
      N += CountOnRow(Shot, R.left(), Y, R.width(), Marked);
    return N;
  };
  EXPECT_EQ(MarkedIn(0, 2), 0);  // に
  EXPECT_GT(MarkedIn(2, 4), 0);  // ほん
  // the cursor: a line down the cells before ほ
  for (int Y = Cell.top(); Y < Cell.top() + E->CharHeight(); ++Y)
    EXPECT_EQ(Shot.pixel(Cell.left() + 2 * CW, Y), qRgb(0, 0, 0)) << Y;
  EXPECT_EQ(Text(), "\r\n");
}

TEST_F(EditorInputQtTest, ResultIsInsertedOnceAndUndoneInOneStep) {
  E->Lines().SetText("ab\r\n");
  E->SetCaretCol(1);
  Compose(QString::fromUtf8("にほん"));
  Compose(QString(), QString::fromUtf8("日本"));
  EXPECT_EQ(Text(), "a" + Sjis("日本") + "b\r\n");
  EXPECT_EQ(Window->Preedit(), "");
  EXPECT_EQ(E->CaretCol(), 5);
  // a commit with the next composition already going on
  Compose(QString::fromUtf8("ご"), QString::fromUtf8("語"));
  EXPECT_EQ(Text(), "a" + Sjis("日本語") + "b\r\n");
  EXPECT_EQ(Window->Preedit(), Sjis("ご"));
  Compose(QString());
  E->Undo();
  EXPECT_EQ(Text(), "a" + Sjis("日本") + "b\r\n");
  E->Undo();
  EXPECT_EQ(Text(), "ab\r\n");
}

TEST_F(EditorInputQtTest, ReadOnlyDropsTheResult) {
  E->Lines().SetText("ab\r\n");
  E->SetReadOnly(true);
  Compose(QString::fromUtf8("にほん"));
  Compose(QString(), QString::fromUtf8("日本"));
  KeyText(QString::fromUtf8("語"));
  KeyText("x");
  EXPECT_EQ(Text(), "ab\r\n");
  E->SetReadOnly(false);
  KeyText("x");  // nothing was left over to swallow
  EXPECT_EQ(Text(), "xab\r\n");
}

TEST_F(EditorInputQtTest, DoubleByteKeyTextComesInWholeAndMissingCharactersAsReferences) {
  E->Lines().SetText("\r\n");
  struct Case {
    const char* Utf8;
    std::string Bytes;
  } Cases[] = {
      {"日", Sjis("日")}, {"ｱ", "\xb1"},  // half-width katakana: one byte
      {"€", "&#8364;"},                   // CP932 has none
      {"😀", "&#128512;"},                 // nor outside the basic plane
      {"a", "a"},
  };
  std::string Want;
  for (const Case& C : Cases) {
    KeyText(QString::fromUtf8(C.Utf8));
    Want += C.Bytes;
    EXPECT_EQ(Text(), Want + "\r\n") << C.Utf8;
  }
}

TEST_F(EditorInputQtTest, CursorRectangleIsTheCaretsCellAndFollowsScrolling) {
  std::string S;
  for (int I = 0; I < 100; ++I) S += "line" + std::to_string(I) + "\r\n";
  E->Lines().SetText(S);
  E->SetCaretRow(50);
  E->SetCaretCol(3);
  ASSERT_GT(E->TopRow(), 0);
  EXPECT_EQ(Widget->inputMethodQuery(Qt::ImCursorRectangle).toRect(), CaretCell());
  EXPECT_TRUE(Widget->inputMethodQuery(Qt::ImEnabled).toBool());
  // the scroll bar moves the view, and the composition goes along with the caret's cell
  const int Top = E->TopRow();
  Window->ScrollBar(sbVertical)->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  ASSERT_EQ(E->TopRow(), Top + 1);
  EXPECT_EQ(Widget->inputMethodQuery(Qt::ImCursorRectangle).toRect(), CaretCell());
  // and so does the text being composed
  Compose(QString::fromUtf8("に"));
  const QImage Shot = Widget->grab().toImage();
  const QRect Cell = CaretCell();
  EXPECT_EQ(CountOnRow(Shot, Cell.left(), Cell.top() + E->CharHeight(), 2 * E->CharWidth(),
                       qRgb(0, 0, 0)),
            2 * E->CharWidth());
}

}  // namespace

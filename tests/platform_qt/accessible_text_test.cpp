// The editor's page through Qt's accessibility interface, offscreen: text, offsets, lines and
// words, the caret and selection after keys, the events typing sends, and editing with undo.
#include <QtGui/private/qguiapplication_p.h>
#include <gtest/gtest.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "editor/editor_strings.h"
#include "platform/codepage.h"
#include "platform/qt/qt_window.h"

// Failures show the text, not its UTF-16 units.
void PrintTo(const QString& S, std::ostream* Os) { *Os << '"' << S.toStdString() << '"'; }

namespace {

// A TSeen holds one recorded event. Position means what the event type gives; SelectionEnd is set
// only for selection changes and stays -1 otherwise.
struct TSeen {
  QAccessible::Event Type;
  int Position;  // change position, or the caret, or the selection start
  QString Removed, Inserted;
  int SelectionEnd = -1;
};
// The function-local static lets Record, a plain function with no captures, store events that the
// tests read back and clear.
std::vector<TSeen>& Seen() {
  static std::vector<TSeen> S;
  return S;
}

// Each case casts to the event class its type() names. Events of any other type are not recorded.
void Record(QAccessibleEvent* E) {
  switch (E->type()) {
    case QAccessible::TextInserted: {
      auto* T = static_cast<QAccessibleTextInsertEvent*>(E);
      Seen().push_back({E->type(), T->changePosition(), QString(), T->textInserted()});
      break;
    }
    case QAccessible::TextRemoved: {
      auto* T = static_cast<QAccessibleTextRemoveEvent*>(E);
      Seen().push_back({E->type(), T->changePosition(), T->textRemoved(), QString()});
      break;
    }
    case QAccessible::TextUpdated: {
      auto* T = static_cast<QAccessibleTextUpdateEvent*>(E);
      Seen().push_back({E->type(), T->changePosition(), T->textRemoved(), T->textInserted()});
      break;
    }
    case QAccessible::TextCaretMoved: {
      auto* T = static_cast<QAccessibleTextCursorEvent*>(E);
      Seen().push_back({E->type(), T->cursorPosition(), QString(), QString()});
      break;
    }
    case QAccessible::TextSelectionChanged: {
      auto* T = static_cast<QAccessibleTextSelectionEvent*>(E);
      Seen().push_back({E->type(), T->selectionStart(), QString(), QString(), T->selectionEnd()});
      break;
    }
    default: break;
  }
}

// U reads a literal as UTF-8, so the kana, kanji and emoji literals in this file become the right
// QString.
QString U(const char* Utf8) { return QString::fromUtf8(Utf8); }

// Accessibility on or off, as a screen reader that starts or stops listening switches it (the
// offscreen platform has no bus that would).
void SetAccessibility(bool On) {
  // If the platform gives no accessibility object, nothing is switched.
  if (QPlatformAccessibility* A = QGuiApplicationPrivate::platformIntegration()->accessibility())
    A->setActive(On);
}

// Half-width kana, a TAB, a reference to a character CP932 lacks, a line the wrap cuts in
// two, and a reference the wrap cuts between two rows.
const char* const kLine1 = "ｶﾒﾗ\tカメラ&#128512;x";
const char* const kLine2 = "The quick brown fox jumps over the lazy dog";
// The 26 digits plus "&#12" fill a 30-byte row exactly, so the wrap cuts the reference, leaving
// "8512;tail" for the next row.
const char* const kLine3 = "01234567890123456789012345&#128512;tail";

class AccessibleTextTest : public ::testing::Test {
 protected:
  // Order matters here. The editor is named, attached, sized and set to wrap at 30 bytes before
  // the text goes in. kLine3 is ASCII and added with no trailing break. The window is shown and
  // focused and pending events are processed before Record is installed and accessibility is
  // turned on. Seen is then cleared, so the tests see only the events they cause.
  AccessibleTextTest() {
    E = std::make_unique<TEditor>();
    E->SetAccessibleName("ページ");
    Widget = AttachQtWindow(*E);
    Widget->resize(601, 281);
    E->SetWordWrap(true);
    E->SetWrapByte(30);
    E->Lines().SetTextStr(Utf8ToCp932(std::string(kLine1) + "\r\n" + kLine2 + "\r\n") + kLine3);
    Widget->show();
    Widget->activateWindow();
    Widget->setFocus();
    QApplication::processEvents();
    QAccessible::installUpdateHandler(&Record);
    SetAccessibility(true);
    Iface = QAccessible::queryAccessibleInterface(Widget);
    Seen().clear();
  }
  // Record is removed and accessibility turned off before the editor is destroyed.
  ~AccessibleTextTest() override {
    QAccessible::installUpdateHandler(nullptr);
    SetAccessibility(false);
    E.reset();
  }

  QAccessibleTextInterface* Text() { return Iface->textInterface(); }
  QString Whole() { return Text()->text(0, Text()->characterCount()); }
  // Press and release are sent synchronously. T is the text the key types; it stays empty for
  // navigation keys.
  void Key(int K, Qt::KeyboardModifiers M = Qt::NoModifier, const QString& T = QString()) {
    QKeyEvent Press(QEvent::KeyPress, K, M, T);
    QApplication::sendEvent(Widget, &Press);
    QKeyEvent Release(QEvent::KeyRelease, K, M, T);
    QApplication::sendEvent(Widget, &Release);
  }
  // The result is {-1, -1} when nothing is selected; otherwise it is the first selection's range.
  std::pair<int, int> Selection() {
    int S = -1, End = -1;
    if (Text()->selectionCount() == 0) return {-1, -1};
    Text()->selection(0, &S, &End);
    return {S, End};
  }

  std::unique_ptr<TEditor> E;
  QWidget* Widget = nullptr;
  QAccessibleInterface* Iface = nullptr;
};

// the line view ends every line with a line break, the last one too
const QString kPage =
    U("ｶﾒﾗ\tカメラ😀x\n") + U(kLine2) + "\n" + U("01234567890123456789012345😀tail\n");

// Setting the editor read-only sets readOnly and clears editable.
TEST_F(AccessibleTextTest, RoleNameStatesAndTheListenerIsActive) {
  ASSERT_TRUE(QAccessible::isActive());
  ASSERT_NE(Iface, nullptr);
  EXPECT_EQ(Iface->role(), QAccessible::EditableText);
  EXPECT_EQ(Iface->text(QAccessible::Name), U("ページ"));
  ASSERT_NE(Iface->editableTextInterface(), nullptr);
  QAccessible::State S = Iface->state();
  EXPECT_TRUE(S.focusable);
  EXPECT_TRUE(S.focused);
  EXPECT_TRUE(S.multiLine);
  EXPECT_TRUE(S.editable);
  EXPECT_FALSE(S.readOnly);
  E->SetReadOnly(true);
  S = Iface->state();
  EXPECT_TRUE(S.readOnly);
  EXPECT_FALSE(S.editable);
}

TEST_F(AccessibleTextTest, TextIsThePageInUnicodeWithReferencesReadAsCharacters) {
  // the third line's reference lies across two rows
  EXPECT_EQ(E->RowText(3), "01234567890123456789012345&#12");
  EXPECT_EQ(E->RowText(4), "8512;tail");
  EXPECT_EQ(Text()->characterCount(), kPage.size());
  EXPECT_EQ(Whole(), kPage);
  EXPECT_EQ(Iface->text(QAccessible::Value), kPage);
  EXPECT_EQ(Text()->text(7, 9), U("😀"));
  EXPECT_EQ(Text()->text(55, 87), U("01234567890123456789012345😀tail"));
  EXPECT_EQ(Text()->text(80, 84), U("5😀t"));
}

TEST_F(AccessibleTextTest, LinesWordsAndCharactersAtBeforeAndAfterAnOffset) {
  struct TCase {
    const char* Name;
    int Offset;
    QAccessible::TextBoundaryType Type;
    int Which;  // -1 before, 0 at, 1 after
    QString Want;
    int Start, End;
  };
  const QString Line2 = U(kLine2) + "\n";
  const std::vector<TCase> Cases = {
      {"line of a wrapped row", 46, QAccessible::LineBoundary, 0, Line2, 11, 55},
      {"line before", 46, QAccessible::LineBoundary, -1, U("ｶﾒﾗ\tカメラ😀x\n"), 0, 11},
      {"line after", 0, QAccessible::LineBoundary, 1, Line2, 11, 55},
      {"last line", 86, QAccessible::LineBoundary, 0, U("01234567890123456789012345😀tail\n"), 55,
       88},
      {"word", 16, QAccessible::WordBoundary, 0, U("quick"), 15, 20},
      {"word after", 16, QAccessible::WordBoundary, 1, U(" "), 20, 21},
      {"word before", 16, QAccessible::WordBoundary, -1, U(" "), 14, 15},
      {"half-width kana", 1, QAccessible::CharBoundary, 0, U("ﾒ"), 1, 2},
      {"TAB", 3, QAccessible::CharBoundary, 0, U("\t"), 3, 4},
      {"reference", 8, QAccessible::CharBoundary, 0, U("😀"), 7, 9},
      {"reference cut by the wrap", 81, QAccessible::CharBoundary, 0, U("😀"), 81, 83},
      {"after the reference", 81, QAccessible::CharBoundary, 1, U("t"), 83, 84},
  };
  for (const auto& C : Cases) {
    int S = -1, End = -1;
    // Which picks the call: before, after, or at the offset.
    QString Got = C.Which < 0   ? Text()->textBeforeOffset(C.Offset, C.Type, &S, &End)
                  : C.Which > 0 ? Text()->textAfterOffset(C.Offset, C.Type, &S, &End)
                                : Text()->textAtOffset(C.Offset, C.Type, &S, &End);
    EXPECT_EQ(Got, C.Want) << C.Name;
    EXPECT_EQ(S, C.Start) << C.Name;
    EXPECT_EQ(End, C.End) << C.Name;
  }
}

// The three half-width kana and the TAB are one step each, so four Rights reach 4. After End the
// caret is at 10, behind x. Shift-Left from there selects x, 9-10. At the end, Ctrl-End clears the
// selection and puts the caret at 88, the page's full length.
TEST_F(AccessibleTextTest, CaretAndSelectionFollowTheKeys) {
  Key(Qt::Key_Home, Qt::ControlModifier);
  EXPECT_EQ(Text()->cursorPosition(), 0);
  for (int I = 0; I < 4; ++I) Key(Qt::Key_Right);
  EXPECT_EQ(Text()->cursorPosition(), 4);  // past the kana and the TAB
  Key(Qt::Key_Right);
  EXPECT_EQ(Text()->cursorPosition(), 5);  // past カ, two bytes
  Key(Qt::Key_End);
  EXPECT_EQ(Text()->cursorPosition(), 10);
  Key(Qt::Key_Left, Qt::ShiftModifier);
  EXPECT_EQ(Selection(), std::make_pair(9, 10));
  // inside the reference's bytes the caret stands on its character
  Key(Qt::Key_Left, Qt::ShiftModifier);
  Key(Qt::Key_Left, Qt::ShiftModifier);
  EXPECT_EQ(Selection(), std::make_pair(7, 10));
  EXPECT_EQ(Text()->cursorPosition(), 7);
  Key(Qt::Key_End, Qt::ControlModifier);
  EXPECT_EQ(Selection(), std::make_pair(-1, -1));
  EXPECT_EQ(Text()->cursorPosition(), 88);
  bool Moved = false, Selected = false;
  // The events are searched anywhere in Seen, so other events sent by the same keys do not matter.
  for (const auto& S : Seen()) {
    if (S.Type == QAccessible::TextCaretMoved && S.Position == 88) Moved = true;
    if (S.Type == QAccessible::TextSelectionChanged && S.Position == 7 && S.SelectionEnd == 10)
      Selected = true;
  }
  EXPECT_TRUE(Moved);
  EXPECT_TRUE(Selected);
}

TEST_F(AccessibleTextTest, TypingAndDeletingSendTheChangedText) {
  Key(Qt::Key_Home, Qt::ControlModifier);
  Key(Qt::Key_Down);
  Seen().clear();
  Key(Qt::Key_Z, Qt::NoModifier, "Z");
  ASSERT_FALSE(Seen().empty());
  EXPECT_EQ(Seen()[0].Type, QAccessible::TextInserted);
  EXPECT_EQ(Seen()[0].Position, 11);
  EXPECT_EQ(Seen()[0].Inserted, U("Z"));
  EXPECT_EQ(Seen().back().Type, QAccessible::TextCaretMoved);
  EXPECT_EQ(Seen().back().Position, 12);
  Seen().clear();
  // Backspace carries text QChar(8). It removes the Z at 11 and restores kPage exactly.
  Key(Qt::Key_Backspace, Qt::NoModifier, QString(QChar(8)));
  ASSERT_FALSE(Seen().empty());
  EXPECT_EQ(Seen()[0].Type, QAccessible::TextRemoved);
  EXPECT_EQ(Seen()[0].Position, 11);
  EXPECT_EQ(Seen()[0].Removed, U("Z"));
  EXPECT_EQ(Text()->cursorPosition(), 11);
  EXPECT_EQ(Whole(), kPage);
  // a character CP932 lacks comes in as its reference and goes out as itself
  Seen().clear();
  Key(Qt::Key_unknown, Qt::NoModifier, U("☃"));
  ASSERT_FALSE(Seen().empty());
  EXPECT_EQ(Seen()[0].Type, QAccessible::TextInserted);
  EXPECT_EQ(Seen()[0].Inserted, U("☃"));
  // The snowman goes into the editor as a reference but counts as one unit, so the caret moves
  // from 11 to 12.
  EXPECT_EQ(Text()->cursorPosition(), 12);
  // a reference typed byte by byte becomes its character with its last byte
  Key(Qt::Key_End, Qt::ControlModifier);
  for (const char* K : {"&", "#", "9", "7", "3", "1"}) Key(Qt::Key_unknown, Qt::NoModifier, K);
  Seen().clear();
  Key(Qt::Key_Semicolon, Qt::NoModifier, ";");
  ASSERT_FALSE(Seen().empty());
  EXPECT_EQ(Seen()[0].Type, QAccessible::TextUpdated);
  // Position 89 includes the snowman inserted earlier at offset 11. The five typed reference units
  // are reported removed and the one character inserted in a single update.
  EXPECT_EQ(Seen()[0].Position, 89);
  EXPECT_EQ(Seen()[0].Removed, U("&#9731"));
  EXPECT_EQ(Seen()[0].Inserted, U("☃"));
  EXPECT_EQ(Whole(), kPage.left(11) + U("☃") + kPage.mid(11) + U("☃"));
  EXPECT_EQ(Text()->characterCount(), Whole().size());
}

// Each edit through the interface can be undone by the editor. The emoji is stored as its
// nine-byte reference, so row 0 starts with 漢's two CP932 bytes and those nine bytes.
// deleteText(0, 4) removes the three kana and the TAB, and replaceText(11, 14) replaces "The".
TEST_F(AccessibleTextTest, EditingThroughTheInterfaceIsUndone) {
  QAccessibleEditableTextInterface* Edit = Iface->editableTextInterface();
  Edit->insertText(0, U("漢😀"));
  EXPECT_EQ(Whole(), U("漢😀") + kPage);
  EXPECT_EQ(E->RowText(0).substr(0, 11), Utf8ToCp932("漢") + "&#128512;");
  E->Undo();
  EXPECT_EQ(Whole(), kPage);
  Edit->deleteText(0, 4);
  EXPECT_EQ(Whole(), kPage.mid(4));
  E->Undo();
  EXPECT_EQ(Whole(), kPage);
  Edit->replaceText(11, 14, U("A"));
  EXPECT_EQ(Whole(), kPage.left(11) + "A" + kPage.mid(14));
  Text()->setSelection(0, 55, 60);
  EXPECT_EQ(Selection(), std::make_pair(55, 60));
  // Setting the caret drops the selection made just before.
  Text()->setCursorPosition(3);
  EXPECT_EQ(Selection(), std::make_pair(-1, -1));
  EXPECT_EQ(Text()->cursorPosition(), 3);
  // Once the editor is read-only, inserting and deleting through the interface leave the text as
  // it was.
  E->SetReadOnly(true);
  const QString Before = Whole();
  Edit->insertText(0, U("x"));
  Edit->deleteText(0, 5);
  EXPECT_EQ(Whole(), Before);
}

TEST_F(AccessibleTextTest, CharacterRectanglesCoverTheirCells) {
  const int W = E->CharWidth();
  const QRect Kana = Text()->characterRect(0);
  const QRect Tab = Text()->characterRect(3);
  const QRect Ka = Text()->characterRect(4);
  const QRect Ref = Text()->characterRect(7);
  EXPECT_EQ(Kana.width(), W);
  EXPECT_EQ(Tab.left(), Kana.left() + 3 * W);
  EXPECT_EQ(Tab.width(), 5 * W);  // up to the tab stop at eight columns
  EXPECT_EQ(Ka.width(), 2 * W);
  EXPECT_EQ(Ref.width(), 9 * W);  // the reference is shown as its nine bytes
  EXPECT_EQ(Text()->characterRect(11).top(), Kana.top() + E->RowPitch());
  EXPECT_EQ(Text()->offsetAtPoint(Ka.center()), 4);
}

}  // namespace

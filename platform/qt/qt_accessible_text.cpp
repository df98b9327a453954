// The accessible interface of a control's widget over its TAccessibleText: role, name and
// states, the text by character, word and line, the caret and the selection, and editing.
#include "platform/qt/qt_accessible_text.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QTextBoundaryFinder>
#include <QWidget>
#include <algorithm>
#include <vector>

#include "platform/accessible_text.h"
#include "platform/control.h"
#include "platform/qt/qt_window.h"

namespace {

QString ToQString(const std::u16string& S) { return QString::fromStdU16String(S); }

// Each call looks up the control and its TAccessibleText again through Control() and Text(), so
// answers follow the control's current state, and neutral values (0, an empty string, an empty
// rectangle, -1) come back once the control or its text is gone.
class TQtAccessibleText : public QAccessibleWidget,
                          public QAccessibleTextInterface,
                          public QAccessibleEditableTextInterface {
 public:
  explicit TQtAccessibleText(QWidget* W) : QAccessibleWidget(W, QAccessible::EditableText) {}

  // The text and editable-text parts are this same object seen through its other bases; any other
  // interface type is left to QAccessibleWidget.
  void* interface_cast(QAccessible::InterfaceType T) override {
    if (T == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (T == QAccessible::EditableTextInterface)
      return static_cast<QAccessibleEditableTextInterface*>(this);
    return QAccessibleWidget::interface_cast(T);
  }

  // Read-only comes from the text; without a text the widget reports itself as editable.
  QAccessible::State state() const override {
    QAccessible::State S = QAccessibleWidget::state();
    const bool ReadOnly = Text() && Text()->ReadOnly();
    S.focusable = true;
    S.multiLine = true;
    S.selectableText = true;
    S.readOnly = ReadOnly;
    S.editable = !ReadOnly;
    return S;
  }

  // The control's accessible name wins when it is not empty; otherwise Qt's usual name for the
  // widget is used.
  QString text(QAccessible::Text T) const override {
    if (T == QAccessible::Name) {
      TCustomControl* C = Control();
      if (C && !C->AccessibleName().empty()) return QString::fromStdString(C->AccessibleName());
    }
    // the value of a text is the text itself, as Qt's own text widgets answer
    if (T == QAccessible::Value && Text()) return text(0, characterCount());
    return QAccessibleWidget::text(T);
  }

  // ---- Selection and caret ----
  void selection(int Index, int* Start, int* End) const override {
    *Start = *End = 0;
    if (Index != 0 || !Text()) return;
    Text()->Selection(*Start, *End);
    // A collapsed selection at the caret reads as no selection at 0..0, which agrees with
    // selectionCount answering 0.
    if (*Start == *End) *Start = *End = 0;
  }
  int selectionCount() const override {
    if (!Text()) return 0;
    int S, E;
    Text()->Selection(S, E);
    return S != E ? 1 : 0;
  }
  // Only one selection exists, so adding one replaces it.
  void addSelection(int Start, int End) override { setSelection(0, Start, End); }
  void removeSelection(int Index) override {
    if (Index == 0 && Text()) Text()->SetCaretOffset(Text()->CaretOffset());
  }
  void setSelection(int Index, int Start, int End) override {
    if (Index == 0 && Text()) Text()->SetSelection(Start, End);
  }
  int cursorPosition() const override { return Text() ? Text()->CaretOffset() : 0; }
  void setCursorPosition(int Position) override {
    if (Text()) Text()->SetCaretOffset(Position);
  }

  // ---- Text ----
  QString text(int Start, int End) const override {
    return Text() ? ToQString(Text()->Text(Start, End)) : QString();
  }
  int characterCount() const override { return Text() ? Text()->CharacterCount() : 0; }

  // The unit of Type that holds Offset, with its bounds written to Start and End.
  QString textAtOffset(int Offset, QAccessible::TextBoundaryType Type, int* Start,
                       int* End) const override {
    Unit(Offset, Type, *Start, *End);
    return text(*Start, *End);
  }
  QString textBeforeOffset(int Offset, QAccessible::TextBoundaryType Type, int* Start,
                           int* End) const override {
    int S, E;
    Unit(Offset, Type, S, E);
    // Nothing comes before the first unit, and NoBoundary has no neighbours. Otherwise the unit
    // holding the character just before this unit's start is used. For example, in the line "ab
    // cd" with word boundaries, offset 4 lies in "cd" (3..5), so the unit holding offset 2 is " "
    // (2..3).
    if (S <= 0 || Type == QAccessible::NoBoundary) {
      *Start = *End = std::max(0, S);
      return QString();
    }
    Unit(S - 1, Type, *Start, *End);
    return text(*Start, *End);
  }
  QString textAfterOffset(int Offset, QAccessible::TextBoundaryType Type, int* Start,
                          int* End) const override {
    int S, E;
    Unit(Offset, Type, S, E);
    // At the end of the text there is no next unit. Otherwise the unit starting at this one's end
    // comes back.
    if (E >= characterCount() || Type == QAccessible::NoBoundary) {
      *Start = *End = E;
      return QString();
    }
    Unit(E, Type, *Start, *End);
    return text(*Start, *End);
  }

  QRect characterRect(int Offset) const override {
    TCustomControl* C = Control();
    if (!C || !Text() || !widget()) return QRect();
    const TRect R = Text()->CharacterRect(Offset);
    // The text's rectangle is relative to the client area. It is shifted by the client area's
    // place in the widget, then mapped to screen coordinates; offsetAtPoint undoes the same steps.
    const QPoint Origin = widget()->mapToGlobal(ClientOrigin(*C));
    return QRect(Origin + QPoint(R.Left, R.Top), QSize(R.Width(), R.Height()));
  }
  int offsetAtPoint(const QPoint& Point) const override {
    TCustomControl* C = Control();
    if (!C || !Text() || !widget()) return -1;
    const QPoint P = widget()->mapFromGlobal(Point) - ClientOrigin(*C);
    return Text()->OffsetAtPoint(P.x(), P.y());
  }
  // The view follows the caret, and a reader's scrolling must not move it.
  void scrollToSubstring(int, int) override {}
  // One attribute run over the whole text, with no attributes.
  QString attributes(int Offset, int* Start, int* End) const override {
    // one font and colour for the whole page
    *Start = 0;
    *End = characterCount();
    (void)Offset;
    return QString();
  }

  // ---- Editing ----
  void deleteText(int Start, int End) override {
    if (Text()) Text()->DeleteText(Start, End);
  }
  void insertText(int Offset, const QString& S) override {
    if (Text()) Text()->InsertText(Offset, S.toStdU16String());
  }
  void replaceText(int Start, int End, const QString& S) override {
    if (Text()) Text()->ReplaceText(Start, End, S.toStdU16String());
  }

 private:
  TCustomControl* Control() const { return ControlOfWidget(object()); }
  TAccessibleText* Text() const {
    TCustomControl* C = Control();
    return C ? C->AccessibleText() : nullptr;
  }
  // The client area's top-left within the widget, or (0, 0) when the control has no Qt window.
  static QPoint ClientOrigin(const TCustomControl& C) {
    const TQtWindowBackend* B = QtWindowOf(C);
    return B ? B->ClientArea().topLeft() : QPoint();
  }

  // The unit of Type that holds Offset: a line of the page with its line break, or a
  // character, word or sentence found inside that line.
  void Unit(int Offset, QAccessible::TextBoundaryType Type, int& Start, int& End) const {
    const int Count = characterCount();
    // The offset is clamped to 0..Count. At Count only NoBoundary yields a range; every other type
    // answers the empty range at Count.
    Offset = std::max(0, std::min(Offset, Count));
    Start = End = Offset;
    if (!Text()) return;
    if (Type == QAccessible::NoBoundary) {
      Start = 0;
      End = Count;
      return;
    }
    if (Offset >= Count) return;
    int LineStart, LineEnd;
    Text()->LineBounds(Offset, LineStart, LineEnd);
    // LineEnd + 1 takes the line break as well, capped at Count for a last line without one.
    const int Next = std::min(LineEnd + 1, Count);
    if (Type == QAccessible::LineBoundary || Type == QAccessible::ParagraphBoundary) {
      Start = LineStart;
      End = Next;
      return;
    }
    // The finder sees only this line, so its boundaries count from LineStart. Any type other than
    // word or sentence is split by graphemes.
    const QString Line = text(LineStart, Next);
    QTextBoundaryFinder::BoundaryType Kind = QTextBoundaryFinder::Grapheme;
    if (Type == QAccessible::WordBoundary) Kind = QTextBoundaryFinder::Word;
    if (Type == QAccessible::SentenceBoundary) Kind = QTextBoundaryFinder::Sentence;
    QTextBoundaryFinder Finder(Kind, Line);
    std::vector<int> Cuts{0};
    // toNextBoundary answers -1 when no boundary is left, which ends the loop. The line's end is
    // added if the finder did not report it, so the cuts cover the whole line.
    for (int P = Finder.toNextBoundary(); P > 0; P = Finder.toNextBoundary()) Cuts.push_back(P);
    if (Cuts.back() != Line.size()) Cuts.push_back(static_cast<int>(Line.size()));
    // If no piece holds R, Start and End stay at Offset.
    const int R = Offset - LineStart;
    for (size_t I = 0; I + 1 < Cuts.size(); ++I)
      if (R >= Cuts[I] && R < Cuts[I + 1]) {
        Start = LineStart + Cuts[I];
        End = LineStart + Cuts[I + 1];
        return;
      }
  }
};

QAccessibleInterface* Factory(const QString&, QObject* Object) {
  TCustomControl* C = ControlOfWidget(Object);
  // Widgets whose control has no accessible text get nullptr from this factory, leaving their
  // interface to Qt.
  if (!C || !C->AccessibleText()) return nullptr;
  return new TQtAccessibleText(static_cast<QWidget*>(Object));
}

}  // namespace

void InstallAccessibleTextFactory() {
  // The static's initialiser runs once, so the factory is installed only once however often this
  // is called.
  static const bool Installed = [] {
    QAccessible::installFactory(&Factory);
    return true;
  }();
  (void)Installed;
}

// The wrapping menu bar: its rows, its look through the style's own menu bar pieces, and the
// mouse and keyboard handling a menu bar has.
#include "app/qt/wrapping_menu_bar.h"

#include <QAction>
#include <QActionEvent>
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QShortcut>
#include <QShortcutEvent>
#include <QStyle>
#include <QStyleOptionMenuItem>
#include <algorithm>

#include "app/menu_rows.h"

namespace {

// The character after a single "&" in a caption ("&&" is a plain "&"), or a null character.
QChar AccessKey(const QString& Caption) {
  // The bound I + 1 < size gives a trailing "&" no key, and "&&" steps over both characters. In
  // "Save && &Quit" the pair is skipped and the "&" before Q gives 'Q'.
  for (qsizetype I = 0; I + 1 < Caption.size(); ++I) {
    if (Caption[I] != '&') continue;
    if (Caption[I + 1] == '&') {
      ++I;
      continue;
    }
    return Caption[I + 1];
  }
  return QChar();
}

}  // namespace

TWrappingMenuBar::TWrappingMenuBar(QWidget* Window) : QWidget(Window) {
  setObjectName("MainMenu1");
  // a click on the bar leaves the keyboard where it is, as on any menu bar
  setFocusPolicy(Qt::NoFocus);
  setMouseTracking(true);
  QSizePolicy Policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  // The items wrap into rows, so the height depends on the width, and the layout is told to ask
  // heightForWidth.
  Policy.setHeightForWidth(true);
  setSizePolicy(Policy);
  // F10 and a lone Alt put the keyboard on the bar from anywhere in the window
  auto* F10 = new QShortcut(QKeySequence(Qt::Key_F10), Window);
  // WindowShortcut makes F10 work from any widget of Window; the same key also leaves keyboard
  // mode.
  F10->setContext(Qt::WindowShortcut);
  connect(F10, &QShortcut::activated, this,
          [this] { FKeyboardMode ? LeaveKeyboardMode() : EnterKeyboardMode(); });
  // eventFilter needs to see every object's key events to notice a lone Alt; the destructor
  // removes the filter.
  qApp->installEventFilter(this);
}

TWrappingMenuBar::~TWrappingMenuBar() { qApp->removeEventFilter(this); }

QAction* TWrappingMenuBar::AddItem(const QString& Caption) {
  // The bar owns the action; addAction raises ActionAdded, so actionEvent grabs its access key and
  // lays the bar out.
  auto* A = new QAction(Caption, this);
  addAction(A);
  return A;
}

QRect TWrappingMenuBar::ItemRect(const QAction* Item) const {
  // FRects is built in actions() order, so an item's position is also its rect's; an unknown item
  // gets an empty rect.
  const int I = static_cast<int>(actions().indexOf(const_cast<QAction*>(Item)));
  return I >= 0 && I < static_cast<int>(FRects.size()) ? FRects[I] : QRect();
}

int TWrappingMenuBar::RowCount() const {
  // the rows go down in the items' order
  int Rows = 0, Top = -1;
  // A row is counted each time the top changes; an empty bar counts as one row.
  for (const QRect& R : FRects)
    if (R.top() != Top) {
      Top = R.top();
      ++Rows;
    }
  return std::max(1, Rows);
}

QAction* TWrappingMenuBar::CurrentItem() const {
  const auto Items = actions();
  return FCurrent >= 0 && FCurrent < Items.size() ? Items[FCurrent] : nullptr;
}

void TWrappingMenuBar::InitStyleOption(QStyleOptionMenuItem* Option, const QAction* Item,
                                       int Index) const {
  Option->initFrom(this);
  Option->palette = palette();
  Option->state = QStyle::State_None;
  const bool Enabled = isEnabled() && Item->isEnabled();
  if (Enabled)
    Option->state |= QStyle::State_Enabled;
  else
    Option->palette.setCurrentColorGroup(QPalette::Disabled);
  if (Enabled && Index == FCurrent) {
    // hovered, held down or marked by the keyboard: lit, as the style lights an open menu
    Option->state |= QStyle::State_Selected | QStyle::State_Sunken;
  }
  if (hasFocus() || Index == FCurrent) Option->state |= QStyle::State_HasFocus;
  Option->menuRect = rect();
  Option->menuItemType = QStyleOptionMenuItem::Normal;
  Option->checkType = QStyleOptionMenuItem::NotCheckable;
  Option->text = Item->text();
  Option->icon = Item->icon();
}

TWrappingMenuBar::TLayout TWrappingMenuBar::LayOut(int Width) const {
  const QStyle* S = style();
  const int Frame = S->pixelMetric(QStyle::PM_MenuBarPanelWidth, nullptr, this);
  const int HMargin = S->pixelMetric(QStyle::PM_MenuBarHMargin, nullptr, this);
  const int VMargin = S->pixelMetric(QStyle::PM_MenuBarVMargin, nullptr, this);
  const int Spacing = S->pixelMetric(QStyle::PM_MenuBarItemSpacing, nullptr, this);
  const int Below = S->styleHint(QStyle::SH_MainWindow_SpaceBelowMenuBar, nullptr, this);

  // each item as wide as the style makes its caption, as on the desktop's menu bars
  const auto Items = actions();
  std::vector<int> Widths;
  int RowHeight = 0;
  for (int I = 0; I < Items.size(); ++I) {
    QStyleOptionMenuItem Opt;
    InitStyleOption(&Opt, Items[I], I);
    // The caption is measured as drawn, so its "&" adds no width and only underlines the next
    // character.
    const QSize Text = fontMetrics().size(Qt::TextShowMnemonic, Items[I]->text());
    const QSize Size = S->sizeFromContents(QStyle::CT_MenuBarItem, &Opt, Text, this);
    Widths.push_back(Size.width());
    RowHeight = std::max(RowHeight, Size.height());
  }
  // With no items there is no measured height, so one line of the font keeps the bar from
  // shrinking to its margins.
  if (RowHeight == 0) RowHeight = fontMetrics().height();

  // Items are placed in the room left after frame and margin on both sides. A frame of 1 and a
  // margin of 2 give Left 3, so a 300-pixel bar places items in 294 pixels.
  const int Left = Frame + HMargin, Top = Frame + VMargin;
  const auto Places = MenuPlaces(Widths, Width - 2 * Left, Spacing);
  TLayout L;
  for (size_t I = 0; I < Places.size(); ++I)
    L.Rects.emplace_back(Left + Places[I].Left, Top + Places[I].Row * RowHeight, Widths[I],
                         RowHeight);
  L.Height = 2 * Top + MenuRowCount(Places) * RowHeight + Below;
  return L;
}

void TWrappingMenuBar::Relayout() {
  FRects = LayOut(width()).Rects;
  updateGeometry();  // the window grows or shrinks by the rows
  update();
}

int TWrappingMenuBar::heightForWidth(int Width) const { return LayOut(Width).Height; }

QSize TWrappingMenuBar::minimumSizeHint() const {
  // the widest item on a row of its own
  const TLayout One = LayOut(0);
  int Widest = 0;
  for (const QRect& R : One.Rects) Widest = std::max(Widest, R.right() + 1);
  // The height is the one at the largest width; the first item's left inset is added once more to
  // stand for the same inset on the right.
  const TLayout Single = LayOut(QWIDGETSIZE_MAX);
  return QSize(Widest + (One.Rects.empty() ? 0 : One.Rects.front().left()), Single.Height);
}

QSize TWrappingMenuBar::sizeHint() const {
  const QSize Min = minimumSizeHint();
  // The width never drops below the minimum; the height is that of the current width, or of the
  // minimum width if the bar is narrower.
  return QSize(Min.width(), heightForWidth(std::max(width(), Min.width())));
}

void TWrappingMenuBar::resizeEvent(QResizeEvent* E) {
  QWidget::resizeEvent(E);
  FRects = LayOut(width()).Rects;
}

void TWrappingMenuBar::changeEvent(QEvent* E) {
  QWidget::changeEvent(E);
  // Font, style and language change how captions measure, so the rows are recomputed; the others
  // change only the drawing.
  switch (E->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::LanguageChange: Relayout(); break;
    case QEvent::EnabledChange:
    case QEvent::PaletteChange: update(); break;
    default: break;
  }
}

void TWrappingMenuBar::actionEvent(QActionEvent* E) {
  QWidget::actionEvent(E);
  // A removal shifts the positions of later actions, so the current and pressed indexes are
  // dropped instead of marking another item.
  if (E->type() == QEvent::ActionRemoved) {
    FCurrent = -1;
    FPressed = -1;
  }
  GrabAccessKeys();
  Relayout();
}

void TWrappingMenuBar::GrabAccessKeys() {
  // FAccessKeyIds keeps one id per action in actions() order, 0 where there is no access key, so
  // event() can turn a shortcut id back into a position.
  for (int Id : FAccessKeyIds) releaseShortcut(Id);
  FAccessKeyIds.clear();
  for (QAction* A : actions()) {
    const QKeySequence Keys = QKeySequence::mnemonic(A->text());
    const int Id = Keys.isEmpty() ? 0 : grabShortcut(Keys, Qt::WindowShortcut);
    if (Id) setShortcutEnabled(Id, A->isEnabled());
    FAccessKeyIds.push_back(Id);
  }
}

void TWrappingMenuBar::paintEvent(QPaintEvent*) {
  QPainter P(this);
  // Empty starts as the whole bar and loses each item's rect, so the panel and empty area drawn
  // afterwards never paint over items.
  QRegion Empty(rect());
  const auto Items = actions();
  for (int I = 0; I < Items.size() && I < static_cast<int>(FRects.size()); ++I) {
    QStyleOptionMenuItem Opt;
    InitStyleOption(&Opt, Items[I], I);
    Opt.rect = FRects[I];
    Empty -= FRects[I];
    P.setClipRect(FRects[I]);
    style()->drawControl(QStyle::CE_MenuBarItem, &Opt, &P, this);
  }
  P.setClipRegion(Empty);
  if (const int Frame = style()->pixelMetric(QStyle::PM_MenuBarPanelWidth, nullptr, this)) {
    QStyleOptionFrame Panel;
    Panel.rect = rect();
    Panel.palette = palette();
    Panel.state = QStyle::State_None;
    Panel.lineWidth = Frame;
    Panel.midLineWidth = 0;
    style()->drawPrimitive(QStyle::PE_PanelMenuBar, &Panel, &P, this);
  }
  QStyleOptionMenuItem Area;
  Area.palette = palette();
  Area.state = QStyle::State_None;
  Area.menuItemType = QStyleOptionMenuItem::EmptyArea;
  Area.checkType = QStyleOptionMenuItem::NotCheckable;
  Area.rect = rect();
  Area.menuRect = rect();
  style()->drawControl(QStyle::CE_MenuBarEmptyArea, &Area, &P, this);
}

int TWrappingMenuBar::ItemAt(const QPoint& Pos) const {
  for (int I = 0; I < static_cast<int>(FRects.size()); ++I)
    if (FRects[I].contains(Pos)) return I;
  return -1;
}

void TWrappingMenuBar::SetCurrent(int Index) {
  if (FCurrent == Index) return;
  FCurrent = Index;
  update();
}

void TWrappingMenuBar::Run(int Index) {
  const auto Items = actions();
  if (Index < 0 || Index >= Items.size() || !Items[Index]->isEnabled()) return;
  // the command finds the keyboard where it was before the bar took it
  LeaveKeyboardMode();
  // The bar's state is cleared before activate, so the command finds no item pressed or marked.
  FPressed = -1;
  SetCurrent(-1);
  Items[Index]->activate(QAction::Trigger);
}

void TWrappingMenuBar::EnterKeyboardMode() {
  if (FKeyboardMode || actions().isEmpty()) return;
  QWidget* Focus = QApplication::focusWidget();
  // Only a widget of this window other than the bar is remembered as the place the keyboard
  // returns to.
  FFocusBefore = Focus && Focus != this && Focus->window() == window() ? Focus : nullptr;
  FKeyboardMode = true;
  FPressed = -1;
  SetCurrent(0);
  // setFocus works despite the NoFocus policy, which only keeps clicks and Tab from giving the bar
  // the focus.
  setFocus(Qt::MenuBarFocusReason);
  update();
}

void TWrappingMenuBar::LeaveKeyboardMode() {
  if (!FKeyboardMode) return;
  FKeyboardMode = false;
  SetCurrent(-1);
  // The focus is handed back only if the bar still holds it; focus that has already moved
  // elsewhere stays there.
  if (hasFocus()) {
    if (FFocusBefore)
      FFocusBefore->setFocus(Qt::MenuBarFocusReason);
    else
      clearFocus();
  }
  FFocusBefore = nullptr;
  update();
}

void TWrappingMenuBar::MoveInRows(int Index, int RowStep) {
  // to the item of the next row up or down whose middle is nearest to this one's
  if (Index < 0 || Index >= static_cast<int>(FRects.size())) return;
  const QRect From = FRects[Index];
  // Every rect shares RowHeight, so the next row starts exactly one height away. Ties go to the
  // earlier item, and with no such row the mark stays. From a middle at x 100, middles at 80 and
  // 130 pick 80.
  const int Target = From.top() + RowStep * From.height();
  int Best = -1;
  for (int I = 0; I < static_cast<int>(FRects.size()); ++I) {
    if (FRects[I].top() != Target) continue;
    if (Best < 0 || std::abs(FRects[I].center().x() - From.center().x()) <
                        std::abs(FRects[Best].center().x() - From.center().x()))
      Best = I;
  }
  if (Best >= 0) SetCurrent(Best);
}

void TWrappingMenuBar::keyPressEvent(QKeyEvent* E) {
  if (!FKeyboardMode) {
    QWidget::keyPressEvent(E);
    return;
  }
  const int Count = static_cast<int>(actions().size());
  // No mark (-1) counts as the first item; Left and Right wrap, so Left from item 0 of 5 goes to
  // item 4.
  const int Cur = std::max(FCurrent, 0);
  switch (E->key()) {
    case Qt::Key_Left: SetCurrent((Cur + Count - 1) % Count); break;
    case Qt::Key_Right: SetCurrent((Cur + 1) % Count); break;
    case Qt::Key_Up: MoveInRows(Cur, -1); break;
    case Qt::Key_Down: MoveInRows(Cur, +1); break;
    case Qt::Key_Home: SetCurrent(0); break;
    case Qt::Key_End: SetCurrent(Count - 1); break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: Run(Cur); break;
    case Qt::Key_Escape: LeaveKeyboardMode(); break;
    default: {
      // an access key typed alone runs its item, as in an open menu
      const QString Text = E->text();
      if (Text.size() == 1) {
        const auto Items = actions();
        for (int I = 0; I < Count; ++I) {
          const QChar Key = AccessKey(Items[I]->text());
          if (!Key.isNull() && Key.toUpper() == Text[0].toUpper()) {
            Run(I);
            return;
          }
        }
      }
      break;
    }
  }
  // In keyboard mode every key is accepted, even one that matches nothing, so none passes on to
  // the window.
  E->accept();
}

bool TWrappingMenuBar::event(QEvent* E) {
  switch (E->type()) {
    case QEvent::Shortcut: {
      const int Id = static_cast<QShortcutEvent*>(E)->shortcutId();
      const auto It = std::find(FAccessKeyIds.begin(), FAccessKeyIds.end(), Id);
      if (It == FAccessKeyIds.end() || Id == 0) break;
      Run(static_cast<int>(It - FAccessKeyIds.begin()));
      return true;
    }
    case QEvent::ShortcutOverride: {
      // on the bar, its own keys are not taken by the window's shortcuts
      auto* K = static_cast<QKeyEvent*>(E);
      // Plain keys are claimed so that they come to keyPressEvent; keys with Alt or Ctrl still
      // reach the window's shortcuts, and so does F10, which toggles the mode.
      if (FKeyboardMode && !(K->modifiers() & (Qt::AltModifier | Qt::ControlModifier)) &&
          K->key() != Qt::Key_F10) {
        E->accept();
        return true;
      }
      break;
    }
    case QEvent::KeyPress: {
      auto* K = static_cast<QKeyEvent*>(E);
      // Without this, Tab would move the focus on from the bar; instead the bar leaves keyboard
      // mode and gives the focus back.
      if (FKeyboardMode && (K->key() == Qt::Key_Tab || K->key() == Qt::Key_Backtab)) {
        LeaveKeyboardMode();
        return true;
      }
      break;
    }
    default: break;
  }
  return QWidget::event(E);
}

void TWrappingMenuBar::focusOutEvent(QFocusEvent* E) {
  QWidget::focusOutEvent(E);
  if (!FKeyboardMode) return;
  // the keyboard went elsewhere (another window, a click): the bar lets go of it
  FKeyboardMode = false;
  FFocusBefore = nullptr;
  SetCurrent(-1);
}

void TWrappingMenuBar::mouseMoveEvent(QMouseEvent* E) {
  const int I = ItemAt(E->position().toPoint());
  if (FKeyboardMode && I < 0) return;  // the keyboard's mark stays off the items
  // While the button is held, only the pressed item lights, and only while the pointer is over it.
  if (FPressed >= 0)
    SetCurrent(I == FPressed ? I : -1);
  else
    SetCurrent(I);
}

void TWrappingMenuBar::mousePressEvent(QMouseEvent* E) {
  if (E->button() != Qt::LeftButton) return;
  const int I = ItemAt(E->position().toPoint());
  // A click anywhere on the bar ends keyboard mode first, even outside the items.
  if (FKeyboardMode) LeaveKeyboardMode();
  if (I < 0 || !actions()[I]->isEnabled()) return;
  FPressed = I;
  SetCurrent(I);
  update();
}

void TWrappingMenuBar::mouseReleaseEvent(QMouseEvent* E) {
  if (E->button() != Qt::LeftButton) return;
  const int Pressed = FPressed;
  // FPressed is cleared first, so a release away from the item cancels the press.
  FPressed = -1;
  const int I = ItemAt(E->position().toPoint());
  update();
  // a command runs when the button comes up on the item it went down on
  if (Pressed >= 0 && I == Pressed) Run(I);
}

void TWrappingMenuBar::leaveEvent(QEvent* E) {
  QWidget::leaveEvent(E);
  // The hover mark goes when the pointer leaves, unless it is the keyboard's mark or a press is
  // held.
  if (!FKeyboardMode && FPressed < 0) SetCurrent(-1);
}

bool TWrappingMenuBar::eventFilter(QObject* Watched, QEvent* E) {
  // A lone Alt: pressed and let go with nothing else in between, in this window.
  auto* W = qobject_cast<QWidget*>(Watched);
  switch (E->type()) {
    case QEvent::KeyPress: {
      if (!W) break;
      auto* K = static_cast<QKeyEvent*>(E);
      if (K->key() == Qt::Key_Alt) {
        // Alt held down repeats its press; only the first press decides, and it counts only in
        // this window with no other modifier.
        if (!K->isAutoRepeat())
          FAltAlone = W->window() == window() && !(K->modifiers() & ~Qt::AltModifier);
      } else {
        FAltAlone = false;
      }
      break;
    }
    case QEvent::ShortcutOverride:
      // A key taken as a shortcut may never come as a KeyPress, so its ShortcutOverride also ends
      // the lone Alt.
      if (static_cast<QKeyEvent*>(E)->key() != Qt::Key_Alt) FAltAlone = false;
      break;
    case QEvent::KeyRelease: {
      auto* K = static_cast<QKeyEvent*>(E);
      if (!W || K->key() != Qt::Key_Alt || K->isAutoRepeat() || !FAltAlone) break;
      FAltAlone = false;
      if (W->window() != window()) break;
      FKeyboardMode ? LeaveKeyboardMode() : EnterKeyboardMode();
      break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
    case QEvent::WindowDeactivate: FAltAlone = false; break;
    default: break;
  }
  return false;
}

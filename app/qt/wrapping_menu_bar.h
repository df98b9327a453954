// The main window's menu bar: every command in sight, on as many rows as the window's width
// needs, drawn and driven like the desktop's menu bars (hover, press, access keys, F10 and a
// lone Alt for the keyboard).
#pragma once

#include <QPointer>
#include <QRect>
#include <QWidget>
#include <vector>

class QAction;
class QStyleOptionMenuItem;

class TWrappingMenuBar : public QWidget {
 public:
  // Put on Window's top edge with QMainWindow::setMenuWidget. The bar listens for a lone Alt
  // and F10 in Window.
  explicit TWrappingMenuBar(QWidget* Window);
  ~TWrappingMenuBar() override;
  TWrappingMenuBar(const TWrappingMenuBar&) = delete;
  TWrappingMenuBar& operator=(const TWrappingMenuBar&) = delete;

  // A new item at the end, with its access key after "&" in Caption; the bar owns it.
  QAction* AddItem(const QString& Caption);

  // The item's rectangle in the bar's coordinates (empty for an item not on the bar).
  QRect ItemRect(const QAction* Item) const;
  int RowCount() const;

  // The keyboard on the bar (F10, a lone Alt): the first item is marked, arrows move the mark,
  // Return runs it, Escape gives the keyboard back to where it was.
  void EnterKeyboardMode();
  void LeaveKeyboardMode();
  bool KeyboardMode() const { return FKeyboardMode; }
  // The item marked by the keyboard or the mouse (none: nullptr).
  QAction* CurrentItem() const;

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int Width) const override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  bool event(QEvent* E) override;
  bool eventFilter(QObject* Watched, QEvent* E) override;
  void actionEvent(QActionEvent* E) override;
  void paintEvent(QPaintEvent* E) override;
  void resizeEvent(QResizeEvent* E) override;
  void mouseMoveEvent(QMouseEvent* E) override;
  void mousePressEvent(QMouseEvent* E) override;
  void mouseReleaseEvent(QMouseEvent* E) override;
  void leaveEvent(QEvent* E) override;
  void keyPressEvent(QKeyEvent* E) override;
  void focusOutEvent(QFocusEvent* E) override;
  void changeEvent(QEvent* E) override;

 private:
  struct TLayout {
    std::vector<QRect> Rects;  // one per item, in the order of actions()
    int Height = 0;
  };
  TLayout LayOut(int Width) const;
  void Relayout();
  void InitStyleOption(QStyleOptionMenuItem* Option, const QAction* Item, int Index) const;
  int ItemAt(const QPoint& Pos) const;
  void SetCurrent(int Index);
  void Run(int Index);
  void MoveInRows(int Index, int RowStep);
  void GrabAccessKeys();

  std::vector<QRect> FRects;
  std::vector<int> FAccessKeyIds;  // shortcut ids grabbed for the items' access keys
  int FCurrent = -1;               // marked item
  int FPressed = -1;               // item the mouse went down on
  bool FKeyboardMode = false;
  bool FAltAlone = false;  // Alt is down and nothing else happened since
  QPointer<QWidget> FFocusBefore;
};

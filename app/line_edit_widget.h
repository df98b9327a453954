// A one-line text field on the screen (Qt's line edit, so input methods work in it) that
// gives its text as CP932 bytes and reports the keys that move through a list beside it.
#pragma once

#include <QLineEdit>
#include <functional>
#include <string>

class TLineEditWidget : public QLineEdit {
 public:
  explicit TLineEditWidget(QWidget* Parent);

  // The text in CP932; a character CP932 lacks comes as its reference "&#N;".
  std::string Text() const;

  // Fired after every change of the text, by the user or the program.
  std::function<void()> OnChange;
  // Up, Down, Page Up and Page Down (Key is Qt's key code); true when the key was used.
  std::function<bool(int Key)> OnMoveKey;

 protected:
  void keyPressEvent(QKeyEvent* Event) override;
};

// A panel that stays hidden until it is popped up at a screen point in a borderless window of
// its own, and pops down by itself as soon as that window loses activation.
#pragma once

#include <QFrame>
#include <QPointer>
#include <functional>

class TPopupPanel : public QFrame {
 public:
  // The panel has its own font and hint settings and is hidden until the first Popup.
  TPopupPanel();
  ~TPopupPanel() override;
  TPopupPanel(const TPopupPanel&) = delete;
  TPopupPanel& operator=(const TPopupPanel&) = delete;

  // Shows the panel with its top-left corner at the screen point (X, Y), in a fresh
  // borderless top-level window that belongs to no other window and becomes the active one.
  void Popup(int X, int Y);
  // The host window lost activation: the panel pops down, the host is released, OnExit fires.
  void HostDeactivate(QObject* Sender);

  bool Showing() const { return FShowing; }
  QWidget* HostForm() const { return FHostForm; }

  // Fired after the panel popped down.
  std::function<void(QObject* Sender)> OnExit;
  // Fired after the panel's size changed.
  std::function<void(QObject* Sender)> OnResize;

 protected:
  void resizeEvent(QResizeEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  bool FShowing = false;
  QPointer<QWidget> FHostForm;
};

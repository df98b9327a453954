// The clipboard service on Qt's QClipboard (the X11 CLIPBOARD selection).
#pragma once

#include "platform/clipboard.h"

class QObject;

class TQtClipboard : public TClipboard {
 public:
  // Needs a QGuiApplication; watches the desktop's clipboard for new owners.
  TQtClipboard();
  ~TQtClipboard() override;
  TQtClipboard(const TQtClipboard&) = delete;
  TQtClipboard& operator=(const TQtClipboard&) = delete;

  void SetText(const std::string& Text) override;
  bool HasText() override;
  std::string GetText() override;
  void Clear() override;
  bool IsSecret() override;

 private:
  QObject* FReceiver;       // owns the connection to QClipboard::dataChanged
  bool FOwnChange = false;  // our own set or clear is under way: not a new owner
};

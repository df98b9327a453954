// The clipboard service on Qt's QClipboard (the X11 CLIPBOARD selection).
#pragma once

#include <memory>

#include "platform/clipboard.h"

class QObject;
class TX11SelectionProbe;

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
  bool IsOwn() override;
  uint64_t CopyId() override;
  bool ClearCopy(uint64_t Id) override;

  // A read that comes back empty after this long waited for an owner that did not answer.
  static constexpr int kStallMs = 1000;
  // How long a new owner may take to answer a request for its formats.
  static constexpr int kAnswerMs = 300;

 private:
  // Runs a read of the clipboard. The owner is first asked for its formats with a short
  // limit; when it does not answer, or the read stalled all the same, the owner is taken as
  // unresponsive and EClipboardError is raised, now and for every read until the clipboard
  // changes hands.
  template <typename F>
  auto Read(F&& Reader) -> decltype(Reader());

  QObject* FReceiver;       // owns the connection to QClipboard::dataChanged
  bool FOwnChange = false;  // our own set or clear is under way: not a new owner
  bool FUnresponsive = false;
  // Changes Qt reported and our own; stands for CopyId where the X server cannot count
  // them (no X11, no XFIXES).
  uint64_t FChanges = 1;
  std::unique_ptr<TX11SelectionProbe> FProbe;  // on X11 only
};

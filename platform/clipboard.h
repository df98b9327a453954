// The desktop clipboard as a service: text in CP932 inside, the desktop's Unicode outside.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/exception.h"

// The clipboard could not be read or emptied: another program holds it, or its owner does
// not answer. Trying again later may succeed.
class EClipboardError : public Exception {
 public:
  using Exception::Exception;
};

class TClipboard {
 public:
  virtual ~TClipboard() = default;

  // Any of these may raise EClipboardError when the clipboard is out of reach.

  // Puts Text (CP932) on the clipboard; CR LF goes out as LF.
  virtual void SetText(const std::string& Text) = 0;
  // Whether the clipboard holds text.
  virtual bool HasText() = 0;
  // The clipboard's text in CP932, line breaks as they came; a character CP932 lacks is
  // kept as "&#N;". Empty when there is no text.
  virtual std::string GetText() = 0;
  // Empties the clipboard.
  virtual void Clear() = 0;
  // Whether a password manager marked the data as secret (MIME type
  // "x-kde-passwordManagerHint" = "secret"): such data is never taken or stored.
  virtual bool IsSecret() = 0;
  // Whether what the clipboard holds was put there by this program through SetText.
  virtual bool IsOwn() = 0;
  // Names what the clipboard holds now: the number changes with every copy put on it (by
  // any program, this one too, even the same program copying again) and every emptying, so
  // a text read between two equal answers came from that very copy.
  virtual uint64_t CopyId() = 0;
  // Empties the clipboard only while it still holds the copy Id names, so a newer copy is
  // never displaced; false when something newer came first and nothing was emptied.
  virtual bool ClearCopy(uint64_t Id) = 0;

  // Fired when another owner puts something new on the clipboard (not for our own changes
  // made through this service).
  std::function<void()> OnChange;
};

// The clipboard the program uses. Until one is installed it is an in-memory clipboard, so
// code and tests without a display still work.
TClipboard& Clipboard();
// Installs Board (not owned) and answers the one it replaces; nullptr restores the default.
TClipboard* SetClipboard(TClipboard* Board);

// A clipboard in memory, for tests and for a program without a window system.
class TMemoryClipboard : public TClipboard {
 public:
  void SetText(const std::string& Text) override;
  bool HasText() override;
  std::string GetText() override;
  void Clear() override;
  bool IsSecret() override;
  bool IsOwn() override { return FOwn; }
  uint64_t CopyId() override;
  bool ClearCopy(uint64_t Id) override;

  // What another program does: new text (UTF-8, as the desktop holds it), optionally
  // marked secret, or something that is not text. Each fires OnChange.
  void PutFromOutside(const std::string& Utf8, bool Secret = false);
  void PutNonText();
  // What was last put, as the desktop holds it (UTF-8, LF line ends).
  const std::string& DesktopText() const { return FDesktop; }
  int ClearCount() const { return FClearCount; }
  // While held (as by another program that keeps it open) every operation raises
  // EClipboardError and the contents stay as they are.
  void SetHeld(bool Held) { FHeld = Held; }

 private:
  void CheckReachable() const;

  bool FHeld = false;
  bool FOwn = false;
  bool FHasText = false;
  bool FSecret = false;
  std::string FText;     // CP932
  std::string FDesktop;  // UTF-8
  int FClearCount = 0;
  uint64_t FCopyId = 1;
};

// The desktop clipboard as a service: text in CP932 inside, the desktop's Unicode outside.
#pragma once

#include <functional>
#include <string>

class TClipboard {
 public:
  virtual ~TClipboard() = default;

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
  bool HasText() override { return FHasText; }
  std::string GetText() override { return FHasText ? FText : std::string(); }
  void Clear() override;
  bool IsSecret() override { return FSecret; }

  // What another program does: new text (UTF-8, as the desktop holds it), optionally
  // marked secret, or something that is not text. Each fires OnChange.
  void PutFromOutside(const std::string& Utf8, bool Secret = false);
  void PutNonText();
  // What was last put, as the desktop holds it (UTF-8, LF line ends).
  const std::string& DesktopText() const { return FDesktop; }
  int ClearCount() const { return FClearCount; }

 private:
  bool FHasText = false;
  bool FSecret = false;
  std::string FText;     // CP932
  std::string FDesktop;  // UTF-8
  int FClearCount = 0;
};

// What the tray icon shows of the clipboard watch and what it decides, kept apart from Qt:
// the watch's state in step with CheckBox1, the notice per capture and the close button.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/option_controls.h"

// Notices come at most once in this many milliseconds: a burst of copies is not a burst of
// pop-ups.
constexpr uint32_t kNoticeIntervalMs = 1000;
// A title longer than this many characters is cut in the notice, with "…" at the end.
constexpr size_t kNoticeTitleChars = 80;

// The keys of the two tray options in section "BOOL" of the settings file.
extern const char* const kKeepInTrayKey;     // "トレイに残す"
extern const char* const kCaptureNoticeKey;  // "取り込みを通知"

extern const char* const kTrayToolTipWatching;  // "Zorvane — 監視中"
extern const char* const kTrayToolTipIdle;      // "Zorvane"

// Lets a notice through when the last one let through is at least kNoticeIntervalMs old.
class TNoticeLimiter {
 public:
  bool Allow(uint32_t Now);

 private:
  bool FAny = false;
  uint32_t FLast = 0;
};

// What the close button does to the main window.
enum class TCloseAction { Close, KeepInTray };

// Closing keeps Zorvane in the tray only when the user asked for it and there is a tray to
// get the window back from; "終了", a termination signal and the session's end always close.
TCloseAction DecideClose(bool KeepInTray, bool TrayShown, bool Quitting);

// The title of a captured page as a notice shows it, in UTF-8: its first line only (the rest
// may be private), controls as blanks, cut to kNoticeTitleChars characters.
std::string NoticeTitle(const std::string& PageText);

class TWatchTray {
 public:
  // CheckBox1 is the watch itself; KeepInTray and Notice are the two tray options.
  TWatchTray(TCheckBox& CheckBox1, TCheckBox& KeepInTray, TCheckBox& Notice);
  TWatchTray(const TWatchTray&) = delete;
  TWatchTray& operator=(const TWatchTray&) = delete;

  bool Watching() const { return FCheckBox1.Checked(); }
  // The tooltip for the watch's present state, in UTF-8.
  std::string ToolTip() const;
  // The menu's "監視貼り付け" was toggled: the check box follows, and runs its click handler.
  void MenuToggled(bool On) { FCheckBox1.SetChecked(On); }
  // A page was captured: the title to show, when notices are on and the last one is old
  // enough; nothing otherwise.
  std::optional<std::string> CaptureNotice(const std::string& PageText, uint32_t Now);
  TCloseAction CloseRequested(bool TrayShown, bool Quitting) const {
    return DecideClose(FKeepInTray.Checked(), TrayShown, Quitting);
  }

 private:
  TCheckBox& FCheckBox1;
  TCheckBox& FKeepInTray;
  TCheckBox& FNotice;
  TNoticeLimiter FLimiter;
};

// The tray's view of the clipboard watch: tooltip, notices per capture and the close decision.
#include "app/watch_tray.h"

#include "platform/codepage.h"

const char* const kKeepInTrayKey = "TRAYKEEP";
const char* const kCaptureNoticeKey = "TRAYNOTICE";
const char* const kTrayToolTipWatching = "Zorvane — 監視中";
const char* const kTrayToolTipIdle = "Zorvane";

bool TNoticeLimiter::Allow(uint32_t Now) {
  // the tick count wraps: the difference, not the order, tells the age
  if (FAny && Now - FLast < kNoticeIntervalMs) return false;
  FAny = true;
  FLast = Now;
  return true;
}

TCloseAction DecideClose(bool KeepInTray, bool TrayShown, bool Quitting) {
  // without a tray the hidden window could not be brought back: it closes as always
  return KeepInTray && TrayShown && !Quitting ? TCloseAction::KeepInTray : TCloseAction::Close;
}

std::string NoticeTitle(const std::string& PageText) {
  // the first line only, never what follows it
  const size_t End = PageText.find_first_of("\r\n");
  const std::string Utf8 = Cp932ToUtf8(PageText.substr(0, End));
  std::string Out;
  size_t Chars = 0;
  for (size_t I = 0; I < Utf8.size();) {
    const unsigned char B = static_cast<unsigned char>(Utf8[I]);
    const size_t Len = B < 0x80 ? 1 : B < 0xE0 ? 2 : B < 0xF0 ? 3 : 4;
    if (Chars == kNoticeTitleChars) {
      Out += "…";
      break;
    }
    // a tab or another control would arrange the notice's text its own way
    if (B < 0x20 || B == 0x7F)
      Out += ' ';
    else
      Out.append(Utf8, I, Len);
    ++Chars;
    I += Len;
  }
  return Out;
}

TWatchTray::TWatchTray(TCheckBox& CheckBox1, TCheckBox& KeepInTray, TCheckBox& Notice)
    : FCheckBox1(CheckBox1), FKeepInTray(KeepInTray), FNotice(Notice) {}

std::string TWatchTray::ToolTip() const {
  return Watching() ? kTrayToolTipWatching : kTrayToolTipIdle;
}

std::optional<std::string> TWatchTray::CaptureNotice(const std::string& PageText, uint32_t Now) {
  if (!FNotice.Checked() || !FLimiter.Allow(Now)) return std::nullopt;
  return NoticeTitle(PageText);
}

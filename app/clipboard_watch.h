// The clipboard watch: while it is on, every text put on the clipboard becomes the current
// page, the page being edited is stored first.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "app/option_controls.h"
#include "app/page_store.h"
#include "platform/strings.h"

// How long after the watch emptied the clipboard the same text coming back counts as a
// clipboard manager's refill rather than a copy.
constexpr uint32_t kRefillWindowMs = 2000;

// Told when the watch is switched on where the desktop keeps other programs' clipboard out
// of reach.
extern const char* const kMsgWatchNeedsX11;

class TClipboardWatch {
 public:
  // CheckBox1 switches the watch on and off; Memo3 receives the clipboard's text.
  TClipboardWatch(TPageStore& Store, TCheckBox& CheckBox1, TStrings& Memo3);
  TClipboardWatch(const TClipboardWatch&) = delete;
  TClipboardWatch& operator=(const TClipboardWatch&) = delete;

  // Takes the clipboard's text into Memo3; true when text was taken. Each copy on the
  // clipboard is looked at once: a copy taken, refused, that could not be stored or that is
  // a clipboard manager's refill stays where it is and is not taken again until a new copy
  // comes (or the watch is switched off and on). Text leaves the clipboard only once the
  // tick has stored it (see EmptyTakenClipboard); images, files and any other data go at
  // once. Data marked secret stays; a clipboard out of reach leaves Memo3 empty and the
  // clipboard as it was.
  bool TakeClipboardText();
  // The watch's tick: the taken text becomes the current page. A tick that comes while an
  // earlier one is still running (its message box is up) or while the watch is paused takes
  // nothing.
  void Timer2Timer();
  // The desktop reported a new clipboard owner: its text is taken at once, so a copy that
  // follows within the same interval is not lost.
  void ClipboardChanged();

  // A taken text became the current page; told its title (the first line) and nothing more.
  std::function<void(const std::string& Title)> OnCaptured;
  // While paused (a command's dialog or the watch's error box is open) the watch takes
  // nothing; a copy made meanwhile stays on the clipboard for the first tick after.
  void Pause() { ++FPauses; }
  void Resume() { --FPauses; }

 private:
  bool IsRefill(const std::string& Text) const;
  void TakeAndStore();
  // The taken text becomes the current page, the page being edited stored first; false
  // when the title check refused (the copy stays on the clipboard).
  bool StoreTakenText();
  // Empties the clipboard of the copy taken, once it is on disk, and only while that very
  // copy is still there: a copy made meanwhile is never displaced.
  void EmptyTakenClipboard();

  TPageStore& FStore;
  TCheckBox& FCheckBox1;
  TStrings& FMemo3;

  // What the watch last took from the clipboard, and when, to tell a manager's refill.
  std::string FEmptiedText;
  uint32_t FEmptiedAt = 0;
  bool FEmptiedSome = false;
  // The copy last looked at (TClipboard::CopyId); it is never taken twice.
  uint64_t FLookedId = 0;
  bool FLooked = false;
  // Text was taken and is still on the clipboard; whether another program put it there.
  bool FTakenPending = false;
  bool FTakenForeign = false;
  // No text was taken since the watch was last off (or since the start).
  bool FFirstTakeSinceOn = true;
  // Told that no page can be stored in this run (the index or the title list is held).
  bool FToldHeld = false;
  // A tick is running; a report or tick came meanwhile and found it busy.
  bool FBusy = false;
  bool FMissed = false;
  int FPauses = 0;
};

// Pauses the watch for a scope.
class TWatchPause {
 public:
  explicit TWatchPause(TClipboardWatch& Watch) : FWatch(Watch) { FWatch.Pause(); }
  ~TWatchPause() { FWatch.Resume(); }
  TWatchPause(const TWatchPause&) = delete;
  TWatchPause& operator=(const TWatchPause&) = delete;

 private:
  TClipboardWatch& FWatch;
};

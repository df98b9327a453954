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

  // Takes the clipboard's text into Memo3 and empties the clipboard (text only once the tick
  // has stored it, see EmptyTakenClipboard); true when text was taken. Data marked secret and a clipboard manager's refill stay where they are; a
  // clipboard out of reach leaves Memo3 empty and the clipboard as it was.
  bool TakeClipboardText();
  // The watch's tick: the taken text becomes the current page.
  void Timer2Timer();
  // The desktop reported a new clipboard owner: its text is taken at once, so a copy that
  // follows within the same interval is not lost.
  void ClipboardChanged();

  // A taken text became the current page; told its title (the first line) and nothing more.
  std::function<void(const std::string& Title)> OnCaptured;

 private:
  bool IsRefill(const std::string& Text) const;
  // The taken text becomes the current page, the page being edited stored first.
  void StoreTakenText();
  // Empties the clipboard of the text taken, once it is on disk (or refused or failed), so
  // that a kill in between leaves it on the clipboard for the next start.
  void EmptyTakenClipboard();

  TPageStore& FStore;
  TCheckBox& FCheckBox1;
  TStrings& FMemo3;

  // What the watch last emptied from the clipboard, and when.
  std::string FEmptiedText;
  uint32_t FEmptiedAt = 0;
  bool FEmptiedSome = false;
  // The clipboard holds a refill left in place: nothing is read until a new owner is
  // reported, and then only text other than the refill is taken.
  bool FHoldingRefill = false;
  bool FChangedWhileHolding = false;
  // Text was taken and is still on the clipboard; whether another program put it there.
  bool FTakenPending = false;
  bool FTakenForeign = false;
  // No text was taken since the watch was last off (or since the start).
  bool FFirstTakeSinceOn = true;
  // Told that no page can be stored in this run (the index or the title list is held).
  bool FToldHeld = false;
};

// Taking text off the clipboard and turning it into the current page.
#include "app/clipboard_watch.h"

#include <exception>

#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/exception.h"

const char* const kMsgWatchNeedsX11 =
    "この画面環境ではほかのプログラムのクリップボードを読めないため、監視貼り付けは働きません";

TClipboardWatch::TClipboardWatch(TPageStore& Store, TCheckBox& CheckBox1, TStrings& Memo3)
    : FStore(Store), FCheckBox1(CheckBox1), FMemo3(Memo3) {}

bool TClipboardWatch::IsRefill(const std::string& Text) const {
  // A clipboard manager puts the text back within moments of the watch emptying the
  // clipboard; the same text much later is a copy of its own.
  return FEmptiedSome && !Text.empty() && Text == FEmptiedText &&
         GetTickCount() - FEmptiedAt <= kRefillWindowMs;
}

bool TClipboardWatch::TakeClipboardText() {
  FMemo3.Clear();
  TClipboard& Board = Clipboard();
  std::string Text;
  try {
    const uint64_t Id = Board.CopyId();
    // taken, refused, not storable or a refill: it stays until a new copy replaces it
    if (FLooked && Id == FLookedId) return false;
    // a password manager's secret never becomes a page, and is left for the paste it is for
    const bool Secret = Board.IsSecret();
    const bool HasText = !Secret && Board.HasText();
    if (HasText) Text = Board.GetText();
    // A new copy came while this one was read: the text may be either's, and emptying for
    // one would displace the other. The next look reads the new copy.
    if (Board.CopyId() != Id) return false;
    FLooked = true;
    FLookedId = Id;
    if (Secret) return false;
    const bool Own = Board.IsOwn();
    // emptying a clipboard manager's refill would only bring it back again
    if (HasText && !Own && IsRefill(Text)) return false;
    if (HasText && !Text.empty()) {
      FEmptiedText = Text;
      FEmptiedAt = GetTickCount();
      FEmptiedSome = true;
      // Text stays on the clipboard until it is stored on disk (EmptyTakenClipboard): a
      // kill in between must not lose it.
      FTakenPending = true;
      FTakenForeign = !Own;
    } else {
      Board.ClearCopy(Id);
    }
  } catch (const EClipboardError&) {
    // out of reach: nothing is taken, so the next tick finds the same data and tries again
    FEmptiedSome = false;
    return false;
  }
  FMemo3.SetTextStr(Text);
  if (FMemo3.GetTextStr().empty()) FTakenPending = false;
  return FTakenPending;
}

void TClipboardWatch::EmptyTakenClipboard() {
  if (!FTakenPending) return;
  FTakenPending = false;
  try {
    // a copy made while the page was being stored is the next tick's to take
    Clipboard().ClearCopy(FLookedId);
  } catch (const EClipboardError&) {
    // the text stays where it is, and as it was looked at it is not taken twice
  }
}

void TClipboardWatch::Timer2Timer() {
  if (!FCheckBox1.Checked()) {
    FFirstTakeSinceOn = true;
    FLooked = false;  // switched on again, what the clipboard holds is looked at anew
    return;
  }
  if (FBusy || FPauses > 0) {
    // A box of this tick is up (or a dialog): nothing is taken, nor a second box opened.
    // The copy stays on the clipboard for the tick that follows.
    FMissed = true;
    return;
  }
  FBusy = true;
  struct TDone {
    TClipboardWatch& W;
    ~TDone() { W.FBusy = false; }
  } Done{*this};
  FMissed = false;
  TakeAndStore();
  // a copy reported while the last one was being stored is taken now, not an interval later
  if (FMissed && FPauses == 0) {
    FMissed = false;
    TakeAndStore();
  }
}

void TClipboardWatch::TakeAndStore() {
  if (!FStore.MayStore() && !FStore.Editor().Text().empty()) {
    // The page being edited cannot be stored in this run: a copy is left on the clipboard
    // rather than taken and lost, and the reason is told once.
    if (FToldHeld) return;
    FToldHeld = true;
    FStore.CheckMayStore();
  }
  if (!TakeClipboardText()) return;
  bool Stored = false;
  try {
    Stored = StoreTakenText();
  } catch (...) {
    // A copy that could not be stored stays on the clipboard, and so does one that is the
    // current page but not yet on disk (the state files lag): a kill before the next backup
    // must not lose it.
    FTakenPending = false;
    FMemo3.Clear();
    throw;
  }
  if (Stored) EmptyTakenClipboard();
  FTakenPending = false;
}

bool TClipboardWatch::StoreTakenText() {
  TPageEditor& Editor = FStore.Editor();
  // A kill after a capture was stored but before the clipboard was emptied leaves the copy
  // on the clipboard (another program's) and as the current page: taken again it would be
  // stored twice, and the next capture refused for a title in use. Our own copy (copy all)
  // is stored as always.
  const bool First = FFirstTakeSinceOn;
  FFirstTakeSinceOn = false;
  if (First && FTakenForeign && Editor.Text() == FMemo3.GetTextStr()) {
    FMemo3.Clear();
    return true;
  }
  std::exception_ptr Lagging;
  if (!Editor.Text().empty()) {
    // a refusal shows its box; the copy stays on the clipboard, not taken again
    if (!FStore.CheckTitle()) {
      FMemo3.Clear();
      return false;
    }
    try {
      FStore.StoreCurrentPage(FStore.NewPageFileName(), false);
    } catch (const EFileError&) {
      // The page is stored when the editor was emptied, and only the state files lag
      // behind: the copy becomes the current page all the same (and stays on the clipboard
      // until it is on disk). The write is tried again below, which never replaces the
      // current page's file while the index lags.
      if (!Editor.Text().empty()) throw;
      Lagging = std::current_exception();
    }
  }
  Editor.SetText(FMemo3.GetTextStr());
  if (OnCaptured) {
    const std::string Text = FMemo3.GetTextStr();
    OnCaptured(Text.substr(0, Text.find_first_of("\r\n")));
  }
  FMemo3.Clear();
  Editor.SetFocus();
  Editor.SetSelStart(0);
  TTitleList& Titles = FStore.Titles();
  if (Titles.Count() > 0 && Titles.Ref(0).empty()) Titles.Delete(0);
  FStore.SaveChanges();  // what was copied is on disk before the next capture
  if (Lagging) std::rethrow_exception(Lagging);
  return true;
}

void TClipboardWatch::ClipboardChanged() { Timer2Timer(); }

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
  if (FHoldingRefill && !FChangedWhileHolding) return false;
  TClipboard& Board = Clipboard();
  std::string Text;
  try {
    // a password manager's secret never becomes a page, and is left for the paste it is for
    if (Board.IsSecret()) return false;
    const bool HasText = Board.HasText();
    if (HasText) Text = Board.GetText();
    if (FHoldingRefill) {
      FChangedWhileHolding = false;
      // the refill itself, reported once more, stays where it is
      if (HasText && Text == FEmptiedText) return false;
      FHoldingRefill = false;
    } else if (HasText && !Board.IsOwn() && IsRefill(Text)) {
      // emptying it again would only bring it back again
      FHoldingRefill = true;
      FChangedWhileHolding = false;
      return false;
    }
    // Noted before emptying, as a clipboard manager may put the text back while we empty;
    // a tick that finds nothing before the refill comes must not forget what went.
    if (HasText && !Text.empty()) {
      FEmptiedText = Text;
      FEmptiedAt = GetTickCount();
      FEmptiedSome = true;
    }
    // Text stays on the clipboard until it is stored on disk (EmptyTakenClipboard): a kill
    // in between must not lose it. Images, files and any other data go at once.
    if (HasText && !Text.empty()) {
      FTakenPending = true;
      FTakenForeign = !Board.IsOwn();
    }
    else
      Board.Clear();
  } catch (const EClipboardError&) {
    // out of reach: nothing is taken, so the next tick finds the same data and tries again
    FEmptiedSome = false;
    return false;
  }
  FMemo3.SetTextStr(Text);
  return !FMemo3.GetTextStr().empty();
}

void TClipboardWatch::EmptyTakenClipboard() {
  if (!FTakenPending) return;
  FTakenPending = false;
  TClipboard& Board = Clipboard();
  try {
    // a copy made while the page was being stored is the next tick's to take
    if (Board.HasText() && Board.GetText() != FEmptiedText) return;
    Board.Clear();
  } catch (const EClipboardError&) {
    // the text stays where it is: held like a refill, so it is not taken twice
    FHoldingRefill = true;
    FChangedWhileHolding = false;
  }
}

void TClipboardWatch::Timer2Timer() {
  if (!FCheckBox1.Checked()) {
    FFirstTakeSinceOn = true;
    return;
  }
  if (!FStore.MayStore() && !FStore.Editor().Text().empty()) {
    // The page being edited cannot be stored in this run: a copy is left on the clipboard
    // rather than taken and lost, and the reason is told once.
    if (FToldHeld) return;
    FToldHeld = true;
    FStore.CheckMayStore();
  }
  if (!TakeClipboardText()) return;
  try {
    StoreTakenText();
  } catch (...) {
    EmptyTakenClipboard();
    throw;
  }
  EmptyTakenClipboard();
}

void TClipboardWatch::StoreTakenText() {
  TPageEditor& Editor = FStore.Editor();
  // A kill after a capture was stored but before the clipboard was emptied leaves the copy
  // on the clipboard (another program's) and as the current page: taken again it would be
  // stored twice, and the next capture refused for a title in use. Our own copy (copy all)
  // is stored as always.
  const bool First = FFirstTakeSinceOn;
  FFirstTakeSinceOn = false;
  if (First && FTakenForeign && Editor.Text() == FMemo3.GetTextStr()) {
    FMemo3.Clear();
    return;
  }
  std::exception_ptr Lagging;
  if (!Editor.Text().empty()) {
    // a refusal shows its box; the taken text is dropped with the next take
    if (!FStore.CheckTitle()) return;
    try {
      FStore.StoreCurrentPage(FStore.NewPageFileName(), false);
    } catch (const EFileError&) {
      // The page is stored when the editor was emptied, and only the state files lag
      // behind: the text already taken off the clipboard must not go too. The write is
      // tried again below, which never replaces the current page's file while the index
      // lags.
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
}

void TClipboardWatch::ClipboardChanged() {
  FChangedWhileHolding = true;
  Timer2Timer();
}

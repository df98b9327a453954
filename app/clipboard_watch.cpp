// Taking text off the clipboard and turning it into the current page.
#include "app/clipboard_watch.h"

#include "platform/clipboard.h"
#include "platform/clock.h"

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
    // images, files and any other data go as well
    Board.Clear();
  } catch (const EClipboardError&) {
    // out of reach: nothing is taken, so the next tick finds the same data and tries again
    FEmptiedSome = false;
    return false;
  }
  FMemo3.SetTextStr(Text);
  return !FMemo3.GetTextStr().empty();
}

void TClipboardWatch::Timer2Timer() {
  if (!FCheckBox1.Checked()) return;
  if (!TakeClipboardText()) return;
  TPageEditor& Editor = FStore.Editor();
  if (!Editor.Text().empty()) {
    // a refusal shows its box; the taken text is dropped with the next take
    if (!FStore.CheckTitle()) return;
    FStore.StoreCurrentPage(FStore.NewPageFileName(), false);
  }
  Editor.SetText(FMemo3.GetTextStr());
  FMemo3.Clear();
  Editor.SetFocus();
  Editor.SetSelStart(0);
  TTitleList& Titles = FStore.Titles();
  if (Titles.Count() > 0 && Titles.Ref(0).empty()) Titles.Delete(0);
}

void TClipboardWatch::ClipboardChanged() {
  FChangedWhileHolding = true;
  Timer2Timer();
}

// The clipboard service's default and the in-memory clipboard.
#include "platform/clipboard.h"

#include "platform/codepage.h"

namespace {
// The function-local static is built on first use, so Clipboard() works even during static
// initialisation.
TMemoryClipboard& DefaultClipboard() {
  static TMemoryClipboard Board;
  return Board;
}
TClipboard* Installed = nullptr;
}  // namespace

TClipboard& Clipboard() { return Installed ? *Installed : DefaultClipboard(); }

// With nothing installed, this answers the default object rather than nullptr. Passing that answer
// back later installs the default explicitly, which behaves the same as nullptr.
TClipboard* SetClipboard(TClipboard* Board) {
  TClipboard* Old = Installed ? Installed : &DefaultClipboard();
  Installed = Board;
  return Old;
}

// Each operation that calls this throws before it touches any state, so a held clipboard keeps its
// contents.
void TMemoryClipboard::CheckReachable() const {
  if (FHeld) throw EClipboardError("クリップボードはほかのプログラムが使用中です");
}

bool TMemoryClipboard::HasText() {
  CheckReachable();
  return FHasText;
}

std::string TMemoryClipboard::GetText() {
  CheckReachable();
  return FHasText ? FText : std::string();
}

bool TMemoryClipboard::IsSecret() {
  CheckReachable();
  return FSecret;
}

// The text is stored the way the desktop holds it (LF line ends, UTF-8), and FText is rebuilt from
// that form. For example, "a\r\nb" reads back as "a\nb". OnChange is not fired for this program's
// own copy.
void TMemoryClipboard::SetText(const std::string& Text) {
  CheckReachable();
  FDesktop = Cp932ToUtf8(CrLfToLf(Text));
  // read back as the desktop would give it
  FText = Utf8ToCp932Ref(FDesktop);
  FHasText = true;
  FSecret = false;
  FOwn = true;
  ++FCopyId;
}

void TMemoryClipboard::Clear() {
  CheckReachable();
  FHasText = false;
  FSecret = false;
  FOwn = false;
  FText.clear();
  FDesktop.clear();
  ++FClearCount;
  ++FCopyId;
}

uint64_t TMemoryClipboard::CopyId() {
  CheckReachable();
  return FCopyId;
}

// Clear increments FCopyId, so a second ClearCopy with the same Id answers false.
bool TMemoryClipboard::ClearCopy(uint64_t Id) {
  CheckReachable();
  if (Id != FCopyId) return false;
  Clear();
  return true;
}

// OnChange fires only after the text, the flags and the copy id are all updated, so a handler
// already sees the new copy.
void TMemoryClipboard::PutFromOutside(const std::string& Utf8, bool Secret) {
  FDesktop = Utf8;
  FText = Utf8ToCp932Ref(Utf8);
  FHasText = true;
  FSecret = Secret;
  FOwn = false;
  ++FCopyId;
  if (OnChange) OnChange();
}

void TMemoryClipboard::PutNonText() {
  FHasText = false;
  FOwn = false;
  FSecret = false;
  FText.clear();
  FDesktop.clear();
  ++FCopyId;
  if (OnChange) OnChange();
}

// The sorted title list and the notifications its view follows.
#include "app/title_list.h"

#include <algorithm>

#include "platform/codepage.h"
#include "platform/exception.h"
#include "platform/locale_text.h"

namespace {
// Sorting, Add and IndexOf all use this one locale order, so upper_bound and lower_bound find the
// places the sort made.
bool Less(const std::string& A, const std::string& B) { return CompareTextLocale(A, B) < 0; }
void AppendLine(std::string& Out, const std::string& Line) {
  Out += Line;
  Out += "\r\n";
}
}  // namespace

TTitleList::TTitleList() : FText("", "", AppendLine) {}

void TTitleList::CheckIndex(int Index) const {
  if (Index < 0 || Index >= Count()) IndexError(Index);
}

std::string TTitleList::Get(int Index) const { return Ref(Index); }

const std::string& TTitleList::Ref(int Index) const {
  CheckIndex(Index);
  return FItems[static_cast<size_t>(Index)];
}

void TTitleList::Insert(int /*Index*/, const std::string& S) { Add(S); }

int TTitleList::Add(const std::string& S) {
  // upper_bound lands after the entries equal to S: in ["a", "b"], adding another "a" gives index
  // 1, after the old "a".
  auto It = std::upper_bound(FItems.begin(), FItems.end(), S, Less);
  int Index = static_cast<int>(It - FItems.begin());
  FItems.insert(It, S);
  // FText hears of this one inserted line, with the change count before and after, so Text can
  // follow it without joining every line again.
  FText.LineChanged(FChangeCount, FChangeCount + 1, static_cast<size_t>(Index), &S, true);
  ++FChangeCount;
  // An insert at or before the selection pushes it down: selection 3, insert at 2 or 3, selection
  // becomes 4.
  if (FItemIndex >= Index) ++FItemIndex;
  if (FView) FView->ItemInserted(Index, S);
  return Index;
}

void TTitleList::Delete(int Index) {
  CheckIndex(Index);
  FItems.erase(FItems.begin() + Index);
  FText.LineChanged(FChangeCount, FChangeCount + 1, static_cast<size_t>(Index), nullptr, false);
  ++FChangeCount;
  // Deleting the selected entry leaves nothing selected; an entry below the deleted one moves up
  // one place.
  if (FItemIndex == Index)
    FItemIndex = -1;
  else if (FItemIndex > Index)
    --FItemIndex;
  if (FView) FView->ItemDeleted(Index);
}

void TTitleList::Clear() {
  FItems.clear();
  ++FChangeCount;
  FItemIndex = -1;
  if (FView) FView->ItemsReset();
}

int TTitleList::IndexOf(const std::string& S) const {
  // Titles the list's way equal to S compare equal in its order too (the order breaks ties
  // that way), so they stand together where S would be inserted.
  auto It = std::lower_bound(FItems.begin(), FItems.end(), S, Less);
  // Only the first entry at the lower bound is checked, with the case-ignoring CompareTextCp932;
  // no match gives -1.
  if (It != FItems.end() && CompareTextCp932(*It, S) == 0) return static_cast<int>(It - FItems.begin());
  return -1;
}

const std::string& TTitleList::Text() const {
  return FText.Get(FChangeCount, FItems.size(), [&](size_t K) -> const std::string& { return FItems[K]; });
}

void TTitleList::SetTextStr(const std::string& S) {
  auto Lines = SplitLines(S);
  // one by one at the sorted place, after equals, is exactly a stable sort
  if (!InLocaleOrder(Lines)) std::stable_sort(Lines.begin(), Lines.end(), Less);
  FItems = std::move(Lines);
  ++FChangeCount;
  FItemIndex = -1;
  if (FView) FView->ItemsReset();
}

void TTitleList::SetItemIndex(int Index) {
  // Any index outside -1 to Count()-1, say 7 in a list of 5, becomes -1; an unchanged index
  // notifies nobody.
  if (Index < -1 || Index >= Count()) Index = -1;
  if (Index == FItemIndex) return;
  FItemIndex = Index;
  if (FView) FView->ItemIndexChanged(Index);
}

std::string FoldedTitle(std::string_view Title) {
  std::string F(Title);
  for (size_t I = 0; I < F.size(); ++I) {
    // The byte after a lead byte is skipped, so a trail byte that falls in 'A'..'Z' is never
    // folded.
    if (IsDBCSLeadByte(F[I])) {
      ++I;
      continue;
    }
    // Adding 32 turns an ASCII capital into its small letter: 'A' (65) becomes 'a' (97).
    if (F[I] >= 'A' && F[I] <= 'Z') F[I] = static_cast<char>(F[I] + 32);
  }
  return F;
}

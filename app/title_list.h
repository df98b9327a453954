// The title list: the stored pages' titles, always in the locale's case-insensitive order.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/kept_document.h"
#include "platform/strings.h"

// A title as the title list compares titles (CompareTextCp932): ASCII letters folded, the
// trail bytes of double-byte characters left alone. Two titles the list takes for the same
// have the same key.
std::string FoldedTitle(std::string_view Title);

// What shows the title list (the list box on the window); told of every change so it can
// follow along without rebuilding itself.
class TTitleListView {
 public:
  virtual ~TTitleListView() = default;
  virtual void ItemInserted(int Index, const std::string& S) = 0;
  virtual void ItemDeleted(int Index) = 0;
  virtual void ItemsReset() = 0;  // many changes at once: read everything again
  virtual void ItemIndexChanged(int Index) = 0;
};

// A sorted line list: Add inserts at the sorted place (after entries that compare equal, so
// equal titles keep their order of arrival), entries may repeat, and IndexOf ignores letter
// case. It also keeps the selected entry, as a list box does: deleting the selected entry
// leaves nothing selected.
class TTitleList : public TStrings {
 public:
  TTitleList();

  int Count() const override { return static_cast<int>(FItems.size()); }
  std::string Get(int Index) const override;
  const std::string& Ref(int Index) const;
  // A sorted list has no places to insert at: Insert adds at the sorted place.
  void Insert(int Index, const std::string& S) override;
  void Delete(int Index) override;
  void Clear() override;
  int Add(const std::string& S) override;
  int IndexOf(const std::string& S) const override;
  std::string GetTextStr() const override { return Text(); }
  // The list as the title file holds it, every entry with its line end; kept in step with
  // single inserts and deletions, so a long list is not joined anew for each.
  const std::string& Text() const;
  // Every line of S, also an empty one, becomes an entry at its sorted place. A NUL byte is
  // kept like any other: a title that holds one must come back whole, with every title after
  // it.
  void SetTextStr(const std::string& S) override;

  int ItemIndex() const { return FItemIndex; }
  void SetItemIndex(int Index);

  void SetView(TTitleListView* View) { FView = View; }

  // Counts every change of the entries: a copy taken at one count is still true as long as
  // the count stays.
  uint64_t ChangeCount() const { return FChangeCount; }

 private:
  void CheckIndex(int Index) const;

  std::vector<std::string> FItems;
  uint64_t FChangeCount = 0;
  mutable TKeptDocument FText;
  int FItemIndex = -1;
  TTitleListView* FView = nullptr;
};

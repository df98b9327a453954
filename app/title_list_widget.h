// The title list on the window: a list widget that follows a TTitleList entry by entry.
#pragma once

#include <QListWidget>
#include <functional>

#include "app/title_list.h"

class TTitleListWidget : public QListWidget, public TTitleListView {
 public:
  TTitleListWidget(TTitleList& Items, QWidget* Parent);
  ~TTitleListWidget() override;

  // The user moved the selection to Index (mouse or keyboard); changes made by the program
  // are not reported.
  std::function<void(int Index)> OnSelect;

  void ItemInserted(int Index, const std::string& S) override;
  void ItemDeleted(int Index) override;
  void ItemsReset() override;
  void ItemIndexChanged(int Index) override;

  void SetItemHeight(int Height) { FItemHeight = Height; }

 protected:
  void focusInEvent(QFocusEvent* Event) override;

 private:
  QListWidgetItem* MakeItem(const std::string& S) const;
  void ShowItemIndex();

  TTitleList& FItems;
  int FItemHeight = 15;
  int FUpdating = 0;
};

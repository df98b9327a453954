// The title list on the window: a list view over a TTitleList that follows it entry by entry.
#pragma once

#include <QListView>
#include <functional>

#include "app/title_list.h"

class TTitleListModel;

class TTitleListWidget : public QListView, public TTitleListView {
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

  void SetItemHeight(int Height);

  // As a list widget answers them: the rows shown, the current row (-1 for none), a row made
  // current and chosen as the user would (-1: none), and the text a row shows.
  int count() const;
  int currentRow() const;
  void setCurrentRow(int Row);
  QString RowText(int Row) const;

 protected:
  void focusInEvent(QFocusEvent* Event) override;

 private:
  void ShowItemIndex();

  TTitleList& FItems;
  TTitleListModel* FModel;  // owned by the view
  int FUpdating = 0;
};

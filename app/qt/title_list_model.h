// The title list as an item model: rows read from the TTitleList as they are shown.
#pragma once

#include <QAbstractListModel>

#include "app/title_list.h"

// A title becomes display text only when a view asks for its row, so a list of 100,000 titles
// costs nothing until it is painted, and then only the rows in sight. Every row has the same
// height. The title list changes first and tells its view afterwards; the model keeps its own
// row count so that views only ever see counts that the notifications announced.
class TTitleListModel : public QAbstractListModel {
 public:
  TTitleListModel(const TTitleList& Items, QObject* Parent);

  int rowCount(const QModelIndex& Parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& Index, int Role = Qt::DisplayRole) const override;

  void SetItemHeight(int Height) { FItemHeight = Height; }
  int ItemHeight() const { return FItemHeight; }

  // What the title list did, told after it was done.
  void RowInserted(int Row);
  void RowRemoved(int Row);
  void RowsReset();

 private:
  const TTitleList& FItems;
  int FRows = 0;
  int FItemHeight = 15;
};

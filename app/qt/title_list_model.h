// The title list as an item model: rows read from the TTitleList as they are shown.
#pragma once

#include <QAbstractListModel>

#include "app/title_list.h"

// A title becomes display text only when a view asks for its row, so a list of 100,000 titles
// costs nothing until it is painted, and then only the rows in sight. Every row has the same
// height. The title list changes first and tells its view afterwards; until the model has
// announced a change, it goes on showing the rows as they were, so views only ever see what
// the notifications announced.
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
  // The entry of the list that a row shows, -1 for none (the row just taken out).
  int EntryOf(int Row) const;

  const TTitleList& FItems;
  int FRows = 0;
  int FInserted = -1;  // the row the list has inserted, while that is being announced
  int FRemoved = -1;   // the row the list has taken out, while that is being announced
  int FItemHeight = 15;
};

// Rows of the title list for a list view, converted to display text one at a time.
#include "app/qt/title_list_model.h"

#include <QSize>
#include <QString>

#include "platform/codepage.h"

TTitleListModel::TTitleListModel(const TTitleList& Items, QObject* Parent)
    : QAbstractListModel(Parent), FItems(Items), FRows(Items.Count()) {}

int TTitleListModel::rowCount(const QModelIndex& Parent) const {
  return Parent.isValid() ? 0 : FRows;
}

// While an insertion is being announced, the list already holds the new entry, so rows at or past
// it show the entry after. Inserted at 2, row 2 shows entry 3, the title that was row 2. During a
// removal, later rows step back: removed at 2, row 3 shows entry 2.
int TTitleListModel::EntryOf(int Row) const {
  if (FInserted >= 0 && Row >= FInserted) return Row + 1;
  if (FRemoved >= 0 && Row >= FRemoved) return Row == FRemoved ? -1 : Row - 1;
  return Row;
}

QVariant TTitleListModel::data(const QModelIndex& Index, int Role) const {
  if (!Index.isValid() || Index.row() < 0 || Index.row() >= FRows) return QVariant();
  const int Entry = EntryOf(Index.row());
  if (Entry < 0 || Entry >= FItems.Count()) return QVariant();
  switch (Role) {
    case Qt::DisplayRole: return QString::fromStdString(Cp932ToUtf8(FItems.Ref(Entry)));
    case Qt::SizeHintRole: return QSize(0, FItemHeight);
    default: return QVariant();
  }
}

// FRows grows only after beginInsertRows, so a view asking during the announcement still gets the
// old count.
void TTitleListModel::RowInserted(int Row) {
  FInserted = Row;
  beginInsertRows(QModelIndex(), Row, Row);
  FInserted = -1;
  ++FRows;
  endInsertRows();
}

void TTitleListModel::RowRemoved(int Row) {
  FRemoved = Row;
  beginRemoveRows(QModelIndex(), Row, Row);
  FRemoved = -1;
  --FRows;
  endRemoveRows();
}

// A reset reads the count from the list afresh, whatever changed.
void TTitleListModel::RowsReset() {
  beginResetModel();
  FRows = FItems.Count();
  endResetModel();
}

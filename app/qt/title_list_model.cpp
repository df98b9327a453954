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

QVariant TTitleListModel::data(const QModelIndex& Index, int Role) const {
  const int Row = Index.row();
  // between a change of the list and its notification the two counts may differ
  if (!Index.isValid() || Row < 0 || Row >= FRows || Row >= FItems.Count()) return QVariant();
  switch (Role) {
    case Qt::DisplayRole: return QString::fromStdString(Cp932ToUtf8(FItems.Ref(Row)));
    case Qt::SizeHintRole: return QSize(0, FItemHeight);
    default: return QVariant();
  }
}

void TTitleListModel::RowInserted(int Row) {
  beginInsertRows(QModelIndex(), Row, Row);
  ++FRows;
  endInsertRows();
}

void TTitleListModel::RowRemoved(int Row) {
  beginRemoveRows(QModelIndex(), Row, Row);
  --FRows;
  endRemoveRows();
}

void TTitleListModel::RowsReset() {
  beginResetModel();
  FRows = FItems.Count();
  endResetModel();
}

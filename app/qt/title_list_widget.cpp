// Shows the title list through its item model and reports the user's selection.
#include "app/qt/title_list_widget.h"

#include <QItemSelectionModel>

#include "app/qt/title_list_model.h"

TTitleListWidget::TTitleListWidget(TTitleList& Items, QWidget* Parent)
    : QListView(Parent), FItems(Items), FModel(new TTitleListModel(Items, this)) {
  setUniformItemSizes(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setModel(FModel);
  // The selection, not the current item, is the list's chosen entry: a list view that gets
  // the focus makes its first item current without choosing it.
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    if (FUpdating) return;
    const QModelIndexList Selected = selectionModel()->selectedIndexes();
    const int Row = Selected.isEmpty() ? -1 : Selected.first().row();
    if (Row == FItems.ItemIndex()) return;
    ++FUpdating;
    FItems.SetItemIndex(Row);
    --FUpdating;
    if (Row >= 0 && OnSelect) OnSelect(Row);
  });
  FItems.SetView(this);
  ItemsReset();
}

TTitleListWidget::~TTitleListWidget() { FItems.SetView(nullptr); }

void TTitleListWidget::SetItemHeight(int Height) {
  FModel->SetItemHeight(Height);
  if (FModel->rowCount() > 0) scheduleDelayedItemsLayout();
}

int TTitleListWidget::count() const { return FModel->rowCount(); }

int TTitleListWidget::currentRow() const { return currentIndex().row(); }

void TTitleListWidget::setCurrentRow(int Row) {
  selectionModel()->setCurrentIndex(FModel->index(Row, 0), QItemSelectionModel::ClearAndSelect);
}

QString TTitleListWidget::RowText(int Row) const {
  return FModel->data(FModel->index(Row, 0), Qt::DisplayRole).toString();
}

void TTitleListWidget::focusInEvent(QFocusEvent* Event) {
  QListView::focusInEvent(Event);
  // nothing chosen: no current item either, so the first arrow key chooses the first entry
  if (FItems.ItemIndex() < 0) {
    ++FUpdating;
    selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    --FUpdating;
  }
}

void TTitleListWidget::ShowItemIndex() {
  const int Index = FItems.ItemIndex();
  if (Index < 0) {
    setCurrentRow(-1);
    clearSelection();
  } else {
    setCurrentRow(Index);
  }
}

void TTitleListWidget::ItemInserted(int Index, const std::string& /*S*/) {
  ++FUpdating;
  FModel->RowInserted(Index);
  ShowItemIndex();
  --FUpdating;
}

void TTitleListWidget::ItemDeleted(int Index) {
  ++FUpdating;
  FModel->RowRemoved(Index);
  ShowItemIndex();
  --FUpdating;
}

void TTitleListWidget::ItemsReset() {
  ++FUpdating;
  FModel->RowsReset();
  ShowItemIndex();
  --FUpdating;
}

void TTitleListWidget::ItemIndexChanged(int /*Index*/) {
  if (FUpdating) return;
  ++FUpdating;
  ShowItemIndex();
  --FUpdating;
}

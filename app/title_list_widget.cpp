// Mirrors the title list into its list widget and reports the user's selection.
#include "app/title_list_widget.h"

#include <QSignalBlocker>

#include "platform/codepage.h"

TTitleListWidget::TTitleListWidget(TTitleList& Items, QWidget* Parent)
    : QListWidget(Parent), FItems(Items) {
  setUniformItemSizes(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The selection, not the current item, is the list's chosen entry: a list view that gets
  // the focus makes its first item current without choosing it.
  connect(this, &QListWidget::itemSelectionChanged, this, [this] {
    if (FUpdating) return;
    const auto Selected = selectedItems();
    const int Row = Selected.isEmpty() ? -1 : row(Selected.first());
    if (Row == FItems.ItemIndex()) return;
    {
      const QSignalBlocker Quiet(this);
      ++FUpdating;
      FItems.SetItemIndex(Row);
      --FUpdating;
    }
    if (Row >= 0 && OnSelect) OnSelect(Row);
  });
  FItems.SetView(this);
  ItemsReset();
}

TTitleListWidget::~TTitleListWidget() { FItems.SetView(nullptr); }

void TTitleListWidget::focusInEvent(QFocusEvent* Event) {
  QListWidget::focusInEvent(Event);
  // nothing chosen: no current item either, so the first arrow key chooses the first entry
  if (FItems.ItemIndex() < 0) {
    const QSignalBlocker Quiet(this);
    ++FUpdating;
    selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    --FUpdating;
  }
}

QListWidgetItem* TTitleListWidget::MakeItem(const std::string& S) const {
  auto* Item = new QListWidgetItem(QString::fromStdString(Cp932ToUtf8(S)));
  Item->setSizeHint(QSize(0, FItemHeight));
  return Item;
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

void TTitleListWidget::ItemInserted(int Index, const std::string& S) {
  const QSignalBlocker Quiet(this);
  ++FUpdating;
  insertItem(Index, MakeItem(S));
  ShowItemIndex();
  --FUpdating;
}

void TTitleListWidget::ItemDeleted(int Index) {
  const QSignalBlocker Quiet(this);
  ++FUpdating;
  delete takeItem(Index);
  ShowItemIndex();
  --FUpdating;
}

void TTitleListWidget::ItemsReset() {
  const QSignalBlocker Quiet(this);
  ++FUpdating;
  clear();
  for (int I = 0; I < FItems.Count(); ++I) addItem(MakeItem(FItems.Ref(I)));
  ShowItemIndex();
  --FUpdating;
}

void TTitleListWidget::ItemIndexChanged(int /*Index*/) {
  if (FUpdating) return;
  const QSignalBlocker Quiet(this);
  ++FUpdating;
  ShowItemIndex();
  --FUpdating;
}

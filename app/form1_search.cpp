// The main window's search: the search panel with its query field, options and result list,
// Ctrl+F, and a chosen result brought into the editor with its match selected.
#include <QLabel>
#include <QListWidget>
#include <QShortcut>
#include <QTimer>
#include <algorithm>

#include "app/check_box_widget.h"
#include "app/form1.h"
#include "app/line_edit_widget.h"
#include "app/page_search.h"
#include "app/popup_panel.h"
#include "editor/editor.h"
#include "editor/editor_strings.h"
#include "platform/codepage.h"
#include "platform/error_box.h"
#include "platform/qt/qt_error_box.h"

namespace {

// Results follow the typing once it pauses this long.
const int kSearchDelayMs = 150;

QString FromCp932(const std::string& Bytes) { return QString::fromStdString(Cp932ToUtf8(Bytes)); }

// Characters of CP932 text before the 1-based byte position Pos, plus one: the place a user
// counts in what was typed.
int CharacterPosition(const std::string& Text, int Pos) {
  int Chars = 1;
  for (size_t I = 0; I + 1 < static_cast<size_t>(Pos) && I < Text.size(); ++Chars)
    I += IsDBCSLeadByte(Text[I]) ? 2 : 1;
  return Chars;
}

}  // namespace

void TForm1::CreateSearchPanel() {
  FSearch = std::make_unique<TPageSearch>(*FPageStore);
  // The search runs on a worker thread; its results come back through the event loop, so the
  // window answers while it runs.
  FSearch->SetPost([this](std::function<void()> Piece) {
    QMetaObject::invokeMethod(this, [Piece = std::move(Piece)] { Dispatch(Piece); },
                              Qt::QueuedConnection);
  });
  FSearch->OnResults = [this](bool Fresh) { ShowSearchResults(Fresh, false); };
  FSearch->OnFinished = [this] { ShowSearchResults(false, true); };
  PopupPanel3 = CreatePopupPanel(480, 320);

  Edit1 = new TLineEditWidget(PopupPanel3.get());
  Edit1->setGeometry(Scaled(8), Scaled(8), Scaled(464), Scaled(24));
  CheckBox5Widget =
      new TCheckBoxWidget(CheckBox5, QString::fromUtf8("あいまい検索"), PopupPanel3.get());
  CheckBox5Widget->setGeometry(Scaled(8), Scaled(36), Scaled(140), Scaled(22));
  CheckBox6Widget =
      new TCheckBoxWidget(CheckBox6, QString::fromUtf8("正規表現"), PopupPanel3.get());
  CheckBox6Widget->setGeometry(Scaled(160), Scaled(36), Scaled(120), Scaled(22));
  Label8 = new QLabel(PopupPanel3.get());
  Label8->setGeometry(Scaled(8), Scaled(60), Scaled(464), Scaled(18));
  ListBox2 = new QListWidget(PopupPanel3.get());
  ListBox2->setGeometry(Scaled(8), Scaled(82), Scaled(464), Scaled(230));
  ListBox2->setSelectionMode(QAbstractItemView::SingleSelection);
  ListBox2->setUniformItemSizes(true);  // every result is two lines: thousands stay quick
  ListBox2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  ListBox2->setFocusPolicy(Qt::NoFocus);  // the keys stay in the query field
  setTabOrder(Edit1, CheckBox5Widget);
  setTabOrder(CheckBox5Widget, CheckBox6Widget);

  Timer3 = new QTimer(this);
  Timer3->setSingleShot(true);
  Timer3->setInterval(kSearchDelayMs);
  connect(Timer3, &QTimer::timeout, this, [this] { Dispatch([this] { Timer3Timer(); }); });
  Edit1->OnChange = [this] { Timer3->start(); };
  CheckBox5.OnClick = [this](TObject*) { Timer3->start(); };
  CheckBox6.OnClick = [this](TObject*) { Timer3->start(); };

  Edit1->OnMoveKey = [this](int Key) {
    const int N = ListBox2->count();
    if (N == 0) return true;
    const int Page = std::max(1, ListBox2->viewport()->height() / std::max(1, Scaled(34)));
    int Row = ListBox2->currentRow();
    Row += Key == Qt::Key_Up ? -1 : Key == Qt::Key_Down ? 1 : Key == Qt::Key_PageUp ? -Page : Page;
    ListBox2->setCurrentRow(std::clamp(Row, 0, N - 1));
    return true;
  };
  connect(Edit1, &QLineEdit::returnPressed, this, [this] {
    Dispatch([this] {
      if (Timer3->isActive()) Timer3Timer();  // the query as typed, not the one before
      ListBox2Choose(std::max(0, ListBox2->currentRow()));
    });
  });
  connect(ListBox2, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* Item) {
    Dispatch([this, Item] { ListBox2Choose(ListBox2->row(Item)); });
  });
  auto* Escape = new QShortcut(QKeySequence(Qt::Key_Escape), PopupPanel3.get());
  Escape->setContext(Qt::WidgetWithChildrenShortcut);
  connect(Escape, &QShortcut::activated, this, [this] {
    if (PopupPanel3->Showing()) PopupPanel3->HostDeactivate(PopupPanel3.get());
  });

  // Ctrl+F anywhere in the window, like the editing keys: the menu items show no keys
  auto* Keys = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), this);
  Keys->setContext(Qt::WindowShortcut);
  connect(Keys, &QShortcut::activated, this, [this] { Dispatch([this] { Find1Click(); }); });
}

void TForm1::Find1Click() {
  const QPoint At = frameGeometry().topLeft() + QPoint(Scaled(10), Scaled(10));
  PopupPanel3->Popup(At.x(), At.y());
  Edit1->setFocus();
  Edit1->selectAll();
  // the pages may have changed since the panel was last up
  if (!Edit1->text().isEmpty()) Timer3Timer();
}

void TForm1::Timer3Timer() {
  Timer3->stop();
  if (!FSearch->Start(Edit1->Text(), CheckBox5.Checked(), CheckBox6.Checked())) ShowSearchError();
}

void TForm1::ShowSearchError() {
  // the last results stay, so the list does not flicker while a pattern is being typed
  Label8->setStyleSheet("color: #b00000");
  Label8->setText(ErrorMessageToQString(FSearch->ErrorMessage()) +
                  QString::fromUtf8("（%1文字目）")
                      .arg(CharacterPosition(Edit1->Text(), FSearch->ErrorPos())));
}

void TForm1::ShowSearchResults(bool Fresh, bool Finished) {
  if (Fresh) {
    Label8->setStyleSheet(QString());
    Label8->setText(QString());
    ListBox2->clear();
  }
  const std::vector<TSearchHit>& Hits = FSearch->Results();
  const bool WasEmpty = ListBox2->count() == 0;
  for (size_t I = static_cast<size_t>(ListBox2->count()); I < Hits.size(); ++I) {
    const TSearchHit& H = Hits[I];
    const QString Title = (H.Current ? QString::fromUtf8("（編集中）") : QString()) +
                          (H.Title.empty() ? QString::fromUtf8("（無題）") : FromCp932(H.Title));
    ListBox2->addItem(Title + "\n    " + FromCp932(MarkedLine(H)));
  }
  if (WasEmpty && ListBox2->count() > 0) ListBox2->setCurrentRow(0);
  if (Finished) {
    QString Note;
    if (FSearch->UnreadablePages() > 0)
      Note = QString::fromUtf8("読めないページが %1 件あります").arg(FSearch->UnreadablePages());
    else if (Hits.empty() && !Edit1->text().isEmpty())
      Note = QString::fromUtf8("見つかりません");
    Label8->setStyleSheet(QString());
    Label8->setText(Note);
  }
  // Return came while the search had nothing to show yet: the first page found is taken
  if (FChooseWhenFound && (ListBox2->count() > 0 || Finished)) {
    FChooseWhenFound = false;
    if (ListBox2->count() > 0) ListBox2Choose(0);
  }
}

bool TForm1::SearchHitStands(const TSearchHit& Hit) {
  if (Hit.Current) {
    // still the page being edited, and still holding a match
    int Start = 0, Length = 0;
    TStrings& Lines = memo1->Lines();
    const std::string Title = Lines.Count() > 0 ? Lines.Get(0) : std::string();
    return Title == Hit.Title && FSearch->FindIn(memo1->Lines().GetTextStr(), Start, Length);
  }
  // still stored in that very file under that title: a page file is never written twice, so
  // its text is the one the search read
  const TStringList& Index = FPageStore->Index();
  for (int I = 0; I + 1 < Index.Count(); ++I)
    if (Index.Ref(I + 1) == Hit.FileName && Index.Ref(I) == Hit.Title) return true;
  return false;
}

void TForm1::ListBox2Choose(int Row) {
  if (FSearch->Running() && ListBox2->count() == 0) {
    FChooseWhenFound = true;  // taken as soon as the search shows its first page
    return;
  }
  if (Row < 0 || Row >= static_cast<int>(FSearch->Results().size())) return;
  const TSearchHit Hit = FSearch->Results()[static_cast<size_t>(Row)];
  if (!SearchHitStands(Hit)) {
    // The pages changed since the search (a capture, a switch, an edit): the row no longer
    // leads where it says. The search runs again over the pages as they are now.
    Timer3Timer();
    return;
  }
  if (PopupPanel3->Showing()) PopupPanel3->HostDeactivate(PopupPanel3.get());
  activateWindow();
  if (!Hit.Current) {
    int Entry = -1;
    for (int I = 0; I < ListBox1Items.Count() && Entry < 0; ++I)
      if (ListBox1Items.Ref(I) == Hit.Title) Entry = I;
    if (Entry < 0) return;
    const std::string Before = memo1->Lines().GetTextStr();
    FPageStore->ListBox1Click(Entry, Hit.FileName);
    // refused (the current page's title) or failed: the page did not come
    if (memo1->Lines().GetTextStr() == Before) return;
  }
  int Start = 0, Length = 0;
  memo1->SetFocus();
  if (FSearch->FindIn(memo1->Lines().GetTextStr(), Start, Length)) {
    memo1->SetSelStart(Start);
    memo1->SetSelLength(Length);
  }
}

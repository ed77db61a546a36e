/*
 * Builds the Placed Cogs window and joins it to TPlacedCogs. The widgets' signals call the logic's
 * handlers, and the logic calls back through the ICogView methods here to fill the list, select
 * rows and set the caption. The logic is created after the widgets, given the grid and told this
 * form is its view; the destructor detaches it before the widgets are destroyed. List changes made
 * in code block the list's signals, so only a selection the user makes reaches LVCOGsChange.
 */
#include "windows/cogs/CogForm.h"

#include "platform/QtText.h"
#include "windows/FormPos.h"
#include "windows/common/FieldGrid.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace mox {

namespace {

// True for w itself or any widget inside ancestor; false when w is null, as for focus coming from
// no widget.
bool Within(const QWidget* w, const QWidget* ancestor) {
  return w && (w == ancestor || ancestor->isAncestorOf(w));
}

} // namespace

TCogForm::TCogForm(TMoxMain& main, QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName("CogForm");
  setWindowTitle("Placed Cogs");
  resize(620, 320);

  LVCOGs = new QTreeWidget(this);
  LVCOGs->setObjectName("LVCOGs");
  LVCOGs->setColumnCount(2);
  LVCOGs->setHeaderLabels({"Cog", "Parameters"});
  LVCOGs->setRootIsDecorated(false);
  LVCOGs->setSelectionMode(QAbstractItemView::SingleSelection);
  LVCOGs->setAllColumnsShowFocus(true);
  LVCOGs->header()->setStretchLastSection(true);
  LVCOGs->setColumnWidth(0, 128);

  SGVals = new TFieldGrid(this);
  SGVals->setObjectName("SGVals");
  SGVals->setColumnWidth(0, 120);

  auto* split = new QSplitter(Qt::Horizontal, this);
  split->addWidget(LVCOGs);
  split->addWidget(SGVals);
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 2);

  auto* panel = new QHBoxLayout;
  panel->setObjectName("Panel1");
  // Creates a button owned by the form, names it and appends it to the button row, in call order.
  const auto button = [this, panel](const char* name, const char* caption) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    panel->addWidget(b);
    return b;
  };
  BNAdd = button("BNAdd", "&Add Cog...");
  BNDelete = button("BNDelete", "&Delete Cog");
  BNRefresh = button("BNRefresh", "&Refresh");
  BNEdit = button("BNEdit", "&Edit Cog");
  BNGetSel = button("BNGetSel", "&Get selected item");
  BNGetSel->setToolTip("Assigns the currently selected sectors/surface or thing to the COG slot");
  panel->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 4);
  layout->addWidget(split, 1);
  layout->addLayout(panel);

  // Created only once SGVals exists, since the logic keeps a reference to the grid; SetView lets
  // it call back into this form.
  logic_ = std::make_unique<TPlacedCogs>(main, *SGVals);
  logic_->SetView(this);

  connect(LVCOGs, &QTreeWidget::itemSelectionChanged, this, [this] { logic_->LVCOGsChange(); });
  connect(BNAdd, &QPushButton::clicked, this, [this] { logic_->BNAddClick(); });
  connect(BNDelete, &QPushButton::clicked, this, [this] { logic_->BNDeleteClick(); });
  connect(BNRefresh, &QPushButton::clicked, this, [this] { logic_->BNRefreshClick(); });
  connect(BNEdit, &QPushButton::clicked, this, [this] { logic_->BNEditClick(); });
  connect(BNGetSel, &QPushButton::clicked, this, [this] { logic_->BNGetSelClick(); });
  // The grid is left when the focus moves from it to another control of this window; another
  // window taking the focus (a message box, the map) leaves the edit pending.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
    // A null now, when the focus leaves the application, also leaves the edit pending.
    if (Within(old, SGVals) && !Within(now, SGVals) && now && now->window() == this)
      logic_->SGValsExit();
  });

  // RefreshList also selects row 0 when there are COGs and fills the grid with its values.
  logic_->RefreshList();
}

TCogForm::~TCogForm() {
  // The child widgets outlive the logic: nothing they report while they go reaches it.
  disconnect(qApp, nullptr, this, nullptr);
  LVCOGs->blockSignals(true);
  logic_->SetView(nullptr);
  logic_.reset();
}

void TCogForm::showEvent(QShowEvent* event) {
  PlaceAtFirstShowing(*this, *event, placed_, TMapCorner::BottomRight);
  QWidget::showEvent(event);
}

void TCogForm::ShowRows(const std::vector<TCogRow>& rows) {
  // The blocker keeps clearing and refilling from emitting itemSelectionChanged; the logic selects
  // and shows a row itself afterwards.
  const QSignalBlocker block(LVCOGs);
  LVCOGs->setUpdatesEnabled(false);
  LVCOGs->clear();
  QList<QTreeWidgetItem*> items;
  for (const TCogRow& row : rows)
    items << new QTreeWidgetItem({ToQString(row.Caption), ToQString(row.Parameters)});
  LVCOGs->addTopLevelItems(items);
  LVCOGs->setUpdatesEnabled(true);
}

void TCogForm::SetRow(int i, const TCogRow& row) {
  // An index out of range gives no item and is ignored.
  if (QTreeWidgetItem* item = LVCOGs->topLevelItem(i)) {
    item->setText(0, ToQString(row.Caption));
    item->setText(1, ToQString(row.Parameters));
  }
}

int TCogForm::RowCount() const {
  return LVCOGs->topLevelItemCount();
}

int TCogForm::SelectedRow() const {
  const QList<QTreeWidgetItem*> selected = LVCOGs->selectedItems();
  // Yields -1 when nothing is selected, which the logic takes as no COG.
  return selected.isEmpty() ? -1 : LVCOGs->indexOfTopLevelItem(selected.first());
}

void TCogForm::SelectRow(int i) {
  const QSignalBlocker block(LVCOGs);
  QTreeWidgetItem* item = LVCOGs->topLevelItem(i);
  // An out-of-range index, such as -1, clears the selection instead of selecting anything.
  if (!item) {
    LVCOGs->clearSelection();
    return;
  }
  LVCOGs->setCurrentItem(item);
  LVCOGs->scrollToItem(item);
}

void TCogForm::SetCaption(const std::string& caption) {
  setWindowTitle(ToQString(caption));
}

void TCogForm::ShowAndFocusList() {
  show();
  raise();
  activateWindow();
  LVCOGs->setFocus();
}

} // namespace mox

#include "windows/mapsettings/ToolbarForm.h"

#include "platform/QtText.h"
#include "windows/FormPos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace mox {

namespace {

// The layer list: rows are dragged only within the list, and a drop is handed to the logic,
// which reorders the layers itself; column 0 is the only one edited.
class TLayerListView : public QTreeWidget {
public:
  using QTreeWidget::QTreeWidget;
  std::function<void(int row)> OnDrop;

protected:
  void dragEnterEvent(QDragEnterEvent* event) override {
    if (event->source() != this) {
      event->ignore();
      return;
    }
    QTreeWidget::dragEnterEvent(event);
  }
  void dragMoveEvent(QDragMoveEvent* event) override {
    if (event->source() != this) {
      event->ignore();
      return;
    }
    QTreeWidget::dragMoveEvent(event);
  }
  void dropEvent(QDropEvent* event) override {
    if (event->source() != this) {
      event->ignore();
      return;
    }
    const QModelIndex at = indexAt(event->position().toPoint());
    // A copy as far as the drag knows, so it removes nothing after the rows were rebuilt.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // The rows are rebuilt once the drag has finished with them.
    const int row = at.isValid() ? at.row() : topLevelItemCount();
    QTimer::singleShot(0, this, [this, row] {
      if (OnDrop) OnDrop(row);
    });
  }
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override {
    return QTreeWidget::edit(index.siblingAtColumn(0), trigger, event);
  }
};

} // namespace

TToolbarForm::TToolbarForm(TToolbar& toolbar, QWidget* parent)
    : QWidget(parent, Qt::Tool), toolbar_(toolbar) {
  setObjectName("Toolbar");
  setWindowTitle("Map Settings");
  resize(250, 440);

  Panel2 = new QWidget(this);
  PGStuff = new QTabWidget(Panel2);
  PGStuff->addTab(MakePage("&Grid"), "&Grid");
  PGStuff->addTab(MakePage("&Texturing"), "&Texturing");
  PGStuff->addTab(MakePage("Other"), "Other");
  auto* shapes = new QWidget(PGStuff);
  auto* shapesLayout = new QVBoxLayout(shapes);
  shapesLayout->addWidget(new QLabel("New sector shape is", shapes));
  CBShapes = new QComboBox(shapes);
  CBShapes->setObjectName("CBShapes");
  shapesLayout->addWidget(CBShapes);
  shapesLayout->addStretch();
  PGStuff->addTab(shapes, "&Shapes");
  CBOnTop = new QCheckBox("Stay On Top", Panel2);
  CBOnTop->setObjectName("CBOnTop");
  BNSave = new QPushButton("&Set as default", Panel2);
  BNSave->setObjectName("BNSave");
  BNSave->setToolTip("Sets current map settings as defualt ones");
  auto* top = new QVBoxLayout(Panel2);
  top->setContentsMargins(0, 0, 0, 0);
  top->addWidget(PGStuff);
  auto* topRow = new QHBoxLayout();
  topRow->addWidget(CBOnTop);
  topRow->addStretch();
  topRow->addWidget(BNSave);
  top->addLayout(topRow);

  auto* list = new TLayerListView(this);
  LVLayers = list;
  LVLayers->setObjectName("LVLayers");
  LVLayers->setColumnCount(2);
  LVLayers->setHeaderLabels({"Layer", "Visible?"});
  LVLayers->setColumnWidth(0, 140);
  LVLayers->setRootIsDecorated(false);
  LVLayers->setItemsExpandable(false);
  LVLayers->setSelectionMode(QAbstractItemView::ExtendedSelection);
  LVLayers->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
  LVLayers->setDragEnabled(true);
  LVLayers->setAcceptDrops(true);
  LVLayers->setDropIndicatorShown(true);
  LVLayers->setDragDropMode(QAbstractItemView::DragDrop);
  LVLayers->setDefaultDropAction(Qt::MoveAction);
  list->OnDrop = [this](int row) { DropOnRow(row); };

  Panel1 = new QWidget(this);
  BNShow = new QPushButton("&Show", Panel1);
  BNShow->setObjectName("BNShow");
  BNHide = new QPushButton("&Hide", Panel1);
  BNHide->setObjectName("BNHide");
  BNDel = new QPushButton("&Delete Unused", Panel1);
  BNDel->setObjectName("BNDel");
  auto* bottom = new QHBoxLayout(Panel1);
  bottom->setContentsMargins(0, 0, 0, 0);
  bottom->addWidget(BNShow);
  bottom->addWidget(BNHide);
  bottom->addWidget(BNDel);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(Panel2);
  layout->addWidget(LVLayers, 1);
  layout->addWidget(Panel1);

  connect(CBGrid, &QCheckBox::toggled, this, [this](bool on) { toolbar_.CBGridClick(on); });
  connect(CBOnTop, &QCheckBox::toggled, this, [this](bool on) {
    TbOnTop = on;
    SetStayOnTop(*this, on);
  });
  connect(BNSave, &QPushButton::clicked, this, [this] { toolbar_.BNSaveClick(); });
  connect(BNShow, &QPushButton::clicked, this, [this] { toolbar_.BNShowClick(); });
  connect(BNHide, &QPushButton::clicked, this, [this] { toolbar_.BNHideClick(); });
  connect(BNDel, &QPushButton::clicked, this, [this] { toolbar_.BNDelClick(); });
  connect(LVLayers, &QTreeWidget::itemDoubleClicked, this, [this] { toolbar_.LVLayersDblClick(); });
  connect(LVLayers, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
    if (column == 0)
      toolbar_.LVLayersEdited(LVLayers->indexOfTopLevelItem(item), FromQString(item->text(0)),
                              Latin1Fault(item->text(0)));
  });

  // The stored placement, never smaller than the controls need.
  TFormPos pos = TBarPos;
  pos.Width = std::max(pos.Width, minimumSizeHint().width());
  pos.Height = std::max(pos.Height, 3 * Panel1->sizeHint().height() + Panel2->sizeHint().height());
  SetFormPos(*this, pos);
  placed_ = pos.Left != 0 && pos.Top != 0;
  {
    const QSignalBlocker block(CBOnTop);
    CBOnTop->setChecked(TbOnTop);
  }
  SetStayOnTop(*this, TbOnTop);

  toolbar_.SetView(this);
  toolbar_.LoadShapeList();
}

TToolbarForm::~TToolbarForm() {
  FormDestroy();
  if (toolbar_.View() == this) toolbar_.SetView(nullptr);
}

void TToolbarForm::FormDestroy() {
  if (destroyed_) return;
  destroyed_ = true;
  GetFormPos(*this, TBarPos);
  TbOnTop = IsStayOnTop(*this);
}

QWidget* TToolbarForm::MakePage(const char* page) {
  auto* w = new QWidget(PGStuff);
  auto* form = new QFormLayout(w);
  for (const TStepBoxRow& row : StepBoxTable())
    if (std::string_view(row.Page) == page) form->addRow(row.Label, MakeStepCombo(row));
  if (std::string_view(page) == "&Grid") {
    CBGrid = new QCheckBox("Snap to Grid", w);
    CBGrid->setObjectName("CBGrid");
    CBGrid->setChecked(true);
    form->addRow(CBGrid);
  }
  return w;
}

QComboBox* TToolbarForm::MakeStepCombo(const TStepBoxRow& row) {
  auto* cb = new QComboBox(PGStuff);
  cb->setObjectName(row.Name);
  cb->setEditable(true);
  cb->setInsertPolicy(QComboBox::NoInsert);
  // Typed numbers are taken as typed, never completed from the choices.
  cb->setCompleter(nullptr);
  for (const std::string& c : row.Choices)
    cb->addItem(ToQString(c));
  cb->setEditText(row.Initial);
  const TStepBox box = row.Box;
  connect(cb, &QComboBox::editTextChanged, this, [this, box] { toolbar_.StepChange(box); });
  cb->installEventFilter(this);
  steps_[static_cast<size_t>(box)] = cb;
  return cb;
}

void TToolbarForm::showEvent(QShowEvent* event) {
  PlaceBesideAtFirstShowing(*this, *event, placed_);
  QWidget::showEvent(event);
}

bool TToolbarForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut &&
      static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
    for (size_t i = 0; i < steps_.size(); ++i)
      if (watched == steps_[i]) toolbar_.StepExit(static_cast<TStepBox>(i));
  return QWidget::eventFilter(watched, event);
}

void TToolbarForm::DropOnRow(int row) {
  toolbar_.LVLayersDragDrop(row);
}

// ---- IToolbarView ----

std::string TToolbarForm::StepText(TStepBox box) const {
  return FromQString(StepCombo(box)->currentText());
}

void TToolbarForm::SetStepText(TStepBox box, const std::string& text) {
  QComboBox* cb = StepCombo(box);
  const QSignalBlocker block(cb);
  cb->setEditText(ToQString(text));
}

void TToolbarForm::SetSnapToGrid(bool checked) {
  const QSignalBlocker block(CBGrid);
  CBGrid->setChecked(checked);
}

void TToolbarForm::SetGridStepEnabled(bool enabled) {
  StepCombo(TStepBox::GridStep)->setEnabled(enabled);
}

void TToolbarForm::SetShapeNames(const std::vector<std::string>& names) {
  const QSignalBlocker block(CBShapes);
  CBShapes->clear();
  for (const std::string& n : names)
    CBShapes->addItem(ToQString(n));
}

int TToolbarForm::ShapeIndex() const {
  return CBShapes->currentIndex();
}

void TToolbarForm::SetShapeIndex(int index) {
  CBShapes->setCurrentIndex(index);
}

std::string TToolbarForm::ShapeText() const {
  return FromQString(CBShapes->currentText());
}

QTreeWidgetItem* TToolbarForm::MakeLayerItem(const TLayerRow& row) {
  auto* item = new QTreeWidgetItem({ToQString(row.Name), row.Visible ? "X" : ""});
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable |
                 Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled);
  return item;
}

void TToolbarForm::ShowLayers(const std::vector<TLayerRow>& rows) {
  const QSignalBlocker block(LVLayers);
  LVLayers->clear();
  for (const TLayerRow& row : rows)
    LVLayers->addTopLevelItem(MakeLayerItem(row));
}

void TToolbarForm::AddLayerRow(const TLayerRow& row) {
  const QSignalBlocker block(LVLayers);
  LVLayers->addTopLevelItem(MakeLayerItem(row));
}

void TToolbarForm::SetLayerMark(int row, bool visible) {
  if (QTreeWidgetItem* item = LVLayers->topLevelItem(row)) {
    const QSignalBlocker block(LVLayers);
    item->setText(1, visible ? "X" : "");
  }
}

void TToolbarForm::SetLayerName(int row, const std::string& name) {
  if (QTreeWidgetItem* item = LVLayers->topLevelItem(row)) {
    const QSignalBlocker block(LVLayers);
    item->setText(0, ToQString(name));
  }
}

std::vector<int> TToolbarForm::SelectedLayers() const {
  std::vector<int> rows;
  for (int i = 0; i < LVLayers->topLevelItemCount(); ++i)
    if (LVLayers->topLevelItem(i)->isSelected()) rows.push_back(i);
  return rows;
}

void TToolbarForm::FocusLayers() {
  LVLayers->setFocus();
}

} // namespace mox

#include "windows/common/FieldGrid.h"

#include "platform/KeyTranslate.h"
#include "platform/QtText.h"

#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

namespace mox {

namespace {

// Every move of the current cell passes here first, so the rules can refuse it before it
// happens.
class TFieldSelectionModel : public QItemSelectionModel {
public:
  TFieldSelectionModel(QAbstractItemModel* model, TFieldGrid& grid)
      : QItemSelectionModel(model, &grid), grid_(grid) {}

  void setCurrentIndex(const QModelIndex& index,
                       QItemSelectionModel::SelectionFlags command) override {
    if (index.isValid() && index != currentIndex() && !grid_.MayEnter(index.column(), index.row()))
      return;
    QItemSelectionModel::setCurrentIndex(index, command);
  }

private:
  TFieldGrid& grid_;
};

// A frameless line edit as the in-place editor; the model's text is written into it only when
// it differs, so the cursor stays where the user put it.
class TFieldDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                        const QModelIndex&) const override {
    auto* edit = new QLineEdit(parent);
    edit->setFrame(false);
    return edit;
  }
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    auto* edit = qobject_cast<QLineEdit*>(editor);
    const QString text = index.data(Qt::EditRole).toString();
    if (edit && edit->text() != text) edit->setText(text);
  }
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override {
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) model->setData(index, edit->text());
  }
};

} // namespace

TFieldGrid::TFieldGrid(QWidget* parent) : QTableWidget(parent) {
  setColumnCount(2);
  horizontalHeader()->hide();
  verticalHeader()->hide();
  horizontalHeader()->setStretchLastSection(true);
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The current cell is shown by its editor; nothing else is highlighted.
  setSelectionMode(QAbstractItemView::NoSelection);
  setTabKeyNavigation(false);
  setItemDelegate(new TFieldDelegate(this));
  QItemSelectionModel* old = selectionModel();
  setSelectionModel(new TFieldSelectionModel(model(), *this));
  delete old;
}

TFieldGrid::~TFieldGrid() {
  events_ = nullptr;
}

QTableWidgetItem* TFieldGrid::ItemAt(int col, int row) {
  if (row < 0 || col < 0 || col > 1) return nullptr;
  if (row >= rowCount()) setRowCount(row + 1);
  QTableWidgetItem* it = item(row, col);
  if (!it) {
    it = new QTableWidgetItem();
    it->setFlags(col == 0 ? Qt::ItemIsEnabled : Qt::ItemIsEnabled | Qt::ItemIsEditable);
    const bool own = ownMove_;
    ownMove_ = true;
    setItem(row, col, it);
    ownMove_ = own;
  }
  return it;
}

std::string TFieldGrid::Cell(int col, int row) const {
  const QTableWidgetItem* it = row >= 0 && row < rowCount() ? item(row, col) : nullptr;
  return it ? FromQString(it->text()) : std::string();
}

std::string TFieldGrid::CellFault(int col, int row) const {
  const QTableWidgetItem* it = row >= 0 && row < rowCount() ? item(row, col) : nullptr;
  return it ? Latin1Fault(it->text()) : std::string();
}

void TFieldGrid::SetCell(int col, int row, const std::string& text) {
  QTableWidgetItem* it = ItemAt(col, row);
  if (!it) return;
  const QString t = ToQString(text);
  it->setText(t);
  if (col == 1 && row == editorRow_ && editor_ && editor_->text() != t) editor_->setText(t);
}

void TFieldGrid::SetRowCount(int count) {
  const bool own = ownMove_;
  ownMove_ = true;
  setRowCount(count < 0 ? 0 : count);
  ownMove_ = own;
  if (editorRow_ >= rowCount()) CloseEditor();
}

void TFieldGrid::Refresh() {
  const bool own = ownMove_;
  ownMove_ = true;
  if (rowCount() > 0 && (currentRow() < 0 || currentColumn() != 1))
    setCurrentCell(currentRow() < 0 ? 0 : currentRow(), 1);
  ownMove_ = own;
  CloseEditor();
  OpenEditor();
  viewport()->update();
}

bool TFieldGrid::MayEnter(int col, int row) {
  if (ownMove_ || !events_) return true;
  return events_->GridSelectCell(col, row);
}

void TFieldGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableWidget::currentChanged(current, previous);
  CloseEditor();
  OpenEditor();
}

void TFieldGrid::OpenEditor() {
  const int row = currentRow();
  if (currentColumn() != 1 || row < 0 || row >= rowCount()) return;
  QWidget* focused = window()->focusWidget();
  const bool focus = focused == this || (focused && isAncestorOf(focused));
  QTableWidgetItem* it = ItemAt(1, row);
  openPersistentEditor(it);
  QLineEdit* edit = qobject_cast<QLineEdit*>(indexWidget(indexFromItem(it)));
  editor_ = edit;
  if (!edit) return;
  editorRow_ = row;
  edit->installEventFilter(this);
  // What is typed is the cell's text at once.
  connect(edit, &QLineEdit::textEdited, this, [this, edit, row](const QString& text) {
    if (editor_ != edit || editorRow_ != row) return;
    if (QTableWidgetItem* cell = item(row, 1)) cell->setText(text);
  });
  if (focus) edit->setFocus();
}

void TFieldGrid::CloseEditor() {
  if (editorRow_ >= 0 && editorRow_ < rowCount())
    if (QTableWidgetItem* it = item(editorRow_, 1)) {
      const bool hadFocus = editor_ && window()->focusWidget() == editor_;
      if (editor_) editor_->removeEventFilter(this);
      closePersistentEditor(it);
      if (hadFocus) setFocus();
    }
  editor_ = nullptr;
  editorRow_ = -1;
}

bool TFieldGrid::HandleKey(QKeyEvent& event) {
  uint16_t key = 0;
  TShiftState shift = 0;
  if (!events_ || !TranslateKeyEvent(event, key, shift)) return false;
  return events_->GridKeyDown(key, shift);
}

void TFieldGrid::keyPressEvent(QKeyEvent* event) {
  if (HandleKey(*event)) return;
  QTableWidget::keyPressEvent(event);
}

void TFieldGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  QTableWidget::mouseDoubleClickEvent(event);
  const QModelIndex at = indexAt(event->position().toPoint());
  if (at.isValid()) DoubleClicked(at.row());
}

bool TFieldGrid::eventFilter(QObject* watched, QEvent* event) {
  if (watched == editor_) {
    if (event->type() == QEvent::KeyPress && HandleKey(*static_cast<QKeyEvent*>(event)))
      return true;
    // A double click the rules took ends here. Passed on, it would reach this filter once more:
    // the picker it opened takes the focus from the editor, whose delegate then commits the
    // editor's text and installs itself again as a filter of the editor, in front of this one,
    // while Qt is still going through the editor's filters.
    if (event->type() == QEvent::MouseButtonDblClick && DoubleClicked(editorRow_)) return true;
  }
  return QTableWidget::eventFilter(watched, event);
}

bool TFieldGrid::DoubleClicked(int row) {
  if (!events_ || row < 0 || row >= rowCount()) return false;
  // On a label the row's value cell is entered first, as a click on the value would enter it;
  // the rules may refuse the row.
  if (currentRow() != row || currentColumn() != 1) setCurrentCell(row, 1);
  return currentRow() == row && currentColumn() == 1 && events_->GridDblClick();
}

} // namespace mox

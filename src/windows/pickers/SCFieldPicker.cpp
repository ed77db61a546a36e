/*
 * Runs a modal dialog that offers one kind of surface mode as radio buttons. PickMode rebuilds the
 * buttons from that kind's mode table on each call, checks the given mode and shows the dialog. On
 * OK it reads back the checked button's id, which AddItem set to the button's position.
 */
#include "windows/pickers/SCFieldPicker.h"

#include "platform/QtText.h"
#include "windows/pickers/DialogButtons.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace mox {

TSCFieldPicker::TSCFieldPicker(QWidget* parent) : QDialog(parent) {
  setObjectName("SCFieldPicker");
  auto* layout = new QVBoxLayout(this);
  RGItems = new QGroupBox(this);
  RGItems->setObjectName("RGItems");
  itemLayout_ = new QVBoxLayout(RGItems);
  group_ = new QButtonGroup(this);
  layout->addWidget(RGItems);

  const TOkCancel okCancel = AddOkCancelRow(this, layout);
  BNOK = okCancel.OK;
  BNCancel = okCancel.Cancel;
  layout->setSizeConstraint(QLayout::SetFixedSize);
  SetCaptions("Sector Field");
}

// On Cancel or close the limited mode comes back flagged false, so the caller keeps its value.
TPicked<int> TSCFieldPicker::PickMode(TSurfaceMode kind, int mode) {
  const TModeTable& table = ModeTable(kind);
  SetCaptions(table.Caption);
  const int limited = LimitMode(kind, mode);
  ClearItems();
  for (const char* item : table.Items)
    AddItem(item);
  SelectItem(limited);
  // OK has the focus when the dialog shows, so Enter takes the selection as it is.
  BNOK->setFocus();
  // With no item checked, an accepted pick returns -1, since QButtonGroup::checkedId gives -1
  // then.
  if (exec() == QDialog::Accepted) return {ItemIndex(), true};
  return {limited, false};
}

void TSCFieldPicker::SetCaptions(const std::string& text) {
  setWindowTitle(ToQString(text));
  RGItems->setTitle(ToQString(text));
}

void TSCFieldPicker::ClearItems() {
  // Each button leaves the group before it is deleted, so the group's ids stay those of the
  // current buttons only.
  for (QRadioButton* item : items_) {
    group_->removeButton(item);
    delete item;
  }
  items_.clear();
}

void TSCFieldPicker::AddItem(const std::string& text) {
  auto* item = new QRadioButton(ToQString(text), RGItems);
  const int index = static_cast<int>(items_.size());
  // The id given to the group equals the button's index in items_, so checkedId maps straight back
  // to the table's item.
  item->setObjectName(QString("Item%1").arg(index));
  group_->addButton(item, index);
  itemLayout_->addWidget(item);
  items_.push_back(item);
}

void TSCFieldPicker::SelectItem(int index) {
  // An exclusive group cannot clear its last check, so it stops being exclusive meanwhile.
  group_->setExclusive(false);
  for (size_t i = 0; i < items_.size(); ++i)
    items_[i]->setChecked(static_cast<int>(i) == index);
  group_->setExclusive(true);
}

int TSCFieldPicker::ItemIndex() const {
  return group_->checkedId();
}

} // namespace mox

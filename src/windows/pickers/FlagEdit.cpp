/*
 * Wraps TFlagBoxes in a modal dialog. boxes_ holds the captions, hints and check marks, and each
 * setter changes boxes_ first, then copies it onto the 32 QCheckBox widgets through ShowNames or
 * SetFlags. EditFlags names the bits by kind, checks the boxes and runs exec(). GetFlags reads the
 * widgets rather than boxes_, since only the widgets see the user's clicks.
 */
#include "windows/pickers/FlagEdit.h"

#include "platform/QtText.h"
#include "windows/pickers/DialogButtons.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace mox {

TFlagEdit::TFlagEdit(QWidget* parent) : QDialog(parent) {
  setObjectName("FlagEdit");
  setWindowTitle("Flag Editor");
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout();
  grid->setHorizontalSpacing(16);
  grid->setVerticalSpacing(2);
  // kRows is 16, so bit i goes to row i % 16 and column i / 16: bit 17 lands in row 1 of the right
  // column.
  constexpr int kRows = TFlagBoxes::kBits / 2;
  for (int i = 0; i < TFlagBoxes::kBits; ++i) {
    auto* box = new QCheckBox(this);
    box->setObjectName(QString("Bit%1").arg(i));
    grid->addWidget(box, i % kRows, i / kRows);
    Bits[static_cast<size_t>(i)] = box;
  }
  layout->addLayout(grid);

  const TOkCancel okCancel = AddOkCancelRow(this, layout);
  BNOK = okCancel.OK;
  BNCancel = okCancel.Cancel;
  // The margins on the right and at the bottom equal those on the left and at the top.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // Until a kind is named, every box shows the caption of an unnamed bit.
  ResetCaptions();
}

TPicked<int32_t> TFlagEdit::EditFlags(TFlagKind kind, int32_t flags) {
  boxes_.NameFlags(kind);
  ShowNames();
  SetFlags(flags);
  // Cancel, or closing the window, returns the given flags untouched with Accepted false, whatever
  // boxes were clicked.
  if (exec() == QDialog::Accepted) return {GetFlags(), true};
  return {flags, false};
}

void TFlagEdit::ResetCaptions() {
  boxes_.ResetCaptions();
  ShowNames();
}

void TFlagEdit::SetFlagName(int bit, const std::string& caption, const std::string& hint) {
  boxes_.SetFlagName(bit, caption, hint);
  ShowNames();
}

void TFlagEdit::SetFlagCaption(int bit, const std::string& caption) {
  boxes_.SetFlagCaption(bit, caption);
  ShowNames();
}

void TFlagEdit::SetFlags(int32_t flags) {
  boxes_.SetFlags(flags);
  for (int i = 0; i < TFlagBoxes::kBits; ++i)
    Bits[static_cast<size_t>(i)]->setChecked(boxes_.Checked[static_cast<size_t>(i)]);
}

int32_t TFlagEdit::GetFlags() const {
  TFlagBoxes read;
  for (int i = 0; i < TFlagBoxes::kBits; ++i)
    read.Checked[static_cast<size_t>(i)] = Bits[static_cast<size_t>(i)]->isChecked();
  return read.GetFlags();
}

void TFlagEdit::ShowNames() {
  for (int i = 0; i < TFlagBoxes::kBits; ++i) {
    QCheckBox* box = Bits[static_cast<size_t>(i)];
    box->setText(ToQString(boxes_.Captions[static_cast<size_t>(i)]));
    box->setToolTip(ToQString(boxes_.Hints[static_cast<size_t>(i)]));
  }
}

} // namespace mox

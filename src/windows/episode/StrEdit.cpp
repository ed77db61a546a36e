/*
 * Runs the "Strings" dialog over a COG string table. EditStrings fills the list with one line per
 * entry, selects the first and runs the dialog modally while strings_ points at the table, then
 * clears the pointer. The list's rows stay index-aligned with the table's entries, so each handler
 * makes its change to both at the same row. A click copies the row's key and text into the edits,
 * Delete takes selected rows and their entries out together, and Add/Update inserts or relabels
 * the row that AddString reports. Every handler returns early while strings_ is null.
 */
#include "windows/episode/StrEdit.h"

#include "level/base/Messages.h"
#include "level/base/TextUtils.h"
#include "level/formats/episode/CogStrings.h"
#include "level/formats/episode/EpisodeTexts.h"
#include "platform/QtText.h"
#include "windows/common/NamedControls.h"
#include "windows/episode/EpisodeEditor.h"
#include "windows/episode/TypedText.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace mox {

TStrEdit::TStrEdit(QWidget* parent) : QDialog(parent) {
  setObjectName("StrEdit");
  setWindowTitle("Strings");
  resize(520, 360);

  LBStrs = NamedControl<QListWidget>(this, "LBStrs");
  // Extended selection lets Delete remove several lines at once, while the edits always show the
  // current row.
  LBStrs->setSelectionMode(QAbstractItemView::ExtendedSelection);
  EBKey = NamedControl<QLineEdit>(this, "EBKey");
  EBStr = NamedControl<QLineEdit>(this, "EBStr");
  BNDelete = DialogButton(this, "BNDelete", "&Delete");
  BNAddUpdate = DialogButton(this, "BNAddUpdate", "&Add/Update");

  auto* fields = new QFormLayout();
  auto* keyLabel = new QLabel("&Key", this);
  keyLabel->setBuddy(EBKey);
  auto* strLabel = new QLabel("&String", this);
  strLabel->setBuddy(EBStr);
  fields->addRow(keyLabel, EBKey);
  fields->addRow(strLabel, EBStr);
  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  buttons->addWidget(BNAddUpdate);
  buttons->addWidget(BNDelete);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(LBStrs, 1);
  layout->addLayout(fields);
  layout->addLayout(buttons);

  // Both signals are needed: currentRowChanged follows keyboard moves, and itemClicked catches a
  // click on the row that is already current, where currentRowChanged does not fire.
  connect(LBStrs, &QListWidget::currentRowChanged, this, [this] { LBStrsClick(); });
  connect(LBStrs, &QListWidget::itemClicked, this, [this] { LBStrsClick(); });
  connect(BNDelete, &QPushButton::clicked, this, [this] { BNDeleteClick(); });
  connect(BNAddUpdate, &QPushButton::clicked, this, [this] { BNAddUpdateClick(); });
}

// For key "A" and text "b" the line reads "A: b"; Add/Update uses the same text when it inserts or
// relabels a row.
QString TStrEdit::Line(int i) const {
  return ToQString(strings_->Key(i) + ": " + strings_->Text(i));
}

void TStrEdit::EditStrings(TCOGStrings& strings) {
  strings_ = &strings;
  LBStrs->clear();
  for (int i = 0; i < strings.Count(); ++i)
    LBStrs->addItem(Line(i));
  EBKey->clear();
  EBStr->clear();
  // With an empty table nothing is selected and both edits stay empty.
  if (strings.Count() > 0) SelectOnly(0);
  exec();
  // Cleared once exec returns, so that no handler reaches the table after the dialog has closed.
  strings_ = nullptr;
}

void TStrEdit::SelectOnly(int row) {
  // The earlier selection is cleared first because extended selection would otherwise keep it.
  // LBStrsClick is called directly because setCurrentRow on the row that is already current emits
  // no currentRowChanged.
  LBStrs->clearSelection();
  LBStrs->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
  LBStrsClick();
}

void TStrEdit::LBStrsClick() {
  const int row = LBStrs->currentRow();
  // Guards against row -1 (no current row) and against a row past the table's end.
  if (!strings_ || row < 0 || row >= strings_->Count()) return;
  EBKey->setText(ToQString(strings_->Key(row)));
  EBStr->setText(ToQString(strings_->Text(row)));
}

void TStrEdit::BNDeleteClick() {
  if (!strings_) return;
  // Going from the last row up means taking a row out never shifts a row still to be checked, and
  // each row index is still the index of its entry. With rows 1 and 3 selected, row 3 goes first,
  // then row 1.
  for (int row = LBStrs->count() - 1; row >= 0; --row) {
    if (!LBStrs->item(row)->isSelected()) continue;
    delete LBStrs->takeItem(row);
    strings_->Delete(row);
  }
}

void TStrEdit::BNAddUpdateClick() {
  // The file's reader trims a key, so it is kept without blanks at its ends.
  const std::string key(TrimBlanks(FromQString(EBKey->text())));
  // A key that is empty after trimming is ignored without a message.
  if (!strings_ || key.empty()) return;
  const std::string text = FromQString(EBStr->text());
  // The file keeps keys and strings between double quotes; a refused one stays in its edit.
  if (RefusedTyped({Latin1Refusal("The key", EBKey->text()),
                    Latin1Refusal("The string", EBStr->text()),
                    TextRefusal("The key", CogStringFault(key, ""), "cogstrings.uni"),
                    TextRefusal("The string", CogStringFault(text, key), "cogstrings.uni")},
                   "Strings"))
    return;
  const int before = strings_->Count();
  const int row = strings_->AddString(key, text);
  // A grown count means AddString made a new entry at `row`, so a line is inserted there. For keys
  // "A" and "C", adding "B" returns row 1 and the count goes from 2 to 3. An unchanged count means
  // the existing key's line only gets the new text.
  if (strings_->Count() > before)
    LBStrs->insertItem(row, Line(row));
  else
    LBStrs->item(row)->setText(Line(row));
  SelectOnly(row);
}

} // namespace mox

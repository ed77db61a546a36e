/*
 * Builds the frame the find dialogs share and runs it. The constructor lays out an empty grid for
 * the rows, the result group, the multiselection box and the buttons; subclasses fill the grid
 * through the Add*Row calls, each creating a row's widgets in AddRow and binding a TQueryField to
 * one condition. Find orders the tab stops, shows the dialog modally and, only when Find is
 * pressed, calls the subclass's Search with the chosen result mode. The picker factories wrap the
 * Pickers() dialogs as functions from the edit's text to its new text.
 */
#include "windows/find/FindForm.h"

#include "level/base/TextUtils.h"
#include "platform/Help.h"
#include "platform/QtText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace mox {

TFindForm::TFindForm(TMoxMain& main, QWidget* parent, const char* name, const char* caption,
                     const char* helpTopic)
    : QDialog(parent), main_(main) {
  setObjectName(name);
  setWindowTitle(caption);

  rows_ = new QGridLayout();
  rows_->setHorizontalSpacing(6);
  rows_->setVerticalSpacing(4);
  // Columns are label, operator, value and picker; only the value column takes extra width.
  rows_->setColumnStretch(2, 1);

  auto* results = new QGroupBox("&Query Result(s) will be", this);
  results->setObjectName("RGResult");
  RBAdd = new QRadioButton("&Added to multiselection", results);
  RBAdd->setObjectName("RBAdd");
  RBSubtract = new QRadioButton("&Subtracted from multiselection", results);
  RBSubtract->setObjectName("RBSubtract");
  RBFocus = new QRadioButton("F&ocused in the editor", results);
  RBFocus->setObjectName("RBFocus");
  RBFocus->setChecked(true);
  auto* resultLayout = new QVBoxLayout(results);
  for (QRadioButton* rb : {RBAdd, RBSubtract, RBFocus})
    resultLayout->addWidget(rb);

  // The search runs over the whole level whether or not this is checked.
  CBSelOnly = new QCheckBox("&Search multiselection only", this);
  CBSelOnly->setObjectName("CBSelOnly");

  BNFind = new QPushButton("&Find", this);
  BNFind->setObjectName("BNFind");
  // As the default button, Find answers Enter pressed in the dialog's edits.
  BNFind->setDefault(true);
  BNCancel = new QPushButton("&Cancel", this);
  BNCancel->setObjectName("BNCancel");
  SBHelp = new QToolButton(this);
  SBHelp->setObjectName("SBHelp");
  SBHelp->setText("?");
  SBHelp->setToolTip("Help");

  auto* left = new QVBoxLayout();
  left->addLayout(rows_);
  left->addWidget(results);
  left->addWidget(CBSelOnly);
  auto* right = new QVBoxLayout();
  right->addWidget(BNFind);
  right->addWidget(BNCancel);
  right->addStretch(1);
  right->addWidget(SBHelp, 0, Qt::AlignRight);
  auto* layout = new QHBoxLayout(this);
  layout->addLayout(left, 1);
  layout->addLayout(right);
  // The margins on the right and at the bottom equal the one at the top.
  const int margin = layout->contentsMargins().top();
  layout->setContentsMargins(margin, margin, margin, margin);
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(BNFind, &QPushButton::clicked, this, &QDialog::accept);
  connect(BNCancel, &QPushButton::clicked, this, &QDialog::reject);
  // Copied so the lambda owns the topic text instead of keeping the caller's pointer.
  const std::string topic = helpTopic;
  connect(SBHelp, &QToolButton::clicked, this, [topic] { ShowHelpTopic(topic); });
}

TFindForm::~TFindForm() = default;

bool TFindForm::Find() {
  // The rows come first in the tab order, the focus on the first operator.
  QWidget* previous = nullptr;
  // Skips absent widgets, such as the picker of a row without one, and links each present widget
  // after the one before.
  const auto chain = [&previous](QWidget* w) {
    if (!w) return;
    if (previous) QWidget::setTabOrder(previous, w);
    previous = w;
  };
  for (const auto& row : rowList_) {
    chain(row->CB);
    chain(row->EB);
    chain(row->Pick);
  }
  for (QWidget* w : std::initializer_list<QWidget*>{RBAdd, RBSubtract, RBFocus, CBSelOnly, BNFind,
                                                    BNCancel, SBHelp})
    chain(w);
  if (!rowList_.empty()) rowList_.front()->CB->setFocus();
  // QDialog::exec is named explicitly because the overridden exec calls Find and would recurse;
  // Cancel, closing or Escape return false here without searching.
  if (QDialog::exec() != QDialog::Accepted) return false;
  return Search(ResultMode());
}

int TFindForm::exec() {
  // Rejected also follows a Find whose Search reported no match, since Find then returns false.
  return Find() ? QDialog::Accepted : QDialog::Rejected;
}

TFindResult TFindForm::ResultMode() const {
  // Falls back to Focus when neither Add nor Subtract is checked.
  if (RBAdd->isChecked()) return TFindResult::Add;
  if (RBSubtract->isChecked()) return TFindResult::Subtract;
  return TFindResult::Focus;
}

const TFindForm::TRow* TFindForm::Row(const std::string& key) const {
  // Linear search by key; with a duplicate key the earlier row wins, and an unknown key gives
  // nullptr.
  for (const auto& row : rowList_)
    if (row->Key == key) return row.get();
  return nullptr;
}

TFindForm::TRow& TFindForm::AddRow(const char* key, const char* label, TPick pick) {
  auto row = std::make_unique<TRow>();
  row->Key = key;
  const QString name = ToQString(key);
  row->CB = new QComboBox(this);
  row->CB->setObjectName("CB" + name);
  row->EB = new QLineEdit(this);
  row->EB->setObjectName("EB" + name);
  row->Label = new QLabel(label, this);
  row->Label->setObjectName("LB" + name);
  row->Label->setBuddy(row->CB);
  const int line = rows_->rowCount();
  rows_->addWidget(row->Label, line, 0);
  rows_->addWidget(row->CB, line, 1);
  rows_->addWidget(row->EB, line, 2);
  if (pick) {
    row->Pick = new QToolButton(this);
    row->Pick->setObjectName("BN" + name);
    row->Pick->setText("...");
    rows_->addWidget(row->Pick, line, 3);
    // The picked text goes into the edit and through its change handler, also when it is the
    // text the edit already holds.
    connect(row->Pick, &QToolButton::clicked, this, [r = row.get(), pick = std::move(pick)] {
      // r stays valid as rowList_ grows, since the vector moves only the unique_ptr, and r->Field
      // is set by the Add*Row call before any click can come.
      const std::optional<std::string> picked = pick(FromQString(r->EB->text()));
      // A cancelled pick leaves the edit and the condition as they were.
      if (!picked) return;
      // setText with the edit's current text emits no textChanged, so the handler is called
      // directly to run it anyway.
      if (ToQString(*picked) == r->EB->text())
        r->Field->EBChangeHandler();
      else
        r->EB->setText(ToQString(*picked));
    });
  }
  rowList_.push_back(std::move(row));
  // The reference lets the typed Add*Row set the row's Field after the row is stored.
  return *rowList_.back();
}

void TFindForm::AddIntRow(const char* key, const char* label, TIntCondition& c, TPick pick) {
  TRow& row = AddRow(key, label, std::move(pick));
  // The field fills the combo with the integer operator entries and writes into c, a member of the
  // dialog's Info, on each change of the combo or the edit.
  row.Field = TQueryField::CreateInt(row.CB, c, row.EB);
}

void TFindForm::AddTextRow(const char* key, const char* label, TTextCondition& c, TPick pick) {
  TRow& row = AddRow(key, label, std::move(pick));
  row.Field = TQueryField::CreateStr(row.CB, c, row.EB);
}

void TFindForm::AddDoubleRow(const char* key, const char* label, TDoubleCondition& c) {
  // Double rows get no picker: the empty TPick makes AddRow skip the button.
  TRow& row = AddRow(key, label, {});
  row.Field = TQueryField::CreateDouble(row.CB, c, row.EB);
}

void TFindForm::AddFlagsRow(const char* key, const char* label, TFlagsCondition& c, TPick pick) {
  TRow& row = AddRow(key, label, std::move(pick));
  row.Field = TQueryField::CreateFlags(row.CB, c, row.EB);
}

namespace {
// The edit's text as a decimal number; 0 when it is none.
uint32_t DwordOf(const std::string& text) {
  uint32_t v = 0;
  // An empty or non-decimal edit starts the picker at 0.
  return ValDword(text, v) ? v : 0;
}
} // namespace

TFindForm::TPick TFindForm::FlagsPick(TFlagKind kind) {
  return [kind](const std::string& text) -> std::optional<std::string> {
    // The decimal text passes to the flag editor as int32_t and the result comes back as unsigned
    // decimal text, which the edit's handler then reads as flags.
    const TPicked<int32_t> picked = Pickers().EditFlags(kind, static_cast<int32_t>(DwordOf(text)));
    if (!picked.Accepted) return std::nullopt;
    return DwordToStr(static_cast<uint32_t>(picked.Value));
  };
}

TFindForm::TPick TFindForm::ModePick(TSurfaceMode kind) {
  return [kind](const std::string& text) -> std::optional<std::string> {
    const TPicked<int> picked = Pickers().PickMode(kind, static_cast<int>(DwordOf(text)));
    if (!picked.Accepted) return std::nullopt;
    return DwordToStr(static_cast<uint32_t>(picked.Value));
  };
}

TFindForm::TPick TFindForm::ResourcePick(TResKind kind) {
  return [kind](const std::string& text) -> std::optional<std::string> {
    TPicked<std::string> picked = Pickers().PickResource(kind, text);
    if (!picked.Accepted) return std::nullopt;
    return std::move(picked.Value);
  };
}

} // namespace mox

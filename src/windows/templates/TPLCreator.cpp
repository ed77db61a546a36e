/*
 * A Qt form for TTemplateCreator. The constructor builds the controls and their layout and wires
 * each button to a command of the logic. Every command runs through Run, which copies the controls
 * into the logic's fields, runs the command and shows the fields again. exec starts the logic
 * before the dialog shows. Save and every way of closing go through accept and reject, which read
 * the fields first and let the logic decide whether the window closes.
 */
#include "windows/templates/TPLCreator.h"

#include "platform/QtText.h"
#include "windows/common/NamedControls.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace mox {

TTPLCreator::TTPLCreator(QWidget* parent) : QDialog(parent) {
  setObjectName("TPLCreator");
  setWindowTitle("Quick&Dirty Template creator");

  const auto edit = [this](const char* name) { return NamedControl<QLineEdit>(this, name); };
  const auto button = [this](const char* name, const char* caption) {
    return DialogButton(this, name, caption);
  };
  EBTPL = edit("EBTPL");
  BNTPL = button("BNTPL", "...");
  BNUpdate = button("BNUpdate", ">>");
  BNUpdate->setToolTip("Load Values from template");
  EBParent = edit("EBParent");
  EBParent->setReadOnly(true);
  BNParent = button("BNParent", "...");
  EBDesc = edit("EBDesc");
  EBBBox = edit("EBBBox");
  MMFields = new QPlainTextEdit(this);
  MMFields->setObjectName("MMFields");
  MMFields->setLineWrapMode(QPlainTextEdit::NoWrap);
  BN3DO = button("BN3DO", "&3DO");
  BNAI = button("BNAI", "&AI");
  BNSND = button("BNSND", "&SND");
  BNPUP = button("BNPUP", "&PUP");
  BNCOG = button("BNCOG", "&COG");
  BNSave = button("BNSave", "&Save");
  BNCancel = button("BNCancel", "&Cancel");
  for (QPushButton* small : {BNTPL, BNUpdate, BNParent})
    small->setMaximumWidth(32);

  auto* tpl = new QHBoxLayout();
  tpl->addWidget(EBTPL, 1);
  tpl->addWidget(BNTPL);
  tpl->addWidget(BNUpdate);
  auto* parentRow = new QHBoxLayout();
  parentRow->addWidget(EBParent, 1);
  parentRow->addWidget(BNParent);
  auto* form = new QFormLayout();
  // The label's buddy is always the edit, even when the row holds a layout. A mnemonic such as
  // "&Bounding Box" therefore moves focus to the edit rather than to a button.
  const auto row = [this, form](const char* text, QWidget* buddy, QLayout* field) {
    auto* l = new QLabel(text, this);
    l->setBuddy(buddy);
    if (field)
      form->addRow(l, field);
    else
      form->addRow(l, buddy);
  };
  row("Template", EBTPL, tpl);
  row("Parent:", EBParent, parentRow);
  row("Description", EBDesc, nullptr);
  row("&Bounding Box", EBBBox, nullptr);
  auto* pickers = new QVBoxLayout();
  for (QPushButton* b : {BN3DO, BNAI, BNSND, BNPUP, BNCOG})
    pickers->addWidget(b);
  pickers->addStretch(1);
  auto* fields = new QHBoxLayout();
  fields->addWidget(MMFields, 1);
  fields->addLayout(pickers);
  auto* closing = new QHBoxLayout();
  closing->addStretch(1);
  closing->addWidget(BNSave);
  closing->addWidget(BNCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addLayout(fields, 1);
  layout->addLayout(closing);
  resize(520, 420);

  // Only the user's edits reach this: ShowFields blocks this signal while it sets the text.
  connect(MMFields, &QPlainTextEdit::textChanged, this, [this] { logic_.Modified = true; });
  // Through Run, the logic sees what is currently typed, and whatever the command changes appears
  // in the controls afterwards.
  connect(BNTPL, &QPushButton::clicked, this, [this] { Run([this] { logic_.PickTemplate(); }); });
  connect(BNParent, &QPushButton::clicked, this, [this] { Run([this] { logic_.PickParent(); }); });
  connect(BNUpdate, &QPushButton::clicked, this, [this] { Run([this] { logic_.LoadValues(); }); });
  connect(BN3DO, &QPushButton::clicked, this, [this] { Run([this] { logic_.Pick3DO(); }); });
  const std::pair<QPushButton*, TResKind> fieldPickers[] = {
      {BNAI, TResKind::AI}, {BNSND, TResKind::SND}, {BNPUP, TResKind::PUP}, {BNCOG, TResKind::COG}};
  for (const auto& [b, kind] : fieldPickers)
    connect(b, &QPushButton::clicked, this,
            [this, kind = kind] { Run([this, kind] { logic_.PickField(kind); }); });
  // These are the overridden slots, so Save closes only when the logic's Save succeeds.
  connect(BNSave, &QPushButton::clicked, this, &TTPLCreator::accept);
  connect(BNCancel, &QPushButton::clicked, this, &TTPLCreator::reject);
}

int TTPLCreator::exec() {
  // When the logic cannot start, the dialog is never shown. ShowFields runs before QDialog::exec,
  // so the window opens with the logic's initial values.
  if (!logic_.Start()) return QDialog::Rejected;
  ShowFields();
  EBTPL->setFocus();
  return QDialog::exec();
}

void TTPLCreator::accept() {
  ReadFields();
  if (logic_.Save()) QDialog::accept();
}

void TTPLCreator::reject() {
  // Fields are read before asking, so the logic's check sees the latest typed values. Escape and
  // the window's close button land here too.
  ReadFields();
  if (logic_.ConfirmDiscard()) QDialog::reject();
}

void TTPLCreator::ReadFields() {
  // The library's text is Latin-1: a field with any other character is told, not saved with '?'.
  logic_.TextFaults.clear();
  const std::pair<const char*, QString> typed[] = {{"template name", EBTPL->text()},
                                                   {"description", EBDesc->text()},
                                                   {"bounding box", EBBBox->text()},
                                                   {"parameter text", MMFields->toPlainText()}};
  for (const auto& [field, text] : typed)
    if (const std::string fault = Latin1Fault(text); !fault.empty())
      logic_.TextFaults.push_back(std::string(field) + " " + fault);
  // The fields are copied even when faults were found; the logic's commands see them in
  // TextFaults.
  logic_.Name = FromQString(EBTPL->text());
  logic_.Parent = FromQString(EBParent->text());
  logic_.Desc = FromQString(EBDesc->text());
  logic_.BoxText = FromQString(EBBBox->text());
  logic_.Lines.clear();
  const QString text = MMFields->toPlainText();
  // Empty text gives no lines, not one empty line. "a\nb" gives two lines; "a\n" gives "a" and "".
  if (!text.isEmpty())
    for (const QString& line : text.split('\n'))
      logic_.Lines.push_back(FromQString(line));
}

void TTPLCreator::ShowFields() {
  EBTPL->setText(ToQString(logic_.Name));
  EBParent->setText(ToQString(logic_.Parent));
  EBDesc->setText(ToQString(logic_.Desc));
  EBBBox->setText(ToQString(logic_.BoxText));
  QStringList lines;
  for (const std::string& line : logic_.Lines)
    lines << ToQString(line);
  // Joined with '\n' as ReadFields splits it, so showing and reading back keeps the same lines.
  const QString text = lines.join('\n');
  // Only an edit of the user's marks the parameters changed; the logic keeps its own mark.
  if (text != MMFields->toPlainText()) {
    // Text that is already shown is not set again. This keeps the user's cursor and undo history,
    // which setPlainText would reset.
    const QSignalBlocker block(MMFields);
    MMFields->setPlainText(text);
  }
}

} // namespace mox

/*
 * Builds the Level Header form: one line edit per entry of LevelHeaderFields, each wrapped in a
 * value input, plus the master colormap edit and its picker button. EditLevelHeader fills the form
 * from the level through TLevelHeaderEdit::Fill and runs the modal loop. It then hands the texts
 * to Store and reports each refusal as an error message. exec routes the menu's call through
 * EditLevelHeader, so that method's boolean becomes the dialog result.
 */
#include "windows/levelheader/LHEdit.h"

#include "editor/main/MoxMain.h"
#include "level/base/Messages.h"
#include "level/model/Level.h"
#include "platform/QtText.h"
#include "windows/common/FiniteFloat.h"
#include "windows/common/ValInputControls.h"
#include "windows/pickers/Pickers.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace mox {

TLHEdit::TLHEdit(TMoxMain& main, QWidget* parent) : QDialog(parent), main_(main) {
  setObjectName("LHEdit");
  setWindowTitle("Level Header");

  EBCMP = new QLineEdit(this);
  EBCMP->setObjectName("EBCMP");
  EBCMP->setToolTip("Master level palette");
  BNCMP = new QPushButton("...", this);
  BNCMP->setObjectName("BNCMP");
  BNCMP->setAutoDefault(false);
  BNCMP->setMaximumWidth(32);

  auto* grid = new QGridLayout;
  // row starts at -1 so the first label lands on row 0. column goes back to 1 on each label, so
  // unlabelled edits fill columns 2, 3 and onward of the same row.
  int row = -1;
  int column = 1;
  const auto label = [&](const char* caption, QWidget* buddy) {
    ++row;
    column = 1;
    auto* l = new QLabel(caption, this);
    l->setBuddy(buddy);
    grid->addWidget(l, row, 0);
  };
  const std::vector<TLevelHeaderField>& fields = LevelHeaderFields();
  for (size_t i = 0; i < fields.size(); ++i) {
    const TLevelHeaderField& f = fields[i];
    // The master colormap stands between the distances and the pixels per unit, the last field.
    if (i + 1 == fields.size()) {
      // This row is added before the last field's own label, so the last field starts the row
      // after it.
      label("&Master CMP:", EBCMP);
      grid->addWidget(EBCMP, row, 1, 1, 3);
      grid->addWidget(BNCMP, row, 4);
    }
    auto* edit = new QLineEdit(this);
    edit->setObjectName(f.Name);
    edit->setMaximumWidth(80);
    if (*f.Hint) edit->setToolTip(f.Hint);
    // A field without a label of its own stands beside the one before it.
    if (*f.Label) label(f.Label, edit);
    // E.g. "&Offsets:" puts EBSkyOffsX at column 1, and the unlabelled EBSkyOffsY follows at
    // column 2.
    grid->addWidget(edit, row, column++);
    Numbers.push_back(edit);
  }

  BNOK = new QPushButton("&OK", this);
  BNOK->setObjectName("BNOK");
  BNOK->setDefault(true);
  BNCancel = new QPushButton("&Cancel", this);
  BNCancel->setObjectName("BNCancel");
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(BNOK);
  buttons->addWidget(BNCancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addStretch(1);
  layout->addLayout(buttons);

  // The inputs are made only after every edit exists, one per edit in the same order, so
  // inputs_[i] belongs to fields[i] and Store can match texts to fields by index.
  for (QLineEdit* edit : Numbers)
    inputs_.push_back(CreateForEdit(*edit));

  connect(BNCMP, &QPushButton::clicked, this, &TLHEdit::BNCMPClick);
  connect(BNOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(BNCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TLHEdit::~TLHEdit() = default;

bool TLHEdit::EditLevelHeader() {
  if (!Level) return false;
  // The inputs show what Fill gives (FloatToStr6), so a field left alone is told apart.
  const TLevelHeaderTexts shown = logic_.Fill(*Level);
  const std::vector<TLevelHeaderField>& fields = LevelHeaderFields();
  // Store treats a field as left alone only when its input's GetS returns exactly Fill's text for
  // it.
  for (size_t i = 0; i < inputs_.size() && i < fields.size(); ++i)
    SetAsFiniteFloat(*inputs_[i], fields[i].Value(*Level));
  EBCMP->setText(ToQString(shown.MasterCMP));
  (Numbers.empty() ? EBCMP : Numbers.front())->setFocus();
  // Level is tested again after the dialog closes; without one nothing is stored and the result is
  // false.
  if (QDialog::exec() != QDialog::Accepted || !Level) return false;

  TLevelHeaderTexts texts;
  for (const std::unique_ptr<TValInput>& input : inputs_)
    texts.Numbers.push_back(input->GetS());
  texts.MasterCMP = FromQString(EBCMP->text());
  // The fault is worked out from the typed Qt text, beside its converted string, so Store can
  // refuse a name that did not convert whole.
  texts.MasterCMPFault = Latin1Fault(EBCMP->text());
  const TLevelHeaderStore stored = logic_.Store(*Level, texts);
  // LevelChanged is called once, however many values changed. The refusals are then each reported
  // as their own error message.
  if (stored.Changed) main_.LevelChanged();
  for (const std::string& refused : stored.Refused)
    PanMessage(mkError, refused);
  // Only a colormap name change makes the result true; other changed values do not.
  return stored.CMPChanged;
}

int TLHEdit::exec() {
  return EditLevelHeader() ? QDialog::Accepted : QDialog::Rejected;
}

void TLHEdit::BNCMPClick() {
  const TPicked<std::string> picked =
      Pickers().PickResource(TResKind::CMP, FromQString(EBCMP->text()));
  EBCMP->setText(ToQString(picked.Value));
}

} // namespace mox

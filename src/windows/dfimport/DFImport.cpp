/*
 * TDFImport is a modal dialog for the DF import options: a texture choice made with a radio button
 * group, and a scaling factor typed into a float-only validated input. Proceed passes the checked
 * button's id and the raw scale text to options_, which decides whether the dialog may close.
 * Execute loads the controls from options_, runs the dialog, and copies the values out only when
 * it is accepted.
 */
#include "windows/dfimport/DFImport.h"

#include "windows/common/ValInput.h"
#include "windows/common/ValInputControls.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace mox {

TDFImport::TDFImport(QWidget* parent) : QDialog(parent) {
  setObjectName("DFImport");
  setWindowTitle("DF Import");
  auto* layout = new QVBoxLayout(this);

  RGTX = new QGroupBox("Textures", this);
  RGTX->setObjectName("RGTX");
  auto* choices = new QVBoxLayout(RGTX);
  group_ = new QButtonGroup(this);
  RBDefault = new QRadioButton("Set to DFLT.MAT", RGTX);
  RBKeep = new QRadioButton("Keep Texture names", RGTX);
  // The button ids are TDFImportOptions' mode constants, so checkedId() is the mode itself.
  group_->addButton(RBDefault, TDFImportOptions::kSetToDefault);
  group_->addButton(RBKeep, TDFImportOptions::kKeepNames);
  choices->addWidget(RBDefault);
  choices->addWidget(RBKeep);
  RBDefault->setChecked(true);
  layout->addWidget(RGTX);

  auto* form = new QFormLayout();
  EBScale = new QLineEdit(this);
  EBScale->setObjectName("EBScale");
  form->addRow("Scaling factor", EBScale);
  layout->addLayout(form);
  // The input wraps EBScale, which must already exist; SetAsFloat makes it float-only and lets it
  // take a typed comma as the point.
  scale_ = CreateForEdit(*EBScale);
  scale_->SetAsFloat(TDFImportOptions::kDefaultScale);

  BNProceed = new QPushButton("&Proceed", this);
  BNProceed->setObjectName("BNProceed");
  BNProceed->setDefault(true);
  BNCancel = new QPushButton("&Cancel", this);
  BNCancel->setObjectName("BNCancel");
  connect(BNProceed, &QPushButton::clicked, this, [this] { ProceedClick(); });
  connect(BNCancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* row = new QHBoxLayout();
  row->addStretch(1);
  row->addWidget(BNProceed);
  row->addWidget(BNCancel);
  layout->addLayout(row);
  // The window takes the size of what it holds.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}

TDFImport::~TDFImport() = default;

// Only the text is passed on; options_ judges it, and the dialog closes only when it accepts.
void TDFImport::ProceedClick() {
  // A refused scaling factor keeps the dialog open on it.
  if (options_.Proceed(group_->checkedId(), scale_->GetS())) {
    accept();
  } else {
    EBScale->setFocus();
    EBScale->selectAll();
  }
}

// The controls are reloaded from options_ on every call, so edits left behind by a cancelled run
// are overwritten. The output parameters are written only on acceptance.
bool TDFImport::Execute(int& textureMode, double& scale) {
  (options_.TextureMode == TDFImportOptions::kKeepNames ? RBKeep : RBDefault)->setChecked(true);
  scale_->SetAsFloat(options_.Scale);
  // With focus on Proceed, Enter accepts at once.
  BNProceed->setFocus();
  if (exec() != QDialog::Accepted) return false;
  textureMode = options_.TextureMode;
  scale = options_.Scale;
  return true;
}

} // namespace mox

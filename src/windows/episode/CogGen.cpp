/*
 * Runs the master COG generator over a string table the caller lends it. MakeMasterCOG fills the
 * goal list from the table under GoalBase and runs the window modally. Insert, Delete and Update
 * change only the list widget, each after GoalRefused has checked the typed goal, and clicking a
 * goal copies it into the edit box. Generate goes through accept, which writes the COG from
 * Options() and only then copies the listed goals back into the table.
 */
#include "windows/episode/CogGen.h"

#include "level/base/Messages.h"
#include "level/formats/episode/CogStrings.h"
#include "level/formats/episode/EpisodeTexts.h"
#include "platform/QtText.h"
#include "windows/common/NamedControls.h"
#include "windows/episode/EpisodeEditor.h"
#include "windows/episode/TypedText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>
#include <vector>

namespace mox {

TCogGen::TCogGen(QWidget* parent) : QDialog(parent) {
  setObjectName("CogGen");
  setWindowTitle("COG generator");

  LBGoals = NamedControl<QListWidget>(this, "LBGoals");
  EBGoal = NamedControl<QLineEdit>(this, "EBGoal");
  const auto button = [this](const char* name, const char* caption) {
    return DialogButton(this, name, caption);
  };
  BNAdd = button("BNAdd", "&Insert");
  BNDelete = button("BNDelete", "&Delete");
  BNUpdate = button("BNUpdate", "&Update");
  const auto box = [this](const char* name, const char* caption) {
    return NamedControl<QCheckBox>(this, name, QString(caption));
  };
  CBBriar = box("CBBriar", "Briar Pistol");
  // Only the Briar Pistol starts checked; later runs keep whatever the user left.
  CBBriar->setChecked(true);
  CBRifle = box("CBRifle", "ST Rifle");
  CBBow = box("CBBow", "Crossbow");
  CBRepeater = box("CBRepeater", "Repeater");
  CBRailgun = box("CBRailgun", "Railgun");
  CBConcussion = box("CBConcussion", "Conc. Rifle");
  CBLS = box("CBLS", "Lightsaber");
  CBTD = box("CBTD", "TD");
  CBSeq = box("CBSeq", "Sequencer");
  CBRank = new QComboBox(this);
  CBRank->setObjectName("CBRank");
  CBRank->addItems({"Uninitiated", "Initiate", "Learner", "Apperntice", "Journeyman", "Charge",
                    "Disciple", "Master/Primach", "Lord"});
  // No rank at creation, so MakeMasterCOG picks index 0 on the first run only and later runs keep
  // the user's rank.
  CBRank->setCurrentIndex(-1);
  BNGenerate = button("BNGenerate", "&Generate");
  BNGenerate->setDefault(true);
  BNCancel = button("BNCancel", "&Cancel");

  auto* goalsLabel = new QLabel("&Goals", this);
  goalsLabel->setBuddy(LBGoals);
  auto* goalLabel = new QLabel("&Goal", this);
  goalLabel->setBuddy(EBGoal);
  auto* goalButtons = new QHBoxLayout();
  goalButtons->addWidget(BNAdd);
  goalButtons->addWidget(BNDelete);
  goalButtons->addWidget(BNUpdate);
  auto* goals = new QVBoxLayout();
  goals->addWidget(goalsLabel);
  goals->addWidget(LBGoals, 1);
  goals->addWidget(goalLabel);
  goals->addWidget(EBGoal);
  goals->addLayout(goalButtons);

  auto* weaponsLabel = new QLabel("&Give weapons", this);
  weaponsLabel->setBuddy(CBBriar);
  auto* weapons = new QGridLayout();
  QCheckBox* const order[] = {CBBriar,      CBRifle, CBBow, CBRepeater, CBRailgun,
                              CBConcussion, CBLS,    CBTD,  CBSeq};
  // Fills the grid down the columns: i % 5 is the row and i / 5 the column, so CBLS (i = 6) lands
  // at row 1, column 1.
  for (int i = 0; i < 9; ++i)
    weapons->addWidget(order[i], i % 5, i / 5);
  auto* rankLabel = new QLabel("&Ranking", this);
  rankLabel->setBuddy(CBRank);
  auto* side = new QVBoxLayout();
  side->addWidget(weaponsLabel);
  side->addLayout(weapons);
  side->addWidget(rankLabel);
  side->addWidget(CBRank);
  side->addStretch(1);
  auto* closing = new QHBoxLayout();
  closing->addStretch(1);
  closing->addWidget(BNGenerate);
  closing->addWidget(BNCancel);
  side->addLayout(closing);

  auto* layout = new QHBoxLayout(this);
  layout->addLayout(goals, 1);
  layout->addLayout(side);
  resize(560, 320);

  // Clicking a goal copies its text into the edit box, ready for Update or Insert.
  connect(LBGoals, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { EBGoal->setText(item->text()); });
  connect(BNAdd, &QPushButton::clicked, this, [this] { BNAddClick(); });
  connect(BNDelete, &QPushButton::clicked, this, [this] { BNDeleteClick(); });
  connect(BNUpdate, &QPushButton::clicked, this, [this] { BNUpdateClick(); });
  connect(BNGenerate, &QPushButton::clicked, this, &TCogGen::accept);
  connect(BNCancel, &QPushButton::clicked, this, &TCogGen::reject);
}

bool TCogGen::MakeMasterCOG(const std::string& path) {
  path_ = path;
  // The list is rebuilt from the table on each run; without a table it stays empty.
  LBGoals->clear();
  EBGoal->clear();
  if (Strings)
    for (const std::string& goal : LoadGoals(*Strings, GoalBase))
      LBGoals->addItem(ToQString(goal));
  if (LBGoals->count() > 0) LBGoals->setCurrentRow(0);
  if (CBRank->currentIndex() < 0) CBRank->setCurrentIndex(0);
  return exec() == QDialog::Accepted;
}

TMasterCogOptions TCogGen::Options() const {
  TMasterCogOptions o;
  o.GoalBase = GoalBase;
  // GoalCount is the list's row count at the time of the call, the same goals accept then stores
  // under GoalBase.
  o.GoalCount = LBGoals->count();
  o.Briar = CBBriar->isChecked();
  o.Rifle = CBRifle->isChecked();
  o.Bow = CBBow->isChecked();
  o.Repeater = CBRepeater->isChecked();
  o.Railgun = CBRailgun->isChecked();
  o.Concussion = CBConcussion->isChecked();
  o.Saber = CBLS->isChecked();
  o.TD = CBTD->isChecked();
  o.Sequencer = CBSeq->isChecked();
  // A rank index of -1, with no item chosen, is written as 0.
  o.Rank = CBRank->currentIndex() < 0 ? 0 : CBRank->currentIndex();
  return o;
}

void TCogGen::accept() {
  try {
    WriteCOG(path_, Options());
  } catch (const std::exception& e) {
    PanMessage(mkError, e.what());
    return;
  }
  // Goals are read back in list order, so the row order is the order StoreGoals receives.
  if (Strings) {
    std::vector<std::string> goals;
    for (int i = 0; i < LBGoals->count(); ++i)
      goals.push_back(FromQString(LBGoals->item(i)->text()));
    StoreGoals(*Strings, GoalBase, goals);
  }
  QDialog::accept();
}

int TCogGen::SelectedGoal() const {
  const QList<QListWidgetItem*> selected = LBGoals->selectedItems();
  return selected.isEmpty() ? -1 : LBGoals->row(selected.first());
}

bool TCogGen::GoalRefused() const {
  // The goals go into the string table, which keeps its texts between double quotes, under
  // keys of the goal base and up.
  const QString goal = EBGoal->text();
  // The length is checked against the key for number GoalBase + count, the one a goal appended at
  // the end would take; with base 3000 and four goals that is number 3004.
  return RefusedTyped(
      {Latin1Refusal("The goal", goal),
       TextRefusal("The goal",
                   CogStringFault(FromQString(goal), GoalKey(GoalBase + LBGoals->count())),
                   "cogstrings.uni")},
      FromQString(windowTitle()));
}

void TCogGen::BNAddClick() {
  if (GoalRefused()) return;
  const int at = SelectedGoal();
  // With no selection the goal is appended and the selection cleared, so the next Insert appends
  // again; otherwise it goes in before the selected goal and becomes the selection.
  if (at < 0) {
    LBGoals->addItem(EBGoal->text());
    LBGoals->clearSelection();
    return;
  }
  LBGoals->insertItem(at, EBGoal->text());
  LBGoals->setCurrentRow(at, QItemSelectionModel::ClearAndSelect);
}

void TCogGen::BNDeleteClick() {
  const int at = SelectedGoal();
  if (at < 0) return;
  // takeItem hands the item over to the caller, so it is deleted here.
  delete LBGoals->takeItem(at);
  // The last goal is then selected, whichever row was removed; an emptied list keeps no selection.
  if (LBGoals->count() > 0)
    LBGoals->setCurrentRow(LBGoals->count() - 1, QItemSelectionModel::ClearAndSelect);
}

void TCogGen::BNUpdateClick() {
  if (GoalRefused()) return;
  const int at = SelectedGoal();
  // With nothing selected the check still runs but nothing changes.
  if (at >= 0) LBGoals->item(at)->setText(EBGoal->text());
}

} // namespace mox

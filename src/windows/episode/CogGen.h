#pragma once
// The master COG generator "COG generator": the level's goals, kept in the episode's string table
// under numbered keys from the goal base up, the weapons the player starts with and the force
// rank; "Generate" writes the level's start-up COG. The weapons and the rank keep their state
// between uses.

#include "level/formats/episode/MasterCog.h"

#include <QDialog>

#include <string>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace mox {

class TCOGStrings;

class TCogGen : public QDialog {
  Q_OBJECT
public:
  explicit TCogGen(QWidget* parent = nullptr);

  // Set by the caller before each use: the string table (not owned) and the goal base.
  TCOGStrings* Strings = nullptr;
  int GoalBase = 0;

  // Loads the goals from the table, runs the window modally and, on "Generate", writes the COG to
  // path and stores the goals in the table; true then. Cancel leaves the table and the file.
  bool MakeMasterCOG(const std::string& path);
  // What the controls give the COG.
  TMasterCogOptions Options() const;

  QListWidget* LBGoals;
  QLineEdit* EBGoal;
  QPushButton* BNAdd;
  QPushButton* BNDelete;
  QPushButton* BNUpdate;
  QCheckBox* CBBriar;
  QCheckBox* CBRifle;
  QCheckBox* CBBow;
  QCheckBox* CBRepeater;
  QCheckBox* CBRailgun;
  QCheckBox* CBConcussion;
  QCheckBox* CBLS;
  QCheckBox* CBTD;
  QCheckBox* CBSeq;
  QComboBox* CBRank;
  QPushButton* BNGenerate;
  QPushButton* BNCancel;

public slots:
  // "Generate": the file is written first; when that fails the Error is shown and the window
  // stays open with the table untouched.
  void accept() override;

private:
  // The selected goal, or -1.
  int SelectedGoal() const;
  // A goal the string table cannot hold (a character outside Latin-1, CogStringFault) is refused
  // with a message box; true then.
  bool GoalRefused() const;
  void BNAddClick();
  void BNDeleteClick();
  void BNUpdateClick();

  std::string path_;
};

} // namespace mox

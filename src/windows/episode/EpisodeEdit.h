#pragma once
// The Episode Editor: the project's "episode.jk" (its name, type and sequence of levels and cut
// scenes) and the level names and load texts of the string table. The episode, the table and
// the commands are TEpisodeEditor's; this is the thin Qt form over them, with the string table
// editor and the master COG generator it opens.

#include "windows/episode/EpisodeEditor.h"

#include <QDialog>

#include <memory>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

namespace mox {

class TCogGen;
class TMoxMain;
class TStrEdit;
class TValInput;

class TEpisodeEdit : public QDialog {
  Q_OBJECT
public:
  // The main window must outlive the form.
  explicit TEpisodeEdit(TMoxMain& main, QWidget* parent = nullptr);
  ~TEpisodeEdit() override;

  TEpisodeEditor& Logic() { return logic_; }
  TStrEdit& StrEdit() { return *strEdit_; }
  TCogGen& CogGen() { return *cogGen_; }

  // EditEpisode: reads the episode and the string table, runs the editor modally and, on OK,
  // writes both; Rejected at once without a project folder.
  int exec() override;

  QLineEdit* EBEpName;
  QComboBox* CBGameType;
  QTreeWidget* LVSeqs;
  QLineEdit* EBLnum;
  QLineEdit* EBCDNum;
  QLineEdit* EBLevNum;
  QComboBox* CBType;
  QLineEdit* EBFname;
  QPushButton* BNFname;
  QComboBox* CBLPow;
  QComboBox* CBDPow;
  QLineEdit* EBGotoA;
  QLineEdit* EBGotoB;
  QLineEdit* EBLevName;
  QPlainTextEdit* MMLevText;
  QPushButton* BNEditStrings;
  QPushButton* BNCreateCog;
  QPushButton* BNUpdate;
  QPushButton* BNDelete;
  QPushButton* BNAdd;
  QPushButton* BNSave;
  QPushButton* BNCancel;

public slots:
  // "Save": the name and type from the controls, then both files; a file that cannot be written
  // keeps the editor open.
  void accept() override;
  // Closing other than by "Save" or "Cancel" after an edit asks "Save Episode?": Yes saves, No
  // closes, Cancel keeps the editor open. Without an edit it closes at once.
  void reject() override;

private:
  int SelectedRow() const;
  void SelectRow(int i);
  void ShowRows();
  void ShowSeq(int i);
  // The sequence editors' fields.
  TSeqFields ReadFields() const;
  void LVSeqsChange();
  void StoreSeq();
  void BNAddClick();
  void BNDeleteClick();
  void BNFnameClick();
  void BNEditStringsClick();
  void BNCreateCogClick();

  TEpisodeEditor logic_;
  std::unique_ptr<TStrEdit> strEdit_;
  std::unique_ptr<TCogGen> cogGen_;
  std::unique_ptr<TValInput> vGameType, vLnum, vCDNum, vLevNum, vLPow, vDPow, vGotoA, vGotoB;
};

} // namespace mox

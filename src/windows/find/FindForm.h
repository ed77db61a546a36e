#pragma once
// The frame shared by the three find dialogs: property rows, each a label, an operator combo, a
// value edit bound to a condition through a TQueryField and, for names, flags and modes, a
// picker button ("...") that fills the edit; the group "&Query Result(s) will be" with its three
// result modes; "&Search multiselection only"; "&Find", "&Cancel" and the help button. Running
// the dialog (exec, as the main window shows its dialogs) is the whole Find: it shows the dialog
// modally and, when "&Find" ends it, runs the search on the main window; it is accepted when
// something matched.

#include "windows/find/FindCommands.h"
#include "windows/find/QueryField.h"
#include "windows/pickers/Pickers.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace mox {

class TMoxMain;

class TFindForm : public QDialog {
public:
  // One property row; its controls are named CB + key, EB + key and BN + key.
  struct TRow {
    std::string Key;
    QLabel* Label = nullptr;
    QComboBox* CB = nullptr;
    QLineEdit* EB = nullptr;
    QToolButton* Pick = nullptr; // none for rows without a picker
    std::unique_ptr<TQueryField> Field;
  };

  // Shows the dialog modally; on "&Find" runs the search with the chosen result mode. True when
  // something matched; Cancel gives false at once.
  bool Find();
  // Find, as the main window's Find command runs its dialogs: Accepted when something matched.
  int exec() override;
  // The first match after the main window's current item becomes the current item; "No more
  // hits!" and false when there is none.
  virtual bool FindNext() = 0;

  // The row of a key, or none.
  const TRow* Row(const std::string& key) const;
  // The chosen result mode.
  TFindResult ResultMode() const;

  QRadioButton* RBAdd;
  QRadioButton* RBSubtract;
  QRadioButton* RBFocus;
  QCheckBox* CBSelOnly;
  QPushButton* BNFind;
  QPushButton* BNCancel;
  QToolButton* SBHelp;

protected:
  // What a picker button does: the new text of the edit from its current text, or none when
  // the pick was cancelled.
  using TPick = std::function<std::optional<std::string>(const std::string& current)>;

  TFindForm(TMoxMain& main, QWidget* parent, const char* name, const char* caption,
            const char* helpTopic);
  ~TFindForm() override;

  void AddIntRow(const char* key, const char* label, TIntCondition& c, TPick pick = {});
  void AddTextRow(const char* key, const char* label, TTextCondition& c, TPick pick = {});
  void AddDoubleRow(const char* key, const char* label, TDoubleCondition& c);
  void AddFlagsRow(const char* key, const char* label, TFlagsCondition& c, TPick pick = {});

  // The pickers of the rows: the flag editor and the mode picker read the edit as a decimal
  // number and give their result in decimal; the resource picker starts from the edit's name.
  static TPick FlagsPick(TFlagKind kind);
  static TPick ModePick(TSurfaceMode kind);
  static TPick ResourcePick(TResKind kind);

  // The search of the dialog with that result mode; true when something matched.
  virtual bool Search(TFindResult mode) = 0;

  TMoxMain& main_;

private:
  TRow& AddRow(const char* key, const char* label, TPick pick);

  QGridLayout* rows_;
  std::vector<std::unique_ptr<TRow>> rowList_;
};

} // namespace mox

#pragma once
// The Consistency Checker window: the findings of the last level or resource check as a list,
// and Go to for a line that names an item. The checks and the list are TConsistency's; this is
// the thin Qt form over them. A modeless dialog, so that Escape closes it as it closes the other
// tool windows, and Enter presses Go to, its default button.

#include "windows/consistency/Consistency.h"

#include <QDialog>

class QListWidget;
class QPushButton;
class QToolButton;

namespace mox {

class TMoxMain;

class TConsistencyForm : public QDialog {
  Q_OBJECT
public:
  explicit TConsistencyForm(QWidget* parent = nullptr);

  // Installs the checks as the main window's Consistency Check and Check Resources commands and
  // takes Go to to its Goto operations (a COG to the Placed COGs part, when there is one).
  void Attach(TMoxMain& main);
  // Where Go to takes an item (Attach sets it).
  void SetGotoTarget(TConsistencyGoto target) { target_ = std::move(target); }

  // Show the window, run the level (resource) checks on the level, select the first line.
  void Check();
  void CheckResources();

  const TConsistency& Logic() const { return logic_; }

  QListWidget* Errors;
  QToolButton* SBHelp;
  QPushButton* BNClose;
  QPushButton* BNGoto;
  QPushButton* BNCheck;
  QPushButton* BNOptions;
  QPushButton* BNCheckRes;

public slots:
  // Go to is usable exactly when the selected line names an item.
  void ErrorsClick();
  void BNGotoClick();
  void BNCloseClick();

protected:
  // Enter on a line has gone to its item already (the list activates the line): the default
  // button does not go there a second time.
  void keyPressEvent(QKeyEvent* event) override;

private:
  void ShowLines();
  void ShowCentred();

  TConsistency logic_;
  TConsistencyGoto target_;
  bool placed_ = false;
};

} // namespace mox

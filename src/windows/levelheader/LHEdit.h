#pragma once
// The Level Header dialog ("Level Header"): the level's gravity, sky, horizon, MIP-map, LOD,
// perspective and Gouraud values, its master colormap (with a picker) and its texture pixels
// per unit. The values' way in and out is TLevelHeaderEdit's; this is the thin Qt form over it.

#include "windows/levelheader/LevelHeader.h"

#include <QDialog>

#include <memory>
#include <vector>

class QLineEdit;
class QPushButton;

namespace mox {

class TMoxMain;
class TValInput;

class TLHEdit : public QDialog {
  Q_OBJECT
public:
  // The main window must outlive the dialog.
  explicit TLHEdit(TMoxMain& main, QWidget* parent = nullptr);
  ~TLHEdit() override;

  // Shows the level's header values and runs the dialog. On OK the values are stored and the
  // main window is told when any of them changed (LevelChanged); the result is true exactly
  // when the master colormap's name changed other than in case, for the caller to rebuild the
  // 3D preview. On Cancel nothing changes and the result is false.
  bool EditLevelHeader();
  // The dialog as the main window's menu runs it: Accepted exactly when EditLevelHeader is true.
  int exec() override;

  // The number fields, in the order of LevelHeaderFields.
  std::vector<QLineEdit*> Numbers;
  QLineEdit* EBCMP;
  QPushButton* BNCMP;
  QPushButton* BNOK;
  QPushButton* BNCancel;

public slots:
  // "...": the resource picker's colormap choice, starting from the field's text.
  void BNCMPClick();

private:
  TMoxMain& main_;
  TLevelHeaderEdit logic_;
  std::vector<std::unique_ptr<TValInput>> inputs_;
};

} // namespace mox

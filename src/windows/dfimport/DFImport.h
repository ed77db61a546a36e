#pragma once
// The DF Import dialog: the options of a Dark Forces import, asked by the File menu's import
// before a LEV is read. The radio group "Textures" ("Set to DFLT.MAT", "Keep Texture names"),
// the float input "Scaling factor" (40 at creation), "&Proceed" and "&Cancel". Created once and
// reused, so it shows the last choice.

#include "windows/dfimport/DFImportOptions.h"

#include <QDialog>

#include <memory>

class QButtonGroup;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace mox {

class TValInput;

class TDFImport : public QDialog {
public:
  explicit TDFImport(QWidget* parent = nullptr);
  ~TDFImport() override;

  // Runs the dialog modally: true with the texture choice and the scale when the user proceeds
  // with a positive scaling factor.
  bool Execute(int& textureMode, double& scale);

  const TDFImportOptions& Options() const { return options_; }

  QGroupBox* RGTX;
  QRadioButton* RBDefault;
  QRadioButton* RBKeep;
  QLineEdit* EBScale;
  QPushButton* BNProceed;
  QPushButton* BNCancel;

private:
  void ProceedClick();

  QButtonGroup* group_;
  std::unique_ptr<TValInput> scale_;
  TDFImportOptions options_;
};

} // namespace mox

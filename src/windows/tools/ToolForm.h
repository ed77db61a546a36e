#pragma once
// The Tools window ("Tools"): the page "Transformations" with numeric rotation, mirroring,
// scaling and translation of the selection, the page "Misc" with Make door and the
// straightening of every texture, and "&Close". The commands are TTools'; this is the thin Qt
// form over them.

#include "windows/tools/Tools.h"

#include <QWidget>

#include <memory>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace mox {

class TMoxMain;
class TValInput;

class TToolForm : public QWidget {
  Q_OBJECT
public:
  // The main window must outlive the form.
  explicit TToolForm(TMoxMain& main, QWidget* parent = nullptr);
  ~TToolForm() override;

  // The index of "Rotate/Flip around": 0 X, 1 Y, 2 Z.
  int Axis() const;

  QTabWidget* Pages;
  QLineEdit* EBAngle;
  QLineEdit* EBSfactor;
  QLineEdit* EBDX;
  QLineEdit* EBDY;
  QLineEdit* EBDZ;
  QRadioButton* RBAxis[3];
  QCheckBox* CBScaleTX;
  QPushButton* BNRotate;
  QPushButton* BNFlip;
  QPushButton* BNScale;
  QPushButton* BNTranslate;
  QPushButton* BNMakeDoor;
  QPushButton* BNStraighten;
  QPushButton* BNClose;

protected:
  // The first showing puts the window in the bottom right corner of the main window's map.
  void showEvent(QShowEvent* event) override;

private:
  TTools tools_;
  QButtonGroup* axes_;
  std::unique_ptr<TValInput> angle_, factor_, dx_, dy_, dz_;
  bool placed_ = false;
};

} // namespace mox

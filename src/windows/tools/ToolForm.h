#pragma once
// The Tools window ("Tools"): the page "Transformations" with numeric rotation, mirroring,
// scaling and translation of the selection, the page "Misc" with Make door and the
// straightening of every texture, and "&Close". The commands are TTools'; this is the thin Qt
// form over them.

#include "windows/tools/Tools.h"

#include <QWidget>

#include <memory>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QKeyEvent;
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
  // The window's own accelerators (Alt and the letter of a caption) win over the main window's
  // while one of its controls has the focus: Qt lets a tool window's parent keep its shortcuts,
  // so "&Translate" and the menu "&Tools" would otherwise be two shortcuts for one key. The key
  // is taken before the focused control sees it, since an edit would type the letter.
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // The visible, enabled buttons and labels with a buddy of this window whose accelerator the
  // key is.
  std::vector<QWidget*> AcceleratorTargets(const QKeyEvent& key) const;
  // One control: a button is pressed, a label's field gets the focus. Several: the focus goes
  // to the next of them and nothing is pressed, as accelerators shared within a window do.
  void Accelerate(const std::vector<QWidget*>& targets);

  TTools tools_;
  QButtonGroup* axes_;
  std::unique_ptr<TValInput> angle_, factor_, dx_, dy_, dz_;
  bool placed_ = false;
};

} // namespace mox

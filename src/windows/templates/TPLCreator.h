#pragma once
// The template creator "Quick&Dirty Template creator": a new thing template from a name, a
// parent, a description, a bounding box and parameter lines, with pickers for the common
// parameters. The fields and the commands are TTemplateCreator's; this is the thin Qt form.

#include "windows/templates/TemplateCreator.h"

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace mox {

class TTPLCreator : public QDialog {
  Q_OBJECT
public:
  explicit TTPLCreator(QWidget* parent = nullptr);

  TTemplateCreator& Logic() { return logic_; }

  // CreateTemplate: runs the creator modally on an empty template; Rejected at once without a
  // project folder.
  int exec() override;

  QLineEdit* EBTPL;
  QPushButton* BNTPL;
  QPushButton* BNUpdate;
  QLineEdit* EBParent;
  QPushButton* BNParent;
  QLineEdit* EBDesc;
  QLineEdit* EBBBox;
  QPlainTextEdit* MMFields;
  QPushButton* BN3DO;
  QPushButton* BNAI;
  QPushButton* BNSND;
  QPushButton* BNPUP;
  QPushButton* BNCOG;
  QPushButton* BNSave;
  QPushButton* BNCancel;

public slots:
  // "Save": adds and writes the template and closes; the window stays open when it cannot.
  void accept() override;
  // Every other way of closing asks first when the parameters were changed.
  void reject() override;

private:
  // The controls into the logic's fields, and back.
  void ReadFields();
  void ShowFields();
  // Runs a command of the logic between the two.
  template <class F> void Run(F command) {
    ReadFields();
    command();
    ShowFields();
  }

  TTemplateCreator logic_;
};

} // namespace mox

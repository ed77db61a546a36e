#pragma once
// The OK and Cancel buttons of the picker dialogs.

class QBoxLayout;
class QDialog;
class QPushButton;

namespace mox {

struct TOkCancel {
  QPushButton* OK;
  QPushButton* Cancel;
};

// "&OK" (named BNOK, the default button, accepts) and "&Cancel" (BNCancel, rejects), children of
// the dialog; the caller places them.
TOkCancel MakeOkCancel(QDialog* dialog);
// The same two buttons in a row of their own at the right, added to layout.
TOkCancel AddOkCancelRow(QDialog* dialog, QBoxLayout* layout);

} // namespace mox

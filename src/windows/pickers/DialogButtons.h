#pragma once
// The OK and Cancel buttons of the picker dialogs.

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

} // namespace mox

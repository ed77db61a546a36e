#include "windows/pickers/DialogButtons.h"

#include <QDialog>
#include <QPushButton>

namespace mox {

TOkCancel MakeOkCancel(QDialog* dialog) {
  auto* ok = new QPushButton("&OK", dialog);
  ok->setObjectName("BNOK");
  ok->setDefault(true);
  auto* cancel = new QPushButton("&Cancel", dialog);
  cancel->setObjectName("BNCancel");
  QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
  return {ok, cancel};
}

} // namespace mox

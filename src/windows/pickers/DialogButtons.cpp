/*
 * Makes the OK and Cancel buttons of the picker dialogs and connects them to the dialog's accept
 * and reject, so that exec() reports which button ended it. AddOkCancelRow also places the pair.
 */
#include "windows/pickers/DialogButtons.h"

#include <QBoxLayout>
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

TOkCancel AddOkCancelRow(QDialog* dialog, QBoxLayout* layout) {
  const TOkCancel buttons = MakeOkCancel(dialog);
  auto* row = new QHBoxLayout();
  // The stretch takes the free width, which pushes both buttons to the right edge.
  row->addStretch(1);
  row->addWidget(buttons.OK);
  row->addWidget(buttons.Cancel);
  layout->addLayout(row);
  return buttons;
}

} // namespace mox

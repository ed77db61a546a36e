#pragma once
// Test support of the windows that open a picker: a modal dialog over a window, as a picker is,
// which the user confirms once it has become the active window (the focus gone from the window
// it was opened from), as a click on its OK comes.

#include <QDialog>
#include <QTimer>
#include <QWidget>

namespace mox::test {

// Shows the dialog modally over `over` and returns when it was confirmed (after two seconds at
// the latest, should it never become active).
inline void RunConfirmedModal(QWidget& over) {
  QDialog dialog(&over);
  QTimer ok;
  QObject::connect(&ok, &QTimer::timeout, &dialog, [&dialog] {
    if (dialog.isActiveWindow()) dialog.accept();
  });
  ok.start(5);
  QTimer::singleShot(2000, &dialog, &QDialog::accept);
  dialog.exec();
}

} // namespace mox::test

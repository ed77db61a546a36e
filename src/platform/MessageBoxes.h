#pragma once
// The application's modal message box on Qt, behind the message log's IMessageBox, and the
// meaning of the MB_* flags that callers pass.

#include "level/base/Messages.h"

#include <vector>

class QWidget;

namespace mox {

// The buttons of a MsgBox, as the ID* each returns, in the order shown.
std::vector<int> MsgBoxButtons(int flags);
// The index among MsgBoxButtons of the default button (MB_DEFBUTTON1..3; the first when the
// flags name a button that is not there).
int MsgBoxDefaultIndex(int flags);

// Shows a QMessageBox: buttons, icon and default button from the flags, Latin-1 texts.
class TQtMessageBox : public IMessageBox {
public:
  // parent: the window the box is centred on (may be null); referred to, not owned.
  explicit TQtMessageBox(QWidget* parent = nullptr) : parent_(parent) {}
  int Show(const std::string& text, const std::string& caption, int flags) override;

private:
  QWidget* parent_;
};

} // namespace mox

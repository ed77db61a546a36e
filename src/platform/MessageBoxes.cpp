/*
 * Turns the MB_* flags of a message request into a Qt message box. MsgBoxButtons picks the answer
 * ids from the type bits and MsgBoxDefaultIndex picks the default among them. Show adds one Qt
 * button per id in that same order, so an index into the id list also indexes the button list, and
 * it returns the id of the clicked button.
 */
#include "platform/MessageBoxes.h"

#include "platform/QtText.h"

#include <QMessageBox>
#include <QPushButton>

namespace mox {

std::vector<int> MsgBoxButtons(int flags) {
  switch (flags & MB_TYPEMASK) {
  case MB_OKCANCEL:
    return {IDOK, IDCANCEL};
  case MB_ABORTRETRYIGNORE:
    return {IDABORT, IDRETRY, IDIGNORE};
  case MB_YESNOCANCEL:
    return {IDYES, IDNO, IDCANCEL};
  case MB_YESNO:
    return {IDYES, IDNO};
  case MB_RETRYCANCEL:
    return {IDRETRY, IDCANCEL};
  default:
    return {IDOK};
  }
}

int MsgBoxDefaultIndex(int flags) {
  // The default-button bits shifted down by 8 give the index. An index past the last button falls
  // back to the first: index 2 with MB_YESNO's two buttons gives 0.
  int index = (flags & MB_DEFMASK) >> 8;
  return index < static_cast<int>(MsgBoxButtons(flags).size()) ? index : 0;
}

namespace {

QMessageBox::StandardButton QtButton(int id) {
  switch (id) {
  case IDCANCEL:
    return QMessageBox::Cancel;
  case IDABORT:
    return QMessageBox::Abort;
  case IDRETRY:
    return QMessageBox::Retry;
  case IDIGNORE:
    return QMessageBox::Ignore;
  case IDYES:
    return QMessageBox::Yes;
  case IDNO:
    return QMessageBox::No;
  default:
    return QMessageBox::Ok;
  }
}

QMessageBox::Icon QtIcon(int flags) {
  switch (flags & MB_ICONMASK) {
  case MB_ICONHAND:
    return QMessageBox::Critical;
  case MB_ICONQUESTION:
    return QMessageBox::Question;
  case MB_ICONEXCLAMATION:
    return QMessageBox::Warning;
  case MB_ICONASTERISK:
    return QMessageBox::Information;
  default:
    return QMessageBox::NoIcon;
  }
}

} // namespace

int TQtMessageBox::Show(const std::string& text, const std::string& caption, int flags) {
  QMessageBox box(QtIcon(flags), ToQString(caption), ToQString(text), QMessageBox::NoButton,
                  parent_);
  const std::vector<int> ids = MsgBoxButtons(flags);
  std::vector<QPushButton*> buttons;
  for (int id : ids)
    buttons.push_back(box.addButton(QtButton(id)));
  box.setDefaultButton(buttons[MsgBoxDefaultIndex(flags)]);
  // Escape answers Cancel where there is one, and the only button of a one-button box.
  for (size_t k = 0; k < ids.size(); ++k)
    if (ids[k] == IDCANCEL || ids.size() == 1) box.setEscapeButton(buttons[k]);
  box.exec();
  for (size_t k = 0; k < ids.size(); ++k)
    if (box.clickedButton() == buttons[k]) return ids[k];
  // A close that clicked none of the added buttons answers IDCANCEL.
  return IDCANCEL;
}

} // namespace mox

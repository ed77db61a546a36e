#pragma once
// The string table editor "Strings": one line per entry of a COG string table (its key, ": " and
// its text), with the key and the text of the clicked line for editing. Every button changes the
// table at once; there is no undo of it.

#include <QDialog>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace mox {

class TCOGStrings;

class TStrEdit : public QDialog {
  Q_OBJECT
public:
  explicit TStrEdit(QWidget* parent = nullptr);

  // Shows the table's entries, the first line selected, and runs the window modally on it.
  void EditStrings(TCOGStrings& strings);

  QListWidget* LBStrs;
  QLineEdit* EBKey;
  QLineEdit* EBStr;
  QPushButton* BNDelete;
  QPushButton* BNAddUpdate;

private:
  // The line of entry i.
  QString Line(int i) const;
  void SelectOnly(int row);
  void LBStrsClick();
  // Removes every selected line with its entry, from the last up.
  void BNDeleteClick();
  // With a key typed (without the blanks at its ends): a new key is added at its place in key
  // order, an existing one gets the text; its line is then selected. A key or string the file
  // cannot hold (a character outside Latin-1, CogStringFault) is refused with a message box and
  // stays in its edit.
  void BNAddUpdateClick();

  TCOGStrings* strings_ = nullptr;
};

} // namespace mox

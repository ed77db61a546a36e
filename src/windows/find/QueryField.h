#pragma once
// One property row of a find dialog: its operator combo and its value edit bound to the row's
// condition, which follows the controls as the user changes them. Choosing an operator sets the
// condition's operator; typing a value activates the condition (an empty operator becomes the
// combo's second entry, "Is" or "=", or the operator the row had before its value was cleared)
// and stores the value, or refuses a text that is no number of the row's type with a message
// captioned "Error" and puts the stored value back (in a row that is off: the empty text, and
// the row stays off). Clearing the value, or leaving a lone minus, turns the row off, and an
// operator chosen while the edit holds no value waits for one with the row off: a row is on only
// while its edit holds a value of its type. The field refers to the controls and the condition;
// it owns neither.

#include "windows/find/FindConditions.h"

#include <QMetaObject>

#include <memory>
#include <variant>

class QComboBox;
class QLineEdit;

namespace mox {

class TQueryField {
public:
  // Each fills the combo with the operators of its type and installs the two change handlers.
  static std::unique_ptr<TQueryField> CreateInt(QComboBox* cb, TIntCondition& c, QLineEdit* eb);
  static std::unique_ptr<TQueryField> CreateStr(QComboBox* cb, TTextCondition& c, QLineEdit* eb);
  static std::unique_ptr<TQueryField> CreateDouble(QComboBox* cb, TDoubleCondition& c,
                                                   QLineEdit* eb);
  static std::unique_ptr<TQueryField> CreateFlags(QComboBox* cb, TFlagsCondition& c, QLineEdit* eb);
  ~TQueryField();
  TQueryField(const TQueryField&) = delete;
  TQueryField& operator=(const TQueryField&) = delete;

  // The operator of the combo's text goes into the condition, with the edit's value; an
  // operator chosen while the edit holds no value of the row's type is put aside for the next
  // value, and the row stays off.
  void CBChangeHandler();
  // The edit's text goes into the condition, and turns the row on or off, as described above.
  void EBChangeHandler();

  QComboBox* CB;
  QLineEdit* EB;
  TValueType Type;

private:
  using TCondition =
      std::variant<TIntCondition*, TTextCondition*, TDoubleCondition*, TFlagsCondition*>;
  TQueryField(QComboBox* cb, QLineEdit* eb, TValueType type, TCondition condition);
  static std::unique_ptr<TQueryField> Create(QComboBox* cb, QLineEdit* eb, TValueType type,
                                             TCondition condition);
  // Whether the edit holds a value of the row's type; the condition then takes it.
  bool TakeValue();
  // Shows a refused text's message.
  void Refuse(const std::string& text) const;
  // Selects the combo's entry as the field's own change, not the user's.
  void SetOperator(int index);
  // A row that is off gets its operator back (the one put aside, else the second entry).
  void TurnOn();
  // A row that is on is switched off, its operator put aside for the next value.
  void TurnOff();

  TCondition condition_;
  // The combo entry a cleared value put aside (0: none), and whether the field itself is
  // changing the combo.
  int putAside_ = 0;
  bool settingOperator_ = false;
  QMetaObject::Connection cbConnection_, ebConnection_;
};

} // namespace mox

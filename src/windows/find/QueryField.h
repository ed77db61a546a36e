#pragma once
// One property row of a find dialog: its operator combo and its value edit bound to the row's
// condition, which follows the controls as the user changes them. Choosing an operator sets the
// condition's operator; typing a value activates the condition (an empty operator becomes the
// combo's second entry, "Is" or "=") and stores the value, or refuses a text that is no number
// of the row's type with a message captioned "Error" and puts the stored value back. The field
// refers to the controls and the condition; it owns neither.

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
  static std::unique_ptr<TQueryField> CreateFlags(QComboBox* cb, TFlagsCondition& c,
                                                  QLineEdit* eb);
  ~TQueryField();
  TQueryField(const TQueryField&) = delete;
  TQueryField& operator=(const TQueryField&) = delete;

  // The operator of the combo's text goes into the condition.
  void CBChangeHandler();
  // The edit's text goes into the condition as described above.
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
  // Shows a refused text's message.
  void Refuse(const std::string& text) const;

  TCondition condition_;
  QMetaObject::Connection cbConnection_, ebConnection_;
};

} // namespace mox

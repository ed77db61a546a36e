#include "windows/find/QueryField.h"

#include "level/base/Messages.h"
#include "platform/QtText.h"

#include <QComboBox>
#include <QLineEdit>

#include <type_traits>

namespace mox {

TQueryField::TQueryField(QComboBox* cb, QLineEdit* eb, TValueType type, TCondition condition)
    : CB(cb), EB(eb), Type(type), condition_(condition) {}

TQueryField::~TQueryField() {
  QObject::disconnect(cbConnection_);
  QObject::disconnect(ebConnection_);
}

std::unique_ptr<TQueryField> TQueryField::Create(QComboBox* cb, QLineEdit* eb, TValueType type,
                                                 TCondition condition) {
  std::unique_ptr<TQueryField> field(new TQueryField(cb, eb, type, condition));
  cb->clear();
  for (const std::string& entry : OperatorEntries(type))
    cb->addItem(ToQString(entry));
  TQueryField* f = field.get();
  field->cbConnection_ =
      QObject::connect(cb, &QComboBox::currentIndexChanged, cb, [f] { f->CBChangeHandler(); });
  field->ebConnection_ =
      QObject::connect(eb, &QLineEdit::textChanged, eb, [f] { f->EBChangeHandler(); });
  return field;
}

std::unique_ptr<TQueryField> TQueryField::CreateInt(QComboBox* cb, TIntCondition& c,
                                                    QLineEdit* eb) {
  return Create(cb, eb, TValueType::Int, &c);
}

std::unique_ptr<TQueryField> TQueryField::CreateStr(QComboBox* cb, TTextCondition& c,
                                                    QLineEdit* eb) {
  return Create(cb, eb, TValueType::Text, &c);
}

std::unique_ptr<TQueryField> TQueryField::CreateDouble(QComboBox* cb, TDoubleCondition& c,
                                                       QLineEdit* eb) {
  return Create(cb, eb, TValueType::Double, &c);
}

std::unique_ptr<TQueryField> TQueryField::CreateFlags(QComboBox* cb, TFlagsCondition& c,
                                                      QLineEdit* eb) {
  return Create(cb, eb, TValueType::Flags, &c);
}

bool TQueryField::TakeValue() {
  const std::string text = FromQString(EB->text());
  if (text.empty()) return false;
  return std::visit(
      [&](auto* c) {
        auto taken = *c;
        if (EnterValue(taken, text) != TValueEntry::Stored) return false;
        c->Value = taken.Value;
        return true;
      },
      condition_);
}

void TQueryField::CBChangeHandler() {
  // An operator chosen while the edit holds no value of the row's type is put aside for the
  // value to come, and the row stays off: it never filters by a value it does not show.
  if (!settingOperator_ && CB->currentIndex() > 0 && !TakeValue()) {
    const int chosen = CB->currentIndex();
    SetOperator(0);
    putAside_ = chosen;
    return;
  }
  const uint8_t op = OperatorOfText(FromQString(CB->currentText()));
  std::visit([op](auto* c) { c->Op = op; }, condition_);
  // An operator the user chooses replaces the one a cleared value put aside.
  if (!settingOperator_) putAside_ = 0;
}

void TQueryField::SetOperator(int index) {
  settingOperator_ = true;
  CB->setCurrentIndex(index);
  settingOperator_ = false;
  CBChangeHandler();
}

void TQueryField::TurnOn() {
  if (CB->currentIndex() > 0 || CB->count() < 2) return;
  SetOperator(putAside_ > 0 && putAside_ < CB->count() ? putAside_ : 1);
  putAside_ = 0;
}

void TQueryField::TurnOff() {
  const int index = CB->currentIndex();
  if (index <= 0) return;
  SetOperator(0);
  putAside_ = index;
}

void TQueryField::Refuse(const std::string& text) const {
  MsgBox(InvalidValueMessage(Type, text), "Error", MB_OK | MB_ICONERROR);
}

void TQueryField::EBChangeHandler() {
  const std::string text = FromQString(EB->text());
  // The row is on exactly while its edit holds a value of its type: a cleared edit (or a lone
  // minus, a number not yet typed) turns it off.
  if (text.empty()) {
    TurnOff();
    return;
  }
  const bool wasOn = CB->currentIndex() > 0;
  std::visit(
      [&](auto* c) {
        using T = std::remove_pointer_t<decltype(c)>;
        switch (EnterValue(*c, text)) {
        case TValueEntry::Stored:
          TurnOn();
          return;
        case TValueEntry::Ignored:
          TurnOff();
          return;
        case TValueEntry::Refused:
          break;
        }
        if constexpr (!std::is_same_v<T, TTextCondition>) {
          // The edit goes back to the stored value of a row that is on, and to empty in a row
          // that is off, which stays off. A double goes back before its message, the other types
          // after it.
          const QString back = wasOn ? ToQString(ValueText(*c)) : QString();
          constexpr bool backFirst = std::is_same_v<T, TDoubleCondition>;
          if (backFirst) EB->setText(back);
          Refuse(text);
          if (!backFirst) EB->setText(back);
        }
      },
      condition_);
}

} // namespace mox

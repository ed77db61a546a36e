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

void TQueryField::CBChangeHandler() {
  const uint8_t op = OperatorOfText(FromQString(CB->currentText()));
  std::visit([op](auto* c) { c->Op = op; }, condition_);
}

void TQueryField::Refuse(const std::string& text) const {
  MsgBox(InvalidValueMessage(Type, text), "Error", MB_OK | MB_ICONERROR);
}

void TQueryField::EBChangeHandler() {
  // Typing a value makes the row's condition active.
  if (CB->currentIndex() <= 0 && CB->count() > 1) {
    CB->setCurrentIndex(1);
    CBChangeHandler();
  }
  const std::string text = FromQString(EB->text());
  std::visit(
      [&](auto* c) {
        using T = std::remove_pointer_t<decltype(c)>;
        if (EnterValue(*c, text) != TValueEntry::Refused) return;
        if constexpr (!std::is_same_v<T, TTextCondition>) {
          // A double goes back before its message, the other types after it.
          constexpr bool backFirst = std::is_same_v<T, TDoubleCondition>;
          if (backFirst) EB->setText(ToQString(ValueText(*c)));
          Refuse(text);
          if (!backFirst) EB->setText(ToQString(ValueText(*c)));
        }
      },
      condition_);
}

} // namespace mox

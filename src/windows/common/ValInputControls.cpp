#include "windows/common/ValInputControls.h"

#include "platform/QtText.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QSignalBlocker>

#include <algorithm>

namespace mox {

namespace {

// Puts text into the line edit with its change signals blocked; the cursor stays where it was
// relative to the end, so after a refused keystroke it is back where the character went in.
void WriteLineEdit(QLineEdit* edit, QObject* signaller, const std::string& text) {
  const QString next = ToQString(text);
  const qsizetype fromEnd = edit->text().size() - edit->cursorPosition();
  const QSignalBlocker block(signaller);
  edit->setText(next);
  edit->setCursorPosition(
      static_cast<int>(std::clamp<qsizetype>(next.size() - fromEnd, 0, next.size())));
}

// A line edit, or a combo box (editable or not), as one line of text.
class TQtText : public ITextControl {
public:
  explicit TQtText(QLineEdit& edit) : edit_(&edit), signaller_(&edit) {}
  explicit TQtText(QComboBox& combo)
      : edit_(combo.lineEdit()), combo_(&combo), signaller_(&combo) {}
  ~TQtText() override { QObject::disconnect(connection_); }

  std::string GetText() const override {
    if (combo_) return FromQString(combo_->currentText());
    return edit_ ? FromQString(edit_->text()) : std::string();
  }
  void SetText(const std::string& text) override {
    if (!signaller_) return;
    if (edit_) {
      WriteLineEdit(edit_, signaller_, text);
    } else if (combo_) {
      const QSignalBlocker block(combo_);
      combo_->setCurrentText(ToQString(text));
    }
  }
  void Hook(std::function<void()> onChange) override {
    QObject::disconnect(connection_);
    if (!signaller_ || !onChange) return;
    const auto run = [f = std::move(onChange)] { f(); };
    // An editable box reports every keystroke and every pick from its list as an edit.
    if (!combo_)
      connection_ = QObject::connect(edit_, &QLineEdit::textChanged, edit_, run);
    else if (combo_->isEditable())
      connection_ = QObject::connect(combo_, &QComboBox::editTextChanged, combo_, run);
    else
      connection_ = QObject::connect(combo_, &QComboBox::currentTextChanged, combo_, run);
  }

private:
  QPointer<QLineEdit> edit_;
  QPointer<QComboBox> combo_;
  QPointer<QObject> signaller_; // the control whose change signals are blocked while writing
  QMetaObject::Connection connection_;
};

} // namespace

std::unique_ptr<TValInput> CreateForEdit(QLineEdit& edit) {
  return std::make_unique<TValInput>(std::make_unique<TQtText>(edit));
}

std::unique_ptr<TValInput> CreateForComboBox(QComboBox& combo) {
  return std::make_unique<TValInput>(std::make_unique<TQtText>(combo));
}

} // namespace mox

/*
 * Adapts the Options dialog's Qt widgets to IOptControl, with one small class per widget kind.
 * Each class holds a reference to its widget and overrides only the pair of members its kind uses.
 * The factory functions at the end hand each adapter out as a unique_ptr; the dialog keeps it
 * while the bindings refer to it by raw pointer. The path and spin adapters remember what they
 * were last loaded with, so a value the user did not touch is given back unchanged instead of
 * being re-read from the widget.
 */
#include "windows/options/OptionsControls.h"

#include "level/base/TextUtils.h"
#include "platform/QtText.h"
#include "windows/common/ValInput.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QSpinBox>

namespace mox {

namespace {

// Item indexes are the button ids given when the group was built, so checkedId() is the selected
// index, and -1 when no button is checked.
class TRadioGroup : public IOptControl {
public:
  explicit TRadioGroup(QButtonGroup& g) : g_(g) {}
  int ItemIndex() const override { return g_.checkedId(); }
  void SetItemIndex(int index) override {
    if (QAbstractButton* b = g_.button(index)) {
      b->setChecked(true);
      return;
    }
    // No item: the group lets go of its checked button for a moment.
    g_.setExclusive(false);
    for (QAbstractButton* b : g_.buttons())
      b->setChecked(false);
    g_.setExclusive(true);
  }

private:
  QButtonGroup& g_;
};

class TCheckBox : public IOptControl {
public:
  explicit TCheckBox(QCheckBox& b) : b_(b) {}
  bool Checked() const override { return b_.isChecked(); }
  void SetChecked(bool checked) override { b_.setChecked(checked); }

private:
  QCheckBox& b_;
};

class TListBox : public IOptControl {
public:
  explicit TListBox(QListWidget& l) : l_(l) {}
  // The selection, not the current row, gives the index: the first selected row, or -1 when
  // nothing is selected.
  int ItemIndex() const override {
    const QList<QListWidgetItem*> selected = l_.selectedItems();
    return selected.isEmpty() ? -1 : l_.row(selected.front());
  }
  void SetItemIndex(int index) override {
    if (index >= 0 && index < l_.count()) {
      l_.setCurrentRow(index);
      return;
    }
    // The selection is cleared as well as the current row, since ItemIndex reads the selection.
    l_.setCurrentRow(-1);
    l_.clearSelection();
  }
  // The items come in row order, so an index from ItemIndex picks its text.
  std::vector<std::string> Items() const override {
    std::vector<std::string> items;
    for (int i = 0; i < l_.count(); ++i)
      items.push_back(FromQString(l_.item(i)->text()));
    return items;
  }

private:
  QListWidget& l_;
};

// A path control through its widget's getter and setter. A path left as it was shown gives back
// the bytes it was set from, also those that are no text of the file system's encoding.
template <class W, QString (W::*Get)() const, void (W::*Set)(const QString&)>
class TPathControl : public IOptControl {
public:
  explicit TPathControl(W& w) : w_(w) {}
  // If the widget still shows what SetText put there, the loaded bytes come back exactly; once
  // edited, the text is converted with FromQPath.
  std::string Text() const override {
    const QString text = (w_.*Get)();
    return text == shown_ ? loaded_ : FromQPath(text);
  }
  void SetText(const std::string& text) override {
    loaded_ = text;
    shown_ = ToQPath(text);
    (w_.*Set)(shown_);
  }

private:
  W& w_;
  std::string loaded_;
  QString shown_;
};

class TSpinText : public IOptControl {
public:
  explicit TSpinText(QSpinBox& s) : s_(s) {
    QObject::connect(&s_, &QSpinBox::valueChanged, &s_, [this] { touched_ = true; });
  }
  // Until the user changes the box, the loaded text is given back even if the box could not show
  // it: "90" with the range 0..60 leaves the box showing 60, yet Text returns "90".
  std::string Text() const override { return touched_ ? std::to_string(s_.value()) : loaded_; }
  // Signals are blocked so that the setValue done by loading does not mark the value as touched;
  // when ValInt does not read an integer, the box keeps its previous value.
  void SetText(const std::string& text) override {
    loaded_ = text;
    int32_t v = 0;
    const QSignalBlocker block(s_);
    if (ValInt(text, v)) s_.setValue(v);
    touched_ = false;
  }

private:
  QSpinBox& s_;
  std::string loaded_;
  bool touched_ = false;
};

class TNumberInput : public IOptControl {
public:
  explicit TNumberInput(TValInput& i) : i_(i) {}
  double Value() const override { return i_.AsFloat(); }
  void SetValue(double value) override { i_.SetAsFloat(value); }

private:
  TValInput& i_;
};

} // namespace

// Each factory wraps its widget by reference, so the widget must outlive the returned control.
std::unique_ptr<IOptControl> RadioGroupControl(QButtonGroup& group) {
  return std::make_unique<TRadioGroup>(group);
}
std::unique_ptr<IOptControl> CheckBoxControl(QCheckBox& box) {
  return std::make_unique<TCheckBox>(box);
}
std::unique_ptr<IOptControl> ListBoxControl(QListWidget& list) {
  return std::make_unique<TListBox>(list);
}
// The combo's path is its edit text, set with setEditText, so a folder that is not among the items
// can still be shown.
std::unique_ptr<IOptControl> ComboPathControl(QComboBox& combo) {
  return std::make_unique<
      TPathControl<QComboBox, &QComboBox::currentText, &QComboBox::setEditText>>(combo);
}
std::unique_ptr<IOptControl> LinePathControl(QLineEdit& edit) {
  return std::make_unique<TPathControl<QLineEdit, &QLineEdit::text, &QLineEdit::setText>>(edit);
}
std::unique_ptr<IOptControl> SpinTextControl(QSpinBox& spin) {
  return std::make_unique<TSpinText>(spin);
}
std::unique_ptr<IOptControl> NumberInputControl(TValInput& input) {
  return std::make_unique<TNumberInput>(input);
}

} // namespace mox

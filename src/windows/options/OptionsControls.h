#pragma once
// The Qt controls of the Options dialog as its bindings reach them (IOptControl). Each refers
// to its widget, which the dialog owns.

#include "windows/options/OptionBindings.h"

#include <memory>

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QSpinBox;

namespace mox {

class TValInput;

// A radio group: its buttons' ids are the item indexes.
std::unique_ptr<IOptControl> RadioGroupControl(QButtonGroup& group);
std::unique_ptr<IOptControl> CheckBoxControl(QCheckBox& box);
// A list box of one selection, bound by item text.
std::unique_ptr<IOptControl> ListBoxControl(QListWidget& list);
// A path (a folder, the launcher): the text of an editable combo box or of a line edit, in the
// file system's encoding (ToQPath, FromQPath), so that a folder named with any character is
// stored by its real name and found again.
std::unique_ptr<IOptControl> ComboPathControl(QComboBox& combo);
std::unique_ptr<IOptControl> LinePathControl(QLineEdit& edit);
// An edit box with its up-down: a text that does not fit the box's range is given back as it
// was loaded until the user changes the value.
std::unique_ptr<IOptControl> SpinTextControl(QSpinBox& spin);
// A number input over a validated edit.
std::unique_ptr<IOptControl> NumberInputControl(TValInput& input);

} // namespace mox

#pragma once
// The Qt side of TValInput: a validated input over a line edit or an (editable) combo box. The
// control is referred to, not owned; the input may outlive it (it then reads an empty text).

#include "windows/common/ValInput.h"

#include <memory>

class QComboBox;
class QLineEdit;

namespace mox {

std::unique_ptr<TValInput> CreateForEdit(QLineEdit& edit);
std::unique_ptr<TValInput> CreateForComboBox(QComboBox& combo);

} // namespace mox

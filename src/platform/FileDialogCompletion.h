#pragma once
// The completion list of a file dialog's name box closes with the dialog. The list is a popup
// window of its own, which Qt leaves standing over the window below when a name typed quickly is
// confirmed at once, or shows once the dialog has read its folder: a dialog that is kept and
// shown again (the open dialog) needs this; one destroyed after use takes its list along.

#include <QFileDialog>

namespace mox {

// From now on, hiding the dialog hides its completion lists, and none comes up while the dialog
// is hidden.
void CloseCompletionsWithDialog(QFileDialog& dialog);

} // namespace mox

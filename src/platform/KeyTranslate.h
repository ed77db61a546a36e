#pragma once
// The one place where Qt's key and mouse events become the editor's key codes (VK_*) and
// shift states.

#include "editor/main/VirtualKeys.h"

#include <Qt>

class QKeyEvent;

namespace mox {

// The key code of a Qt key; keypad keys (keypad flag set) give the VK_NUMPAD*, VK_MULTIPLY,
// VK_ADD, VK_SUBTRACT, VK_DECIMAL and VK_DIVIDE codes. Shifted symbols of a US keyboard give the
// code of their key ('!' the key '1', '<' the comma key). 0 for keys without a code.
uint16_t QtKeyToVK(int qtKey, bool keypad);
// Shift, Ctrl and Alt of the modifiers, and the mouse buttons held.
TShiftState QtToShift(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons = Qt::NoButton);
// The button of a press or a release; a button without an own code counts as the left one.
TMouseButton QtToMouseButton(Qt::MouseButton button);
// The key code and shift state of a key event, with the mouse buttons held; false when the key
// has no code (a lone modifier gives its own code, as on the platform the codes come from).
bool TranslateKeyEvent(const QKeyEvent& event, uint16_t& key, TShiftState& shift,
                       Qt::MouseButtons buttons = Qt::NoButton);

} // namespace mox

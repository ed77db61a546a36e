/*
 * Turns Qt key and mouse state into Windows virtual-key codes and a TShiftState set. QtKeyToVK
 * tries keypad codes first when asked, then the ranges whose codes coincide, then the tables.
 * TranslateKeyEvent joins it with QtToShift.
 */
#include "platform/KeyTranslate.h"

#include <QKeyEvent>

namespace mox {

namespace {

struct TKeyPair {
  int Qt;
  uint16_t VK;
};

// Keys with a code of their own, and the shifted symbols of a US keyboard, by their key.
constexpr TKeyPair kKeys[] = {
    {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Tab, VK_TAB},
    {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Backspace, VK_BACK},
    {Qt::Key_Return, VK_RETURN},
    {Qt::Key_Enter, VK_RETURN},
    {Qt::Key_Insert, VK_INSERT},
    {Qt::Key_Delete, VK_DELETE},
    {Qt::Key_Pause, VK_PAUSE},
    {Qt::Key_Print, VK_SNAPSHOT},
    {Qt::Key_Home, VK_HOME},
    {Qt::Key_End, VK_END},
    {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},
    {Qt::Key_Down, VK_DOWN},
    {Qt::Key_PageUp, VK_PRIOR},
    {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL},
    {Qt::Key_Alt, VK_MENU},
    {Qt::Key_CapsLock, VK_CAPITAL},
    {Qt::Key_NumLock, VK_NUMLOCK},
    {Qt::Key_ScrollLock, VK_SCROLL},
    {Qt::Key_Help, VK_HELP},
    {Qt::Key_Space, VK_SPACE},
    {Qt::Key_Exclam, '1'},
    {Qt::Key_At, '2'},
    {Qt::Key_NumberSign, '3'},
    {Qt::Key_Dollar, '4'},
    {Qt::Key_Percent, '5'},
    {Qt::Key_AsciiCircum, '6'},
    {Qt::Key_Ampersand, '7'},
    {Qt::Key_Asterisk, '8'},
    {Qt::Key_ParenLeft, '9'},
    {Qt::Key_ParenRight, '0'},
    {Qt::Key_Semicolon, VK_OEM_1},
    {Qt::Key_Colon, VK_OEM_1},
    {Qt::Key_Equal, VK_OEM_PLUS},
    {Qt::Key_Plus, VK_OEM_PLUS},
    {Qt::Key_Comma, VK_OEM_COMMA},
    {Qt::Key_Less, VK_OEM_COMMA},
    {Qt::Key_Minus, VK_OEM_MINUS},
    {Qt::Key_Underscore, VK_OEM_MINUS},
    {Qt::Key_Period, VK_OEM_PERIOD},
    {Qt::Key_Greater, VK_OEM_PERIOD},
    {Qt::Key_Slash, VK_OEM_2},
    {Qt::Key_Question, VK_OEM_2},
    {Qt::Key_QuoteLeft, VK_OEM_3},
    {Qt::Key_AsciiTilde, VK_OEM_3},
    {Qt::Key_BracketLeft, VK_OEM_4},
    {Qt::Key_BraceLeft, VK_OEM_4},
    {Qt::Key_Backslash, VK_OEM_5},
    {Qt::Key_Bar, VK_OEM_5},
    {Qt::Key_BracketRight, VK_OEM_6},
    {Qt::Key_BraceRight, VK_OEM_6},
    {Qt::Key_Apostrophe, VK_OEM_7},
    {Qt::Key_QuoteDbl, VK_OEM_7},
};

// Keys of the numeric keypad.
constexpr TKeyPair kKeypad[] = {
    {Qt::Key_Asterisk, VK_MULTIPLY}, {Qt::Key_Plus, VK_ADD},      {Qt::Key_Minus, VK_SUBTRACT},
    {Qt::Key_Period, VK_DECIMAL},    {Qt::Key_Comma, VK_DECIMAL}, {Qt::Key_Slash, VK_DIVIDE},
    {Qt::Key_Enter, VK_RETURN},
};

} // namespace

uint16_t QtKeyToVK(int qtKey, bool keypad) {
  if (keypad) {
    // Keypad digits get codes of their own: Key_7 with the keypad modifier gives VK_NUMPAD0 + 7.
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return uint16_t(VK_NUMPAD0 + (qtKey - Qt::Key_0));
    // Keypad keys not in kKeypad, such as the arrows with Num Lock off, fall through to the
    // ordinary mapping below.
    for (const TKeyPair& k : kKeypad)
      if (k.Qt == qtKey) return k.VK;
  }
  // Qt's codes for digits and letters are their ASCII values, as are the virtual-key codes, so
  // they pass through unchanged: Key_A stays 0x41.
  if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
    return uint16_t(qtKey);
  // Function keys run in step in both sets: Key_F5 gives VK_F1 + 4. F13 and above are not mapped.
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return uint16_t(VK_F1 + (qtKey - Qt::Key_F1));
  // Pairs such as Key_Colon and Key_Semicolon share one code, so the result does not tell which
  // was typed.
  for (const TKeyPair& k : kKeys)
    if (k.Qt == qtKey) return k.VK;
  // An unknown key gives 0, which TranslateKeyEvent reports as false.
  return 0;
}

TShiftState QtToShift(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
  TShiftState s = 0;
  // Modifiers and held mouse buttons share one set; the Meta key is not carried.
  if (modifiers & Qt::ShiftModifier) s |= ssShift;
  if (modifiers & Qt::ControlModifier) s |= ssCtrl;
  if (modifiers & Qt::AltModifier) s |= ssAlt;
  if (buttons & Qt::LeftButton) s |= ssLeft;
  if (buttons & Qt::RightButton) s |= ssRight;
  if (buttons & Qt::MiddleButton) s |= ssMiddle;
  return s;
}

TMouseButton QtToMouseButton(Qt::MouseButton button) {
  switch (button) {
  case Qt::RightButton:
    return TMouseButton::mbRight;
  case Qt::MiddleButton:
    return TMouseButton::mbMiddle;
  // Any other button, including none and extra buttons, is reported as the left button.
  default:
    return TMouseButton::mbLeft;
  }
}

bool TranslateKeyEvent(const QKeyEvent& event, uint16_t& key, TShiftState& shift,
                       Qt::MouseButtons buttons) {
  // The keypad modifier picks the keypad codes. The buttons come from the caller, since a key
  // event carries no button state.
  key = QtKeyToVK(event.key(), event.modifiers() & Qt::KeypadModifier);
  shift = QtToShift(event.modifiers(), buttons);
  return key != 0;
}

} // namespace mox

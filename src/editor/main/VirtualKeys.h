#pragma once
// The editor's key codes (the Windows virtual-key values, which the key commands, the key-help
// table, the automation server's key strokes and the plug-in shortcuts are written in) and the
// shift state that comes with a key or a mouse event.

#include <cstdint>

namespace mox {

// Modifier keys and mouse buttons held, as bit flags.
using TShiftState = uint8_t;
inline constexpr TShiftState ssShift = 0x01;
inline constexpr TShiftState ssAlt = 0x02;
inline constexpr TShiftState ssCtrl = 0x04;
inline constexpr TShiftState ssLeft = 0x08;
inline constexpr TShiftState ssRight = 0x10;
inline constexpr TShiftState ssMiddle = 0x20;
inline constexpr TShiftState ssDouble = 0x40;

// The mouse button of a press or a release.
enum class TMouseButton { mbLeft, mbRight, mbMiddle };

inline constexpr uint16_t VK_LBUTTON = 0x01;
inline constexpr uint16_t VK_RBUTTON = 0x02;
inline constexpr uint16_t VK_MBUTTON = 0x04;
inline constexpr uint16_t VK_BACK = 0x08;
inline constexpr uint16_t VK_TAB = 0x09;
inline constexpr uint16_t VK_RETURN = 0x0D;
inline constexpr uint16_t VK_SHIFT = 0x10;
inline constexpr uint16_t VK_CONTROL = 0x11;
inline constexpr uint16_t VK_MENU = 0x12; // Alt
inline constexpr uint16_t VK_PAUSE = 0x13;
inline constexpr uint16_t VK_CAPITAL = 0x14;
inline constexpr uint16_t VK_ESCAPE = 0x1B;
inline constexpr uint16_t VK_SPACE = 0x20;
inline constexpr uint16_t VK_PRIOR = 0x21; // Page Up
inline constexpr uint16_t VK_NEXT = 0x22;  // Page Down
inline constexpr uint16_t VK_END = 0x23;
inline constexpr uint16_t VK_HOME = 0x24;
inline constexpr uint16_t VK_LEFT = 0x25;
inline constexpr uint16_t VK_UP = 0x26;
inline constexpr uint16_t VK_RIGHT = 0x27;
inline constexpr uint16_t VK_DOWN = 0x28;
inline constexpr uint16_t VK_PRINT = 0x2A;
inline constexpr uint16_t VK_SNAPSHOT = 0x2C;
inline constexpr uint16_t VK_INSERT = 0x2D;
inline constexpr uint16_t VK_DELETE = 0x2E;
inline constexpr uint16_t VK_HELP = 0x2F;
// '0'..'9' are 0x30..0x39 and 'A'..'Z' are 0x41..0x5A, as their characters.
inline constexpr uint16_t VK_NUMPAD0 = 0x60;
inline constexpr uint16_t VK_NUMPAD1 = 0x61;
inline constexpr uint16_t VK_NUMPAD2 = 0x62;
inline constexpr uint16_t VK_NUMPAD3 = 0x63;
inline constexpr uint16_t VK_NUMPAD4 = 0x64;
inline constexpr uint16_t VK_NUMPAD5 = 0x65;
inline constexpr uint16_t VK_NUMPAD6 = 0x66;
inline constexpr uint16_t VK_NUMPAD7 = 0x67;
inline constexpr uint16_t VK_NUMPAD8 = 0x68;
inline constexpr uint16_t VK_NUMPAD9 = 0x69;
inline constexpr uint16_t VK_MULTIPLY = 0x6A; // keypad *
inline constexpr uint16_t VK_ADD = 0x6B;      // keypad +
inline constexpr uint16_t VK_SEPARATOR = 0x6C;
inline constexpr uint16_t VK_SUBTRACT = 0x6D; // keypad -
inline constexpr uint16_t VK_DECIMAL = 0x6E;  // keypad .
inline constexpr uint16_t VK_DIVIDE = 0x6F;   // keypad /
inline constexpr uint16_t VK_F1 = 0x70;
inline constexpr uint16_t VK_F2 = 0x71;
inline constexpr uint16_t VK_F3 = 0x72;
inline constexpr uint16_t VK_F4 = 0x73;
inline constexpr uint16_t VK_F5 = 0x74;
inline constexpr uint16_t VK_F6 = 0x75;
inline constexpr uint16_t VK_F7 = 0x76;
inline constexpr uint16_t VK_F8 = 0x77;
inline constexpr uint16_t VK_F9 = 0x78;
inline constexpr uint16_t VK_F10 = 0x79;
inline constexpr uint16_t VK_F11 = 0x7A;
inline constexpr uint16_t VK_F12 = 0x7B;
inline constexpr uint16_t VK_NUMLOCK = 0x90;
inline constexpr uint16_t VK_SCROLL = 0x91;
inline constexpr uint16_t VK_LMENU = 0xA4; // left Alt
inline constexpr uint16_t VK_RMENU = 0xA5; // right Alt
inline constexpr uint16_t VK_OEM_1 = 0xBA;      // ';' and ':'
inline constexpr uint16_t VK_OEM_PLUS = 0xBB;   // '=' and '+'
inline constexpr uint16_t VK_OEM_COMMA = 0xBC;  // ',' and '<'
inline constexpr uint16_t VK_OEM_MINUS = 0xBD;  // '-' and '_'
inline constexpr uint16_t VK_OEM_PERIOD = 0xBE; // '.' and '>'
inline constexpr uint16_t VK_OEM_2 = 0xBF;      // '/' and '?'
inline constexpr uint16_t VK_OEM_3 = 0xC0;      // '`' and '~'
inline constexpr uint16_t VK_OEM_4 = 0xDB;      // '[' and '{'
inline constexpr uint16_t VK_OEM_5 = 0xDC;      // '\' and '|'
inline constexpr uint16_t VK_OEM_6 = 0xDD;      // ']' and '}'
inline constexpr uint16_t VK_OEM_7 = 0xDE;      // ''' and '"'

} // namespace mox

/*
 * Converts between a shortcut number, which holds a key code in the low byte and Shift, Ctrl and
 * Alt as high bits, and the text menus show. KeyName and KeyOfName map key codes to names and
 * back. Letters, digits, F-keys and keypad digits are derived from the code, and other keys come
 * from kKeyNames. kKeyAliases is searched only when reading, so text always uses the primary
 * spelling.
 */
#include "editor/main/ShortCuts.h"

#include "level/base/StringList.h"

#include <array>
#include <utility>

namespace mox {

namespace {

// Key names as menus show them; further spellings are accepted when reading.
struct TKeyName {
  uint16_t Key;
  const char* Name;
};

constexpr std::array kKeyNames{
    TKeyName{VK_BACK, "Backspace"}, TKeyName{VK_TAB, "Tab"},     TKeyName{VK_RETURN, "Enter"},
    TKeyName{VK_ESCAPE, "Esc"},     TKeyName{VK_SPACE, "Space"}, TKeyName{VK_PRIOR, "PgUp"},
    TKeyName{VK_NEXT, "PgDown"},    TKeyName{VK_END, "End"},     TKeyName{VK_HOME, "Home"},
    TKeyName{VK_LEFT, "Left"},      TKeyName{VK_UP, "Up"},       TKeyName{VK_RIGHT, "Right"},
    TKeyName{VK_DOWN, "Down"},      TKeyName{VK_INSERT, "Ins"},  TKeyName{VK_DELETE, "Del"},
    TKeyName{VK_MULTIPLY, "Num*"},  TKeyName{VK_ADD, "Num+"},    TKeyName{VK_SUBTRACT, "Num-"},
    TKeyName{VK_DECIMAL, "Num."},   TKeyName{VK_DIVIDE, "Num/"}, TKeyName{VK_OEM_1, ";"},
    TKeyName{VK_OEM_PLUS, "="},     TKeyName{VK_OEM_COMMA, ","}, TKeyName{VK_OEM_MINUS, "-"},
    TKeyName{VK_OEM_PERIOD, "."},   TKeyName{VK_OEM_2, "/"},     TKeyName{VK_OEM_3, "`"},
    TKeyName{VK_OEM_4, "["},        TKeyName{VK_OEM_5, "\\"},    TKeyName{VK_OEM_6, "]"},
    TKeyName{VK_OEM_7, "'"},
};

constexpr std::array kKeyAliases{
    TKeyName{VK_BACK, "BkSp"},     TKeyName{VK_RETURN, "Return"}, TKeyName{VK_ESCAPE, "Escape"},
    TKeyName{VK_PRIOR, "PageUp"},  TKeyName{VK_NEXT, "PgDn"},     TKeyName{VK_NEXT, "PageDown"},
    TKeyName{VK_INSERT, "Insert"}, TKeyName{VK_DELETE, "Delete"},
};

std::string KeyName(uint16_t key) {
  // Letter and digit key codes equal their characters, so VK 0x41 is "A".
  if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return std::string(1, char(key));
  // VK_F5 gives 0x74 − 0x70 + 1 = 5, so "F5".
  if (key >= VK_F1 && key <= VK_F12) return "F" + std::to_string(key - VK_F1 + 1);
  if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) return "Num" + std::to_string(key - VK_NUMPAD0);
  for (const TKeyName& k : kKeyNames)
    if (k.Key == key) return k.Name;
  return {};
}

uint16_t KeyOfName(std::string_view name) {
  if (name.size() == 1) {
    const char c = name[0];
    if (c >= '0' && c <= '9') return uint16_t(c);
    // A lower-case letter maps to the upper-case key code, so "q" gives 'Q'.
    if (c >= 'a' && c <= 'z') return uint16_t(c - 'a' + 'A');
    if (c >= 'A' && c <= 'Z') return uint16_t(c);
  }
  // F-key and keypad names are matched by generating each name and comparing without case, so "f5"
  // and "num3" are accepted.
  for (uint16_t k = VK_F1; k <= VK_F12; ++k)
    if (SameText(name, KeyName(k))) return k;
  for (uint16_t k = VK_NUMPAD0; k <= VK_NUMPAD9; ++k)
    if (SameText(name, KeyName(k))) return k;
  for (const TKeyName& k : kKeyNames)
    if (SameText(name, k.Name)) return k.Key;
  for (const TKeyName& k : kKeyAliases)
    if (SameText(name, k.Name)) return k.Key;
  // 0 means no key. TextToShortCut turns it into scNone.
  return 0;
}

} // namespace

TShortCut ShortCut(uint16_t key, TShiftState shift) {
  // The low byte holds the key, so a key code above 0xFF would collide with the modifier bits.
  if (key == 0 || key > 0xFF) return scNone;
  TShortCut sc = key;
  if (shift & ssShift) sc |= scShift;
  if (shift & ssCtrl) sc |= scCtrl;
  if (shift & ssAlt) sc |= scAlt;
  return sc;
}

void ShortCutToKey(TShortCut shortCut, uint16_t& key, TShiftState& shift) {
  key = shortCut & 0xFF;
  shift = 0;
  if (shortCut & scShift) shift |= ssShift;
  if (shortCut & scCtrl) shift |= ssCtrl;
  if (shortCut & scAlt) shift |= ssAlt;
}

std::string ShortCutToText(TShortCut shortCut) {
  const std::string name = KeyName(shortCut & 0xFF);
  if (name.empty()) return {};
  std::string text;
  // The modifier order is fixed at Ctrl, Alt, Shift, whatever order they were set in. Ctrl+Shift
  // on Delete gives "Ctrl+Shift+Del".
  if (shortCut & scCtrl) text += "Ctrl+";
  if (shortCut & scAlt) text += "Alt+";
  if (shortCut & scShift) text += "Shift+";
  return text + name;
}

TShortCut TextToShortCut(std::string_view text) {
  TShortCut mods = 0;
  // Modifier words end with '+'; the rest is the key's name (which may itself be "+" or "Num+").
  for (;;) {
    const size_t plus = text.find('+');
    // A '+' at the start or end belongs to the key name. For "Ctrl+Num+", the first pass takes
    // "Ctrl", and on "Num+" the '+' is last, so the loop stops with "Num+" as the key.
    if (plus == std::string_view::npos || plus == 0 || plus + 1 == text.size()) break;
    const std::string_view word = text.substr(0, plus);
    if (SameText(word, "Ctrl") || SameText(word, "Control"))
      mods |= scCtrl;
    else if (SameText(word, "Shift"))
      mods |= scShift;
    else if (SameText(word, "Alt"))
      mods |= scAlt;
    else
      break;
    text.remove_prefix(plus + 1);
  }
  const uint16_t key = KeyOfName(text);
  // Modifiers found before an unknown key are dropped, and the result is 0.
  return key == 0 ? scNone : TShortCut(key | mods);
}

} // namespace mox

#pragma once
// Menu shortcuts as one number (key code plus modifier bits, the value a menu item's shortcut
// and a key-help item's tag hold), and their text as menus show it and plug-in description
// files give it.

#include "editor/main/VirtualKeys.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace mox {

using TShortCut = uint16_t;
inline constexpr TShortCut scShift = 0x2000;
inline constexpr TShortCut scCtrl = 0x4000;
inline constexpr TShortCut scAlt = 0x8000;
inline constexpr TShortCut scNone = 0;

// Key plus the Shift, Ctrl and Alt of the shift state; 0 for key 0. Key codes above 0xFF do not
// fit and give 0.
TShortCut ShortCut(uint16_t key, TShiftState shift);
// The key and the Shift, Ctrl and Alt flags of a shortcut.
void ShortCutToKey(TShortCut shortCut, uint16_t& key, TShiftState& shift);
// "Ctrl+Alt+Shift+O" style text: the modifiers, then the key's name ("F2", "PgDown", "Del",
// "Ins", "Backspace", "Esc", "Enter", "Space", "Num+", ",", "A"). Empty for 0 and for a key
// without a name.
std::string ShortCutToText(TShortCut shortCut);
// The shortcut of such a text: modifiers "Ctrl", "Shift", "Alt" in any order and any case, then
// one key name (the names above and their usual long forms: "PageDown", "PgDn", "Delete",
// "Insert", "BkSp", "Escape", "Return"). 0 when the text names no key.
TShortCut TextToShortCut(std::string_view text);

} // namespace mox

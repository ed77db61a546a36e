#pragma once
// The keyboard-help menus: one item per key command, captioned with the command and its key,
// that replays the key when clicked.

#include "editor/main/ShortCuts.h"

#include <functional>
#include <string>
#include <vector>

namespace mox {

class TMenuItem;

struct TKeyHelpEntry {
  const char* Text;
  TShiftState Shift;
  uint16_t Key; // 0: the text carries its own hint
};

struct TKeyHelpMenu {
  const char* Name;
  const char* Caption;
  std::vector<TKeyHelpEntry> Items;
};

// The five menus "&Map Control", "&Selection", "&Texturing", "&Recovery" and "Other", in order.
const std::vector<TKeyHelpMenu>& KeyHelpTable();

// The caption of a key-help item: text, a tab and the shortcut's text; for key 0 the text alone;
// for the keypad keys *, + and - the text and "\t*", "\t+" or "\t-".
std::string KeyHelpCaption(const std::string& text, TShiftState shift, uint16_t key);

// Appends an item to menu with that caption and the shortcut in its tag; clicking it calls
// replay with the tag's key and shift.
TMenuItem* AddKeyHelpItem(TMenuItem& menu, const std::string& text, TShiftState shift, uint16_t key,
                          const std::function<void(uint16_t key, TShiftState shift)>& replay);

// Appends to keyboard a submenu for each group of table, with the group's name and caption,
// holding an item (see AddKeyHelpItem) for each of its entries.
void AddKeyHelpMenus(TMenuItem& keyboard, const std::vector<TKeyHelpMenu>& table,
                     const std::function<void(uint16_t key, TShiftState shift)>& replay);

// The key and the Shift, Ctrl and Alt of a key-help item's tag.
void KeyHelpTagToKey(int tag, uint16_t& key, TShiftState& shift);

} // namespace mox

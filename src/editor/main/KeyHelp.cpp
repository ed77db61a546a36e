/*
 * Builds the keyboard-help menus from a fixed table that pairs each caption with the shift state
 * and key it describes. AddKeyHelpMenus walks the table group by group, adding one submenu per
 * group and one item per entry. Each item's caption shows its shortcut text, and its Tag packs the
 * key and shift. Clicking an item unpacks the Tag and passes key and shift to the replay callback,
 * so the menu runs the same command the key would. Entries with key 0 only describe a mouse action
 * and get no click handler.
 */
#include "editor/main/KeyHelp.h"

#include "editor/main/MenuTree.h"

namespace mox {

namespace {
// One-letter aliases keep each table row short; N stands for no modifier at all.
constexpr TShiftState S = ssShift;
constexpr TShiftState A = ssAlt;
constexpr TShiftState C = ssCtrl;
constexpr TShiftState N = 0;
} // namespace

// The table is built once, on the first call, and every later call returns the same static object.
// In captions, "&" marks the menu accelerator letter and "&&" shows a literal ampersand. A tab
// separates the caption text from the shortcut column.
const std::vector<TKeyHelpMenu>& KeyHelpTable() {
  static const std::vector<TKeyHelpMenu> table{
      {"miKbMapControl",
       "&Map Control",
       {
           {"Top view", N, '1'},          {"Front view", N, '2'},
           {"Left view", N, '3'},         {"Bottom view", N, '4'},
           {"Back view", N, '5'},         {"Right view", N, '6'},
           {"Top view&&grid", S, '1'},    {"Front view&&grid", S, '2'},
           {"Left view&&grid", S, '3'},   {"Bottom view&&grid", S, '4'},
           {"Back view&&grid", S, '5'},   {"Right view&&grid", S, '6'},
           {"Move left", N, VK_RIGHT},    {"Move right", N, VK_LEFT},
           {"Move Down", N, VK_UP},       {"Move Up", N, VK_DOWN},
           {"Move forth", N, VK_NEXT},    {"Move back", N, VK_PRIOR},
           {"Rotate right", S, VK_RIGHT}, {"Rotate left", S, VK_LEFT},
           {"Rotate Up", S, VK_UP},       {"Rotate Down", S, VK_DOWN},
           {"Rotate ...", S, VK_NEXT},    {"Rotate ...", S, VK_PRIOR},
           {"Zoom at cursor", S, 'C'},    {"Snap grid to item", S, 'S'},
           {"Snap grid to item", S, 'W'}, {"Zoom in", N, VK_ADD},
           {"Zoom out", N, VK_SUBTRACT},  {"View To Grid", N, VK_MULTIPLY},
           {"Move Grid\tG+Mouse", N, 0},  {"Swap Grid axis", S, 'G'},
       }},
      {"miKbSelection",
       "&Selection",
       {
           {"Next item", N, 'N'},
           {"Prev item", N, 'P'},
           {"Next edge in surface", S, 'N'},
           {"Prev edge in surface", S, 'P'},
           {"Goto Adjoin", S, 'F'},
           {"Clear multiselection", N, VK_BACK},
           {"Multselect item", N, VK_SPACE},
           {"Rectangle Multselect\tAlt+Mouse", N, 0},
       }},
      {"miKbTexturing",
       "&Texturing",
       {
           {"Scroll up", S, VK_OEM_COMMA},
           {"Scroll down", S, VK_OEM_PERIOD},
           {"Scroll left", N, VK_OEM_COMMA},
           {"Scroll right", N, VK_OEM_PERIOD},
           {"Start stitch", C, VK_INSERT},
           {"Start stitch", N, VK_OEM_1},
           {"Stitch", S, VK_INSERT},
           {"Stitch", N, VK_OEM_7},
           {"Straighten Texture", A, VK_HOME},
           {"Straighten Texture", N, VK_OEM_2},
           {"Scale texture down", A, VK_OEM_COMMA},
           {"Scale texture Up", A, VK_OEM_PERIOD},
           {"Straighten/zero/rotate90 texture", S | C, VK_OEM_2},
           {"Straighten/zero/rotate90 texture", S | C, VK_HOME},
           {"Straighten/zero texture", C, VK_OEM_2},
           {"Straighten/zero texture", C, VK_HOME},
           {"Rotate texture left", C, VK_OEM_COMMA},
           {"Rotate texture right", C, VK_OEM_PERIOD},
       }},
      {"miKbRecovery",
       "&Recovery",
       {
           {"Build surface/sector", A, 'B'},
           {"Delete surface", A, VK_DELETE},
           {"Invert surface", A, 'I'},
           {"Planarize surface", C, 'P'},
       }},
      {"miKbOther",
       "Other",
       {
           {"Move item\tCtrl+Mouse", N, 0},
           {"Start cleave", N, 'C'},
           {"Cleave by grid", A, 'C'},
           {"Assign Thing to Sector", S, 'A'},
           {"Unadjoin", A, 'A'},
           {"Adjoin", N, 'A'},
           {"Raise item", C, VK_UP},
           {"Lower item", C, VK_DOWN},
           {"Raise item", N, VK_OEM_4},
           {"Lower item", N, VK_OEM_6},
           {"Cancel cleave/etc", N, VK_ESCAPE},
           {"Item Editor", N, VK_RETURN},
           {"Sector mode", N, 'S'},
           {"Surface mode", N, 'F'},
           {"Edge mode", N, 'E'},
           {"Vertex mode", N, 'V'},
           {"Thing mode", N, 'T'},
           {"Thing frame mode", S, 'T'},
           {"Light mode", N, 'L'},
           {"Merge", N, 'M'},
           {"Duplicate item", N, VK_INSERT},
           {"Delete item", N, VK_DELETE},
           {"Create sector", N, 'K'},
           {"Extrude surface", N, 'X'},
           {"Extrude surface by", S, 'X'},
           {"Use item in COG", N, 'U'},
       }},
  };
  return table;
}

// Key 0 leaves the text unchanged, since those captions already carry their mouse hint after a
// tab. The three numeric-keypad keys get fixed symbols, for example "Zoom in" with VK_ADD gives
// "Zoom in\t+". Every other key is spelled out by ShortCutToText.
std::string KeyHelpCaption(const std::string& text, TShiftState shift, uint16_t key) {
  switch (key) {
  case 0:
    return text;
  case VK_MULTIPLY:
    return text + "\t*";
  case VK_ADD:
    return text + "\t+";
  case VK_SUBTRACT:
    return text + "\t-";
  default:
    return text + "\t" + ShortCutToText(ShortCut(key, shift));
  }
}

TMenuItem* AddKeyHelpItem(TMenuItem& menu, const std::string& text, TShiftState shift, uint16_t key,
                          const std::function<void(uint16_t key, TShiftState shift)>& replay) {
  TMenuItem* item = menu.Add("", KeyHelpCaption(text, shift, key));
  // The Tag is set even for key-0 entries; only the click handler depends on a key being present.
  item->Tag = ShortCut(key, shift);
  if (key != 0) {
    const int tag = item->Tag;
    // The lambda keeps its own copy of the std::function and the tag value, so the handler does
    // not depend on the caller's callback outliving this call.
    item->OnClick = [replay, tag] {
      uint16_t k = 0;
      TShiftState s = 0;
      KeyHelpTagToKey(tag, k, s);
      replay(k, s);
    };
  }
  return item;
}

void AddKeyHelpMenus(TMenuItem& keyboard, const std::vector<TKeyHelpMenu>& table,
                     const std::function<void(uint16_t key, TShiftState shift)>& replay) {
  for (const TKeyHelpMenu& group : table) {
    // Each group's Name becomes the submenu's name, and its Caption becomes the visible text.
    TMenuItem& sub = *keyboard.Add(group.Name, group.Caption);
    for (const TKeyHelpEntry& entry : group.Items)
      AddKeyHelpItem(sub, entry.Text, entry.Shift, entry.Key, replay);
  }
}

void KeyHelpTagToKey(int tag, uint16_t& key, TShiftState& shift) {
  // Only the low 16 bits of the tag are converted back into key and shift.
  ShortCutToKey(TShortCut(tag & 0xFFFF), key, shift);
}

} // namespace mox

/*
 * Tests the key help layer and shortcut text conversion with gtest. The first test pins the table
 * returned by KeyHelpTable to five groups with fixed captions and item counts. Later tests check
 * that KeyHelpCaption joins menu text and a key name with a tab, and that each item built by
 * AddKeyHelpItem keeps its key and shift in its Tag and hands them to the callback on Click. The
 * last test checks the spellings TextToShortCut accepts and that it round-trips ShortCutToText.
 */
#include "editor/main/KeyHelp.h"

#include "editor/main/MenuTree.h"
#include "editor/main/ShortCuts.h"

#include <gtest/gtest.h>

namespace mox {
namespace {

TEST(KeyHelp, TableHasEveryMenuAndItem) {
  const auto& table = KeyHelpTable();
  ASSERT_EQ(table.size(), 5u);
  const char* captions[] = {"&Map Control", "&Selection", "&Texturing", "&Recovery", "Other"};
  const size_t counts[] = {32, 8, 18, 4, 26};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_STREQ(table[i].Caption, captions[i]);
    EXPECT_EQ(table[i].Items.size(), counts[i]) << captions[i];
  }
  EXPECT_STREQ(table[0].Items[12].Text, "Move left");
  EXPECT_EQ(table[0].Items[12].Key, VK_RIGHT);
  // The last entry of the "Other" group.
  EXPECT_STREQ(table[4].Items.back().Text, "Use item in COG");
}

TEST(KeyHelp, Captions) {
  struct Case {
    const char* text;
    TShiftState shift;
    uint16_t key;
    const char* caption;
  };
  // Modifiers print as Ctrl before Shift, doubled ampersands stay as given, and text that already
  // holds a tab with key 0 comes back unchanged.
  const Case cases[] = {
      {"Top view", 0, '1', "Top view\t1"},
      {"Top view&&grid", ssShift, '1', "Top view&&grid\tShift+1"},
      {"Move forth", 0, VK_NEXT, "Move forth\tPgDown"},
      {"Rotate ...", ssShift, VK_PRIOR, "Rotate ...\tShift+PgUp"},
      {"Zoom in", 0, VK_ADD, "Zoom in\t+"},
      {"Zoom out", 0, VK_SUBTRACT, "Zoom out\t-"},
      {"View To Grid", 0, VK_MULTIPLY, "View To Grid\t*"},
      {"Move Grid\tG+Mouse", 0, 0, "Move Grid\tG+Mouse"},
      {"Clear multiselection", 0, VK_BACK, "Clear multiselection\tBackspace"},
      {"Scroll up", ssShift, VK_OEM_COMMA, "Scroll up\tShift+,"},
      {"Stitch", 0, VK_OEM_7, "Stitch\t'"},
      {"Straighten/zero/rotate90 texture", ssShift | ssCtrl, VK_OEM_2,
       "Straighten/zero/rotate90 texture\tCtrl+Shift+/"},
      {"Delete surface", ssAlt, VK_DELETE, "Delete surface\tAlt+Del"},
      {"Raise item", 0, VK_OEM_4, "Raise item\t["},
      {"Cancel cleave/etc", 0, VK_ESCAPE, "Cancel cleave/etc\tEsc"},
      {"Item Editor", 0, VK_RETURN, "Item Editor\tEnter"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(KeyHelpCaption(c.text, c.shift, c.key), c.caption);
}

TEST(KeyHelp, EveryItemReplaysItsOwnKey) {
  TMenuItem menu;
  std::vector<std::pair<uint16_t, TShiftState>> replayed;
  auto replay = [&](uint16_t k, TShiftState s) { replayed.emplace_back(k, s); };
  size_t withKey = 0;
  for (const TKeyHelpMenu& group : KeyHelpTable())
    for (const TKeyHelpEntry& e : group.Items) {
      TMenuItem* item = AddKeyHelpItem(menu, e.Text, e.Shift, e.Key, replay);
      // Seeded with odd values so the checks show that KeyHelpTagToKey wrote both outputs.
      uint16_t key = 1;
      TShiftState shift = 0xFF;
      KeyHelpTagToKey(item->Tag, key, shift);
      EXPECT_EQ(key, e.Key) << e.Text;
      EXPECT_EQ(shift, e.Shift) << e.Text;
      // Entries with key 0 have nothing to replay, so Click returns false and the callback is not
      // called.
      if (e.Key == 0) {
        EXPECT_FALSE(item->Click()) << e.Text;
        continue;
      }
      ++withKey;
      // Cleared so each click's replay is checked on its own.
      replayed.clear();
      EXPECT_TRUE(item->Click());
      ASSERT_EQ(replayed.size(), 1u);
      EXPECT_EQ(replayed[0].first, e.Key) << e.Text;
      EXPECT_EQ(replayed[0].second, e.Shift) << e.Text;
    }
  // 88 is the sum of the group counts, 32 + 8 + 18 + 4 + 26.
  EXPECT_EQ(withKey, 88u - 3u); // three items carry a mouse hint instead of a key
}

TEST(ShortCuts, TextRoundTripAndSpellings) {
  struct Case {
    const char* text;
    TShortCut sc;
  };
  // Modifiers match in any case and any order, PgDn and PageDown both name VK_NEXT, and Num+ names
  // the keypad plus. Empty text, a dangling modifier, an unknown modifier or an unknown key all
  // give scNone.
  const Case cases[] = {
      {"Ctrl+O", TShortCut('O' | scCtrl)},
      {"ctrl+shift+p", TShortCut('P' | scCtrl | scShift)},
      {"Shift+Ctrl+P", TShortCut('P' | scCtrl | scShift)},
      {"Alt+F4", TShortCut(VK_F4 | scAlt)},
      {"F12", VK_F12},
      {"PgDn", VK_NEXT},
      {"PageDown", VK_NEXT},
      {"Shift+Delete", TShortCut(VK_DELETE | scShift)},
      {"Ctrl+Ins", TShortCut(VK_INSERT | scCtrl)},
      {"Ctrl+,", TShortCut(VK_OEM_COMMA | scCtrl)},
      {"Num+", VK_ADD},
      {"Ctrl+Num+", TShortCut(VK_ADD | scCtrl)},
      {"", scNone},
      {"Ctrl+", scNone},
      {"Hyper+K", scNone},
      {"Nonsense", scNone},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TextToShortCut(c.text), c.sc) << c.text;
  // Converting to text and back must return the same shortcut, all three modifiers included.
  for (TShortCut sc : {TShortCut('O' | scCtrl), TShortCut(VK_F10 | scShift),
                       TShortCut(VK_OEM_2 | scCtrl | scShift | scAlt), TShortCut(VK_NUMPAD5)})
    EXPECT_EQ(TextToShortCut(ShortCutToText(sc)), sc) << ShortCutToText(sc);
  // Key 0 gives scNone even with Shift, and so does a key above one byte, such as 0x100.
  EXPECT_EQ(ShortCut(0, ssShift), scNone);
  EXPECT_EQ(ShortCut(0x100, 0), scNone);
}

} // namespace
} // namespace mox

/*
 * Checks the flag and mode tables and TFlagBoxes without any widgets. Each kind's table lists its
 * named bits once, in rising order, within 0 to 31. A word set into the boxes comes back bit for
 * bit, named or not. Naming a new kind replaces every caption and hint. LimitMode lowers a mode
 * above a picker's last item to that item, and leaves in-range and negative modes alone.
 */
#include "windows/pickers/FlagTables.h"
#include "windows/pickers/ModeTables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace mox;

namespace {

// These are the six flag kinds used by the round-trip loop.
constexpr TFlagKind kKinds[] = {TFlagKind::Sector, TFlagKind::Surface, TFlagKind::Adjoin,
                                TFlagKind::Thing,  TFlagKind::Face,    TFlagKind::Light};

// The captions of the checked boxes, by rising bit.
std::vector<std::string> CheckedCaptions(const TFlagBoxes& boxes) {
  std::vector<std::string> out;
  // Walking the bits upward makes the expected lists read in bit order.
  for (int i = 0; i < TFlagBoxes::kBits; ++i)
    if (boxes.Checked[static_cast<size_t>(i)])
      out.push_back(boxes.Captions[static_cast<size_t>(i)]);
  return out;
}

TEST(FlagTables, EachTableNamesItsBitsOnceInRisingOrder) {
  const struct {
    TFlagKind kind;
    size_t named;
  } counts[] = {{TFlagKind::Sector, 11}, {TFlagKind::Surface, 20}, {TFlagKind::Adjoin, 5},
                {TFlagKind::Thing, 24},  {TFlagKind::Face, 1},     {TFlagKind::Light, 1}};
  // Strictly rising Bit values rule out both duplicates and an unsorted table. named is the number
  // of entries, not the highest bit.
  for (const auto& c : counts) {
    const auto table = FlagTable(c.kind);
    EXPECT_EQ(table.size(), c.named);
    for (size_t i = 1; i < table.size(); ++i)
      EXPECT_LT(table[i - 1].Bit, table[i].Bit);
    for (const TFlagName& f : table) {
      EXPECT_GE(f.Bit, 0);
      EXPECT_LT(f.Bit, 32);
    }
  }
}

TEST(FlagTables, FlagWordsRoundTripThroughTheNamedBoxes) {
  // Named and unnamed bits alike, bit 31 included: value -> checked names -> value.
  const int32_t words[] = {0,
                           -1,
                           1,
                           static_cast<int32_t>(0x80000000u),
                           0x00000104,
                           0x5A5A5A5A,
                           static_cast<int32_t>(0xA5A5A5A5u)};
  // Every kind is tried against all-zero, all-set (-1), bit 31 alone and alternating patterns.
  // GetFlags must return each word even where the table names few bits.
  for (TFlagKind kind : kKinds)
    for (int32_t w : words) {
      TFlagBoxes boxes;
      boxes.NameFlags(kind);
      boxes.SetFlags(w);
      EXPECT_EQ(boxes.GetFlags(), w);
    }

  TFlagBoxes sector;
  sector.NameFlags(TFlagKind::Sector);
  // 0x80000104 sets bits 2, 8 and 31. Bit 8 has no sector name and shows the unknown caption.
  sector.SetFlags(static_cast<int32_t>(0x80000104u));
  EXPECT_EQ(CheckedCaptions(sector),
            (std::vector<std::string>{"Used in COG", "Unknown/Unused (Flag 8)", "Preview as 3DO"}));
  EXPECT_EQ(sector.Hints[2], "Refrenced by a COG");
  EXPECT_EQ(sector.Hints[31], "MOX flag - show inverted in 3D preview");

  TFlagBoxes thing;
  thing.NameFlags(TFlagKind::Thing);
  // Bits 3, 29 and 30 are set; 30 is the one the thing table does not name.
  thing.SetFlags((1 << 3) | (1 << 29) | (1 << 30));
  EXPECT_EQ(CheckedCaptions(thing),
            (std::vector<std::string>{"Architecture", "makes splash", "Unknown/Unused (Flag 30)"}));
  EXPECT_EQ(thing.Hints[3], "Object should be rendered as part of world architecture");

  TFlagBoxes surface;
  surface.NameFlags(TFlagKind::Surface);
  // The bits here are 6, 10 and 31.
  surface.SetFlags(static_cast<int32_t>((1u << 6) | (1u << 10) | (1u << 31)));
  EXPECT_EQ(CheckedCaptions(surface),
            (std::vector<std::string>{"1/8 tx scale", "Sky (Different type)", "Texture Flipped"}));

  TFlagBoxes adjoin, face, light;
  adjoin.NameFlags(TFlagKind::Adjoin);
  face.NameFlags(TFlagKind::Face);
  light.NameFlags(TFlagKind::Light);
  EXPECT_EQ(adjoin.Captions[4], "Impassable for player");
  EXPECT_EQ(adjoin.Hints[4], "");
  EXPECT_EQ(face.Captions[1], "Translucent");
  EXPECT_EQ(face.Hints[1], "Half-Transparent");
  // The face table names only bit 1, so bit 0 falls back to the unknown caption. The light table
  // names only bit 0.
  EXPECT_EQ(face.Captions[0], "Unknown/Unused (Flag 0)");
  EXPECT_EQ(light.Captions[0], "Not blocked");
  EXPECT_EQ(light.Hints[0], "Not blocked by geometry");
}

TEST(FlagTables, NamingAnotherKindLeavesNoCaptionOrHintOfTheFirst) {
  TFlagBoxes boxes;
  boxes.NameFlags(TFlagKind::Sector);
  // The surface table names bits 2 and 12 without a hint, so the sector hints there must be
  // cleared, not kept.
  boxes.NameFlags(TFlagKind::Surface);
  EXPECT_EQ(boxes.Captions[2], "Impassable");
  EXPECT_EQ(boxes.Hints[2], "");
  EXPECT_EQ(boxes.Captions[12], "Icy");
  EXPECT_EQ(boxes.Hints[12], "");
  // Light names only bit 0, so bits 1 to 31 must return to UnknownFlagCaption(i) with empty hints.
  boxes.NameFlags(TFlagKind::Light);
  for (int i = 1; i < 32; ++i) {
    EXPECT_EQ(boxes.Captions[static_cast<size_t>(i)], UnknownFlagCaption(i));
    EXPECT_EQ(boxes.Hints[static_cast<size_t>(i)], "");
  }

  // Indexes 40 and -1 lie outside the 32 boxes; the test only requires these calls to return.
  boxes.SetFlagName(40, "out of range", "ignored");
  boxes.SetFlagName(-1, "out of range", "ignored");
  boxes.SetFlagName(5, "Five", "hint");
  // SetFlagCaption also empties the hint, as the "" expected after SetFlagName's "hint" shows.
  boxes.SetFlagCaption(5, "Five again");
  EXPECT_EQ(boxes.Captions[5], "Five again");
  EXPECT_EQ(boxes.Hints[5], "");
}

TEST(ModeTables, CaptionsItemsAndTheLimitOfEachPicker) {
  EXPECT_STREQ(ModeTable(TSurfaceMode::Geo).Caption, "GEO mode");
  EXPECT_STREQ(ModeTable(TSurfaceMode::Light).Caption, "Lighting mode");
  EXPECT_STREQ(ModeTable(TSurfaceMode::Tex).Caption, "Texturing mode");
  EXPECT_EQ(ModeTable(TSurfaceMode::Geo).Items.size(), 6u);
  EXPECT_STREQ(ModeTable(TSurfaceMode::Geo).Items[5], "Draw textured");
  EXPECT_STREQ(ModeTable(TSurfaceMode::Light).Items[2], "Diffuse");
  EXPECT_STREQ(ModeTable(TSurfaceMode::Light).Items[5], "Gouraud");
  EXPECT_EQ(ModeTable(TSurfaceMode::Tex).Items.size(), 4u);
  EXPECT_STREQ(ModeTable(TSurfaceMode::Tex).Items[0], "Affine");
  EXPECT_STREQ(ModeTable(TSurfaceMode::Tex).Items[3], "Perspective");

  const struct {
    TSurfaceMode kind;
    int mode, limited;
  } cases[] = {{TSurfaceMode::Geo, 7, 5},   {TSurfaceMode::Geo, 5, 5},
               {TSurfaceMode::Geo, -1, -1}, {TSurfaceMode::Light, 100, 5},
               {TSurfaceMode::Light, 0, 0}, {TSurfaceMode::Tex, 4, 3},
               {TSurfaceMode::Tex, 2, 2},   {TSurfaceMode::Tex, -7, -7}};
  // Geo has six items and Light is limited to 5 as well, so 7 and 100 become 5. Tex has four
  // items, so 4 becomes 3. In-range values pass through, and so do -1 and -7.
  for (const auto& c : cases)
    EXPECT_EQ(LimitMode(c.kind, c.mode), c.limited) << c.mode;
}

} // namespace

/*
 * Holds one constant table of named bits per flag kind, which FlagTable hands out as a span, and
 * the flag editor's boxes as plain state. NameFlags sets all 32 captions to the unnamed form and
 * then lays the kind's table over them, so bits missing from a table keep their "Unknown/Unused"
 * caption. SetFlags and GetFlags convert between the signed word and the Checked array bit by bit
 * through uint32_t.
 */
#include "windows/pickers/FlagTables.h"

#include "level/base/TextUtils.h"

namespace mox {

namespace {

// The captions keep their established spelling ("Refrenced"): users know the flags by them.
constexpr TFlagName kSectorFlags[] = {
    {0, "No Gravity", ""},
    {1, "Underwater", "Underwater Sector"},
    {2, "Used in COG", "Refrenced by a COG"},
    {3, "Has thrust", "Sector has Thrust"},
    {4, "Hide on map", "Don't show sector on map"},
    {5, "No AI", "AI can't enter this sector"},
    {6, "Pit", "If you fall here, screen fades"},
    {7, "Turn adjoins off", ""},
    {10, "Draw on map", ""},
    {12, "Has Collide box", "System flag - ignore"},
    {31, "Preview as 3DO", "MOX flag - show inverted in 3D preview"},
};

constexpr TFlagName kSurfaceFlags[] = {
    {0, "Floor", "Appears on map and isn't slippery"},
    {1, "Used in COG", "Refrenced by a COG"},
    {2, "Impassable", ""},
    {3, "Not walkable by AI", ""},
    {4, "Double tx scale", ""},
    {5, "Half tx scale", ""},
    {6, "1/8 tx scale", ""},
    {7, "No damage from fall", ""},
    {9, "Sky", ""},
    {10, "Sky (Different type)", ""},
    {11, "Scrolling", ""},
    {12, "Icy", ""},
    {13, "Very icy", ""},
    {14, "Magsealed", "Reflects shots"},
    {16, "Metal", "Steps make metal sound"},
    {17, "Deep water", ""},
    {18, "Shallow water", ""},
    {19, "Dirt", "Steps make dirt sound"},
    {20, "Very deep water", ""},
    {31, "Texture Flipped", ""},
};

constexpr TFlagName kAdjoinFlags[] = {
    {0, "Render past adjoin", ""},    {1, "Passable", ""},
    {2, "Doesn't block sound", ""},   {3, "Impassable for AI", ""},
    {4, "Impassable for player", ""},
};

constexpr TFlagName kThingFlags[] = {
    {0, "Emits light", ""},
    {1, "Dead", ""},
    {2, "Magsealed", "Reflects shots"},
    {3, "Architecture", "Object should be rendered as part of world architecture"},
    {4, "Invisible", ""},
    {6, "Can be stood on", ""},
    {8, "Controlled remotely", ""},
    {9, "Dying", ""},
    {10, "Used in COG", ""},
    {11, "Not crushing", "Won't damage things it crushes"},
    {12, "Not present on Easy", ""},
    {13, "Not present on Medium", ""},
    {14, "Not present on Hard", ""},
    {15, "Not present on Multiplayer", ""},
    {16, "Not present on Singleplayer", ""},
    {19, "Disabled", ""},
    {22, "Metal", "Object made of metal"},
    {23, "Earth", "Object made of earthen materials"},
    {24, "No sound", "Object makes no sound"},
    {25, "Submerged", "Object is submerged"},
    {26, "Prelit", ""},
    {27, "Air only", "Object can't live in water"},
    {28, "Water only", "Object can't live in air"},
    {29, "makes splash", ""},
};

// Face and light words name a single bit each; after NameFlags the other 31 boxes keep the unnamed
// caption.
constexpr TFlagName kFaceFlags[] = {{1, "Translucent", "Half-Transparent"}};

constexpr TFlagName kLightFlags[] = {{0, "Not blocked", "Not blocked by geometry"}};

} // namespace

std::span<const TFlagName> FlagTable(TFlagKind kind) {
  switch (kind) {
  case TFlagKind::Sector:
    return kSectorFlags;
  case TFlagKind::Surface:
    return kSurfaceFlags;
  case TFlagKind::Adjoin:
    return kAdjoinFlags;
  case TFlagKind::Thing:
    return kThingFlags;
  case TFlagKind::Face:
    return kFaceFlags;
  case TFlagKind::Light:
    return kLightFlags;
  }
  // Reached only for a value outside the enumerators; the empty span leaves every bit unnamed.
  return {};
}

std::string UnknownFlagCaption(int bit) {
  return SPrintF("Unknown/Unused (Flag %d)", bit);
}

void TFlagBoxes::ResetCaptions() {
  for (int i = 0; i < kBits; ++i) {
    Captions[static_cast<size_t>(i)] = UnknownFlagCaption(i);
    // Hints are cleared too, so that a hint from the previous kind cannot stay on a bit that this
    // kind leaves unnamed.
    Hints[static_cast<size_t>(i)].clear();
  }
}

void TFlagBoxes::SetFlagName(int bit, const std::string& caption, const std::string& hint) {
  // Out-of-range bits are dropped without a message rather than indexing past the arrays.
  if (bit < 0 || bit >= kBits) return;
  Captions[static_cast<size_t>(bit)] = caption;
  Hints[static_cast<size_t>(bit)] = hint;
}

void TFlagBoxes::SetFlagCaption(int bit, const std::string& caption) {
  SetFlagName(bit, caption, "");
}

void TFlagBoxes::NameFlags(TFlagKind kind) {
  ResetCaptions();
  // Names are applied in table order, so a bit listed twice would keep the later entry.
  for (const TFlagName& f : FlagTable(kind))
    SetFlagName(f.Bit, f.Caption, f.Hint);
}

void TFlagBoxes::SetFlags(int32_t flags) {
  // Shifting the unsigned copy keeps bit 31 well defined: for flags 0x80000000 (negative as
  // int32_t), only box 31 is checked.
  const auto bits = static_cast<uint32_t>(flags);
  for (int i = 0; i < kBits; ++i)
    Checked[static_cast<size_t>(i)] = (bits >> i) & 1u;
}

int32_t TFlagBoxes::GetFlags() const {
  uint32_t bits = 0;
  // 1u keeps the shift unsigned, so 1u << 31 is defined.
  for (int i = 0; i < kBits; ++i)
    if (Checked[static_cast<size_t>(i)]) bits |= 1u << i;
  // A checked box 31 gives a negative word: boxes 0 and 31 checked give 0x80000001, which is
  // -2147483647.
  return static_cast<int32_t>(bits);
}

} // namespace mox

// Every editable row of every page of the item editor, typed into the grid and committed with
// Enter: whether the editor takes the text (a refusal puts the old text back and opens no undo
// record), what changed in the level, what was queued for the 3D preview, whether the level is
// marked changed, the undo record and that one undo restores the level.

#include "ItemEditFixture.h"

#include "editor/selection/LevelLookup.h"

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>

namespace mox::test {
namespace {

// One typed edit and what must follow it: the page and row to type into, the text, and whether the
// editor keeps it, what the preview queues, whether the level is marked changed, which undo record
// appears and what the level then holds.
struct TRowCase {
  const char* name;
  TItemPage page;
  // The part after '@' is read with std::stoi and cut off before the label is matched against
  // column 0; a label without '@' means its first row.
  const char* label; // "frame@2": the second row of that label
  const char* text;
  bool accepted;
  // Compared with Joined(preview.queued), so "" means nothing was queued, and two entries would be
  // written as "SC~ 0,SC~ 1".
  const char* queued; // the preview's queue, comma-separated
  bool changed;       // the level is marked changed
  // For an accepted edit, nullptr means the undo stack must keep its size; a refused edit never
  // reads this field.
  const char* undo;   // the record of an accepted edit; none: no record
  // Run on the level after Enter whenever it is set, also for refused texts; an empty function is
  // skipped.
  std::function<void(TJKLevel&)> check;
  // Copied into IsMOTS before the page loads, since the "+RGB" and "RGBIntensity" rows of a light
  // exist only then.
  bool mots = false;
};

// gtest prints a parameter through this, so a failure shows the case's name rather than the struct
// with its std::function.
std::ostream& operator<<(std::ostream& os, const TRowCase& c) {
  return os << c.name;
}

// Shorthand for the check lambdas, which reach the level through the reference they are given.
TJKSector* S(TJKLevel& l, int i) {
  return l.sectors.GetItem(i);
}
// Surface sf of sector sc, the pair the "ADJOIN" row shows as "sc sf".
TJKSurface* F(TJKLevel& l, int sc, int sf) {
  return l.sectors.GetItem(sc)->surfaces.GetItem(sf);
}
TThing* T(TJKLevel& l, int i) {
  return l.Things.GetItem(i);
}
TMoxLight* Lt(TJKLevel& l, int i) {
  return l.Lights.GetItem(i);
}
// The six numbers come out in the order of the Frame page's rows, X, Y, Z, PCH, YAW, ROL, so 0 is
// X and 4 is YAW; i must lie in 0 to 5.
double FrameNumber(const TTplValue* v, int i) {
  double n[6];
  v->GetFrame(n[0], n[1], n[2], n[3], n[4], n[5]);
  return n[i];
}

// Compared with UndoName() letter for letter: the sector record writes "Sector" with a capital S,
// the others do not.
const char* const kSC = "Change Sector(s)";
const char* const kSF = "Change surface(s)";
const char* const kVX = "Change vertices";
const char* const kTH = "Change thing(s)";
const char* const kLT = "Change light(s)";
const char* const kFR = "Change frame(s)";

using P = TItemPage;

// Texts longer than the level's files hold: names of more than 98 characters, values of more
// than 127.
const std::string kName98(98, 'c');
// One past the 98 characters a name may have; kName98 is the longest that is taken.
const std::string kName99(99, 'c');
const std::string kSound2000(2000, 's');
const std::string kMaterial1500(1500, 'm');
// The c_str() pointers of these strings go into kRows, which works because they are defined above
// it in the same file and so are built first.
const std::string kValue300(300, '1');

// Each entry becomes one test named after it; a refused entry whose name ends in one of kToldCases
// must also log one warning.
const TRowCase kRows[] = {
    // Sector 0.
    {"SectorFlags", P::Sector, "+FLAGS", "1A", true, "SC~ 0", true, kSC,
     [](TJKLevel& l) { EXPECT_EQ(S(l, 0)->Flags, 0x1A); }},
    {"SectorFlagsWithPrefix", P::Sector, "+FLAGS", "0x20", true, "SC~ 0", true, kSC,
     [](TJKLevel& l) { EXPECT_EQ(S(l, 0)->Flags, 0x20); }},
    {"SectorFlagsNotHex", P::Sector, "+FLAGS", "1G", false, "", false, nullptr, {}},
    {"SectorExtraLight", P::Sector, "EXTRA LIGHT", "1.5", true, "SC~ 0", true, kSC,
     [](TJKLevel& l) { EXPECT_EQ(S(l, 0)->ExtraLight, 1.5); }},
    {"SectorExtraLightLetters", P::Sector, "EXTRA LIGHT", "abc", false, "", false, nullptr, {}},
    {"SectorColormap", P::Sector, "+COLORMAP", "dark.cmp", true, "SC~ 0", true, kSC,
     [](TJKLevel& l) { EXPECT_EQ(S(l, 0)->ColorMap, "dark.cmp"); }},
    {"SectorTint", P::Sector, "+TINT", "1 .5 0", true, "", true, kSC,
     [](TJKLevel& l) {
       // 1, .5 and 0 are exact in binary, so the tint is compared with EXPECT_EQ and no tolerance.
       EXPECT_EQ(S(l, 0)->Tint.R, 1.0);
       EXPECT_EQ(S(l, 0)->Tint.G, 0.5);
       EXPECT_EQ(S(l, 0)->Tint.B, 0.0);
     }},
    {"SectorTintTwoNumbers", P::Sector, "+TINT", "1 .5", false, "", false, nullptr, {}},
    {"SectorTintNotANumber", P::Sector, "+TINT", "1 x 0", false, "", false, nullptr, {}},
    {"SectorSound", P::Sector, "+SOUND", "wind.wav", true, "", true, kSC,
     [](TJKLevel& l) { EXPECT_EQ(S(l, 0)->Sound, "wind.wav"); }},
    {"SectorVolume", P::Sector, "VOLUME", ".5", true, "", true, kSC,
     [](TJKLevel& l) { EXPECT_EQ(S(l, 0)->Volume, 0.5); }},
    {"SectorLayer", P::Sector, "+LAYER", "Walls", true, "", true, kSC,
     [](TJKLevel& l) { EXPECT_EQ(l.GetLayerName(S(l, 0)->Layer), "Walls"); }},

    // Sector 0's portal, surface 5, adjoined to sector 1's surface 4.
    {"SurfaceMaterial", P::Surface, "+MATERIAL", "stone.mat", true, "SC~ 0", true, kSF,
     [](TJKLevel& l) { EXPECT_EQ(F(l, 0, 5)->Material, "stone.mat"); }},
    {"SurfaceUScale", P::Surface, "U scale", ".5", true, "SC~ 0", true, kSF,
     [](TJKLevel& l) { EXPECT_EQ(F(l, 0, 5)->UScale, 0.5f); }},
    {"SurfaceVScale", P::Surface, "V scale", "3", true, "SC~ 0", true, kSF,
     [](TJKLevel& l) { EXPECT_EQ(F(l, 0, 5)->VScale, 3.0f); }},
    // A refused surface value still notifies.
    {"SurfaceUScaleLetters", P::Surface, "U scale", "x", false, "SC~ 0", true, nullptr, {}},
    {"SurfaceGeo", P::Surface, "+GEO", "3", true, "SC~ 0", true, kSF,
     [](TJKLevel& l) { EXPECT_EQ(F(l, 0, 5)->Geo, 3); }},
    {"SurfaceTex", P::Surface, "+TEX", "0", true, "SC~ 0", true, kSF,
     [](TJKLevel& l) { EXPECT_EQ(F(l, 0, 5)->Tex, 0); }},
    {"SurfaceLightMode", P::Surface, "+LIGHT MODE", "2", true, "SC~ 0", true, kSF,
     [](TJKLevel& l) { EXPECT_EQ(F(l, 0, 5)->Light, 2); }},
    {"SurfaceAdjoinFlags", P::Surface, "+ADJOIN FLAGS", "0x5", true, "SC~ 0", true, kSF,
     [](TJKLevel& l) { EXPECT_EQ(F(l, 0, 5)->AdjoinFlags, 5); }},
    {"SurfaceFaceFlags", P::Surface, "+FACE FLAGS", "8", true, "SC~ 0", true, kSF,
     [](TJKLevel& l) { EXPECT_EQ(F(l, 0, 5)->FaceFlags, 8); }},
    {"SurfaceExtraLight", P::Surface, "EXTRA LIGHT", "2", true, "SC~ 0", true, kSF,
     [](TJKLevel& l) { EXPECT_EQ(F(l, 0, 5)->ExtraLight, 2.0); }},
    // The adjoin row sets this side only.
    {"SurfaceAdjoinUnlink", P::Surface, "ADJOIN", "-1", true, "", true, kSF,
     [](TJKLevel& l) {
       // Sector 1's surface 4 still points back at this surface, and the adjoin flags stay at 3.
       EXPECT_EQ(F(l, 0, 5)->Adjoin, nullptr);
       EXPECT_EQ(F(l, 1, 4)->Adjoin, F(l, 0, 5));
       EXPECT_EQ(F(l, 0, 5)->AdjoinFlags, 3);
     }},
    {"SurfaceAdjoinLink", P::Surface, "ADJOIN", "1 2", true, "SC~ 0", true, kSF,
     [](TJKLevel& l) {
       // The new partner gains no link back, and the old partner keeps its link to this surface.
       EXPECT_EQ(F(l, 0, 5)->Adjoin, F(l, 1, 2));
       EXPECT_EQ(F(l, 1, 2)->Adjoin, nullptr);
       EXPECT_EQ(F(l, 1, 4)->Adjoin, F(l, 0, 5));
     }},
    {"SurfaceAdjoinSingleNumber", P::Surface, "ADJOIN", "3", false, "", false, nullptr, {}},
    {"SurfaceAdjoinEmpty", P::Surface, "ADJOIN", "", false, "", false, nullptr, {}},
    {"SurfaceAdjoinBeyondLastSector", P::Surface, "ADJOIN", "4 0", false, "", false, nullptr, {}},
    {"SurfaceAdjoinNoSuchSurface", P::Surface, "ADJOIN", "1 9", false, "", false, nullptr, {}},
    {"SurfaceAdjoinNotANumber", P::Surface, "ADJOIN", "x 1", false, "", false, nullptr, {}},

    // Sector 0's vertex 0.
    {"VertexX", P::Vertex, "X", ".25", true, "SC~ 0", true, kVX,
     [](TJKLevel& l) { EXPECT_EQ(S(l, 0)->vertices.GetItem(0)->x, 0.25); }},
    {"VertexZLetters", P::Vertex, "Z", "q", false, "", false, nullptr, {}},

    // Thing 0.
    {"ThingName", P::Thing, "+NAME", "barrel", true, "TH~ 0", true, kTH,
     [](TJKLevel& l) { EXPECT_EQ(T(l, 0)->Template, "barrel"); }},
    // A template name is one word in the level's files.
    {"ThingNameTwoWords", P::Thing, "+NAME", "two words", false, "", false, nullptr, {}},
    {"ThingSector", P::Thing, "SECTOR", "1", true, "TH~ 0", true, kTH,
     [](TJKLevel& l) { EXPECT_EQ(T(l, 0)->Sec, S(l, 1)); }},
    {"ThingSectorNone", P::Thing, "SECTOR", "-1", true, "", true, kTH,
     [](TJKLevel& l) { EXPECT_EQ(T(l, 0)->Sec, nullptr); }},
    {"ThingSectorBeyondLast", P::Thing, "SECTOR", "4", false, "", false, nullptr, {}},
    {"ThingX", P::Thing, "X", "3", true, "TH~ 0", true, kTH,
     [](TJKLevel& l) { EXPECT_EQ(T(l, 0)->X, 3.0); }},
    {"ThingRoll", P::Thing, "ROL", "45", true, "TH~ 0", true, kTH,
     [](TJKLevel& l) { EXPECT_EQ(T(l, 0)->ROL, 45.0); }},
    {"ThingPitchLetters", P::Thing, "PCH", "up", false, "", false, nullptr, {}},
    {"ThingLayer", P::Thing, "+LAYER", "Things", true, "TH~ 0", true, kTH,
     [](TJKLevel& l) { EXPECT_EQ(l.GetLayerName(T(l, 0)->layer), "Things"); }},
    {"ThingFlagsValue", P::Thing, "thingflags", "0x10", true, "TH~ 0", true, kTH,
     [](TJKLevel& l) { EXPECT_EQ(T(l, 0)->vals.GetItem(0)->AsString(), "0x10"); }},
    {"ThingSecondFrame", P::Thing, "frame@2", "(1/2/3:0/0/0)", true, "TH~ 0", true, kTH,
     [](TJKLevel& l) {
       // Value 0 is thingflags, so the first frame is value 1 and "frame@2" is value 2; the first
       // frame must stay as it was loaded.
       EXPECT_EQ(T(l, 0)->vals.GetItem(1)->String, "(0.5/0.5/0.25:0/90/0)");
       EXPECT_EQ(T(l, 0)->vals.GetItem(2)->String, "(1/2/3:0/0/0)");
     }},
    // A value is one word in the level's files.
    {"ThingValueWithABlank", P::Thing, "thingflags", "0x1 0x2", false, "", false, nullptr, {}},

    // Light 0.
    {"LightIntensity", P::Light, "Intensity", "5", true, "", true, kLT,
     [](TJKLevel& l) { EXPECT_EQ(Lt(l, 0)->Intensity, 5.0); }},
    {"LightRangeLetters", P::Light, "Range", "x", false, "", false, nullptr, {}},
    {"LightZ", P::Light, "Z", "-2", true, "", true, kLT,
     [](TJKLevel& l) { EXPECT_EQ(Lt(l, 0)->Z, -2.0); }},
    {"LightFlags", P::Light, "+Flags", "1", true, "", true, kLT,
     [](TJKLevel& l) { EXPECT_EQ(Lt(l, 0)->Flags, 1); }},
    {"LightRGB", P::Light, "+RGB", "1 0 .5", true, "", true, kLT,
     [](TJKLevel& l) {
       // The light's colour is held as float, hence the float literals.
       EXPECT_EQ(Lt(l, 0)->R, 1.0f);
       EXPECT_EQ(Lt(l, 0)->G, 0.0f);
       EXPECT_EQ(Lt(l, 0)->B, 0.5f);
     },
     true},
    {"LightRGBTwoNumbers", P::Light, "+RGB", "1 0", false, "", false, nullptr, {}, true},
    {"LightRGBIntensity", P::Light, "RGBIntensity", "3", true, "", true, kLT,
     [](TJKLevel& l) { EXPECT_EQ(Lt(l, 0)->RGBIntensity, 3.0f); }, true},
    {"LightLayer", P::Light, "+LAYER", "Lights", true, "", true, kLT,
     [](TJKLevel& l) { EXPECT_EQ(l.GetLayerName(Lt(l, 0)->Layer), "Lights"); }},

    // Thing 0's first frame (value 1): the thing's snapshot in a record of its own, the level
    // marked changed.
    {"FrameYaw", P::Frame, "YAW", "45", true, "", true, kFR,
     [](TJKLevel& l) {
       // Only yaw (index 4) changed; X (index 0) keeps its loaded 0.5.
       EXPECT_EQ(FrameNumber(T(l, 0)->vals.GetItem(1), 4), 45.0);
       EXPECT_EQ(FrameNumber(T(l, 0)->vals.GetItem(1), 0), 0.5);
     }},
    {"FrameXLetters", P::Frame, "X", "q", false, "", false, nullptr, {}},
    // What a level file cannot hold is refused like a text that does not convert: numbers that
    // are not finite, names with a blank or a control character. Outer blanks of a name go.
    {"SectorExtraLightNaN", P::Sector, "EXTRA LIGHT", "nan", false, "", false, nullptr, {}},
    {"SectorVolumeInf", P::Sector, "VOLUME", "inf", false, "", false, nullptr, {}},
    {"SectorTintInf", P::Sector, "+TINT", "1 -INF 0", false, "", false, nullptr, {}},
    {"SectorColormapTwoWords", P::Sector, "+COLORMAP", "a b.cmp", false, "", false, nullptr, {}},
    {"SectorColormapOuterBlanks", P::Sector, "+COLORMAP", " dark.cmp ", true, "SC~ 0", true, kSC,
     [](TJKLevel& l) { EXPECT_EQ(S(l, 0)->ColorMap, "dark.cmp"); }},
    {"SectorSoundTwoWords", P::Sector, "+SOUND", "a b.wav", false, "", false, nullptr, {}},
    {"SectorSoundLineBreak", P::Sector, "+SOUND", "a.wav\nSECTION:", false, "", false, nullptr,
     {}},
    {"SectorLayerLineBreak", P::Sector, "+LAYER", "a\nb", false, "", false, nullptr, {}},
    {"SurfaceMaterialTwoWords", P::Surface, "+MATERIAL", "a b.mat", false, "SC~ 0", true, nullptr,
     {}},
    {"SurfaceMaterialControl", P::Surface, "+MATERIAL", "a.mat\x01", false, "SC~ 0", true,
     nullptr, {}},
    {"SurfaceUScaleNaN", P::Surface, "U scale", "NAN", false, "SC~ 0", true, nullptr, {}},
    {"SurfaceExtraLightInf", P::Surface, "EXTRA LIGHT", "inf", false, "SC~ 0", true, nullptr, {}},
    {"VertexXInf", P::Vertex, "X", "inf", false, "", false, nullptr, {}},
    {"ThingNameControl", P::Thing, "+NAME", "crate\t2", false, "", false, nullptr, {}},
    {"ThingXNaN", P::Thing, "X", "nan", false, "", false, nullptr, {}},
    {"ThingValueLineBreak", P::Thing, "thingflags", "0x1\n", false, "", false, nullptr, {}},
    {"ThingFrameNaN", P::Thing, "frame", "(nan/0/0:0/0/0)", false, "", false, nullptr, {}},
    {"ThingLayerLineBreak", P::Thing, "+LAYER", "a\rb", false, "", false, nullptr, {}},
    {"LightRangeInf", P::Light, "Range", "inf", false, "", false, nullptr, {}},
    {"LightRGBNaN", P::Light, "+RGB", "1 nan 0", false, "", false, nullptr, {}, true},
    {"FrameXNaN", P::Frame, "X", "nan", false, "", false, nullptr, {}},
    {"SectorSoundTooLong", P::Sector, "+SOUND", kSound2000.c_str(), false, "", false, nullptr, {}},
    {"SectorColormapTooLong", P::Sector, "+COLORMAP", kName99.c_str(), false, "", false, nullptr,
     {}},
    {"SectorColormapLongest", P::Sector, "+COLORMAP", kName98.c_str(), true, "SC~ 0", true, kSC,
     [](TJKLevel& l) { EXPECT_EQ(S(l, 0)->ColorMap, kName98); }},
    {"SectorLayerTooLong", P::Sector, "+LAYER", kName99.c_str(), false, "", false, nullptr, {}},
    {"SurfaceMaterialTooLong", P::Surface, "+MATERIAL", kMaterial1500.c_str(), false, "SC~ 0",
     true, nullptr, {}},
    {"ThingNameTooLong", P::Thing, "+NAME", kName99.c_str(), false, "", false, nullptr, {}},
    {"ThingValueTooLong", P::Thing, "thingflags", kValue300.c_str(), false, "", false, nullptr,
     {}},
    {"LightLayerTooLong", P::Light, "+LAYER", kName99.c_str(), false, "", false, nullptr, {}},
};

// The endings of the names of the cases whose text the level's files cannot hold.
const std::string_view kToldCases[] = {"NaN",       "Inf",     "TwoWords", "WithABlank",
                                       "LineBreak", "Control", "TooLong"};

class ItemEditRowsTest : public ItemEditFixture, public ::testing::WithParamInterface<TRowCase> {};

// Loads the page, finds the row, types and presses Enter, then checks the cell, the level, the
// preview, the changed mark, the messages and the undo.
TEST_P(ItemEditRowsTest, TypedValueIsCheckedAppliedNotifiedAndUndone) {
  const TRowCase& c = GetParam();
  IsMOTS = c.mots;
  Load(c.page);
  // Stops the case here, since on a wrong page the row search would match rows of another item.
  ASSERT_EQ(edit->Page(), c.page);
  std::string label = c.label;
  int occurrence = 1;
  if (const auto at = label.find('@'); at != std::string::npos) {
    occurrence = std::stoi(label.substr(at + 1));
    label.resize(at);
  }
  // Counts down occurrence over the matches: for "frame@2" on the thing page the first "frame" row
  // leaves 1, the second leaves 0 and becomes row, and the loop ends.
  int row = -1;
  for (int r = 0; r < edit->fields.Count() && occurrence > 0; ++r)
    if (grid.Cell(0, r) == label && --occurrence == 0) row = r;
  // A label the page does not show would otherwise be typed into row -1.
  ASSERT_GE(row, 0) << c.label;
  // Snapshots from before the edit; later messages are counted only past lines, so warnings from
  // loading the page don't count.
  const std::string before = DumpLevel(L());
  const std::string old = grid.Cell(1, row);
  const size_t records = UndoStack.size();
  const size_t lines = RecordedMessages().lines.size();

  // Column 1 holds the values; Enter is what commits the typed text.
  grid.Move(1, row);
  grid.Type(c.text);
  edit->fields.GridKeyDown(VK_RETURN, 0);

  // An accepted text stays as typed, so " dark.cmp " keeps its blanks in the cell while the
  // colormap becomes "dark.cmp"; a refused one puts old back.
  EXPECT_EQ(grid.Cell(1, row), c.accepted ? std::string(c.text) : old);
  // The field behind the row must hold the same text the grid shows, or a later commit would use a
  // stale value.
  EXPECT_EQ(edit->fields.GetField(row).s, grid.Cell(1, row));
  EXPECT_EQ(Joined(preview.queued), c.queued);
  EXPECT_EQ(main->Changed, c.changed);
  // For a refused edit a check, if set, confirms that nothing moved.
  if (c.check) c.check(L());
  if (!c.accepted) {
    // A text the level's files cannot hold (the cases named so) is told once, naming its fault;
    // one that does not convert, or names nothing, says nothing.
    const auto& said = RecordedMessages().lines;
    // Only warnings logged by this edit are counted, those past the snapshot taken before typing.
    const auto told = std::count_if(said.begin() + lines, said.end(), [](const std::string& line) {
      return line.starts_with("Warning: Not a valid ");
    });
    const std::string_view name(c.name);
    // The fault is read off the case's name: "SectorTintInf" ends in "Inf" and needs one warning,
    // while "SectorTintNotANumber" ends in no listed suffix and needs none.
    const bool fault =
        std::any_of(std::begin(kToldCases), std::end(kToldCases),
                    [name](std::string_view suffix) { return name.ends_with(suffix); });
    EXPECT_EQ(told, fault ? 1 : 0);
    // Even the refused surface edits that notify the preview must leave the level's dump
    // unchanged.
    EXPECT_EQ(DumpLevel(L()), before) << "a refused value changed the level";
    EXPECT_EQ(UndoStack.size(), records) << "a refused value opened a record";
    return;
  }
  // An accepted text must change the dump, so each accepted case types a value that differs from
  // the one loaded.
  EXPECT_NE(DumpLevel(L()), before);
  if (!c.undo) {
    EXPECT_EQ(UndoStack.size(), records);
    return;
  }
  // One undo must bring back the whole dump, which proves the record holds everything the edit
  // touched.
  EXPECT_EQ(UndoName(), c.undo);
  ApplyUndo();
  EXPECT_EQ(DumpLevel(L()), before) << "undo did not restore the level";
}

// gtest builds each test's name from the case's name, so the names must be unique and contain only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rows, ItemEditRowsTest, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<TRowCase>& info) {
                           return std::string(info.param.name);
                         });

} // namespace
} // namespace mox::test

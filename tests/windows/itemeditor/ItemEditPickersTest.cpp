// The pickers of the item editor's "+" rows: which picker each row opens with the cell's value,
// what it writes back into the cell, that the value waits for Enter like typed text, the colour
// dialog of the colour rows, and the 3D preview's double click that picks and applies at once.

#include "ItemEditFixture.h"

#include "editor/selection/LevelLookup.h"

namespace mox::test {
namespace {

struct TPickCase {
  const char* name;
  TItemPage page;
  const char* label;
  const char* call;  // what the picker was asked
  const char* after; // the cell after an accepted pick
};

std::ostream& operator<<(std::ostream& os, const TPickCase& c) {
  return os << c.name;
}

// The answers: flags 0x1F, mode 2, name "picked".
const TPickCase kPicks[] = {
    {"SectorFlags", TItemPage::Sector, "+FLAGS", "flags Sector 40", "1F"},
    {"SectorColormap", TItemPage::Sector, "+COLORMAP", "res 3 mine.cmp", "picked"},
    {"SectorSound", TItemPage::Sector, "+SOUND", "res 4 drip.wav", "picked"},
    {"SectorLayer", TItemPage::Sector, "+LAYER", "res 15 Rooms", "picked"},
    {"SurfaceMaterial", TItemPage::Surface, "+MATERIAL", "cmp mine.cmp,res 5 wall5.mat", "picked"},
    {"SurfaceGeo", TItemPage::Surface, "+GEO", "mode Geo 0", "2"},
    {"SurfaceTex", TItemPage::Surface, "+TEX", "mode Tex 1", "2"},
    {"SurfaceLightMode", TItemPage::Surface, "+LIGHT MODE", "mode Light 3", "2"},
    {"SurfaceAdjoinFlags", TItemPage::Surface, "+ADJOIN FLAGS", "flags Adjoin 3", "1F"},
    {"SurfaceSurfFlags", TItemPage::Surface, "+SURF FLAGS", "flags Surface 0", "1F"},
    {"SurfaceFaceFlags", TItemPage::Surface, "+FACE FLAGS", "flags Face 0", "1F"},
    {"SurfaceNoPicker", TItemPage::Surface, "ADJOIN", "", "1 4"},
    {"ThingName", TItemPage::Thing, "+NAME", "res 1 crate", "picked"},
    {"ThingLayer", TItemPage::Thing, "+LAYER", "res 15 Default", "picked"},
    {"ThingFlagsValue", TItemPage::Thing, "thingflags", "flags Thing 400", "0x1F"},
    {"ThingFrameValue", TItemPage::Thing, "frame", "", "(0.5/0.5/0.25:0/90/0)"},
    {"LightFlags", TItemPage::Light, "+Flags", "flags Light 0", "1F"},
    {"LightLayer", TItemPage::Light, "+LAYER", "res 15 Default", "picked"},
};

class ItemEditPickersTest : public ItemEditFixture,
                            public ::testing::WithParamInterface<TPickCase> {};

TEST_P(ItemEditPickersTest, ThePickerWritesTheCellAndTheValueWaitsForEnter) {
  const TPickCase& c = GetParam();
  pickers.flags = 0x1F;
  pickers.mode = 2;
  pickers.name = "picked";
  Load(c.page);
  const std::string old = Cell(c.label);
  // Cancelled: the cell stays.
  pickers.accept = false;
  Pick(c.label);
  EXPECT_EQ(Joined(pickers.calls), c.call);
  EXPECT_EQ(Cell(c.label), old);
  pickers.calls.clear();

  pickers.accept = true;
  const std::string before = DumpLevel(L());
  Pick(c.label);
  EXPECT_EQ(Joined(pickers.calls), c.call);
  EXPECT_EQ(Cell(c.label), c.after);
  EXPECT_TRUE(DumpLevel(L()) == before) << "a pick applied before Enter";
  EXPECT_EQ(view.dialogs, 0);
  // F10 opens the same picker, on the picked value.
  const size_t calls = pickers.calls.size();
  pickers.calls.clear();
  edit->fields.GridKeyDown(VK_F10, 0);
  EXPECT_EQ(pickers.calls.size(), calls);
  if (Cell(c.label) == old) return;
  edit->fields.GridKeyDown(VK_RETURN, 0);
  EXPECT_TRUE(DumpLevel(L()) != before) << "Enter did not apply the pick";
}

INSTANTIATE_TEST_SUITE_P(Rows, ItemEditPickersTest, ::testing::ValuesIn(kPicks),
                         [](const ::testing::TestParamInfo<TPickCase>& info) {
                           return std::string(info.param.name);
                         });

class ItemEditColorTest : public ItemEditFixture {};

TEST_F(ItemEditColorTest, TheColourRowsPresetTheDialogAndTakeItsColour) {
  edit->LoadSector(SectorAt(0));
  Pick("+TINT");
  // Cancelled: nothing written; the preset is the cell's colour.
  EXPECT_EQ(view.colorPresets.back(), (std::array<int, 3>{128, 64, 32}));
  EXPECT_EQ(Cell("+TINT"), ".5 .25 .125");
  view.colorOk = true;
  view.colorAnswer = {255, 128, 0};
  Pick("+TINT");
  EXPECT_EQ(Cell("+TINT"), "1 .502 0");
  EXPECT_EQ(SectorAt(0)->Tint.G, 0.25);
  EXPECT_TRUE(Type("+TINT", "1 .502 0"));
  EXPECT_EQ(SectorAt(0)->Tint.G, 0.502);
  // The dialog confirmed with the colour it was preset with leaves the row as it is, rather
  // than the nearest colour of its bytes.
  SectorAt(0)->Tint = TTint{0.333333, 0.123456, 0.987654};
  edit->LoadSector(SectorAt(0));
  view.colorAnswer = {85, 31, 252};
  Pick("+TINT");
  EXPECT_EQ(view.colorPresets.back(), (std::array<int, 3>{85, 31, 252}));
  EXPECT_EQ(Cell("+TINT"), ".333333 .123456 .987654");
  edit->fields.GridKeyDown(VK_RETURN, 0);
  EXPECT_EQ(SectorAt(0)->Tint.G, 0.123456);

  // Components outside 0 to 1, or missing, are limited for the preset.
  IsMOTS = 1;
  edit->LoadLight(0);
  Type("+RGB", "2 -1 .5");
  view.colorOk = false;
  Pick("+RGB");
  EXPECT_EQ(view.colorPresets.back(), (std::array<int, 3>{255, 0, 128}));
  grid.Type("x");
  edit->fields.GridDblClick();
  EXPECT_EQ(view.colorPresets.back(), (std::array<int, 3>{0, 0, 0}));
}

TEST_F(ItemEditColorTest, ThePreviewsDoubleClickPicksAndAppliesAtOnce) {
  pickers.name = "stone.mat";
  edit->LoadSurface(SurfaceAt(0, 2));
  // The grid is on another row: the material row is applied all the same.
  grid.Move(1, Row("+GEO"));
  edit->PickSurfaceMaterial();
  EXPECT_EQ(Joined(pickers.calls), "cmp mine.cmp,res 5 wall2.mat");
  EXPECT_EQ(SurfaceAt(0, 2)->Material, "stone.mat");
  EXPECT_EQ(Cell("+MATERIAL"), "stone.mat");
  EXPECT_EQ(UndoName(), "Change surface(s)");
  EXPECT_EQ(preview.queued, (std::vector<std::string>{"SC~ 0"}));

  // The thing last loaded, even while another page is shown.
  pickers.calls.clear();
  pickers.name = "barrel";
  edit->LoadThing(ThingAt(1));
  edit->LoadSector(SectorAt(1));
  edit->PickThingTemplate();
  EXPECT_EQ(Joined(pickers.calls), "res 1 crate");
  EXPECT_EQ(ThingAt(1)->Template, "barrel");
  EXPECT_EQ(edit->Page(), TItemPage::Thing);
  EXPECT_EQ(UndoName(), "Change thing(s)");
  ApplyUndo();
  EXPECT_EQ(ThingAt(1)->Template, "crate");

  // Cancelled: nothing changes.
  pickers.accept = false;
  const size_t records = UndoStack.size();
  edit->PickThingTemplate();
  EXPECT_EQ(ThingAt(1)->Template, "crate");
  EXPECT_EQ(UndoStack.size(), records);
}

} // namespace
} // namespace mox::test

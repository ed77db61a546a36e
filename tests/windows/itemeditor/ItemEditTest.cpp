// The item editor's pages as loaded, the commit over the multiselection, the template value
// occurrences, Add and Remove Value, Copy as Frame and Paste, the COG references, the window's
// activation, and items that left the level while they were shown.

#include "ItemEditFixture.h"

#include "../../level/TextureCoordinates.h"

#include "editor/ops/Delete.h"
#include "editor/selection/LevelLookup.h"

#include <functional>

namespace mox::test {
namespace {

using TRows = std::vector<std::pair<std::string, std::string>>;

class ItemEditTest : public ItemEditFixture {};

TEST_F(ItemEditTest, EachPageShowsItsRowsCaptionAndSummary) {
  edit->LoadSector(L().sectors.GetItem(0));
  EXPECT_EQ(view.caption, "Sector 0");
  EXPECT_EQ(view.summary, "6 Surfaces 8 Vertices");
  EXPECT_EQ(Rows(), (TRows{{"+FLAGS", "40"},
                           {"EXTRA LIGHT", ".25"},
                           {"+COLORMAP", "mine.cmp"},
                           {"+TINT", ".5 .25 .125"},
                           {"+SOUND", "drip.wav"},
                           {"VOLUME", ".75"},
                           {"+LAYER", "Rooms"}}));
  EXPECT_FALSE(view.buttons.Any());
  EXPECT_TRUE(view.shown);

  edit->LoadSurface(L().sectors.GetItem(0)->surfaces.GetItem(5));
  EXPECT_EQ(view.caption, "Sector 0 Surface 5");
  EXPECT_EQ(view.summary, "4 Vertices");
  EXPECT_EQ(Rows(), (TRows{{"+MATERIAL", "wall5.mat"},
                           {"U scale", "2"},
                           {"V scale", "1"},
                           {"+GEO", "0"},
                           {"+TEX", "1"},
                           {"+LIGHT MODE", "3"},
                           {"ADJOIN", "1 4"},
                           {"+ADJOIN FLAGS", "3"},
                           {"+SURF FLAGS", "0"},
                           {"+FACE FLAGS", "0"},
                           {"EXTRA LIGHT", "2.5"}}));
  edit->LoadSurface(L().sectors.GetItem(0)->surfaces.GetItem(0));
  EXPECT_EQ(Cell("ADJOIN"), "-1");

  edit->LoadVertex(L().sectors.GetItem(1)->vertices.GetItem(6));
  EXPECT_EQ(view.caption, "Sector 1 vertex 6");
  EXPECT_EQ(view.summary, "");
  EXPECT_EQ(Rows(), (TRows{{"X", "2"}, {"Y", "1"}, {"Z", "1"}}));

  edit->LoadThing(L().Things.GetItem(0));
  EXPECT_EQ(view.caption, "Thing 0");
  EXPECT_EQ(Rows(), (TRows{{"+NAME", "crate"},
                           {"SECTOR", "0"},
                           {"X", ".5"},
                           {"Y", ".5"},
                           {"Z", ".25"},
                           {"PCH", "0"},
                           {"YAW", "0"},
                           {"ROL", "0"},
                           {"+LAYER", "Default"},
                           {"thingflags", "0x400"},
                           {"frame", "(0.5/0.5/0.25:0/90/0)"},
                           {"frame", "(0.75/0.5/0.5:0/0/0)"}}));
  // The template values start at row 9 with id 20.
  EXPECT_EQ(edit->fields.GetField(kThingValueRow).id, kThingValueId);
  EXPECT_TRUE(view.buttons.Add && view.buttons.Remove && view.buttons.AsFrame &&
              view.buttons.Paste);

  edit->LoadEdge(L().sectors.GetItem(0)->surfaces.GetItem(0), 3);
  EXPECT_EQ(view.caption, "Sec 0 Surf 0 Edge 3");
  EXPECT_EQ(Rows(), (TRows{{"Starting VX", "3"}, {"Ending VX", "0"}, {"Length", "1"}}));
  EXPECT_FALSE(edit->fields.OnDoneEdit);
  EXPECT_FALSE(edit->fields.OnDblClick);

  edit->LoadLight(1);
  EXPECT_EQ(view.caption, "Light 1");
  EXPECT_EQ(Rows(), (TRows{{"Intensity", "10"},
                           {"Range", "2"},
                           {"X", ".5"},
                           {"Y", "0"},
                           {"Z", "0"},
                           {"+Flags", "0"},
                           {"+LAYER", "Default"}}));
  // Mysteries of the Sith lights have a colour.
  IsMOTS = 1;
  L().Lights.GetItem(1)->G = 128 / 255.0f;
  edit->LoadLight(1);
  EXPECT_EQ(Rows()[6], (std::pair<std::string, std::string>{"+RGB", "1 .502 1"}));
  EXPECT_EQ(Rows()[7], (std::pair<std::string, std::string>{"RGBIntensity", "10"}));

  edit->LoadFrame(0, 2);
  EXPECT_EQ(view.caption, "Thing 0 Frame 1");
  EXPECT_EQ(
      Rows(),
      (TRows{{"X", ".75"}, {"Y", ".5"}, {"Z", ".5"}, {"PCH", "0"}, {"YAW", "0"}, {"ROL", "0"}}));
  EXPECT_TRUE(view.buttons.AsFrame && view.buttons.Paste);
  EXPECT_FALSE(view.buttons.Add || view.buttons.Remove);
}

// Every number a row shows has the decimals its level files keep of it (six, a light's colour
// the project file's four), so that a row typed again with one of its numbers changed leaves the
// others as they were: a tint 0.333333 0.123456 0.987654 keeps its green and blue.
TEST_F(ItemEditTest, EveryRowShowsTheDecimalsTheFilesKeep) {
  IsMOTS = 1;
  TJKSector* s = L().sectors.GetItem(0);
  s->ExtraLight = 0.123456;
  s->Volume = 0.654321;
  s->Tint = TTint{0.333333, 0.123456, 0.987654};
  TJKSurface* f = s->surfaces.GetItem(5);
  f->UScale = 0.123456f;
  f->VScale = 12.5f;
  f->ExtraLight = 1.234567;
  TJKVertex* v = s->vertices.GetItem(0);
  v->x = 1.234567;
  TThing* t = L().Things.GetItem(0);
  t->X = 0.987654;
  t->YAW = 45.123456;
  t->vals.GetItem(1)->String = "(1.234567/2/3:0/45.123456/0)";
  TMoxLight* l = L().Lights.GetItem(0);
  l->Intensity = 1.234567;
  l->Range = 2.345678;
  l->R = 0.1234f;
  l->G = 0.5678f;
  l->B = 0.9012f;
  l->RGBIntensity = 0.5432f;
  const struct {
    TItemPage page;
    const char* label;
    const char* shown;
  } cases[] = {
      {TItemPage::Sector, "EXTRA LIGHT", ".123456"},
      {TItemPage::Sector, "VOLUME", ".654321"},
      {TItemPage::Sector, "+TINT", ".333333 .123456 .987654"},
      {TItemPage::Surface, "U scale", ".123456"},
      {TItemPage::Surface, "V scale", "12.5"},
      {TItemPage::Surface, "EXTRA LIGHT", "1.234567"},
      {TItemPage::Vertex, "X", "1.234567"},
      {TItemPage::Thing, "X", ".987654"},
      {TItemPage::Thing, "YAW", "45.123456"},
      {TItemPage::Frame, "X", "1.234567"},
      {TItemPage::Frame, "YAW", "45.123456"},
      {TItemPage::Light, "Intensity", "1.234567"},
      {TItemPage::Light, "Range", "2.345678"},
      {TItemPage::Light, "+RGB", ".1234 .5678 .9012"},
      {TItemPage::Light, "RGBIntensity", ".5432"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Load(c.page);
    EXPECT_EQ(Cell(c.label), c.shown);
  }
  // The tint typed with its red changed: green and blue stay as the files keep them.
  Load(TItemPage::Sector);
  EXPECT_TRUE(Type("+TINT", ".5 .123456 .987654"));
  EXPECT_EQ(s->Tint.R, 0.5);
  EXPECT_EQ(s->Tint.G, 0.123456);
  EXPECT_EQ(s->Tint.B, 0.987654);
  // So does a light's colour with its blue changed.
  Load(TItemPage::Light);
  EXPECT_TRUE(Type("+RGB", ".1234 .5678 1"));
  EXPECT_EQ(l->R, 0.1234f);
  EXPECT_EQ(l->G, 0.5678f);
  EXPECT_EQ(l->B, 1.0f);
}

TEST_F(ItemEditTest, TheThingItselfAndALightPastTheListShowOnlyWhatTheyHave) {
  // Hidden window: these loads do not bring it up.
  edit->LoadFrame(1, -1);
  EXPECT_EQ(view.caption, "Thing 1");
  EXPECT_EQ(Rows(), (TRows{{"numframes", "2"}}));
  EXPECT_EQ(edit->fields.GetField(0).id, -1);
  EXPECT_FALSE(edit->fields.OnDoneEdit);
  EXPECT_EQ(grid.refreshes, 0);
  edit->LoadLight(5);
  EXPECT_EQ(view.caption, "Light 5");
  EXPECT_EQ(edit->fields.Count(), 0);
  EXPECT_FALSE(edit->fields.OnDoneEdit);
  EXPECT_EQ(view.shows, 0);
}

TEST_F(ItemEditTest, TheSameItemShownAgainKeepsItsRowAndAValueBeingTyped) {
  edit->LoadSector(SectorAt(0));
  const int refreshes = grid.refreshes;
  grid.Move(1, Row("VOLUME"));
  grid.Type(".9");
  // Changed elsewhere, then shown again (the window activated, the map refreshing it).
  SectorAt(0)->ExtraLight = 2;
  edit->LoadSector(SectorAt(0));
  EXPECT_EQ(Cell("EXTRA LIGHT"), "2");
  EXPECT_EQ(Cell("VOLUME"), ".9");
  EXPECT_EQ(grid.refreshes, refreshes);
  edit->fields.GridKeyDown(VK_RETURN, 0);
  EXPECT_EQ(SectorAt(0)->Volume, 0.9);
  // Another item is a new page.
  edit->LoadSector(SectorAt(1));
  EXPECT_EQ(grid.refreshes, refreshes + 1);
  EXPECT_EQ(Cell("VOLUME"), "0");
}

TEST_F(ItemEditTest, UsedInCogsListsTheFirstMatchingValueAndGoesToItsCog) {
  TCOG* other = L().Cogs.Add(std::make_unique<TCOG>());
  other->FileName = "lift.cog";
  for (const char* name : {"top", "bottom"}) {
    auto v = std::make_unique<TCOGValue>();
    v->Name = name;
    v->cogtype = ctSector;
    v->obj = L().sectors.GetItem(1);
    other->vals.Add(std::move(v));
  }
  std::vector<int> gone;
  main->Parts.GotoCog = [&](int i) { gone.push_back(i); };
  edit->LoadSector(L().sectors.GetItem(1));
  EXPECT_EQ(view.cogs, (std::vector<std::string>{"door.cog\\room", "lift.cog\\top"}));
  edit->LoadSurface(L().sectors.GetItem(0)->surfaces.GetItem(5));
  EXPECT_EQ(view.cogs, (std::vector<std::string>{"door.cog\\portal"}));
  edit->LoadThing(L().Things.GetItem(0));
  EXPECT_EQ(view.cogs, (std::vector<std::string>{"door.cog\\crate"}));
  edit->LoadSector(L().sectors.GetItem(1));
  edit->LBCogsDblClick(1);
  EXPECT_EQ(gone, (std::vector<int>{1}));
  // A COG deleted since the list was filled is not gone to.
  L().Cogs.Delete(1);
  edit->LBCogsDblClick(1);
  edit->LBCogsDblClick(7);
  EXPECT_EQ(gone, (std::vector<int>{1}));
}

// One edit reaches the item shown and every selected item of its kind, under one record.
struct TMultiCase {
  const char* name;
  std::function<void(TItemEdit&, TMoxMain&)> loadAndSelect;
  const char* label;
  const char* text;
  std::function<void(TJKLevel&)> check; // the selected items took it
};

TEST_F(ItemEditTest, AnEditChangesEverySelectedItemUnderOneRecord) {
  const TMultiCase cases[] = {
      {"sectors",
       [](TItemEdit& e, TMoxMain& m) {
         e.LoadSector(Level->sectors.GetItem(0));
         for (int sc : {1, 2, 3})
           m.SCSel.AddSC(sc);
       },
       "EXTRA LIGHT", "1.5",
       [](TJKLevel& l) {
         for (const TJKSector* s : l.sectors)
           EXPECT_EQ(s->ExtraLight, 1.5);
       }},
      {"surfaces",
       [](TItemEdit& e, TMoxMain& m) {
         e.LoadSurface(SurfaceAt(0, 5));
         m.SFSel.AddSF(1, 4);
         m.SFSel.AddSF(3, 0);
       },
       "+GEO", "2",
       [](TJKLevel&) {
         EXPECT_EQ(SurfaceAt(1, 4)->Geo, 2);
         EXPECT_EQ(SurfaceAt(3, 0)->Geo, 2);
         EXPECT_EQ(SurfaceAt(3, 1)->Geo, 4);
       }},
      {"vertices",
       [](TItemEdit& e, TMoxMain& m) {
         e.LoadVertex(VertexAt(0, 4));
         m.VXSel.AddVX(2, 4);
       },
       "Z", "3", [](TJKLevel&) { EXPECT_EQ(VertexAt(2, 4)->z, 3.0); }},
      {"things",
       [](TItemEdit& e, TMoxMain& m) {
         e.LoadThing(ThingAt(0));
         m.THSel.AddTH(2);
       },
       "YAW", "90",
       [](TJKLevel&) {
         EXPECT_EQ(ThingAt(2)->YAW, 90.0);
         EXPECT_EQ(ThingAt(1)->YAW, 0.0);
       }},
      {"lights",
       [](TItemEdit& e, TMoxMain& m) {
         e.LoadLight(0);
         m.LTSel.AddLT(1);
         m.LTSel.AddLT(9);
       },
       "Range", "4", [](TJKLevel& l) { EXPECT_EQ(l.Lights.GetItem(1)->Range, 4.0); }},
  };
  for (const TMultiCase& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    const std::string before = DumpLevel(L());
    c.loadAndSelect(*edit, *main);
    // A refused text touches no selected item.
    EXPECT_FALSE(Type(c.label, "1 2 x"));
    EXPECT_TRUE(DumpLevel(L()) == before);
    ClearUndoBuffer();
    EXPECT_TRUE(Type(c.label, c.text));
    c.check(L());
    EXPECT_EQ(UndoStack.size(), 1u);
    ApplyUndo();
    EXPECT_TRUE(DumpLevel(L()) == before);
  }
}

// The JKL writes two vertices within 1e-4 of each other on every axis as one: a coordinate that
// would bring the vertex shown, or a selected one, so near another vertex of its sector is
// refused as a whole, with a Warning, and the level stays as it was.
TEST_F(ItemEditTest, AVertexSetWhereTheJklWritesItAsOneWithAnotherIsRefused) {
  edit->LoadVertex(VertexAt(0, 0)); // (0, 0, 0); vertex 1 of room 0 is at (1, 0, 0)
  main->VXSel.AddVX(2, 0);          // (0, 1, 0); vertex 1 of room 2 is at (1, 1, 0)
  const std::string before = DumpLevel(L());
  for (const char* text : {"0.99999", "1.0001"}) {
    SCOPED_TRACE(text);
    ResetMessages();
    EXPECT_FALSE(Type("X", text));
    EXPECT_EQ(DumpLevel(L()), before);
    EXPECT_TRUE(UndoStack.empty());
    ASSERT_FALSE(RecordedMessages().lines.empty());
    EXPECT_EQ(RecordedMessages().lines.back(),
              std::string("Warning: Not a valid number: \"") + text +
                  "\" - sector 0 vertices 0 and 1 would lie within 0.0001 of each other: the JKL "
                  "would write them as one vertex");
  }
  // A little farther it is taken, on both vertices.
  EXPECT_TRUE(Type("X", "0.9998"));
  EXPECT_EQ(VertexAt(0, 0)->x, 0.9998);
  EXPECT_EQ(VertexAt(2, 0)->x, 0.9998);
}

TEST_F(ItemEditTest, ThreeSelectedSectorsAndTheShownOneTakeAColormapUnderOneRecord) {
  edit->LoadSector(L().sectors.GetItem(3));
  for (int sc : {0, 1, 2})
    main->SCSel.AddSC(sc);
  EXPECT_TRUE(Type("+COLORMAP", "dark.cmp"));
  for (const TJKSector* s : L().sectors)
    EXPECT_EQ(s->ColorMap, "dark.cmp");
  EXPECT_EQ(UndoStack.size(), 1u);
  EXPECT_EQ(UndoName(), "Change Sector(s)");
  ApplyUndo();
  EXPECT_EQ(L().sectors.GetItem(0)->ColorMap, "mine.cmp");
  EXPECT_EQ(L().sectors.GetItem(3)->ColorMap, "dflt.cmp");

  // The sector shown may be selected too: it is then set twice.
  preview.queued.clear();
  main->SCSel.AddSC(3);
  EXPECT_TRUE(Type("+FLAGS", "1"));
  EXPECT_EQ(preview.queued,
            (std::vector<std::string>{"SC~ 3", "SC~ 0", "SC~ 1", "SC~ 2", "SC~ 3"}));
}

TEST_F(ItemEditTest, TheFramesOfSelectedThingsEditTogetherAndSkipTheThingItself) {
  edit->LoadFrame(0, 1);
  main->FRSel.AddFR(1, 0);
  main->FRSel.AddFR(2, -1);
  const std::string before = DumpLevel(L());
  const size_t records = UndoStack.size();
  EXPECT_TRUE(Type("Z", "7"));
  double x, y, z, p, w, r;
  L().Things.GetItem(1)->vals.GetItem(0)->GetFrame(x, y, z, p, w, r);
  EXPECT_EQ(z, 7.0);
  EXPECT_EQ(L().Things.GetItem(2)->vals.GetItem(0)->String, "(1/1/1:0/0/0)");
  // One record for all of them, which one undo takes back.
  EXPECT_EQ(UndoStack.size(), records + 1);
  EXPECT_EQ(UndoName(), "Change frame(s)");
  ApplyUndo();
  EXPECT_EQ(DumpLevel(L()), before);
}

TEST_F(ItemEditTest, ATemplateValueEditsTheSameOccurrenceOnEveryThingThatHasIt) {
  edit->LoadThing(L().Things.GetItem(0));
  main->THSel.AddTH(1);
  main->THSel.AddTH(2);
  grid.Move(1, kThingValueRow + 2);
  grid.Type("(9/9/9:0/0/0)");
  edit->fields.GridKeyDown(VK_RETURN, 0);
  EXPECT_EQ(L().Things.GetItem(0)->vals.GetItem(2)->String, "(9/9/9:0/0/0)");
  EXPECT_EQ(L().Things.GetItem(1)->vals.GetItem(1)->String, "(9/9/9:0/0/0)");
  EXPECT_EQ(L().Things.GetItem(1)->vals.GetItem(0)->String, "(1/1/1:0/0/0)");
  // Thing 2 has one frame: it is skipped.
  EXPECT_EQ(L().Things.GetItem(2)->vals.GetItem(0)->String, "(1/1/1:0/0/0)");
  EXPECT_EQ(preview.queued, (std::vector<std::string>{"TH~ 0", "TH~ 1"}));
  EXPECT_EQ(UndoName(), "Change thing(s)");
}

TEST_F(ItemEditTest, SurfFlagsRecalculateTheTextureOnlyWhenTheMirrorBitFlips) {
  TJKSurface* f = SurfaceAt(0, 2);
  auto uvs = [f] {
    std::vector<float> uv;
    for (int i = 0; i < f->VertexCount(); ++i)
      uv.insert(uv.end(), {f->TXVertices->GetItem(i)->u, f->TXVertices->GetItem(i)->v});
    return uv;
  };
  edit->LoadSurface(f);
  const std::vector<float> before = uvs();
  EXPECT_TRUE(Type("+SURF FLAGS", "6"));
  EXPECT_EQ(uvs(), before);
  EXPECT_TRUE(Type("+SURF FLAGS", "80000006"));
  EXPECT_EQ(f->SurfFlags, static_cast<int>(0x80000006u));
  EXPECT_NE(uvs(), before);
  // The texture comes back with one undo.
  ApplyUndo();
  EXPECT_EQ(uvs(), before);
  EXPECT_EQ(f->SurfFlags, 6);
}

// Room 0 carries the game's mappings. A scale scales the texture, the mirror bit turns it over,
// both about corner 0, whatever its mapping; a vertex moved keeps the textures in place.
TEST_F(ItemEditTest, TexturesFollowTheirValuesAndStayInPlaceWhenAVertexMoves) {
  L().PPU = 320;
  moxtest::MapLikeTheGame(L().sectors.GetItem(0));
  TJKSurface* wall = SurfaceAt(0, 2); // y = 0, mirrored
  const std::vector<moxtest::UV> read = moxtest::UVs(wall);
  const auto expectScaled = [&](double ru, double rv) {
    const std::vector<moxtest::UV> got = moxtest::UVs(wall);
    for (size_t i = 0; i < read.size(); ++i) {
      EXPECT_NEAR(got[i].first, read[0].first + ru * (read[i].first - read[0].first), 2e-3) << i;
      EXPECT_NEAR(got[i].second, read[0].second + rv * (read[i].second - read[0].second), 2e-3)
          << i;
    }
  };
  edit->LoadSurface(wall);
  EXPECT_TRUE(Type("U scale", "4")); // from 2
  expectScaled(2, 1);
  EXPECT_TRUE(Type("V scale", "0.5")); // from 1
  expectScaled(2, 0.5);
  EXPECT_TRUE(Type("+SURF FLAGS", "80000004"));
  expectScaled(2, -0.5);

  TJKSurface* floor = SurfaceAt(0, 0);
  const std::vector<moxtest::UV> floorRead = moxtest::UVs(floor);
  const moxtest::TGameMapping& skewed = moxtest::GameMappings()[0];
  edit->LoadVertex(VertexAt(0, 2)); // (1, 1, 0)
  EXPECT_TRUE(Type("X", "0.75"));
  const std::vector<moxtest::UV> got = moxtest::UVs(floor);
  for (int i = 0; i < floor->VertexCount(); ++i) {
    const TVector p = floor->GetVertex(i)->AsVector();
    if (floor->GetVertex(i) != VertexAt(0, 2)) {
      EXPECT_EQ(got[static_cast<size_t>(i)], floorRead[static_cast<size_t>(i)]) << i;
      continue;
    }
    EXPECT_NEAR(got[static_cast<size_t>(i)].first, skewed.u0 + DotProduct(skewed.gu, p), 0.02);
    EXPECT_NEAR(got[static_cast<size_t>(i)].second, skewed.v0 + DotProduct(skewed.gv, p), 0.02);
  }
}

TEST_F(ItemEditTest, AddValueAsksTakesTheTemplatesParameterAndAddsToTheSelection) {
  TemplateLib->AddFromString("crate none health=100");
  edit->LoadThing(L().Things.GetItem(0));
  main->CurTH = 0;
  main->THSel.AddTH(2);
  // Cancelled: nothing.
  edit->BNAddClick();
  EXPECT_EQ(view.queries, (std::vector<std::string>{"Value name|Enter value name|THINGFLAGS"}));
  EXPECT_TRUE(UndoStack.empty());

  view.inputOk = true;
  view.inputAnswer = "health";
  const std::string before = DumpLevel(L());
  edit->BNAddClick();
  for (int th : {0, 2}) {
    const TTplValue* v = L().Things.GetItem(th)->vals.Last();
    EXPECT_EQ(v->Name, "health");
    EXPECT_EQ(v->AsString(), "100");
  }
  EXPECT_EQ(L().Things.GetItem(1)->vals.Count(), 2);
  EXPECT_EQ(Rows().back(), (std::pair<std::string, std::string>{"health", "100"}));
  EXPECT_EQ(edit->fields.GetField(edit->fields.Count() - 1).id, kThingValueId + 3);
  // The current thing was selected for the time of the operation only.
  EXPECT_EQ(main->THSel.Count(), 1);
  EXPECT_EQ(UndoName(), "Add thing value(s)");

  // A frame value gets its types from its name; one without a template parameter is empty.
  view.inputAnswer = "frame";
  edit->BNAddClick();
  EXPECT_EQ(L().Things.GetItem(0)->vals.Last()->tpltype, ptFrame);
  EXPECT_EQ(L().Things.GetItem(0)->vals.Last()->vtype, vtFrame);
  // A name the level's files cannot keep is refused with a warning.
  view.inputAnswer = "bad name";
  edit->BNAddClick();
  EXPECT_EQ(L().Things.GetItem(0)->vals.Count(), 5);
  EXPECT_NE(RecordedMessages().lines.back().find("bad name"), std::string::npos);
  view.inputAnswer = std::string(99, 'n');
  edit->BNAddClick();
  EXPECT_EQ(L().Things.GetItem(0)->vals.Count(), 5);
  EXPECT_EQ(RecordedMessages().lines.back(), "Warning: Not a value name: \"" +
                                                 std::string(40, 'n') +
                                                 "...\" is longer than 98 characters");

  ApplyUndo();
  ApplyUndo();
  EXPECT_EQ(DumpLevel(L()), before);
}

TEST_F(ItemEditTest, RemoveValueRemovesTheSameOccurrenceFromTheSelectedThings) {
  edit->LoadThing(L().Things.GetItem(0));
  main->CurTH = 0;
  main->THSel.AddTH(1);
  main->THSel.AddTH(2);
  const std::string before = DumpLevel(L());
  // The "+LAYER" row (row 8) is not a value.
  grid.Move(1, 8);
  edit->BNRemoveClick();
  EXPECT_EQ(DumpLevel(L()), before);
  // The second frame.
  grid.Move(1, kThingValueRow + 2);
  edit->BNRemoveClick();
  EXPECT_EQ(L().Things.GetItem(0)->vals.Count(), 2);
  EXPECT_EQ(L().Things.GetItem(0)->vals.GetItem(1)->String, "(0.5/0.5/0.25:0/90/0)");
  EXPECT_EQ(L().Things.GetItem(1)->vals.Count(), 1);
  EXPECT_EQ(L().Things.GetItem(2)->vals.Count(), 1);
  EXPECT_EQ(edit->fields.Count(), kThingValueRow + 2);
  EXPECT_EQ(main->THSel.Count(), 2);
  EXPECT_EQ(UndoName(), "Remove thing value(s)");
  ApplyUndo();
  EXPECT_EQ(DumpLevel(L()), before);
}

TEST_F(ItemEditTest, CopyAsFrameAndPasteMoveThingsAndFramesWithoutUndo) {
  TThing* t = L().Things.GetItem(1);
  t->X = 1, t->Y = 2.5, t->Z = 0;
  main->MapMode = mmThing;
  main->CurTH = 1;
  edit->LoadThing(t);
  edit->BNAsFrameClick();
  EXPECT_EQ(view.clipboard, "(1/2.5/0:0/0/0)");

  // A text without the closing ")" at its end is not a frame.
  for (const char* bad : {"(1/2/3:4/5/6", "(1/2/3:4/5/6) ", "(1)/2/3:4/5/6)", "1/2/3:4/5/6)"}) {
    view.clipboard = bad;
    edit->BNPasteClick();
    EXPECT_EQ(t->X, 1.0) << bad;
  }
  // Numbers that do not convert leave their value.
  view.clipboard = "(4/5/6:10/x/30)";
  edit->BNPasteClick();
  EXPECT_EQ(t->X, 4.0);
  EXPECT_EQ(t->Z, 6.0);
  EXPECT_EQ(t->PCH, 10.0);
  EXPECT_EQ(t->YAW, 0.0);
  EXPECT_EQ(t->ROL, 30.0);
  EXPECT_EQ(preview.queued, (std::vector<std::string>{"TH~ 1"}));
  EXPECT_TRUE(UndoStack.empty());
  // The editor shows the thing anew.
  EXPECT_EQ(Cell("X"), "4");

  main->MapMode = mmFrame;
  main->CurTH = 0;
  main->CurFR = 1;
  edit->LoadFrame(0, 1);
  edit->BNAsFrameClick();
  EXPECT_EQ(view.clipboard, "(.5/.5/.25:0/90/0)");
  view.clipboard = "(1\\2\\3:0/0/45)";
  edit->BNPasteClick();
  EXPECT_EQ(L().Things.GetItem(0)->vals.GetItem(1)->String, "(1/2/3:0/0/45)");
  EXPECT_EQ(Cell("ROL"), "45");
  EXPECT_TRUE(UndoStack.empty());

  // Another edit mode copies nothing.
  main->MapMode = mmSector;
  view.clipboard = "";
  edit->BNAsFrameClick();
  EXPECT_EQ(view.clipboard, "");
}

TEST_F(ItemEditTest, AnItemDeletedOrALevelReplacedWhileShownIsNeverTouched) {
  edit->LoadSector(L().sectors.GetItem(3));
  DeleteSector(L(), 3);
  EXPECT_EQ(edit->Sector(), nullptr);
  EXPECT_FALSE(Type("EXTRA LIGHT", "5"));
  edit->LoadThing(L().Things.GetItem(2));
  DeleteThing(L(), 2);
  EXPECT_EQ(edit->Thing(), nullptr);
  EXPECT_FALSE(Type("YAW", "5"));
  pickers.name = "barrel";
  edit->PickThingTemplate();
  EXPECT_TRUE(pickers.calls.empty());

  edit->LoadSurface(SurfaceAt(1, 2));
  edit->LoadVertex(VertexAt(1, 2));
  edit->LoadLight(1);
  edit->LoadFrame(1, 1);
  // The level is replaced (its items numbered anew, as a level read from a file is).
  L().Clear();
  L().NextID = 100;
  BuildItemEditLevel(L());
  EXPECT_EQ(edit->Surface(), nullptr);
  EXPECT_EQ(edit->Vertex(), nullptr);
  EXPECT_EQ(edit->Light(), nullptr);
  EXPECT_EQ(edit->FrameValue(), nullptr);
  const std::string before = DumpLevel(L());
  EXPECT_FALSE(Type("X", "5"));
  edit->PickSurfaceMaterial();
  main->MapMode = mmFrame;
  view.clipboard = "(1/2/3:0/0/0)";
  edit->BNPasteClick();
  EXPECT_EQ(DumpLevel(L()), before);
  EXPECT_TRUE(pickers.calls.empty());
}

TEST_F(ItemEditTest, ActivationShowsTheCurrentItemAndLeavingAppliesAPendingEdit) {
  main->MapMode = mmSector;
  main->CurSC = 2;
  edit->FormActivate();
  EXPECT_EQ(view.caption, "Sector 2");
  grid.Move(1, Row("EXTRA LIGHT"));
  grid.Type("3");
  edit->FormDeactivate();
  EXPECT_EQ(L().sectors.GetItem(2)->ExtraLight, 3.0);

  // What a picker wrote into the grid survives the activation that follows its dialog.
  pickers.name = "other.cmp";
  Pick("+COLORMAP");
  edit->FormActivate();
  EXPECT_EQ(Cell("+COLORMAP"), "other.cmp");
  EXPECT_EQ(L().sectors.GetItem(2)->ColorMap, "dflt.cmp");
  edit->FormDeactivate();
  EXPECT_EQ(L().sectors.GetItem(2)->ColorMap, "other.cmp");
  edit->FormActivate();
  EXPECT_EQ(view.caption, "Sector 2");

  // A mode outside the seven hides the editor.
  main->SetMapMode(9);
  EXPECT_FALSE(view.shown);
}

} // namespace
} // namespace mox::test

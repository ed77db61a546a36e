/*
 * Tests for the level model: header defaults, what Clear resets and keeps, the shared ID counter,
 * renumbering and lookups by ID and by position, layer naming and repair, the master colormap
 * fallback, index errors in typed lists, and the lifecycle of the global Level. Sectors are built
 * with the CubeSector helpers.
 */
#include "CubeSector.h"

#include "level/base/Exceptions.h"
#include "level/model/Level.h"

#include <gtest/gtest.h>

#include <string>

using namespace mox;
using mox::test::AddCubeSector;
using mox::test::AddSectorWithSurfaces;

// Every header field reads zero until SetDefaultHeader; PPU is left alone even then.
TEST(Level, StartsWithZeroHeaderUntilSetDefaultHeader) {
  TJKLevel lev;
  EXPECT_EQ(lev.Version, 0);
  EXPECT_EQ(lev.Gravity, 0.0);
  EXPECT_EQ(lev.PPU, 0.0);
  EXPECT_EQ(lev.MipMapDistances[3], 0.0);
  EXPECT_TRUE(lev.sectors.Empty() && lev.Things.Empty() && lev.Lights.Empty() && lev.Cogs.Empty() &&
              lev.Layers.Empty());

  lev.SetDefaultHeader();
  EXPECT_EQ(lev.Version, 1);
  EXPECT_EQ(lev.Gravity, 4.0);
  EXPECT_EQ(lev.CeilingSkyZ, 15.0);
  EXPECT_EQ(lev.HorizonDistance, 100.0);
  EXPECT_EQ(lev.HorizonPixelsPerRev, 768.0);
  EXPECT_EQ(lev.HorizonSkyOffset, (std::array<double, 2>{0, 0}));
  EXPECT_EQ(lev.CeilingSkyOffset, (std::array<double, 2>{0, 0}));
  EXPECT_EQ(lev.MipMapDistances, (std::array<double, 4>{1, 2, 3, 4}));
  EXPECT_EQ(lev.LODDistances, (std::array<double, 4>{0.3, 0.6, 0.9, 1.2}));
  EXPECT_EQ(lev.PerspectiveDistance, 2.0);
  EXPECT_EQ(lev.GouraudDistance, 2.0);
  EXPECT_EQ(lev.PPU, 0.0); // not a header value
}

TEST(Level, ClearFreesObjectsResetsCountersAndKeepsHeader) {
  TJKLevel lev;
  lev.SetDefaultHeader();
  lev.Gravity = 9.5;
  AddCubeSector(lev);
  lev.Things.Add(lev.NewThing());
  lev.Lights.Add(lev.NewLight());
  lev.Cogs.Add(std::make_unique<TCOG>());
  lev.AddLayer("Default");
  lev.MotsFormat = true;
  lev.MasterCMP = "m.cmp";
  lev.LVIS = "LVIS 1";
  lev.PPU = 8;
  lev.LevelLists[llSounds] = {{"drip.wav"}, 60};
  lev.LevelLists.things = 1000;

  // Clear frees all objects and empties the lists. It resets format, colormap, LVIS, PPU (to 320)
  // and NextID, but keeps header fields such as Gravity and Version.
  lev.Clear();
  EXPECT_TRUE(lev.LevelLists.Empty());
  EXPECT_TRUE(lev.sectors.Empty() && lev.Things.Empty() && lev.Lights.Empty() && lev.Cogs.Empty() &&
              lev.Layers.Empty());
  EXPECT_FALSE(lev.MotsFormat);
  EXPECT_EQ(lev.MasterCMP, "");
  EXPECT_EQ(lev.LVIS, "");
  EXPECT_EQ(lev.PPU, 320.0);
  EXPECT_EQ(lev.NextID, 0);
  EXPECT_EQ(lev.Gravity, 9.5);
  EXPECT_EQ(lev.Version, 1);

  // An import takes the place of a level read with lists with what it built, which has none.
  lev.LevelLists[llModels] = {{"ky.3do"}, 64};
  TJKLevel built;
  // Taking the contents of an empty built level empties the lists as well.
  lev.TakeContents(built);
  EXPECT_TRUE(lev.LevelLists.Empty());
}

TEST(Level, OneIdCounterServesSectorsThingsAndLights) {
  TJKLevel lev;
  AddCubeSector(lev);
  lev.Clear();
  // Clear restarts IDs at 0, and each new object records its owning level.
  auto s = lev.NewSector();
  EXPECT_EQ(s->ID, 0);
  EXPECT_EQ(s->level, &lev);
  lev.Clear();
  auto t1 = lev.NewThing();
  auto t2 = lev.NewThing();
  auto l = lev.NewLight();
  EXPECT_EQ(t1->ID, 0);
  EXPECT_EQ(t2->ID, 1);
  EXPECT_EQ(l->ID, 2);
  EXPECT_EQ(t1->level, &lev);
  // Creating does not add to the lists.
  EXPECT_TRUE(lev.sectors.Empty() && lev.Things.Empty() && lev.Lights.Empty());
  // getNewID hands out the current NextID, here 3, and advances it to 4.
  EXPECT_EQ(lev.getNewID(), 3);
  EXPECT_EQ(lev.NextID, 4);
}

TEST(Level, DeletingAndRenumberingKeepsIdsAndMovesPositions) {
  TJKLevel lev;
  for (int i = 0; i < 10; ++i)
    lev.sectors.Add(lev.NewSector());
  lev.RenumSecs();
  const int deletedID = lev.sectors[3]->ID;
  const int fourthID = lev.sectors[4]->ID;
  // Deleting position 3 moves later sectors down; after RenumSecs each num matches its position,
  // while IDs stay as they were.
  lev.sectors.Delete(3);
  lev.RenumSecs();
  EXPECT_EQ(lev.sectors[3]->ID, fourthID);
  EXPECT_EQ(lev.sectors[3]->num, 3);
  EXPECT_EQ(lev.GetSectorByID(deletedID), -1);
  EXPECT_EQ(lev.GetSectorByID(fourthID), 3);

  for (int i = 0; i < 3; ++i)
    lev.Things.Add(lev.NewThing());
  lev.Lights.Add(lev.NewLight());
  lev.Things.Exchange(0, 2);
  lev.RenumThings();
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(lev.Things[i]->num, i);
  EXPECT_EQ(lev.GetThingByID(lev.Things[0]->ID), 0);
  EXPECT_EQ(lev.GetLightByID(lev.Lights[0]->ID), 0);
  // Each ID lookup searches only its own list, so a light's ID is not found among things.
  EXPECT_EQ(lev.GetThingByID(lev.Lights[0]->ID), -1);
  EXPECT_EQ(lev.GetLightByID(-5), -1);
}

TEST(Level, PositionLookupsMissWithNone) {
  TJKLevel lev;
  // With 6, 5 and 4 surfaces, global numbers run 0-5, 6-10 and 11-14; sector 2, surface 1 is 6+5+1
  // = 12, and 15 is past the end.
  AddSectorWithSurfaces(lev, 6);
  AddSectorWithSurfaces(lev, 5);
  AddSectorWithSurfaces(lev, 4);
  lev.Things.Add(lev.NewThing());

  EXPECT_EQ(lev.GetSectorN(1), lev.sectors[1]);
  EXPECT_EQ(lev.GetSectorN(-1), nullptr);
  EXPECT_EQ(lev.GetSectorN(3), nullptr);
  EXPECT_EQ(lev.GetThingN(0), lev.Things[0]);
  EXPECT_EQ(lev.GetThingN(1), nullptr);

  EXPECT_EQ(lev.GetGlobalSFN(2, 1), 12);
  EXPECT_EQ(lev.GetGlobalSFN(0, 4), 4);
  EXPECT_EQ(lev.GetGlobalSFN(-1, 3), -1);
  struct Case {
    int n, sector, surface;
  };
  for (Case c : {Case{0, 0, 0}, Case{5, 0, 5}, Case{6, 1, 0}, Case{12, 2, 1}, Case{14, 2, 3}}) {
    TJKSurface* sf = lev.GetSurfaceN(c.n);
    ASSERT_NE(sf, nullptr) << c.n;
    EXPECT_EQ(sf, lev.sectors[c.sector]->surfaces[c.surface]) << c.n;
    EXPECT_EQ(lev.GetGlobalSFN(c.sector, c.surface), c.n);
  }
  EXPECT_EQ(lev.GetSurfaceN(15), nullptr); // the total number of surfaces
  EXPECT_EQ(lev.GetSurfaceN(-1), nullptr);
}

TEST(Level, LayerNamesAndRepairOfMissingLayers) {
  TJKLevel lev;
  // AddLayer returns the index of a name already present, compared without regard to case.
  EXPECT_EQ(lev.AddLayer("Default"), 0);
  EXPECT_EQ(lev.AddLayer("Walls"), 1);
  EXPECT_EQ(lev.AddLayer("WALLS"), 1); // without regard to case
  EXPECT_EQ(lev.AddLayer("Lights"), 2);
  EXPECT_EQ(lev.GetLayerName(1), "Walls");
  // Out-of-range indexes read as "LAYER" followed by the number.
  EXPECT_EQ(lev.GetLayerName(3), "LAYER3");
  EXPECT_EQ(lev.GetLayerName(-1), "LAYER-1");

  TJKSector* s = AddCubeSector(lev);
  s->Layer = 9;
  TThing* t = lev.Things.Add(lev.NewThing());
  t->layer = 7;
  TThing* t2 = lev.Things.Add(lev.NewThing());
  t2->layer = 2; // in range: untouched
  TMoxLight* l = lev.Lights.Add(lev.NewLight());
  l->Layer = 7;
  TMoxLight* l2 = lev.Lights.Add(lev.NewLight());
  l2->Layer = -1;

  // Each out-of-range layer number gets one new "Layer<n>" entry, shared by every object with that
  // number: thing 7 and light 7 both move to 4.
  lev.AddMissingLayers();
  // Sectors first, then things, then lights.
  EXPECT_EQ(s->Layer, 3);
  EXPECT_EQ(lev.Layers[3], "Layer9");
  EXPECT_EQ(t->layer, 4);
  EXPECT_EQ(lev.Layers[4], "Layer7");
  EXPECT_EQ(t2->layer, 2);
  EXPECT_EQ(l->Layer, 4);
  EXPECT_EQ(l2->Layer, 5);
  EXPECT_EQ(lev.Layers[5], "Layer-1");
  EXPECT_EQ(lev.Layers.Count(), 6);
}

TEST(Level, MissingLayerReusesAnExistingNameInAnyCase) {
  TJKLevel lev;
  lev.AddLayer("a");
  lev.AddLayer("LAYER7");
  lev.AddLayer("c");
  TThing* t = lev.Things.Add(lev.NewThing());
  t->layer = 7;
  // The existing "LAYER7" matches case-insensitively, so the thing moves to index 1 and no layer
  // is added.
  lev.AddMissingLayers();
  EXPECT_EQ(t->layer, 1);
  EXPECT_EQ(lev.Layers.Count(), 3);
}

TEST(Level, MasterColormapFallsBackToSectorZero) {
  TJKLevel lev;
  // Empty with no sectors, then sector 0's colormap, until MasterCMP is set and takes precedence.
  EXPECT_EQ(lev.GetMasterCMP(), "");
  TJKSector* s = AddCubeSector(lev);
  s->ColorMap = "sec.cmp";
  EXPECT_EQ(lev.GetMasterCMP(), "sec.cmp");
  lev.MasterCMP = "master.cmp";
  EXPECT_EQ(lev.GetMasterCMP(), "master.cmp");
}

TEST(Level, TypedListsNameTheirKindInIndexErrors) {
  TJKLevel lev;
  TJKSector* s = AddCubeSector(lev);
  lev.Things.Add(lev.NewThing());
  lev.Lights.Add(lev.NewLight());
  lev.Cogs.Add(std::make_unique<TCOG>());
  // Returns the EListError text, or "no error" if the call does not throw.
  auto message = [](auto&& f) {
    try {
      f();
    } catch (const EListError& e) {
      return std::string(e.what());
    }
    return std::string("no error");
  };
  // The message names the list kind and then the index. A cube has 8 vertices and 6 surfaces, so 8
  // and 6 are just past the end, and -1 is rejected too. SetItem and Delete use the same check.
  EXPECT_EQ(message([&] { lev.sectors.GetItem(1); }), "Sector Index is out of bounds: 1");
  EXPECT_EQ(message([&] { lev.sectors.GetItem(-1); }), "Sector Index is out of bounds: -1");
  EXPECT_EQ(message([&] { lev.Things.GetItem(1); }), "Thing Index is out of bounds: 1");
  EXPECT_EQ(message([&] { lev.Lights.SetItem(-1, nullptr); }), "Light Index is out of bounds: -1");
  EXPECT_EQ(message([&] { lev.Cogs.GetItem(2); }), "COG Index is out of bounds: 2");
  EXPECT_EQ(message([&] { s->vertices.GetItem(8); }), "Vertex Index is out of bounds: 8");
  EXPECT_EQ(message([&] { s->surfaces.GetItem(6); }), "Surface Index is out of bounds: 6");
  EXPECT_EQ(message([&] { s->surfaces.SetItem(-1, nullptr); }),
            "Surface Index is out of bounds: -1");
  EXPECT_EQ(message([&] { s->surfaces.Delete(6); }), "Surface Index is out of bounds: 6");
}

TEST(GlobalLevel, IsCreatedEmptyAndReset) {
  // Freed first, so the test does not depend on what earlier tests left in Level.
  FreeLevel();
  EXPECT_EQ(Level, nullptr);
  CreateLevel();
  ASSERT_NE(Level, nullptr);
  EXPECT_EQ(Level->Version, 0);
  AddCubeSector(*Level);
  // The thing is not added to a list, but it advances NextID, so the 0 read below shows ResetLevel
  // restarts the counter.
  Level->NewThing();
  // ResetLevel keeps the same non-null Level and empties it.
  ResetLevel();
  ASSERT_NE(Level, nullptr);
  EXPECT_TRUE(Level->sectors.Empty());
  EXPECT_EQ(Level->NextID, 0);
  FreeLevel();
  EXPECT_EQ(Level, nullptr);
}

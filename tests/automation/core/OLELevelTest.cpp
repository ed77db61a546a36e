#include "AutomationFixture.h"

#include "automation/core/AutoClient.h"
#include "automation/core/OLECOG.h"
#include "automation/core/OLELight.h"
#include "automation/core/OLESector.h"
#include "automation/core/OLESurface.h"
#include "automation/core/OLEThing.h"
#include "level/base/Exceptions.h"

namespace mox::test {
namespace {

using OLELevelTest = AutomationTest;

TEST_F(OLELevelTest, LevelObjectIsMadeOnceAndFreedWithTheApplication) {
  EXPECT_EQ(app->LevelObject(), nullptr);
  TOLELevel* first = app->Get_Level();
  EXPECT_EQ(app->Get_Level(), first);
  EXPECT_EQ(first->RefCount(), 1);
  // Each application object has its own level object.
  auto* second = new TMOXApp();
  EXPECT_NE(second->Get_Level(), first);
  second->Release();
}

// Two Gets of sector 1 give one wrapper; after both variants and both Releases it is still
// cached and a third Get gives it again.
TEST_F(OLELevelTest, OneWrapperPerItem) {
  TOLELevel& lvl = Lvl();
  TOLESector* a = lvl.GetSector(1);
  TAutoVar<TOLESector> va(a);
  TOLESector* b = lvl.GetSector(1);
  TAutoVar<TOLESector> vb(b);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a->RefCount(), 5);
  va = TAutoVar<TOLESector>();
  vb = TAutoVar<TOLESector>();
  a->Release();
  b->Release();
  EXPECT_EQ(a->RefCount(), 1);
  EXPECT_EQ(lvl.scs.Count(), 1);
  auto c = Held(lvl.GetSector(1));
  EXPECT_EQ(c.get(), a);
  EXPECT_NE(Held(lvl.GetSector(0)).get(), a);
  // A surface through its sector's wrapper is the level object's wrapper of that surface.
  auto s = Held(c->GetSurface(4));
  EXPECT_EQ(Held(lvl.GetSurface(1, 4)).get(), s.get());
}

TEST_F(OLELevelTest, PositionsOutsideTheListsAreErrors) {
  TOLELevel& lvl = Lvl();
  struct Case {
    std::function<void()> call;
    const char* message;
  };
  const Case cases[] = {
      {[&] { lvl.GetSector(2); }, "Sector Index is out of bounds: 2"},
      {[&] { lvl.GetSector(-1); }, "Sector Index is out of bounds: -1"},
      {[&] { lvl.GetSurface(0, 6); }, "Surface Index is out of bounds: 6"},
      {[&] { lvl.GetSurface(5, 0); }, "Sector Index is out of bounds: 5"},
      {[&] { lvl.GetThing(2); }, "Thing Index is out of bounds: 2"},
      {[&] { lvl.GetLight(9); }, "Light Index is out of bounds: 9"},
      {[&] { lvl.GetCOG(1); }, "COG Index is out of bounds: 1"},
      {[&] { lvl.DeleteSector(3); }, "Sector Index is out of bounds: 3"},
      {[&] { lvl.DeleteThing(-2); }, "Thing Index is out of bounds: -2"},
      {[&] { lvl.DeleteLight(2); }, "Light Index is out of bounds: 2"},
      {[&] { lvl.DeleteCOG(1); }, "COG Index is out of bounds: 1"},
  };
  for (const Case& c : cases) {
    try {
      c.call();
      ADD_FAILURE() << "no error for " << c.message;
    } catch (const EListError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  EXPECT_EQ(Level->sectors.Count(), 2);
  EXPECT_EQ(Level->Cogs.Count(), 1);
  EXPECT_EQ(lvl.scs.Count() + lvl.surfs.Count() + lvl.ths.Count(), 0);
  EXPECT_FALSE(main->Changed);
}

TEST_F(OLELevelTest, AddsNotifyAndReturnTheNewPosition) {
  TOLELevel& lvl = Lvl();
  ClearLog();
  EXPECT_EQ(lvl.AddSector(), 2);
  TJKSector* s = Level->sectors[2];
  EXPECT_EQ(s->num, 2);
  EXPECT_EQ(s->vertices.Count(), 0);
  EXPECT_EQ(s->surfaces.Count(), 0);
  EXPECT_EQ(s->ColorMap, "dflt.cmp");
  EXPECT_EQ(lvl.AddThing(), 2);
  EXPECT_EQ(Level->Things[2]->num, 2);
  EXPECT_EQ(Level->Things[2]->Template, "walkplayer");
  EXPECT_EQ(lvl.AddLight(), 2);
  EXPECT_EQ(Level->Lights[2]->Intensity, 10.0);
  const std::vector<std::string> expected{"P.SectorAdded", "Invalidate", "P.ThingAdded",
                                          "Invalidate", "Invalidate"};
  EXPECT_EQ(log, expected);
  EXPECT_TRUE(main->Changed);
  EXPECT_EQ(lvl.Get_NSectors(), 3);
  EXPECT_EQ(lvl.Get_NThings(), 3);
  EXPECT_EQ(lvl.Get_NLights(), 3);
}

// A script the search cannot find gives a COG without values, after the search's warning.
TEST_F(OLELevelTest, AddCOGWithoutItsScript) {
  TOLELevel& lvl = Lvl();
  ClearLog();
  EXPECT_EQ(lvl.AddCOG("nowhere.cog"), 1);
  EXPECT_EQ(Level->Cogs[1]->FileName, "nowhere.cog");
  EXPECT_EQ(Level->Cogs[1]->vals.Count(), 0);
  const std::vector<std::string> expected{"RefreshList", "Invalidate"};
  EXPECT_EQ(log, expected);
  ASSERT_FALSE(RecordedMessages().lines.empty());
  EXPECT_NE(RecordedMessages().lines.back().find("Can't find file anywhere"), std::string::npos);
}

TEST_F(OLELevelTest, LayersCountsAndMasterColormap) {
  TOLELevel& lvl = Lvl();
  EXPECT_EQ(lvl.Get_NLayers(), 2);
  EXPECT_EQ(lvl.GetLayerName(1), "Rooms");
  EXPECT_EQ(lvl.GetLayerName(7), "LAYER7");
  EXPECT_EQ(lvl.AddLayer("rooms"), 1);
  EXPECT_FALSE(main->Changed);
  ClearLog();
  main->FileParts.RefreshLayers = [this](bool reset) {
    log.push_back(reset ? "RefreshLayers reset" : "RefreshLayers");
  };
  EXPECT_EQ(lvl.AddLayer("Lights"), 2);
  EXPECT_TRUE(main->Changed);
  // The layer list shows the new layer, keeping the visibility of the others.
  EXPECT_EQ(log, (std::vector<std::string>{"RefreshLayers", "Invalidate"}));
  main->Changed = false;
  EXPECT_EQ(lvl.Get_MasterCMP(), "");
  lvl.Set_MasterCMP("dflt.cmp");
  EXPECT_EQ(Level->MasterCMP, "dflt.cmp");
  EXPECT_EQ(lvl.Get_MasterCMP(), "dflt.cmp");
  EXPECT_TRUE(main->Changed);
}

TEST_F(OLELevelTest, DeleteCOGDropsItsWrapperAndMarksTheLevelChanged) {
  TOLELevel& lvl = Lvl();
  auto cog = Held(lvl.GetCOG(0));
  ClearLog();
  lvl.DeleteCOG(0);
  EXPECT_EQ(Level->Cogs.Count(), 0);
  const std::vector<std::string> expected{"RefreshList", "Invalidate"};
  EXPECT_EQ(log, expected);
  EXPECT_TRUE(main->Changed);
  EXPECT_TRUE(cog->Dead());
  EXPECT_THROW(cog->Get_NValues(), EObjectGone);
  EXPECT_THROW(cog->Update(), EObjectGone);
  EXPECT_EQ(lvl.cogs.Count(), 0);
}

// New, Open and Import empty the level: every level object drops its wrappers, and the wrappers
// clients hold answer that their item is gone, even where a new item took the old one's address
// and ID.
TEST_F(OLELevelTest, LevelReplacementEmptiesEveryCache) {
  TOLELevel& lvl = Lvl();
  auto* other = new TMOXApp();
  auto sector = Held(lvl.GetSector(0));
  auto surface = Held(lvl.GetSurface(0, 5));
  auto thing = Held(lvl.GetThing(0));
  auto light = Held(lvl.GetLight(1));
  auto cog = Held(lvl.GetCOG(0));
  auto otherSector = Held(other->Get_Level()->GetSector(0));
  Level->Clear();
  BuildLevel(*Level);
  for (TOLELevel* l : {&lvl, other->Get_Level()})
    EXPECT_EQ(l->scs.Count() + l->surfs.Count() + l->ths.Count() + l->lts.Count() + l->cogs.Count(),
              0);
  EXPECT_THROW(sector->Get_Flags(), EObjectGone);
  EXPECT_THROW(otherSector->Get_Flags(), EObjectGone);
  EXPECT_THROW(surface->Get_Material(), EObjectGone);
  EXPECT_THROW(thing->Get_X(), EObjectGone);
  EXPECT_THROW(light->Get_X(), EObjectGone);
  EXPECT_THROW(cog->Get_FileName(), EObjectGone);
  // A new Get gives a new wrapper of the new item.
  auto again = Held(lvl.GetSector(0));
  EXPECT_NE(again.get(), sector.get());
  EXPECT_EQ(again->Get_Flags(), 0x40);
  other->Release();
}

// An item the editor itself deletes is noticed at the wrapper's next call; a new item, wherever
// it lies, gets a wrapper of its own.
TEST_F(OLELevelTest, ItemsDeletedByTheEditorAreNoticed) {
  TOLELevel& lvl = Lvl();
  auto thing = Held(lvl.GetThing(1));
  auto light = Held(lvl.GetLight(0));
  auto surface = Held(lvl.GetSurface(1, 2));
  auto sector = Held(lvl.GetSector(1));
  Level->Things.Delete(1);
  Level->Lights.Delete(0);
  Level->sectors[1]->surfaces.Delete(2);
  EXPECT_THROW(thing->Get_NValues(), EObjectGone);
  EXPECT_THROW(light->Update(), EObjectGone);
  EXPECT_THROW(surface->Get_Nvertices(), EObjectGone);
  EXPECT_EQ(sector->Get_NSurfaces(), 5);
  // The wrapper stays cached, for its item may come back (by undo, with its identity).
  EXPECT_EQ(lvl.ths.Count(), 1);
  EXPECT_EQ(lvl.lts.Count(), 1);
  EXPECT_EQ(thing->RefCount(), 2);
  // A new thing is another thing, whatever its address and position.
  Level->Things.Add(Level->NewThing());
  EXPECT_THROW(thing->Get_NValues(), EObjectGone);
  EXPECT_NE(Held(lvl.GetThing(1)).get(), thing.get());
  // A sector of the same address that takes a new ID is another sector.
  Level->sectors[1]->ID = Level->getNewID();
  EXPECT_THROW(sector->Get_Layer(), EObjectGone);
  auto fresh = Held(lvl.GetSector(1));
  EXPECT_NE(fresh.get(), sector.get());
  EXPECT_EQ(fresh->Get_Layer(), 2);
}

// Freeing the application object drops its level object's wrappers; wrappers and the level
// object that a client still holds answer that they are gone, and go when given back.
TEST_F(OLELevelTest, ApplicationEndKillsItsObjects) {
  TAutoVar<TOLELevel> level(app->Get_Level());
  auto sector = Held(level->GetSector(0));
  app->Release();
  app = nullptr;
  EXPECT_TRUE(level->Dead());
  EXPECT_TRUE(sector->Dead());
  EXPECT_THROW(level->Get_NSectors(), EObjectGone);
  EXPECT_THROW(sector->Get_Flags(), EObjectGone);
  EXPECT_THROW(level->GetSector(0), EObjectGone);
  EXPECT_EQ(LiveAutoObjects(), 2);
}

// What a client holds when it leaves is given back, and nothing remains.
TEST_F(OLELevelTest, ClientLeavingGivesEverythingBack) {
  {
    TAutoClient client;
    client.Hand(app);
    TOLELevel* level = app->Get_Level();
    level->AddRef();
    client.Hand(level);
    for (int i = 0; i < 2; ++i) {
      TOLESector* s = level->GetSector(i);
      s->AddRef();
      client.Hand(s, 2);
      TOLESurface* f = s->GetSurface(3);
      f->AddRef();
      client.Hand(f, 2);
    }
    level->DeleteCOG(0);
    TOLEThing* t = level->GetThing(0);
    t->AddRef();
    client.Hand(t, 2);
    EXPECT_GT(LiveAutoObjects(), 5);
  }
  app = nullptr;
  EXPECT_EQ(LiveAutoObjects(), 0);
}

} // namespace
} // namespace mox::test

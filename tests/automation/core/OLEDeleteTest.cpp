// The delete members run the editor's delete operations: they record into the open undo record,
// clear the references, notify and free; the wrappers of what they delete die, and a client's
// call on one is an error, never a touch of freed memory.

#include "AutomationFixture.h"

#include "automation/core/OLELight.h"
#include "automation/core/OLESector.h"
#include "automation/core/OLESurface.h"
#include "automation/core/OLEThing.h"
#include "editor/undo/Undo.h"
#include "level/resources/Settings.h"

namespace mox::test {
namespace {

class OLEDeleteTest : public AutomationTest {
protected:
  void SetUp() override {
    AutomationTest::SetUp();
    ClearUndoBuffer();
    savedEnabled_ = UndoEnabled;
    UndoEnabled = true;
    InstallUndoHook();
  }
  void TearDown() override {
    UninstallUndoHook();
    ClearUndoBuffer();
    UndoEnabled = savedEnabled_;
    AutomationTest::TearDown();
  }

private:
  bool savedEnabled_ = true;
};

TEST_F(OLEDeleteTest, DeleteSectorKillsItsWrappersAndUndoes) {
  TOLELevel& lvl = Lvl();
  auto sector = Held(lvl.GetSector(1));
  auto portal = Held(lvl.GetSurface(1, 4));
  auto wall = Held(lvl.GetSurface(1, 0));
  auto neighbour = Held(lvl.GetSurface(0, 5));
  const std::string before = DumpLevel(*Level);
  StartUndo("Plug-in delete");
  lvl.DeleteSector(1);
  EXPECT_EQ(Level->sectors.Count(), 1);
  for (TOLEItem* w : std::initializer_list<TOLEItem*>{sector.get(), portal.get(), wall.get()})
    EXPECT_TRUE(w->Dead());
  EXPECT_THROW(sector->Get_Flags(), EObjectGone);
  int sc = 0, sf = 0;
  EXPECT_THROW(portal->GetAdjoin(sc, sf), EObjectGone);
  EXPECT_THROW(wall->Set_Material("x.mat"), EObjectGone);
  // The neighbour's portal is a wall now; COG values and things lost their references.
  neighbour->GetAdjoin(sc, sf);
  EXPECT_EQ(sc, -1);
  EXPECT_EQ(neighbour->Get_SurfFlags(), 4);
  EXPECT_EQ(Level->Cogs[0]->vals[0]->obj, nullptr);
  EXPECT_EQ(Level->Cogs[0]->vals[1]->obj, nullptr);
  EXPECT_TRUE(main->Changed);
  // Undo brings the sector back; a new Get gives a new wrapper.
  ApplyUndo();
  EXPECT_EQ(DumpLevel(*Level), before);
  auto again = Held(lvl.GetSector(1));
  EXPECT_NE(again.get(), sector.get());
  EXPECT_EQ(again->Get_Layer(), 2);
}

TEST_F(OLEDeleteTest, DeleteThingAndLight) {
  TOLELevel& lvl = Lvl();
  auto thing = Held(lvl.GetThing(0));
  auto light = Held(lvl.GetLight(1));
  auto other = Held(lvl.GetLight(0));
  StartUndo("Plug-in delete");
  ClearLog();
  lvl.DeleteThing(0);
  lvl.DeleteLight(1);
  EXPECT_EQ(Level->Things.Count(), 1);
  EXPECT_EQ(Level->Lights.Count(), 1);
  EXPECT_EQ(Level->Things[0]->num, 0);
  EXPECT_EQ(Level->Cogs[0]->vals[2]->obj, nullptr);
  EXPECT_THROW(thing->Get_X(), EObjectGone);
  EXPECT_THROW(light->Get_X(), EObjectGone);
  EXPECT_EQ(other->Get_Intensity(), 2.0);
  const std::vector<std::string> expected{"P.ThingDeleted", "Invalidate", "Invalidate"};
  EXPECT_EQ(log, expected);
  ApplyUndo();
  EXPECT_EQ(Level->Things.Count(), 2);
  EXPECT_EQ(Level->Lights.Count(), 2);
  // The thing comes back at its old position.
  EXPECT_EQ(Level->Things[0]->Template + Level->Things[1]->Template, "kywalkplayer");
}

// A surface deleted through its sector's wrapper is freed and its wrappers die; the adjoin into
// it is cleared.
TEST_F(OLEDeleteTest, DeleteSurfaceFreesIt) {
  TOLELevel& lvl = Lvl();
  auto sector = Held(lvl.GetSector(1));
  auto portal = Held(sector->GetSurface(4));
  auto last = Held(sector->GetSurface(5));
  auto* other = new TMOXApp();
  auto otherPortal = Held(other->Get_Level()->GetSurface(1, 4));
  sector->DeleteSurface(4);
  EXPECT_EQ(sector->Get_NSurfaces(), 5);
  EXPECT_THROW(portal->Get_Nvertices(), EObjectGone);
  EXPECT_THROW(otherPortal->Get_Nvertices(), EObjectGone);
  EXPECT_EQ(Level->sectors[0]->surfaces[5]->Adjoin, nullptr);
  // The surface after it moved up and keeps its wrapper.
  EXPECT_EQ(Level->sectors[1]->surfaces[4]->num, 4);
  EXPECT_EQ(last->Get_Nvertices(), 4);
  EXPECT_EQ(Held(sector->GetSurface(4)).get(), last.get());
  EXPECT_THROW(sector->DeleteSurface(5), EListError);
  otherPortal = TAutoVar<TOLESurface>();
  other->Release();
}

} // namespace
} // namespace mox::test

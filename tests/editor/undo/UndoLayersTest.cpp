// The layer numbers in the undo records follow a renumbering of the level's layers, so an older
// edit is undone onto the same layer; a record holding an item on a dropped layer empties the
// buffer.

#include "editor/undo/Undo.h"

#include "../../level/CubeSector.h"
#include "level/model/Level.h"
#include "level/model/LevelHooks.h"
#include "level/resources/Settings.h"

#include <gtest/gtest.h>

namespace mox {
namespace {

class UndoLayersTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetLevel();
    ResetLevelHooks();
    ClearUndoBuffer();
    UndoEnabled = true;
    sector = test::AddCubeSector(*Level);
    sector->Layer = 1;
    thing = Level->Things.Add(Level->NewThing());
    thing->layer = 2;
    thing->Template = "crate";
    // Values beyond the record's text field come back from the block's tail.
    thing->AddValue("thingflags", std::string(300, '1'));
    light = Level->Lights.Add(Level->NewLight());
    light->Layer = 0;
    light->Intensity = 3;
  }
  void TearDown() override {
    ClearUndoBuffer();
    ResetLevel();
  }
  // One record of everything, then every item moved to layer 9 by a later edit.
  void RecordAll() {
    StartUndo("Edit");
    SaveUndoForSector(sector, ucChanged, uwAll);
    SaveUndoForThing(thing, ucChanged);
    SaveUndoForLight(light, ucChanged);
    sector->Layer = thing->layer = light->Layer = 9;
  }
  TJKSector* sector = nullptr;
  TThing* thing = nullptr;
  TMoxLight* light = nullptr;
};

TEST_F(UndoLayersTest, RecordsFollowTheLayerMap) {
  RecordAll();
  const TUndoRec& rec = *UndoStack.back();
  const std::vector<uint8_t> thingBlock = rec.thchanges.GetObj(0)->data;
  const std::vector<uint8_t> geoBlock = rec.scgchanges.GetObj(0)->data;
  EXPECT_EQ(rec.scgchanges.GetObj(0)->StoredLayer(), std::nullopt);
  EXPECT_EQ(rec.scvchanges.GetObj(0)->StoredLayer(), 1);

  // Layers 0, 1, 2 became 2, 0, 1 (a reorder).
  EXPECT_TRUE(RemapUndoLayers({2, 0, 1}));
  EXPECT_EQ(rec.scvchanges.GetObj(0)->StoredLayer(), 0);
  EXPECT_EQ(rec.thchanges.GetObj(0)->StoredLayer(), 1);
  EXPECT_EQ(rec.ltchanges.GetObj(0)->StoredLayer(), 2);
  // Only the layer field changed.
  const std::vector<uint8_t>& now = rec.thchanges.GetObj(0)->data;
  ASSERT_EQ(now.size(), thingBlock.size());
  int differing = 0;
  for (size_t i = 0; i < now.size(); ++i)
    differing += now[i] != thingBlock[i];
  EXPECT_EQ(differing, 1);
  EXPECT_EQ(rec.scgchanges.GetObj(0)->data, geoBlock);

  ApplyUndo();
  EXPECT_EQ(sector->Layer, 0);
  EXPECT_EQ(thing->layer, 1);
  EXPECT_EQ(light->Layer, 2);
  EXPECT_EQ(thing->vals.Count(), 1);
  EXPECT_EQ(light->Intensity, 3);
}

TEST_F(UndoLayersTest, NumbersOutsideTheMapStayAndCreationsHoldNone) {
  sector->Layer = 5;
  RecordAll();
  StartUndo("Create");
  TMoxLight* fresh = Level->Lights.Add(Level->NewLight());
  SaveUndoForLight(fresh, ucCreated);
  EXPECT_EQ(UndoStack.back()->ltchanges.GetObj(0)->StoredLayer(), std::nullopt);
  EXPECT_TRUE(RemapUndoLayers({1, 2, 0}));
  EXPECT_EQ(UndoStack.front()->scvchanges.GetObj(0)->StoredLayer(), 5);
  EXPECT_EQ(UndoStack.front()->thchanges.GetObj(0)->StoredLayer(), 0);
}

TEST_F(UndoLayersTest, ADroppedLayerEmptiesTheBuffer) {
  RecordAll();
  EXPECT_FALSE(RemapUndoLayers({0, 1, -1}));
  EXPECT_TRUE(UndoStack.empty());
  EXPECT_EQ(CurUndoRec, nullptr);
  // An empty buffer remaps trivially.
  EXPECT_TRUE(RemapUndoLayers({-1, -1}));
}

} // namespace
} // namespace mox

// The layer state: the visibility test, the visibility text of the project file, adding and
// renaming layers, deleting the unused ones and moving layers, with the items and visibility
// following.

#include "windows/mapsettings/LayerList.h"

#include "level/model/Level.h"

#include <gtest/gtest.h>

namespace mox {
namespace {

// A level with the named layers and one sector, thing and light on each layer listed.
class LayerListTest : public ::testing::Test {
protected:
  void AddLayers(std::initializer_list<const char*> names) {
    for (const char* n : names)
      level.Layers.Add(n);
    list.Refresh(level, true);
  }
  TJKSector* SectorOn(int layer) {
    TJKSector* s = level.sectors.Add(level.NewSector());
    s->Layer = layer;
    return s;
  }
  TThing* ThingOn(int layer) {
    TThing* t = level.Things.Add(level.NewThing());
    t->layer = layer;
    return t;
  }
  TMoxLight* LightOn(int layer) {
    TMoxLight* l = level.Lights.Add(level.NewLight());
    l->Layer = layer;
    return l;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> n;
    for (const auto& e : level.Layers)
      n.push_back(e.str);
    return n;
  }
  TJKLevel level;
  TLayerList list;
};

TEST_F(LayerListTest, VisibilityTestAndText) {
  AddLayers({"A", "B", "C"});
  list.SetVisibility(level, "101");
  EXPECT_TRUE(list.IsLayerVisible(0));
  EXPECT_FALSE(list.IsLayerVisible(1));
  // Numbers the list does not show are always visible.
  EXPECT_TRUE(list.IsLayerVisible(-1));
  EXPECT_TRUE(list.IsLayerVisible(3));
  EXPECT_TRUE(list.IsLayerVisible(100000));
  EXPECT_EQ(list.GetVisibility(level), "101");
  // A missing character is visible, any character but '1' hidden.
  list.SetVisibility(level, "x");
  EXPECT_EQ(list.GetVisibility(level), "011");
  list.SetVisibility(level, "");
  EXPECT_EQ(list.GetVisibility(level), "111");
  // Layers the level gained but the list has not taken yet count as visible.
  list.SetVisibility(level, "000");
  level.Layers.Add("D");
  EXPECT_EQ(list.GetVisibility(level), "0001");
  list.Refresh(level, false);
  EXPECT_EQ(list.NLayers, 4);
  EXPECT_EQ(list.GetVisibility(level), "0001");
  list.Refresh(level, true);
  EXPECT_EQ(list.GetVisibility(level), "1111");
}

TEST_F(LayerListTest, AddLayerAndShowHide) {
  AddLayers({"Walls"});
  list.SetVisible({0}, false);
  bool added = true;
  EXPECT_EQ(list.AddLayer(level, "WALLS", added), 0);
  EXPECT_FALSE(added);
  EXPECT_EQ(list.NLayers, 1);
  EXPECT_EQ(list.AddLayer(level, "Things", added), 1);
  EXPECT_TRUE(added);
  EXPECT_EQ(list.NLayers, 2);
  EXPECT_EQ(list.GetVisibility(level), "01");
  list.SetVisible({0, 1, 7, -2}, false);
  EXPECT_EQ(list.GetVisibility(level), "00");
}

TEST_F(LayerListTest, RenameRefusesAnyNameInUse) {
  AddLayers({"Walls", "Doors"});
  std::string fault;
  EXPECT_FALSE(list.Rename(level, 1, "walls", fault));
  // The layer's own name in another case is taken too.
  EXPECT_FALSE(list.Rename(level, 1, "DOORS", fault));
  EXPECT_FALSE(list.Rename(level, 2, "Free", fault));
  EXPECT_EQ(fault, "");
  // A name the project file cannot hold on a line of its own, or longer than 98 characters: the
  // fault says why.
  EXPECT_FALSE(list.Rename(level, 1, "Ga\ntes", fault));
  EXPECT_EQ(fault, "holds a control character");
  EXPECT_FALSE(list.Rename(level, 1, std::string(99, 'g'), fault));
  EXPECT_EQ(fault, "is longer than 98 characters");
  EXPECT_EQ(Names(), (std::vector<std::string>{"Walls", "Doors"}));
  EXPECT_TRUE(list.Rename(level, 1, "Gates", fault));
  EXPECT_EQ(fault, "");
  EXPECT_EQ(Names(), (std::vector<std::string>{"Walls", "Gates"}));
}

TEST_F(LayerListTest, DeleteUnusedKeepsVisibilityWithTheLayer) {
  AddLayers({"A", "B", "C"});
  list.SetVisibility(level, "011");
  TJKSector* onA = SectorOn(0);
  TThing* onC = ThingOn(2);
  TMoxLight* lightC = LightOn(2);
  TThing* outside = ThingOn(7);
  const std::vector<int> map = list.DeleteUnused(level);
  EXPECT_EQ(map, (std::vector<int>{0, -1, 1}));
  EXPECT_EQ(Names(), (std::vector<std::string>{"A", "C"}));
  EXPECT_EQ(list.GetVisibility(level), "01");
  EXPECT_EQ(list.NLayers, 2);
  EXPECT_EQ(onA->Layer, 0);
  EXPECT_EQ(onC->layer, 1);
  EXPECT_EQ(lightC->Layer, 1);
  EXPECT_EQ(outside->layer, 7);
  EXPECT_EQ(list.LayerVisible.size(), 2u);
}

TEST_F(LayerListTest, ReorderMovesTheSelectedBlock) {
  struct Case {
    std::vector<int> selected;
    int target;
    std::vector<std::string> order;
  };
  const Case cases[] = {
      {{0, 1}, 3, {"L2", "L3", "L4", "L0", "L1"}},
      {{3}, 1, {"L0", "L3", "L1", "L2", "L4"}},
      {{1, 3}, 0, {"L1", "L3", "L0", "L2", "L4"}},
      // A drop past where the block fits moves it to the end.
      {{0, 1}, 4, {"L2", "L3", "L4", "L0", "L1"}},
      {{2}, 99, {"L0", "L1", "L3", "L4", "L2"}},
      {{4, 4, 9}, -3, {"L4", "L0", "L1", "L2", "L3"}},
  };
  for (const Case& c : cases) {
    level.Layers.Clear();
    level.sectors.Clear();
    AddLayers({"L0", "L1", "L2", "L3", "L4"});
    list.SetVisibility(level, "10100");
    std::vector<TJKSector*> on;
    for (int i = 0; i < 5; ++i)
      on.push_back(SectorOn(i));
    const std::vector<int> map = list.Reorder(level, c.selected, c.target);
    ASSERT_EQ(Names(), c.order) << c.target;
    // Each sector stays on its layer by name, and each layer keeps its visibility.
    std::string vis;
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(level.Layers[on[i]->Layer], "L" + std::to_string(i));
      EXPECT_EQ(map[i], on[i]->Layer);
      vis += list.IsLayerVisible(on[i]->Layer) ? '1' : '0';
    }
    EXPECT_EQ(vis, "10100");
  }
  EXPECT_TRUE(list.Reorder(level, {}, 2).empty());
  EXPECT_TRUE(list.Reorder(level, {8}, 2).empty());
}

} // namespace
} // namespace mox

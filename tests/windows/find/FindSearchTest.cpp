// The searches of the find dialogs over a synthetic level: every row of every dialog with its
// operators, several rows together, the order in which Find Next steps, and the three result
// modes on the multiselections.

#include "FindFixture.h"

#include "../../LevelGlobals.h"
#include "editor/selection/Multisel.h"
#include "windows/find/FindSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace mox {
namespace {

using TPairs = std::vector<std::pair<int, int>>;

// Each test gets fresh level globals with the find level from BuildFindLevel built into *Level,
// and TearDown releases them, so no test sees another test's edits.
class FindSearchTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The reset comes first so that BuildFindLevel adds its layers, sectors and things to a fresh
    // level, and the positions the cases expect count from 0.
    test::ResetLevelGlobals();
    test::BuildFindLevel(*Level);
  }
  void TearDown() override { test::ReleaseLevelGlobals(); }

  // Every surface of the level but those listed.
  TPairs AllSurfacesBut(const TPairs& without) const {
    TPairs out;
    // Walks the sectors, then each sector's surfaces, in order. That is the same order SurfaceHits
    // yields, so the result compares directly with EXPECT_EQ. With an empty list it gives all 17
    // surfaces: six in each cube and five in sector 2.
    for (int sc = 0; sc < Level->sectors.Count(); ++sc)
      for (int sf = 0; sf < Level->sectors[sc]->surfaces.Count(); ++sf)
        if (std::find(without.begin(), without.end(), std::make_pair(sc, sf)) == without.end())
          out.emplace_back(sc, sf);
    return out;
  }
};

// The value parameter has the condition's own Value type, so a literal such as 8u or "MINE.CMP"
// converts to it.
template <class T> void Set(T& c, uint8_t op, decltype(T::Value) value) {
  c.Op = op;
  c.Value = value;
}

TEST_F(FindSearchTest, EverySectorRowWithItsOperators) {
  struct TCase {
    const char* name;
    std::function<void(TSectorFindInfo&)> set;
    std::vector<int> hits;
  };
  // Rows left unset match everything, as the "no condition" case shows. Flags compare unsigned, so
  // sector 2's 0x80000000 is greater than 1 and "Flags > 1" yields {0, 2}. Text compares ignore
  // case, so "MINE.CMP" matches sector 0's "Mine.cmp". A layer beyond the named list is matched by
  // a generated name, such as "Layer9" for sector 2.
  const std::vector<TCase> cases = {
      {"no condition", [](auto&) {}, {0, 1, 2}},
      {"Number: Is 1", [](auto& i) { Set(i.Num, foEqual, 1); }, {1}},
      {"Number: > 0", [](auto& i) { Set(i.Num, foGreater, 0); }, {1, 2}},
      {"Surfaces Is 5", [](auto& i) { Set(i.Surfaces, foEqual, 5); }, {2}},
      {"Surfaces Is not 5", [](auto& i) { Set(i.Surfaces, foNotEqual, 5); }, {0, 1}},
      {"Flags Set 8", [](auto& i) { Set(i.Flags, foContains, 8u); }, {0}},
      {"Flags No set 8", [](auto& i) { Set(i.Flags, foNotContains, 8u); }, {1, 2}},
      {"Flags > 1 (unsigned)", [](auto& i) { Set(i.Flags, foGreater, 1u); }, {0, 2}},
      {"Flags Is 0", [](auto& i) { Set(i.Flags, foEqual, 0u); }, {1}},
      {"Extra light > 0", [](auto& i) { Set(i.ExtraLight, foGreater, 0.0); }, {0}},
      {"ColorMap = MINE.CMP", [](auto& i) { Set(i.ColorMap, foEqual, "MINE.CMP"); }, {0}},
      {"ColorMap Contains dflt", [](auto& i) { Set(i.ColorMap, foContains, "dflt"); }, {1, 2}},
      {"Tint red Is 0.5", [](auto& i) { Set(i.TintR, foEqual, 0.5); }, {0}},
      {"Tint green < 0.25", [](auto& i) { Set(i.TintG, foLess, 0.25); }, {1, 2}},
      {"Tint blue Is not 0", [](auto& i) { Set(i.TintB, foNotEqual, 0.0); }, {0}},
      {"Sound: Contains DRIP", [](auto& i) { Set(i.Sound, foContains, "DRIP"); }, {0}},
      {"Sound: = empty", [](auto& i) { Set(i.Sound, foEqual, ""); }, {1, 2}},
      {"Volume Is 0.75", [](auto& i) { Set(i.Volume, foEqual, 0.75); }, {0}},
      {"Layer: = cave", [](auto& i) { Set(i.Layer, foEqual, "cave"); }, {0}},
      {"Layer: = Layer9 (unnamed)", [](auto& i) { Set(i.Layer, foEqual, "Layer9"); }, {2}},
      {"Layer: Doesn't contain def", [](auto& i) { Set(i.Layer, foNotContains, "def"); }, {0, 2}},
      {"Flags Set 1 and Layer: = Default",
       [](auto& i) {
         // Sector 0 has bit 1 in 0x9 but lies on Cave, and sector 1 has flags 0, so the two rows
         // together match nothing.
         Set(i.Flags, foContains, 1u);
         Set(i.Layer, foEqual, "Default");
       },
       {}},
      {"Flags Set 1 and Layer: = Cave",
       [](auto& i) {
         Set(i.Flags, foContains, 1u);
         Set(i.Layer, foEqual, "Cave");
       },
       {0}},
  };
  // Each case starts from a default info so that rows set by earlier cases don't carry over; the
  // name labels a failing case.
  for (const TCase& c : cases) {
    TSectorFindInfo info;
    c.set(info);
    EXPECT_EQ(test::SectorHits(*Level, info), c.hits) << c.name;
  }
}

TEST_F(FindSearchTest, EverySurfaceRowWithItsOperators) {
  struct TCase {
    const char* name;
    std::function<void(TSurfFindInfo&)> set;
    TPairs hits;
  };
  // The portal pair; surfaces that are not adjoined report adjoined sector and surface -1.
  const TPairs adjoined = {{0, 5}, {1, 4}};
  // "Contains wall" hits both "00T_Wall.MAT" and "wallpaper.mat". Adjoin Flags Set 4 hits only
  // (1,4), since 7 holds bit 4 and 3 doesn't. Surface Flags > 1 skips the flag 1 on (0,0) and hits
  // only the bit-31 surface, compared unsigned.
  const std::vector<TCase> cases = {
      {"Number: Is 5", [](auto& i) { Set(i.Num, foEqual, 5); }, {{0, 5}, {1, 5}}},
      {"Material: Contains wall (any case)",
       [](auto& i) { Set(i.Material, foContains, "wall"); },
       {{0, 2}, {1, 0}}},
      {"Material: <> DFLT.MAT",
       [](auto& i) { Set(i.Material, foNotEqual, "DFLT.MAT"); },
       {{0, 2}, {1, 0}}},
      {"Adjoined sector Is -1", [](auto& i) { Set(i.AdjSector, foEqual, -1); },
       AllSurfacesBut(adjoined)},
      {"Adjoined sector Is 1", [](auto& i) { Set(i.AdjSector, foEqual, 1); }, {{0, 5}}},
      {"Adjoined surface Is 5", [](auto& i) { Set(i.AdjSurface, foEqual, 5); }, {{1, 4}}},
      {"Adjoined surface > -1", [](auto& i) { Set(i.AdjSurface, foGreater, -1); }, adjoined},
      {"Adjoin Flags Set 4", [](auto& i) { Set(i.AdjoinFlags, foContains, 4u); }, {{1, 4}}},
      {"Adjoin Flags Is 3", [](auto& i) { Set(i.AdjoinFlags, foEqual, 3u); }, {{0, 5}}},
      {"Surface Flags Set bit 31",
       [](auto& i) { Set(i.SurfFlags, foContains, 0x80000000u); },
       {{1, 4}}},
      {"Surface Flags > 1 (unsigned)", [](auto& i) { Set(i.SurfFlags, foGreater, 1u); },
       {{1, 4}}},
      {"Surface Flags Is 1", [](auto& i) { Set(i.SurfFlags, foEqual, 1u); }, {{0, 0}}},
      {"Face Flags No set 2", [](auto& i) { Set(i.FaceFlags, foNotContains, 2u); },
       AllSurfacesBut({{0, 2}})},
      {"Geo Is 0", [](auto& i) { Set(i.Geo, foEqual, 0); }, {{0, 2}}},
      {"Geo > 4", [](auto& i) { Set(i.Geo, foGreater, 4); }, {{2, 3}}},
      {"Light Is 0", [](auto& i) { Set(i.Light, foEqual, 0); }, {{1, 0}}},
      {"Tex < 1", [](auto& i) { Set(i.Tex, foLess, 1); }, {{1, 0}}},
      {"Extra Light Is 0.5", [](auto& i) { Set(i.ExtraLight, foEqual, 0.5); }, {{0, 2}}},
      {"Material Contains wall and Light Is 0",
       [](auto& i) {
         // Surface (0,2) also contains "wall" but has Light 3, so only (1,0) matches both rows.
         Set(i.Material, foContains, "WALL");
         Set(i.Light, foEqual, 0);
       },
       {{1, 0}}},
  };
  for (const TCase& c : cases) {
    TSurfFindInfo info;
    c.set(info);
    EXPECT_EQ(test::SurfaceHits(*Level, info), c.hits) << c.name;
  }
  // An info with no rows set matches every surface, in level order.
  EXPECT_EQ(test::SurfaceHits(*Level, TSurfFindInfo{}), AllSurfacesBut({}));
}

TEST_F(FindSearchTest, EveryThingRowWithItsOperators) {
  struct TCase {
    const char* name;
    std::function<void(TThingFindInfo&)> set;
    std::vector<int> hits;
  };
  // Thing 2 has no sector and reports -1. Its layer 4 lies beyond the two named layers, so its
  // generated name contains "layer". Comparisons are strict: Z < 0.5 skips the crate at exactly
  // 0.5.
  const std::vector<TCase> cases = {
      {"no condition", [](auto&) {}, {0, 1, 2}},
      {"Number: Is 2", [](auto& i) { Set(i.Num, foEqual, 2); }, {2}},
      {"Name: Contains PLAY", [](auto& i) { Set(i.Name, foContains, "PLAY"); }, {0}},
      {"Name: <> Crate", [](auto& i) { Set(i.Name, foNotEqual, "Crate"); }, {0, 2}},
      {"Sector: Is -1", [](auto& i) { Set(i.Sector, foEqual, -1); }, {2}},
      {"Sector: Is 1", [](auto& i) { Set(i.Sector, foEqual, 1); }, {1}},
      {"X > 1", [](auto& i) { Set(i.X, foGreater, 1.0); }, {1, 2}},
      {"Y Is 0.5", [](auto& i) { Set(i.Y, foEqual, 0.5); }, {0, 1}},
      {"Z < 0.5", [](auto& i) { Set(i.Z, foLess, 0.5); }, {0}},
      {"PCH Is 10", [](auto& i) { Set(i.PCH, foEqual, 10.0); }, {1}},
      {"YAW Is not 0", [](auto& i) { Set(i.YAW, foNotEqual, 0.0); }, {1}},
      {"ROL < 0", [](auto& i) { Set(i.ROL, foLess, 0.0); }, {1}},
      {"Layer: = CAVE", [](auto& i) { Set(i.Layer, foEqual, "CAVE"); }, {0}},
      {"Layer: Contains layer (unnamed)", [](auto& i) { Set(i.Layer, foContains, "layer"); },
       {2}},
      {"X > 1 and Sector: Is -1",
       [](auto& i) {
         // The crate also has X 1.5, but it lies in sector 1.
         Set(i.X, foGreater, 1.0);
         Set(i.Sector, foEqual, -1);
       },
       {2}},
  };
  for (const TCase& c : cases) {
    TThingFindInfo info;
    c.set(info);
    EXPECT_EQ(test::ThingHits(*Level, info), c.hits) << c.name;
  }
}

TEST_F(FindSearchTest, FindNextStartsAfterThePositionGiven) {
  TSurfFindInfo adjoined;
  Set(adjoined.AdjSector, foNotEqual, -1);
  // -9 shows whether sc was touched, since FindNextSurface writes it only when it finds a hit.
  int sc = -9;
  // The rest of the sector, then the following sectors from their first surface.
  EXPECT_EQ(FindNextSurface(*Level, 0, 4, adjoined, sc), 5);
  EXPECT_EQ(sc, 0);
  // From (0,5), the last surface of sector 0, the search moves on and writes sector 1 into sc.
  EXPECT_EQ(FindNextSurface(*Level, 0, 5, adjoined, sc), 4);
  EXPECT_EQ(sc, 1);
  sc = -9;
  // (1,4) is the last adjoined surface, so the result is -1 and sc keeps -9.
  EXPECT_EQ(FindNextSurface(*Level, 1, 4, adjoined, sc), -1);
  EXPECT_EQ(sc, -9);
  // A start surface past the end of sector 1 moves on to surface 0 of sector 2.
  EXPECT_EQ(FindNextSurface(*Level, 1, 99, TSurfFindInfo{}, sc), 0);
  EXPECT_EQ(sc, 2);
  // A negative sector starts from (0,0) and ignores the surface given.
  EXPECT_EQ(FindNextSurface(*Level, -1, 3, TSurfFindInfo{}, sc), 0);
  EXPECT_EQ(sc, 0);
  // Sector 3 is past the last of the three sectors.
  EXPECT_EQ(FindNextSurface(*Level, 3, -1, TSurfFindInfo{}, sc), -1);

  EXPECT_EQ(FindNextSector(*Level, -1, TSectorFindInfo{}), 0);
  EXPECT_EQ(FindNextSector(*Level, 1, TSectorFindInfo{}), 2);
  EXPECT_EQ(FindNextSector(*Level, 2, TSectorFindInfo{}), -1);
  EXPECT_EQ(FindNextThing(*Level, 0, TThingFindInfo{}), 1);
  EXPECT_EQ(FindNextThing(*Level, 2, TThingFindInfo{}), -1);

  // With nothing to search, each search returns -1 whatever the start position.
  TJKLevel empty;
  EXPECT_EQ(FindNextSector(empty, -1, TSectorFindInfo{}), -1);
  EXPECT_EQ(FindNextSurface(empty, 0, -1, TSurfFindInfo{}, sc), -1);
  EXPECT_EQ(FindNextThing(empty, -1, TThingFindInfo{}), -1);
}

// FindSectors, FindSurfaces and FindThings return whether anything matched, set the first match's
// position (or -1), and change the selection according to the mode.
TEST_F(FindSearchTest, ResultModesOnTheMultiselections) {
  TSectorFindInfo all;
  TSCMultiSel sel;
  sel.AddSC(1);
  int first = -9;
  // Added: every match in level order, one already there staying once.
  EXPECT_TRUE(FindSectors(*Level, all, TFindResult::Add, sel, first));
  EXPECT_EQ(first, 0);
  ASSERT_EQ(sel.Count(), 3);
  EXPECT_EQ(sel.GetSC(0), 1);
  // Sector 1 keeps its place at the front, and the new matches follow it.
  EXPECT_EQ(sel.GetSC(1), 0);
  EXPECT_EQ(sel.GetSC(2), 2);

  // Subtracted: the matches in the selection go; a match outside it still counts as a hit.
  TSectorFindInfo six;
  Set(six.Surfaces, foEqual, 6);
  sel.Clear();
  sel.AddSC(2);
  sel.AddSC(0);
  // The six-surface matches are sectors 0 and 1: sector 0 leaves, sector 2 stays, and sector 1 was
  // never in the selection.
  EXPECT_TRUE(FindSectors(*Level, six, TFindResult::Subtract, sel, first));
  ASSERT_EQ(sel.Count(), 1);
  EXPECT_EQ(sel.GetSC(0), 2);
  // Nothing is left to remove, yet the call still returns true because sectors 0 and 1 match.
  EXPECT_TRUE(FindSectors(*Level, six, TFindResult::Subtract, sel, first));
  EXPECT_EQ(sel.Count(), 1);

  // Focused: the first match; the selection stays.
  TSectorFindInfo unnamed;
  Set(unnamed.Layer, foEqual, "LAYER9");
  // Layer names compare ignoring case, so "LAYER9" finds sector 2.
  EXPECT_TRUE(FindSectors(*Level, unnamed, TFindResult::Focus, sel, first));
  EXPECT_EQ(first, 2);
  EXPECT_EQ(sel.Count(), 1);

  TSectorFindInfo none;
  Set(none.Num, foEqual, 7);
  // With no match, every mode returns false, sets first to -1 and leaves the selection as it was.
  for (TFindResult mode : {TFindResult::Add, TFindResult::Subtract, TFindResult::Focus}) {
    EXPECT_FALSE(FindSectors(*Level, none, mode, sel, first));
    EXPECT_EQ(first, -1);
    EXPECT_EQ(sel.Count(), 1);
  }

  TSurfFindInfo walls;
  Set(walls.Material, foContains, "wall");
  TSFMultiSel sfSel;
  sfSel.AddSF(1, 0);
  int sc = -9, sf = -9;
  // Both walls match. (1,0) is already selected, so only (0,2) is appended, at index 1.
  EXPECT_TRUE(FindSurfaces(*Level, walls, TFindResult::Add, sfSel, sc, sf));
  EXPECT_EQ(std::make_pair(sc, sf), std::make_pair(0, 2));
  ASSERT_EQ(sfSel.Count(), 2);
  EXPECT_EQ(sfSel.FindSF(0, 2), 1);
  // Subtract removes both matched surfaces, which empties the selection.
  EXPECT_TRUE(FindSurfaces(*Level, walls, TFindResult::Subtract, sfSel, sc, sf));
  EXPECT_EQ(sfSel.Count(), 0);
  EXPECT_TRUE(FindSurfaces(*Level, walls, TFindResult::Focus, sfSel, sc, sf));
  EXPECT_EQ(std::make_pair(sc, sf), std::make_pair(0, 2));
  EXPECT_EQ(sfSel.Count(), 0);

  TThingFindInfo outside;
  Set(outside.Sector, foEqual, -1);
  TTHMultiSel thSel;
  EXPECT_TRUE(FindThings(*Level, TThingFindInfo{}, TFindResult::Add, thSel, first));
  EXPECT_EQ(thSel.Count(), 3);
  // Removes thing 2, the only thing without a sector; FindTH gives -1 for an item that is not in
  // the selection.
  EXPECT_TRUE(FindThings(*Level, outside, TFindResult::Subtract, thSel, first));
  EXPECT_EQ(first, 2);
  ASSERT_EQ(thSel.Count(), 2);
  EXPECT_EQ(thSel.FindTH(2), -1);
}

} // namespace
} // namespace mox

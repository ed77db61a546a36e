// Levels made by the editing operations are written as JKL and read back with the same
// sectors, surfaces and adjoins.

#include "../../level/FileFixtures.h"
#include "../../level/FuzzSeeds.h"
#include "../../level/TextureCoordinates.h"
#include "LevelCommandTable.h"
#include "editor/ops/AdjoinMerge.h"
#include "editor/ops/Transforms.h"
#include "level/model/Templates.h"

#include <set>
#include <tuple>

namespace mox::test {
namespace {

// Every adjoin of the level as (sector, surface, partner's sector, partner's surface).
using TAdjoinTable = std::set<std::tuple<int, int, int, int>>;

TAdjoinTable AdjoinsOf(const TJKLevel& lev) {
  TAdjoinTable t;
  for (int i = 0; i < lev.sectors.Count(); ++i) {
    const TJKSector* s = lev.sectors.GetItem(i);
    for (int j = 0; j < s->surfaces.Count(); ++j)
      if (const TJKSurface* a = s->surfaces.GetItem(j))
        if (a->Adjoin)
          t.insert({i, j, lev.sectors.IndexOf(a->Adjoin->sector),
                    a->Adjoin->sector->surfaces.IndexOf(a->Adjoin)});
  }
  return t;
}

class JklRoundTripTest : public TLevelCommandTest {
protected:
  void SetUp() override {
    TLevelCommandTest::SetUp();
    InitTemplateLib();
    L().SetDefaultHeader();
  }
  void TearDown() override {
    ResetTemplateLib();
    TLevelCommandTest::TearDown();
  }
  // Writes the level, reads it back into the global level and returns the counts read.
  void WriteAndRead() {
    const std::string path = dir / "ops.jkl";
    L().SaveToJKL(path);
    ResetLevel();
    Level->LoadFromJKL(path);
  }
  moxtest::TempDir dir;
};

TEST_F(JklRoundTripTest, TransformedAndMergedSectorsKeepTheirAdjoins) {
  BuildUnlinkedRooms(L());
  ASSERT_TRUE(AdjoinSectors(L().sectors[0], L().sectors[1]));
  TSCMultiSel none;
  TranslateSectors(L(), none, 1, {0.5, 0.25, 0});
  RotateSectors(L(), none, 1, 2, 30);
  ASSERT_TRUE(ScaleSectors(L(), none, 1, true, 1.5));
  // A pair of stacked cubes elsewhere, merged into one.
  TJKSector* low = AddCubeSector(L(), 10, 0, 0);
  TJKSector* high = AddCubeSector(L(), 10, 0, 1);
  ASSERT_TRUE(AdjoinSectors(low, high));
  ASSERT_EQ(MergeSectors(low, high), low);
  ASSERT_EQ(LevelStructureProblems(L()), std::vector<std::string>{});

  const TAdjoinTable adjoins = AdjoinsOf(L());
  ASSERT_EQ(adjoins.size(), 2u);
  const int sectors = L().sectors.Count();
  const int merged = low->surfaces.Count();
  WriteAndRead();
  EXPECT_EQ(Level->sectors.Count(), sectors);
  EXPECT_EQ(Level->sectors[2]->surfaces.Count(), merged);
  EXPECT_EQ(AdjoinsOf(*Level), adjoins);
  EXPECT_TRUE(SurfacesMatch(Level->sectors[0]->surfaces[5], Level->sectors[1]->surfaces[4]));
}

// The game-shaped level with the game's texture mappings, read from its JKL: a recalculation of
// every surface, as a plug-in's Update of each does, changes nothing the JKL holds.
TEST_F(JklRoundTripTest, RecalculatedSurfacesWriteTheJklAsRead) {
  BuildGameShaped(L());
  for (TJKSector* s : L().sectors)
    moxtest::MapLikeTheGame(s);
  const std::string path = dir / "game.jkl";
  L().SaveToJKL(path);
  ResetLevel();
  Level->LoadFromJKL(path);
  moxtest::KeepFuzzSeed("jkl_game_textures.jkl", moxtest::ReadBytes(path));
  const std::string read = dir / "read.jkl";
  Level->SaveToJKL(read);
  for (TJKSector* s : Level->sectors)
    for (TJKSurface* f : s->surfaces)
      f->RecalcAll();
  const std::string again = dir / "again.jkl";
  Level->SaveToJKL(again);
  EXPECT_EQ(moxtest::ReadBytes(again), moxtest::ReadBytes(read));
}

} // namespace
} // namespace mox::test

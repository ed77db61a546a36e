/*
 * Checks how GetLevelPalette chooses a palette: from the level's master colormap, else from the
 * first sector's colormap, else DefaultPalette(), which is itself checked at a few fixed entries.
 * The colormaps are written by MakeCmp, whose palette gives green 255 - i for entry i. So 245 at
 * entry 10 shows a file was read, and any other value shows the default.
 */
#include "ImageFixtures.h"
#include "ProjectFolderFixture.h"

#include "level/formats/images/DefaultPalette.h"
#include "level/formats/images/LevelPalette.h"

namespace mox {
namespace {

using moxtest::MakeCmp;

// The colormaps are in the project folder.
using LevelPaletteTest = moxtest::ProjectFolderTest;

TEST_F(LevelPaletteTest, DefaultPaletteHasTheNamedEntries) {
  const TPalette& p = DefaultPalette();
  auto entry = [&](int i) { return std::array<int, 3>{p[3 * i], p[3 * i + 1], p[3 * i + 2]}; };
  EXPECT_EQ(entry(0), (std::array<int, 3>{0, 0, 0}));
  EXPECT_EQ(entry(1), (std::array<int, 3>{0, 255, 0}));
  EXPECT_EQ(entry(6), (std::array<int, 3>{255, 0, 0}));
  EXPECT_EQ(entry(16), (std::array<int, 3>{255, 255, 255}));
  EXPECT_EQ(entry(31), (std::array<int, 3>{0, 0, 255}));
  EXPECT_EQ(entry(32), (std::array<int, 3>{253, 253, 253}));
  EXPECT_EQ(entry(63), (std::array<int, 3>{0, 0, 0}));
  EXPECT_EQ(entry(192), (std::array<int, 3>{255, 0, 255}));
  EXPECT_EQ(entry(254), (std::array<int, 3>{255, 0, 255}));
  EXPECT_EQ(entry(255), (std::array<int, 3>{255, 255, 255}));
}

TEST_F(LevelPaletteTest, MasterColormapElseFirstSectorsElseDefault) {
  Put("a.cmp", MakeCmp([](int i) { return i; }));
  TPalette p{};
  GetLevelPalette(p);
  EXPECT_EQ(p, DefaultPalette());
  Level->sectors.Add(Level->NewSector())->ColorMap = "a.cmp";
  GetLevelPalette(p);
  // With no master colormap the first sector's file is used; 245 is 255 - 10, the generated
  // palette's green for entry 10.
  EXPECT_EQ(p[3 * 10 + 1], 245);
  // The master colormap wins over the first sector's.
  Put("master.cmp", MakeCmp([](int i) { return i; }).replace(64 + 3 * 10, 1, 1, '\x63'));
  Level->MasterCMP = "master.cmp";
  GetLevelPalette(p);
  EXPECT_EQ(p[3 * 10], 0x63);
  // A master colormap that cannot be read gives the default palette; it does not fall back to the
  // sector's file.
  Level->MasterCMP = "missing.cmp";
  GetLevelPalette(p);
  EXPECT_EQ(p, DefaultPalette());
}

} // namespace
} // namespace mox

#include "ImageFixtures.h"
#include "ProjectFolderFixture.h"

#include "level/formats/Colormap.h"

namespace mox {
namespace {

using moxtest::MakeCmp;

// The colormaps are in the project folder.
using ColormapTest = moxtest::ProjectFolderTest;

TEST_F(ColormapTest, DefaultPaletteHasTheNamedEntries) {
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

TEST_F(ColormapTest, PaletteAndLightRow) {
  Put("a.cmp", MakeCmp([](int i) { return 255 - i; }));
  TPalette p{};
  ASSERT_TRUE(LoadCMPPalette("a.cmp", p));
  EXPECT_EQ(p[3 * 10], 10);
  EXPECT_EQ(p[3 * 10 + 1], 245);
  EXPECT_EQ(p[3 * 10 + 2], 5);
  // Light level 63 maps entry i to entry 255 - i of the palette as it was.
  ASSERT_TRUE(ApplyCMPLight("a.cmp", p));
  EXPECT_EQ(p[3 * 10], 245);
  EXPECT_EQ(p[3 * 10 + 1], 10);
  EXPECT_EQ(p[3 * 10 + 2], 122);
  // The identity table leaves the palette as it is.
  Put("id.cmp", MakeCmp([](int i) { return i; }));
  const TPalette before = p;
  ASSERT_TRUE(ApplyCMPLight("id.cmp", p));
  EXPECT_EQ(p, before);
}

TEST_F(ColormapTest, FailuresAnswerFalseAndKeepOrDefault) {
  Put("short.cmp", MakeCmp([](int i) { return i; }).substr(0, 900));
  TPalette p{};
  p.fill(9);
  EXPECT_FALSE(ApplyCMPLight("short.cmp", p));
  EXPECT_FALSE(ApplyCMPLight("missing.cmp", p));
  EXPECT_EQ(p[0], 9);
  // The palette itself is there in the short file; a missing file gives the default palette.
  EXPECT_TRUE(LoadCMPPalette("short.cmp", p));
  EXPECT_FALSE(LoadCMPPalette("missing.cmp", p));
  EXPECT_EQ(p, DefaultPalette());
}

TEST_F(ColormapTest, LevelPaletteFromMasterThenFirstSector) {
  Put("a.cmp", MakeCmp([](int i) { return i; }));
  TPalette p{};
  GetLevelPalette(p);
  EXPECT_EQ(p, DefaultPalette());
  Level->sectors.Add(Level->NewSector())->ColorMap = "a.cmp";
  GetLevelPalette(p);
  EXPECT_EQ(p[3 * 10 + 1], 245);
  Level->MasterCMP = "missing.cmp";
  GetLevelPalette(p);
  EXPECT_EQ(p, DefaultPalette());
}

} // namespace
} // namespace mox

#include "../../level/ImageFixtures.h"
#include "../../level/ProjectFolderFixture.h"

#include "level/base/Exceptions.h"
#include "preview/core/TextureCache.h"

namespace mox {
namespace {

using moxtest::MakeCmp;

class TextureCacheTest : public moxtest::ProjectFolderTest {
protected:
  void SetUp() override {
    ProjectFolderTest::SetUp();
    // Level palette: the first sector's colormap; light row 63 of "dark.cmp" maps i to i / 2.
    Put("lev.cmp", MakeCmp([](int i) { return i; }));
    Put("dark.cmp", MakeCmp([](int i) { return i / 2; }));
    Level->sectors.Add(Level->NewSector())->ColorMap = "lev.cmp";
  }
  // Builds a texture of the material, or raises for a name starting with "bad".
  TTextureCache::TBuild Builder() {
    return [this](const std::string& mat, const TPalette& pal) {
      builds.push_back(mat);
      palettes.push_back(pal);
      if (mat.rfind("bad", 0) == 0) throw EMoxError("Can't find file anywhere: " + mat);
      auto t = std::make_unique<TPreviewTexture>();
      t->Width = 64;
      return t;
    };
  }
  TTextureCache cache;
  std::vector<std::string> builds;
  std::vector<TPalette> palettes;
};

TEST_F(TextureCacheTest, KeyIsMaterialAndColormapWithoutRegardToCase) {
  TPreviewTexture* a = cache.GetTexture("wall.mat", "dark.cmp", 1.0, Builder());
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->ColorMap, "dark.cmp");
  EXPECT_EQ(cache.GetTexture("WALL.MAT", "Dark.CMP", 1.0, Builder()), a);
  // The same material under another colormap is a second entry.
  TPreviewTexture* b = cache.GetTexture("wall.mat", "lev.cmp", 1.0, Builder());
  EXPECT_NE(b, a);
  EXPECT_EQ(builds.size(), 2u);
  ASSERT_EQ(cache.TXList.size(), 2u);
  EXPECT_EQ(cache.TXList.begin()->first, "wall.matdark.cmp");
  EXPECT_EQ(cache.CmpList.size(), 2u);
}

TEST_F(TextureCacheTest, PaletteIsLevelPaletteThroughLightRowWithGamma) {
  cache.GetTexture("wall.mat", "dark.cmp", 2.0, Builder());
  ASSERT_EQ(palettes.size(), 1u);
  // Entry 10 takes level palette entry 5 = (5, 250, 2); gamma 2 doubles and clips.
  EXPECT_EQ(palettes[0][30], 10);
  EXPECT_EQ(palettes[0][31], 255);
  EXPECT_EQ(palettes[0][32], 4);
  // The cached palette stays without gamma.
  EXPECT_EQ(cache.CmpList.at("dark.cmp")[31], 250);
  EXPECT_TRUE(RecordedMessages().lines.empty());
}

TEST_F(TextureCacheTest, UnreadableColormapWarnsOnceAndUsesTheLevelPalette) {
  cache.GetTexture("a.mat", "missing.cmp", 1.0, Builder());
  cache.GetTexture("b.mat", "missing.cmp", 1.0, Builder());
  const auto& lines = RecordedMessages().lines;
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Warning: Cannot load missing.cmp"), 1);
  ASSERT_EQ(palettes.size(), 2u);
  EXPECT_EQ(palettes[0][31], 245); // level palette entry 10 unchanged
}

TEST_F(TextureCacheTest, FailedBuildIsCachedAsNoneUntilCleared) {
  EXPECT_THROW(cache.GetTexture("bad.mat", "dark.cmp", 1.0, Builder()), EMoxError);
  EXPECT_EQ(cache.GetTexture("bad.mat", "dark.cmp", 1.0, Builder()), nullptr);
  EXPECT_EQ(builds.size(), 1u);
  ASSERT_EQ(cache.TXList.count("bad.matdark.cmp"), 1u);
  EXPECT_EQ(cache.TXList.at("bad.matdark.cmp"), nullptr);
  cache.ClearTextures();
  EXPECT_THROW(cache.GetTexture("bad.mat", "dark.cmp", 1.0, Builder()), EMoxError);
  EXPECT_EQ(builds.size(), 2u);
  // Clearing the textures keeps the palettes.
  EXPECT_EQ(cache.CmpList.size(), 1u);
}

} // namespace
} // namespace mox

#include "../../level/ImageFixtures.h"
#include "../../level/ProjectFolderFixture.h"

#include "level/base/Exceptions.h"
#include "preview/core/TextureCache.h"

namespace mox {
namespace {

using moxtest::MakeCmp;
using moxtest::MakeMipMat;

class TextureCacheTest : public moxtest::ProjectFolderTest {
protected:
  void SetUp() override {
    ProjectFolderTest::SetUp();
    // Level palette: the first sector's colormap; light row 63 of "dark.cmp" maps i to i / 2.
    Put("lev.cmp", MakeCmp([](int i) { return i; }));
    Put("dark.cmp", MakeCmp([](int i) { return i / 2; }));
    Level->sectors.Add(Level->NewSector())->ColorMap = "lev.cmp";
    for (const char* name : {"wall.mat", "a.mat", "b.mat"})
      Put(name, MakeMipMat(16, 8, 2, [](int x, int y) { return x + 16 * y; }));
  }
  // Keeps the pictures it is given; raises for a picture 3 pixels wide.
  TTextureCache::TBuild Builder() {
    return [this](TIndexedImage image) {
      if (image.Width == 3) throw EMoxError("No texture of 3 pixels");
      images.push_back(std::move(image));
      return std::make_unique<TPreviewTexture>();
    };
  }
  // The red, green, blue of entry i of the palette a build was given.
  std::array<int, 3> Colour(size_t build, int i) const {
    const TPalEntry& e = images.at(build).Pal[static_cast<size_t>(i)];
    return {e.Red, e.Green, e.Blue};
  }
  TTextureCache cache;
  std::vector<TIndexedImage> images;
};

TEST_F(TextureCacheTest, KeyIsMaterialAndColormapWithoutRegardToCase) {
  TPreviewTexture* a = cache.GetTexture("wall.mat", "dark.cmp", 1.0, Builder());
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->ColorMap, "dark.cmp");
  // The size is the picture's, and the build got the decoded first picture.
  EXPECT_EQ(a->Width, 16);
  EXPECT_EQ(a->Height, 8);
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0].Pixel(5, 7), 5 + 16 * 7);
  EXPECT_EQ(cache.GetTexture("WALL.MAT", "Dark.CMP", 1.0, Builder()), a);
  // The same material under another colormap is a second entry.
  TPreviewTexture* b = cache.GetTexture("wall.mat", "lev.cmp", 1.0, Builder());
  EXPECT_NE(b, a);
  EXPECT_EQ(images.size(), 2u);
  ASSERT_EQ(cache.TXList.size(), 2u);
  EXPECT_EQ(cache.TXList.begin()->first, "wall.matdark.cmp");
  EXPECT_EQ(cache.CmpList.size(), 2u);
}

TEST_F(TextureCacheTest, PaletteIsLevelPaletteThroughLightRowWithGamma) {
  cache.GetTexture("wall.mat", "dark.cmp", 2.0, Builder());
  ASSERT_EQ(images.size(), 1u);
  // Entry 10 takes level palette entry 5 = (5, 250, 2); gamma 2 doubles and clips.
  EXPECT_EQ(Colour(0, 10), (std::array<int, 3>{10, 255, 4}));
  // The cached palette stays without gamma.
  EXPECT_EQ(cache.CmpList.at("dark.cmp")[31], 250);
  EXPECT_TRUE(RecordedMessages().lines.empty());
}

// A colormap found nowhere is the search's to report, once in the run, also for a cache made
// afresh (the preview makes one at each showing); one too short to hold its light table is named
// by the cache, once per cache. Either way the textures take the plain level palette.
TEST_F(TextureCacheTest, UnreadableColormapWarnsOnceAndUsesTheLevelPalette) {
  Put("short.cmp", MakeCmp([](int i) { return i / 2; }).substr(0, 900));
  const struct {
    const char* colormap;
    std::vector<std::string> lines;
  } cases[] = {
      {"missing.cmp", {"Warning: Can't find file anywhere: missing.cmp"}},
      {"short.cmp", {"Warning: Cannot load short.cmp", "Warning: Cannot load short.cmp"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.colormap);
    ResetMessages();
    images.clear();
    for (int showing = 0; showing < 2; ++showing) {
      TTextureCache fresh;
      fresh.GetTexture("a.mat", c.colormap, 1.0, Builder());
      fresh.GetTexture("b.mat", c.colormap, 1.0, Builder());
    }
    EXPECT_EQ(RecordedMessages().lines, c.lines);
    ASSERT_EQ(images.size(), 4u);
    EXPECT_EQ(Colour(3, 10)[1], 245); // level palette entry 10 unchanged
  }
}

TEST_F(TextureCacheTest, FailedTexturesAreCachedAsNoneUntilCleared) {
  // A missing material, damaged ones, one of a depth the reader does not decode, and one the
  // back-end cannot build: each is tried once and cached as none, as a missing one is.
  Put("damaged.mat", MakeMipMat(16, 8, 1, [](int, int) { return 1; }).substr(0, 150));
  std::string deep = MakeMipMat(16, 8, 1, [](int, int) { return 1; });
  moxtest::SetU32(deep, 24, 16);
  Put("deep.mat", deep);
  std::string flat = MakeMipMat(16, 8, 1, [](int, int) { return 1; });
  moxtest::SetU32(flat, 76 + 40 + 4, 0);
  Put("flat.mat", flat);
  Put("narrow.mat", MakeMipMat(3, 3, 1, [](int, int) { return 1; }));
  const struct {
    const char* material;
    const char* error;
  } cases[] = {
      {"none.mat", "Can't find file anywhere: none.mat"},
      {"damaged.mat", "Damaged MAT file"},
      {"deep.mat", "Unsupported MAT file: 16 bits per pixel (only 8-bit materials can be read)"},
      {"flat.mat", "Damaged MAT file: its picture is 16 x 0 pixels"},
      {"narrow.mat", "No texture of 3 pixels"},
  };
  for (const auto& c : cases) {
    const std::string key = std::string(c.material) + "dark.cmp";
    EXPECT_EQ(moxtest::ErrorOf([&] { cache.GetTexture(c.material, "dark.cmp", 1.0, Builder()); }),
              c.error);
    EXPECT_EQ(cache.GetTexture(c.material, "dark.cmp", 1.0, Builder()), nullptr);
    ASSERT_EQ(cache.TXList.count(key), 1u) << key;
    EXPECT_EQ(cache.TXList.at(key), nullptr);
  }
  const auto& lines = RecordedMessages().lines;
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Warning: Can't find file anywhere: none.mat"),
            1);
  cache.ClearTextures();
  EXPECT_THROW(cache.GetTexture("none.mat", "dark.cmp", 1.0, Builder()), EMoxError);
  EXPECT_TRUE(images.empty());
  // Clearing the textures keeps the palettes.
  EXPECT_EQ(cache.CmpList.size(), 1u);
}

} // namespace
} // namespace mox

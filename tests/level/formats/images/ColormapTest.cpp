#include "FuzzSeeds.h"
#include "ImageFixtures.h"
#include "ProjectFolderFixture.h"

#include "level/formats/images/Colormap.h"
#include "level/formats/images/DefaultPalette.h"

namespace mox {
namespace {

using moxtest::MakeCmp;

// The colormaps are in the project folder.
class ColormapTest : public moxtest::ProjectFolderTest {
protected:
  void PutCmp(const std::string& name, const std::string& bytes) {
    Put(name, bytes);
    moxtest::KeepFuzzSeed("cmp_" + name, bytes);
  }
};

TEST_F(ColormapTest, PaletteAndLightRow) {
  PutCmp("a.cmp", MakeCmp([](int i) { return 255 - i; }));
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
  PutCmp("id.cmp", MakeCmp([](int i) { return i; }));
  const TPalette before = p;
  ASSERT_TRUE(ApplyCMPLight("id.cmp", p));
  EXPECT_EQ(p, before);
}

TEST_F(ColormapTest, FailuresAnswerFalseAndKeepOrDefault) {
  PutCmp("short.cmp", MakeCmp([](int i) { return i; }).substr(0, 900));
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

} // namespace
} // namespace mox

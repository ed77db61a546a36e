// The ranges the editor's setters keep to: the surface modes the mode picker offers, and the
// layers of the level's list.

#include "level/model/ValueRanges.h"

#include "level/model/Level.h"

#include <gtest/gtest.h>

#include <climits>

namespace mox {
namespace {

TEST(ValueRanges, SurfaceModesAreTheValuesThePickerOffers) {
  struct Case {
    TSurfaceMode kind;
    int mode;
    const char* fault;
  } cases[] = {
      {TSurfaceMode::Geo, 0, ""},
      {TSurfaceMode::Geo, 5, ""},
      {TSurfaceMode::Geo, 6, "the geometry mode must be 0 to 5, not 6"},
      {TSurfaceMode::Geo, 99, "the geometry mode must be 0 to 5, not 99"},
      {TSurfaceMode::Light, -1, "the lighting mode must be 0 to 5, not -1"},
      {TSurfaceMode::Light, 5, ""},
      {TSurfaceMode::Tex, 3, ""},
      {TSurfaceMode::Tex, 4, "the texturing mode must be 0 to 3, not 4"},
      {TSurfaceMode::Tex, INT_MIN, "the texturing mode must be 0 to 3, not -2147483648"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ModeFault(c.kind, c.mode), c.fault) << c.mode;
  // The first of a surface's three faults, in the order geometry, lighting, texturing.
  EXPECT_EQ(ModesFault(4, 3, 1), "");
  EXPECT_EQ(ModesFault(99, -7, INT_MIN), "the geometry mode must be 0 to 5, not 99");
  EXPECT_EQ(ModesFault(4, -7, INT_MIN), "the lighting mode must be 0 to 5, not -7");
  EXPECT_EQ(ModesFault(4, 3, 8), "the texturing mode must be 0 to 3, not 8");
}

TEST(ValueRanges, ALayerMustBeOneOfTheLevelsList) {
  TJKLevel level;
  EXPECT_EQ(LayerFault(level, 0), "layer 0 does not exist: the level has no layers");
  level.Layers.Add("Default");
  level.Layers.Add("Rooms");
  EXPECT_EQ(LayerFault(level, 0), "");
  EXPECT_EQ(LayerFault(level, 1), "");
  EXPECT_EQ(LayerFault(level, 2), "layer 2 does not exist: the layers are 0 to 1");
  EXPECT_EQ(LayerFault(level, -5), "layer -5 does not exist: the layers are 0 to 1");
  EXPECT_EQ(LayerFault(level, 9999), "layer 9999 does not exist: the layers are 0 to 1");
}

} // namespace
} // namespace mox

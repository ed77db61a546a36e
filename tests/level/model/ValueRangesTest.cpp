// The ranges the editor's setters keep to: the surface modes the mode picker offers, and the
// layers of the level's list.

#include "level/model/ValueRanges.h"

#include "level/formats/level/WriteGuards.h"
#include "level/model/Level.h"
#include "level/model/Values.h"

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

// A typed value is one its type's reader gives back: the text is read, printed back and compared.
// The integers of the files are of 32 bits, a vector is three numbers in "(x/y/z)", a frame up to
// six in "(x/y/z:pitch/yaw/roll)", the last ones left out as the game's levels leave them; the
// numbers within the game's bound. A text that is no number of the type at all is left to the
// type's own conversion.
TEST(ValueRanges, ATypedValueIsOneItsReaderGivesBack) {
  const std::string beyond =
      "is beyond the whole numbers of 32 bits the level's files hold: it would read back as ";
  const std::string vector = "is not a vector of three numbers, (x/y/z)";
  const std::string frame = "is not a frame of up to six numbers, (x/y/z:pitch/yaw/roll)";
  const struct {
    uint8_t vtype;
    const char* text;
    std::string fault;         // TypedValueFault's
    std::string setFault = ""; // SetValueFault's, where it differs
  } cases[] = {
      {vtInteger, "2147483647", ""},
      {vtInteger, "-2147483648", ""},
      {vtInteger, "007", ""},
      {vtInteger, "+5", ""},
      {vtInteger, "-0", ""},
      {vtInteger, "2147483648", beyond + "-2147483648"},
      {vtInteger, "4294967295", beyond + "-1"},
      {vtInteger, "3000000000", beyond + "-1294967296"},
      // No value of the type: the conversion refuses it where the value is set.
      {vtInteger, "-2147483649", ""},
      {vtInteger, "4294967296", ""},
      {vtInteger, "abc", ""},
      {vtReference, "2147483648", beyond + "-2147483648"},
      {vtReference, "-1", ""},
      {vtFlags, "0xFFFFFFFF", ""},
      {vtFlags, "ffffffff", ""},
      {vtFlags, "0x0", ""},
      {vtFlags, "0x100000000", ""},
      {vtVector, "(1/2/3)", ""},
      {vtVector, "(-1.5/0.25/1e3)", ""},
      {vtVector, "(a/b/c)", vector},
      {vtVector, "(1,2,3)", vector},
      {vtVector, "1/2/3", vector},
      {vtVector, "(1/2)", vector},
      {vtVector, "(1/2/3/4)", vector},
      {vtVector, "(1//3)", vector},
      {vtVector, "(1/2/3", vector},
      {vtVector, "()", vector},
      {vtVector, "(1/2/1e39)", "", "is too large for the level's files"},
      {vtVector, "(1/nan/3)", "", "is not a finite number"},
      {vtFrame, "(1/2/3:0/90/0)", ""},
      {vtFrame, "(1/2/3:0/90)", ""},
      {vtFrame, "(1/2/3:0)", ""},
      {vtFrame, "(1/2/3)", ""},
      {vtFrame, "(1)", ""},
      {vtFrame, "(1/2/3:0/90/)", frame},
      {vtFrame, "(1/2/3:0/90/0/5)", frame},
      {vtFrame, "(1/2:0/90/0)", frame},
      {vtFrame, "()", frame},
      {vtFrame, "(1/2/3/0/90/0)", frame},
      {vtFrame, "junk", frame},
      {vtFrame, "(1e39/2/3:0/90/0)", "", "is too large for the level's files"},
      // Texts and floats have no such reader.
      {vtString, "(a/b/c)", ""},
      {vtOther, "0x100000000", ""},
      {vtFloat, "1e38", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.vtype) + " " + c.text);
    EXPECT_EQ(TypedValueFault(c.vtype, c.text), c.fault);
    EXPECT_EQ(SetValueFault(c.vtype, c.text), c.setFault.empty() ? c.fault : c.setFault);
  }
}

} // namespace
} // namespace mox

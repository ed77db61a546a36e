/*
 * Gives the mode picker, for each of the three surface mode kinds, a caption and item texts
 * indexed by mode, and limits a mode to the last item. The static_asserts tie each array's length
 * to LargestMode, so a range changed without its table fails to compile.
 */
#include "windows/pickers/ModeTables.h"

#include <iterator>

namespace mox {

namespace {

constexpr const char* kGeoItems[] = {"Not rendered",     "Draw vertices", "Draw wireframe",
                                     "Draw solid color", "Draw textured", "Draw textured"};
constexpr const char* kLightItems[] = {"Fully lit", "Not lit", "Diffuse",
                                       "Gouraud",   "Gouraud", "Gouraud"};
constexpr const char* kTexItems[] = {"Affine", "Perspective", "Perspective", "Perspective"};

// The picker offers every mode the surfaces may take, and no other.
static_assert(std::size(kGeoItems) == LargestMode(TSurfaceMode::Geo) + 1);
static_assert(std::size(kLightItems) == LargestMode(TSurfaceMode::Light) + 1);
static_assert(std::size(kTexItems) == LargestMode(TSurfaceMode::Tex) + 1);

const TModeTable kGeo{"GEO mode", kGeoItems};
const TModeTable kLight{"Lighting mode", kLightItems};
const TModeTable kTex{"Texturing mode", kTexItems};

} // namespace

const TModeTable& ModeTable(TSurfaceMode kind) {
  switch (kind) {
  case TSurfaceMode::Light:
    return kLight;
  case TSurfaceMode::Tex:
    return kTex;
  case TSurfaceMode::Geo:
    break;
  }
  // Geo is also the answer for any value outside the enumerators.
  return kGeo;
}

int LimitMode(TSurfaceMode kind, int mode) {
  const int last = LargestMode(kind);
  // For Tex the last index is 3, so mode 7 becomes 3, while -1 comes back unchanged.
  return mode > last ? last : mode;
}

} // namespace mox

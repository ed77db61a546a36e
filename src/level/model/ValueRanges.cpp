#include "level/model/ValueRanges.h"

#include "level/base/Messages.h"
#include "level/base/TextUtils.h"
#include "level/model/Level.h"

#include <array>
#include <utility>

namespace mox {

namespace {

const char* ModeName(TSurfaceMode kind) {
  switch (kind) {
  case TSurfaceMode::Light:
    return "lighting mode";
  case TSurfaceMode::Tex:
    return "texturing mode";
  case TSurfaceMode::Geo:
    break;
  }
  return "geometry mode";
}

// A surface's three modes, each with its kind.
std::array<std::pair<TSurfaceMode, int>, 3> Modes(int geo, int light, int tex) {
  return {std::pair{TSurfaceMode::Geo, geo}, std::pair{TSurfaceMode::Light, light},
          std::pair{TSurfaceMode::Tex, tex}};
}

} // namespace

std::string ModeFault(TSurfaceMode kind, int mode) {
  if (mode >= 0 && mode <= LargestMode(kind)) return {};
  return Format("the %s must be 0 to %d, not %d", std::string(ModeName(kind)), LargestMode(kind),
                mode);
}

std::string ModesFault(int geo, int light, int tex) {
  for (const auto& [kind, mode] : Modes(geo, light, tex))
    if (std::string fault = ModeFault(kind, mode); !fault.empty()) return fault;
  return {};
}

void WarnOfModes(const std::string& where, int geo, int light, int tex) {
  for (const auto& [kind, mode] : Modes(geo, light, tex))
    if (const std::string fault = ModeFault(kind, mode); !fault.empty())
      PanMessage(mkWarning, where + ": " + fault + "; the value read is kept");
}

std::string LayerFault(const TJKLevel& level, int layer) {
  const int count = level.Layers.Count();
  if (layer >= 0 && layer < count) return {};
  if (count == 0) return Format("layer %d does not exist: the level has no layers", layer);
  return Format("layer %d does not exist: the layers are 0 to %d", layer, count - 1);
}

} // namespace mox

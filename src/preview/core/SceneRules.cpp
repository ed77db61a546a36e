/*
 * Implements the shared preview rules as free functions that keep no state beyond the FullyLit
 * switch, which SurfaceVertexColor reads on every call. The byte conversions clamp to 0 to 255 and
 * round halves to even.
 */
#include "preview/core/SceneRules.h"

#include "level/base/MathUtils.h"
#include "level/formats/resources/Model3DO.h"
#include "level/model/Sector.h"
#include "level/model/Surface.h"
#include "level/resources/Settings.h"

#include <cmath>

namespace mox {

bool FullyLit = false;

bool IsSurfaceDrawn(const TJKSector& sector, const TJKSurface& surface) {
  return PreviewsAs3DO(sector) || (surface.Geo != 0 && !surface.Material.empty());
}

bool IsFaceDrawn(const T3DO& model, const T3DOFace& face) {
  return face.Geo != 0 && !model.GetMat(face.Mat).empty();
}

int PreviewCornerCount(int vertexCount) {
  return vertexCount > kMaxPreviewCorners ? kMaxPreviewCorners : vertexCount;
}

TPreviewColor SurfaceVertexColor(const TJKSector& sector, const TJKSurface& surface,
                                 const TTXVertex& corner, bool motsLevel) {
  if (FullyLit || PreviewsAs3DO(sector) || (surface.SurfFlags & kSurfSkyFlags) != 0 ||
      surface.Light == 0)
    return {};
  const auto e = static_cast<float>(sector.ExtraLight + surface.ExtraLight);
  if (motsLevel && P3DColored) return {corner.R + e, corner.G + e, corner.B + e};
  const float grey = corner.Intensity + e;
  return {grey, grey, grey};
}

uint8_t ColorByte(float c) {
  // The test is negated so that NaN, which fails every comparison, also returns 0. For example,
  // -0.2 gives 0, 0.5 gives nearbyint(127.5) = 128, and 1.2 gives 255.
  if (!(c >= 0.0f)) return 0;
  const double v = std::nearbyint(static_cast<double>(c) * 255.0);
  return v >= 255.0 ? 255 : static_cast<uint8_t>(v);
}

void PreviewTexCoords(const TTXVertex& corner, int width, int height, float& u, float& v) {
  u = width > 0 ? corner.u / static_cast<float>(width) : 0.0f;
  v = height > 0 ? corner.v / static_cast<float>(height) : 0.0f;
}

TPalette ApplyGamma(const TPalette& palette, double gamma) {
  TPalette out{};
  for (size_t i = 0; i < palette.size(); ++i) {
    const double v = std::nearbyint(palette[i] * gamma);
    // Clamped before the cast, since converting a double outside uint8_t's range is undefined; NaN
    // fails both tests and yields 0. For example, 200 with gamma 1.5 gives 300, which is clamped
    // to 255.
    out[i] = v >= 255.0 ? 255 : v > 0.0 ? static_cast<uint8_t>(v) : 0;
  }
  return out;
}

int PreviewRound(double x) {
  return SafeRound(x);
}

} // namespace mox

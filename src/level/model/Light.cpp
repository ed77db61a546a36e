/*
 * Copies a light's look and layer, leaving its identity and position alone.
 */
#include "level/model/Light.h"

namespace mox {

void TMoxLight::Assign(const TMoxLight& src) {
  Intensity = src.Intensity;
  Range = src.Range;
  R = src.R;
  G = src.G;
  B = src.B;
  RGBIntensity = src.RGBIntensity;
  Layer = src.Layer;
}

} // namespace mox

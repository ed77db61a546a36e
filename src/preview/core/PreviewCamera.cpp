#include "preview/core/PreviewCamera.h"

#include <cmath>

namespace mox {

void TPreviewView::ToView(double x, double y, double z, float& X, float& Y, float& Z) const {
  X = static_cast<float>(x - X0);
  Y = static_cast<float>(y - Y0);
  Z = static_cast<float>(z - Z0);
  MatrixMulVectorS(M, X, Y, Z);
}

TPreviewView PreviewView(double camX, double camY, double camZ, double pitch, double yaw) {
  // Turning by Yaw about +Z, then by Pitch about the new right axis: forward is
  // (cos P sin Y, cos P cos Y, -sin P) and up is (sin P sin Y, sin P cos Y, cos P).
  const double p = DegToRad(pitch), w = DegToRad(yaw);
  const double sp = std::sin(p), cp = std::cos(p), sw = std::sin(w), cw = std::cos(w);
  TPreviewView v;
  v.M = {{{float(cw), float(-sw), 0.0f},
          {float(sp * sw), float(sp * cw), float(cp)},
          {float(cp * sw), float(cp * cw), float(-sp)}}};
  v.X0 = camX;
  v.Y0 = camY;
  v.Z0 = camZ;
  return v;
}

} // namespace mox

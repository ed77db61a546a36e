#pragma once
// The 3D preview's camera as every back-end sees it: the eye at (CamX, CamY, CamZ); at Yaw 0 it
// looks along +Y, the forward direction in the level's XY plane being (sin Yaw, cos Yaw), so a
// larger Yaw turns right (seen from above, +Z up); a larger Pitch looks further down. Angles are
// in degrees.

#include "level/geometry/VectorMath.h"

namespace mox {

// The camera's view: level points to view coordinates, X to the right, Y up and Z the depth
// along the view direction.
struct TPreviewView {
  // Rows: the right, up and forward directions.
  TMatrixS M{};
  // The eye.
  double X0 = 0.0, Y0 = 0.0, Z0 = 0.0;

  void ToView(double x, double y, double z, float& X, float& Y, float& Z) const;
};

TPreviewView PreviewView(double camX, double camY, double camZ, double pitch, double yaw);

} // namespace mox

/*
 * Matrices are indexed [row][column] and act on row vectors: a point is p * M, the translation
 * sits in row 3, and a product a * b applies a first. Products and inverses are summed in double
 * and rounded to float once.
 */
#include "platform/rm/RMMath.h"

#include <cmath>

namespace mox {

TRMMatrix RMIdentity() {
  TRMMatrix m{};
  for (int i = 0; i < 4; ++i)
    m[i][i] = 1.0f;
  return m;
}

TRMMatrix RMMultiply(const TRMMatrix& a, const TRMMatrix& b) {
  TRMMatrix r{};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      double s = 0.0;
      for (int k = 0; k < 4; ++k)
        s += static_cast<double>(a[i][k]) * b[k][j];
      r[i][j] = static_cast<float>(s);
    }
  return r;
}

TRMMatrix RMRotation(D3DVALUE ax, D3DVALUE ay, D3DVALUE az, D3DVALUE theta) {
  const double len = std::sqrt(double(ax) * ax + double(ay) * ay + double(az) * az);
  TRMMatrix m = RMIdentity();
  if (!(len > 0.0)) return m;
  const double x = ax / len, y = ay / len, z = az / len;
  const double c = std::cos(theta), s = std::sin(theta), t = 1.0 - c;
  // For theta = pi/2 about y: c = 0, s = 1 and t = 1, so row 2 becomes (1,0,0) and +z turns to +x.
  m[0][0] = float(t * x * x + c);
  m[0][1] = float(t * x * y + s * z);
  m[0][2] = float(t * x * z - s * y);
  m[1][0] = float(t * x * y - s * z);
  m[1][1] = float(t * y * y + c);
  m[1][2] = float(t * y * z + s * x);
  m[2][0] = float(t * x * z + s * y);
  m[2][1] = float(t * y * z - s * x);
  m[2][2] = float(t * z * z + c);
  return m;
}

TRMMatrix RMTranslation(D3DVALUE x, D3DVALUE y, D3DVALUE z) {
  TRMMatrix m = RMIdentity();
  m[3][0] = x;
  m[3][1] = y;
  m[3][2] = z;
  return m;
}

TRMMatrix RMInverse(const TRMMatrix& m) {
  // The 3 x 3 part by its adjugate, then the translation carried back through it.
  const double a = m[0][0], b = m[0][1], c = m[0][2];
  const double d = m[1][0], e = m[1][1], f = m[1][2];
  const double g = m[2][0], h = m[2][1], i = m[2][2];
  // Only the top-left 3 x 3 and row 3 are read; column 3 is taken to be (0,0,0,1).
  const double A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
  const double det = a * A + b * B + c * C;
  // A near-singular input gives the identity rather than a division by a tiny determinant.
  if (!(std::fabs(det) > 1e-30)) return RMIdentity();
  const double inv[3][3] = {{A / det, -(b * i - c * h) / det, (b * f - c * e) / det},
                            {B / det, (a * i - c * g) / det, -(a * f - c * d) / det},
                            {C / det, -(a * h - b * g) / det, (a * e - b * d) / det}};
  TRMMatrix r{};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col)
      r[row][col] = static_cast<float>(inv[row][col]);
  for (int col = 0; col < 3; ++col) {
    double s = 0.0;
    for (int k = 0; k < 3; ++k)
      s -= m[3][k] * inv[k][col];
    r[3][col] = static_cast<float>(s);
  }
  r[3][3] = 1.0f;
  return r;
}

D3DVECTOR RMTransformPoint(const D3DVECTOR& p, const TRMMatrix& m) {
  // Column 3 is ignored, so no perspective divide takes place.
  return {p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0] + m[3][0],
          p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1] + m[3][1],
          p.x * m[0][2] + p.y * m[1][2] + p.z * m[2][2] + m[3][2]};
}

D3DVECTOR RMTransformDirection(const D3DVECTOR& d, const TRMMatrix& m) {
  // Row 3 is left out, so the translation does not move a direction.
  return {d.x * m[0][0] + d.y * m[1][0] + d.z * m[2][0],
          d.x * m[0][1] + d.y * m[1][1] + d.z * m[2][1],
          d.x * m[0][2] + d.y * m[1][2] + d.z * m[2][2]};
}

} // namespace mox

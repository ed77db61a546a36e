/*
 * Implements the vector, matrix and 2D helpers declared in VectorMath.h. Both polygon-normal
 * overloads share one template, LoopNormal, which reads corners through a lambda: one over a
 * TPolygon's vertex list, one over a raw array. The double and float rotation functions share
 * SetRotation, Multiply and ThreeRotations, so both element types build the same matrices and
 * differ only in precision.
 */
#include "level/geometry/VectorMath.h"

#include "level/geometry/Geometry.h"
#include "level/base/MathUtils.h"

#include <cmath>
#include <numbers>

namespace mox {

namespace {

TVector Sub(const TVector& a, const TVector& b) {
  return TVector{a.x - b.x, a.y - b.y, a.z - b.z};
}

// The normal of a corner loop, the corners read through `at` so that no copy is made.
template <class At> void LoopNormal(int count, At at, TVector& normal) {
  normal = TVector{};
  if (count < 3) return;
  const TVector p0 = at(0);
  const TVector e1 = Sub(at(1), p0);
  TVector c;
  bool found = false;
  // bestI starts at 2 so that a loop whose cross products are all exactly zero still yields a
  // vector; that vector is zero, Normalize then fails, and the normal stays zero.
  int bestI = 2;
  double bestL = 0.0;
  for (int i = 2; i < count; ++i) {
    c = CrossProduct(e1, Sub(at(i), p0));
    const double l = VectorLength(c);
    // The first corner giving a cross product longer than 0.01 is taken, not the longest one. Only
    // for a nearly collinear loop is the longest kept. Example: with corners (0,0,0), (1,0,0),
    // (2,0.001,0) and (0,1,0), corner 2 gives length 0.001 and corner 3 gives 1, so corner 3 is
    // used.
    if (l > 0.01) {
      found = true;
      break;
    }
    if (l > bestL) {
      bestL = l;
      bestI = i;
    }
  }
  // After a loop without a break, c holds the last corner's product, not the best one, so it must
  // be computed again.
  if (!found) c = CrossProduct(e1, Sub(at(bestI), p0));
  Normalize(c);
  normal = c;
}

template <class M> void SetRotation(M& m, int axis, double angle) {
  using E = typename M::value_type::value_type;
  const double rad = DegToRad(angle);
  const E c = static_cast<E>(std::cos(rad));
  const E s = static_cast<E>(std::sin(rad));
  switch (axis) {
  case 0:
    m = M{{{1, 0, 0}, {0, c, s}, {0, -s, c}}};
    break;
  case 1:
    m = M{{{c, 0, -s}, {0, 1, 0}, {s, 0, c}}};
    break;
  case 2:
    m = M{{{c, s, 0}, {-s, c, 0}, {0, 0, 1}}};
    break;
  default:
    break;
  }
}

template <class M> void Multiply(M& m, const M& r) {
  // The product goes into a zeroed temporary because m is still read while the result is formed; r
  // may also be m itself.
  M res{};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col)
      for (int k = 0; k < 3; ++k)
        res[row][col] += m[row][k] * r[k][col];
  m = res;
}

// m = rotation(axis0, -a0) * rotation(axis1, -a1) * rotation(axis2, -a2).
template <class M>
void ThreeRotations(M& m, int axis0, double a0, int axis1, double a1, int axis2, double a2) {
  M r{};
  SetRotation(m, axis0, -a0);
  SetRotation(r, axis1, -a1);
  Multiply(m, r);
  SetRotation(r, axis2, -a2);
  Multiply(m, r);
}

} // namespace

double DegToRad(double deg) {
  return deg / 180.0 * std::numbers::pi;
}
double RadToDeg(double rad) {
  return rad / std::numbers::pi * 180.0;
}

int NextIdx(int i, int n) {
  return i + 1 == n ? 0 : i + 1;
}
int PrevIdx(int i, int n) {
  return i == 0 ? n - 1 : i - 1;
}

bool Orient2D(const TPoint2D& p0, const TPoint2D& p1, const TPoint2D& p2) {
  // With a = P1 − P0 and b = P2 − P0 this is −(a.x·b.y − a.y·b.x), positive only for a clockwise
  // turn. Collinear points give false. Example: P0 (0,0), P1 (1,0), P2 (0,−1) gives 1, so true.
  return (p0.x - p2.x) * (p0.y - p1.y) - (p0.x - p1.x) * (p0.y - p2.y) > 0;
}

double Angle2D(const TPoint2D& p0, const TPoint2D& p1, const TPoint2D& p2) {
  const double ux = p1.x - p0.x, uy = p1.y - p0.y;
  const double wx = p2.x - p0.x, wy = p2.y - p0.y;
  const double k =
      (ux * wx + uy * wy) / (std::sqrt(ux * ux + uy * uy) * std::sqrt(wx * wx + wy * wy));
  double g;
  // acos gives only [0, π], and Orient2D adds the turn's side. Example: P0 (0,0), P1 (1,0), P2
  // (0,−1) gives g = π/2; P2 is clockwise, so the result is 3π/2. A NaN k fails both tests and k >
  // 1, so it gives π.
  if (k >= -1.0 && k <= 1.0)
    g = std::acos(k);
  else
    g = k > 1.0 ? 0.0 : std::numbers::pi; // rounding outside [-1, 1], or a zero-length side
  return Orient2D(p0, p1, p2) ? 2 * std::numbers::pi - g : g;
}

bool SegmentsIntersect2D(const TPoint2D& p1, const TPoint2D& p2, const TPoint2D& p3,
                         const TPoint2D& p4) {
  // The parallel test is on the unnormalized cross product of the two directions, so its 1e-4
  // threshold scales with the lengths of both segments.
  const double r = (p2.y - p1.y) * (p4.x - p3.x) - (p2.x - p1.x) * (p4.y - p3.y);
  if (std::fabs(r) < 1e-4) return false;
  // s is the parameter along P3P4 where the two infinite lines cross. The crossing point is then
  // checked against both segments' bounding boxes, inclusive, so a touch at an endpoint counts as
  // meeting.
  const double s = ((p2.x - p1.x) * (p3.y - p1.y) + (p2.y - p1.y) * (p1.x - p3.x)) / r;
  const double x = p3.x + s * (p4.x - p3.x);
  const double y = p3.y + s * (p4.y - p3.y);
  auto within = [](double v, double a, double b) { return v >= MinD(a, b) && v <= MaxD(a, b); };
  return within(x, p1.x, p2.x) && within(x, p3.x, p4.x) && within(y, p1.y, p2.y) &&
         within(y, p3.y, p4.y);
}

void CrossProduct(const TVector& a, const TVector& b, double& x, double& y, double& z) {
  x = a.y * b.z - a.z * b.y;
  y = a.z * b.x - a.x * b.z;
  z = a.x * b.y - a.y * b.x;
}

TVector CrossProduct(const TVector& a, const TVector& b) {
  TVector c;
  CrossProduct(a, b, c.x, c.y, c.z);
  return c;
}

double DotProduct(const TVector& a, const TVector& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

double VectorLength(const TVector& v) {
  return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

bool IsCloseVector(const TVector& a, const TVector& b) {
  return IsClose(a.x, b.x) && IsClose(a.y, b.y) && IsClose(a.z, b.z);
}

bool Normalize(TVector& v) {
  const double l = VectorLength(v);
  if (l == 0.0) return false;
  v.x /= l;
  v.y /= l;
  v.z /= l;
  return true;
}

void CalcPolygonNormal(const TPolygon& p, TVector& normal) {
  const TVertices& vx = *p.Vertices;
  LoopNormal(
      vx.Count(), [&vx](int i) { return vx.GetItem(i)->AsVector(); }, normal);
}

void CalcPolygonNormal(const TVector* corners, int count, TVector& normal) {
  LoopNormal(
      corners ? count : 0, [corners](int i) { return corners[i]; }, normal);
}

double DistToPlane(const TPolygon& p, const TVector& pt) {
  return std::fabs(DotProduct(p.normal, pt) - p.CalcD());
}

double DistToPlane(const TPolygon& p, double x, double y, double z) {
  return DistToPlane(p, TVector{x, y, z});
}

bool LinePlaneIntersect(const TVector& n, double D, const TVector& p1, const TVector& p2,
                        TVector& x) {
  const TVector d = Sub(p2, p1);
  const double den = DotProduct(n, d);
  // A line parallel to the plane has no crossing point.
  if (den == 0.0) return false;
  if (!IsClose(d.x, 0)) {
    // With t = (D − n·P1)/(n·d), this is P1.x + t·d.x with the terms expanded. y and z follow from
    // the line's slopes against x. The first axis on which d is not within 1e-4 of zero is the one
    // divided by.
    const double px = ((n.y * d.y + n.z * d.z) * p1.x - (n.y * p1.y + n.z * p1.z - D) * d.x) / den;
    x = TVector{px, p1.y + d.y / d.x * (px - p1.x), p1.z + d.z / d.x * (px - p1.x)};
    return true;
  }
  if (!IsClose(d.y, 0)) {
    const double py = ((n.x * d.x + n.z * d.z) * p1.y - (n.x * p1.x + n.z * p1.z - D) * d.y) / den;
    x = TVector{p1.x + d.x / d.y * (py - p1.y), py, p1.z + d.z / d.y * (py - p1.y)};
    return true;
  }
  if (!IsClose(d.z, 0)) {
    const double pz = ((n.x * d.x + n.y * d.y) * p1.z - (n.x * p1.x + n.y * p1.y - D) * d.z) / den;
    x = TVector{p1.x + d.x / d.z * (pz - p1.z), p1.y + d.y / d.z * (pz - p1.z), pz};
    return true;
  }
  return false;
}

bool SegmentPlaneIntersect(const TVector& n, const TVector& q, const TVector& p1, const TVector& p2,
                           TVector& x) {
  const double d1 = DotProduct(n, Sub(p1, q));
  const double d2 = DotProduct(n, Sub(p2, q));
  if (d1 == d2) return false;
  // d1 and d2 are the signed distances scaled by |n|. Examples: d1 = 2 and d2 = −2 give t = 0.5,
  // the midpoint; d1 = 1 and d2 = 3 give t = −0.5, before P1.
  const double t = d1 / (d1 - d2);
  x = TVector{p1.x + t * (p2.x - p1.x), p1.y + t * (p2.y - p1.y), p1.z + t * (p2.z - p1.z)};
  return true;
}

void MatrixMulVector(const TMatrix& m, double& x, double& y, double& z) {
  // The inputs are copied first because x and y are overwritten while z's row still needs them.
  const double vx = x, vy = y, vz = z;
  x = m[0][0] * vx + m[0][1] * vy + m[0][2] * vz;
  y = m[1][0] * vx + m[1][1] * vy + m[1][2] * vz;
  z = m[2][0] * vx + m[2][1] * vy + m[2][2] * vz;
}

void MatrixMulVector(const TMatrix& m, TVector& v) {
  MatrixMulVector(m, v.x, v.y, v.z);
}

void MatrixMulVectorS(const TMatrixS& m, float& x, float& y, float& z) {
  const float vx = x, vy = y, vz = z;
  x = m[0][0] * vx + m[0][1] * vy + m[0][2] * vz;
  y = m[1][0] * vx + m[1][1] * vy + m[1][2] * vz;
  z = m[2][0] * vx + m[2][1] * vy + m[2][2] * vz;
}

void MatrixMul(TMatrix& m, const TMatrix& r) {
  Multiply(m, r);
}
void MatrixMulS(TMatrixS& m, const TMatrixS& r) {
  Multiply(m, r);
}

void AxisRotation(TMatrix& m, int axis, double angle) {
  SetRotation(m, axis, angle);
}
void AxisRotationS(TMatrixS& m, int axis, double angle) {
  SetRotation(m, axis, angle);
}

void PYRMatrix(TMatrix& m, double pitch, double yaw, double roll) {
  ThreeRotations(m, 2, yaw, 0, pitch, 1, roll);
}

void PYRMatrixS(TMatrixS& m, double a1, double a2, double a3) {
  ThreeRotations(m, 1, a3, 2, a2, 0, a1);
}

void ScaleMatrixS(TMatrixS& m, float sx, float sy, float sz) {
  for (auto& row : m) {
    row[0] *= sx;
    row[1] *= sy;
    row[2] *= sz;
  }
}

void RotateVectorPYR(TVector& v, double pitch, double yaw, double roll) {
  // The zero start is only a definition; PYRMatrix overwrites every entry.
  TMatrix m{};
  PYRMatrix(m, pitch, yaw, roll);
  MatrixMulVector(m, v);
}

} // namespace mox

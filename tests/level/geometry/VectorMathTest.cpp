/*
 * Unit tests for the vector and matrix helpers: angle conversion, cyclic indexes, 2D orientation
 * and turn angles, segment crossing, vector products, polygon normals, plane distance and
 * intersection, and rotation matrices in double and single precision. Most tests pair inputs with
 * expected results in a table and loop over it. SCOPED_TRACE or streamed values name the failing
 * case. Two helpers apply a matrix to a copy of a vector, so rotation cases compare the output
 * directly. ExpectVec checks each component within a tolerance.
 */
#include "level/geometry/VectorMath.h"
#include "level/geometry/Geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

using namespace mox;

namespace {

// Default tolerance for double results; the single-precision paths pass 1e-6 instead.
constexpr double kTol = 1e-12;
constexpr double kPi = std::numbers::pi;

// Each axis is checked on its own, so a failure shows which component is off; a tol of 0 demands
// exact equality, as used for the zero vector.
void ExpectVec(const TVector& v, double x, double y, double z, double tol = kTol) {
  EXPECT_NEAR(v.x, x, tol);
  EXPECT_NEAR(v.y, y, tol);
  EXPECT_NEAR(v.z, z, tol);
}

// v is taken by value because MatrixMulVector rewrites its argument in place; returning the copy
// leaves the caller's vector unchanged.
TVector Apply(const TMatrix& m, TVector v) {
  MatrixMulVector(m, v);
  return v;
}

// Narrows to float because MatrixMulVectorS works on three float references, so results carry
// float rounding and callers compare with 1e-6.
TVector ApplyS(const TMatrixS& m, TVector v) {
  float x = static_cast<float>(v.x), y = static_cast<float>(v.y), z = static_cast<float>(v.z);
  MatrixMulVectorS(m, x, y, z);
  return TVector{x, y, z};
}

} // namespace

TEST(VectorMath, DegreesAndRadians) {
  // These are exact comparisons: 90 degrees must give the same bits as 90.0 / 180.0 * pi, so
  // reordering the multiplication and division in DegToRad can fail them.
  EXPECT_EQ(DegToRad(180), kPi);
  EXPECT_EQ(DegToRad(90), 90.0 / 180.0 * kPi);
  EXPECT_NEAR(DegToRad(-45), -kPi / 4, kTol);
  EXPECT_NEAR(RadToDeg(kPi / 2), 90.0, kTol);
}

TEST(VectorMath, CyclicIndexes) {
  // Each case is index, count, expected next and expected previous: {3, 4} wraps forward to 0, {0,
  // 4} wraps back to 3, and {0, 1} returns 0 both ways in a one-element ring.
  struct Case {
    int i, n, next, prev;
  } cases[] = {{0, 4, 1, 3}, {3, 4, 0, 2}, {1, 4, 2, 0}, {0, 1, 0, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(NextIdx(c.i, c.n), c.next) << c.i << "/" << c.n;
    EXPECT_EQ(PrevIdx(c.i, c.n), c.prev) << c.i << "/" << c.n;
  }
}

TEST(VectorMath, Orient2DAndAngle2D) {
  const TPoint2D o{1, 1};
  // Orient2D is true only for a clockwise turn from o->p1 to o->p2. Angle2D measures that turn
  // counter-clockwise in [0, 2pi), so a clockwise quarter turn reads 3pi/2, not -pi/2. The last
  // case has p1 equal to o and still expects pi rather than NaN.
  struct Case {
    TPoint2D p1, p2;
    bool clockwise;
    double angle;
  } cases[] = {
      {{3, 1}, {5, 1}, false, 0.0},         // same direction
      {{3, 1}, {-2, 1}, false, kPi},        // opposite
      {{3, 1}, {1, 4}, false, kPi / 2},     // quarter turn counter-clockwise
      {{3, 1}, {1, -4}, true, 3 * kPi / 2}, // quarter turn clockwise
      {{2, 2}, {0, 2}, false, kPi / 2},     // 45° to 135°
      {{1, 1}, {3, 1}, false, kPi},         // zero-length side
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Orient2D(o, c.p1, c.p2), c.clockwise) << c.p1.x << "," << c.p1.y;
    const double a = Angle2D(o, c.p1, c.p2);
    // NaN is checked on its own, so that failure is reported as NaN rather than as a distance.
    EXPECT_FALSE(std::isnan(a));
    EXPECT_NEAR(a, c.angle, 1e-7) << c.p1.x << "," << c.p1.y << " " << c.p2.x << "," << c.p2.y;
  }
  // Exactly collinear sides for which k rounds to just above 1 (or below -1), where arccos has
  // no value.
  const TPoint2D z{0, 0}, u{0.1, 2 * 0.3};
  // same is u scaled by 2 and opposite by -2, so both are exactly collinear with u through z.
  const TPoint2D same{2 * u.x, 2 * u.y}, opposite{-2 * u.x, -2 * u.y};
  // Exact equality requires the out-of-range cosine to yield the end values 0 and pi rather than
  // NaN.
  EXPECT_EQ(Angle2D(z, u, same), 0.0);
  EXPECT_EQ(Angle2D(z, u, opposite), kPi);
}

TEST(VectorMath, SegmentsIntersect2D) {
  // Touching counts as meeting, both at a shared end point and with one end on the other segment.
  // Parallel and identical segments never meet. A crossing within the small margin named in its
  // case is rejected. A steep, nearly vertical segment still meets.
  struct Case {
    TPoint2D p1, p2, p3, p4;
    bool meets;
  } cases[] = {
      {{0, 0}, {2, 2}, {0, 2}, {2, 0}, true},               // crossing
      {{0, 0}, {0.5, 0.25}, {0.5, 0.25}, {1, -0.5}, true},  // shared end point
      {{0, 0}, {1, 0}, {0.5, 0}, {0.5, 1}, true},           // one end on the other segment
      {{0, 0}, {1, 0}, {0.5, 0.25}, {0.5, 1}, false},       // crossing only on the extension
      {{0, 0}, {1, 1}, {2, 0}, {3, -1}, false},             // lines cross outside both
      {{0, 0}, {1, 0}, {0, 1}, {1, 1}, false},              // parallel
      {{0, 0}, {1, 0}, {0, 0}, {1, 0}, false},              // identical
      {{0, 0}, {1, 0}, {0, -0.00002}, {1, 0.00007}, false}, // crossing, but |r| < 1e-4
      {{0, 0}, {1, 0}, {0.5, -1}, {0.5001, 1}, true},       // steep and nearly vertical
  };
  // Only p3 and p4 are streamed, since p1 and p2 repeat across most cases.
  for (const auto& c : cases)
    EXPECT_EQ(SegmentsIntersect2D(c.p1, c.p2, c.p3, c.p4), c.meets)
        << c.p3.x << "," << c.p3.y << " " << c.p4.x << "," << c.p4.y;
}

TEST(VectorMath, ProductsLengthAndNormalize) {
  const TVector a{1, 2, 3}, b{4, 5, 6};
  double x, y, z;
  // (1,2,3)x(4,5,6) = (2*6-3*5, 3*4-1*6, 1*5-2*4) = (-3, 6, -3); the dot product is 4+10+18 = 32;
  // |(2,3,6)| = sqrt(49) = 7.
  CrossProduct(a, b, x, y, z);
  ExpectVec(TVector{x, y, z}, -3, 6, -3);
  ExpectVec(CrossProduct(TVector{1, 0, 0}, TVector{0, 1, 0}), 0, 0, 1);
  EXPECT_EQ(DotProduct(a, b), 32.0);
  EXPECT_EQ(VectorLength(TVector{2, 3, 6}), 7.0);

  TVector v{0, 3, 4};
  // (0,3,4) has length 5, so Normalize scales it to (0, 0.6, 0.8) and reports success.
  EXPECT_TRUE(Normalize(v));
  ExpectVec(v, 0, 0.6, 0.8);
  // The exact zero check below relies on a default TVector being all zero; Normalize must refuse
  // it and leave it untouched.
  TVector zero;
  EXPECT_FALSE(Normalize(zero));
  ExpectVec(zero, 0, 0, 0, 0);
}

TEST(VectorMath, CalcPolygonNormal) {
  // Winding decides the sign: counter-clockwise seen from +z gives +z. Collinear, coincident, two
  // or no corners all give the zero vector. When the first corners are nearly collinear, a later
  // corner settles the direction. When every product is small, the largest wins, and a tie keeps
  // the first.
  struct Case {
    const char* what;
    std::vector<TVector> corners;
    TVector normal;
  } cases[] = {
      {"counter-clockwise square seen from +z",
       {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
       {0, 0, 1}},
      {"clockwise square seen from +z", {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}, {0, 0, -1}},
      {"wall facing +y", {{0, 0, 0}, {0, 0, 1}, {2, 0, 1}, {2, 0, 0}}, {0, 1, 0}},
      {"collinear corners", {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {5, 5, 5}}, {0, 0, 0}},
      {"coincident corners", {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}, {0, 0, 0}},
      {"almost collinear start, later corner decides",
       {{0, 0, 0}, {1, 0, 0}, {2, -0.001, 0}, {0, 1, 0}},
       {0, 0, 1}},
      {"all small, largest product decides",
       {{0, 0, 0}, {1, 0, 0}, {2, 0.001, 0}, {3, -0.005, 0}},
       {0, 0, -1}},
      {"all small, a tie keeps the first",
       {{0, 0, 0}, {1, 0, 0}, {2, 0.004, 0}, {3, -0.004, 0}},
       {0, 0, 1}},
      {"two corners", {{0, 0, 0}, {1, 0, 0}}, {0, 0, 0}},
      {"no corners", {}, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    // Seeded with 9s, so the zero results below show the output is written even for degenerate
    // input.
    TVector n{9, 9, 9};
    CalcPolygonNormal(c.corners.data(), static_cast<int>(c.corners.size()), n);
    SCOPED_TRACE(c.what);
    ExpectVec(n, c.normal.x, c.normal.y, c.normal.z);

    // The polygon form gives the same.
    std::vector<TVertex> vx(c.corners.size());
    // vx is sized before any address is taken, so the &vx[i] pointers held by p stay valid;
    // growing vx afterwards would leave them dangling.
    TPolygon p;
    for (std::size_t i = 0; i < vx.size(); ++i) {
      vx[i].x = c.corners[i].x;
      vx[i].y = c.corners[i].y;
      vx[i].z = c.corners[i].z;
      p.AddVertex(&vx[i]);
    }
    TVector pn{9, 9, 9};
    CalcPolygonNormal(p, pn);
    ExpectVec(pn, c.normal.x, c.normal.y, c.normal.z);
  }
}

TEST(VectorMath, DistToPlaneUsesTheStoredNormal) {
  TVertex a, b, c;
  a.z = b.z = c.z = 1;
  b.x = 1;
  c.y = 1;
  TPolygon p;
  p.AddVertex(&a);
  p.AddVertex(&b);
  p.AddVertex(&c);
  // DistToPlane uses the polygon's stored normal, which is still zero before CalcNormal, so the
  // distance is 0.
  EXPECT_EQ(DistToPlane(p, 5, 5, 4), 0.0); // normal not calculated yet
  p.CalcNormal();
  // After CalcNormal the plane is z = 1, so the point at z = 4 is 3 away; the point at z = -2 is
  // also 3, showing the distance is unsigned.
  EXPECT_NEAR(DistToPlane(p, 5, 5, 4), 3.0, kTol);
  EXPECT_NEAR(DistToPlane(p, TVector{5, 5, -2}), 3.0, kTol); // unsigned
  p.normal = TVector{1, 0, 0};
  // With the normal forced to (1,0,0), the plane through vertex (0,0,1) is x = 0, so the point at
  // x = 5 is 5 away.
  EXPECT_NEAR(DistToPlane(p, 5, 5, 4), 5.0, kTol);
}

TEST(VectorMath, LinePlaneIntersect) {
  // The plane is n·p = D. For example, 0.6x + 0.8z = 4 along (t, 0, t) gives 1.4t = 4, so x = z =
  // 4/1.4. The result is not limited to the segment: "behind the first point" lands at t = -1.
  // Parallel lines, whether off or in the plane, and two nearly coincident points return false.
  struct Case {
    const char* what;
    TVector n;
    double D;
    TVector p1, p2;
    bool meets;
    TVector x;
  } cases[] = {
      {"solved for x", {0, 0, 1}, 2, {0, 0, 0}, {1, 1, 1}, true, {2, 2, 2}},
      {"solved for y", {0, 1, 0}, 3, {1, 0, 1}, {1, 1, 2}, true, {1, 3, 4}},
      {"solved for z", {0, 0, 1}, 2, {1, 1, 0}, {1, 1, 5}, true, {1, 1, 2}},
      {"tilted plane", {0.6, 0, 0.8}, 4, {0, 0, 0}, {1, 0, 1}, true, {4 / 1.4, 0, 4 / 1.4}},
      {"tiny dx solved for y", {0, 1, 0}, 2, {0, 0, 0}, {0.00001, 1, 0}, true, {0.00002, 2, 0}},
      {"behind the first point", {1, 0, 0}, -1, {0, 0, 0}, {1, 1, 0}, true, {-1, -1, 0}},
      {"parallel to the plane", {0, 0, 1}, 2, {0, 0, 0}, {1, 1, 0}, false, {7, 7, 7}},
      {"parallel, in the plane", {0, 0, 1}, 0, {0, 0, 0}, {0, 1, 0}, false, {7, 7, 7}},
      {"coincident points", {1, 0, 0}, 1, {0, 0, 0}, {0.00001, 0, 0}, false, {7, 7, 7}},
  };
  for (const auto& c : cases) {
    // Seeded with 7s, so failing cases can show x was left untouched.
    TVector x{7, 7, 7};
    SCOPED_TRACE(c.what);
    EXPECT_EQ(LinePlaneIntersect(c.n, c.D, c.p1, c.p2, x), c.meets);
    ExpectVec(x, c.x.x, c.x.y, c.x.z, 1e-9);
  }
}

TEST(VectorMath, SegmentPlaneIntersect) {
  // The plane has normal n and passes through q, so here it is z = 1.
  const TVector n{0, 0, 1}, q{5, 5, 1};
  TVector x{7, 7, 7};
  // (0,0,0)-(2,0,2) reaches z = 1 halfway, at (1,0,1).
  EXPECT_TRUE(SegmentPlaneIntersect(n, q, TVector{0, 0, 0}, TVector{2, 0, 2}, x));
  ExpectVec(x, 1, 0, 1);
  // Direction (0,1,1) from z = 2 reaches z = 1 at t = -1, at (0,-1,1), outside the segment.
  EXPECT_TRUE(SegmentPlaneIntersect(n, q, TVector{0, 0, 2}, TVector{0, 1, 3}, x));
  ExpectVec(x, 0, -1, 1); // not limited to the segment
  x = TVector{7, 7, 7};
  // Both ends lie at z = 3, parallel to the plane, so the call fails and x keeps its 7s.
  EXPECT_FALSE(SegmentPlaneIntersect(n, q, TVector{0, 0, 3}, TVector{9, 4, 3}, x));
  ExpectVec(x, 7, 7, 7);
}

TEST(VectorMath, MatrixMulPutsTheArgumentOnTheRight) {
  TMatrix m{{{1, 2, 0}, {0, 1, 0}, {0, 0, 1}}};
  const TMatrix r{{{1, 0, 0}, {3, 1, 0}, {0, 0, 1}}};
  // m becomes m x r: row (1,2,0) times r gives (1*1+2*3, 1*0+2*1, 0) = (7, 2, 0).
  MatrixMul(m, r);
  EXPECT_EQ(m, (TMatrix{{{7, 2, 0}, {3, 1, 0}, {0, 0, 1}}}));
  // With both arguments the same matrix, row (7,2,0) must give (7*7+2*3, 7*2+2*1, 0) = (55, 16,
  // 0), so no entry may be overwritten before it is read.
  MatrixMul(m, m); // the same matrix on both sides
  EXPECT_EQ(m, (TMatrix{{{55, 16, 0}, {24, 7, 0}, {0, 0, 1}}}));

  TMatrixS ms{{{1, 2, 0}, {0, 1, 0}, {0, 0, 1}}};
  MatrixMulS(ms, TMatrixS{{{1, 0, 0}, {3, 1, 0}, {0, 0, 1}}});
  EXPECT_EQ(ms, (TMatrixS{{{7, 2, 0}, {3, 1, 0}, {0, 0, 1}}}));

  TVector v{1, 1, 1};
  // The vector is treated as a column on the right: row (1,2,3)·(1,1,1) = 6, and row (0,0,2) gives
  // 2.
  MatrixMulVector(TMatrix{{{1, 2, 3}, {0, 1, 0}, {0, 0, 2}}}, v);
  ExpectVec(v, 6, 1, 2);
}

TEST(VectorMath, AxisRotation) {
  // Axis 0, 1 and 2 are x, y and z. A positive 90 about z sends x to -y; -90 sends it to +y.
  struct Case {
    int axis;
    double angle;
    TVector in, out;
  } cases[] = {
      {2, 90, {1, 0, 0}, {0, -1, 0}}, {2, 90, {0, 1, 0}, {1, 0, 0}},
      {0, 90, {0, 1, 0}, {0, 0, -1}}, {0, 90, {0, 0, 1}, {0, 1, 0}},
      {1, 90, {1, 0, 0}, {0, 0, 1}},  {1, 90, {0, 0, 1}, {-1, 0, 0}},
      {2, -90, {1, 0, 0}, {0, 1, 0}}, {0, 180, {0, 1, 0}, {0, -1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "axis " << c.axis << " angle " << c.angle);
    // Zero-initialised, so the expected outputs show that a valid axis writes the whole rotation,
    // diagonal included.
    TMatrix m{};
    AxisRotation(m, c.axis, c.angle);
    ExpectVec(Apply(m, c.in), c.out.x, c.out.y, c.out.z);
    TMatrixS ms{};
    AxisRotationS(ms, c.axis, c.angle);
    ExpectVec(ApplyS(ms, c.in), c.out.x, c.out.y, c.out.z, 1e-6);
  }
  TMatrix m{{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}};
  const TMatrix before = m;
  // Axes 3 and -1 are out of range and leave the matrix exactly as it was, not reset.
  AxisRotation(m, 3, 45);
  AxisRotation(m, -1, 45);
  EXPECT_EQ(m, before);
}

TEST(VectorMath, PYRMatrixOrder) {
  // M = Rz(-yaw) x Rx(-pitch) x Ry(-roll): roll acts first on the vector, yaw last.
  struct Case {
    // Per the comment above and the axes used below, pitch turns about x, yaw about z and roll
    // about y. For {90, 90, 0} on (1,0,0), Rx(-90) leaves x alone and Rz(-90) then gives (0,1,0).
    double pitch, yaw, roll;
    TVector in, out;
  } cases[] = {
      {0, 90, 0, {1, 0, 0}, {0, 1, 0}},   {90, 0, 0, {0, 1, 0}, {0, 0, 1}},
      {0, 0, 90, {1, 0, 0}, {0, 0, -1}},  {90, 90, 0, {0, 1, 0}, {0, 0, 1}},
      {90, 90, 0, {1, 0, 0}, {0, 1, 0}},  {90, 90, 90, {1, 0, 0}, {-1, 0, 0}},
      {90, 90, 90, {0, 0, 1}, {0, 1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pitch << " " << c.yaw << " " << c.roll);
    TMatrix m{};
    PYRMatrix(m, c.pitch, c.yaw, c.roll);
    ExpectVec(Apply(m, c.in), c.out.x, c.out.y, c.out.z);
    TVector v = c.in;
    // RotateVectorPYR must match applying the PYRMatrix result to the same vector.
    RotateVectorPYR(v, c.pitch, c.yaw, c.roll);
    ExpectVec(v, c.out.x, c.out.y, c.out.z);
  }

  // Against the product built step by step, for angles that are not quarter turns.
  TMatrix m{}, rz{}, rx{}, ry{};
  PYRMatrix(m, 30, 50, 70);
  AxisRotation(rz, 2, -50);
  AxisRotation(rx, 0, -30);
  AxisRotation(ry, 1, -70);
  // Two right multiplications build rz x rx x ry, so rx and ry land on the right in the order the
  // comment gives.
  MatrixMul(rz, rx);
  MatrixMul(rz, ry);
  for (int r = 0; r < 3; ++r)
    for (int k = 0; k < 3; ++k)
      EXPECT_NEAR(m[r][k], rz[r][k], kTol);
}

TEST(VectorMath, PYRMatrixSOrder) {
  // M = Ry(-a3) x Rz(-a2) x Rx(-a1): a1 acts first on the vector.
  struct Case {
    // a1 turns about x, a2 about z and a3 about y. For {0, 90, 0}, Rz(-90) takes (0,1,0) to
    // (-1,0,0).
    double a1, a2, a3;
    TVector in, out;
  } cases[] = {
      {-90, 0, 0, {0, 0, 1}, {0, 1, 0}}, // the game's up becomes the view's up
      {-90, 0, 0, {0, 1, 0}, {0, 0, -1}},
      {0, 90, 90, {0, 1, 0}, {0, 0, 1}},
      {0, 90, 0, {0, 1, 0}, {-1, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a1 << " " << c.a2 << " " << c.a3);
    TMatrixS m{};
    PYRMatrixS(m, c.a1, c.a2, c.a3);
    ExpectVec(ApplyS(m, c.in), c.out.x, c.out.y, c.out.z, 1e-6);
  }
}

TEST(VectorMath, ScaleMatrixSScalesColumns) {
  TMatrixS m{{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}};
  // Column 0 is scaled by 2, column 1 by 3 and column 2 by 0.5, so row (1,2,3) becomes (2, 6,
  // 1.5).
  ScaleMatrixS(m, 2, 3, 0.5f);
  EXPECT_EQ(m, (TMatrixS{{{2, 6, 1.5f}, {8, 15, 3}, {14, 24, 4.5f}}}));
}

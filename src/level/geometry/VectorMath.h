#pragma once
// Vectors, 3x3 matrices and the small pure functions under all geometry: cyclic indexes, 2D angle
// and segment tests, cross and dot products, polygon normals, plane distances and intersections,
// and rotation matrices built from axis angles in degrees. Nothing here holds state or allocates.

#include <array>

namespace mox {

class TPolygon;

// A position, a direction or a normal.
struct TVector {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

// A point in the plane, used by the 2D tests.
struct TPoint2D {
  double x = 0.0;
  double y = 0.0;
};

// 3x3 matrices, row-major (M[row][column]); a vector is a column, so M·v takes row i dotted with
// v as element i.
using TMatrix = std::array<std::array<double, 3>, 3>;
using TMatrixS = std::array<std::array<float, 3>, 3>;

// radians = degrees / 180 · π, the division done first.
double DegToRad(double deg);
double RadToDeg(double rad);

// i + 1, but 0 when i + 1 = n.
int NextIdx(int i, int n);
// i − 1, but n − 1 when i = 0.
int PrevIdx(int i, int n);

// True when P2 − P0 lies clockwise of P1 − P0.
bool Orient2D(const TPoint2D& p0, const TPoint2D& p1, const TPoint2D& p2);
// Counter-clockwise angle from P1 − P0 to P2 − P0, in [0, 2π).
double Angle2D(const TPoint2D& p0, const TPoint2D& p1, const TPoint2D& p2);
// Whether segment P1P2 meets segment P3P4; nearly parallel segments never meet.
bool SegmentsIntersect2D(const TPoint2D& p1, const TPoint2D& p2, const TPoint2D& p3,
                         const TPoint2D& p4);

// a × b.
void CrossProduct(const TVector& a, const TVector& b, double& x, double& y, double& z);
TVector CrossProduct(const TVector& a, const TVector& b);
double DotProduct(const TVector& a, const TVector& b);
double VectorLength(const TVector& v);
// Whether a and b are equal within 1e-4 on every axis (IsClose per coordinate).
bool IsCloseVector(const TVector& a, const TVector& b);
// v := v / |v|; false and v unchanged when |v| is exactly 0.
bool Normalize(TVector& v);
// a + b, a − b and k·a.
inline TVector VectorAdd(const TVector& a, const TVector& b) {
  return TVector{a.x + b.x, a.y + b.y, a.z + b.z};
}
inline TVector VectorSub(const TVector& a, const TVector& b) {
  return TVector{a.x - b.x, a.y - b.y, a.z - b.z};
}
inline TVector VectorScale(const TVector& a, double k) {
  return TVector{a.x * k, a.y * k, a.z * k};
}

// The unit normal of a polygon's corner loop; the zero vector for a degenerate loop or one of
// fewer than three corners. A loop running counter-clockwise seen from a point gives a normal
// pointing towards that point.
void CalcPolygonNormal(const TPolygon& p, TVector& normal);
void CalcPolygonNormal(const TVector* corners, int count, TVector& normal);

// |normal · (P − corner 0)| with the polygon's stored normal.
double DistToPlane(const TPolygon& p, const TVector& pt);
double DistToPlane(const TPolygon& p, double x, double y, double z);

// The point X where the infinite line through P1 and P2 meets the plane n·X = D. False (X
// untouched) when P1 and P2 coincide within 1e-4 on every axis or the line is parallel to the
// plane.
bool LinePlaneIntersect(const TVector& n, double D, const TVector& p1, const TVector& p2,
                        TVector& x);
// The point X where the line through P1 and P2 meets the plane through Q with normal n; t of
// X = P1 + t·(P2 − P1) is not limited to [0, 1]. False when P1 and P2 are at the same signed
// distance from the plane.
bool SegmentPlaneIntersect(const TVector& n, const TVector& q, const TVector& p1, const TVector& p2,
                           TVector& x);

// (x, y, z) := M·(x, y, z).
void MatrixMulVector(const TMatrix& m, double& x, double& y, double& z);
void MatrixMulVector(const TMatrix& m, TVector& v);
void MatrixMulVectorS(const TMatrixS& m, float& x, float& y, float& z);
// M := M × R.
void MatrixMul(TMatrix& m, const TMatrix& r);
void MatrixMulS(TMatrixS& m, const TMatrixS& r);

// M := the rotation about axis X (0), Y (1) or Z (2) by an angle in degrees; any other axis
// leaves M untouched.
void AxisRotation(TMatrix& m, int axis, double angle);
void AxisRotationS(TMatrixS& m, int axis, double angle);
// M := Rz(−yaw) × Rx(−pitch) × Ry(−roll): the orientation of things and models.
void PYRMatrix(TMatrix& m, double pitch, double yaw, double roll);
// M := Ry(−a3) × Rz(−a2) × Rx(−a1): camera and view matrices.
void PYRMatrixS(TMatrixS& m, double a1, double a2, double a3);
// M := M × diag(sx, sy, sz).
void ScaleMatrixS(TMatrixS& m, float sx, float sy, float sz);
// v := PYRMatrix(pitch, yaw, roll)·v.
void RotateVectorPYR(TVector& v, double pitch, double yaw, double roll);

} // namespace mox

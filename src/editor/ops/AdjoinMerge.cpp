#include "editor/ops/AdjoinMerge.h"

#include "level/base/MathUtils.h"
#include "level/model/Surface.h"

#include <vector>

namespace mox {

namespace {

bool SamePlace(const TVector& p, const TVector& q) {
  return IsClose(p.x, q.x) && IsClose(p.y, q.y) && IsClose(p.z, q.z);
}

// The surface's true corners: a vertex on its predecessor, or on a straight edge (the directions
// to it and from it equal), is left out.
std::vector<TVector> Corners(const TJKSurface& s) {
  const int n = s.VertexCount();
  std::vector<TVector> corners;
  for (int i = 0; i < n; ++i) {
    const TVector c = s.Vertices->GetItem(i)->AsVector();
    const TVector p = s.Vertices->GetItem(PrevIdx(i, n))->AsVector();
    const TVector q = s.Vertices->GetItem(NextIdx(i, n))->AsVector();
    TVector d1{c.x - p.x, c.y - p.y, c.z - p.z};
    TVector d2{q.x - c.x, q.y - c.y, q.z - c.z};
    if (!Normalize(d1)) continue;
    if (!Normalize(d2)) d2 = TVector{};
    if (SamePlace(d1, d2)) continue;
    corners.push_back(c);
  }
  return corners;
}

} // namespace

bool SurfacesMatch(const TJKSurface* a, const TJKSurface* b) {
  if (!a || !b) return false;
  const std::vector<TVector> ca = Corners(*a);
  const std::vector<TVector> cb = Corners(*b);
  const int n = static_cast<int>(ca.size());
  if (n == 0 || static_cast<int>(cb.size()) != n) return false;
  int j = -1;
  for (int k = 0; k < n && j < 0; ++k)
    if (SamePlace(ca[0], cb[k])) j = k;
  if (j < 0) return false;
  // a forward from its second corner, b backward from the corner before the one found.
  for (int i = 1; i < n; ++i) {
    j = PrevIdx(j, n);
    if (!SamePlace(ca[i], cb[j])) return false;
  }
  return true;
}

} // namespace mox

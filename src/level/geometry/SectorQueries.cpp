#include "level/geometry/SectorQueries.h"

#include "level/model/Level.h"
#include "level/model/Sector.h"
#include "level/model/Surface.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_set>
#include <vector>

namespace mox {

bool PointInSectorTest(const TJKSector* sector, int mode, double x, double y, double z) {
  for (const TJKSurface* s : sector->surfaces) {
    if (s->VertexCount() == 0) continue; // a surface without corners has no plane
    const TVertex* p = s->Vertices->GetItem(0);
    const double d = (x - p->x) * s->normal.x + (y - p->y) * s->normal.y + (z - p->z) * s->normal.z;
    if (mode == 1) {
      if (d < -1e-5) return false;
    } else {
      if (d <= 0.001) return false;
    }
  }
  return true;
}

bool IsInSector(const TJKSector* sector, double x, double y, double z) {
  return PointInSectorTest(sector, 1, x, y, z);
}

bool IsInSectorStrict(const TJKSector* sector, double x, double y, double z) {
  return PointInSectorTest(sector, 0, x, y, z);
}

int FindSectorAt(const TJKLevel* level, double x, double y, double z) {
  if (!level) return -1;
  for (int i = 0; i < level->sectors.Count(); ++i)
    if (IsInSector(level->sectors.GetItem(i), x, y, z)) return i;
  return -1;
}

int FindSectorForThing(const TThing* thing) {
  if (!thing) return -1;
  return FindSectorAt(thing->level, thing->X, thing->Y, thing->Z);
}

namespace {

// The position of a vertex, whether the sector's own or one of a plain array.
const TVector& PositionOf(const TVector& v) {
  return v;
}
TVector PositionOf(const TJKVertex* v) {
  return v->AsVector();
}

template <class Vertices> TSectorBox BoxOf(const Vertices& vertices) {
  TSectorBox b;
  b.x1 = b.y1 = b.z1 = 999999999999.0;
  b.x2 = b.y2 = b.z2 = -999999999999.0;
  for (const auto& item : vertices) {
    const TVector& v = PositionOf(item);
    if (v.x < b.x1) b.x1 = v.x;
    if (v.x > b.x2) b.x2 = v.x;
    if (v.y < b.y1) b.y1 = v.y;
    if (v.y > b.y2) b.y2 = v.y;
    if (v.z < b.z1) b.z1 = v.z;
    if (v.z > b.z2) b.z2 = v.z;
  }
  return b;
}

template <class Vertices>
void CenterOf(const Vertices& vertices, int n, double& cx, double& cy, double& cz) {
  cx = cy = cz = 0.0;
  // Without vertices the centre stays at the origin instead of 0/0.
  if (n == 0) return;
  for (const auto& item : vertices) {
    const TVector& v = PositionOf(item);
    cx += v.x;
    cy += v.y;
    cz += v.z;
  }
  cx /= n;
  cy /= n;
  cz /= n;
}

template <class Vertices>
double RadiusOf(const Vertices& vertices, double cx, double cy, double cz) {
  double best = 0.0;
  for (const auto& item : vertices) {
    const TVector& v = PositionOf(item);
    const double dx = v.x - cx, dy = v.y - cy, dz = v.z - cz;
    const double d = dx * dx + dy * dy + dz * dz;
    if (d > best) best = d;
  }
  return std::sqrt(best);
}

} // namespace

TSectorBox CalcSectorBox(const TJKSector* sector) {
  return BoxOf(sector->vertices);
}

TSectorBox CalcSectorBox(std::span<const TVector> vertices) {
  return BoxOf(vertices);
}

void CalcSectorCenter(const TJKSector* sector, double& cx, double& cy, double& cz) {
  CenterOf(sector->vertices, sector->vertices.Count(), cx, cy, cz);
}

void CalcSectorCenter(std::span<const TVector> vertices, double& cx, double& cy, double& cz) {
  CenterOf(vertices, static_cast<int>(vertices.size()), cx, cy, cz);
}

void CalcSectorCenterRadius(const TJKSector* sector, double& cx, double& cy, double& cz,
                            double& radius) {
  CalcSectorCenter(sector, cx, cy, cz);
  radius = RadiusOf(sector->vertices, cx, cy, cz);
}

void CalcSectorCenterRadius(std::span<const TVector> vertices, double& cx, double& cy, double& cz,
                            double& radius) {
  CalcSectorCenter(vertices, cx, cy, cz);
  radius = RadiusOf(vertices, cx, cy, cz);
}

bool CalcCollideBox(const TJKSector* sector, const TSectorBox& bbox, double cx, double cy,
                    double cz, TSectorBox& box) {
  // An empty sector has no collide box to write.
  if (sector->vertices.Count() == 0) return false;
  std::vector<TSurfacePlane> planes;
  planes.reserve(static_cast<size_t>(sector->surfaces.Count()));
  for (const TJKSurface* s : sector->surfaces)
    if (s->VertexCount() != 0) planes.push_back({s->Vertices->GetItem(0)->AsVector(), s->normal});
  return CalcCollideBox(planes, bbox, cx, cy, cz, box);
}

bool CalcCollideBox(std::span<const TSurfacePlane> surfaces, const TSectorBox& bbox, double cx,
                    double cy, double cz, TSectorBox& box) {
  // A box or centre that is not finite has no collide box to write.
  for (double d : {bbox.x1, bbox.y1, bbox.z1, bbox.x2, bbox.y2, bbox.z2, cx, cy, cz})
    if (!std::isfinite(d)) return false;

  // The faces in growing order: low X, high X, low Y, high Y, low Z, high Z.
  const double step[6] = {(bbox.x1 - cx) * 0.04, (bbox.x2 - cx) * 0.04, (bbox.y1 - cy) * 0.04,
                          (bbox.y2 - cy) * 0.04, (bbox.z1 - cz) * 0.04, (bbox.z2 - cz) * 0.04};
  double f[6] = {cx + step[0], cx + step[1], cy + step[2],
                 cy + step[3], cz + step[4], cz + step[5]};

  // The planes with what the search below needs of them, taken once: it tests a few hundred
  // points against them. `insidePlane` computes exactly what IsInSectorStrict computes; d is
  // n · p0 and m a bound of the magnitudes in a plane's value at the points the search tests.
  // Most sectors have few surfaces, whose planes then live on the stack.
  struct TPlane {
    double p[3], n[3], d, m;
  };
  constexpr size_t kOnStack = 32;
  const size_t count = surfaces.size();
  TPlane stackPlanes[kOnStack];
  const TPlane* stackAcross[3 * kOnStack];
  std::unique_ptr<TPlane[]> heapPlanes;
  std::unique_ptr<const TPlane*[]> heapAcross;
  TPlane* planes = stackPlanes;
  const TPlane** acrossAll = stackAcross;
  if (count > kOnStack) {
    heapPlanes = std::make_unique<TPlane[]>(count);
    heapAcross = std::make_unique<const TPlane*[]>(3 * count);
    planes = heapPlanes.get();
    acrossAll = heapAcross.get();
  }
  const double reach = 2.0 * (std::fabs(bbox.x1) + std::fabs(bbox.x2) + std::fabs(bbox.y1) +
                              std::fabs(bbox.y2) + std::fabs(bbox.z1) + std::fabs(bbox.z2)) +
                       1.0;
  for (size_t k = 0; k < count; ++k) {
    const TVector& p = surfaces[k].point;
    const TVector& n = surfaces[k].normal;
    TPlane q{{p.x, p.y, p.z}, {n.x, n.y, n.z}, 0.0, 0.0};
    q.d = q.n[0] * q.p[0] + q.n[1] * q.p[1] + q.n[2] * q.p[2];
    q.m = (std::fabs(q.n[0]) + std::fabs(q.n[1]) + std::fabs(q.n[2])) * reach + std::fabs(q.d);
    planes[k] = q;
  }
  auto insidePlane = [](const TPlane& q, double x, double y, double z) {
    return (x - q.p[0]) * q.n[0] + (y - q.p[1]) * q.n[1] + (z - q.p[2]) * q.n[2] > 0.001;
  };
  auto inside = [&](double x, double y, double z) {
    for (size_t k = 0; k < count; ++k)
      if (!insidePlane(planes[k], x, y, z)) return false;
    return true;
  };
  // Whether all four corners of a face lie inside. A plane's value is linear, so the least of
  // its four values follows from the least term of each free axis; only where that bound lies
  // within rounding distance of the limit (or is not a number) are the corners tested one by
  // one, exactly as `inside` tests them.
  // A plane whose normal has no component along an axis gives the corners of a face moved along
  // it the values of the corners it had before the move, which lay inside: every corner of the
  // box is inside every plane, from the first test of the eight corners on. Such planes are left
  // out of that axis's face tests, which gives the same answers.
  std::span<const TPlane*> across[3];
  for (int a = 0; a < 3; ++a) {
    const TPlane** list = acrossAll + static_cast<size_t>(a) * count;
    size_t used = 0;
    for (size_t k = 0; k < count; ++k)
      if (planes[k].n[a] != 0.0) list[used++] = &planes[k];
    across[a] = std::span<const TPlane*>(list, used);
  }
  // Between two tests of a face, the face moves by its step and each other face by its step at
  // most, so a plane's bound falls by no more than `fall` (its normal against the largest
  // steps). A plane whose bound lies above the limit by more than j such falls (and the
  // rounding of both bounds) passes the next j tests of the face without being looked at:
  // `due` holds, per face and plane, the test at which the plane is looked at again, and a
  // plane due after the last test leaves the face's list. The answers are those of testing
  // every plane every time.
  constexpr int kTests = 25; // a face is tested once a pass at most
  static constexpr int kAxis[6] = {0, 0, 1, 1, 2, 2}, kO1[6] = {1, 1, 2, 2, 0, 0},
                       kO2[6] = {2, 2, 0, 0, 1, 1};
  struct TWatch {
    const TPlane* plane;
    double fall;
    int due;
  };
  TWatch stackWatch[6 * kOnStack];
  std::unique_ptr<TWatch[]> heapWatch;
  TWatch* watch = stackWatch;
  if (count > kOnStack) {
    heapWatch = std::make_unique<TWatch[]>(6 * count);
    watch = heapWatch.get();
  }
  int tests[6] = {0, 0, 0, 0, 0, 0};
  size_t watched[6];
  for (int i = 0; i < 6; ++i) {
    const int axis = kAxis[i], o1 = kO1[i], o2 = kO2[i];
    const double reach1 = std::max(std::fabs(step[o1 * 2]), std::fabs(step[o1 * 2 + 1]));
    const double reach2 = std::max(std::fabs(step[o2 * 2]), std::fabs(step[o2 * 2 + 1]));
    TWatch* list = watch + static_cast<size_t>(i) * count;
    watched[i] = across[axis].size();
    for (size_t k = 0; k < watched[i]; ++k) {
      const TPlane& q = *across[axis][k];
      const double most = std::fabs(q.n[axis]) * std::fabs(step[i]) + std::fabs(q.n[o1]) * reach1 +
                          std::fabs(q.n[o2]) * reach2;
      list[k] = {&q, most * (1 + 1e-6) + 1e-12 * q.m, 0};
    }
  }
  auto faceFits = [&](int i) {
    const int axis = kAxis[i], o1 = kO1[i], o2 = kO2[i];
    const double at = f[i], lo1 = f[o1 * 2], hi1 = f[o1 * 2 + 1], lo2 = f[o2 * 2],
                 hi2 = f[o2 * 2 + 1];
    const int test = tests[i]++;
    TWatch* list = watch + static_cast<size_t>(i) * count;
    for (size_t k = 0; k < watched[i]; ++k) {
      TWatch& w = list[k];
      if (w.due > test) continue;
      const TPlane& q = *w.plane;
      const double least = q.n[axis] * at + std::min(q.n[o1] * lo1, q.n[o1] * hi1) +
                           std::min(q.n[o2] * lo2, q.n[o2] * hi2) - q.d;
      const double limit = 0.001 + 1e-9 * q.m;
      if (least > limit) {
        // Passes now; and the next tests as long as the bound cannot reach the limit.
        const double room = (least - limit - 2e-12 * q.m) / w.fall;
        w.due = test + 1 + (room >= kTests ? kTests : (room > 0 ? static_cast<int>(room) : 0));
        if (w.due >= kTests) {
          w = list[--watched[i]];
          --k;
        }
        continue;
      }
      w.due = test + 1;
      for (int a = 0; a < 2; ++a)
        for (int b = 0; b < 2; ++b) {
          double c[3];
          c[axis] = at;
          c[o1] = a ? hi1 : lo1;
          c[o2] = b ? hi2 : lo2;
          if (!insidePlane(q, c[0], c[1], c[2])) return false;
        }
    }
    return true;
  };

  for (int a = 0; a < 2; ++a)
    for (int b = 0; b < 2; ++b)
      for (int c = 0; c < 2; ++c)
        if (!inside(f[a], f[2 + b], f[4 + c])) return false;

  bool growing[6] = {true, true, true, true, true, true};
  for (int pass = 0; pass < kTests; ++pass) {
    bool any = false;
    for (bool g : growing)
      any = any || g;
    if (!any) break;
    for (int i = 0; i < 6; ++i) {
      if (!growing[i]) continue;
      f[i] += step[i];
      if (!faceFits(i)) {
        f[i] -= step[i];
        growing[i] = false;
      }
    }
  }
  box.x1 = f[0];
  box.x2 = f[1];
  box.y1 = f[2];
  box.y2 = f[3];
  box.z1 = f[4];
  box.z2 = f[5];
  return true;
}

namespace {

std::vector<TVector> CornersOf(const TJKSurface* surface) {
  std::vector<TVector> corners;
  corners.reserve(static_cast<size_t>(surface->VertexCount()));
  for (const TVertex* v : *surface->Vertices)
    corners.push_back(v->AsVector());
  return corners;
}

} // namespace

bool IsPolygonPlanar(std::span<const TVector> corners, const TVector& normal) {
  if (corners.empty()) return true;
  const double d = DotProduct(normal, corners[0]);
  for (const TVector& c : corners)
    if (std::fabs(DotProduct(normal, c) - d) > kPlanarTolerance) return false;
  return true;
}

bool IsSurfacePlanar(const TJKSurface* surface) {
  return IsPolygonPlanar(CornersOf(surface), surface->normal);
}

bool IsPolygonConvex(std::span<const TVector> corners, const TVector& normal) {
  const size_t n = corners.size();
  for (size_t i = 0; i < n; ++i) {
    const TVector& q = corners[i];
    const TVector& r = corners[(i + 1) % n];
    const TVector& p = corners[(i + n - 1) % n];
    const TVector out{r.x - q.x, r.y - q.y, r.z - q.z};
    const TVector back{p.x - q.x, p.y - q.y, p.z - q.z};
    const double turn = DotProduct(normal, CrossProduct(out, back));
    if (turn < -1e-4 * std::max(1.0, VectorLength(out) * VectorLength(back))) return false;
  }
  return true;
}

bool IsSurfaceConvex(const TJKSurface* surface) {
  return IsPolygonConvex(CornersOf(surface), surface->normal);
}

bool IsSectorConvex(const TJKSector* sector) {
  for (const TJKSurface* s : sector->surfaces) {
    if (s->VertexCount() == 0) continue;
    const TVertex* p = s->Vertices->GetItem(0);
    for (const TJKVertex* v : sector->vertices) {
      const double d =
          (v->x - p->x) * s->normal.x + (v->y - p->y) * s->normal.y + (v->z - p->z) * s->normal.z;
      if (d < -0.001) return false;
    }
  }
  return true;
}

namespace {

bool IsSamePlace(const TVector& a, const TVector& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z;
}

} // namespace

bool JklJoins(const TVector& a, const TVector& b) {
  return std::fabs(a.x - b.x) <= kJklJoinDistance && std::fabs(a.y - b.y) <= kJklJoinDistance &&
         std::fabs(a.z - b.z) <= kJklJoinDistance;
}

std::vector<char> KeptVertices(const TJKSector* sector) {
  std::unordered_set<const TVertex*> corners;
  for (const TJKSurface* s : sector->surfaces)
    for (const TVertex* v : *s->Vertices)
      corners.insert(v);
  std::vector<char> kept(static_cast<size_t>(sector->vertices.Count()), 0);
  for (int i = 0; i < sector->vertices.Count(); ++i)
    kept[static_cast<size_t>(i)] = corners.count(sector->vertices.GetItem(i)) ? 1 : 0;
  return kept;
}

std::vector<std::pair<int, int>> JoinedVertexPairs(const TJKSector* sector, bool atOnePlace) {
  // The vertices by x: a vertex can only join those that follow it within the distance on x.
  struct TEntry {
    TVector p;
    int index;
  };
  const std::vector<char> kept = KeptVertices(sector);
  std::vector<TEntry> byX;
  byX.reserve(static_cast<size_t>(sector->vertices.Count()));
  for (int i = 0; i < sector->vertices.Count(); ++i) {
    if (!kept[static_cast<size_t>(i)]) continue;
    const TVector p = sector->vertices.GetItem(i)->AsVector();
    if (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) byX.push_back({p, i});
  }
  std::sort(byX.begin(), byX.end(), [](const TEntry& a, const TEntry& b) {
    return a.p.x < b.p.x || (a.p.x == b.p.x && a.index < b.index);
  });
  std::vector<std::pair<int, int>> pairs;
  for (size_t i = 0; i < byX.size(); ++i)
    for (size_t j = i + 1; j < byX.size() && byX[j].p.x - byX[i].p.x <= kJklJoinDistance; ++j)
      if (JklJoins(byX[i].p, byX[j].p) && (atOnePlace || !IsSamePlace(byX[i].p, byX[j].p)))
        pairs.emplace_back(std::min(byX[i].index, byX[j].index),
                           std::max(byX[i].index, byX[j].index));
  std::sort(pairs.begin(), pairs.end());
  return pairs;
}

bool FindJoinedVertices(const TJKSector* sector, int& a, int& b) {
  const std::vector<std::pair<int, int>> pairs = JoinedVertexPairs(sector);
  if (pairs.empty()) return false;
  a = pairs.front().first;
  b = pairs.front().second;
  return true;
}

bool SnapToVertex(const TJKLevel* level, double radius, double px, double py, double pz, double& x,
                  double& y, double& z) {
  x = px;
  y = py;
  z = pz;
  double best = radius * radius;
  bool found = false;
  for (const TJKSector* sec : level->sectors) {
    for (const TJKVertex* v : sec->vertices) {
      const double dx = v->x - px, dy = v->y - py, dz = v->z - pz;
      const double d = dx * dx + dy * dy + dz * dz;
      if (d <= best) {
        best = d;
        x = v->x;
        y = v->y;
        z = v->z;
        found = true;
      }
    }
  }
  return found;
}

} // namespace mox

#include "level/geometry/SectorBuild.h"

#include "level/base/MathUtils.h"
#include "level/model/Sector.h"
#include "level/model/Surface.h"

#include <vector>

namespace mox {

void SetAdjoinedDefaults(TJKSurface* s) {
  s->SurfFlags = 0;
  s->FaceFlags = 0;
  s->Geo = 0;
  s->AdjoinFlags = 7;
}

void SetUnadjoinedDefaults(TJKSurface* s) {
  s->SurfFlags = 4;
  s->FaceFlags = 4;
  s->Geo = 4;
  if (s->Material.empty()) s->Material = "dflt.mat";
}

void LinkAdjoin(TJKSurface* a, TJKSurface* b) {
  a->Adjoin = b;
  b->Adjoin = a;
  SetAdjoinedDefaults(a);
  SetAdjoinedDefaults(b);
}

namespace {

bool SamePlace(const TVector& p, const TVector& q) {
  return IsClose(p.x, q.x) && IsClose(p.y, q.y) && IsClose(p.z, q.z);
}

// Whether b runs through a's points in the opposite direction: the same number of points, and
// from the first point of b at a's point 0, a forward and b backward agree point by point.
bool IsMirrorLoop(const std::vector<TVector>& a, const std::vector<TVector>& b) {
  const int n = static_cast<int>(a.size());
  if (n == 0 || static_cast<int>(b.size()) != n) return false;
  int start = -1;
  for (int j = 0; j < n; ++j)
    if (SamePlace(a[0], b[j])) {
      start = j;
      break;
    }
  if (start < 0) return false;
  int j = start;
  for (int i = 1; i < n; ++i) {
    j = PrevIdx(j, n);
    if (!SamePlace(a[i], b[j])) return false;
  }
  return true;
}

std::vector<TVector> Positions(const TJKSurface& s) {
  std::vector<TVector> points;
  points.reserve(static_cast<size_t>(s.VertexCount()));
  for (const TVertex* v : *s.Vertices)
    points.push_back(v->AsVector());
  return points;
}

// The surface's true corners: a vertex on its predecessor, or on a straight edge (the directions
// to it and from it equal), is left out.
std::vector<TVector> Corners(const TJKSurface& s) {
  const std::vector<TVector> all = Positions(s);
  const int n = static_cast<int>(all.size());
  std::vector<TVector> corners;
  for (int i = 0; i < n; ++i) {
    const TVector& c = all[i];
    const TVector& p = all[PrevIdx(i, n)];
    const TVector& nx = all[NextIdx(i, n)];
    TVector d1{c.x - p.x, c.y - p.y, c.z - p.z};
    TVector d2{nx.x - c.x, nx.y - c.y, nx.z - c.z};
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
  return IsMirrorLoop(Corners(*a), Corners(*b));
}

bool SurfacesMatchExact(const TJKSurface* a, const TJKSurface* b) {
  if (!a || !b) return false;
  return IsMirrorLoop(Positions(*a), Positions(*b));
}

void CreateCubeSector(TJKSector* sector, const TVector& N, const TVector& E, double ox, double oy,
                      double oz) {
  TVector C = CrossProduct(N, E);
  Normalize(C);
  const double L = VectorLength(E);

  auto newVertex = [sector](double x, double y, double z) {
    TJKVertex* v = sector->NewVertex();
    v->x = x;
    v->y = y;
    v->z = z;
    return v;
  };

  TJKSurface* F = sector->surfaces.Add(sector->NewSurface());
  std::vector<TJKVertex*> fv = {
      newVertex(ox, oy, oz),
      newVertex(ox + E.x, oy + E.y, oz + E.z),
      newVertex(ox + E.x + L * C.x, oy + E.y + L * C.y, oz + E.z + L * C.z),
      newVertex(ox + L * C.x, oy + L * C.y, oz + L * C.z),
  };
  for (TJKVertex* v : fv)
    F->AddVertex(v);
  F->NewRecalcAll();

  auto T = sector->NewSurface();
  T->Assign(*F);
  std::vector<TJKVertex*> tv;
  for (int i = 3; i >= 0; --i) {
    const TJKVertex* v = fv[static_cast<size_t>(i)];
    tv.push_back(newVertex(v->x + F->normal.x * L, v->y + F->normal.y * L, v->z + F->normal.z * L));
  }
  for (TJKVertex* v : tv)
    T->AddVertex(v);
  sector->surfaces.Add(std::move(T));

  // The sides, built from the base and the top the way the extrusion builds its sides.
  for (int i = 0; i < 4; ++i) {
    auto side = sector->NewSurface();
    side->Assign(*F);
    side->AddVertex(fv[static_cast<size_t>(i)]);
    side->AddVertex(fv[static_cast<size_t>(i == 0 ? 3 : i - 1)]);
    side->AddVertex(tv[static_cast<size_t>(i == 0 ? 0 : 4 - i)]);
    side->AddVertex(tv[static_cast<size_t>(3 - i)]);
    sector->surfaces.Add(std::move(side));
  }

  for (int i = 1; i < sector->surfaces.Count(); ++i)
    sector->surfaces.GetItem(i)->NewRecalcAll();
  sector->Renumber();
}

} // namespace mox

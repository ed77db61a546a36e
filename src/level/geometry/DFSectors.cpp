#include "level/geometry/DFSectors.h"

#include "level/base/Exceptions.h"
#include "level/base/Messages.h"
#include "level/files/Files.h"
#include "level/formats/imports/ImportFiles.h"
#include "level/geometry/SectorQueries.h"
#include "level/geometry/TextureMapping.h"
#include "level/model/Level.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <numbers>
#include <unordered_map>
#include <utility>

namespace mox {

TVector TDFImportContext::DFtoJK(double x, double y, double z) const {
  return TVector{x / Scale, z / Scale, -y / Scale};
}

std::string TDFImportContext::DFTextureName(int32_t index) const {
  if (index == -1) return {};
  if (TextureMode != 0 && index >= 0 && index < static_cast<int32_t>(Textures.size()))
    return ChangeFileExt(Textures[static_cast<size_t>(index)], ".mat");
  return "DFLT.MAT";
}

double DFCornerTurn(const TDFVertex& p, const TDFVertex& q, const TDFVertex& r) {
  return (p.X - q.X) * (r.Z - q.Z) - (r.X - q.X) * (p.Z - q.Z);
}

double DFCornerAngle(const TDFVertex& p, const TDFVertex& q, const TDFVertex& r) {
  return Angle2D(TPoint2D{q.X, q.Z}, TPoint2D{p.X, p.Z}, TPoint2D{r.X, r.Z});
}

namespace {

// A polygon of more walls than this is never built whole: the game takes at most 24 corners on
// a surface, so convex parts are kept to that size too.
constexpr int kMaxPartWalls = 24;

// The conversion of one Dark Forces sector: its vertices and header, and the walls it makes
// (bridges and diagonals), which live as long as the conversion.
class TConversion {
public:
  TConversion(TDFImportContext& context, const TDFVertices& vertices, TDFSector& header, int d)
      : context_(context), vertices_(vertices), header_(header), d_(d) {}

  void Run(std::vector<TDFWall>& walls);

private:
  const TDFVertex& V(int32_t i) const { return vertices_[static_cast<size_t>(i)]; }
  double Turn(int32_t p, int32_t q, int32_t r) const { return DFCornerTurn(V(p), V(q), V(r)); }
  bool SamePoint(int32_t a, int32_t b) const { return V(a).X == V(b).X && V(a).Z == V(b).Z; }
  // A new wall of this sector's own: no textures of its own, adjoining the sector itself.
  TDFWall* NewWall(int32_t v1, int32_t v2) {
    made_.push_back(TDFWall{v1, v2, 0, 0, 0, d_, 0});
    return &made_.back();
  }
  // Two new walls between the same vertices, one each way: a bridge, or an ear's diagonal and the
  // wall across the ear that stays in the polygon.
  std::pair<TDFWall*, TDFWall*> NewWallPair(int32_t v1, int32_t v2) {
    TDFWall* there = NewWall(v1, v2);
    TDFWall* back = NewWall(v2, v1);
    mirrors_[there] = back;
    mirrors_[back] = there;
    return {there, back};
  }

  bool IsBuildable() const;
  void TakeThinHeights();
  bool HasThinFloor(int first) const;
  bool Trace(std::vector<TDFWall>& walls, std::vector<TDFWalls>& closed) const;
  void DropPointWalls(TDFWalls& cycle) const;
  void DropSpikes(TDFWalls& polygon);
  bool IsDegenerate(const TDFWalls& cycle) const;
  bool IsOuter(const TDFWalls& cycle) const;
  bool Crosses(const std::vector<TDFWalls>& table, int32_t a, int32_t h) const;
  bool InCorner(int32_t before, int32_t at, int32_t after, int32_t x) const;
  bool FindBridge(const std::vector<TDFWalls>& table, int hole, int& j, int& i) const;
  void Bridge(TDFWalls& outer, const TDFWalls& hole, int j, int i);
  void Decompose(TDFWalls polygon);
  bool IsConvex(const TDFWalls& polygon) const;
  bool IsConvexPart(const TDFWalls& part) const;
  bool IsEar(const TDFWalls& polygon, int a, int b) const;
  void CutEar(TDFWalls& polygon, int a, int b, TDFWallsArr& parts);
  void Merge(TDFWallsArr& parts) const;

  TDFImportContext& context_;
  const TDFVertices& vertices_;
  TDFSector& header_;
  const int d_;
  std::deque<TDFWall> made_;
  // The other wall of each pair of new walls.
  std::unordered_map<const TDFWall*, TDFWall*> mirrors_;
};

// The first wall in file order that the tracing has not taken and, for a vertex given, that
// starts at it.
TDFWall* FirstFree(std::vector<TDFWall>& walls, int32_t startingAt, bool anyStart) {
  for (TDFWall& w : walls)
    if (w.Used != 1 && (anyStart || w.V1 == startingAt)) return &w;
  return nullptr;
}

// Follows the walls from wall 0 into cycles, each starting with the first wall not taken yet.
// False when the sector has more cycles than the table holds.
bool TConversion::Trace(std::vector<TDFWall>& walls, std::vector<TDFWalls>& closed) const {
  for (TDFWall& w : walls)
    w.Used = 0;
  if (walls.empty()) return true;
  int started = 1;
  TDFWalls cycle;
  TDFWall* current = &walls.front();
  current->Used = 1;
  int32_t start = current->V1;
  cycle.items.push_back(current);
  int32_t c = current->V2;
  for (;;) {
    if (c == start) {
      closed.push_back(std::move(cycle));
      cycle = TDFWalls();
      TDFWall* next = FirstFree(walls, 0, true);
      if (!next) return true;
      if (started == kMaxDFCycles) {
        PanMessage(mkWarning, SPrintF("Sector %d has more than %d wall cycles. Sector ignored", d_,
                                      kMaxDFCycles));
        return false;
      }
      ++started;
      next->Used = 1;
      start = next->V1;
      cycle.items.push_back(next);
      c = next->V2;
    }
    TDFWall* w = FirstFree(walls, c, false);
    if (!w) {
      PanMessage(mkWarning, SPrintF("Icomplete cycle in sector %d", d_));
      return true;
    }
    w->Used = 1;
    cycle.items.push_back(w);
    c = w->V2;
  }
}

// A wall whose ends lie at one point (a wall from a vertex back to itself, or to a vertex that
// repeats a corner under another index) bounds nothing: it leaves the cycle, which is closed
// over it, the next wall starting at its start, which lies where that wall started before.
void TConversion::DropPointWalls(TDFWalls& cycle) const {
  auto& items = cycle.items;
  for (size_t k = 0; k < items.size();) {
    const TDFWall* w = items[k];
    if (!SamePoint(w->V1, w->V2)) {
      ++k;
      continue;
    }
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(k));
    if (items.empty()) return;
    items[k % items.size()]->V1 = w->V1;
  }
}

// Two walls that run out to a corner and straight back to where they started (what is left of a
// bridge, or of a point where two holes touch, once the ears beside it are cut) bound nothing and
// are no ear: they leave the polygon. A new wall among them leaves its pair behind (the diagonal
// of an ear, or the other half of a bridge), which runs where the other wall of the two ran: it
// takes that wall's textures and adjoin when that wall was read, and else pairs with that wall's
// own pair.
void TConversion::DropSpikes(TDFWalls& polygon) {
  auto& items = polygon.items;
  for (size_t k = 0; items.size() >= 2 && k < items.size();) {
    const size_t b = (k + 1) % items.size();
    TDFWall* x = items[k];
    TDFWall* y = items[b];
    if (!SamePoint(x->V1, y->V2)) {
      ++k;
      continue;
    }
    const auto mx = mirrors_.find(x);
    const auto my = mirrors_.find(y);
    TDFWall* px = mx == mirrors_.end() ? nullptr : mx->second;
    TDFWall* py = my == mirrors_.end() ? nullptr : my->second;
    if (px && py) {
      mirrors_[px] = py;
      mirrors_[py] = px;
    } else if (px || py) {
      TDFWall* left = px ? px : py;
      const TDFWall* read = px ? y : x;
      left->Mid = read->Mid;
      left->Top = read->Top;
      left->Bot = read->Bot;
      left->Adjoin = read->Adjoin;
      mirrors_.erase(left);
    }
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(std::max(k, b)));
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(std::min(k, b)));
    // Taking a spike away may leave another one where it stood.
    k = 0;
  }
}

// A cycle that bounds no area: fewer than three walls, all of them on one line, or walls that
// run back along themselves. The area is measured against the size of its terms, which cancel
// only up to their rounding.
bool TConversion::IsDegenerate(const TDFWalls& cycle) const {
  if (cycle.Count() < 3) return true;
  double area2 = 0.0;
  double size = 0.0;
  for (const TDFWall* w : cycle.items) {
    const double a = V(w->V1).X * V(w->V2).Z;
    const double b = V(w->V2).X * V(w->V1).Z;
    area2 += a - b;
    size += std::fabs(a) + std::fabs(b);
  }
  return std::fabs(area2) < 1e-9 * std::max(1.0, size);
}

// The corners' angles add up to (n − 2)·π for a cycle that runs round its area the right way,
// and to (n + 2)·π the other way.
bool TConversion::IsOuter(const TDFWalls& cycle) const {
  if (IsDegenerate(cycle)) return false;
  double sum = 0.0;
  for (int k = 0; k < cycle.Count(); ++k) {
    const TDFWall* w = cycle[k];
    sum += DFCornerAngle(V(cycle[cycle.prevWL(k)]->V1), V(w->V1), V(w->V2));
  }
  return std::fabs(sum - (cycle.Count() - 2) * std::numbers::pi) <= 0.1;
}

// Whether the segment from vertex a to vertex h crosses a wall of the table; walls that end at
// a or h are not tested, and touching counts as crossing.
bool TConversion::Crosses(const std::vector<TDFWalls>& table, int32_t a, int32_t h) const {
  const TPoint2D pa{V(a).X, V(a).Z};
  const TPoint2D ph{V(h).X, V(h).Z};
  for (const TDFWalls& cycle : table)
    for (const TDFWall* w : cycle.items) {
      if (w->V1 == a || w->V2 == a || w->V1 == h || w->V2 == h) continue;
      if (SegmentsIntersect2D(pa, ph, TPoint2D{V(w->V1).X, V(w->V1).Z},
                              TPoint2D{V(w->V2).X, V(w->V2).Z}))
        return true;
    }
  return false;
}

// Whether the point x lies inside the polygon at its corner `at` (between the corners before and
// after it, in the order of an outer cycle) or on the walls there.
bool TConversion::InCorner(int32_t before, int32_t at, int32_t after, int32_t x) const {
  if (Turn(before, at, after) >= 0) return Turn(before, at, x) >= 0 && Turn(at, after, x) >= 0;
  return Turn(before, at, x) >= 0 || Turn(at, after, x) >= 0;
}

// A bridge from the outer cycle (wall j) to the hole (wall i). A hole that touches the outer cycle
// at a point is joined there, where its walls lie inside the outer cycle's corner: a bridge of no
// length, and none of its walls runs along another. Else, for each hole wall in order, the outer
// walls from the one whose start lies nearest to the hole wall's start, once around, whose corner
// the hole lies in.
bool TConversion::FindBridge(const std::vector<TDFWalls>& table, int hole, int& j, int& i) const {
  const TDFWalls& outer = table.front();
  const TDFWalls& h = table[static_cast<size_t>(hole)];
  const int n = outer.Count();
  for (i = 0; i < h.Count(); ++i)
    for (j = 0; j < n; ++j) {
      const int32_t a = outer[j]->V1;
      if (!SamePoint(a, h[i]->V1)) continue;
      const int32_t before = outer[outer.prevWL(j)]->V1;
      const int32_t after = outer[j]->V2;
      if (InCorner(before, a, after, h[i]->V2) && InCorner(before, a, after, h[h.prevWL(i)]->V1))
        return true;
    }
  for (i = 0; i < h.Count(); ++i) {
    const TDFVertex& hv = V(h[i]->V1);
    int nearest = 0;
    double best = 99999.0;
    for (int k = 0; k < n; ++k) {
      const TDFVertex& ov = V(outer[k]->V1);
      const double dist = (ov.X - hv.X) * (ov.X - hv.X) + (ov.Z - hv.Z) * (ov.Z - hv.Z);
      if (dist < best) {
        best = dist;
        nearest = k;
      }
    }
    for (int step = 0; step < n; ++step) {
      j = (nearest + step) % n;
      const int32_t a = outer[j]->V1;
      // A vertex that stands in the outer cycle more than once (one bridged before) is bridged
      // at the corner the hole lies in.
      if (InCorner(outer[outer.prevWL(j)]->V1, a, outer[j]->V2, h[i]->V1) &&
          !Crosses(table, a, h[i]->V1))
        return true;
    }
  }
  return false;
}

// The outer cycle takes the hole in before its wall j: a bridge to the hole's wall i, the hole's
// walls once around from i, and the bridge back.
void TConversion::Bridge(TDFWalls& outer, const TDFWalls& hole, int j, int i) {
  const int32_t a = outer[j]->V1;
  const int32_t h = hole[i]->V1;
  std::vector<TDFWall*> in;
  in.reserve(static_cast<size_t>(hole.Count()) + 2);
  const auto [there, back] = NewWallPair(a, h);
  in.push_back(there);
  for (int k = 0; k < hole.Count(); ++k)
    in.push_back(hole[(i + k) % hole.Count()]);
  in.push_back(back);
  outer.items.insert(outer.items.begin() + j, in.begin(), in.end());
}

bool TConversion::IsConvex(const TDFWalls& polygon) const {
  if (polygon.Count() > kMaxPartWalls) return false;
  for (int k = 0; k < polygon.Count(); ++k)
    if (Turn(polygon[polygon.prevWL(k)]->V1, polygon[k]->V1, polygon[k]->V2) < 0) return false;
  return true;
}

// A part that is convex as a whole: it bounds an area and no vertex lies outside any of its
// walls. Every corner turning the right way is not enough for a polygon that crosses itself or
// turns back on itself: it may wind round twice.
bool TConversion::IsConvexPart(const TDFWalls& part) const {
  if (IsDegenerate(part)) return false;
  for (const TDFWall* e : part.items) {
    const TDFVertex& a = V(e->V1);
    const TDFVertex& b = V(e->V2);
    const double length = std::hypot(b.X - a.X, b.Z - a.Z);
    for (const TDFWall* w : part.items) {
      const TDFVertex& v = V(w->V1);
      if (DFCornerTurn(a, b, v) < -1e-9 * length * std::hypot(v.X - b.X, v.Z - b.Z)) return false;
    }
  }
  return true;
}

// Walls a and b (b following a) cut off an ear: their corner is strictly convex and no other
// vertex of the polygon lies inside or on the triangle. A vertex at one of the triangle's corners
// is that corner (a bridged vertex stands in the polygon twice, and a hole that touches the outer
// wall or another hole at a point has a vertex of its own there): it blocks the ear when one of
// its walls runs from there into the triangle, or along a side of it the way that side runs in
// the polygon (a and b, and the wall across the ear that takes their place), which would cover
// the side twice, or along the ear's diagonal the other way without closing the ear (the walls
// after b and before a do: the ear is then all that is left of a part of the polygon).
bool TConversion::IsEar(const TDFWalls& polygon, int a, int b) const {
  const int c = polygon.NextWL(b);
  const int32_t p = polygon[a]->V1;
  const int32_t q = polygon[a]->V2;
  const int32_t r = polygon[b]->V2;
  if (Turn(p, q, r) <= 0) return false;
  // Whether the point x lies strictly inside the triangle's angle at corner `at`, between the
  // corners before and after it.
  const auto intoAngle = [this](int32_t before, int32_t at, int32_t after, int32_t x) {
    return Turn(before, at, x) > 0 && Turn(at, after, x) > 0;
  };
  // Whether the point x lies on the ray from `at` through `to`.
  const auto alongSide = [this](int32_t at, int32_t to, int32_t x) {
    const double dot =
        (V(x).X - V(at).X) * (V(to).X - V(at).X) + (V(x).Z - V(at).Z) * (V(to).Z - V(at).Z);
    return Turn(at, to, x) == 0 && dot > 0;
  };
  for (int k = 0; k < polygon.Count(); ++k) {
    if (k == a || k == b || k == c) continue;
    const int32_t v = polygon[k]->V1;
    const int32_t from = polygon[polygon.prevWL(k)]->V1; // the start of the wall into v
    const int32_t to = polygon[k]->V2;                   // the end of the wall out of v
    bool atCorner = false;
    if (SamePoint(v, p)) {
      if (intoAngle(r, p, q, from) || intoAngle(r, p, q, to) || alongSide(p, q, to) ||
          alongSide(p, r, to) || (alongSide(p, r, from) && k != polygon.NextWL(c)))
        return false;
      atCorner = true;
    }
    if (SamePoint(v, q)) {
      if (intoAngle(p, q, r, from) || intoAngle(p, q, r, to) || alongSide(q, r, to) ||
          alongSide(q, p, from))
        return false;
      atCorner = true;
    }
    if (SamePoint(v, r)) {
      if (intoAngle(q, r, p, from) || intoAngle(q, r, p, to) || alongSide(r, q, from) ||
          alongSide(r, p, from) || (alongSide(r, p, to) && k != polygon.prevWL(a)))
        return false;
      atCorner = true;
    }
    if (atCorner) continue;
    if (Turn(p, q, v) >= 0 && Turn(q, r, v) >= 0 && Turn(r, p, v) >= 0) return false;
  }
  return true;
}

// The ear (a, b and a diagonal back) becomes a part; in the polygon one wall across the ear
// takes the place of a and b.
void TConversion::CutEar(TDFWalls& polygon, int a, int b, TDFWallsArr& parts) {
  TDFWall* wa = polygon[a];
  TDFWall* wb = polygon[b];
  TDFWalls ear;
  const auto [across, diagonal] = NewWallPair(wa->V1, wb->V2);
  ear.items = {wa, wb, diagonal};
  parts.push_back(std::move(ear));
  auto& items = polygon.items;
  if (b == 0) {
    items.pop_back();
    items.erase(items.begin());
    items.push_back(across);
  } else {
    items[static_cast<size_t>(a)] = across;
    items.erase(items.begin() + b);
  }
}

// Joins neighbouring parts along their common diagonal while the junction stays convex and the
// part stays within the game's corner limit; the pass starts again after each join.
void TConversion::Merge(TDFWallsArr& parts) const {
  bool merged = true;
  while (merged) {
    merged = false;
    for (size_t k = 0; k < parts.size() && !merged; ++k) {
      TDFWalls& pk = parts[k];
      if (pk.Count() >= kMaxPartWalls) continue;
      for (int i = 0; !merged && i < pk.Count(); ++i) {
        const TDFWall* wi = pk[i];
        size_t m = 0;
        int j = -1;
        for (size_t mm = 0; mm < parts.size() && j < 0; ++mm) {
          if (mm == k) continue;
          for (int jj = 0; jj < parts[mm].Count(); ++jj)
            if (parts[mm][jj]->V1 == wi->V2 && parts[mm][jj]->V2 == wi->V1) {
              m = mm;
              j = jj;
              break;
            }
        }
        if (j < 0) continue;
        const TDFWalls& pm = parts[m];
        if (pm.Count() >= kMaxPartWalls || pk.Count() + pm.Count() - 2 > kMaxPartWalls) continue;
        const TDFWall* x1 = pk[pk.prevWL(i)];
        const TDFWall* y1 = pm[pm.NextWL(j)];
        const TDFWall* x2 = pm[pm.prevWL(j)];
        const TDFWall* y2 = pk[pk.NextWL(i)];
        if (Turn(x1->V1, x1->V2, y1->V2) < 0 || Turn(x2->V1, x2->V2, y2->V2) < 0) continue;
        TDFWalls joined;
        joined.items.reserve(static_cast<size_t>(pk.Count() + pm.Count() - 2));
        joined.items.insert(joined.items.end(), pk.items.begin(), pk.items.begin() + i);
        for (int s = 1; s < pm.Count(); ++s)
          joined.items.push_back(pm[(j + s) % pm.Count()]);
        joined.items.insert(joined.items.end(), pk.items.begin() + i + 1, pk.items.end());
        if (!IsConvexPart(joined)) continue;
        pk = std::move(joined);
        parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(m));
        merged = true;
      }
    }
  }
}

void TConversion::Decompose(TDFWalls polygon) {
  if (IsConvex(polygon) && IsConvexPart(polygon)) {
    BuildDFSector(context_, vertices_, polygon, header_, d_);
    return;
  }
  TDFWallsArr parts;
  // Ears are cut while the polygon bounds an area; the last triangle is a part of its own.
  const auto more = [&] { return polygon.Count() > 3 && !IsDegenerate(polygon); };
  while (more()) {
    DropSpikes(polygon);
    if (!more()) break;
    bool cut = false;
    for (int a = 0; a < polygon.Count() && !cut; ++a)
      if (IsEar(polygon, a, polygon.NextWL(a))) {
        CutEar(polygon, a, polygon.NextWL(a), parts);
        cut = true;
      }
    if (!more()) break;
    for (int b = 0; b < polygon.Count(); ++b)
      if (IsEar(polygon, polygon.prevWL(b), b)) {
        CutEar(polygon, polygon.prevWL(b), b, parts);
        break;
      }
    if (!cut) break;
  }
  // Without an ear the walls left are not built: corners in line bound nothing, but a rest that
  // bounds an area is a part of the sector lost, and so is a part that is not convex. Walls that
  // run out and back leave their pairs behind as they do while ears are cut.
  DropSpikes(polygon);
  bool ignored = false;
  if (polygon.Count() == 3)
    parts.push_back(std::move(polygon));
  else
    ignored = !IsDegenerate(polygon);
  Merge(parts);
  for (const TDFWalls& part : parts) {
    if (IsConvexPart(part))
      BuildDFSector(context_, vertices_, part, header_, d_);
    else
      ignored = ignored || !IsDegenerate(part);
  }
  if (ignored) PanMessage(mkWarning, SPrintF("Sector %d too complex. Part ignored", d_));
}

// A sector that cannot become convex sectors of the level is reported and left out.
bool TConversion::IsBuildable() const {
  bool inRange = IsImportableNumber(header_.FloorAlt, context_.Scale) &&
                 IsImportableNumber(header_.CeilAlt, context_.Scale) &&
                 IsImportableNumber(header_.FloorAlt + header_.SecondAlt, context_.Scale);
  for (const TDFVertex& v : vertices_)
    inRange = inRange && IsImportableNumber(v.X, context_.Scale) &&
              IsImportableNumber(v.Z, context_.Scale);
  if (!inRange) {
    PanMessage(mkWarning, SPrintF("Sector %d has a value out of range. Sector ignored", d_));
    return false;
  }
  // Altitudes grow downwards.
  if (header_.CeilAlt > header_.FloorAlt) {
    PanMessage(mkWarning,
               SPrintF("The ceiling of sector %d lies below its floor. Sector ignored", d_));
    return false;
  }
  return true;
}

// A height the level file cannot hold is taken as none: a ceiling that close above the floor is
// put at the floor (a closed door), and a second altitude that small is dropped.
void TConversion::TakeThinHeights() {
  const double s = context_.Scale;
  const double floor = -header_.FloorAlt / s;
  if (header_.CeilAlt < header_.FloorAlt && !FileTellsApart(floor, -header_.CeilAlt / s)) {
    header_.CeilAlt = header_.FloorAlt;
    header_.Thin = TDFThin::Height;
  }
  if (header_.SecondAlt > 0 &&
      !FileTellsApart(floor, -(header_.FloorAlt + header_.SecondAlt) / s)) {
    header_.SecondAlt = 0;
    header_.ThinSecond = true;
  }
}

// Whether a sector built from this one, from position `first` of the level on, has two floor
// corners that the level file cannot tell apart: the sector is narrower there than the file
// holds, and its surfaces there have no area in the file.
bool TConversion::HasThinFloor(int first) const {
  const TJKLevel& level = context_.Level;
  for (int k = first; k < level.sectors.Count(); ++k) {
    const TJKSurface* floor = level.sectors[k]->surfaces[0];
    const int n = floor->VertexCount();
    for (int i = 0; i < n; ++i)
      for (int j = i + 1; j < n; ++j) {
        const TJKVertex* a = floor->GetVertex(i);
        const TJKVertex* b = floor->GetVertex(j);
        if (!FileTellsApart(a->x, b->x) && !FileTellsApart(a->y, b->y)) return true;
      }
  }
  return false;
}

void TConversion::Run(std::vector<TDFWall>& walls) {
  for (const TDFWall& w : walls)
    for (const int32_t v : {w.V1, w.V2})
      if (v < 0 || v >= static_cast<int32_t>(vertices_.size()))
        RaiseListError(kVertexIndexError, v);
  if (!IsBuildable()) return;
  TakeThinHeights();

  std::vector<TDFWalls> table;
  if (!Trace(walls, table) || table.empty()) return;
  for (TDFWalls& cycle : table)
    DropPointWalls(cycle);

  size_t outer = table.size();
  for (size_t k = 0; k < table.size() && outer == table.size(); ++k)
    if (IsOuter(table[k])) outer = k;
  if (outer == table.size()) {
    PanMessage(mkWarning, SPrintF("The sector is all inside out %d", d_));
    return;
  }
  std::swap(table.front(), table[outer]);

  // The holes are bridged from the last one down. One that finds no bridge is tried again once
  // the others are in, whose vertices may give it one; when none of those left finds one, the last
  // of them is left out and the others are tried again without it.
  while (table.size() > 1) {
    bool bridged = false;
    for (int hole = static_cast<int>(table.size()) - 1; hole >= 1; --hole) {
      const auto at = table.begin() + hole;
      // A hole without area needs no bridge: nothing of the sector is cut away.
      if (IsDegenerate(*at)) {
        table.erase(at);
        bridged = true;
        continue;
      }
      int j = 0;
      int i = 0;
      if (!FindBridge(table, hole, j, i)) continue;
      Bridge(table.front(), *at, j, i);
      // A hole that touches the outer cycle is bridged where it touches, by walls of no length.
      DropPointWalls(table.front());
      table.erase(at);
      bridged = true;
    }
    if (!bridged && table.size() > 1) {
      PanMessage(mkWarning, SPrintF("Sector %d too complex. Part ignored", d_));
      table.pop_back();
    }
  }
  const int first = context_.Level.sectors.Count();
  Decompose(std::move(table.front()));
  if (header_.Thin == TDFThin::None && HasThinFloor(first)) {
    header_.Thin = TDFThin::Width;
    // The width is taken as none: corners the level file cannot tell apart are put at one place,
    // where the JKL holds them as they are.
    for (int k = first; k < context_.Level.sectors.Count(); ++k) {
      TJKSector* s = context_.Level.sectors[k];
      for (const auto& [a, b] : JoinedVertexPairs(s))
        s->vertices[b]->Assign(*s->vertices[a]);
    }
  }
}

// A sector of the level for Dark Forces sector d, appended to the level.
TJKSector* AddSector(TJKLevel& level, const TDFSector& h, int d) {
  TJKSector* s = level.sectors.Add(level.NewSector());
  s->ColorMap = "dflt.cmp";
  s->mark = d;
  s->Layer = h.Layer;
  return s;
}

// A floor or ceiling at altitude alt over the cycle's vertices, in the cycle's order or reversed;
// its texture axes run along x and y. `corners` receives its vertices in corner order.
TJKSurface* AddFlat(TJKSector* s, const TDFImportContext& context, const TDFVertices& vertices,
                    const TDFWalls& cycle, double alt, bool reversed,
                    std::vector<TJKVertex*>& corners) {
  TJKSurface* f = s->surfaces.Add(s->NewSurface());
  f->mark = -1;
  const int n = cycle.Count();
  corners.resize(static_cast<size_t>(n));
  for (int k = 0; k < n; ++k) {
    const TDFVertex& dv = vertices[static_cast<size_t>(cycle[reversed ? n - 1 - k : k]->V1)];
    const TVector p = context.DFtoJK(dv.X, alt, dv.Z);
    TJKVertex* v = s->NewVertex();
    v->x = p.x;
    v->y = p.y;
    v->z = p.z;
    f->AddVertex(v);
    corners[static_cast<size_t>(k)] = v;
  }
  CalcUVsAt(f, 0, TVector{1, 0, 0}, TVector{0, 1, 0});
  // As the readers do: a later recalculation keeps these coordinates.
  UpdateMirrorFlag(f);
  return f;
}

// One wall surface per wall between the floor's and the ceiling's corners: floor at V1, floor at
// V2, ceiling at V2, ceiling at V1. The main sector's walls take the wall's adjoin and textures.
void AddWalls(TJKSector* s, TDFImportContext& context, const TDFWalls& cycle, bool main, int d,
              const std::vector<TJKVertex*>& floor, const std::vector<TJKVertex*>& ceiling) {
  const int n = cycle.Count();
  for (int i = 0; i < n; ++i) {
    TJKSurface* w = s->surfaces.Add(s->NewSurface());
    const int fi = n - 1 - i;
    w->AddVertex(floor[static_cast<size_t>(fi)]);
    w->AddVertex(floor[static_cast<size_t>(fi == 0 ? n - 1 : fi - 1)]);
    w->AddVertex(ceiling[static_cast<size_t>((i + 1) % n)]);
    w->AddVertex(ceiling[static_cast<size_t>(i)]);
    if (main) {
      const TDFWall* dw = cycle[i];
      w->mark = dw->Adjoin;
      w->Material = context.DFTextureName(dw->Mid);
      if (dw->Adjoin >= 0 && dw->Adjoin != d) context.StepTextures[w] = {dw->Bot, dw->Top};
    } else {
      w->mark = -1;
    }
    w->NewRecalcAll();
  }
}

} // namespace

void ConvertDFSector(TDFImportContext& context, const TDFVertices& vertices,
                     std::vector<TDFWall>& walls, TDFSector& header, int d) {
  TConversion(context, vertices, header, d).Run(walls);
}

void BuildDFSector(TDFImportContext& context, const TDFVertices& vertices, const TDFWalls& cycle,
                   const TDFSector& header, int d) {
  if (cycle.Count() < 3) return;
  TJKLevel& level = context.Level;
  std::vector<TJKVertex*> floor, ceiling;

  TJKSector* s = AddSector(level, header, d);
  TJKSurface* f = AddFlat(s, context, vertices, cycle, header.FloorAlt, true, floor);
  f->SurfFlags |= 0x1;
  if (header.Flags & 0x80) f->SurfFlags |= 0x200;
  f->Material = context.DFTextureName(header.FloorTex);
  TJKSurface* c = AddFlat(s, context, vertices, cycle, header.CeilAlt, false, ceiling);
  if (header.Flags & 0x1) c->SurfFlags |= 0x200;
  c->Material = context.DFTextureName(header.CeilTex);
  AddWalls(s, context, cycle, true, d, floor, ceiling);

  if (header.SecondAlt > 0) {
    // The part below the floor (water), joined to the main sector through its ceiling.
    TJKSector* below = AddSector(level, header, d);
    below->Flags = 2;
    TJKSurface* bf =
        AddFlat(below, context, vertices, cycle, header.FloorAlt + header.SecondAlt, true, floor);
    bf->SurfFlags |= 0x1;
    TJKSurface* bc = AddFlat(below, context, vertices, cycle, header.FloorAlt, false, ceiling);
    bc->mark = d;
    AddWalls(below, context, cycle, false, d, floor, ceiling);
  }
}

} // namespace mox

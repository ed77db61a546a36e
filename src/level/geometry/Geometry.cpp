/*
 * Keeps each polygon's corner list and texture-vertex list in step and gives it plane helpers: the
 * corner normal (see CalcNormal), the plane value, flattening onto that plane and a default
 * extrusion size. AddVertex, InsertVertex and DeleteVertex each change the corners first and the
 * texture vertices second, so both lists always have one entry per corner at the same index. The
 * texture vertices live by value in a vector, so adding or removing one can move the others. The
 * two number lists raise on bad indices, except TSingleList::GetV, which reads 0 outside its list.
 */
#include "level/geometry/Geometry.h"

#include "level/base/MathUtils.h"

#include <algorithm>
#include <cmath>

namespace mox {

void TTXVertex::Assign(const TTXVertex& src) {
  u = src.u;
  v = src.v;
  Intensity = src.Intensity;
  R = src.R;
  G = src.G;
  B = src.B;
}

void TTXVertices::SetItem(int i, const TTXVertex& src) {
  CheckIndex(i);
  items_[static_cast<std::size_t>(i)] = src;
}

TTXVertex* TTXVertices::Add(const TTXVertex& t) {
  items_.push_back(t);
  return &items_.back();
}

// i == Count is allowed and appends; inserting shifts the later texture vertices, so pointers
// taken before no longer hold.
TTXVertex* TTXVertices::Insert(int i, const TTXVertex& t) {
  if (i < 0 || i > Count()) RaiseListError(kVertexIndexError, i);
  return &*items_.insert(items_.begin() + i, t);
}

void TTXVertices::Delete(int i) {
  CheckIndex(i);
  items_.erase(items_.begin() + i);
}

void TTXVertices::Exchange(int i, int j) {
  CheckIndex(i);
  CheckIndex(j);
  std::swap(items_[static_cast<std::size_t>(i)], items_[static_cast<std::size_t>(j)]);
}

TPolygon::TPolygon() : Vertices(std::make_unique<TVertices>()) {
  // Most polygons are quadrilaterals: room for four corners saves the lists' first growth steps.
  Vertices->Reserve(4);
  TXVertices->Reserve(4);
}

TPolygon::~TPolygon() = default;

int TPolygon::AddVertex(TVertex* v) {
  const int i = Vertices->Add(v);
  // The new texture vertex has the defaults: u and v 0, Intensity, R, G and B 5.
  TXVertices->Add();
  return i;
}

void TPolygon::InsertVertex(int index, TVertex* v) {
  Vertices->Insert(index, v); // raises on a bad index before anything changes
  TXVertices->Insert(index);
}

void TPolygon::DeleteVertex(int index) {
  Vertices->Delete(index); // raises on a bad index before anything changes
  TXVertices->Delete(index);
}

// With no corners this gives 0, as i >= −1 always holds.
int TPolygon::NextVx(int i) const {
  return i >= VertexCount() - 1 ? 0 : i + 1;
}

int TPolygon::PrevVx(int i) const {
  return i <= 0 ? VertexCount() - 1 : i - 1;
}

void TPolygon::CalcNormal() {
  CalcPolygonNormal(*this, normal);
}

void TPolygon::ReCalc() {
  CalcNormal();
}

double TPolygon::CalcD() const {
  if (Vertices->Empty()) return 0.0;
  return DotProduct(normal, Vertices->GetItem(0)->AsVector());
}

void TPolygon::Planarize() {
  if (Vertices->Empty()) return;
  const TVertex* v0 = Vertices->GetItem(0);
  for (int i = 1; i < VertexCount(); ++i) {
    TVertex* v = Vertices->GetItem(i);
    // With the unit normal, d is v's signed distance from the plane through corner 0. Subtracting
    // d·normal drops v straight onto it: with normal (0, 0, 1), corner 0 at z 0 and v at z 0.3, d
    // is 0.3 and v ends at z 0.
    const double d = DotProduct(normal, TVector{v->x - v0->x, v->y - v0->y, v->z - v0->z});
    v->x -= d * normal.x;
    v->y -= d * normal.y;
    v->z -= d * normal.z;
  }
}

double TPolygon::ExtrudeSize() const {
  const int n = VertexCount();
  if (n == 0) return 0.0;
  // c is the mean of the corners, not the area centroid.
  TVector c;
  for (const TVertex* v : *Vertices) {
    c.x += v->x;
    c.y += v->y;
    c.z += v->z;
  }
  c.x /= n;
  c.y /= n;
  c.z /= n;
  double best = 0.0;
  for (int i = 0; i < n; ++i) {
    const TVertex* a = Vertices->GetItem(i);
    const TVertex* b = Vertices->GetItem(NextVx(i));
    // w lies in the polygon's plane, across the edge; once normalised, |w·(a − c)| is the centre's
    // distance from the edge's line. For the unit square in the XY plane with normal (0, 0, 1),
    // each edge is 0.5 from the centre, so the result is 1.0.
    TVector w = CrossProduct(normal, TVector{b->x - a->x, b->y - a->y, b->z - a->z});
    Normalize(w);
    const double d = std::fabs(DotProduct(w, TVector{a->x - c.x, a->y - c.y, a->z - c.z}));
    if (d > best) best = d;
  }
  const double result = Round4(2 * best);
  return result < 1e-4 ? 0.01 : result;
}

int32_t TIntList::GetInt(int i) const {
  if (i < 0 || i >= Count()) RaiseListError(kListIndexError, i);
  return items_[static_cast<std::size_t>(i)];
}

void TIntList::SetInt(int i, int32_t value) {
  if (i < 0 || i >= Count()) RaiseListError(kListIndexError, i);
  items_[static_cast<std::size_t>(i)] = value;
}

void TIntList::Insert(int i, int32_t value) {
  if (i < 0 || i > Count()) RaiseListError(kListIndexError, i);
  items_.insert(items_.begin() + i, value);
}

int TIntList::Add(int32_t value) {
  items_.push_back(value);
  return Count() - 1;
}

void TIntList::Delete(int i) {
  if (i < 0 || i >= Count()) RaiseListError(kListIndexError, i);
  items_.erase(items_.begin() + i);
}

int TIntList::IndexOf(int32_t value) const {
  const auto it = std::find(items_.begin(), items_.end(), value);
  // The first occurrence wins; −1 when the value is absent.
  return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

float TSingleList::GetV(int i) const {
  if (i < 0 || i >= Count()) return 0.0f;
  return items_[static_cast<std::size_t>(i)];
}

void TSingleList::SetV(int i, float value) {
  if (i < 0 || i >= Count()) RaiseListError(kListIndexError, i);
  items_[static_cast<std::size_t>(i)] = value;
}

int TSingleList::Add(float value) {
  items_.push_back(value);
  return Count() - 1;
}

void SetVec(TVector& v, double x, double y, double z) {
  v.x = x;
  v.y = y;
  v.z = z;
}

} // namespace mox

/*
 * Tests the list and polygon types of the geometry module: how owning and referring lists free
 * their items, the text of their index errors, texture vertex defaults, corner insertion and
 * deletion that keeps texture vertices in step, cyclic corner indexing, normals and planarizing,
 * extrude size, and the number lists. Vertices come from Rectangle as unique_ptrs and are attached
 * to polygons by AddAll. The polygons only point at them, so the vectors keep the vertices alive
 * for the whole test. ErrorOf turns an EListError into its message so that cases can compare text.
 */
#include "level/geometry/Geometry.h"
#include "level/base/ObjList.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace mox;

namespace {

// Counts its live instances, so that the tests see what a list frees.
struct Counted {
  // The count is static and shared by all tests, so each test sets it before relying on it.
  explicit Counted(int v = 0) : value(v) { ++alive; }
  ~Counted() { --alive; }
  int value;
  static inline int alive = 0;
};

// Only EListError is caught; any other exception escapes and fails the test. A call that does not
// throw yields "no error", which then shows up as a mismatch.
std::string ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const EListError& e) {
    return e.what();
  }
  return "no error";
}

// Vertices of an axis-aligned rectangle in z = 0, counter-clockwise seen from +z.
std::vector<std::unique_ptr<TVertex>> Rectangle(double w, double h) {
  std::vector<std::unique_ptr<TVertex>> v;
  // In this order the corners run counter-clockwise from +z, so ReCalc gives the +z normal checked
  // in NormalPlaneAndPlanarize.
  const double xy[4][2] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
  for (const auto& p : xy) {
    v.push_back(std::make_unique<TVertex>());
    v.back()->x = p[0];
    v.back()->y = p[1];
  }
  return v;
}

void AddAll(TPolygon& p, const std::vector<std::unique_ptr<TVertex>>& v) {
  for (const auto& vx : v)
    p.AddVertex(vx.get());
}

} // namespace

TEST(ObjList, OwningListFreesWhatItDropsAndExtractHandsOver) {
  Counted::alive = 0;
  {
    TObjList<Counted> l(ListOwnership::Owns);
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(l.Add(new Counted(i)), i);
    EXPECT_EQ(Counted::alive, 4);
    // The list holds values 0,1,2,3; deleting index 1 leaves 0,2,3 and frees one item, so 4 alive
    // become 3.
    l.Delete(1); // frees
    EXPECT_EQ(Counted::alive, 3);
    l.SetItem(0, new Counted(10)); // frees the replaced item
    EXPECT_EQ(Counted::alive, 3);
    // If storing the same pointer freed the old item first, the list would hold a freed item;
    // reading value 10 afterwards shows it did not.
    l.SetItem(0, l.GetItem(0)); // storing the same item again keeps it
    EXPECT_EQ(l.GetItem(0)->value, 10);
    // The list holds 10,2,3; Extract takes 2 out without freeing it, leaving 10,3.
    std::unique_ptr<Counted> taken(l.Extract(1)); // no longer the list's
    EXPECT_EQ(taken->value, 2);
    EXPECT_EQ(Counted::alive, 3);
    EXPECT_EQ(l.Count(), 2);
    // After the insert the list holds 20,10,3 and 4 items are alive; Remove finds 3 at index 2 and
    // frees it, back to 3.
    l.Insert(0, new Counted(20));
    EXPECT_EQ(l.Remove(l.GetItem(2)), 2);
    EXPECT_EQ(Counted::alive, 3);
  } // the list frees the rest; `taken` its own
  EXPECT_EQ(Counted::alive, 0);
}

TEST(ObjList, ReferringListFreesNothing) {
  Counted a(1), b(2), c(3);
  // Setting the count after constructing a, b and c makes it 3 whatever earlier tests left; the
  // locals must outlive the list.
  Counted::alive = 3;
  {
    TObjList<Counted> l;
    l.Add(&a);
    l.Add(&b);
    l.Insert(1, &c);
    EXPECT_EQ(l.IndexOf(&c), 1);
    EXPECT_EQ(l.IndexOf(nullptr), -1);
    // Add a, add b, insert c at 1 gives a,c,b; exchanging 0 and 2 gives b,c,a, so the values are
    // 2,3,1.
    l.Exchange(0, 2);
    std::vector<int> seen;
    for (Counted* x : l)
      seen.push_back(x->value);
    EXPECT_EQ(seen, (std::vector<int>{2, 3, 1}));
    l.Sort([](const Counted* x, const Counted* y) { return x->value < y->value; });
    EXPECT_EQ(l.First(), &a);
    EXPECT_EQ(l.Last(), &c);
    // The list refers, so Delete, SetItem and Clear never free the stack objects.
    l.Delete(0);
    l.SetItem(0, &a);
    l.Clear();
    EXPECT_EQ(l.Count(), 0);
  }
  EXPECT_EQ(Counted::alive, 3);
}

TEST(ObjList, IndexErrorsCarryTheListsText) {
  TVertex v;
  TVertices vx;
  vx.Add(&v);
  TTXVertices tx;
  TPolygons polys;
  TPolygon p;
  polys.Add(&p);
  TIntList ints;
  ints.Add(7);
  // The text given here becomes the message prefix, followed by the failing index.
  TObjList<Counted> plain(ListOwnership::Refers, "Thing Index is out of bounds: ");
  // vx holds one vertex, so index 1 is already past its end for Get, Set, Extract and Exchange,
  // while Insert fails only at 2; tx starts empty, so 0 fails there.
  struct Case {
    std::function<void()> call;
    std::string message;
  } cases[] = {
      {[&] { vx.GetItem(-1); }, "Vertex Index is out of bounds: -1"},
      {[&] { vx.GetItem(1); }, "Vertex Index is out of bounds: 1"},
      {[&] { vx.SetItem(1, &v); }, "Vertex Index is out of bounds: 1"},
      {[&] { vx.Insert(2, &v); }, "Vertex Index is out of bounds: 2"},
      {[&] { vx.Delete(-3); }, "Vertex Index is out of bounds: -3"},
      {[&] { vx.Extract(1); }, "Vertex Index is out of bounds: 1"},
      {[&] { vx.Exchange(0, 1); }, "Vertex Index is out of bounds: 1"},
      {[&] { tx.GetItem(0); }, "Vertex Index is out of bounds: 0"},
      {[&] { tx.SetItem(0, TTXVertex()); }, "Vertex Index is out of bounds: 0"},
      {[&] { polys.GetItem(1); }, "Polygon Index is out of bounds: 1"},
      {[&] { polys.SetItem(1, &p); }, "Vertex Index is out of bounds: 1"},
      {[&] { polys.Delete(5); }, "Polygon Index is out of bounds: 5"},
      {[&] { ints.GetInt(1); }, "List index out of bounds (1)"},
      {[&] { ints.SetInt(-1, 0); }, "List index out of bounds (-1)"},
      {[&] { ints.Insert(2, 0); }, "List index out of bounds (2)"},
      {[&] { ints.Delete(1); }, "List index out of bounds (1)"},
      {[&] { plain.GetItem(0); }, "Thing Index is out of bounds: 0"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ErrorOf(c.call), c.message);
  // A failed call changes nothing.
  EXPECT_EQ(vx.Count(), 1);
  // The same vertex is still at index 0 after all the failed calls.
  EXPECT_EQ(vx.GetItem(0), &v);
  EXPECT_EQ(polys.Count(), 1);
  EXPECT_EQ(ints.Count(), 1);
}

TEST(Geometry, TextureVertexDefaultsAndAssign) {
  TTXVertex t;
  EXPECT_EQ(t.u, 0.0f);
  EXPECT_EQ(t.v, 0.0f);
  EXPECT_EQ(t.Intensity, 5.0f);
  EXPECT_EQ(t.R, 5.0f);
  EXPECT_EQ(t.G, 5.0f);
  EXPECT_EQ(t.B, 5.0f);
  EXPECT_EQ(t.num, 0);

  TTXVertex s;
  s.u = 1.5f;
  s.v = -2;
  s.Intensity = 0.25f;
  s.R = 1;
  s.G = 2;
  s.B = 3;
  s.num = 42;
  t.num = 7;
  // Assign copies u, v, intensity and colours but keeps the target's own num, 7 here.
  t.Assign(s);
  EXPECT_EQ(t.u, 1.5f);
  EXPECT_EQ(t.v, -2.0f);
  EXPECT_EQ(t.Intensity, 0.25f);
  EXPECT_EQ(t.R, 1.0f);
  EXPECT_EQ(t.G, 2.0f);
  EXPECT_EQ(t.B, 3.0f);
  EXPECT_EQ(t.num, 7);

  TVertex v;
  EXPECT_EQ(v.x + v.y + v.z, 0.0);
  EXPECT_EQ(v.num, 0);
  EXPECT_EQ(v.mark, 0);
}

TEST(Geometry, PolygonCornersKeepTheirTextureVertices) {
  auto vx = Rectangle(1, 1);
  TVertex extra;
  auto p = std::make_unique<TPolygon>();
  EXPECT_EQ(p->normal.x + p->normal.y + p->normal.z, 0.0);
  EXPECT_EQ(p->AddVertex(vx[0].get()), 0);
  EXPECT_EQ(p->AddVertex(vx[2].get()), 1);
  // Inserting at 1 places corner 1 between corners 0 and 2; each insert also adds a default
  // texture vertex at the same index.
  p->InsertVertex(1, vx[1].get());
  p->InsertVertex(3, vx[3].get());
  ASSERT_EQ(p->VertexCount(), 4);
  ASSERT_EQ(p->TXVertices->Count(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(p->Vertices->GetItem(i), vx[static_cast<std::size_t>(i)].get());
    const TTXVertex* t = p->TXVertices->GetItem(i);
    EXPECT_EQ(t->u, 0.0f);
    EXPECT_EQ(t->Intensity, 5.0f);
    EXPECT_EQ(t->B, 5.0f);
  }

  // Each corner's texture vertex told apart by its u.
  for (int i = 0; i < 4; ++i)
    p->TXVertices->GetItem(i)->u = static_cast<float>(10 + i);
  // Corners 0,2,3 remain, with u values 10,12,13.
  p->DeleteVertex(1); // removes texture vertex 1 with its corner
  EXPECT_EQ(p->VertexCount(), 3);
  EXPECT_EQ(p->TXVertices->Count(), 3);
  EXPECT_EQ(p->TXVertices->GetItem(0)->u, 10.0f);
  EXPECT_EQ(p->TXVertices->GetItem(1)->u, 12.0f);
  EXPECT_EQ(p->TXVertices->GetItem(2)->u, 13.0f);
  EXPECT_EQ(p->Vertices->GetItem(1), vx[2].get());

  // Bad indexes raise and leave both lists as they were.
  EXPECT_THROW(p->DeleteVertex(3), EListError);
  EXPECT_THROW(p->InsertVertex(4, &extra), EListError);
  EXPECT_THROW(p->InsertVertex(-1, &extra), EListError);
  EXPECT_EQ(p->VertexCount(), 3);
  EXPECT_EQ(p->TXVertices->Count(), 3);

  // The whole corner list can be swapped for another one.
  auto other = std::make_unique<TVertices>();
  other->Add(&extra);
  other->Add(vx[0].get());
  other->Add(vx[1].get());
  // Only the corner list is exchanged; the three texture vertices stay as they were.
  std::swap(p->Vertices, other);
  EXPECT_EQ(p->Vertices->GetItem(0), &extra);
  EXPECT_EQ(other->Count(), 3);

  // Reading vx[0] and extra afterwards shows the polygon did not free them.
  p.reset(); // frees the texture vertices and the lists, never the vertices
  EXPECT_EQ(vx[0]->x, 0.0);
  EXPECT_EQ(extra.x, 0.0);
}

TEST(Geometry, NextAndPreviousCorner) {
  auto vx = Rectangle(1, 1);
  TPolygon p;
  AddAll(p, vx);
  struct Case {
    int i, next, prev;
  } cases[] = {{0, 1, 3}, {2, 3, 1}, {3, 0, 2}, {5, 0, 4}, {-2, -1, 3}};
  for (const auto& c : cases) {
    EXPECT_EQ(p.NextVx(c.i), c.next) << c.i;
    EXPECT_EQ(p.PrevVx(c.i), c.prev) << c.i;
  }
  TPolygon one;
  one.AddVertex(vx[0].get());
  EXPECT_EQ(one.NextVx(0), 0);
  EXPECT_EQ(one.PrevVx(0), 0);
}

TEST(Geometry, NormalPlaneAndPlanarize) {
  auto vx = Rectangle(2, 1);
  for (auto& v : vx)
    v->z = 3;
  TPolygon p;
  AddAll(p, vx);
  // D is the dot product of the normal with a corner; with the normal still zero it is 0, and
  // after ReCalc the normal is +z and D is 3.
  EXPECT_EQ(p.CalcD(), 0.0); // no normal yet
  p.ReCalc();
  EXPECT_NEAR(p.normal.z, 1.0, 1e-12);
  EXPECT_NEAR(p.CalcD(), 3.0, 1e-12);

  vx[2]->z = 3.5;
  vx[3]->z = 2.5;
  // Corners move along the stored normal onto the plane through corner 0, so only z changes here.
  p.Planarize();
  EXPECT_EQ(vx[0]->z, 3.0);
  EXPECT_EQ(vx[2]->x, 2.0);
  EXPECT_EQ(vx[2]->y, 1.0);
  EXPECT_NEAR(vx[2]->z, 3.0, 1e-12);
  EXPECT_NEAR(vx[3]->z, 3.0, 1e-12);

  // It uses the stored normal and never moves corner 0.
  p.normal = TVector{1, 0, 0};
  p.Planarize();
  EXPECT_EQ(vx[0]->x, 0.0);
  for (const auto& v : vx)
    EXPECT_NEAR(v->x, 0.0, 1e-12);

  TPolygon empty;
  empty.Planarize();
  EXPECT_EQ(empty.CalcD(), 0.0);
}

TEST(Geometry, ExtrudeSize) {
  struct Case {
    const char* what;
    double w, h;
    bool calcNormal;
    double size;
  } cases[] = {
      {"unit square", 1, 1, true, 1.0},
      {"2 x 1 rectangle", 2, 1, true, 2.0},
      {"thin rectangle", 0.00002, 0.00002, true, 0.01},
      {"rounded to 4 decimals", 1.23456, 0.5, true, 1.2346},
      {"normal not calculated", 1, 1, false, 0.01},
  };
  // The 2 x 1 gives 2 and 1.23456 x 0.5 gives 1.2346, so the size follows the longer side rounded
  // to 4 decimals; tiny, normal-less or degenerate polygons get 0.01, and an empty one gets 0.
  for (const auto& c : cases) {
    auto vx = Rectangle(c.w, c.h);
    TPolygon p;
    AddAll(p, vx);
    if (c.calcNormal) p.CalcNormal();
    EXPECT_NEAR(p.ExtrudeSize(), c.size, 1e-12) << c.what;
  }

  TVertex same[3];
  TPolygon degenerate;
  for (auto& v : same) {
    v.x = v.y = v.z = 4;
    degenerate.AddVertex(&v);
  }
  degenerate.CalcNormal();
  EXPECT_EQ(degenerate.ExtrudeSize(), 0.01);
  EXPECT_EQ(TPolygon().ExtrudeSize(), 0.0);
}

TEST(Geometry, PolygonsListKnowsItsVertexPool) {
  TVertices pool(ListOwnership::Owns);
  TPolygons polys(ListOwnership::Owns);
  polys.VXList = &pool;
  auto* p = new TPolygon;
  polys.Add(p);
  for (int i = 0; i < 3; ++i)
    p->AddVertex(polys.VXList->GetItem(pool.Add(new TVertex)));
  EXPECT_EQ(p->Vertices->GetItem(2), pool.GetItem(2));
  // The polygon list owns its polygons but not the pool's vertices, which stay 3.
  polys.Delete(0); // frees the polygon and its texture vertices; the pool keeps the vertices
  EXPECT_EQ(pool.Count(), 3);
}

TEST(Geometry, NumberLists) {
  TIntList ints;
  EXPECT_EQ(ints.Add(5), 0);
  EXPECT_EQ(ints.Add(-7), 1);
  ints.Insert(0, 9);
  ints.SetInt(2, 11);
  EXPECT_EQ(ints.GetInt(0), 9);
  EXPECT_EQ(ints.GetInt(2), 11);
  // The list holds 9,5,11 by now, since SetInt replaced -7, so -7 is no longer found.
  EXPECT_EQ(ints.IndexOf(5), 1);
  EXPECT_EQ(ints.IndexOf(-7), -1);
  ints.Delete(0);
  EXPECT_EQ(ints.Count(), 2);

  TSingleList s;
  EXPECT_EQ(s.Add(1.5f), 0);
  EXPECT_EQ(s.Add(2.5f), 1);
  s.SetV(1, 3.25f);
  EXPECT_EQ(s.GetV(0), 1.5f);
  EXPECT_EQ(s.GetV(1), 3.25f);
  // GetV returns 0 out of range instead of raising, while SetV raises the list error.
  EXPECT_EQ(s.GetV(-1), 0.0f);
  EXPECT_EQ(s.GetV(2), 0.0f);
  EXPECT_EQ(ErrorOf([&] { s.SetV(2, 1); }), "List index out of bounds (2)");
  EXPECT_EQ(s.Count(), 2);

  TVector v;
  SetVec(v, 1, -2, 3.5);
  EXPECT_EQ(v.x, 1.0);
  EXPECT_EQ(v.y, -2.0);
  EXPECT_EQ(v.z, 3.5);
}

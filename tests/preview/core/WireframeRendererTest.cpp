#include "../../level/ImageFixtures.h"
#include "../../level/ProjectFolderFixture.h"
#include "../../level/SectorBuilder.h"
#include "PreviewFakes.h"

#include "level/base/Exceptions.h"
#include "level/formats/resources/Model3DO.h"
#include "preview/core/WireframeRenderer.h"

#include <algorithm>
#include <cmath>

namespace mox {
namespace {

using test::Segments;
using test::TFakeControl;
using test::TSegment;

class WireframeTest : public moxtest::ProjectFolderTest {
protected:
  // A one-surface sector with the corners given, in order.
  TJKSector* Polygon(const std::vector<TVector>& corners) {
    std::vector<int> face;
    for (int i = 0; i < int(corners.size()); ++i)
      face.push_back(i);
    return moxtest::AddPolySector(*Level, corners, {face}, false);
  }
  std::vector<TSegment> Draw() {
    control.log.clear();
    r.Redraw();
    return Segments(control.log);
  }
  TFakeControl control{320, 240};
  T3DFXPRenderer r{control};
};

TEST_F(WireframeTest, CreationSetsCanvasAndCentre) {
  EXPECT_EQ(control.log, (std::vector<std::string>{"Brush 0,0,0", "Pen 255,255,255"}));
  EXPECT_EQ(r.Width, 320);
  EXPECT_EQ(r.Height, 240);
  EXPECT_EQ(r.CenterX, 160);
  EXPECT_EQ(r.CenterY, 120);
  EXPECT_EQ(r.Gamma, 1.0);
  control.log.clear();
  r.Redraw();
  EXPECT_EQ(control.log, (std::vector<std::string>{"Rect 0 0 320 240", "Present"}));
}

TEST_F(WireframeTest, SquareInFrontIsProjected) {
  // Two units ahead along +Y, one unit wide: 80 pixels from the centre each way.
  r.AddSector(Polygon({{-0.5, 2, -0.5}, {0.5, 2, -0.5}, {0.5, 2, 0.5}, {-0.5, 2, 0.5}}));
  EXPECT_EQ(
      Draw(),
      (std::vector<TSegment>{
          {120, 160, 200, 160}, {200, 160, 200, 80}, {200, 80, 120, 80}, {120, 80, 120, 160}}));
  // Seen from the other side (Yaw 180) it is behind the eye.
  r.Yaw = 180;
  EXPECT_TRUE(Draw().empty());
}

TEST_F(WireframeTest, SquareCrossingTheNearPlaneIsCutThere) {
  r.AddSector(Polygon({{-1, -1, -1}, {1, -1, -1}, {1, 3, -1}, {-1, 3, -1}}));
  // The crossings at Z = 0.05 come first and last: (1, -1) / 0.05 and (-1, -1) / 0.05.
  EXPECT_EQ(Draw(), (std::vector<TSegment>{{3360, 3320, 213, 173},
                                           {213, 173, 107, 173},
                                           {107, 173, -3040, 3320},
                                           {-3040, 3320, 3360, 3320}}));
}

TEST_F(WireframeTest, ThirtyGonIsCutToItsFirst24Corners) {
  std::vector<TVector> corners;
  for (int i = 0; i < 30; ++i) {
    const double a = 2 * M_PI * i / 30;
    corners.push_back({std::cos(a), 5, std::sin(a)});
  }
  TJKSector* s = Polygon(corners);
  r.AddSector(s);
  ASSERT_EQ(r.SCList[0]->Count(), 1);
  EXPECT_EQ(r.SCList[0]->GetSurf(0).Count(), 24);
  const std::vector<TSegment> segs = Draw();
  ASSERT_EQ(segs.size(), 24u);
  // The closing line runs from corner 23 back to corner 0.
  const double a23 = 2 * M_PI * 23 / 30;
  EXPECT_EQ(segs.back().x1, PreviewRound(float(std::cos(a23) / 5 * 160 + 160)));
  EXPECT_EQ(segs.back().x2, 192);
  EXPECT_EQ(segs.back().y2, 120);
}

TEST_F(WireframeTest, ClippedOutlineKeepsAtMost24Points) {
  // 24 corners alternately in front of and behind the eye: 12 corners and 24 crossings would
  // make 36 points; the first 24 are kept.
  std::vector<TVector> corners;
  for (int i = 0; i < 24; ++i) {
    const double a = 2 * M_PI * i / 24;
    corners.push_back({std::cos(a), i % 2 == 0 ? 2.0 : -1.0, std::sin(a)});
  }
  r.AddSector(Polygon(corners));
  const std::vector<TSegment> segs = Draw();
  ASSERT_EQ(segs.size(), 24u);
  // Corner 0 at (1, 0) two units ahead comes first, and the outline closes on it.
  EXPECT_EQ(segs.front().x1, 240);
  EXPECT_EQ(segs.front().y1, 120);
  EXPECT_EQ(segs.back().x2, 240);
  EXPECT_EQ(segs.back().y2, 120);
}

TEST_F(WireframeTest, CubeFromInsideShowsItsTwelveEdgesWhereTheCameraSays) {
  moxtest::AddBox(*Level, -1, -1, -1, 1, 1, 1);
  r.AddSector(Level->sectors[0]);
  // Near one corner, looking at the opposite one: every edge is partly in front of the eye.
  r.CamX = r.CamY = r.CamZ = -0.9;
  r.Yaw = 45;
  r.Pitch = -std::atan(1 / std::sqrt(2.0)) * 180 / M_PI;
  const std::vector<TSegment> segs = Draw();
  ASSERT_FALSE(segs.empty());

  // The camera worked out by hand: forward f, right r, up = r x f; screen x = X/Z 160 + 160 and
  // y = 120 - Y/Z 160, the edge cut at Z = 0.05.
  const double p = r.Pitch * M_PI / 180, w = r.Yaw * M_PI / 180;
  const TVector f{std::cos(p) * std::sin(w), std::cos(p) * std::cos(w), -std::sin(p)};
  const TVector rt{std::cos(w), -std::sin(w), 0};
  const TVector up = CrossProduct(rt, f);
  auto view = [&](TVector q) {
    const TVector d{q.x + 0.9, q.y + 0.9, q.z + 0.9};
    return TVector{DotProduct(d, rt), DotProduct(d, up), DotProduct(d, f)};
  };
  auto screen = [](TVector v) {
    return std::pair<double, double>{v.x / v.z * 160 + 160, 120 - v.y / v.z * 160};
  };
  // A drawn segment within 1 pixel of the expected one, in either direction.
  auto drawn = [&](std::pair<double, double> a, std::pair<double, double> b) {
    auto near = [](const TSegment& s, auto a, auto b) {
      return std::abs(s.x1 - a.first) <= 1 && std::abs(s.y1 - a.second) <= 1 &&
             std::abs(s.x2 - b.first) <= 1 && std::abs(s.y2 - b.second) <= 1;
    };
    return std::any_of(segs.begin(), segs.end(),
                       [&](const TSegment& s) { return near(s, a, b) || near(s, b, a); });
  };
  int edges = 0;
  for (int axis = 0; axis < 3; ++axis) {
    for (int s1 : {-1, 1}) {
      for (int s2 : {-1, 1}) {
        double a[3], b[3];
        a[axis] = -1;
        b[axis] = 1;
        a[(axis + 1) % 3] = b[(axis + 1) % 3] = s1;
        a[(axis + 2) % 3] = b[(axis + 2) % 3] = s2;
        TVector va = view({a[0], a[1], a[2]}), vb = view({b[0], b[1], b[2]});
        if (va.z < 0.05 && vb.z < 0.05) continue;
        auto cut = [](TVector& from, const TVector& to) {
          const double t = (0.05 - from.z) / (to.z - from.z);
          from = {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t, 0.05};
        };
        if (va.z < 0.05) cut(va, vb);
        if (vb.z < 0.05) cut(vb, va);
        EXPECT_TRUE(drawn(screen(va), screen(vb))) << axis << " " << s1 << " " << s2;
        ++edges;
      }
    }
  }
  EXPECT_EQ(edges, 12);
}

TEST_F(WireframeTest, RenderIdsAndEmptyMeshesKeepTheirPlace) {
  TJKSector* s = moxtest::AddBox(*Level, 0, 0, 0, 1, 1, 1);
  for (TJKSurface* sf : s->surfaces)
    sf->Geo = 0;
  s->surfaces[2]->Geo = 4;
  s->surfaces[4]->Material.clear();
  r.AddSector(s);
  std::vector<int> ids;
  for (TJKSurface* sf : s->surfaces)
    ids.push_back(sf->RenderID);
  EXPECT_EQ(ids, (std::vector<int>{-1, -1, 2, -1, -1, -1}));
  // A sector without a drawn surface still has its entry, so an update shows a new material.
  for (TJKSurface* sf : s->surfaces)
    sf->Geo = 0;
  r.UpdateSector(s);
  ASSERT_EQ(r.sectors.Count(), 1);
  EXPECT_EQ(r.SCList[0]->Count(), 0);
  s->surfaces[1]->Geo = 4;
  r.UpdateSector(s);
  ASSERT_EQ(r.SCList[0]->Count(), 1);
  EXPECT_EQ(r.SCList[0]->GetSurf(0).Index, 1);
  EXPECT_EQ(s->surfaces[1]->RenderID, 1);
}

TEST_F(WireframeTest, PreviewAs3DOReversesCornersAndIsWhite) {
  TJKSector* s = Polygon({{0, 2, 0}, {1, 2, 0}, {1, 2, 1}});
  s->Flags = int(0x80000000u);
  s->surfaces[0]->TXVertices->GetItem(0)->Intensity = 0.2f;
  r.AddSector(s);
  const TSurf& surf = r.SCList[0]->GetSurf(0);
  EXPECT_EQ(surf.GetVXD(0).x, 1);
  EXPECT_EQ(surf.GetVXD(0).z, 1);
  EXPECT_EQ(surf.GetVXD(2).x, 0);
  EXPECT_EQ(surf.GetVXD(2).r, 1.0f);
}

TEST_F(WireframeTest, OutlinesAreCopiesSoAFreedVertexIsNeverRead) {
  TJKSector* s = moxtest::AddBox(*Level, -1, 1, -1, 1, 3, 1);
  r.AddSector(s);
  const std::vector<TSegment> before = Draw();
  // An edit takes vertex 0 out of its surfaces and frees it; its change is queued, not applied.
  TJKVertex* v = s->vertices[0];
  for (TJKSurface* sf : s->surfaces)
    for (int i = sf->VertexCount() - 1; i >= 0; --i)
      if (sf->Vertices->GetItem(i) == v) sf->DeleteVertex(i);
  s->vertices.Delete(0);
  // A paint before the change arrives draws the old outline from the copies.
  EXPECT_EQ(Draw(), before);
  r.UpdateSector(s);
  EXPECT_NE(Draw(), before);
}

TEST_F(WireframeTest, ListsByIdentityAndTheirErrors) {
  TJKSector* a = moxtest::AddBox(*Level, 0, 0, 0, 1, 1, 1);
  TJKSector* b = moxtest::AddBox(*Level, 2, 0, 0, 3, 1, 1);
  r.AddSector(a);
  r.AddSector(b);
  r.DeleteSector(a);
  r.DeleteSector(a); // no longer held: nothing
  r.UpdateSector(a); // nothing
  ASSERT_EQ(r.sectors.Count(), 1);
  EXPECT_EQ(r.sectors[0], b);
  EXPECT_EQ(moxtest::ErrorOf([&] { r.SCList.GetItem(5); }), "Sector Index is out of bounds: 5");
  EXPECT_EQ(moxtest::ErrorOf([&] { r.ThList.GetItem(0); }), "Sector Index is out of bounds: 0");
  TThing* t = Level->Things.Add(Level->NewThing());
  r.AddThing(t);
  EXPECT_EQ(r.ThList[0]->Count(), 0); // no model: an empty mesh
  r.DeleteThing(t);
  EXPECT_EQ(r.things.Count(), 0);
  r.ClearSectors();
  EXPECT_EQ(r.SCList.Count(), 0);
  EXPECT_THROW(r.SetPCHYAW(1, 2), EAbstractError);
  EXPECT_EQ(r.PickAt(160, 120), ppNothing);
}

TEST_F(WireframeTest, StandInPicksTheNearestFrontFacingOutline) {
  TJKSector* room = moxtest::AddBox(*Level, -1, -1, -1, 1, 1, 1);
  TJKSector* other = moxtest::AddBox(*Level, -1, 5, -1, 1, 7, 1);
  r.AddSector(room);
  r.AddSector(other);
  r.PickOutlines = true;
  // Straight ahead: the room's far wall (y = 1) faces the eye from inside; the other room's near
  // wall faces away and its far wall is farther.
  ASSERT_EQ(r.PickAt(160, 120), ppSurface);
  EXPECT_EQ(r.SelSC, room);
  EXPECT_NEAR(room->surfaces[r.SelSF]->normal.y, -1, 1e-9);
  // Looking down picks the floor.
  r.Pitch = 80;
  ASSERT_EQ(r.PickAt(160, 120), ppSurface);
  EXPECT_NEAR(room->surfaces[r.SelSF]->normal.z, 1, 1e-9);
}

TEST_F(WireframeTest, StandInPicksTheNearerOfTwoSurfacesAlongTheRay) {
  // A small square 5 ahead and a wide wall 2 ahead, both facing the eye: the square's first
  // corner lies nearer the eye than the wall's, yet the wall hides it.
  TJKSector* far = Polygon({{-0.5, 5, -0.5}, {0.5, 5, -0.5}, {0.5, 5, 0.5}, {-0.5, 5, 0.5}});
  TJKSector* near = Polygon({{-10, 2, -10}, {10, 2, -10}, {10, 2, 10}, {-10, 2, 10}});
  r.AddSector(far);
  r.AddSector(near);
  r.PickOutlines = true;
  ASSERT_EQ(r.PickAt(160, 120), ppSurface);
  EXPECT_EQ(r.SelSC, near);
  // The wall fills the view: the corner pixel meets it too.
  ASSERT_EQ(r.PickAt(0, 0), ppSurface);
  EXPECT_EQ(r.SelSC, near);
  // Closer to the square than the near plane, with the wall behind the eye: nothing.
  r.CamY = 4.99;
  ASSERT_EQ(r.PickAt(160, 120), ppNothing);
}

TEST_F(WireframeTest, ThingFacesFromTheModelAndTheirTextureWarnings) {
  Put("a.mat", moxtest::MakeTextureMat(64, 32));
  T3DO model;
  model.Mats.Add("A.MAT");
  model.Mats.Add("B.MAT");
  test::AddTriangleFaces(model, {0, 1});
  TThing* t = Level->Things.Add(Level->NewThing());
  t->num = 7;
  t->X = 10;
  t->YAW = 90;
  t->a3DO = &model;
  r.AddThing(t);
  const TMesh& m = *r.ThList[0];
  ASSERT_EQ(m.Count(), 2);
  ASSERT_NE(m.GetSurf(0).tx, nullptr);
  EXPECT_EQ(m.GetSurf(0).tx->Width, 64);
  EXPECT_EQ(m.GetSurf(0).tx->ColorMap, "dflt.cmp");
  EXPECT_FLOAT_EQ(m.GetSurf(0).GetVXD(1).u, 0.5f);
  EXPECT_EQ(m.GetSurf(1).tx, nullptr);
  // The corner turned by the thing's orientation, then moved to its position.
  TVector turned{1, 0, 0};
  RotateVectorPYR(turned, t->PCH, t->YAW, t->ROL);
  EXPECT_NEAR(m.GetSurf(0).GetVXD(1).x, 10 + turned.x, 1e-9);
  EXPECT_NEAR(m.GetSurf(0).GetVXD(1).y, turned.y, 1e-9);
  EXPECT_NEAR(std::abs(turned.y), 1, 1e-9);
  const auto& lines = RecordedMessages().lines;
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Warning: Cannot load B.MAT for thing 7"), 1);
  // A second build finds B.MAT cached as none and says nothing more.
  r.UpdateThing(t);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Warning: Cannot load B.MAT for thing 7"), 1);
  // Textures are cached: a gamma change warns that it waits for a reload.
  r.SetGamma(1.5);
  EXPECT_EQ(r.Gamma, 1.5);
  EXPECT_EQ(lines.back(), "Warning: Gamma change will take effect after you reload 3D preview");
  r.ClearSectors();
  const size_t n = lines.size();
  r.SetGamma(1.0);
  EXPECT_EQ(lines.size(), n);
  t->a3DO = nullptr;
}

} // namespace
} // namespace mox

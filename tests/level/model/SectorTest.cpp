/*
 * Checks the sector model of a level: the defaults of new sectors, vertices and surfaces, tolerant
 * vertex lookup, renumbering, what Assign copies, floor detection from a normal, swapping a
 * surface's corner list, and the clearing of adjoin links when surfaces or sectors are freed. Most
 * cases build a unit cube through AddCubeSector, so the positions of its vertices and surfaces are
 * known. Sectors come from the level, which gives each an ID, and are then either held by the test
 * or added to lev.sectors.
 */
#include "CubeSector.h"

#include "level/model/Level.h"

#include <gtest/gtest.h>

using namespace mox;
using mox::test::AddCubeSector;

TEST(Sector, NewSectorHasDefaultsAndNothingInIt) {
  TJKLevel lev;
  auto s = lev.NewSector();
  EXPECT_EQ(s->Ambient, 5.0);
  EXPECT_EQ(s->ColorMap, "dflt.cmp");
  EXPECT_EQ(s->Flags, 0);
  EXPECT_EQ(s->ExtraLight, 0.0);
  EXPECT_EQ(s->Tint.R + s->Tint.G + s->Tint.B, 0.0);
  EXPECT_EQ(s->Sound, "");
  EXPECT_EQ(s->Layer, 0);
  EXPECT_TRUE(s->vertices.Empty());
  EXPECT_TRUE(s->surfaces.Empty());
  // The sector's surface list is bound to the sector's own vertex list from the start.
  EXPECT_EQ(s->surfaces.VXList, &s->vertices);
}

TEST(Sector, NewVertexAppendsButNewSurfaceDoesNot) {
  TJKLevel lev;
  auto s = lev.NewSector();
  // NewVertex both creates the vertex and appends it to the sector, with its Sector back-pointer
  // set.
  TJKVertex* v = s->NewVertex();
  EXPECT_EQ(s->vertices.Count(), 1);
  EXPECT_EQ(s->vertices[0], v);
  EXPECT_EQ(v->Sector, s.get());
  EXPECT_EQ(v->x + v->y + v->z, 0.0);

  // NewSurface only builds a surface tied to the sector; it stays out of the list until it is
  // added, as the Add below shows.
  auto sf = s->NewSurface();
  EXPECT_TRUE(s->surfaces.Empty());
  EXPECT_EQ(sf->sector, s.get());
  EXPECT_EQ(sf->AdjoinFlags, 7);
  EXPECT_EQ(sf->Material, "dflt.mat");
  EXPECT_EQ(sf->SurfFlags, 4);
  EXPECT_EQ(sf->FaceFlags, 4);
  EXPECT_EQ(sf->Geo, 4);
  EXPECT_EQ(sf->Light, 3);
  EXPECT_EQ(sf->Tex, 1);
  EXPECT_EQ(sf->RenderID, 0);
  EXPECT_EQ(sf->UScale, 1.0f);
  EXPECT_EQ(sf->VScale, 1.0f);
  EXPECT_EQ(sf->Adjoin, nullptr);
  s->surfaces.Add(std::move(sf));
  EXPECT_EQ(s->surfaces.Count(), 1);
}

TEST(Sector, FindAndAddVertexWithinTolerance) {
  TJKLevel lev;
  TJKSector* s = AddCubeSector(lev);
  // Cube vertex 2 sits at (1,1,0). Matching allows about 0.0001 per coordinate: offsets of 0.00009
  // still find it, 0.00011 does not.
  EXPECT_EQ(s->FindVX(1, 1, 0), 2);
  EXPECT_EQ(s->FindVX(1.00009, 0.99991, 0), 2);
  EXPECT_EQ(s->FindVX(1.00011, 1, 0), -1);
  // AddVertex first looks for an existing vertex within the same tolerance and returns it, so
  // (0.00005,0,1) gives back vertex 4 and the count stays at 8.
  EXPECT_EQ(s->AddVertex(0.00005, 0, 1), s->vertices[4]);
  EXPECT_EQ(s->vertices.Count(), 8);
  // A point with no match is appended at the end, owned by the sector.
  TJKVertex* v = s->AddVertex(0.5, 0.5, 2);
  EXPECT_EQ(s->vertices.Count(), 9);
  EXPECT_EQ(s->vertices.Last(), v);
  EXPECT_EQ(v->z, 2.0);
  EXPECT_EQ(v->Sector, s);
}

TEST(Sector, RenumberAndCopyRules) {
  TJKLevel lev;
  TJKSector* a = AddCubeSector(lev);
  // Swapping two surfaces and two vertices leaves their num fields stale; Renumber sets each num
  // to its current position.
  a->surfaces.Exchange(0, 5);
  a->vertices.Exchange(1, 2);
  a->Renumber();
  for (int i = 0; i < a->surfaces.Count(); ++i)
    EXPECT_EQ(a->surfaces[i]->num, i);
  for (int i = 0; i < a->vertices.Count(); ++i)
    EXPECT_EQ(a->vertices[i]->num, i);

  TJKSector* b = lev.sectors.Add(lev.NewSector());
  a->Flags = 0x40;
  a->Ambient = 1.5;
  a->ExtraLight = 2.5;
  a->ColorMap = "x.cmp";
  a->Tint = {0.1, 0.2, 0.3};
  a->Sound = "wind.wav";
  a->Volume = 0.7;
  a->Layer = 2;
  // Assign copies the sector's properties but keeps b's own ID and leaves its vertices and
  // surfaces empty.
  b->Assign(*a);
  EXPECT_EQ(b->Flags, 0x40);
  EXPECT_EQ(b->Ambient, 1.5);
  EXPECT_EQ(b->ExtraLight, 2.5);
  EXPECT_EQ(b->ColorMap, "x.cmp");
  EXPECT_EQ(b->Tint.B, 0.3);
  EXPECT_EQ(b->Sound, "wind.wav");
  EXPECT_EQ(b->Volume, 0.7);
  EXPECT_EQ(b->Layer, 2);
  EXPECT_NE(b->ID, a->ID);
  EXPECT_TRUE(b->vertices.Empty());
  EXPECT_TRUE(b->surfaces.Empty());

  TJKVertex v;
  // Vertex Assign copies only the coordinates; the copy stays detached from any sector.
  v.Assign(*a->vertices[6]);
  EXPECT_EQ(v.x + v.y + v.z, 3.0);
  EXPECT_EQ(v.Sector, nullptr);
}

TEST(Surface, AssignCopiesNonZeroModesAndAlwaysTheRest) {
  TJKLevel lev;
  auto s = lev.NewSector();
  auto src = s->NewSurface();
  auto dst = s->NewSurface();
  dst->AdjoinFlags = 1;
  dst->SurfFlags = 0x41;
  dst->FaceFlags = 2;
  dst->Geo = 6;
  dst->Material = "keep.mat";
  // With the source's modes all zero and its material empty, dst keeps its own adjoin, surface and
  // face flags, geometry mode and material. Light, texture mode, extra light and scales are copied
  // even when zero.
  src->AdjoinFlags = 0;
  src->SurfFlags = 0;
  src->FaceFlags = 0;
  src->Geo = 0;
  src->Material = "";
  src->Light = 0;
  src->Tex = 0;
  src->ExtraLight = 0.25;
  src->UScale = 2.0f;
  src->VScale = 0.5f;
  dst->Assign(*src);
  EXPECT_EQ(dst->AdjoinFlags, 1);
  EXPECT_EQ(dst->SurfFlags, 0x41);
  EXPECT_EQ(dst->FaceFlags, 2);
  EXPECT_EQ(dst->Geo, 6);
  EXPECT_EQ(dst->Material, "keep.mat");
  EXPECT_EQ(dst->Light, 0);
  EXPECT_EQ(dst->Tex, 0);
  EXPECT_EQ(dst->ExtraLight, 0.25);
  EXPECT_EQ(dst->UScale, 2.0f);
  EXPECT_EQ(dst->VScale, 0.5f);

  // Once the source's values are non-zero, they overwrite dst's.
  src->SurfFlags = 8;
  src->Material = "new.mat";
  src->Geo = 5;
  dst->Assign(*src);
  EXPECT_EQ(dst->SurfFlags, 8);
  EXPECT_EQ(dst->Material, "new.mat");
  EXPECT_EQ(dst->Geo, 5);
}

TEST(Surface, FloorWhenNormalIsSteeperThanFortyFiveDegrees) {
  TJKLevel lev;
  auto s = lev.NewSector();
  auto sf = s->NewSurface();
  struct Case {
    double z;
    bool floor;
  };
  // A surface is a floor only when 0.70710678... < normal.z <= 1: exactly cos 45° fails, and so
  // does anything beyond 1. Each case presets the opposite state of bit 1 so the result shows that
  // CheckIfFloor wrote it. For example, z = 0.7072 turns 4 into 5.
  for (Case c :
       {Case{1.0, true}, Case{0.7, false}, Case{0.7072, true}, Case{0.70710678118654752, false},
        Case{1.0000001, false}, Case{-1.0, false}, Case{0.0, false}}) {
    sf->normal.z = c.z;
    sf->SurfFlags = c.floor ? 4 : 5;
    sf->CheckIfFloor();
    EXPECT_EQ(sf->SurfFlags, c.floor ? 5 : 4) << c.z;
  }
}

TEST(Surface, CubeHasInwardNormalsAndOneFloor) {
  TJKLevel lev;
  // The cube's normals point inward: surface 0 up, 1 down, 2 along +y, 5 along -x. Only the one
  // whose normal is straight up gets bit 1.
  TJKSector* s = AddCubeSector(lev, 2, 3, 4, 2);
  ASSERT_EQ(s->surfaces.Count(), 6);
  EXPECT_EQ(s->surfaces[0]->normal.z, 1.0);
  EXPECT_EQ(s->surfaces[1]->normal.z, -1.0);
  EXPECT_EQ(s->surfaces[2]->normal.y, 1.0);
  EXPECT_EQ(s->surfaces[5]->normal.x, -1.0);
  int floors = 0;
  for (TJKSurface* sf : s->surfaces)
    floors += sf->SurfFlags & 1;
  EXPECT_EQ(floors, 1);
  // Surfaces hold the sector's own vertex pointers: corner 2 of surface 0 is the sector's vertex
  // 2, here at x = 4.
  EXPECT_EQ(s->surfaces[0]->GetVertex(2), s->vertices[2]);
  EXPECT_EQ(s->surfaces[0]->GetVertex(2)->x, 4.0);
}

TEST(Surface, SetVXsReplacesTheCornerListAndHandsBackTheOld) {
  TJKLevel lev;
  TJKSector* s = AddCubeSector(lev);
  TJKSurface* sf = s->surfaces[0];
  auto list = std::make_unique<TVertices>();
  list->Add(s->vertices[4]);
  TVertices* raw = list.get();
  // SetVXs gives the replaced list back to the caller. That list does not own its vertices, which
  // stay the sector's.
  auto old = sf->SetVXs(std::move(list));
  EXPECT_EQ(sf->GetVXs(), raw);
  ASSERT_NE(old, nullptr);
  EXPECT_EQ(old->Count(), 4);
  EXPECT_FALSE(old->OwnsObjects());
  // Restores the invariant for the rest of the test (4 corners, 4 texture vertices).
  sf->SetVXs(std::move(old));
  EXPECT_EQ(sf->GetVXs()->Count(), 4);
  // Passing nullptr still hands back the previous list, and leaves the surface with an empty list
  // rather than none.
  EXPECT_NE(sf->SetVXs(nullptr), nullptr);
  EXPECT_NE(sf->GetVXs(), nullptr);
  EXPECT_EQ(sf->GetVXs()->Count(), 0);
}

TEST(Surface, FreeingAnAdjoinedSectorUnlinksItsMirror) {
  TJKLevel lev;
  TJKSector* a = AddCubeSector(lev, 0, 0, 0);
  TJKSector* b = AddCubeSector(lev, 1, 0, 0);
  TJKSurface* sa = a->surfaces[5]; // x = 1 wall of a
  TJKSurface* sb = b->surfaces[4]; // x = 1 wall of b
  sa->Adjoin = sb;
  sb->Adjoin = sa;
  // Deleting b frees its surfaces and clears a's link to b's wall.
  lev.sectors.Delete(1);
  EXPECT_EQ(sa->Adjoin, nullptr);

  // A surface freed on its own does the same.
  TJKSector* c = AddCubeSector(lev, 1, 0, 0);
  c->surfaces[4]->Adjoin = sa;
  sa->Adjoin = c->surfaces[4];
  c->surfaces.Delete(4);
  EXPECT_EQ(sa->Adjoin, nullptr);
}

TEST(Surface, FreeingTheTargetOfAOneSidedAdjoinUnlinksIt) {
  TJKLevel lev;
  TJKSector* a = AddCubeSector(lev, 0, 0, 0);
  TJKSector* b = AddCubeSector(lev, 1, 0, 0);
  TJKSector* c = AddCubeSector(lev, 2, 0, 0);
  a->surfaces[5]->Adjoin = b->surfaces[4]; // one-sided: b's wall adjoins c
  b->surfaces[4]->Adjoin = c->surfaces[4];
  c->surfaces[4]->Adjoin = b->surfaces[4];
  // Freeing b clears both a's one-sided link into b and the link that c holds to b.
  lev.sectors.Delete(1);
  EXPECT_EQ(a->surfaces[5]->Adjoin, nullptr);
  EXPECT_EQ(c->surfaces[4]->Adjoin, nullptr);

  // A surface freed on its own, target of a one-sided link in another sector and in its own.
  c->surfaces[0]->Adjoin = a->surfaces[1];
  a->surfaces[2]->Adjoin = a->surfaces[1];
  // Deleting a single surface clears the links to it, both from another sector and from within its
  // own sector.
  a->surfaces.Delete(1);
  EXPECT_EQ(c->surfaces[0]->Adjoin, nullptr);
  EXPECT_EQ(a->surfaces[1]->Adjoin, nullptr); // formerly surface 2
}

TEST(Surface, OneSidedAndInnerAdjoinsAreSafeToFree) {
  TJKLevel lev;
  TJKSector* a = AddCubeSector(lev, 0, 0, 0);
  TJKSector* b = AddCubeSector(lev, 1, 0, 0);
  TJKSector* c = AddCubeSector(lev, 2, 0, 0);
  // a -> b -> c, one-sided, as a damaged file can give; b freed before a.
  a->surfaces[5]->Adjoin = b->surfaces[4];
  b->surfaces[4]->Adjoin = c->surfaces[4];
  // The exchange puts b first, so Clear frees b while a still points at b's wall.
  lev.sectors.Exchange(0, 1);
  // Two surfaces of one sector linked one way and back.
  c->surfaces[0]->Adjoin = c->surfaces[1];
  c->surfaces[1]->Adjoin = c->surfaces[2];
  c->surfaces[2]->Adjoin = c->surfaces[1];
  lev.Clear(); // the sanitizers check that no freed surface is looked at
  EXPECT_TRUE(lev.sectors.Empty());

  TJKSector* d = AddCubeSector(lev);
  d->surfaces[3]->Adjoin = d->surfaces[0];
  d->surfaces[0]->Adjoin = d->surfaces[3];
  d->surfaces[5]->Adjoin = d->surfaces[4]; // one-sided, the target freed first
  // Deleting d frees a mutual pair and a one-sided link within one sector.
  lev.sectors.Delete(0);
  EXPECT_TRUE(lev.sectors.Empty());
}

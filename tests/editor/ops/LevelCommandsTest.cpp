// Every editing command over the fixtures: the level stays consistent and Undo restores it.

#include "LevelCommandTable.h"

#include "../level/SectorBuilder.h"
#include "editor/ops/AdjoinMerge.h"
#include "editor/ops/BuildExtrude.h"
#include "editor/ops/Cleave.h"
#include "editor/ops/Delete.h"
#include "editor/ops/Doors.h"
#include "editor/ops/Flatten.h"
#include "editor/ops/Frames.h"
#include "editor/ops/ItemCopies.h"
#include "editor/ops/Texturing.h"
#include "editor/ops/Transforms.h"
#include "level/base/Messages.h"
#include "level/geometry/SectorBuild.h"
#include "level/geometry/SectorQueries.h"

namespace mox::test {
namespace {

TJKSector* Sc(TJKLevel& lev, int i) {
  return lev.sectors.GetItem(i);
}
TJKSurface* Sf(TJKLevel& lev, int sc, int sf) {
  return lev.sectors.GetItem(sc)->surfaces.GetItem(sf);
}

TSCMultiSel Sectors(std::initializer_list<int> scs) {
  TSCMultiSel sel;
  for (int sc : scs)
    sel.AddSC(sc);
  return sel;
}

void ExpectPortalCloses(TJKLevel& lev) {
  EXPECT_TRUE(SurfacesMatch(Sf(lev, 0, 5), Sf(lev, 1, 4)));
}

TSFMultiSel Surfaces(int sc, std::initializer_list<int> sfs) {
  TSFMultiSel sel;
  for (int sf : sfs)
    sel.AddSF(sc, sf);
  return sel;
}

// Every sector convex, every adjoined pair a mirror, every thing in a sector that holds it.
void ExpectSoundGeometry(TJKLevel& lev) {
  for (TJKSector* s : lev.sectors) {
    EXPECT_TRUE(IsSectorConvex(s)) << "sector " << s->num;
    for (TJKSurface* f : s->surfaces) {
      if (!f->Adjoin) continue;
      EXPECT_TRUE(SurfacesMatch(f, f->Adjoin)) << "sector " << s->num << " surface " << f->num;
    }
  }
  for (TThing* t : lev.Things) {
    if (!t->Sec) continue;
    EXPECT_TRUE(IsInSector(t->Sec, t->X, t->Y, t->Z)) << "thing " << t->num;
  }
}

void ExpectError(const std::string& text) {
  ASSERT_FALSE(RecordedMessages().boxes.empty());
  EXPECT_EQ(RecordedMessages().boxes.back(), text);
}

const std::vector<TLevelCommand>& Commands() {
  static const std::vector<TLevelCommand> table = {
      // ---- transforms ----
      {"Translate sector with its portal", BuildTwoRoomsWithItems,
       [](TJKLevel& l) {
         TranslateSectors(l, Sectors({0}), 0, {0, 0, 0.5});
       },
       true, ExpectPortalCloses},
      {"Translate surfaces", BuildTwoRoomsWithItems,
       [](TJKLevel& l) {
         TSFMultiSel sel;
         sel.AddSF(0, 0);
         TranslateSurfaces(l, sel, 0, 5, {0.25, 0, 0});
       },
       true, ExpectPortalCloses},
      {"Translate edges", BuildTwoRoomsWithItems,
       [](TJKLevel& l) {
         TEDMultiSel sel;
         sel.AddED(1, 1, 2);
         TranslateEdges(l, sel, 0, 5, 0, {0, 0, 0.25});
       }},
      {"Translate vertices", BuildTwoRoomsWithItems,
       [](TJKLevel& l) {
         TVXMultiSel sel;
         sel.AddVX(1, 6);
         TranslateVertices(l, sel, 0, 0, {0, 0, -0.25});
       }},
      {"Translate things with frames", BuildTwoRoomsWithItems,
       [](TJKLevel& l) {
         TranslateThings(l, TTHMultiSel{}, 0, {1, 0, 0}, true);
       },
       true,
       [](TJKLevel& l) {
         EXPECT_EQ(l.Things.GetItem(0)->Sec, Sc(l, 1));
         EXPECT_EQ(l.Things.GetItem(0)->vals.GetItem(1)->AsString(), "(1.5/.5/.25:0/90/0)");
       }},
      {"Translate frames", BuildTwoRoomsWithItems,
       [](TJKLevel& l) {
         TFRMultiSel sel;
         TranslateFrames(l, sel, 0, 2, {0, 0.5, 0});
         EXPECT_EQ(sel.Count(), 0);
       },
       true,
       [](TJKLevel& l) {
         EXPECT_EQ(l.Things.GetItem(0)->vals.GetItem(2)->AsString(), "(.75/1/.5:0/0/0)");
       }},
      {"Translate lights", BuildTwoRoomsWithItems,
       [](TJKLevel& l) {
         TranslateLights(l, TLTMultiSel{}, 0, {0, 0, 1});
       }},
      {"Rotate sector with its portal", BuildTwoRoomsWithItems,
       [](TJKLevel& l) { RotateSectors(l, TSCMultiSel{}, 0, 2, 30); }, true, ExpectPortalCloses},
      {"Scale both rooms with textures", BuildTwoRoomsWithItems,
       [](TJKLevel& l) {
         ScaleSectors(l, Sectors({0, 1}), 0, true, 2);
       },
       true,
       [](TJKLevel& l) {
         // Every surface, the portal pair included, is divided once.
         for (TJKSector* s : l.sectors)
           for (TJKSurface* f : s->surfaces)
             EXPECT_FLOAT_EQ(f->UScale, 1.0f);
         ExpectPortalCloses(l);
       }},
      {"Scale by zero is refused", BuildTwoRoomsWithItems,
       [](TJKLevel& l) { EXPECT_FALSE(ScaleSectors(l, TSCMultiSel{}, 0, true, 0)); }, false,
       [](TJKLevel&) { ExpectError("Can't scale - the factor must be a number greater than 0"); }},
      {"Flip one adjoined sector", BuildTwoRoomsWithItems,
       [](TJKLevel& l) {
         FlipSectors(l, Sectors({0}), 0, {0.5, 0.5, 0.5});
       },
       true,
       [](TJKLevel& l) {
         EXPECT_EQ(Sf(l, 0, 5)->Adjoin, nullptr);
         EXPECT_EQ(Sf(l, 1, 4)->Adjoin, nullptr);
       }},
      {"Flip both adjoined sectors", BuildTwoRoomsWithItems,
       [](TJKLevel& l) {
         FlipSectors(l, Sectors({0, 1}), 0, {1, 0.5, 0.5});
       },
       true,
       [](TJKLevel& l) {
         EXPECT_EQ(Sf(l, 0, 5)->Adjoin, Sf(l, 1, 4));
         ExpectPortalCloses(l);
       }},
      {"Flip things", BuildTwoRoomsWithItems,
       [](TJKLevel& l) {
         TTHMultiSel sel;
         sel.AddTH(0);
         FlipThings(l, sel, 1, {0, 1, 0});
       }},
      {"Flip surfaces", BuildTwoRoomsWithItems,
       [](TJKLevel& l) {
         TSFMultiSel sel;
         sel.AddSF(0, 0);
         sel.AddSF(1, 2);
         FlipSurfaces(l, sel);
       }},
      // ---- adjoin ----
      {"Adjoin surface", BuildUnlinkedRooms,
       [](TJKLevel& l) { EXPECT_TRUE(AdjoinSurface(Sf(l, 1, 4))); }, true,
       [](TJKLevel& l) { EXPECT_EQ(Sf(l, 1, 4)->Adjoin, Sf(l, 0, 5)); }},
      {"Adjoin an adjoined surface is refused", BuildTwoRoomsWithItems,
       [](TJKLevel& l) { EXPECT_FALSE(AdjoinSurface(Sf(l, 0, 5))); }, false},
      {"Unadjoin surface", BuildTwoRoomsWithItems,
       [](TJKLevel& l) { EXPECT_TRUE(UnadjoinSurface(Sf(l, 0, 5))); }},
      {"Adjoin sectors", BuildUnlinkedRooms,
       [](TJKLevel& l) { EXPECT_TRUE(AdjoinSectors(Sc(l, 0), Sc(l, 1))); }},
      {"Unadjoin sectors", BuildTwoRoomsWithItems,
       [](TJKLevel& l) { EXPECT_TRUE(UnadjoinSectors(Sc(l, 1), Sc(l, 0))); }},
      // ---- merge ----
      {"Merge surfaces", BuildSplitFloorBox,
       [](TJKLevel& l) { EXPECT_NE(MergeSurfaces(Sf(l, 0, 0), Sf(l, 0, 1)), nullptr); }, true,
       [](TJKLevel& l) {
         EXPECT_EQ(Sc(l, 0)->surfaces.Count(), 6);
         EXPECT_EQ(Sf(l, 0, 0)->VertexCount(), 6);
       }},
      {"Merge adjoined surfaces with their partners", BuildSplitFloorOverSplitCeiling,
       [](TJKLevel& l) { EXPECT_NE(MergeSurfaces(Sf(l, 0, 0), Sf(l, 0, 1)), nullptr); }, true,
       [](TJKLevel& l) {
         TJKSurface* floor = Sf(l, 0, 0);
         ASSERT_NE(floor->Adjoin, nullptr);
         EXPECT_EQ(floor->Adjoin->Adjoin, floor);
         EXPECT_EQ(Sc(l, 1)->surfaces.Count(), 6);
         EXPECT_TRUE(SurfacesMatch(floor, floor->Adjoin));
       }},
      {"Merge at edge", BuildSplitFloorBox,
       [](TJKLevel& l) {
         int ia = 0, ib = 0;
         ASSERT_TRUE(FindCommonEdge(Sf(l, 0, 0), Sf(l, 0, 1), ia, ib));
         EXPECT_TRUE(MergeAtEdge(Sf(l, 0, 0), ia));
       }},
      {"Merge stacked sectors", BuildStackedCubes,
       [](TJKLevel& l) { EXPECT_EQ(MergeSectors(Sc(l, 0), Sc(l, 1)), Sc(l, 0)); }, true,
       [](TJKLevel& l) {
         ASSERT_EQ(l.sectors.Count(), 2);
         EXPECT_EQ(Sc(l, 0)->surfaces.Count(), 10);
         // The wall to the third cube moved over with its adjoin.
         EXPECT_EQ(Sf(l, 1, 4)->Adjoin->sector, Sc(l, 0));
         EXPECT_EQ(Sc(l, 0)->vertices.Count(), 12);
         EXPECT_EQ(l.Things.GetItem(0)->Sec, Sc(l, 0));
       }},
      {"Merge unadjoined sectors is refused", BuildUnlinkedRooms,
       [](TJKLevel& l) { EXPECT_EQ(MergeSectors(Sc(l, 0), Sc(l, 1)), nullptr); }, false},
      // ---- delete ----
      {"Delete sector", BuildTwoRoomsWithItems, [](TJKLevel& l) { DeleteSector(l, 0); }, true,
       [](TJKLevel& l) {
         ASSERT_EQ(l.sectors.Count(), 1);
         EXPECT_EQ(Sf(l, 0, 4)->Adjoin, nullptr);
         EXPECT_EQ(Sf(l, 0, 4)->Geo, 4);
         EXPECT_EQ(l.Things.GetItem(0)->Sec, nullptr);
         EXPECT_EQ(l.Cogs.GetItem(0)->vals.GetItem(1)->obj, nullptr);
       }},
      {"Delete surface", BuildTwoRoomsWithItems, [](TJKLevel& l) { DeleteSurface(l, 0, 5); }, true,
       [](TJKLevel& l) {
         EXPECT_EQ(Sc(l, 0)->surfaces.Count(), 5);
         EXPECT_EQ(Sf(l, 1, 4)->Adjoin, nullptr);
       }},
      {"Delete thing", BuildTwoRoomsWithItems, [](TJKLevel& l) { DeleteThing(l, 0); }, true,
       [](TJKLevel& l) { EXPECT_EQ(l.Cogs.GetItem(0)->vals.GetItem(2)->obj, nullptr); }},
      {"Delete light", BuildTwoRoomsWithItems, [](TJKLevel& l) { DeleteLight(l, 0); }},
      {"Delete vertex on a straight edge", BuildBoxWithEdgeVertex,
       [](TJKLevel& l) { EXPECT_TRUE(DeleteVertex(Sc(l, 0), 8)); }, true,
       [](TJKLevel& l) {
         EXPECT_EQ(Sc(l, 0)->vertices.Count(), 8);
         for (TJKSurface* f : Sc(l, 0)->surfaces)
           EXPECT_EQ(f->VertexCount(), 4);
       }},
      {"Delete a cube corner is refused", BuildTwoRoomsWithItems,
       [](TJKLevel& l) { EXPECT_FALSE(DeleteVertex(Sc(l, 0), 0)); }, false,
       [](TJKLevel&) { ExpectError("More than two surfaces use this vertex"); }},
      // ---- build, extrude, flatten ----
      {"Extrude a floor", BuildTwoRoomsWithItems,
       [](TJKLevel& l) { ExtrudeSurface(Sf(l, 0, 0), 1); }, true,
       [](TJKLevel& l) {
         ASSERT_EQ(l.sectors.Count(), 3);
         TJKSector* x = Sc(l, 2);
         EXPECT_EQ(x->surfaces.Count(), 6);
         EXPECT_EQ(x->vertices.Count(), 8);
         EXPECT_EQ(Sf(l, 0, 0)->Adjoin, x->surfaces[0]);
         EXPECT_EQ(Sf(l, 0, 0)->Geo, 0);
         EXPECT_EQ(x->surfaces[1]->GetVertex(0)->z, -1.0);
         ExpectSoundGeometry(l);
       }},
      {"Extrude an adjoined surface does nothing", BuildTwoRoomsWithItems,
       [](TJKLevel& l) { ExtrudeSurface(Sf(l, 0, 5), 1); }, false},
      {"Build a sector of all a room's surfaces", BuildTwoRoomsWithItems,
       [](TJKLevel& l) {
         EXPECT_NE(SurfacesToSector(l, Surfaces(0, {0, 1, 2, 3, 4, 5})), nullptr);
       },
       true,
       [](TJKLevel& l) {
         ASSERT_EQ(l.sectors.Count(), 2);
         EXPECT_EQ(Sc(l, 1)->surfaces.Count(), 6);
         EXPECT_EQ(Sf(l, 0, 4)->Adjoin->sector, Sc(l, 1));
         EXPECT_EQ(l.Things.GetItem(0)->Sec, Sc(l, 1));
         ExpectSoundGeometry(l);
       }},
      {"Build a sector of some surfaces", BuildTwoRoomsWithItems,
       [](TJKLevel& l) {
         EXPECT_NE(SurfacesToSector(l, Surfaces(0, {5, 0, 1, 2})), nullptr);
       },
       true,
       [](TJKLevel& l) {
         ASSERT_EQ(l.sectors.Count(), 3);
         EXPECT_EQ(Sc(l, 0)->surfaces.Count(), 2);
         EXPECT_EQ(Sc(l, 0)->vertices.Count(), 6);
         EXPECT_EQ(Sc(l, 2)->surfaces.Count(), 4);
         EXPECT_EQ(Sc(l, 2)->surfaces[0]->Adjoin, Sf(l, 1, 4));
       }},
      {"Build a sector of three surfaces is refused", BuildTwoRoomsWithItems,
       [](TJKLevel& l) {
         EXPECT_EQ(SurfacesToSector(l, Surfaces(0, {0, 1, 2})), nullptr);
       },
       false},
      {"Build a sector of two sectors' surfaces is refused", BuildTwoRoomsWithItems,
       [](TJKLevel& l) {
         TSFMultiSel sel = Surfaces(0, {0, 1, 2});
         sel.AddSF(1, 0);
         EXPECT_EQ(SurfacesToSector(l, sel), nullptr);
       },
       false},
      {"Build a surface of vertices", BuildTwoRoomsWithItems,
       [](TJKLevel& l) {
         TVXMultiSel sel;
         for (int vx : {0, 2, 1})
           sel.AddVX(0, vx);
         TJKSurface* f = VerticesToSurface(l, sel);
         ASSERT_NE(f, nullptr);
         EXPECT_EQ(f->GetVertex(1), Sc(l, 0)->vertices[2]);
         EXPECT_DOUBLE_EQ(f->normal.z, -1.0); // picked clockwise seen from above
       }},
      {"Flatten a floor",
       [](TJKLevel& l) {
         BuildBoxWithRaisedFloorCorner(l);
         for (TJKSurface* f : Sc(l, 0)->surfaces)
           f->ReCalc();
       },
       [](TJKLevel& l) { EXPECT_TRUE(FlattenSurface(Sf(l, 0, 0))); }, true,
       [](TJKLevel& l) {
         const TJKSurface* floor = Sf(l, 0, 0);
         for (int i = 0; i < floor->VertexCount(); ++i)
           EXPECT_NEAR(DotProduct(floor->normal, floor->GetVertex(i)->AsVector()), floor->CalcD(),
                       0.001);
       }},
      // ---- cleave ----
      {"Cleave a cube through its middle", BuildCube,
       [](TJKLevel& l) {
         CleaveSector(Sc(l, 0), {0, 0, 1}, {1, 1, 1});
       },
       true,
       [](TJKLevel& l) {
         ASSERT_EQ(l.sectors.Count(), 2);
         EXPECT_EQ(Sc(l, 0)->surfaces.Count(), 6);
         EXPECT_EQ(Sc(l, 1)->surfaces.Count(), 6);
         ExpectSoundGeometry(l);
       }},
      {"Cleave through a cube's edge changes nothing", BuildCube,
       [](TJKLevel& l) {
         CleaveSector(Sc(l, 0), {1, 1, 0}, {0, 0, 0});
       },
       false},
      {"Cleave a room across its portal", BuildTwoRoomsWithItems,
       [](TJKLevel& l) {
         CleaveSector(Sc(l, 0), {0, 0, 1}, {0, 0, 0.5});
       },
       true,
       [](TJKLevel& l) {
         ASSERT_EQ(l.sectors.Count(), 3);
         // Room 1's portal is in two halves, each linked to a half of room 0's wall.
         int portals = 0;
         for (TJKSurface* f : Sc(l, 1)->surfaces)
           if (f->Adjoin) ++portals;
         EXPECT_EQ(portals, 2);
         ExpectSoundGeometry(l);
       }},
      {"Cleave a room with its thing behind the plane", BuildTwoRoomsWithItems,
       [](TJKLevel& l) {
         CleaveSector(Sc(l, 0), {1, 0, 0}, {0.75, 0, 0});
       },
       true,
       [](TJKLevel& l) {
         // The part in front (x > 0.75) stays, with the whole portal wall.
         EXPECT_EQ(Sf(l, 1, 4)->Adjoin->sector, Sc(l, 0));
         EXPECT_EQ(l.Things.GetItem(0)->Sec, Sc(l, 2));
         ExpectSoundGeometry(l);
       }},
      {"Cleave a portal surface", BuildTwoRoomsWithItems,
       [](TJKLevel& l) {
         EXPECT_TRUE(CleaveSurface(Sf(l, 0, 5), {0, 1, 0}, {0, 0.5, 0}));
       },
       true,
       [](TJKLevel& l) {
         EXPECT_EQ(Sc(l, 0)->surfaces.Count(), 7);
         EXPECT_EQ(Sc(l, 1)->surfaces.Count(), 7);
         // The floor and ceiling of both rooms took the cut points: no corner on an edge.
         EXPECT_EQ(Sf(l, 0, 0)->VertexCount(), 5);
         EXPECT_EQ(Sf(l, 1, 1)->VertexCount(), 5);
         ExpectSoundGeometry(l);
       }},
      {"Cleave an edge", BuildCube,
       [](TJKLevel& l) {
         CleaveEdge(Sf(l, 0, 0), 0, {1, 0, 0}, {1, 0, 0});
       },
       true,
       [](TJKLevel& l) {
         EXPECT_EQ(Sf(l, 0, 0)->VertexCount(), 5);
         EXPECT_EQ(Sf(l, 0, 2)->VertexCount(), 5);
         EXPECT_EQ(Sc(l, 0)->vertices.Count(), 9);
       }},
      {"Cleave an edge that the plane misses does nothing", BuildCube,
       [](TJKLevel& l) {
         CleaveEdge(Sf(l, 0, 0), 0, {0, 0, 1}, {0, 0, 1});
       },
       false},
      // ---- texturing ----
      {"Scale a texture", BuildTwoRoomsWithItems,
       [](TJKLevel& l) { ScaleSurfaceTexture(Sf(l, 0, 0), 2); }, true,
       [](TJKLevel& l) { EXPECT_FLOAT_EQ(Sf(l, 0, 0)->UScale, 4.0f); }},
      {"Shift a texture", BuildTwoRoomsWithItems,
       [](TJKLevel& l) { ShiftSurfaceTexture(Sf(l, 0, 5), 0.5, -0.5); }},
      {"Rotate a texture about a corner", BuildTwoRoomsWithItems,
       [](TJKLevel& l) { RotateSurfaceTexture(Sf(l, 1, 2), 1, 30); }},
      {"Straighten a texture to an edge", BuildTwoRoomsWithItems,
       [](TJKLevel& l) { StraightenSurfaceTexture(Sf(l, 1, 3), 2, true, true, true); }},
      {"Stitch a floor onto its neighbour", BuildTwoRoomsWithItems,
       [](TJKLevel& l) { StitchSurfaces(Sf(l, 0, 0), Sf(l, 1, 0)); }, true,
       [](TJKLevel& l) { EXPECT_EQ(Sf(l, 1, 0)->Material, Sf(l, 0, 0)->Material); }},
      // ---- copies, frames and doors ----
      {"Copy a light", BuildTwoRoomsWithItems,
       [](TJKLevel& l) {
         TLTMultiSel sel;
         sel.AddLT(0);
         EXPECT_EQ(CopyLightsBy(l, sel, {0, 1, 0}), 1);
       }},
      {"Copy a thing into the next room", BuildTwoRoomsWithItems,
       [](TJKLevel& l) {
         TTHMultiSel sel;
         sel.AddTH(0);
         EXPECT_EQ(CopyThingsBy(l, sel, {1, 0, 0}), 1);
       },
       true, [](TJKLevel& l) { EXPECT_EQ(l.Things.GetItem(1)->Sec, Sc(l, 1)); }},
      {"Copy both rooms", BuildTwoRoomsWithItems,
       [](TJKLevel& l) {
         EXPECT_EQ(CopySectorsBy(l, Sectors({0, 1}), {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1},
                                 {0, 0, 5}),
                   2);
       },
       true,
       [](TJKLevel& l) {
         EXPECT_EQ(Sf(l, 2, 5)->Adjoin, Sf(l, 3, 4));
         ExpectSoundGeometry(l);
       }},
      {"Add a frame", BuildTwoRoomsWithItems,
       [](TJKLevel& l) {
         EXPECT_EQ(AddFrame(*l.Things.GetItem(0), 1, {0.5, 0.5, 0.75}), 3);
       },
       true, [](TJKLevel& l) { EXPECT_EQ(l.Things.GetItem(0)->vals.GetItem(0)->AsString(), "3"); }},
      {"Delete a frame", BuildTwoRoomsWithItems,
       [](TJKLevel& l) { EXPECT_TRUE(DeleteFrame(*l.Things.GetItem(0), 2)); }},
      {"Make a door",
       [](TJKLevel& l) {
         BuildTwoRoomsWithItems(l);
         l.Things.GetItem(0)->BBox = TBox{0, 0, 0, 0, -0.25f, 0.25f};
       },
       [](TJKLevel& l) { MakeDoor(l, 0); }, true,
       [](TJKLevel& l) {
         EXPECT_EQ(l.Things.GetItem(0)->Nframes(), 2);
         EXPECT_EQ(l.Cogs.Count(), 2);
       }},
  };
  return table;
}

TEST_P(TLevelCommandTableTest, KeepsTheLevelConsistentAndUndoes) {
  RunCommand(GetParam());
}

INSTANTIATE_TEST_SUITE_P(Ops, TLevelCommandTableTest, ::testing::ValuesIn(Commands()),
                         CommandTestName);

} // namespace
} // namespace mox::test

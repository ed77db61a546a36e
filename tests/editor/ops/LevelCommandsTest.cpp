// Every editing command over the fixtures: the level stays consistent and Undo restores it.

#include "LevelCommandTable.h"

#include "../level/GameShapedLevel.h"
#include "../level/SectorBuilder.h"
#include "editor/ops/AdjoinMerge.h"
#include "editor/ops/BuildExtrude.h"
#include "editor/ops/Cleave.h"
#include "editor/ops/ClipboardBlocks.h"
#include "editor/ops/Delete.h"
#include "editor/ops/Doors.h"
#include "editor/ops/Flatten.h"
#include "editor/ops/Frames.h"
#include "editor/ops/ItemCopies.h"
#include "editor/ops/Texturing.h"
#include "editor/ops/Transforms.h"
#include "editor/undo/Undo.h"
#include "level/base/Messages.h"
#include "level/geometry/SectorBuild.h"
#include "level/geometry/SectorQueries.h"
#include "level/geometry/TextureMapping.h"

#include <limits>

namespace mox::test {
namespace {

// Sector by index in the level's list.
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

// In the two-room fixtures room 0's surface 5 and room 1's surface 4 form the portal, so this
// checks it still closes after a command.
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

// Compares only the last message box, so earlier boxes from the same command do not matter; with
// no box the test stops here.
void ExpectError(const std::string& text) {
  ASSERT_FALSE(RecordedMessages().boxes.empty());
  EXPECT_EQ(RecordedMessages().boxes.back(), text);
}

// The same refusal text is expected from cleaving a sector, a surface or an edge, from splitting a
// surface and from inserting an edge point.
constexpr const char* kCleaveLimit = "Can't cleave - resulting surface is >24 vertices";

bool Mirrored(const TJKSurface* f) {
  return (f->SurfFlags & kSurfTexMirrored) != 0;
}

// A 2 × 2 × 1 box whose floor is three pieces: surface 0 the half y < 1 (with the corner (1, 1)
// on its far edge), surface 1 the quarter x < 1, y > 1 and surface 2 the quarter x > 1, y > 1.
void BuildThreePieceFloorBox(TJKLevel& lev) {
  // Points 0–7 lie on the floor and 8–11 on the ceiling; faces 0–2 are the floor pieces, 3 the
  // ceiling and 4–7 the walls. Merging faces 1 and 2 along the edge 3–6 gives 4, 3, 2, 5, 6, 7:
  // six corners. Merging 0 and 1 gives (0,0), (2,0), (2,1), (1,1), (1,2), (0,2), (0,1), an L that
  // bends inwards at (1,1).
  moxtest::AddPolySector(lev,
                         {{0, 0, 0},
                          {2, 0, 0},
                          {2, 1, 0},
                          {1, 1, 0},
                          {0, 1, 0},
                          {2, 2, 0},
                          {1, 2, 0},
                          {0, 2, 0},
                          {0, 0, 1},
                          {2, 0, 1},
                          {2, 2, 1},
                          {0, 2, 1}},
                         {{0, 1, 2, 3, 4},
                          {4, 3, 6, 7},
                          {3, 2, 5, 6},
                          {8, 11, 10, 9},
                          {0, 8, 9, 1},
                          {1, 9, 10, 5, 2},
                          {5, 10, 11, 7, 6},
                          {7, 11, 8, 0, 4}});
}

// A room of 24 wall corners, its floor and ceiling at the corner limit.
void BuildRoundRoom24(TJKLevel& lev) {
  // The round room's floor and ceiling each have exactly kMaxSurfaceVertices corners, so any step
  // that adds one corner to them goes over.
  mox::testing::AddRoundRoom(lev, kMaxSurfaceVertices);
}

// A cube of edge 1e37, which the files hold, whose texture coordinates are all 0: a texture
// worked out anew from its corners lies beyond what a single holds.
void BuildHugeCube(TJKLevel& lev) {
  // Every texture coordinate is then set to 0, so a check that they are all still 0 shows which
  // steps kept the coordinates and which worked them out anew.
  TJKSector* s = AddCubeSector(lev, 0, 0, 0, 1e37);
  for (TJKSurface* f : s->surfaces)
    for (TTXVertex* t : *f->TXVertices)
      t->u = t->v = 0.0f;
}

// Every corner of the level has the texture coordinates (u, v).
void ExpectEveryCornerAt(const TJKLevel& lev, float u, float v) {
  // Exact equality: a kept coordinate is the stored 0, not a recalculated value.
  for (const TJKSector* s : lev.sectors)
    for (const TJKSurface* f : s->surfaces)
      for (const TTXVertex* t : *f->TXVertices) {
        EXPECT_EQ(t->u, u);
        EXPECT_EQ(t->v, v);
      }
}

// The block of the first sector of a scratch level built by `build` and then changed by
// `damage`, as copied to the clipboard.
std::vector<uint8_t> ScratchBlock(const std::function<void(TJKLevel&)>& build,
                                  const std::function<void(TJKSector*)>& damage) {
  // The block comes from a separate level, so damaging its sector leaves the level under test
  // untouched; the damaged sector is encoded as it is and the refusal falls to the decoder.
  TJKLevel scratch;
  build(scratch);
  damage(scratch.sectors.GetItem(0));
  TSCMultiSel one;
  one.AddSC(0);
  return EncodeSectors(scratch, one, {0, 0, 0});
}

// Pastes a block at a point as the paste command does: decoded (a damaged block raises), built,
// recorded as created and adjoined among the pasted sectors.
void PasteBlock(TJKLevel& l, const std::vector<uint8_t>& block, const TVector& at) {
  // Decoding comes first, so a damaged block throws before any sector is added to l.
  const std::vector<TSectorEntry> entries = DecodeSectors(block.data(), block.size());
  // Index of the first pasted sector; every sector from there on is new.
  const int first = BuildPastedSectors(l, entries, at);
  for (int i = first; i < l.sectors.Count(); ++i) {
    // Each pasted sector is recorded as created, so Undo removes it; adjoins are sought only from
    // index first on, so copies link among themselves and not to the originals.
    SaveUndoForSector(l.sectors.GetItem(i), ucCreated, uwAll);
    for (TJKSurface* f : l.sectors.GetItem(i)->surfaces)
      AdjoinSurfaceFrom(f, first);
  }
}

// A refused paste: the block is damaged and nothing is built.
TLevelCommand RefusedPaste(const char* name, const std::function<void(TJKSector*)>& damage) {
  // The command must throw EMoxError and leave the cube alone, so the entry is given false like
  // the other refused entries of the table.
  return {name, BuildCube,
          [damage](TJKLevel& l) {
            // The damaged block is built from its own scratch cube on each run, then pasted at (5,
            // 5, 5).
            const std::vector<uint8_t> block = ScratchBlock(BuildCube, damage);
            EXPECT_THROW(PasteBlock(l, block, {5, 5, 5}), EMoxError);
          },
          false};
}

const std::vector<TLevelCommand>& Commands() {
  // Built once on first call; both the test instantiation and the names come from this table.
  static const std::vector<TLevelCommand> table = {
      // ---- transforms ----
      {"Translate sector with its portal", BuildTwoRoomsWithItems,
       [](TJKLevel& l) {
         // Room 0 moves 0.25 along y; the after-check is that its portal still matches room 1's.
         TranslateSectors(l, Sectors({0}), 0, {0, 0.25, 0});
       },
       true, ExpectPortalCloses},
      {"Translate surfaces", BuildTwoRoomsWithItems,
       [](TJKLevel& l) {
         TSFMultiSel sel;
         sel.AddSF(0, 0);
         // Surface 0 of room 0 is selected while surface 5, the portal, is current; both move.
         TranslateSurfaces(l, sel, 0, 5, {0.25, 0, 0});
       },
       true, ExpectPortalCloses},
      {"Translate edges", BuildTwoRoomsWithItems,
       [](TJKLevel& l) {
         // Room 1's two vertical edges at x = 2 (one selected, one current) move outwards.
         TEDMultiSel sel;
         // The selected edge is sector 1, surface 3, edge 1; the current one is sector 1, surface
         // 5, edge 0. Their vertex 6 starts at x = 2 and should end at 2 + 0.25 = 2.25.
         sel.AddED(1, 3, 1);
         TranslateEdges(l, sel, 1, 5, 0, {0.25, 0, 0});
       },
       true, [](TJKLevel& l) { EXPECT_EQ(Sc(l, 1)->vertices[6]->x, 2.25); }},
      {"Translate vertices", BuildBoxWithEdgeVertex,
       [](TJKLevel& l) {
         // The corner in line on the floor's edge, current and selected, moves once along it.
         TVXMultiSel sel;
         // Vertex 8 starts at x = 0.5; moved once it ends at 0.75, moved twice it would be 1.0.
         sel.AddVX(0, 8);
         TranslateVertices(l, sel, 0, 8, {0.25, 0, 0});
       },
       true, [](TJKLevel& l) { EXPECT_EQ(Sc(l, 0)->vertices[8]->x, 0.75); }},
      {"Translate things with frames", BuildTwoRoomsWithItems,
       [](TJKLevel& l) {
         // With frames, the thing moves 1 along x from room 0 into room 1 and its first frame
         // (.5/.5/.25) becomes (1.5/.5/.25).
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
         // Only the current frame, value 2 of thing 0, moves 0.5 along y: (.75/.5/.5) becomes
         // (.75/1/.5); the selection stays empty.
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
         // Both rooms are doubled with their textures. The texture-scaling case shows room 0's
         // floor starting at UScale 2, which the factor 2 brings to 1.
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
         // Only room 0 is mirrored, so its portal no longer meets room 1's and both sides lose
         // their adjoin.
         FlipSectors(l, Sectors({0}), 0, {0.5, 0.5, 0.5});
       },
       true,
       [](TJKLevel& l) {
         EXPECT_EQ(Sf(l, 0, 5)->Adjoin, nullptr);
         EXPECT_EQ(Sf(l, 1, 4)->Adjoin, nullptr);
       }},
      {"Flip both adjoined sectors with their thing", BuildTwoRoomsWithItems,
       [](TJKLevel& l) {
         // Both rooms and the thing are mirrored across x = 1, the wall they share, so the portal
         // stays linked and closed and the thing stays in a room.
         FlipSectors(l, Sectors({0, 1}), 0, {1, 0.5, 0.5});
         TTHMultiSel sel;
         sel.AddTH(0);
         FlipThings(l, sel, 0, {1, 0.5, 0.5});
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
         FlipThings(l, sel, 1, {0, 0.4, 0});
       }},
      WithResultProblems({"Flip surfaces", BuildTwoRoomsWithItems,
                          [](TJKLevel& l) {
                            // A flipped surface faces out of its sector; WithResultProblems lists
                            // the problems the level is then expected to report.
                            TSFMultiSel sel;
                            sel.AddSF(0, 0);
                            sel.AddSF(1, 2);
                            FlipSurfaces(l, sel);
                          }},
                         {"sector 0 surface 0 faces out of its sector",
                          "sector 1 surface 2 faces out of its sector",
                          "thing 0 is not inside its sector"}),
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
         // The two floor halves become one surface of six corners, leaving six surfaces.
         EXPECT_EQ(Sc(l, 0)->surfaces.Count(), 6);
         EXPECT_EQ(Sf(l, 0, 0)->VertexCount(), 6);
       }},
      {"Merge adjoined surfaces with their partners", BuildSplitFloorOverSplitCeiling,
       [](TJKLevel& l) { EXPECT_NE(MergeSurfaces(Sf(l, 0, 0), Sf(l, 0, 1)), nullptr); }, true,
       [](TJKLevel& l) {
         // The partner ceiling halves are merged as well, so the merged floor keeps a single
         // adjoin that points back to it.
         TJKSurface* floor = Sf(l, 0, 0);
         ASSERT_NE(floor->Adjoin, nullptr);
         EXPECT_EQ(floor->Adjoin->Adjoin, floor);
         EXPECT_EQ(Sc(l, 1)->surfaces.Count(), 6);
         EXPECT_TRUE(SurfacesMatch(floor, floor->Adjoin));
       }},
      {"Merge at edge", BuildSplitFloorBox,
       [](TJKLevel& l) {
         // The common edge's index in the first surface is what MergeAtEdge takes.
         int ia = 0, ib = 0;
         ASSERT_TRUE(FindCommonEdge(Sf(l, 0, 0), Sf(l, 0, 1), ia, ib));
         EXPECT_TRUE(MergeAtEdge(Sf(l, 0, 0), ia));
       }},
      {"Merge stacked sectors", BuildStackedCubes,
       [](TJKLevel& l) { EXPECT_EQ(MergeSectors(Sc(l, 0), Sc(l, 1)), Sc(l, 0)); }, true,
       [](TJKLevel& l) {
         // Two cubes become one: 6 + 6 − 2 portal faces = 10 surfaces and 8 + 8 − 4 shared = 12
         // vertices; the third cube stays as sector 1 and the thing moves to the merged sector.
         ASSERT_EQ(l.sectors.Count(), 2);
         EXPECT_EQ(Sc(l, 0)->surfaces.Count(), 10);
         // The wall to the third cube moved over with its adjoin.
         EXPECT_EQ(Sf(l, 1, 4)->Adjoin->sector, Sc(l, 0));
         EXPECT_EQ(Sc(l, 0)->vertices.Count(), 12);
         EXPECT_EQ(l.Things.GetItem(0)->Sec, Sc(l, 0));
       }},
      {"Merge unadjoined sectors is refused", BuildUnlinkedRooms,
       [](TJKLevel& l) { EXPECT_EQ(MergeSectors(Sc(l, 0), Sc(l, 1)), nullptr); }, false},
      {"Merge two floor quarters", BuildThreePieceFloorBox,
       [](TJKLevel& l) { EXPECT_EQ(MergeSurfaces(Sf(l, 0, 1), Sf(l, 0, 2)), Sf(l, 0, 1)); }, true,
       [](TJKLevel& l) { EXPECT_EQ(Sf(l, 0, 1)->VertexCount(), 6); }},
      {"Merge an L-shaped floor is refused", BuildThreePieceFloorBox,
       [](TJKLevel& l) { EXPECT_EQ(MergeSurfaces(Sf(l, 0, 0), Sf(l, 0, 1)), nullptr); }, false,
       [](TJKLevel&) { ExpectError("Can't merge surfaces - resulting surface is not convex"); }},
      {"Merge a floor and a wall is refused", BuildCube,
       [](TJKLevel& l) {
         // Every surface of the cube is tried against the floor; none shares its plane, so none
         // merges and the last box names planarity.
         int merged = 0;
         for (TJKSurface* f : Sc(l, 0)->surfaces)
           if (f != Sf(l, 0, 0) && MergeSurfaces(Sf(l, 0, 0), f)) ++merged;
         EXPECT_EQ(merged, 0);
       },
       false,
       [](TJKLevel&) { ExpectError("Can't merge surfaces - resulting surface is not planar"); }},
      {"Merge every pair of a box's surfaces is refused", BuildCube,
       [](TJKLevel& l) {
         // All 30 ordered pairs of the cube's six surfaces are tried and each is refused.
         TJKSector* s = Sc(l, 0);
         for (int i = 0; i < s->surfaces.Count(); ++i)
           for (int j = 0; j < s->surfaces.Count(); ++j)
             if (i != j) {
               EXPECT_EQ(MergeSurfaces(s->surfaces[i], s->surfaces[j]), nullptr);
             }
       },
       false},
      // ---- delete ----
      {"Delete sector", BuildTwoRoomsWithItems, [](TJKLevel& l) { DeleteSector(l, 0); }, true,
       [](TJKLevel& l) {
         // Room 1 becomes sector 0; its portal wall loses the adjoin, and the thing and COG value
         // that named room 0 are cleared.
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
         // Vertex 8 lay on a straight edge; after it goes, 9 vertices become 8 and each surface is
         // back to 4 corners.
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
         // The new sector gets 6 surfaces and 8 vertices; its surface 0 is linked to the floor,
         // and its surface 1 lies at z = 0 − 1 = −1.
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
         // All six surfaces move to a new sector: room 0 disappears, room 1 becomes sector 0 and
         // the new one sector 1, with the portal and the thing moved over.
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
         // The selection's first surface, the portal 5, becomes the new sector's surface 0; room 0
         // keeps its other 2 surfaces and the 6 vertices they use.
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
         // Three surfaces cannot close a sector, so nothing is built.
         EXPECT_EQ(SurfacesToSector(l, Surfaces(0, {0, 1, 2})), nullptr);
       },
       false},
      {"Build a sector of two sectors' surfaces is refused", BuildTwoRoomsWithItems,
       [](TJKLevel& l) {
         // A selection from two sectors is refused.
         TSFMultiSel sel = Surfaces(0, {0, 1, 2});
         sel.AddSF(1, 0);
         EXPECT_EQ(SurfacesToSector(l, sel), nullptr);
       },
       false},
      WithResultProblems(
          {"Build a surface of vertices", BuildTwoRoomsWithItems,
           [](TJKLevel& l) {
             // The vertices are picked in the order 0, 2, 1, and the new surface keeps that order.
             TVXMultiSel sel;
             for (int vx : {0, 2, 1})
               sel.AddVX(0, vx);
             TJKSurface* f = VerticesToSurface(l, sel);
             ASSERT_NE(f, nullptr);
             EXPECT_EQ(f->GetVertex(1), Sc(l, 0)->vertices[2]);
             EXPECT_DOUBLE_EQ(f->normal.z, -1.0); // picked clockwise seen from above
           }},
          {"sector 0 surface 6 faces out of its sector", "thing 0 is not inside its sector"}),
      WithBrokenFixture({"Flatten a floor",
                         [](TJKLevel& l) {
                           // The fixture's floor has a raised corner; the surfaces are
                           // recalculated so each normal matches its corners before flattening.
                           BuildBoxWithRaisedFloorCorner(l);
                           for (TJKSurface* f : Sc(l, 0)->surfaces)
                             f->ReCalc();
                         },
                         [](TJKLevel& l) { EXPECT_TRUE(FlattenSurface(Sf(l, 0, 0))); }, true,
                         [](TJKLevel& l) {
                           const TJKSurface* floor = Sf(l, 0, 0);
                           for (int i = 0; i < floor->VertexCount(); ++i)
                             EXPECT_NEAR(DotProduct(floor->normal, floor->GetVertex(i)->AsVector()),
                                         floor->CalcD(), 0.001);
                         }}),
      {"Extrude by a depth that is not positive is refused", BuildCube,
       [](TJKLevel& l) {
         // A depth of −1 and of 0 are both refused.
         for (double d : {-1.0, 0.0})
           EXPECT_FALSE(ExtrudeSurface(Sf(l, 0, 0), d));
       },
       false},
      // ---- cleave ----
      {"Cleave a cube through its middle", BuildCube,
       [](TJKLevel& l) {
         // The plane z = 1 through the middle of the 2 × 2 × 2 cube gives two boxes of six
         // surfaces each.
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
         // The plane with normal (1, 1, 0) through the origin only touches the vertical edge x = y
         // = 0, so every other corner lies on one side and nothing is split.
         CleaveSector(Sc(l, 0), {1, 1, 0}, {0, 0, 0});
       },
       false},
      {"Cleave a room across its portal", BuildTwoRoomsWithItems,
       [](TJKLevel& l) {
         // Room 0 is cut at z = 0.5, so its portal wall is cut too and room 1's portal is split to
         // match.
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
         // The thing at x = 0.5 is behind the plane x = 0.75, so it moves to the new sector 2.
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
         // Cutting the portal wall at y = 0.5 gives both rooms a seventh surface, and the floors
         // and ceilings that meet the cut take the new corners.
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
         // The floor's edge 0 is cut at x = 1: one vertex is added (8 to 9), and the two surfaces
         // sharing that edge, 0 and 2, get five corners each.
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
         // The floor edge lies at z = 0, so the plane z = 1 never crosses it.
         CleaveEdge(Sf(l, 0, 0), 0, {0, 0, 1}, {0, 0, 1});
       },
       false},
      {"Build a surface of 25 vertices is refused", BuildRoundRoom24,
       [](TJKLevel& l) {
         TVXMultiSel sel;
         // Vertices 0 to 24, one more than kMaxSurfaceVertices.
         for (int vx = 0; vx <= kMaxSurfaceVertices; ++vx)
           sel.AddVX(0, vx);
         EXPECT_EQ(VerticesToSurface(l, sel), nullptr);
       },
       false, [](TJKLevel&) { ExpectError("Can't build a surface - it would have >24 vertices"); }},
      {"Cleave a 24-corner room across its height", BuildRoundRoom24,
       [](TJKLevel& l) {
         // The cap across the height has exactly 24 corners, which is still allowed.
         CleaveSector(Sc(l, 0), {0, 0, 1}, {0, 0, 4});
       },
       true,
       [](TJKLevel& l) {
         ASSERT_EQ(l.sectors.Count(), 2);
         EXPECT_EQ(Sc(l, 0)->surfaces.Last()->VertexCount(), 24);
       }},
      {"Cleave a 24-corner room through its floor", BuildRoundRoom24,
       [](TJKLevel& l) {
         // The cut through the floor gives each part a floor below the limit, so the cleave goes
         // through.
         CleaveSector(Sc(l, 0), {0, 1, 0}, {0, 2, 0});
       },
       true, [](TJKLevel& l) { EXPECT_EQ(l.sectors.Count(), 2); }},
      {"Cleave an edge of a 24-corner floor is refused", BuildRoundRoom24,
       [](TJKLevel& l) {
         // Cutting an edge of the 24-corner floor would give it 25 corners.
         CleaveEdge(Sf(l, 0, 0), 0, {0, 1, 0}, {0, 2, 0});
       },
       false, [](TJKLevel&) { ExpectError(kCleaveLimit); }},
      {"Cleave a wall beside a 24-corner floor is refused", BuildRoundRoom24,
       [](TJKLevel& l) {
         // Cutting the wall adds a point to the floor edge beside it, which would take that floor
         // to 25 corners.
         EXPECT_FALSE(CleaveSurface(Sf(l, 0, 2), {0, 1, 0}, {0, 2, 0}));
       },
       false, [](TJKLevel&) { ExpectError(kCleaveLimit); }},
      {"Split a wall beside a 24-corner floor is refused", BuildRoundRoom24,
       [](TJKLevel& l) {
         // SplitSurface takes the vertices classified against the same plane first.
         ClassifyVertices(Sc(l, 0)->vertices, {0, 1, 0}, {0, 2, 0});
         EXPECT_EQ(SplitSurface(Sf(l, 0, 2), {0, 1, 0}, {0, 2, 0}), nullptr);
       },
       false, [](TJKLevel&) { ExpectError(kCleaveLimit); }},
      {"Insert a point into an edge of a 24-corner floor is refused", BuildRoundRoom24,
       [](TJKLevel& l) {
         const TVector a = Sf(l, 0, 0)->GetVertex(0)->AsVector();
         const TVector b = Sf(l, 0, 0)->GetVertex(1)->AsVector();
         // The midpoint of the floor's first edge, at z = 0.
         InsertEdgePoint(Sf(l, 0, 0), a, b, {(a.x + b.x) / 2, (a.y + b.y) / 2, 0});
       },
       false, [](TJKLevel&) { ExpectError(kCleaveLimit); }},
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
      {"Straighten a floor to an edge turns its mirror flag", BuildCube,
       [](TJKLevel& l) {
         EXPECT_FALSE(Mirrored(Sf(l, 0, 0)));
         // Straightening the floor to its edge 1 sets the mirror flag, which was clear before.
         StraightenSurfaceTexture(Sf(l, 0, 0), 1, true, false, false);
         EXPECT_TRUE(Mirrored(Sf(l, 0, 0)));
       }},
      {"Stitch a floor onto its neighbour", BuildTwoRoomsWithItems,
       [](TJKLevel& l) { StitchSurfaces(Sf(l, 0, 0), Sf(l, 1, 0)); }, true,
       [](TJKLevel& l) { EXPECT_EQ(Sf(l, 1, 0)->Material, Sf(l, 0, 0)->Material); }},
      // ---- clipboard ----
      {"Paste two copied rooms", BuildTwoRoomsWithItems,
       [](TJKLevel& l) {
         TSCMultiSel both = Sectors({0, 1});
         // Both rooms are copied at the origin and pasted 5 above; the copies' portal surfaces 5
         // and 4 link to each other.
         PasteBlock(l, EncodeSectors(l, both, {0, 0, 0}), {0, 0, 5});
       },
       true,
       [](TJKLevel& l) {
         ASSERT_EQ(l.sectors.Count(), 4);
         EXPECT_EQ(Sf(l, 2, 5)->Adjoin, Sf(l, 3, 4));
       }},
      RefusedPaste("Paste a surface of no corners is refused",
                   [](TJKSector* s) {
                     // Corners are deleted until surface 0 has none.
                     while (s->surfaces[0]->VertexCount() > 0)
                       s->surfaces[0]->DeleteVertex(0);
                   }),
      RefusedPaste("Paste a surface of one corner is refused",
                   [](TJKSector* s) {
                     // Corners are deleted until surface 0 has just one.
                     while (s->surfaces[0]->VertexCount() > 1)
                       s->surfaces[0]->DeleteVertex(0);
                   }),
      RefusedPaste("Paste a surface of two corners is refused",
                   [](TJKSector* s) {
                     // Corners are deleted until surface 2 has only two.
                     while (s->surfaces[2]->VertexCount() > 2)
                       s->surfaces[2]->DeleteVertex(0);
                   }),
      RefusedPaste("Paste a texture coordinate that is not a number is refused",
                   [](TJKSector* s) {
                     s->surfaces[1]->TXVertices->GetItem(2)->v =
                         std::numeric_limits<float>::quiet_NaN();
                   }),
      RefusedPaste("Paste a sector without vertices and surfaces is refused",
                   [](TJKSector* s) {
                     // A sector with no vertices and no surfaces.
                     s->surfaces.Clear();
                     s->vertices.Clear();
                   }),
      // ---- copies, frames and doors ----
      {"Copy a light", BuildTwoRoomsWithItems,
       [](TJKLevel& l) {
         TLTMultiSel sel;
         sel.AddLT(0);
         // One light copied 1 along y; the 1 returned is the count of copies.
         EXPECT_EQ(CopyLightsBy(l, sel, {0, 1, 0}), 1);
       }},
      {"Copy a thing into the next room", BuildTwoRoomsWithItems,
       [](TJKLevel& l) {
         TTHMultiSel sel;
         sel.AddTH(0);
         // The thing moved 1 along x lands in room 1, so the copy's sector is room 1.
         EXPECT_EQ(CopyThingsBy(l, sel, {1, 0, 0}), 1);
       },
       true, [](TJKLevel& l) { EXPECT_EQ(l.Things.GetItem(1)->Sec, Sc(l, 1)); }},
      {"Copy both rooms", BuildTwoRoomsWithItems,
       [](TJKLevel& l) {
         // The axes are the identity and the offset is 5 above, so both rooms are copied unchanged
         // except for height and 2 is returned.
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
         // AddFrame returns 3 here, and the thing's first value then reads "3".
         EXPECT_EQ(AddFrame(*l.Things.GetItem(0), 1, {0.5, 0.5, 0.75}), 3);
       },
       true, [](TJKLevel& l) { EXPECT_EQ(l.Things.GetItem(0)->vals.GetItem(0)->AsString(), "3"); }},
      {"Delete a frame", BuildTwoRoomsWithItems,
       [](TJKLevel& l) { EXPECT_TRUE(DeleteFrame(*l.Things.GetItem(0), 2)); }},
      {"Make a door",
       [](TJKLevel& l) {
         BuildTwoRoomsWithItems(l);
         // The thing is given a box before MakeDoor runs.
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

// ---- the level of the game's shapes ----

using namespace mox::testing;

// Sector indexes in the game-shaped level used by these entries.
constexpr int kHall = 0, kRoom1 = 1, kRoom3 = 3, kRound = 4;

TSCMultiSel AllSectors(const TJKLevel& l) {
  TSCMultiSel sel;
  for (int i = 0; i < l.sectors.Count(); ++i)
    sel.AddSC(i);
  return sel;
}

TTHMultiSel AllThings(const TJKLevel& l) {
  TTHMultiSel sel;
  for (int i = 0; i < l.Things.Count(); ++i)
    sel.AddTH(i);
  return sel;
}

// The hall's vertex at that place.
int HallVertexAt(TJKLevel& l, double x, double y, double z) {
  // Falls back to vertex 0 after recording a failure, so the entry can still run.
  for (int i = 0; i < Sc(l, kHall)->vertices.Count(); ++i)
    if (IsCloseVector(Sc(l, kHall)->vertices[i]->AsVector(), {x, y, z})) return i;
  ADD_FAILURE() << "no vertex at " << x << "," << y << "," << z;
  return 0;
}

// The first COG; its values name the round room, the hall and the crate, which the delete entries
// check.
const TCOG& SwitchCog(TJKLevel& l) {
  return *l.Cogs.GetItem(0);
}

const std::vector<TLevelCommand>& GameShapedCommands() {
  // Like Commands(), built once; these entries run on the game-shaped level instead of the small
  // fixtures.
  static const std::vector<TLevelCommand> table = {
      // ---- transforms ----
      {"Translate the hall along its portals", BuildGameShaped,
       [](TJKLevel& l) {
         // The hall moves 1 along x with its portals, so the rooms it adjoins must still match.
         TranslateSectors(l, TSCMultiSel{}, kHall, {1, 0, 0});
       },
       true, [](TJKLevel& l) { ExpectSoundGeometry(l); }},
      {"Translate a side room's far wall", BuildGameShaped,
       [](TJKLevel& l) {
         TranslateSurfaces(l, TSFMultiSel{}, kRoom1, 2, {0, -4, 0});
       }},
      {"Translate a side room's corner edge", BuildGameShaped,
       [](TJKLevel& l) {
         TranslateEdges(l, TEDMultiSel{}, kRoom1, 3, 0, {0, -4, 0});
       }},
      {"Translate a corner in line along the long wall", BuildGameShaped,
       [](TJKLevel& l) {
         // The in-line corner at (96, 0, 0) slides 2 along the long wall.
         TranslateVertices(l, TVXMultiSel{}, kHall, HallVertexAt(l, 96, 0, 0), {2, 0, 0});
       }},
      {"Translate the crate with its frames", BuildGameShaped,
       [](TJKLevel& l) {
         // The crate is the last thing, moved 16 along x with its frames.
         TranslateThings(l, TTHMultiSel{}, l.Things.Count() - 1, {16, 0, 0}, true);
       }},
      {"Rotate the whole level a little", BuildGameShaped,
       [](TJKLevel& l) { RotateSectors(l, AllSectors(l), kHall, 2, 2); }},
      {"Scale the whole level a little with textures", BuildGameShaped,
       [](TJKLevel& l) { ScaleSectors(l, AllSectors(l), kHall, true, 1.02); }},
      {"Flip the whole level with its things", BuildGameShaped,
       [](TJKLevel& l) {
         // Every sector and every thing is flipped about the same point, so the portals and the
         // things' sectors still agree afterwards.
         FlipSectors(l, AllSectors(l), 1, {128, 32, 4});
         FlipThings(l, AllThings(l), 1, {128, 32, 4});
       },
       true, [](TJKLevel& l) { ExpectSoundGeometry(l); }},
      {"Flip the round room alone", BuildGameShaped,
       [](TJKLevel& l) {
         // Only the round room is mirrored, so the hall's portal to it is dropped.
         FlipSectors(l, Sectors({kRound}), 0, {-19, 32, 4});
       },
       true, [](TJKLevel& l) { EXPECT_EQ(Sf(l, kHall, kHallPortalRound)->Adjoin, nullptr); }},
      // ---- adjoin ----
      {"Unadjoin the round room", BuildGameShaped,
       [](TJKLevel& l) { EXPECT_TRUE(UnadjoinSectors(Sc(l, kRound), Sc(l, kHall))); }},
      {"Adjoin the round room again",
       [](TJKLevel& l) {
         BuildGameShaped(l);
         // The fixture first unlinks the hall's portal to the round room, so the command has
         // something to adjoin.
         UnadjoinSurface(Sf(l, kHall, kHallPortalRound));
       },
       [](TJKLevel& l) { EXPECT_TRUE(AdjoinSurface(Sf(l, kRound, kRoundPortal))); }, true,
       [](TJKLevel& l) {
         EXPECT_EQ(Sf(l, kRound, kRoundPortal)->Adjoin, Sf(l, kHall, kHallPortalRound));
       }},
      // ---- merge ----
      {"Merge the wall segments beside the corner off the line", BuildGameShaped,
       [](TJKLevel& l) {
         // The two segments either side of the corner off the line become one wall of six corners.
         EXPECT_NE(
             MergeSurfaces(Sf(l, kHall, kHallOffLineWalls[0]), Sf(l, kHall, kHallOffLineWalls[1])),
             nullptr);
       },
       true, [](TJKLevel& l) { EXPECT_EQ(Sf(l, kHall, kHallOffLineWalls[0])->VertexCount(), 6); }},
      {"Merge the plain segment with its neighbour", BuildGameShaped,
       [](TJKLevel& l) {
         EXPECT_NE(
             MergeSurfaces(Sf(l, kHall, kHallPlainSegment - 1), Sf(l, kHall, kHallPlainSegment)),
             nullptr);
       }},
      {"Merge the hall's floor and a wall is refused", BuildGameShaped,
       [](TJKLevel& l) {
         EXPECT_EQ(MergeSurfaces(Sf(l, kHall, 0), Sf(l, kHall, kHallPlainSegment)), nullptr);
       },
       false,
       [](TJKLevel&) { ExpectError("Can't merge surfaces - resulting surface is not planar"); }},
      {"Merge the round room's floor halves is refused", BuildGameShaped,
       [](TJKLevel& l) { EXPECT_EQ(MergeSurfaces(Sf(l, kRound, 0), Sf(l, kRound, 1)), nullptr); },
       false,
       [](TJKLevel&) { ExpectError("Can't merge surfaces - resulting surface is >24 vertices"); }},
      // ---- delete ----
      {"Delete the round room", BuildGameShaped, [](TJKLevel& l) { DeleteSector(l, kRound); }, true,
       [](TJKLevel& l) {
         // Deleting the round room clears both COG values that named it.
         EXPECT_EQ(SwitchCog(l).vals.GetItem(0)->obj, nullptr);
         EXPECT_EQ(SwitchCog(l).vals.GetItem(2)->obj, nullptr);
       }},
      {"Delete the hall", BuildGameShaped, [](TJKLevel& l) { DeleteSector(l, kHall); }, true,
       [](TJKLevel& l) { EXPECT_EQ(SwitchCog(l).vals.GetItem(1)->obj, nullptr); }},
      {"Delete a portal of the hall", BuildGameShaped,
       [](TJKLevel& l) { DeleteSurface(l, kHall, kHallPortalRoom1); }},
      {"Delete a corner in line along the long wall is refused", BuildGameShaped,
       [](TJKLevel& l) { EXPECT_FALSE(DeleteVertex(Sc(l, kHall), HallVertexAt(l, 96, 0, 0))); },
       false},
      {"Delete the crate", BuildGameShaped,
       [](TJKLevel& l) { DeleteThing(l, l.Things.Count() - 1); }, true,
       [](TJKLevel& l) { EXPECT_EQ(SwitchCog(l).vals.GetItem(3)->obj, nullptr); }},
      {"Delete a light", BuildGameShaped,
       [](TJKLevel& l) { DeleteLight(l, l.Lights.Count() - 1); }},
      // ---- build, extrude ----
      {"Extrude the hall's floor", BuildGameShaped,
       [](TJKLevel& l) { EXPECT_TRUE(ExtrudeSurface(Sf(l, kHall, 0), 4)); }, true,
       [](TJKLevel& l) {
         // The hall's floor has 17 corners, so the new sector gets 17 × 2 = 34 vertices.
         EXPECT_EQ(l.sectors.Last()->vertices.Count(), 34);
         ExpectSoundGeometry(l);
       }},
      {"Extrude the hall's floor by a negative depth is refused", BuildGameShaped,
       [](TJKLevel& l) { EXPECT_FALSE(ExtrudeSurface(Sf(l, kHall, 0), -4)); }, false},
      // What no file could hold is refused before anything changes, with an Error naming it.
      {"Extrude a wall of the hall by 1e35 is refused", BuildGameShaped,
       [](TJKLevel& l) { EXPECT_FALSE(ExtrudeSurface(Sf(l, kHall, kHallPlainSegment), 1e35)); },
       false,
       [](TJKLevel&) {
         // At a depth of 1e35 the new sector, number 5, would get a surface whose texture
         // coordinates are not finite, so nothing is built.
         ExpectError("Can't extrude - Sector 5 surface 2: U, V is not a finite number");
       }},
      {"Extrude the hall's floor by a hundred-thousandth is refused", BuildGameShaped,
       [](TJKLevel& l) { EXPECT_FALSE(ExtrudeSurface(Sf(l, kHall, 0), 1e-5)); }, false,
       [](TJKLevel&) {
         // At 1e-5 the new floor's corners lie within 0.0001 of the old ones, so vertices 0 and 33
         // of the new sector would be written as one.
         ExpectError("Can't extrude - Sector 5 vertices 0 and 33 lie within 0.0001 of each other: "
                     "the JKL would write them as one vertex");
       }},
      {"Build a surface whose texture no single holds is refused", BuildHugeCube,
       [](TJKLevel& l) {
         // A surface across the 1e37 cube would need texture coordinates beyond float range.
         TVXMultiSel sel;
         for (int vx : {0, 1, 2})
           sel.AddVX(0, vx);
         EXPECT_EQ(VerticesToSurface(l, sel), nullptr);
       },
       false,
       [](TJKLevel&) {
         ExpectError("Can't build a surface - Sector 0 surface 6: U, V is not a finite number");
       }},
      // The cut walls keep their texture; the new caps, squared to their edges, could not.
      {"Cleave a sector whose texture no single holds is refused", BuildHugeCube,
       [](TJKLevel& l) {
         // The cut at 5e36 would give the caps texture coordinates beyond float range, so the
         // whole cleave is refused.
         CleaveSector(Sc(l, 0), {0, 0, 1}, {0, 0, 5e36});
       },
       false,
       [](TJKLevel&) {
         ExpectError("Can't cleave - Sector 0 surface 5: U, V is not a finite number");
       }},
      // The walls keep the one coordinate all their corners share, on the cut points too.
      {"Cleave a surface of a huge cube keeps its texture", BuildHugeCube,
       [](TJKLevel& l) {
         // The cut points get the same 0 coordinates as the corners of the wall they lie on.
         EXPECT_TRUE(CleaveSurface(Sf(l, 0, 2), {0, 0, 1}, {0, 0, 5e36}));
       },
       true, [](TJKLevel& l) { ExpectEveryCornerAt(l, 0, 0); }},
      {"Cleave an edge of a huge cube keeps its texture", BuildHugeCube,
       [](TJKLevel& l) {
         CleaveEdge(Sf(l, 0, 2), 0, {0, 0, 1}, {0, 0, 5e36});
         // The cut point adds a fifth corner to the wall.
         EXPECT_EQ(Sf(l, 0, 2)->VertexCount(), 5);
       },
       true, [](TJKLevel& l) { ExpectEveryCornerAt(l, 0, 0); }},
      // ---- cleave ----
      {"Cleave the round room of 50 vertices across its height is refused", BuildGameShaped,
       [](TJKLevel& l) {
         // The round room's cap across the height would go over the corner limit.
         CleaveSector(Sc(l, kRound), {0, 0, 1}, {0, 0, 4});
       },
       false, [](TJKLevel&) { ExpectError(kCleaveLimit); }},
      {"Cleave the round room through its portal", BuildGameShaped,
       [](TJKLevel& l) {
         CleaveSector(Sc(l, kRound), {0, 1, 0}, {0, 32, 0});
       },
       true, [](TJKLevel& l) { ExpectSoundGeometry(l); }},
      {"Cleave the hall across", BuildGameShaped,
       [](TJKLevel& l) {
         // The cut at x = 140 makes a sixth sector, and the crate, beyond the plane, moves into
         // it.
         CleaveSector(Sc(l, kHall), {1, 0, 0}, {140, 0, 0});
       },
       true,
       [](TJKLevel& l) {
         EXPECT_EQ(l.sectors.Count(), 6);
         EXPECT_EQ(l.Things.Last()->Sec, l.sectors.Last());
         ExpectSoundGeometry(l);
       }},
      {"Cleave the hall through a portal", BuildGameShaped,
       [](TJKLevel& l) {
         CleaveSector(Sc(l, kHall), {1, 0, 0}, {40, 0, 0});
       },
       true, [](TJKLevel& l) { ExpectSoundGeometry(l); }},
      {"Cleave a portal of the hall", BuildGameShaped,
       [](TJKLevel& l) {
         EXPECT_TRUE(CleaveSurface(Sf(l, kHall, kHallPortalRoom1), {1, 0, 0}, {40, 0, 0}));
       },
       true, [](TJKLevel& l) { ExpectSoundGeometry(l); }},
      {"Cleave an edge of the long wall", BuildGameShaped,
       [](TJKLevel& l) {
         // The floor's edge 6 is cut at x = 200, taking the floor from 17 to 18 corners.
         CleaveEdge(Sf(l, kHall, 0), 6, {1, 0, 0}, {200, 0, 0});
       },
       true, [](TJKLevel& l) { EXPECT_EQ(Sf(l, kHall, 0)->VertexCount(), 18); }},
      // ---- texturing ----
      {"Scale a hall wall's texture", BuildGameShaped,
       [](TJKLevel& l) { ScaleSurfaceTexture(Sf(l, kHall, kHallPlainSegment), 2); }},
      {"Shift a round wall's texture", BuildGameShaped,
       [](TJKLevel& l) { ShiftSurfaceTexture(Sf(l, kRound, 10), 0.5, -0.5); }},
      {"Rotate the hall floor's texture", BuildGameShaped,
       [](TJKLevel& l) { RotateSurfaceTexture(Sf(l, kHall, 0), 3, 30); }},
      {"Straighten the long wall segments to their edges", BuildGameShaped,
       [](TJKLevel& l) {
         int turned = 0;
         // Every hall surface after the first two is straightened to its edge 0, and those whose
         // mirror flag changes are counted.
         for (int sf = 2; sf < Sc(l, kHall)->surfaces.Count(); ++sf) {
           TJKSurface* f = Sf(l, kHall, sf);
           const bool was = Mirrored(f);
           StraightenSurfaceTexture(f, 0, true, false, false);
           if (Mirrored(f) != was) ++turned;
         }
         EXPECT_GT(turned, 0);
       }},
      {"Stitch along the long wall", BuildGameShaped,
       [](TJKLevel& l) {
         StitchSurfaces(Sf(l, kHall, kHallPlainSegment - 1), Sf(l, kHall, kHallPlainSegment));
       }},
      // ---- copies, paste and doors ----
      {"Copy the whole level above itself", BuildGameShaped,
       [](TJKLevel& l) {
         // All five sectors are copied 20 above, giving five new ones.
         EXPECT_EQ(CopySectorsBy(l, AllSectors(l), {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1},
                                 {0, 0, 20}),
                   5);
       },
       true, [](TJKLevel& l) { ExpectSoundGeometry(l); }},
      {"Paste the hall beside itself", BuildGameShaped,
       [](TJKLevel& l) {
         // The hall and room 3 are pasted 200 along y as sectors 5 and 6, and their portal is
         // linked again among the copies.
         PasteBlock(l, EncodeSectors(l, Sectors({kHall, kRoom3}), {0, 0, 0}), {0, 200, 0});
       },
       true,
       [](TJKLevel& l) { EXPECT_EQ(Sf(l, 5, kHallPortalRoom3)->Adjoin, Sf(l, 6, kRoom3Portal)); }},
      {"Make the crate a door",
       [](TJKLevel& l) {
         BuildGameShaped(l);
         // The crate is given a box before MakeDoor runs.
         l.Things.Last()->BBox = TBox{-1, 1, -1, 1, -1, 1};
       },
       [](TJKLevel& l) { MakeDoor(l, l.Things.Count() - 1); }, true,
       [](TJKLevel& l) { EXPECT_EQ(l.Cogs.Count(), 2); }},
  };
  return table;
}

TEST_P(TLevelCommandTableTest, KeepsTheLevelConsistentAndUndoes) {
  // RunCommand builds the entry's level, runs the command and checks it; the test's name says it
  // checks that the level stays consistent and that Undo restores it.
  RunCommand(GetParam());
}

// CommandTestName makes each entry's test name from its table entry.
INSTANTIATE_TEST_SUITE_P(Ops, TLevelCommandTableTest, ::testing::ValuesIn(Commands()),
                         CommandTestName);
INSTANTIATE_TEST_SUITE_P(GameShaped, TLevelCommandTableTest,
                         ::testing::ValuesIn(GameShapedCommands()), CommandTestName);

} // namespace
} // namespace mox::test

// The main window's texture commands: the mode switch and the 3D preview's gate of each, every
// surface once, the rotation's anchor, and stitching's start surface.

#include "MainCommandFixture.h"

#include "editor/ops/Delete.h"
#include "editor/selection/Selection.h"
#include "editor/undo/Undo.h"
#include "level/base/Messages.h"
#include "level/geometry/TextureMapping.h"

namespace mox {
namespace {

class TextureCommandsTest : public test::TMainCommandTest {
protected:
  void SetUp() override {
    TMainCommandTest::SetUp();
    // One unit per pixel and every texture straightened from corner 0 give each test known
    // starting coordinates.
    L().PPU = 1.0;
    for (TJKSector* s : L().sectors)
      for (TJKSurface* f : s->surfaces)
        StraightenTexture(f, 0);
  }
  TJKSurface* Sf(int sc, int sf) { return L().sectors[sc]->surfaces[sf]; }
  const TTXVertex* Tx(int sc, int sf, int corner) {
    return Sf(sc, sf)->TXVertices->GetItem(corner);
  }
};

TEST_F(TextureCommandsTest, ScaleAndShiftSwitchToSurfaceModeAndNeedTheLivePreview) {
  main->SetMapMode(mmSector);
  main->ScaleTexture(2);
  main->ShiftTexture(0);
  EXPECT_EQ(main->MapMode, mmSurface);
  // 2 is the untouched value, as surface 0,2 shows below: without the preview the mode still
  // switches, but nothing is scaled and no undo is recorded.
  EXPECT_FLOAT_EQ(Sf(0, 0)->UScale, 2.0f);
  EXPECT_EQ(GetUndoName(), "");

  LivePreview(true);
  main->SetCurSF(0, 0);
  main->SFSel.AddSF(0, 1);
  // A surface that is both current and selected is scaled once, not twice.
  main->SFSel.AddSF(0, 0); // the current surface selected too: still scaled once
  main->ScaleTexture(2);
  EXPECT_EQ(GetUndoName(), "Scale texture");
  EXPECT_FLOAT_EQ(Sf(0, 0)->UScale, 4.0f);
  EXPECT_FLOAT_EQ(Sf(0, 1)->UScale, 4.0f);
  EXPECT_FLOAT_EQ(Sf(0, 1)->VScale, 2.0f);
  EXPECT_FLOAT_EQ(Sf(0, 2)->UScale, 2.0f);
  // This argument takes the scale from 4 back down to 2.
  main->ScaleTexture(3);
  EXPECT_FLOAT_EQ(Sf(0, 0)->UScale, 2.0f);
  // Scaling leaves the selection as it was, with two surfaces.
  EXPECT_EQ(main->SFSel.Count(), 2);
  // The current surface alone is not left in the selection.
  main->SFSel.Clear();
  // With the selection empty, only the current surface is scaled and it is not added to the
  // selection.
  main->ScaleTexture(2);
  EXPECT_EQ(main->SFSel.Count(), 0);
}

TEST_F(TextureCommandsTest, ShiftDirectionsMoveUAndV) {
  LivePreview(true);
  main->SetMapMode(mmSurface);
  main->SetCurSF(1, 0);
  // Each shift moves by this step: directions 0 and 1 move u by plus and minus 0.25, 2 and 3 move
  // v by minus and plus 0.25, and 4 moves nothing.
  TxStep = 0.25;
  struct Case {
    int direction;
    float du, dv;
  } cases[] = {{0, 0.25f, 0}, {1, -0.25f, 0}, {2, 0, -0.25f}, {3, 0, 0.25f}, {4, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.direction);
    const float u = Tx(1, 0, 2)->u, v = Tx(1, 0, 2)->v;
    main->ShiftTexture(c.direction);
    EXPECT_FLOAT_EQ(Tx(1, 0, 2)->u, u + c.du);
    EXPECT_FLOAT_EQ(Tx(1, 0, 2)->v, v + c.dv);
  }
}

TEST_F(TextureCommandsTest, RotateNeedsThePreviewAndTurnsAboutTheCurrentEdge) {
  main->SetMapMode(mmVertex);
  // Unlike scaling, a rotation without the preview does not even switch the mode.
  main->RotateTexture(1);
  EXPECT_EQ(main->MapMode, mmVertex);
  EXPECT_EQ(GetUndoName(), "");

  LivePreview(true);
  TXRotStep = 90;
  main->RotateTexture(1);
  EXPECT_EQ(main->MapMode, mmSurface);
  EXPECT_EQ(GetUndoName(), "Rotate texture");

  // In edge mode the current edge's start corner keeps its coordinates.
  main->SetMapMode(mmEdge);
  // The current edge starts at corner 2 of the floor, so that corner is the fixed point of the
  // turn.
  main->SetCurED(0, 0, 2);
  const float u = Tx(0, 0, 2)->u, v = Tx(0, 0, 2)->v;
  const float v0 = Tx(0, 0, 0)->v;
  main->RotateTexture(0);
  EXPECT_EQ(main->MapMode, mmEdge);
  EXPECT_FLOAT_EQ(Tx(0, 0, 2)->u, u);
  EXPECT_FLOAT_EQ(Tx(0, 0, 2)->v, v);
  EXPECT_NE(Tx(0, 0, 0)->v, v0);
}

TEST_F(TextureCommandsTest, StraightenActsInSurfaceAndEdgeModeWithoutThePreview) {
  main->SetMapMode(mmThing);
  // Thing mode is not one of the modes that straighten, so no undo is recorded.
  main->StraightenSurfaces(true, false);
  EXPECT_EQ(GetUndoName(), "");

  main->SetMapMode(mmSurface);
  main->SetCurSF(0, 1);
  main->SFSel.AddSF(1, 1);
  // Both surfaces are moved 3 along u so the straightening has something to undo.
  for (TJKSurface* f : {Sf(0, 1), Sf(1, 1)})
    for (int i = 0; i < f->VertexCount(); ++i)
      f->TXVertices->GetItem(i)->u += 3;
  main->StraightenSurfaces(true, false);
  EXPECT_EQ(GetUndoName(), "Straighten surfaces");
  EXPECT_FLOAT_EQ(Tx(0, 1, 0)->u, 0);
  EXPECT_FLOAT_EQ(Tx(1, 1, 0)->v, 0);

  // Edge mode zeroes each selected edge's start corner.
  main->SetMapMode(mmEdge);
  main->SetCurED(0, 2, 3);
  main->StraightenSurfaces(true, true);
  EXPECT_FLOAT_EQ(Tx(0, 2, 3)->u, 0);
  EXPECT_FLOAT_EQ(Tx(0, 2, 3)->v, 0);
}

TEST_F(TextureCommandsTest, UndoOfAStraightenToAnEdgeBringsTheMirrorFlagBack) {
  // The floor's texture runs with x and y, unmirrored; squared to an edge it is mirrored.
  TJKSurface* floor = Sf(0, 0);
  for (int i = 0; i < floor->VertexCount(); ++i) {
    floor->TXVertices->GetItem(i)->u = static_cast<float>(floor->GetVertex(i)->x);
    floor->TXVertices->GetItem(i)->v = static_cast<float>(floor->GetVertex(i)->y);
  }
  // The flag is set from the coordinates just written, and must start clear.
  UpdateMirrorFlag(floor);
  ASSERT_EQ(floor->SurfFlags & kSurfTexMirrored, 0);
  // The whole level is dumped so that after undo the mirror flag and everything else can be
  // compared.
  const std::string before = test::DumpLevel(L());
  main->SetMapMode(mmEdge);
  main->SetCurED(0, 0, 1);
  main->StraightenSurfaces(false, false);
  EXPECT_NE(floor->SurfFlags & kSurfTexMirrored, 0);
  main->miUndoClick();
  EXPECT_EQ(test::DumpLevel(L()), before);
}

TEST_F(TextureCommandsTest, StitchingRunsFromItsStartSurface) {
  main->SetMapMode(mmSurface);
  main->SetCurSF(0, 0);
  main->StitchSurface();
  // Stitching before StartStitch only shows a box.
  EXPECT_EQ(RecordedMessages().boxes.back(), "No start surface was set for stitching");

  main->StartStitch();
  EXPECT_EQ(main->StitchStartSurface, Sf(0, 0));
  // The material is set after the start is taken, and the stitch copies it to the next surface.
  Sf(0, 0)->Material = "start.mat";
  main->SetCurSF(1, 0); // the neighbouring floor
  main->StitchSurface();
  EXPECT_EQ(GetUndoName(), "Stitch surfaces");
  EXPECT_EQ(Sf(1, 0)->Material, "start.mat");
  // The stitched surface is the next start.
  EXPECT_EQ(main->StitchStartSurface, Sf(1, 0));
  ApplyUndo();
  EXPECT_NE(Sf(1, 0)->Material, "start.mat");

  {
    TUndoScope undo("Delete sector");
    // Deleting sector 1 removes the surface that became the stitching start.
    DeleteSector(L(), 1);
  }
  main->SetCurSF(0, 1);
  main->StitchSurface();
  EXPECT_EQ(RecordedMessages().boxes.back(), "The stitching start surface was deleted");
}

} // namespace
} // namespace mox

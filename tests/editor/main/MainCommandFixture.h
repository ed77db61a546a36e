#pragma once
// A headless main window over the two-room level with its thing, frames, light and COG: the
// software renderer in the top view (16 pixels per unit, the grid the z = 0 plane), a fake view
// whose mouse position the test sets, a fake 3D preview, undo installed, and the window itself
// as the level's notification sink.

#include "editor/main/MoxMain.h"

#include "../FakeMainView.h"
#include "../LevelCommandTable.h"
#include "../RendererFakes.h"
#include "level/resources/Settings.h"

#include <gtest/gtest.h>

#include <memory>

namespace mox::test {

class TMainCommandTest : public TLevelCommandTest {
protected:
  void SetUp() override {
    ResetSettings();
    TLevelCommandTest::SetUp();
    main = std::make_unique<TMoxMain>(view);
    fixture.TopView();
    fixture.renderer->SetGridNormal(0, 0, 1);
    fixture.renderer->SetGridXAxis(1, 0, 0);
    main->Renderer = TRendererPtr(fixture.renderer.release(), [](TRenderer* r) { delete r; });
    main->GridSnap = false;
    BuildTwoRoomsWithItems(L());
  }
  void TearDown() override {
    main.reset();
    TLevelCommandTest::TearDown();
    ResetSettings();
  }
  // The mouse over the grid point (x, y, 0); false when that pixel has no grid point.
  void CursorAt(double x, double y) {
    main->Renderer->ProjectPoint(x, y, 0, view.cursorX, view.cursorY);
    double gx, gy, gz;
    ASSERT_TRUE(main->GetCursorXYZ(view.cursorX, view.cursorY, gx, gy, gz));
    ASSERT_NEAR(gx, x, 1e-9);
    ASSERT_NEAR(gy, y, 1e-9);
  }
  // The preview with a live back-end (shown) or none.
  void LivePreview(bool live) {
    preview.shows = live ? 1 : 0;
    main->SetPreview(&preview);
  }

  TFakeMainView view;
  TFakePreview preview;
  TSFTFixture fixture{320, 200};
  std::unique_ptr<TMoxMain> main;
};

} // namespace mox::test

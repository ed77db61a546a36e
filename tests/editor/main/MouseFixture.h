#pragma once
// The fixture of the mouse tests: the main window's logic over a recording view whose cursor
// position a test sets, with a real software renderer doing the picks, in a top view of 128
// pixels per unit whose centre shows (1, 0.5): world (x, y) is pixel (192 + 128x, 304 − 128y).
// The grid lies in z = 0 with x to the right.

#include "FakeMainView.h"
#include "LevelCommandTable.h"
#include "RendererFakes.h"
#include "editor/main/MoxMain.h"
#include "editor/render/Renderer.h"
#include "level/model/Shapes.h"
#include "level/resources/Settings.h"

#include <cmath>
#include <memory>

namespace mox::test {

class TMouseView : public TFakeMainView {
public:
  int cursorX = 0, cursorY = 0;
  int cursorShape = -1;
  int overlays = 0;
  void GetCursorClientPos(int& x, int& y) const override {
    x = cursorX;
    y = cursorY;
  }
  void SetMapCursor(int cursor) override { cursorShape = cursor; }
  void InvalidateOverlay() override { ++overlays; }
};

class TMouseTest : public TLevelCommandTest {
protected:
  void SetUp() override {
    ResetSettings();
    TLevelCommandTest::SetUp();
    InitShapes();
    main = std::make_unique<TMoxMain>(view);
    LevelHooks().Notify = &notify;
    renderer.TopView(1.0 / 8);
    TRenderer& r = *renderer.renderer;
    r.CamX = -1;
    r.CamY = -0.5;
    r.SetGridNormal(0, 0, 1);
    r.SetGridXAxis(1, 0, 0);
    main->Renderer = TRendererPtr(renderer.renderer.release(), [](TRenderer* p) { delete p; });
    main->GridSnap = false;
  }
  void TearDown() override {
    main.reset();
    FreeShapes();
    TLevelCommandTest::TearDown();
    ResetSettings();
  }
  TRenderer& R() { return *main->Renderer; }
  static int PX(double x) { return static_cast<int>(std::lround(192 + 128 * x)); }
  static int PY(double y) { return static_cast<int>(std::lround(304 - 128 * y)); }
  // A click (press and release of the left button) at the world point's pixel.
  void Click(double x, double y, TShiftState shift = 0) {
    main->FormMouseDown(TMouseButton::mbLeft, shift | ssLeft, PX(x), PY(y));
    main->FormMouseUp(TMouseButton::mbLeft, shift, PX(x), PY(y));
  }
  // The left button pressed at `from`, moved to each point, released at the last.
  void Drag(TShiftState shift, std::initializer_list<TVector> points) {
    const TVector* last = nullptr;
    for (const TVector& p : points) {
      if (!last) main->FormMouseDown(TMouseButton::mbLeft, shift | ssLeft, PX(p.x), PY(p.y));
      main->FormMouseMove(shift | ssLeft, PX(p.x), PY(p.y));
      last = &p;
    }
    main->FormMouseUp(TMouseButton::mbLeft, shift, PX(last->x), PY(last->y));
  }

  TMouseView view;
  TSFTFixture renderer{640, 480};
  std::unique_ptr<TMoxMain> main;
};

} // namespace mox::test

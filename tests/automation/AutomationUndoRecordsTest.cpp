// A plug-in's undo record and the user's mouse drag, however their times cross: the drag stays
// one record, which one Undo takes back whole, and the plug-in's record stays its own.

#include "AutomationBusFixture.h"

#include "editor/main/VirtualKeys.h"
#include "editor/selection/Selection.h"
#include "editor/undo/Undo.h"

#include <functional>

namespace mox::test {
namespace {

class AutomationUndoRecordsTest : public AutomationBusTest {
protected:
  void SetUp() override {
    AutomationBusTest::SetUp();
    InstallUndoHook();
    ClearUndoBuffer();
    Main().GridSnap = false;
    Main().SetMapMode(mmSector);
    Main().SetCurSC(0);
    int w = 0, h = 0;
    Main().View().ClientSize(w, h);
    x0 = w / 2;
    y0 = h / 2;
  }
  void TearDown() override {
    ClearUndoBuffer();
    UninstallUndoHook();
    AutomationBusTest::TearDown();
  }
  // The mouse with Ctrl and the left button held: pressed and moved (the drag starts), moved
  // further, released.
  void Press() {
    Main().FormMouseDown(TMouseButton::mbLeft, ssCtrl | ssLeft, x0, y0);
    Main().FormMouseMove(ssCtrl | ssLeft, x0, y0);
    ASSERT_EQ(Main().MouseMode, moDrag);
  }
  void MoveBy(int dx) { Main().FormMouseMove(ssCtrl | ssLeft, x0 + dx, y0); }
  void Release(int dx) { Main().FormMouseUp(TMouseButton::mbLeft, ssCtrl, x0 + dx, y0); }
  static double DraggedX() { return Level->sectors[0]->vertices[0]->x; }
  static double PluginsAmbient() { return Level->sectors[1]->Ambient; }

  int x0 = 0, y0 = 0;
};

TEST_F(AutomationUndoRecordsTest, TheDragAndThePluginEachUndoInOneStep) {
  TBusClient c("plugin");
  QString app, room;
  RunClient(c, [&](TBusClient& c) {
    app = c.CreateApp();
    room = c.Object(c.Get(app, "Level").toString(), "GetSector", {1});
  });
  const auto startUndo = [&] {
    RunClient(c, [&](TBusClient& c) { c.Ok(app, "StartUndo", {"Brighten"}); });
  };
  const auto change = [&] {
    RunClient(c, [&](TBusClient& c) {
      c.Ok(app, "SaveUndoForSector", {1, 0, 1});
      c.Set(room, "Ambient", 17.0);
    });
  };
  struct TCase {
    const char* when;
    std::function<void()> run;
    bool dragFirst; // the drag's record is the older one: the plug-in's goes with the first Undo
  };
  const TCase cases[] = {
      {"StartUndo in the middle of the drag",
       [&] {
         Press();
         MoveBy(20);
         startUndo();
         change();
         MoveBy(40);
         Release(40);
       },
       true},
      {"StartUndo before the drag, the change in its middle",
       [&] {
         startUndo();
         Press();
         MoveBy(20);
         change();
         MoveBy(40);
         Release(40);
       },
       false},
      {"StartUndo before the drag, the change after it",
       [&] {
         startUndo();
         Press();
         MoveBy(20);
         MoveBy(40);
         Release(40);
         change();
       },
       false},
  };
  for (const TCase& k : cases) {
    SCOPED_TRACE(k.when);
    ClearUndoBuffer();
    const double start = DraggedX(), ambient = PluginsAmbient();
    k.run();
    const double end = DraggedX();
    ASSERT_GT(end, start);
    ASSERT_EQ(PluginsAmbient(), 17.0);
    Main().miUndoClick();
    if (k.dragFirst) {
      EXPECT_EQ(DraggedX(), end);
      EXPECT_EQ(PluginsAmbient(), ambient);
    } else {
      EXPECT_EQ(DraggedX(), start);
      EXPECT_EQ(PluginsAmbient(), 17.0);
    }
    Main().miUndoClick();
    EXPECT_EQ(DraggedX(), start);
    EXPECT_EQ(PluginsAmbient(), ambient);
    EXPECT_EQ(GetUndoName(), "");
  }
  // The drag is one record when the plug-in records nothing, too; a drag that moves nothing
  // leaves none.
  const double start = DraggedX();
  Press();
  Release(0);
  EXPECT_EQ(GetUndoName(), "");
  Press();
  MoveBy(20);
  MoveBy(40);
  Release(40);
  EXPECT_EQ(GetUndoName(), "Drag sector(s)");
  Main().miUndoClick();
  EXPECT_EQ(DraggedX(), start);
  EXPECT_EQ(GetUndoName(), "");
}

} // namespace
} // namespace mox::test

// A plug-in's undo record and the user's mouse drag, however their times cross: each Undo gives
// back the level as it was when its record began; the drag is one record unless the plug-in
// records what the drag moves while it lasts.

#include "AutomationBusFixture.h"

#include "editor/main/VirtualKeys.h"
#include "editor/selection/Selection.h"
#include "editor/undo/Undo.h"

#include <functional>
#include <vector>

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
  // Whether every corner of sector 0's portal lies on a corner of sector 1's, as the drag keeps
  // them.
  static bool PortalsMeet() {
    const TJKSurface* a = Level->sectors[0]->surfaces[5];
    const TJKSurface* b = Level->sectors[1]->surfaces[4];
    for (int i = 0; i < a->VertexCount(); ++i) {
      bool met = false;
      for (int j = 0; j < b->VertexCount(); ++j)
        met = met || (a->GetVertex(i)->x == b->GetVertex(j)->x &&
                      a->GetVertex(i)->y == b->GetVertex(j)->y &&
                      a->GetVertex(i)->z == b->GetVertex(j)->z);
      if (!met) return false;
    }
    return true;
  }

  int x0 = 0, y0 = 0;
};

TEST_F(AutomationUndoRecordsTest, EachUndoOfADragAndAPluginGivesBackWhereItsRecordBegan) {
  TBusClient c("plugin");
  QString app, room, lamp;
  RunClient(c, [&](TBusClient& c) {
    app = c.CreateApp();
    const QString level = c.Get(app, "Level").toString();
    room = c.Object(level, "GetSector", {1});
    lamp = c.Object(level, "GetLight", {0});
  });
  const auto startUndo = [&] {
    RunClient(c, [&](TBusClient& c) { c.Ok(app, "StartUndo", {"Brighten"}); });
  };
  // Sector 1, whose portal to the dragged sector 0 moves with it, so that the drag records it.
  const auto change = [&] {
    RunClient(c, [&](TBusClient& c) {
      c.Ok(app, "SaveUndoForSector", {1, 0, 3});
      c.Set(room, "Ambient", 17.0);
    });
  };
  // A light, which the drag does not record.
  const auto changeLight = [&] {
    RunClient(c, [&](TBusClient& c) {
      c.Ok(app, "SaveUndoForLight", {0, 0});
      c.Ok(lamp, "SetIntensity", {9.0, 5.0});
    });
  };
  const auto edited = [] {
    return Level->sectors[1]->Ambient == 17.0 || Level->Lights[0]->Intensity == 9.0;
  };
  double middle = 0; // where the drag is when the plug-in records
  const auto pressAndMove = [&] {
    Press();
    MoveBy(20);
    middle = DraggedX();
  };
  const auto moveAndRelease = [&] {
    MoveBy(40);
    Release(40);
  };
  enum TAt { Start, Middle, End };
  struct TLevelAfterUndo {
    TAt dragged;
    bool edited; // the plug-in's change is there
  };
  struct TCase {
    const char* when;
    std::function<void()> run;
    std::vector<TLevelAfterUndo> undos;
  };
  // A change the plug-in makes after the drag's record opened goes into a record of its own,
  // above it. The drag stays one record while the plug-in records what the drag does not; once
  // the plug-in has recorded what the drag moves, the drag's further moves are a record of their
  // own above the plug-in's, so that each Undo gives back the level its record began with.
  const TCase cases[] = {
      {"StartUndo and a light's change in the middle of the drag",
       [&] {
         pressAndMove();
         startUndo();
         changeLight();
         moveAndRelease();
       },
       {{End, false}, {Start, false}}},
      {"StartUndo and a change of what the drag moves in its middle",
       [&] {
         pressAndMove();
         startUndo();
         change();
         moveAndRelease();
       },
       {{Middle, true}, {Middle, false}, {Start, false}}},
      {"StartUndo before the drag, the change in its middle",
       [&] {
         startUndo();
         pressAndMove();
         change();
         moveAndRelease();
       },
       {{Middle, true}, {Middle, false}, {Start, false}}},
      {"StartUndo before the drag, the change after it",
       [&] {
         startUndo();
         pressAndMove();
         moveAndRelease();
         change();
       },
       {{End, false}, {Start, false}}},
  };
  for (const TCase& k : cases) {
    SCOPED_TRACE(k.when);
    ClearUndoBuffer();
    const double start = DraggedX(), ambient = PluginsAmbient();
    const double intensity = Level->Lights[0]->Intensity;
    k.run();
    const double end = DraggedX();
    ASSERT_GT(end, middle);
    ASSERT_GT(middle, start);
    ASSERT_TRUE(edited());
    for (const TLevelAfterUndo& u : k.undos) {
      Main().miUndoClick();
      EXPECT_EQ(DraggedX(), u.dragged == Start ? start : u.dragged == Middle ? middle : end);
      EXPECT_EQ(edited(), u.edited);
      EXPECT_TRUE(PortalsMeet());
    }
    EXPECT_EQ(PluginsAmbient(), ambient);
    EXPECT_EQ(Level->Lights[0]->Intensity, intensity);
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

// The delete members over the bus: a client that deletes a sector and then calls its old wrapper
// gets an error, and the editor goes on.

#include "AutomationBusFixture.h"

#include "editor/undo/Undo.h"

namespace mox::test {
namespace {

using AutomationDeleteTest = AutomationBusTest;

TEST_F(AutomationDeleteTest, DeletedItemsWrappersAnswerGone) {
  InstallUndoHook();
  ClearUndoBuffer();
  StartUndo("Plug-in");
  RunClient([&](TBusClient& c) {
    const QString level = c.Get(c.CreateApp(), "Level").toString();
    const QString s1 = c.Object(level, "GetSector", {1});
    const QString f1 = c.Object(s1, "GetSurface", {4});
    const QString s0 = c.Object(level, "GetSector", {0});
    const QString t0 = c.Object(level, "GetThing", {0});
    const QString l0 = c.Object(level, "GetLight", {0});
    c.Ok(level, "DeleteSector", {1});
    c.Ok(level, "DeleteThing", {0});
    c.Ok(level, "DeleteLight", {0});
    c.Ok(s0, "DeleteSurface", {0});
    for (const QString& p : {s1, f1, t0, l0}) {
      QString text;
      EXPECT_EQ(c.Fails(p, "Update", {}, &text), "MOX.Error.ItemGone") << p.toStdString();
      EXPECT_EQ(text, "item no longer exists");
    }
    EXPECT_EQ(c.Get(level, "NSectors").toInt(), 1);
    EXPECT_EQ(c.Get(s0, "NSurfaces").toInt(), 5);
    EXPECT_EQ(c.Fails(level, "DeleteSector", {1}), "MOX.Error");
    // Giving a dead wrapper back works.
    c.Ok(s1, "Release");
  });
  ServeUntilNoClients();
  EXPECT_TRUE(Main().Changed);
  EXPECT_EQ(Level->Things.Count(), 1);
  EXPECT_EQ(Level->Lights.Count(), 1);
  // The deletes recorded into the open record: the editor's Undo brings the sector back.
  Main().miUndoClick();
  EXPECT_EQ(Level->sectors.Count(), 2);
  EXPECT_EQ(Level->sectors[0]->surfaces.Count(), 6);
  EXPECT_EQ(Level->Things.Count(), 2);
  window->repaint();
  EXPECT_TRUE(window->isVisible());
  ClearUndoBuffer();
  UninstallUndoHook();
}

} // namespace
} // namespace mox::test

// The delete members over the bus: a client that deletes a sector and then calls its old wrapper
// gets an error, and the editor goes on; a sector deleted by the Delete key comes back by the
// Undo item that the menu shows for it.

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

// The Edit menu names the edit its Undo item takes back; a client reaches the item by that
// caption without the menu ever being opened.
TEST_F(AutomationDeleteTest, TheUndoItemIsNamedByTheEditItUndoes) {
  InstallUndoHook();
  ClearUndoBuffer();
  RunClient([&](TBusClient& c) {
    const QString app = c.CreateApp();
    const QString level = c.Get(app, "Level").toString();
    c.Set(app, "MapMode", 0);
    c.Set(app, "CurSC", 1);
    c.Ok(app, "SendKey", {0, 46});
    EXPECT_EQ(c.Get(level, "NSectors").toInt(), 1);
    // The caption of an empty undo buffer, and the bare word, name nothing now.
    EXPECT_EQ(c.Ok(app, "ExecuteMenu", {"Edit\\Undo "}), (QVariantList{false}));
    EXPECT_EQ(c.Ok(app, "ExecuteMenu", {"Edit\\Undo"}), (QVariantList{false}));
    EXPECT_EQ(c.Ok(app, "ExecuteMenu", {"edit\\UNDO delete sector(s)"}), (QVariantList{true}));
    EXPECT_EQ(c.Get(level, "NSectors").toInt(), 2);
    // With nothing left to undo the item is named again by the bare caption, and disabled: the
    // path names it, and its click does nothing.
    c.Ok(app, "SendKey", {0, 46});
    c.Ok(app, "ApplyUndo");
    EXPECT_EQ(c.Ok(app, "ExecuteMenu", {"Edit\\Undo "}), (QVariantList{true}));
    EXPECT_EQ(c.Get(level, "NSectors").toInt(), 2);
  });
  ServeUntilNoClients();
  EXPECT_EQ(Level->sectors[1]->surfaces.Count(), 6);
  ClearUndoBuffer();
  UninstallUndoHook();
}

} // namespace
} // namespace mox::test

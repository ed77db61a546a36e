// The main window's copy and paste over a fake clipboard: what each mode copies, where a paste
// lands, what the pasted items take from the level, the undo record, damaged data, and the
// Edit menu's states.

#include "MainCommandFixture.h"

#include "../../level/TextureCoordinates.h"
#include "../FakeClipboard.h"

#include "editor/main/ClipboardLink.h"
#include "editor/selection/Selection.h"
#include "editor/undo/ByteStream.h"
#include "editor/undo/Undo.h"
#include "level/base/Messages.h"

#include <functional>
#include <map>

namespace mox {
namespace {

class ClipboardCommandsTest : public test::TMainCommandTest {
protected:
  void SetUp() override {
    TMainCommandTest::SetUp();
    main->FormCreate();
    main->InstallClipboardCommands(&clipboard);
  }
  int32_t ClipCount(const char* format) {
    const std::vector<uint8_t>& b = clipboard.data.at(format);
    return static_cast<int32_t>(b[0] | b[1] << 8 | b[2] << 16 | b[3] << 24);
  }
  test::TFakeClipboard clipboard;
};

TEST_F(ClipboardCommandsTest, CopyTakesTheCurrentItemWithTheSelectionOnce) {
  main->SetMapMode(mmSector);
  main->CurSC = 1;
  main->miCopyClick();
  EXPECT_EQ(ClipCount(kClipSectors), 1);
  EXPECT_EQ(main->SCSel.Count(), 0);
  main->SCSel.AddSC(1);
  main->SCSel.AddSC(0);
  main->miCopyClick();
  EXPECT_EQ(ClipCount(kClipSectors), 2);
  EXPECT_EQ(main->SCSel.Count(), 2);

  main->SetMapMode(mmThing);
  main->CurTH = 0;
  main->miCopyClick();
  EXPECT_EQ(clipboard.data.count(kClipSectors), 0u);
  EXPECT_EQ(ClipCount(kClipThings), 1);
  main->SetMapMode(mmLight);
  main->miCopyClick();
  EXPECT_EQ(ClipCount(kClipLights), 1);
  for (int mode : {mmSurface, mmVertex, mmEdge, mmFrame}) {
    main->SetMapMode(mode);
    main->miCopyClick();
    EXPECT_EQ(ClipCount(kClipLights), 1);
  }
  EXPECT_FALSE(main->Changed);
}

TEST_F(ClipboardCommandsTest, PastedSectorsAdjoinEachOtherAndTakeTheCurrentSectorsLayer) {
  main->SetMapMode(mmSector);
  main->CurSC = 0;
  main->SCSel.AddSC(1);
  main->miCopyClick();
  // The reference point is the current sector's centre (0.5, 0.5, 0.5).
  TJKSector* target = test::AddCubeSector(L(), 20, 20, 20);
  target->Layer = 7;
  target->ColorMap = "other.cmp";
  main->CurSC = 2;
  CursorAt(10.5, 0.5);
  main->miPasteClick();
  ASSERT_EQ(L().sectors.Count(), 5);
  EXPECT_EQ(GetUndoName(), "Paste sector(s)");
  TJKSector* a = L().sectors[3];
  TJKSector* b = L().sectors[4];
  EXPECT_DOUBLE_EQ(a->vertices[0]->x, 11.0);
  EXPECT_DOUBLE_EQ(a->vertices[0]->z, -0.5);
  for (const TJKSector* s : {a, b}) {
    EXPECT_EQ(s->Layer, 7);
    EXPECT_EQ(s->ColorMap, "other.cmp");
  }
  // Room 1's copy came first; the portal pair is among the pasted sectors only.
  EXPECT_EQ(b->surfaces[5]->Adjoin, a->surfaces[4]);
  EXPECT_EQ(a->surfaces[4]->Adjoin, b->surfaces[5]);
  int adjoins = 0;
  for (const TJKSector* s : {a, b})
    for (const TJKSurface* f : s->surfaces)
      if (f->Adjoin) ++adjoins;
  EXPECT_EQ(adjoins, 2);
  EXPECT_EQ(main->CurSC, 3);
  EXPECT_EQ(main->SCSel.Count(), 2);
  EXPECT_TRUE(main->Changed);
  EXPECT_TRUE(test::LevelProblems(L()).empty());
  // One Undo removes them all.
  ApplyUndo();
  EXPECT_EQ(L().sectors.Count(), 3);
}

// Room 0 carries the game's texture mappings (skewed, scaled apart, mirrored, one coordinate on
// every corner), room 1 coordinates that follow no mapping at all; pasted where they were copied,
// every corner has the coordinates it had.
TEST_F(ClipboardCommandsTest, APasteInPlaceGivesBackEveryCornersCoordinates) {
  L().PPU = 320;
  moxtest::MapLikeTheGame(L().sectors[0]);
  main->SetMapMode(mmSector);
  main->CurSC = 0;
  main->SCSel.AddSC(1);
  main->miCopyClick();
  // The menu pastes at the view's centre: the copy's reference point, room 0's centre.
  main->Renderer->CamX = main->Renderer->CamY = main->Renderer->CamZ = -0.5;
  main->miPasteClick(true);
  ASSERT_EQ(L().sectors.Count(), 4);
  for (int k = 0; k < 2; ++k) {
    // In the selection's order, room 1 first.
    const TJKSector* from = L().sectors[1 - k];
    const TJKSector* pasted = L().sectors[2 + k];
    ASSERT_EQ(pasted->surfaces.Count(), from->surfaces.Count());
    for (int i = 0; i < from->surfaces.Count(); ++i) {
      SCOPED_TRACE("sector " + std::to_string(k) + " surface " + std::to_string(i));
      const TJKSurface* a = from->surfaces[i];
      const TJKSurface* b = pasted->surfaces[i];
      EXPECT_EQ(moxtest::UVs(b), moxtest::UVs(a));
      for (int c = 0; c < a->VertexCount(); ++c)
        EXPECT_NEAR(
            VectorLength(VectorSub(b->GetVertex(c)->AsVector(), a->GetVertex(c)->AsVector())), 0,
            1e-12);
    }
  }
}

TEST_F(ClipboardCommandsTest, PasteLandsAtTheViewCentreFromTheMenuAndAtTheCursorFromTheKey) {
  main->SetMapMode(mmLight);
  main->CurLT = 0;
  main->miCopyClick();
  main->Renderer->CamX = -3;
  main->Renderer->CamY = -4;
  main->Renderer->CamZ = -5;
  main->miPasteClick(true);
  ASSERT_EQ(L().Lights.Count(), 2);
  EXPECT_DOUBLE_EQ(L().Lights[1]->X, 3);
  EXPECT_DOUBLE_EQ(L().Lights[1]->Z, 5);

  // The key pastes at the grid point under the cursor, snapped when snapping is on.
  main->Renderer->CamX = main->Renderer->CamY = main->Renderer->CamZ = 0;
  main->GridSnap = true;
  main->Renderer->GridStep = 1;
  CursorAt(2, 3);
  view.cursorX += 3; // 3/16 unit off the grid point
  main->miPasteClick();
  ASSERT_EQ(L().Lights.Count(), 3);
  EXPECT_DOUBLE_EQ(L().Lights[2]->X, 2);
  EXPECT_DOUBLE_EQ(L().Lights[2]->Y, 3);

  // With the mouse outside the map nothing is pasted.
  view.cursorX = -5;
  main->miPasteClick();
  EXPECT_EQ(L().Lights.Count(), 3);
}

TEST_F(ClipboardCommandsTest, PastedThingsGetTheirSectorAndTheCurrentThingsLayer) {
  main->SetMapMode(mmThing);
  main->CurTH = 0;
  L().Things[0]->layer = 4;
  main->miCopyClick();
  CursorAt(1.5, 0.5); // inside room 1
  main->miPasteClick();
  ASSERT_EQ(L().Things.Count(), 2);
  EXPECT_EQ(GetUndoName(), "Paste things");
  const TThing* t = L().Things[1];
  EXPECT_EQ(t->Sec, L().sectors[1]);
  EXPECT_EQ(t->layer, 4);
  // The frames keep their place relative to the thing.
  double x, y, z, pch, yaw, rol;
  t->vals[2]->GetFrame(x, y, z, pch, yaw, rol);
  EXPECT_DOUBLE_EQ(x - t->X, 0.25);
  EXPECT_DOUBLE_EQ(z - t->Z, 0.25);
  EXPECT_EQ(main->CurTH, 1);

  CursorAt(8, 5); // outside every sector
  main->miPasteClick();
  EXPECT_EQ(L().Things[2]->Sec, nullptr);
  EXPECT_EQ(main->THSel.Count(), 1);
  ApplyUndo();
  EXPECT_EQ(L().Things.Count(), 2);
}

TEST_F(ClipboardCommandsTest, NothingToPasteOpensNoUndoRecord) {
  CursorAt(1, 1);
  for (int mode : {mmSector, mmThing, mmLight}) {
    main->SetMapMode(mode);
    main->miPasteClick();
  }
  EXPECT_EQ(GetUndoName(), "");
  EXPECT_EQ(UndoStack.size(), 0u);
}

TEST_F(ClipboardCommandsTest, DamagedDataPastesNothingWithAWarning) {
  CursorAt(1, 1);
  main->SetMapMode(mmSector);
  main->CurSC = 0;
  main->miCopyClick();
  clipboard.data[kClipSectors].resize(100);
  const std::string before = test::DumpLevel(L());
  main->miPasteClick();
  EXPECT_EQ(test::DumpLevel(L()), before);
  EXPECT_EQ(RecordedMessages().lines.back(), "Warning: Clipboard data is damaged");
  EXPECT_EQ(UndoStack.size(), 0u);
  // A block of no items pastes nothing either.
  clipboard.data[kClipSectors] = {0, 0, 0, 0};
  main->miPasteClick();
  EXPECT_EQ(L().sectors.Count(), 2);
  EXPECT_EQ(UndoStack.size(), 0u);
}

// The clipboard's records hold 32 characters of a colormap and 48 of a sound, a material or a
// template, which two running editors share: a longer name is cut, and Copy warns of it, naming
// the item and the field.
TEST_F(ClipboardCommandsTest, CopyWarnsOfANameTheClipboardCuts) {
  const std::string material(60, 'm'), colormap(40, 'c'), exact(48, 'e');
  L().sectors[0]->ColorMap = colormap;
  L().sectors[0]->surfaces[2]->Material = material;
  L().sectors[0]->surfaces[3]->Material = exact;
  L().sectors[1]->Sound = std::string(49, 's');
  L().Things[0]->Template = std::string(50, 't');
  const auto copied = [&](int mode, int current, bool withSelection) {
    ResetMessages();
    main->SetMapMode(mode);
    main->CurSC = main->CurTH = current;
    main->SCSel.Clear();
    if (withSelection) main->SCSel.AddSC(1);
    main->miCopyClick();
    return RecordedMessages().lines;
  };
  EXPECT_EQ(copied(mmSector, 0, false),
            (std::vector<std::string>{
                "Warning: The ColorMap of sector 0 is cut to 32 characters on the clipboard",
                "Warning: The Material of sector 0 surface 2 is cut to 48 characters on the "
                "clipboard"}));
  EXPECT_EQ(copied(mmSector, 0, true).size(), 3u);
  EXPECT_EQ(copied(mmSector, 0, true)[0],
            "Warning: The Sound of sector 1 is cut to 48 characters on the clipboard");
  EXPECT_EQ(copied(mmThing, 0, false),
            (std::vector<std::string>{
                "Warning: The Template of thing 0 is cut to 48 characters on the clipboard"}));
  // What the paste gets is what the records hold.
  copied(mmSector, 0, false);
  main->CurSC = 1;
  CursorAt(10.5, 0.5);
  main->miPasteClick();
  ASSERT_EQ(L().sectors.Count(), 3);
  EXPECT_EQ(L().sectors[2]->surfaces[2]->Material, material.substr(0, 48));
  EXPECT_EQ(L().sectors[2]->surfaces[3]->Material, exact);
}

// Sectors whose values or geometry no file could hold (from the clipboard of another editor,
// or far out) are refused before the level changes, with the Error that names the fault.
TEST_F(ClipboardCommandsTest, APasteTheFilesCouldNotHoldIsRefused) {
  struct Case {
    const char* what;
    std::function<void(TJKSector*)> damage;
    TVector at;
    const char* message;
  } cases[] = {
      {"a material with a blank",
       [](TJKSector* s) { s->surfaces[0]->Material = "a b"; },
       {10, 0, 0},
       "Can't paste - Sector 2 surface 0: Material \"a b\" holds a blank"},
      {"vertices the JKL writes as one",
       [](TJKSector* s) {
         s->vertices[0]->x = s->vertices[1]->x - 1e-5;
         s->vertices[0]->y = s->vertices[1]->y;
       },
       {10, 0, 0},
       "Can't paste - Sector 2 vertices 0 and 1 lie within 0.0001 of each other: the JKL would "
       "write them as one vertex"},
      {"far out",
       [](TJKSector* s) {
         for (TJKVertex* v : s->vertices)
           v->x *= 3e38;
       },
       {3e38, 0, 0},
       "Can't paste - Sector 2 vertex 1: X, Y, Z is too large for the level's files"},
  };
  main->SetMapMode(mmSector);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    L().Clear();
    test::BuildTwoRoomsWithItems(L());
    ClearUndoBuffer();
    c.damage(L().sectors[0]);
    main->CurSC = 0;
    main->miCopyClick();
    ResetMessages();
    const std::string before = test::DumpLevel(L());
    EXPECT_EQ(main->PasteSectors(c.at.x, c.at.y, c.at.z), -1);
    EXPECT_EQ(test::DumpLevel(L()), before);
    EXPECT_TRUE(UndoStack.empty());
    ASSERT_EQ(RecordedMessages().boxes.size(), 1u);
    EXPECT_EQ(RecordedMessages().boxes[0], c.message);
    EXPECT_EQ(RecordedMessages().boxCaptions[0], "Error");
  }
}

TEST_F(ClipboardCommandsTest, AFailedCopyLeavesTheSelectionAsItWas) {
  main->SetMapMode(mmSector);
  main->CurSC = 0;
  main->SCSel.AddSC(1);
  L().sectors[0]->Layer = 70000;
  EXPECT_THROW(main->miCopyClick(), ERangeError);
  EXPECT_EQ(main->SCSel.Count(), 1);
  EXPECT_EQ(main->SCSel.GetSC(0), 1);
  EXPECT_TRUE(clipboard.data.empty());
}

TEST_F(ClipboardCommandsTest, TheEditMenuFollowsTheModeAndTheUndoRecord) {
  TMenuItem* undo = main->MenuItem("miUndo");
  TMenuItem* copy = main->MenuItem("miCopy");
  TMenuItem* paste = main->MenuItem("miPaste");
  EXPECT_EQ(copy->ShownCaption(), "&Copy\tCtrl+C");
  EXPECT_EQ(paste->ShownCaption(), "&Paste\tCtrl+V");
  // Undo has no command without the selection model; Copy and Paste are installed.
  main->InstallSelectionModel(nullptr);
  main->InstallClipboardCommands(&clipboard);
  EXPECT_EQ(undo->Caption, "&Undo ");
  EXPECT_FALSE(undo->Enabled);

  struct Case {
    int mode;
    const char* format; // on the clipboard
    bool copy, paste;
  } cases[] = {
      {mmSector, nullptr, true, false},        {mmSector, kClipSectors, true, true},
      {mmSector, kClipThings, true, false},    {mmThing, kClipThings, true, true},
      {mmLight, kClipLights, true, true},      {mmLight, kClipSectors, true, false},
      {mmSurface, kClipSectors, false, false}, {mmVertex, kClipSectors, false, false},
      {mmEdge, kClipSectors, false, false},    {mmFrame, kClipThings, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    clipboard.data.clear();
    if (c.format) clipboard.data[c.format] = {0, 0, 0, 0};
    main->SetMapMode(c.mode);
    main->MainMenu().Find("miEdit")->OnPopup();
    EXPECT_EQ(copy->Enabled, c.copy);
    EXPECT_EQ(paste->Enabled, c.paste);
  }

  main->SetMapMode(mmLight);
  main->CurLT = 0;
  main->miCopyClick();
  CursorAt(1, 1);
  main->miPasteClick();
  // Ctrl+Z sets the Undo item's state before it looks for the item, as opening the menu does.
  EXPECT_FALSE(undo->Enabled);
  EXPECT_TRUE(main->KeyPress('Z', ssCtrl));
  EXPECT_EQ(L().Lights.Count(), 1);
  main->miPasteClick();
  main->MainMenu().Find("miEdit")->OnPopup();
  EXPECT_EQ(undo->ShownCaption(), "&Undo Paste light(s)\tCtrl+Z");
  EXPECT_TRUE(undo->Enabled);
}

} // namespace
} // namespace mox

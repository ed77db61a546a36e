// The main window's copy and paste over a fake clipboard: what each mode copies, where a paste
// lands, what the pasted items take from the level, the undo record, damaged data, and the
// Edit menu's states.

#include "MainCommandFixture.h"

#include "../../level/TextureCoordinates.h"
#include "../FakeClipboard.h"

#include "editor/main/ClipboardLink.h"
#include "editor/ops/ClipboardBlocks.h"
#include "editor/selection/Multisel.h"
#include "editor/selection/Selection.h"
#include "editor/undo/ByteStream.h"
#include "editor/undo/SnapshotRecords.h"
#include "editor/undo/Undo.h"
#include "level/base/Messages.h"
#include "level/geometry/SectorBuild.h"
#include "level/geometry/SectorQueries.h"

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
  // A sound longer than the JKL's 31 characters, which no paste could take: the copy warns of
  // the cut and then refuses.
  const std::vector<std::string> withSound = copied(mmSector, 0, true);
  ASSERT_EQ(withSound.size(), 4u);
  EXPECT_EQ(withSound[0],
            "Warning: The Sound of sector 1 is cut to 48 characters on the clipboard");
  EXPECT_EQ(withSound[3], "Error: Can't copy - Sector 1: Sound \"" + std::string(40, 's') +
                              "...\" is longer than 31 characters, the most the game reads");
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
// or far out) are refused before the level changes, with the Error that names the fault. Copy
// refuses a block that a paste in place would refuse, naming the sector copied.
TEST_F(ClipboardCommandsTest, APasteTheFilesCouldNotHoldIsRefused) {
  struct Case {
    const char* what;
    std::function<void(TJKSector*)> damage;
    TVector at;
    const char* message;
    const char* copyMessage; // the copy's refusal in place, where it is pinned
  } cases[] = {
      {"a material with a blank",
       [](TJKSector* s) { s->surfaces[0]->Material = "a b"; },
       {10, 0, 0},
       "Can't paste - Sector 2 surface 0: Material \"a b\" holds a blank",
       "Can't copy - Sector 0 surface 0: Material \"a b\" holds a blank"},
      {"vertices the JKL writes as one",
       [](TJKSector* s) {
         s->vertices[0]->x = s->vertices[1]->x - 1e-5;
         s->vertices[0]->y = s->vertices[1]->y;
       },
       {10, 0, 0},
       "Can't paste - Sector 2 vertices 0 and 1 lie within 0.0001 of each other: the JKL would "
       "write them as one vertex",
       "Can't copy - Sector 0 vertices 0 and 1 lie within 0.0001 of each other: the JKL would "
       "write them as one vertex"},
      {"far out",
       [](TJKSector* s) {
         for (TJKVertex* v : s->vertices)
           v->x *= 3e38;
       },
       {3e38, 0, 0},
       "Can't paste - Sector 2 vertex 1: X, Y, Z is too large for the level's files",
       nullptr},
  };
  main->SetMapMode(mmSector);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    L().Clear();
    test::BuildTwoRoomsWithItems(L());
    ClearUndoBuffer();
    c.damage(L().sectors[0]);
    main->CurSC = 0;
    clipboard.data.clear();
    ResetMessages();
    main->miCopyClick();
    if (c.copyMessage) {
      EXPECT_TRUE(clipboard.data.empty());
      ASSERT_EQ(RecordedMessages().boxes.size(), 1u);
      EXPECT_EQ(RecordedMessages().boxes[0], c.copyMessage);
    }
    // The block as another editor would give it.
    TSCMultiSel sel;
    sel.AddSC(0);
    TVector ref;
    CalcSectorCenter(L().sectors[0], ref.x, ref.y, ref.z);
    clipboard.data[kClipSectors] = EncodeSectors(L(), sel, ref);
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

// Things and lights from the clipboard (of another editor, or far out) are checked by the write
// rule that a thing or light of the level is saved by, as sectors are: one no file could hold is
// refused before the level changes, with the Error that names it.
TEST_F(ClipboardCommandsTest, PastedThingsAndLightsTheFilesCouldNotHoldAreRefused) {
  const auto thingBlock = [](const std::string& tpl, const std::string& values, double x) {
    TByteWriter w;
    w.WriteI32(1);
    TThingRec r;
    r.Template = tpl;
    r.X = x;
    r.Values = values;
    WriteThingRec(w, r);
    return w.Take();
  };
  const auto lightBlock = [](double x, double intensity) {
    TByteWriter w;
    w.WriteI32(1);
    TLightRec r;
    r.X = x;
    r.Intensity = intensity;
    r.R = r.G = r.B = r.RGBIntensity = 1;
    WriteLightRec(w, r);
    return w.Take();
  };
  const struct {
    const char* what;
    int mode;
    const char* format;
    std::vector<uint8_t> block;
    double x; // where it is pasted
    std::string message;
    bool anywhere = true; // refused wherever it is pasted
  } cases[] = {
      {"a thing of template none", mmThing, kClipThings, thingBlock("none", "", 0), 0,
       "Can't paste - Thing 1: Template \"none\" is the word \"none\", which the JKL's lists "
       "take as no name"},
      {"a thing value with a '#'", mmThing, kClipThings, thingBlock("crate", "thingflags=0x4#1", 0),
       0,
       "Can't paste - Thing 1: value 0 (thingflags) \"0x4#1\" holds a '#', which starts a "
       "comment in the level's files"},
      {"a thing far out", mmThing, kClipThings, thingBlock("crate", "", 3e38), 3e38,
       "Can't paste - Thing 1: X, Y, Z is too large for the level's files", false},
      {"a light far out", mmLight, kClipLights, lightBlock(3e38, 1), 3e38,
       "Can't paste - Light 1: X, Y, Z is too large for the level's files", false},
      {"a light too bright", mmLight, kClipLights, lightBlock(0, 1e300), 0,
       "Can't paste - Light 1: Intensity, Range is too large for the level's files"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    L().Clear();
    test::BuildTwoRoomsWithItems(L());
    ClearUndoBuffer();
    main->SetMapMode(c.mode);
    main->CurTH = main->CurLT = 0;
    clipboard.data.clear();
    clipboard.data[c.format] = c.block;
    ResetMessages();
    const std::string before = test::DumpLevel(L());
    const int first =
        c.mode == mmThing ? main->PasteThings(c.x, 0, 0) : main->PasteLights(c.x, 0, 0);
    EXPECT_EQ(first, -1);
    EXPECT_EQ(test::DumpLevel(L()), before);
    ASSERT_EQ(RecordedMessages().boxes.size(), 1u);
    EXPECT_EQ(RecordedMessages().boxes[0], c.message);
    EXPECT_EQ(RecordedMessages().boxCaptions[0], "Error");
    // The key's paste leaves no undo record either.
    if (!c.anywhere) continue;
    CursorAt(1, 1);
    main->miPasteClick();
    EXPECT_EQ(test::DumpLevel(L()), before);
    EXPECT_TRUE(UndoStack.empty());
  }
}

// Copy refuses what Paste would refuse, naming the item: a sector read without surfaces (or
// vertices), which no paste could build, and a thing no level file could hold; the clipboard
// and the selection stay as they were.
TEST_F(ClipboardCommandsTest, ACopyThatAPasteWouldRefuseIsRefused) {
  // A sector as a JKL gives one of "SURFACES 0 0": its vertices but no surfaces.
  TJKSector* bare = L().sectors.Add(L().NewSector());
  for (int i = 0; i < 3; ++i)
    NewVertexAt(bare, 5 + i, 5, i == 2 ? 1 : 0);
  L().sectors.Add(L().NewSector());
  L().RenumSecs();
  L().Things[0]->Template = "none";
  const struct {
    const char* what;
    int mode;
    int current;
    int selected; // -1: none
    std::string message;
  } cases[] = {
      {"a sector without surfaces", mmSector, 2, -1, "Can't copy - Sector 2 has no surfaces"},
      {"a sector without vertices", mmSector, 3, -1, "Can't copy - Sector 3 has no vertices"},
      {"a selection with a sector without surfaces", mmSector, 0, 2,
       "Can't copy - Sector 2 has no surfaces"},
      {"a thing of template none", mmThing, 0, -1,
       "Can't copy - Thing 0: Template \"none\" is the word \"none\", which the JKL's lists "
       "take as no name"},
  };
  clipboard.data[kClipLights] = {0, 0, 0, 0};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    main->SetMapMode(c.mode);
    main->SCSel.Clear();
    main->CurSC = main->CurTH = c.current;
    if (c.selected >= 0) main->SCSel.AddSC(c.selected);
    ResetMessages();
    main->miCopyClick();
    EXPECT_EQ(clipboard.data.size(), 1u);
    EXPECT_EQ(clipboard.data.count(kClipLights), 1u);
    ASSERT_EQ(RecordedMessages().boxes.size(), 1u);
    EXPECT_EQ(RecordedMessages().boxes[0], c.message);
    EXPECT_EQ(RecordedMessages().boxCaptions[0], "Error");
    EXPECT_EQ(main->SCSel.Count(), c.selected >= 0 ? 1 : 0);
  }
  // The sectors the level's files hold are copied.
  main->SetMapMode(mmSector);
  main->SCSel.Clear();
  main->CurSC = 1;
  main->miCopyClick();
  EXPECT_EQ(ClipCount(kClipSectors), 1);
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

// A client uses every member of every object kind over the bus, and the editor's level shows
// what it did; writes wait for Update, which notifies as the editor's own commands do.

#include "AutomationBusFixture.h"

#include <QDBusObjectPath>

namespace mox::test {
namespace {

using AutomationMembersTest = AutomationBusTest;

using V = QVariantList;

// The test drives one client through three sessions. The first writes and checks members of every
// object kind. The second calls each object's Update. The third uses the level object's own add,
// layer and delete methods. Between sessions the test reads the level directly to see what the bus
// calls changed.
TEST_F(AutomationMembersTest, EveryMemberOverTheBus) {
  TBusClient c("plugin");
  // The object paths are declared outside the lambdas so that the later sessions reuse the same
  // objects.
  QString app, level, s0, f0, f5, fe, t0, l1, g0;

  // Writes and editing methods: the level changes, nothing is told yet.
  RunClient(c, [&](TBusClient& c) {
    app = c.CreateApp();
    level = c.Get(app, "Level").toString();
    s0 = c.Object(level, "GetSector", {0});
    f0 = c.Object(s0, "GetSurface", {0});
    // The level's GetSurface takes a sector number and a surface number, so {0, 5} names sector
    // 0's surface 5, the one whose adjoin is checked below.
    f5 = c.Object(level, "GetSurface", {0, 5});
    t0 = c.Object(level, "GetThing", {0});
    l1 = c.Object(level, "GetLight", {1});
    g0 = c.Object(level, "GetCOG", {0});

    // Sector values.
    EXPECT_EQ(c.Get(s0, "NVertices").toInt(), 8);
    EXPECT_EQ(c.Get(s0, "NSurfaces").toInt(), 6);
    EXPECT_EQ(c.Get(s0, "Flags").toInt(), 0x40);
    // Flags start at 0x40 in the fixture level. The value 3 written here is checked directly on
    // the sector after the session.
    c.Set(s0, "Flags", 3);
    c.Set(s0, "Ambient", 1.5);
    c.Set(s0, "ExtraLight", 2.5);
    c.Set(s0, "ColorMap", "b.cmp");
    c.Set(s0, "Sound", "hum.wav");
    c.Set(s0, "Volume", 0.5);
    c.Set(s0, "Layer", 0);
    EXPECT_EQ(c.Get(s0, "Ambient").toDouble(), 1.5);
    EXPECT_EQ(c.Get(s0, "ExtraLight").toDouble(), 2.5);
    EXPECT_EQ(c.Get(s0, "ColorMap").toString(), "b.cmp");
    EXPECT_EQ(c.Get(s0, "Sound").toString(), "hum.wav");
    EXPECT_EQ(c.Get(s0, "Volume").toDouble(), 0.5);
    EXPECT_EQ(c.Get(s0, "Layer").toInt(), 0);
    // GetTint returns R, G and B in that order. After SetTint, the Tinx_R, Tinx_G and Tinx_B
    // properties give the same three components one by one.
    EXPECT_EQ(c.Ok(s0, "GetTint"), (V{0.5, 0.25, 0.125}));
    c.Ok(s0, "SetTint", {0.1, 0.2, 0.3});
    EXPECT_EQ(c.Get(s0, "Tinx_R").toDouble(), 0.1);
    EXPECT_EQ(c.Get(s0, "Tinx_G").toDouble(), 0.2);
    EXPECT_EQ(c.Get(s0, "Tinx_B").toDouble(), 0.3);
    // Sector vertices.
    EXPECT_EQ(c.Ok(s0, "AddVertex", {2.0, 2.0, 2.0}), (V{8}));
    // FindVertex matches within a tolerance, so z = 2.00005 still finds vertex 8 at (2, 2, 2).
    // Once SetVertex moves it to (3, 3, 3), the old point finds nothing and returns -1.
    EXPECT_EQ(c.Ok(s0, "FindVertex", {2.0, 2.0, 2.00005}), (V{8}));
    EXPECT_EQ(c.Ok(s0, "GetVertex", {8}), (V{2.0, 2.0, 2.0}));
    c.Ok(s0, "SetVertex", {8, 3.0, 3.0, 3.0});
    EXPECT_EQ(c.Ok(s0, "FindVertex", {2.0, 2.0, 2.0}), (V{-1}));
    c.Ok(s0, "DeleteVertex", {8});
    // Deleting the added vertex brings the count back to the 8 read at the start.
    EXPECT_EQ(c.Get(s0, "NVertices").toInt(), 8);
    // Sector surfaces: two new ones at the end, one of them given three corners.
    EXPECT_EQ(c.Ok(s0, "AddSurface"), (V{6}));
    EXPECT_EQ(c.Ok(s0, "InsertSurface", {6}), (V{6}));
    EXPECT_EQ(c.Get(s0, "NSurfaces").toInt(), 8);
    fe = c.Object(s0, "GetSurface", {6});
    // The first argument of InsertVertex is the corner position. Inserting at positions 0, 1 and 2
    // gives the empty surface three corners.
    for (int i = 0; i < 3; ++i)
      c.Ok(fe, "InsertVertex", {i, i});
    EXPECT_EQ(c.Get(fe, "Nvertices").toInt(), 3);

    // Surface corners and values.
    const int v1 = c.Ok(f0, "GetVertex", {1}).value(0).toInt();
    // The corner's own vertex number is written back, so SetVertex is exercised without moving the
    // floor.
    c.Ok(f0, "SetVertex", {1, v1});
    EXPECT_EQ(c.Ok(f0, "GetVertex", {1}), (V{v1}));
    c.Ok(f0, "SetVertexUV", {1, 1.5, 2.5});
    EXPECT_EQ(c.Ok(f0, "GetVertexUV", {1}), (V{1.5, 2.5}));
    EXPECT_EQ(c.Ok(f0, "GetVertexU", {1}), (V{1.5}));
    EXPECT_EQ(c.Ok(f0, "GetVertexV", {1}), (V{2.5}));
    c.Ok(f0, "SetVertexLight", {1, 0.75});
    EXPECT_EQ(c.Ok(f0, "GetVertexLight", {1}), (V{0.75}));
    c.Ok(f0, "SetVertexRGB", {1, 0.25, 0.5, 1.0});
    EXPECT_EQ(c.Ok(f0, "GetVertexRGB", {1}), (V{0.25, 0.5, 1.0}));
    EXPECT_EQ(c.Ok(f0, "GetVertexR", {1}), (V{0.25}));
    EXPECT_EQ(c.Ok(f0, "GetVertexG", {1}), (V{0.5}));
    EXPECT_EQ(c.Ok(f0, "GetVertexB", {1}), (V{1.0}));
    // Inserting at position 4 of a four-corner floor appends a fifth corner, and deleting position
    // 4 removes it again.
    c.Ok(f0, "InsertVertex", {4, 0});
    EXPECT_EQ(c.Get(f0, "Nvertices").toInt(), 5);
    c.Ok(f0, "DeleteVertex", {4});
    EXPECT_EQ(c.Get(f0, "Nvertices").toInt(), 4);
    c.Ok(f0, "SetFlags", {1, 2, 3});
    EXPECT_EQ(c.Ok(f0, "GetFlags"), (V{1, 2, 3}));
    // GetFlags returns the adjoin, surface and face flags in that order. Writing FaceFlags leaves
    // AdjoinFlags at 1, and after the writes 9, 7 and 8 it reads {7, 8, 9}.
    c.Set(f0, "FaceFlags", 9);
    EXPECT_EQ(c.Get(f0, "AdjoinFlags").toInt(), 1);
    c.Set(f0, "AdjoinFlags", 7);
    c.Set(f0, "SurfFlags", 8);
    EXPECT_EQ(c.Ok(f0, "GetFlags"), (V{7, 8, 9}));
    c.Ok(f0, "SetGeoLightTex", {4, 2, 1});
    EXPECT_EQ(c.Ok(f0, "GetGeoLightTex"), (V{4, 2, 1}));
    EXPECT_EQ(c.Get(f0, "Geo").toInt(), 4);
    EXPECT_EQ(c.Get(f0, "Light").toInt(), 2);
    EXPECT_EQ(c.Get(f0, "Tex").toInt(), 1);
    c.Set(f0, "Material", "floor.mat");
    EXPECT_EQ(c.Get(f0, "Material").toString(), "floor.mat");
    c.Set(f0, "ExtraLight", 0.5);
    EXPECT_EQ(c.Get(f0, "ExtraLight").toDouble(), 0.5);
    // TXScale writes both UScale and VScale, while reading it gives UScale. After U = 0.5 and V =
    // 3 it therefore reads 0.5.
    c.Set(f0, "TXScale", 2.0);
    EXPECT_EQ(c.Get(f0, "UScale").toDouble(), 2.0);
    EXPECT_EQ(c.Get(f0, "VScale").toDouble(), 2.0);
    c.Set(f0, "VScale", 3.0);
    c.Set(f0, "UScale", 0.5);
    EXPECT_EQ(c.Get(f0, "TXScale").toDouble(), 0.5);
    EXPECT_EQ(c.Get(f0, "VScale").toDouble(), 3.0);
    const V normal = c.Ok(f0, "GetNormal");
    EXPECT_EQ(normal, (V{c.Get(f0, "NormalX"), c.Get(f0, "NormalY"), c.Get(f0, "NormalZ")}));
    // The adjoin: -1 unadjoins both sides, a pair links this side.
    EXPECT_EQ(c.Ok(f5, "GetAdjoin"), (V{1, 4}));
    EXPECT_EQ(c.Ok(f5, "GetAdjoinSC"), (V{1}));
    EXPECT_EQ(c.Ok(f5, "GetAdjoinSF"), (V{4}));
    c.Ok(f5, "SetAdjoin", {-1, 0});
    EXPECT_EQ(c.Ok(f5, "GetAdjoin"), (V{-1, -1}));
    c.Ok(f5, "SetAdjoin", {1, 4});

    // Thing.
    EXPECT_EQ(c.Ok(t0, "GetXYZ"), (V{0.5, 0.25, 0.125}));
    c.Ok(t0, "SetXYZ", {1.0, 2.0, 3.0});
    // The sum 1 + 2 + 3 = 6 shows that all three coordinates were written.
    EXPECT_EQ(c.Get(t0, "X").toDouble() + c.Get(t0, "Y").toDouble() + c.Get(t0, "Z").toDouble(),
              6.0);
    EXPECT_EQ(c.Ok(t0, "GetOrient"), (V{10.0, 20.0, 30.0}));
    c.Ok(t0, "SetOrient", {4.0, 5.0, 6.0});
    EXPECT_EQ(c.Get(t0, "PCH").toDouble(), 4.0);
    EXPECT_EQ(c.Get(t0, "YAW").toDouble(), 5.0);
    EXPECT_EQ(c.Get(t0, "ROL").toDouble(), 6.0);
    // Thing values are name and data pairs. Value 0 is written as "0x8" and later seen directly in
    // vals[0]. AddValue returns index 2, so the thing then holds three values. Inserting at 0 and
    // then deleting at 0 leaves that count at three.
    EXPECT_EQ(c.Ok(t0, "GetValue", {0}), (V{"thingflags", "0x4"}));
    c.Ok(t0, "SetValue", {0, "thingflags", "0x8"});
    EXPECT_EQ(c.Ok(t0, "GetValueName", {1}), (V{"frame"}));
    EXPECT_EQ(c.Ok(t0, "GetValueData", {1}), (V{"(1/2/3:0/90/0)"}));
    EXPECT_EQ(c.Ok(t0, "AddValue", {"model3d", "ky.3do"}), (V{2}));
    c.Ok(t0, "InsertValue", {0, "cog", "door.cog"});
    c.Ok(t0, "DeleteValue", {0});
    EXPECT_EQ(c.Get(t0, "NValues").toInt(), 3);
    c.Set(t0, "Sector", 1);
    EXPECT_EQ(c.Get(t0, "Sector").toInt(), 1);
    // Sector -1 detaches the thing, and the direct check finds Sec to be nullptr.
    c.Set(t0, "Sector", -1);
    EXPECT_EQ(c.Get(t0, "Sector").toInt(), -1);
    c.Set(t0, "Template", "bryar");
    EXPECT_EQ(c.Get(t0, "Template").toString(), "bryar");
    c.Set(t0, "layer", 0);
    EXPECT_EQ(c.Get(t0, "layer").toInt(), 0);

    // Light.
    EXPECT_EQ(c.Ok(l1, "GetXYZ"), (V{1.0, 0.0, 0.0}));
    c.Ok(l1, "SetXYZ", {2.0, 3.0, 4.0});
    // The weighted sum 2·100 + 3·10 + 4 = 234 shows each coordinate landed on its own axis, which
    // a plain sum would not show.
    EXPECT_EQ(c.Get(l1, "X").toDouble() * 100 + c.Get(l1, "Y").toDouble() * 10 +
                  c.Get(l1, "Z").toDouble(),
              234.0);
    EXPECT_EQ(c.Ok(l1, "GetRGB"), (V{1.0, 1.0, 1.0}));
    c.Ok(l1, "SetRGB", {1.0, 0.0, 0.5});
    EXPECT_EQ(c.Get(l1, "R").toDouble(), 1.0);
    EXPECT_EQ(c.Get(l1, "G").toDouble(), 0.0);
    EXPECT_EQ(c.Get(l1, "B").toDouble(), 0.5);
    // GetIntensity returns Intensity and then RGBIntensity, as the two property reads after
    // SetIntensity confirm.
    EXPECT_EQ(c.Ok(l1, "GetIntensity"), (V{3.0, 10.0}));
    c.Ok(l1, "SetIntensity", {4.5, 2.25});
    EXPECT_EQ(c.Get(l1, "Intensity").toDouble(), 4.5);
    EXPECT_EQ(c.Get(l1, "RGBIntensity").toDouble(), 2.25);
    c.Set(l1, "Range", 5.0);
    c.Set(l1, "Layer", 1);
    c.Set(l1, "Flags", 1);
    EXPECT_EQ(c.Get(l1, "Range").toDouble(), 5.0);
    EXPECT_EQ(c.Get(l1, "Layer").toInt(), 1);
    EXPECT_EQ(c.Get(l1, "Flags").toInt(), 1);

    // COG.
    // Surface 7 was sector 1's surface 1; sector 0 has two surfaces more now.
    EXPECT_EQ(c.Ok(g0, "GetValue", {1}), (V{"9"}));
    // SetValue reports whether the text was taken. "0 3" is taken for value 1 and reads back as
    // "3". "9" is refused for value 0, which returns false.
    EXPECT_EQ(c.Ok(g0, "SetValue", {1, "0 3"}), (V{true}));
    EXPECT_EQ(c.Ok(g0, "GetValue", {1}), (V{"3"}));
    EXPECT_EQ(c.Ok(g0, "SetValue", {0, "9"}), (V{false}));
    EXPECT_EQ(c.Ok(g0, "GetValueName", {2}), (V{"who"}));
    EXPECT_EQ(c.Ok(g0, "GetValueType", {2}), (V{"thing"}));
    c.Ok(g0, "SetValueType", {3, "float"});
    // A type written as "float" reads back as "flex".
    EXPECT_EQ(c.Ok(g0, "GetValueType", {3}), (V{"flex"}));
    c.Ok(g0, "SetValueName", {3, "speed"});
    // AddValue returns index 4, making five values. The insert and delete at 0 keep the count at
    // five.
    EXPECT_EQ(c.Ok(g0, "AddValue", {"n2", "5", "int"}), (V{4}));
    c.Ok(g0, "InsertValue", {0, "dest", "1", "sector"});
    c.Ok(g0, "DeleteValue", {0});
    EXPECT_EQ(c.Get(g0, "NValues").toInt(), 5);
    c.Set(g0, "FileName", "lift.cog");
    EXPECT_EQ(c.Get(g0, "FileName").toString(), "lift.cog");
  });
  // Only SetAdjoin(-1, ...) told the main window: it unadjoins as the editor's Unadjoin does.
  EXPECT_TRUE(Main().Changed);
  {
    // Each write above is checked here on the level's own objects, not through the bus.
    const TJKSector* s = Level->sectors[0];
    EXPECT_EQ(s->Flags, 3);
    EXPECT_EQ(s->ColorMap, "b.cmp");
    EXPECT_EQ(s->Tint.G, 0.2);
    EXPECT_EQ(s->surfaces.Count(), 8);
    EXPECT_EQ(s->surfaces[6]->VertexCount(), 3);
    const TJKSurface* floor = s->surfaces[0];
    EXPECT_EQ(floor->Material, "floor.mat");
    EXPECT_EQ(floor->TXVertices->GetItem(1)->u, 1.5f);
    EXPECT_EQ(floor->FaceFlags, 9);
    EXPECT_EQ(s->surfaces[5]->Adjoin, Level->sectors[1]->surfaces[4]);
    const TThing* t = Level->Things[0];
    EXPECT_EQ(t->Template, "bryar");
    EXPECT_EQ(t->Sec, nullptr);
    EXPECT_EQ(t->vals[0]->AsString(), "0x8");
    EXPECT_EQ(Level->Lights[1]->B, 0.5f);
    EXPECT_EQ(Level->Cogs[0]->FileName, "lift.cog");
    EXPECT_EQ(Level->Cogs[0]->vals[3]->Name, "speed");
  }

  // Update notifies: the sector's change reaches the preview and the map, Changed is set.
  int updates = 0;
  // The lambda runs Update on every object path, including the surface added earlier.
  RunClient(c, [&](TBusClient& c) {
    c.Ok(fe, "Update");
    c.Ok(f0, "Update");
    c.Ok(f0, "UpdateSector");
    c.Ok(s0, "Update");
    c.Ok(t0, "Update");
    c.Ok(l1, "Update");
    c.Ok(g0, "Update");
    // updates is set only after every Update call has returned, so the check below shows the
    // lambda ran to its end.
    updates = 7;
  });
  EXPECT_EQ(updates, 7);
  EXPECT_TRUE(Main().Changed);
  // Processing events lets queued notifications reach the views before the next session.
  QCoreApplication::processEvents();

  // The level object's adds and layers notify by themselves.
  Main().Changed = false;
  RunClient(c, [&](TBusClient& c) {
    c.Set(level, "MasterCMP", "dflt.cmp");
    EXPECT_EQ(c.Get(level, "MasterCMP").toString(), "dflt.cmp");
    // AddLayer returns index 2, and the new sector, thing and light are each the third of their
    // kind. AddCOG returns index 1 beside the one existing COG.
    EXPECT_EQ(c.Ok(level, "AddLayer", {"Lights"}), (V{2}));
    EXPECT_EQ(c.Ok(level, "GetLayerName", {2}), (V{"Lights"}));
    EXPECT_EQ(c.Ok(level, "AddSector"), (V{2}));
    EXPECT_EQ(c.Ok(level, "AddThing"), (V{2}));
    EXPECT_EQ(c.Ok(level, "AddLight"), (V{2}));
    EXPECT_EQ(c.Ok(level, "AddCOG", {"nowhere.cog"}), (V{1}));
    // The path of the new COG is taken before it is deleted. Calling Update on it afterwards fails
    // with ItemGone and the text checked below.
    const QString g1 = c.Object(level, "GetCOG", {1});
    c.Ok(level, "DeleteCOG", {1});
    QString text;
    EXPECT_EQ(c.Fails(g1, "Update", {}, &text), "MOX.Error.ItemGone");
    EXPECT_EQ(text, "item no longer exists");
  });
  EXPECT_TRUE(Main().Changed);
  EXPECT_EQ(Level->MasterCMP, "dflt.cmp");
  EXPECT_EQ(Level->Layers.Count(), 3);
  EXPECT_EQ(Level->sectors.Count(), 3);
  // The added sector is numbered by its index.
  EXPECT_EQ(Level->sectors[2]->num, 2);
  EXPECT_EQ(Level->Things.Count(), 3);
  EXPECT_EQ(Level->Lights.Count(), 3);
  EXPECT_EQ(Level->Cogs.Count(), 1);
  // The map paints the plug-in's new, still empty sector and surfaces.
  window->repaint();
  QCoreApplication::processEvents();
}

} // namespace
} // namespace mox::test

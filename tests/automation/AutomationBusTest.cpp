/*
 * Checks the automation service from the client side, with each client run by RunClient against
 * the fixture's server and level. One test introspects the app, level, templates, sector, surface,
 * thing, light and COG objects plus the root path. It checks that each interface lists its members
 * in the expected order, along with sample argument and property signatures. The other walks the
 * whole level, releasing every wrapper it gets, and checks that reading never marks the level
 * changed. Each test ends with ServeUntilNoClients, so the server sees the client leave before
 * TearDown counts the live wrappers.
 */
#include "AutomationBusFixture.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QRegularExpression>

#include <map>

namespace mox::test {
namespace {

// The members of each interface in the order of their dispatch ids.
TEST_F(AutomationBusTest, IntrospectionListsTheMembersInOrder) {
  // Within each interface the methods come first, then the properties; MOX.App ends with Version
  // through Templates, and Level and IsMots among them are checked below as properties.
  const std::map<QString, QStringList> expected{
      {"MOX.App",
       {"Release",
        "NewLevel",
        "OpenLevel",
        "SaveMOX",
        "SaveJKL",
        "UpdateMap",
        "GetCurSF",
        "SetCurSF",
        "GetCurVX",
        "SetCurVX",
        "GetCurED",
        "SetCurED",
        "GetCurFR",
        "SetCurFR",
        "PickThing",
        "PickTemplate",
        "PickCMP",
        "PickWav",
        "PickMAT",
        "PickCOG",
        "Pick3DO",
        "PickAI",
        "PickKEY",
        "PickSND",
        "PickPUP",
        "PickSPR",
        "PickPAR",
        "PickPER",
        "ReloadTemplates",
        "PanMessage",
        "SendKey",
        "ExecuteMenu",
        "EditSectorFlags",
        "EditSurfaceFlags",
        "EditAdjoinFlags",
        "EditThingFlags",
        "EditFaceFlags",
        "EditLightFlags",
        "PickGeo",
        "PickLightMode",
        "PickTEX",
        "GetCamXYZ",
        "GetGridXYZ",
        "SetCamXYZ",
        "SetGridXYZ",
        "GetGridAxes",
        "GetGridAxis",
        "SetGridAxes",
        "GetCamAxes",
        "GetCamAxis",
        "SetCamAxes",
        "SetPreviewCamXYZ",
        "GetPreviewCamXYZ",
        "SetPreviewCamPY",
        "GetPreviewCamPY",
        "GetPreviewCamParam",
        "NMultiSelected",
        "ClearMultiselection",
        "RemoveFromMultiselection",
        "GetSelectedSC",
        "GetSelectedTH",
        "GetSelectedLT",
        "GetSelectedSF",
        "GetSelectedED",
        "GetSelectedVX",
        "GetSelectedFR",
        "GetSelectedSFop",
        "GetSelectedEDop",
        "GetSelectedVXop",
        "GetSelectedFRop",
        "SelectSC",
        "SelectSF",
        "SelectED",
        "SelectVX",
        "SelectTH",
        "SelectFR",
        "SelectLT",
        "FindSelectedSC",
        "FindSelectedSF",
        "FindSelectedED",
        "FindSelectedVX",
        "FindSelectedTH",
        "FindSelectedFR",
        "FindSelectedLT",
        "StartUndo",
        "SaveUndoForThing",
        "SaveUndoForLight",
        "SaveUndoForSector",
        "ClearUndoBuffer",
        "ApplyUndo",
        "GetMOXSetting",
        "IsLayerVisible",
        "IsPreviewActive",
        "Version",
        "MapMode",
        "CurSC",
        "CurTH",
        "CurLT",
        "CurSF",
        "CurED",
        "CurVX",
        "CurFR",
        "Level",
        "GridX",
        "GridY",
        "GridZ",
        "CamX",
        "CamY",
        "CamZ",
        "GameDir",
        "ProjectDir",
        "MOXDir",
        "IsMots",
        "LevelFile",
        "Templates"}},
      {"MOX.Templates",
       {"ClearTemplates", "NTemplates", "GetTemplateName", "GetTemplateParent", "GetTemplateValues",
        "GetTemplateDescription", "SetTemplateDescription", "GetTemplateBBox", "GetTemplateBBoxEx",
        "SetTemplateBBox", "DeleteTemplate", "AddTemplate", "FindTemplate", "LoadTemplates",
        "SaveTemplates"}},
      {"MOX.Level", {"GetSector",    "GetSurface",  "GetThing",    "GetLight",     "GetCOG",
                     "DeleteSector", "DeleteThing", "DeleteLight", "DeleteCOG",    "AddSector",
                     "AddThing",     "AddLight",    "AddCOG",      "GetLayerName", "AddLayer",
                     "NLayers",      "NSectors",    "NThings",     "NLights",      "MasterCMP"}},
      {"MOX.Sector", {"AddSurface", "InsertSurface", "DeleteSurface", "GetSurface", "AddVertex",
                      "FindVertex", "DeleteVertex",  "GetVertex",     "SetVertex",  "Update",
                      "Release",    "GetTint",       "SetTint",       "NVertices",  "NSurfaces",
                      "Tinx_R",     "Tinx_G",        "Tinx_B",        "Flags",      "Ambient",
                      "ExtraLight", "ColorMap",      "Sound",         "Volume",     "Layer"}},
      {"MOX.Surface",
       {"Release",
        "Update",
        "UpdateSector",
        "GetNormal",
        "GetAdjoin",
        "SetAdjoin",
        "GetFlags",
        "SetFlags",
        "GetGeoLightTex",
        "SetGeoLightTex",
        "InsertVertex",
        "DeleteVertex",
        "GetVertex",
        "SetVertex",
        "GetVertexUV",
        "SetVertexUV",
        "GetVertexLight",
        "SetVertexLight",
        "GetVertexRGB",
        "SetVertexRGB",
        "GetAdjoinSC",
        "GetAdjoinSF",
        "GetVertexU",
        "GetVertexV",
        "GetVertexR",
        "GetVertexG",
        "GetVertexB",
        "AdjoinFlags",
        "SurfFlags",
        "FaceFlags",
        "Geo",
        "Light",
        "Tex",
        "Material",
        "ExtraLight",
        "TXScale",
        "UScale",
        "VScale",
        "NormalX",
        "NormalY",
        "NormalZ",
        "Nvertices"}},
      {"MOX.Thing",
       {"Release",
        "Update",
        "GetXYZ",
        "SetXYZ",
        "GetOrient",
        "SetOrient",
        "GetValue",
        "SetValue",
        "GetValueName",
        "GetValueData",
        "AddValue",
        "InsertValue",
        "DeleteValue",
        "X",
        "Y",
        "Z",
        "PCH",
        "YAW",
        "ROL",
        "NValues",
        "Sector",
        "Template",
        "layer"}},
      {"MOX.Light",
       {"Update", "Release", "GetXYZ", "SetXYZ", "GetRGB", "SetRGB", "GetIntensity", "SetIntensity",
        "R", "G", "B", "X", "Y", "Z", "Intensity", "RGBIntensity", "Range", "Layer", "Flags"}},
      {"MOX.COG",
       {"Release", "Update", "GetValue", "SetValue", "GetValueName", "GetValueType", "SetValueType",
        "SetValueName", "AddValue", "InsertValue", "DeleteValue", "NValues", "FileName"}},
  };
  // Holds one introspection document per interface name, filled inside the client and read after
  // it has left.
  std::map<QString, QString> xml;
  RunClient([&](TBusClient& c) {
    const QString app = c.CreateApp();
    const QString level = c.Get(app, "Level").toString();
    // Lists one path of each wrapper kind, so that each interface in the expected map has an
    // object to introspect; index 0 (and 0,0 for a surface) exists in the automation level.
    const QStringList paths{app,
                            level,
                            c.Get(app, "Templates").toString(),
                            c.Object(level, "GetSector", {0}),
                            c.Object(level, "GetSurface", {0, 0}),
                            c.Object(level, "GetThing", {0}),
                            c.Object(level, "GetLight", {0}),
                            c.Object(level, "GetCOG", {0})};
    for (const QString& p : paths) {
      const QVariantList out = c.Ok(p, "Introspect", {}, "org.freedesktop.DBus.Introspectable");
      // The key is whatever InterfaceOfPath gives for the path, and the loop below looks it up by
      // the names in the expected map.
      xml[InterfaceOfPath(p)] = out.value(0).toString();
    }
    // The root path is not a wrapper; its document has to offer CreateApp, which every client
    // calls first to reach the app.
    const QVariantList root = c.Ok("/", "Introspect", {}, "org.freedesktop.DBus.Introspectable");
    EXPECT_TRUE(root.value(0).toString().contains("<method name=\"CreateApp\">"));
  });
  // Served after RunClient so the server notices the client's departure before the XML is checked
  // and TearDown counts live wrappers.
  ServeUntilNoClients();
  // Group 2 captures each method or property name, in document order, so the order of the dispatch
  // ids can be compared.
  const QRegularExpression member("<(method|property) name=\"([^\"]+)\"");
  for (const auto& [iface, names] : expected) {
    const QString& text = xml[iface];
    // A document can hold several interfaces, so matching starts at this one's opening tag and
    // stops at the next closing tag.
    const qsizetype start = text.indexOf("<interface name=\"" + iface + "\">");
    ASSERT_GE(start, 0) << iface.toStdString();
    const qsizetype end = text.indexOf("</interface>", start);
    QStringList found;
    // Only the slice between the opening and closing tags is scanned, which keeps out members of
    // MOX.Object and the standard interfaces.
    for (auto it = member.globalMatch(text.mid(start, end - start)); it.hasNext();)
      found << it.next().captured(2);
    EXPECT_EQ(found, names) << iface.toStdString();
    // Each wrapper's document also carries the shared MOX.Object interface, where the Release used
    // by the walk test lives.
    EXPECT_TRUE(text.contains("<interface name=\"MOX.Object\">"));
  }
  // Out values follow the inputs; read-write properties say so.
  EXPECT_TRUE(xml["MOX.Sector"].contains(
      "<method name=\"GetVertex\">\n      <arg type=\"i\" direction=\"in\"/>\n"
      "      <arg type=\"d\" direction=\"out\"/>\n      <arg type=\"d\" direction=\"out\"/>\n"
      "      <arg type=\"d\" direction=\"out\"/>\n"));
  // Writable properties are marked readwrite and read-only ones read, as the Level object path on
  // MOX.App shows.
  EXPECT_TRUE(
      xml["MOX.Level"].contains("<property name=\"MasterCMP\" type=\"s\" access=\"readwrite\"/>"));
  EXPECT_TRUE(xml["MOX.App"].contains("<property name=\"Level\" type=\"o\" access=\"read\"/>"));
  EXPECT_TRUE(xml["MOX.App"].contains(
      "<method name=\"GetMOXSetting\">\n      <arg type=\"s\" direction=\"in\"/>\n"
      "      <arg type=\"v\" direction=\"out\"/>\n"));
  // GetMOXSetting answers a variant, since settings differ in type.
  EXPECT_TRUE(
      xml["MOX.App"].contains("<property name=\"IsMots\" type=\"b\" access=\"readwrite\"/>"));
}

// A client walks every sector with its surfaces, the things, lights and COGs, giving back each
// wrapper it was handed; the same item gives the same wrapper.
TEST_F(AutomationBusTest, ClientWalksTheLevel) {
  RunClient([&](TBusClient& c) {
    const QString app = c.CreateApp();
    const QString level = c.Get(app, "Level").toString();
    // Asking twice for the same item gives the same object path, not a new wrapper.
    EXPECT_EQ(c.Get(app, "Level").toString(), level);
    EXPECT_EQ(c.Get(level, "NSectors").toInt(), 2);
    EXPECT_EQ(c.Get(level, "NThings").toInt(), 2);
    EXPECT_EQ(c.Get(level, "NLights").toInt(), 2);
    EXPECT_EQ(c.Get(level, "NLayers").toInt(), 2);
    // Totals over both sectors: the test expects 12 surfaces with 48 corners between them, an
    // average of four per surface.
    int surfaces = 0, corners = 0;
    for (int sc = 0; sc < 2; ++sc) {
      const QString s = c.Object(level, "GetSector", {sc});
      EXPECT_EQ(c.Object(level, "GetSector", {sc}), s);
      const int n = c.Get(s, "NSurfaces").toInt();
      for (int sf = 0; sf < n; ++sf) {
        const QString f = c.Object(s, "GetSurface", {sf});
        // A surface reached through its sector and through the level with the sector and surface
        // indices is the same wrapper.
        EXPECT_EQ(c.Object(level, "GetSurface", {sc, sf}), f);
        corners += c.Get(f, "Nvertices").toInt();
        ++surfaces;
        // Each surface is released twice through both its own interface and MOX.Object, and every
        // call is expected to succeed, so releasing more often than handed out is tolerated.
        for (int k = 0; k < 2; ++k) {
          c.Ok(f, "Release");
          c.Ok(f, "Release", {}, "MOX.Object");
        }
      }
      for (int k = 0; k < 2; ++k) {
        c.Ok(s, "Release");
        c.Ok(s, "Release", {}, "MOX.Object");
      }
    }
    EXPECT_EQ(surfaces, 12);
    EXPECT_EQ(corners, 48);
    const QString t = c.Object(level, "GetThing", {0});
    EXPECT_EQ(c.Get(t, "Template").toString(), "ky");
    EXPECT_EQ(c.Get(t, "Sector").toInt(), 0);
    const QString l = c.Object(level, "GetLight", {1});
    EXPECT_EQ(c.Get(l, "Intensity").toDouble(), 3.0);
    const QString g = c.Object(level, "GetCOG", {0});
    EXPECT_EQ(c.Get(g, "FileName").toString(), "door.cog");
    // COG values come back as strings even where they read as numbers.
    EXPECT_EQ(c.Ok(g, "GetValue", {1}).value(0).toString(), "7");
    // GetAll on MOX.Thing gives its ten properties: X, Y, Z, PCH, YAW, ROL, NValues, Sector,
    // Template and layer.
    const QVariantMap all = qdbus_cast<QVariantMap>(
        c.Ok(t, "GetAll", {"MOX.Thing"}, "org.freedesktop.DBus.Properties").value(0));
    EXPECT_EQ(all.size(), 10);
    EXPECT_EQ(all.value("layer").toInt(), 1);
    // Index 5 is beyond the two layers, yet a name is still expected back instead of an error.
    EXPECT_EQ(c.Ok(level, "GetLayerName", {5}).value(0).toString(), "LAYER5");
  });
  ServeUntilNoClients();
  // SetUp cleared Changed after building the level; reads, lookups and releases must leave it
  // cleared.
  EXPECT_FALSE(Main().Changed);
}

} // namespace
} // namespace mox::test

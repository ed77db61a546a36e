// The map drawing through a renderer that logs every call, the thing models and boxes, the
// renderer's re-creation, and the camera and grid commands on a software renderer.

#include "editor/main/MoxMain.h"

#include "../../level/CubeSector.h"
#include "EditorFixtures.h"
#include "FakeMainView.h"
#include "RendererFakes.h"
#include "editor/selection/Selection.h"
#include "level/base/Exceptions.h"
#include "level/base/Messages.h"
#include "level/base/Progress.h"
#include "level/base/StringList.h"
#include "level/model/Level.h"
#include "level/model/Light.h"
#include "level/model/Sector.h"
#include "level/model/Templates.h"
#include "level/model/Thing.h"
#include "level/resources/ModelCache.h"
#include "level/resources/ResourceSearch.h"
#include "level/resources/Settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace mox {
namespace {

using test::AddCubeSector;

// Rounds each coordinate to six decimals so points compare as strings. Anything under 5e-7 prints
// as 0, which turns -0 and leftovers such as 1e-17 into a plain 0; 0.1234567, for example, prints
// as 0.123457.
std::string P(double x, double y, double z) {
  std::ostringstream s;
  const auto r = [](double v) { return std::abs(v) < 5e-7 ? 0.0 : std::round(v * 1e6) / 1e6; };
  s << r(x) << "," << r(y) << "," << r(z);
  return s.str();
}
std::string P(const TVector& v) {
  return P(v.x, v.y, v.z);
}
// The direction tick of a thing or frame at (x, y, z) with these angles.
std::string Tick(double x, double y, double z, double pch, double yaw, double rol) {
  // A 0.2-long vector along +y, turned by the angles, gives the tick's end point.
  TVector d{0, 0.2, 0};
  RotateVectorPYR(d, pch, yaw, rol);
  return "Line " + P(x, y, z) + " " + P(x + d.x, y + d.y, z + d.z);
}
// Lowest byte first: 0x00FF8040 gives "64,128,255".
std::string Col(int32_t c) {
  return std::to_string(c & 0xFF) + "," + std::to_string((c >> 8) & 0xFF) + "," +
         std::to_string((c >> 16) & 0xFF);
}

// Logs every drawing call as a line: colours, point sizes, culling, polygons by their count and
// first corner, lines, dots; DrawGrid raises when asked to.
class TLogRenderer : public TRenderer {
public:
  explicit TLogRenderer(TRenderViewer* viewer) : TRenderer(viewer) {
    // The log is cleared after Create, so calls made while the renderer sets itself up never reach
    // a test's expected list.
    Create();
    log.clear();
  }
  void Initialize() override {}
  void SetViewPort(int X, int Y, int W, int H) override { TRenderer::SetViewPort(X, Y, W, H); }
  void SetColor(uint8_t w, uint8_t r, uint8_t g, uint8_t b) override {
    log.push_back("Color " + std::to_string(w) + " " + test::Rgb(TRendererRGB{r, g, b}));
  }
  void SetPointSize(double s) override { log.push_back("Point " + std::to_string(int(s))); }
  void BeginScene() override { log.push_back("Begin"); }
  void EndScene() override { log.push_back("End"); }
  void SetCulling(int m) override { log.push_back("Cull " + std::to_string(m)); }
  void DrawPolygon(const TPolygon& p) override {
    log.push_back("Polygon " + P(p.Vertices->GetItem(0)->AsVector()));
  }
  void DrawPolygons(const TPolygons& ps) override {
    log.push_back("Polygons " + std::to_string(ps.Count()) + " " +
                  P(ps.GetItem(0)->Vertices->GetItem(0)->AsVector()));
  }
  // Every vertex of every polygon is logged, so whole boxes and model faces can be compared in one
  // line.
  void DrawPolygonsAt(const TPolygons& ps, double X, double Y, double Z, double, double,
                      double) override {
    std::string s = "At " + P(X, Y, Z) + " " + std::to_string(ps.Count());
    for (int i = 0; i < ps.Count(); ++i)
      for (int k = 0; k < ps.GetItem(i)->VertexCount(); ++k)
        s += " " + P(ps.GetItem(i)->Vertices->GetItem(k)->AsVector());
    log.push_back(s);
  }
  void DrawLine(const TVertex& a, const TVertex& b) override {
    log.push_back("Line " + P(a.AsVector()) + " " + P(b.AsVector()));
  }
  void DrawVertex(double x, double y, double z) override { log.push_back("Dot " + P(x, y, z)); }
  void DrawVertices(const TVertices& vs) override {
    log.push_back("Vertices " + std::to_string(vs.Count()) + " " + P(vs.GetItem(0)->AsVector()));
  }
  void DrawGrid() override {
    log.push_back("Grid");
    // The throw comes after the log line, so a test sees that the grid was reached and what was
    // drawn after the fault.
    if (failGrid) throw EMoxError("grid");
  }
  std::vector<std::string> log;
  bool failGrid = false;
};

// A window logic with the map drawing installed, a level of its own, layer 1 hidden.
class MapDrawingTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetMessages();
    ResetSettings();
    ResetLevelHooks();
    ResetLevel();
    ResetTemplateLib();
    FreeModelCache();
    Progress.ResetRecord();
    LevelHooks().Layers = &layers;
    layers.hidden = {1};
    main = std::make_unique<TMoxMain>(view);
    main->FormCreate();
    TMoxMain::TMapDrawingHost host;
    host.Software = [this]() -> std::unique_ptr<TRenderer> {
      ++softwareMade;
      // softwareMade counts the software renderers built, so the fallback test can tell the one
      // built here in SetUp from a second one.
      return std::make_unique<TLogRenderer>(&viewer);
    };
    // When shown is false the map counts as not on screen, and DrawMap is expected to draw
    // nothing.
    host.IsShown = [this] { return shown; };
    main->InstallMapDrawing(std::move(host));
    // This first renderer comes from the Software factory, so softwareMade is already 1 when each
    // test starts.
    main->CreateRenderer();
  }
  void TearDown() override {
    main.reset();
    ResetLevelHooks();
    ResetLevel();
    ResetTemplateLib();
    FreeModelCache();
    ResetMessages();
    SetProjectDir("");
  }
  // Valid only while the renderer is a TLogRenderer; CameraTest installs another kind and hides
  // this accessor with its own.
  TLogRenderer& R() { return static_cast<TLogRenderer&>(*main->Renderer); }
  std::vector<std::string> Draw() {
    // Clearing first makes the returned log hold exactly one DrawMap frame.
    R().log.clear();
    main->DrawMap();
    return R().log;
  }
  TThing* AddThing(double x, double y, double z, int layer, const std::string& tpl = "thing") {
    TThing* t = Level->Things.Add(Level->NewThing());
    t->X = x, t->Y = y, t->Z = z, t->layer = layer, t->Template = tpl;
    return t;
  }
  TMoxLight* AddLight(double x, double y, double z, int layer) {
    TMoxLight* l = Level->Lights.Add(Level->NewLight());
    l->X = x, l->Y = y, l->Z = z, l->Layer = layer;
    return l;
  }
  // The scene up to the things: the grid, and the level's visible sector at (0,0,0) drawn twice.
  std::vector<std::string> Head() const {
    // The background colour is set before Begin. The visible cube is drawn twice, first its back
    // faces (cull -1) in the back colour, then its front faces (cull 1), and culling is then
    // switched off.
    return {"Color 2 " + Col(clMapBack),
            "Begin",
            "Color 0 " + Col(clGrid),
            "Point 1",
            "Grid",
            "Color 1 " + Col(clMapGeoBack),
            "Cull -1",
            "Polygons 6 0,0,0",
            "Color 0 " + Col(clMapGeo),
            "Cull 1",
            "Polygons 6 0,0,0",
            "Cull 0"};
  }

  test::TFakeLayers layers;
  TFakeMainView view;
  test::TFakeViewer viewer{200, 100};
  std::unique_ptr<TMoxMain> main;
  int softwareMade = 0;
  bool shown = true;
};

TEST_F(MapDrawingTest, VertexModeDrawsInOrderAndLeavesOutHiddenLayers) {
  AddCubeSector(*Level, 0, 0, 0);
  AddCubeSector(*Level, 5, 0, 0)->Layer = 1;
  AddThing(1, 2, 3, 0);
  AddThing(9, 9, 9, 1);
  AddLight(4, 5, 6, 0);
  AddLight(8, 8, 8, 1);
  main->MapMode = mmVertex;
  main->CurSC = 1; // on the hidden layer: drawn all the same
  main->CurVX = 0;
  main->VXSel.AddVX(1, 0);
  main->VXSel.AddVX(1, 1);

  // The hidden sector at x = 5, the thing at (9, 9, 9) and the light at (8, 8, 8) are left out of
  // the level drawing. All vertices of the visible cube come first as one batch in vertex mode.
  // The selected vertices 0 and 1 of sector 1 are drawn at (5, 0, 0) and (6, 0, 0) all the same.
  // The current vertex 0 is in the multiselection, so after the plain selection colour it is
  // redrawn in clSelMsel.
  std::vector<std::string> expected = {"Color 2 " + Col(clMapBack),
                                       "Begin",
                                       "Color 0 " + Col(clGrid),
                                       "Point 1",
                                       "Grid",
                                       "Point 4",
                                       "Color 0 " + Col(clVertex),
                                       "Vertices 8 0,0,0",
                                       "Point 1",
                                       "Color 1 " + Col(clMapGeoBack),
                                       "Cull -1",
                                       "Polygons 6 0,0,0",
                                       "Color 0 " + Col(clMapGeo),
                                       "Cull 1",
                                       "Polygons 6 0,0,0",
                                       "Cull 0",
                                       "Color 0 " + Col(clThing),
                                       "Point 4",
                                       "Dot 1,2,3",
                                       "Color 0 " + Col(clLight),
                                       "Dot 4,5,6",
                                       "Color 0 " + Col(clMsel),
                                       "Point 4",
                                       "Dot 5,0,0",
                                       "Dot 6,0,0",
                                       "Color 0 " + Col(clMapSel),
                                       "Color 0 " + Col(clSelMsel),
                                       "Dot 5,0,0",
                                       "End"};
  EXPECT_EQ(Draw(), expected);

  // A current vertex outside the multiselection takes the plain selection colour.
  main->VXSel.Clear();
  // Without the multiselection, the last three calls are the plain selection colour, the current
  // vertex's dot, and End.
  std::vector<std::string> log = Draw();
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(log[log.size() - 3], "Color 0 " + Col(clMapSel));
  EXPECT_EQ(log[log.size() - 2], "Dot 5,0,0");
}

TEST_F(MapDrawingTest, SelectionAndCurrentItemOfEachMode) {
  TJKSector* s0 = AddCubeSector(*Level, 0, 0, 0);
  AddCubeSector(*Level, 5, 0, 0)->Layer = 1;
  TThing* t0 = AddThing(1, 2, 3, 0);
  TThing* t1 = AddThing(9, 9, 9, 1);
  t1->YAW = 90;
  t1->AddValue("frame", "(7/7/7:0/0/0)");
  t1->AddValue("health", "50");
  t0->AddValue("frame", "(2/2/2:0/0/0)");
  AddLight(4, 5, 6, 0);
  AddLight(8, 8, 8, 1);
  const std::string sel = "Color 0 " + Col(clMapSel);
  // Each case sets up one mode's selection; tail is what must follow the shared head and the
  // visible thing and light.
  struct Case {
    const char* name;
    std::function<void()> setUp;
    std::vector<std::string> tail; // what follows the lights
  };
  const std::vector<Case> cases{
      {"sector, selected and current in the hidden layer",
       [&] {
         main->MapMode = mmSector;
         // Sector 1 is both selected and current. It is drawn in the multiselection colours, then
         // again in the combined colours, and ends with a dot at its first corner.
         main->CurSC = 1;
         main->SCSel.AddSC(1);
       },
       {"Color 1 " + Col(clMselBack), "Cull -1", "Polygons 6 5,0,0", "Color 0 " + Col(clMsel),
        "Cull 1", "Polygons 6 5,0,0", sel, "Color 1 " + Col(clSelMselBack), "Cull -1",
        "Polygons 6 5,0,0", "Color 0 " + Col(clSelMsel), "Cull 1", "Polygons 6 5,0,0", "Dot 5,0,0",
        "End"}},
      {"surface",
       [&] {
         main->MapMode = mmSurface;
         main->CurSC = 0;
         main->CurSF = 1;
         // Surface 0 of sector 1 is multiselected, but the current one is surface 1 of sector 0.
         // Because the current surface is outside the selection it takes the plain selection
         // colours, and single surfaces go through DrawPolygon.
         main->SFSel.AddSF(1, 0);
       },
       {"Color 1 " + Col(clMselBack), "Cull -1", "Polygon 5,0,0", "Color 0 " + Col(clMsel),
        "Cull 1", "Polygon 5,0,0", sel, "Color 1 " + Col(clMapSelBack), "Cull -1",
        "Polygon " + P(s0->surfaces.GetItem(1)->Vertices->GetItem(0)->AsVector()),
        "Color 0 " + Col(clMapSel), "Cull 1",
        "Polygon " + P(s0->surfaces.GetItem(1)->Vertices->GetItem(0)->AsVector()),
        "Dot " + P(s0->surfaces.GetItem(1)->Vertices->GetItem(0)->AsVector()), "End"}},
      {"thing: the hidden current thing with its direction",
       [&] {
         main->MapMode = mmThing;
         main->CurTH = 1;
         // The current thing is selected, so it takes clSelMsel and its yaw-90 direction tick. Its
         // frame at (7, 7, 7) is not drawn in thing mode.
         main->THSel.AddTH(1);
       },
       {"Color 0 " + Col(clMsel), "Dot 9,9,9", sel, "Color 0 " + Col(clSelMsel), "Cull 0",
        "Dot 9,9,9", Tick(9, 9, 9, 0, 90, 0), "End"}},
      {"light past the end of the list is not drawn",
       [&] {
         main->MapMode = mmLight;
         main->CurLT = 1;
         main->LTSel.AddLT(0);
         // Index 7 is past the end of the light list, so the multiselection draws only light 0.
         // The current light 1 on the hidden layer is still drawn in the plain selection colour.
         main->LTSel.AddLT(7);
       },
       {"Color 0 " + Col(clMsel), "Dot 4,5,6", sel, "Color 0 " + Col(clMapSel), "Dot 8,8,8",
        "End"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one window, so every selection is emptied before each one.
    main->SCSel.Clear(), main->SFSel.Clear(), main->THSel.Clear(), main->LTSel.Clear();
    c.setUp();
    std::vector<std::string> expected = Head();
    // Only the visible thing (1, 2, 3) and light (4, 5, 6) appear between the head and each case's
    // tail.
    for (const std::string& s :
         {"Color 0 " + Col(clThing), std::string("Point 4"), std::string("Dot 1,2,3"),
          "Color 0 " + Col(clLight), std::string("Dot 4,5,6")})
      expected.push_back(s);
    expected.insert(expected.end(), c.tail.begin(), c.tail.end());
    EXPECT_EQ(Draw(), expected);
  }
}

TEST_F(MapDrawingTest, FrameModeDrawsFrameDotsTheSelectionAndTheCurrentFrame) {
  AddCubeSector(*Level, 0, 0, 0);
  TThing* t = AddThing(1, 2, 3, 0);
  t->AddValue("frame", "(2/2/2:0/90/0)");
  t->AddValue("health", "50");
  t->AddValue("frame", "(3/3/3:0/0/0)");
  TThing* hidden = AddThing(9, 9, 9, 1);
  hidden->AddValue("frame", "(8/8/8:0/0/0)");
  main->MapMode = mmFrame;
  main->CurTH = 0;
  main->CurFR = 0;
  // Frame entries pair a thing with an index into its value list. (0, 2) is the dot at (3, 3, 3)
  // because index 1 is the health value; (1, 0) is the hidden thing's frame at (8, 8, 8).
  main->FRSel.AddFR(0, 2);
  main->FRSel.AddFR(1, 0);
  std::vector<std::string> expected = Head();
  // No light exists, so the light colour is set with no dots after it. The frame colour then draws
  // the current thing's own position followed by its two frames. The hidden thing's frame appears
  // only among the selection, and the current frame 0 is outside the selection, so it takes the
  // plain selection colour and its yaw-90 tick.
  const std::vector<std::string> tail = {"Color 0 " + Col(clThing),
                                         "Point 4",
                                         "Dot 1,2,3",
                                         "Color 0 " + Col(clLight),
                                         "Color 0 " + Col(clFrame),
                                         "Point 4",
                                         "Dot 1,2,3",
                                         "Dot 2,2,2",
                                         "Dot 3,3,3",
                                         "Color 0 " + Col(clMsel),
                                         "Dot 3,3,3",
                                         "Dot 8,8,8",
                                         "Color 0 " + Col(clMapSel),
                                         "Color 0 " + Col(clMapSel),
                                         "Dot 2,2,2",
                                         "Cull 0",
                                         "Dot 2,2,2",
                                         Tick(2, 2, 2, 0, 90, 0),
                                         "End"};
  expected.insert(expected.end(), tail.begin(), tail.end());
  EXPECT_EQ(Draw(), expected);

  // Frame -1 is the thing itself: a dot in the selection colour.
  main->CurFR = -1;
  std::vector<std::string> log = Draw();
  ASSERT_GE(log.size(), 3u);
  // Here the last three calls are the selection colour, the thing's own dot, and End.
  EXPECT_EQ(log[log.size() - 3], "Color 0 " + Col(clMapSel));
  EXPECT_EQ(log[log.size() - 2], "Dot 1,2,3");
}

TEST_F(MapDrawingTest, CurrentEdgeHasAnInwardTickHalfItsLength) {
  TJKSector* s = AddCubeSector(*Level, 0, 0, 0, 2);
  main->MapMode = mmEdge;
  main->CurSC = 0;
  main->CurSF = 0; // the floor, normal up
  main->CurED = 0;
  TJKSurface* f = s->surfaces.GetItem(0);
  const TVector V = f->Vertices->GetItem(0)->AsVector();
  const TVector W = f->Vertices->GetItem(1)->AsVector();
  std::vector<std::string> log = Draw();
  ASSERT_GE(log.size(), 5u);
  const std::string tick = log[log.size() - 2];
  // Working back from End: the tick, the dot at the edge's first vertex, an unchecked call, then
  // the edge line itself.
  EXPECT_EQ(log[log.size() - 5], "Line " + P(V) + " " + P(W));
  EXPECT_EQ(log[log.size() - 3], "Dot " + P(V));
  // The tick starts at the middle of the edge, is half the edge long and points into the floor.
  const TVector M{(V.x + W.x) / 2, (V.y + W.y) / 2, (V.z + W.z) / 2};
  const TVector E{W.x - V.x, W.y - V.y, W.z - V.z};
  // The floor normal is a unit vector at right angles to the edge, so normal × edge lies in the
  // floor, turns inward and is as long as the edge. For an edge of 2, half of it gives the tick
  // length of 1 checked below.
  const TVector n = CrossProduct(f->normal, E);
  EXPECT_EQ(tick, "Line " + P(M) + " " + P(M.x + n.x / 2, M.y + n.y / 2, M.z + n.z / 2));
  const TVector end{M.x + n.x / 2, M.y + n.y / 2, M.z + n.z / 2};
  EXPECT_GT(end.x, 0.0);
  EXPECT_LT(end.x, 2.0);
  EXPECT_GT(end.y, 0.0);
  EXPECT_LT(end.y, 2.0);
  EXPECT_NEAR(std::hypot(end.x - M.x, end.y - M.y, end.z - M.z), 1.0, 1e-9);
}

TEST_F(MapDrawingTest, AFaultInTheLevelsDrawingStillDrawsTheSelectionAndEndsTheScene) {
  AddCubeSector(*Level, 0, 0, 0);
  main->MapMode = mmSector;
  main->CurSC = 0;
  R().failGrid = true;
  std::vector<std::string> log = Draw();
  ASSERT_GE(log.size(), 6u);
  // Indices 0 to 4 are the background colour, Begin, the grid colour, the point size and the
  // failing Grid. The next call is already the selected sector's colour, so the rest of the level
  // drawing was skipped but the selection and End still follow.
  EXPECT_EQ(log[4], "Grid");
  EXPECT_EQ(log[5], "Color 1 " + Col(clMselBack));
  EXPECT_EQ(log.back(), "End");

  shown = false;
  // A map that is not shown produces no calls at all, not even Begin.
  EXPECT_TRUE(Draw().empty());
}

TEST_F(MapDrawingTest, ThingsAsDotsBoxesAndWireframes) {
  ASSERT_GE(TemplateLib->AddFromString("boxed none size=1"), 0);
  // BBox is given as x1, x2, y1, y2, z1, z2, so y2 is 2, as checked below.
  TemplateLib->GetItem(TemplateLib->IndexOfName("boxed"))->BBox = {-1, 1, -2, 2, 0, 3};
  ASSERT_GE(TemplateLib->AddFromString("flat none size=1"), 0);
  TThing* boxed = AddThing(10, 0, 0, 0, "boxed");
  TThing* flat = AddThing(20, 0, 0, 0, "flat");
  TThing* unknown = AddThing(30, 0, 0, 0, "nosuch");
  main->MapMode = mmSector;
  for (TThing* t : {boxed, flat, unknown})
    main->UpdateThingModel(t);
  EXPECT_EQ(boxed->BBox.y2, 2.0f);
  EXPECT_EQ(unknown->BBox.x2, 0.0f);

  const auto thingLines = [&] {
    std::vector<std::string> out;
    for (const std::string& s : Draw())
      if (s.rfind("Dot", 0) == 0 || s.rfind("At", 0) == 0) out.push_back(s);
    return out;
  };
  main->SetThingView(0);
  // The Dots view draws every thing as a dot and nothing else.
  EXPECT_EQ(thingLines(), (std::vector<std::string>{"Dot 10,0,0", "Dot 20,0,0", "Dot 30,0,0"}));
  EXPECT_TRUE(main->MenuItem("miThingsDots")->Checked);

  main->SetThingView(1);
  EXPECT_FALSE(main->MenuItem("miThingsDots")->Checked);
  EXPECT_TRUE(main->MenuItem("miThingsBoxes")->Checked);
  // The box corners in their fixed order over the six faces.
  const std::string c[8] = {"-1,2,0", "-1,-2,0", "1,-2,0", "1,2,0",
                            "-1,2,3", "1,2,3",   "1,-2,3", "-1,-2,3"};
  const int faces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {2, 6, 5, 3},
                           {1, 7, 6, 2}, {0, 4, 7, 1}, {3, 5, 4, 0}};
  // Only the thing with a non-empty box gets a box. The corners are relative to the thing's
  // position, which is passed separately, and c[0] is (x1, y2, z1).
  std::string box = "At 10,0,0 6";
  for (const auto& f : faces)
    for (int i : f)
      box += " " + c[i];
  EXPECT_EQ(thingLines(),
            (std::vector<std::string>{"Dot 10,0,0", box, "Dot 20,0,0", "Dot 30,0,0"}));

  // The menu's three items share the view command.
  main->MenuItem("miThingsWireframes")->Click();
  EXPECT_EQ(main->ThingView, 2);
  // Switching to Wireframes loads models for all three things under one progress run: one message,
  // a reset to 3, three steps, and one hide.
  EXPECT_EQ(Progress.Recorded().msgs, (std::vector<std::string>{"Loading 3DOs..."}));
  EXPECT_EQ(Progress.Recorded().resets, (std::vector<int>{3}));
  EXPECT_EQ(Progress.Recorded().steps, 3);
  EXPECT_EQ(Progress.Recorded().hides, 1);
}

// A thing whose template names a model: the model's faces are drawn in Wireframes, its box
// replaces the template's; a missing model is reported once and the thing keeps its box.
TEST_F(MapDrawingTest, ModelsFromTheCacheAndMissingModels) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() /
      ("mox_mapdraw_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  std::filesystem::create_directories(dir);
  {
    std::ofstream f(dir / "tri.3do", std::ios::binary);
    // A one-triangle model whose vertices reach at most 0.5 in x and 0.125 in z, which are the box
    // values checked below.
    f << "3DO 2.1\r\nSECTION: GEOMETRYDEF\r\nRADIUS 1\r\nINSERT OFFSET 0 0 0\r\nGEOSETS 1\r\n"
         "GEOSET 0\r\nMESHES 1\r\nMESH 0\r\nNAME tri\r\nRADIUS 1\r\nGEOMETRYMODE 4\r\n"
         "LIGHTINGMODE 3\r\nTEXTUREMODE 3\r\nVERTICES 3\r\n0: 0 0 0 0\r\n1: 0.5 0 0 0\r\n"
         "2: 0 0.25 0.125 0\r\nTEXTURE VERTICES 0\r\nFACES 1\r\n0: -1 0x0 4 3 0 0 3 0, 0 1, 0 "
         "2, 0\r\n";
  }
  // The trailing slash is kept because the model name is appended directly to the project
  // directory.
  SetProjectDir(dir.string() + "/");
  ASSERT_GE(TemplateLib->AddFromString("modelled none model3d=tri.3do"), 0);
  ASSERT_GE(TemplateLib->AddFromString("lost none model3d=lost.3do"), 0);
  TemplateLib->GetItem(TemplateLib->IndexOfName("lost"))->BBox = {-1, 1, -1, 1, -1, 1};
  TThing* a = AddThing(1, 0, 0, 0, "modelled");
  TThing* b = AddThing(2, 0, 0, 0, "modelled");
  TThing* lost1 = AddThing(3, 0, 0, 0, "lost");
  TThing* lost2 = AddThing(4, 0, 0, 0, "lost");
  main->MapMode = mmSector;
  main->SetThingView(2);
  ASSERT_NE(a->a3DO, nullptr);
  EXPECT_EQ(a->a3DO, b->a3DO);
  // Both things hold the one cached model, which counts two references.
  EXPECT_EQ(a->a3DO->RefCount, 2);
  EXPECT_EQ(a->BBox.x2, 0.5f);
  EXPECT_EQ(a->BBox.z2, 0.125f);
  EXPECT_EQ(lost1->a3DO, nullptr);
  EXPECT_EQ(lost2->BBox.x2, 1.0f);
  const auto reports = [] {
    int n = 0;
    for (const std::string& l : RecordedMessages().lines)
      n += UpperCase(l).find("LOST.3DO") != std::string::npos;
    return n;
  };
  // Two things name the missing model, but it is reported once.
  EXPECT_EQ(reports(), 1);

  // A notification for the thing with the missing model runs to its end.
  main->Changed = false;
  // A change to a thing whose model cannot load still marks the level changed and adds no second
  // report.
  main->ThingChanged(lost1);
  EXPECT_TRUE(main->Changed);
  EXPECT_EQ(reports(), 1);

  std::vector<std::string> at;
  for (const std::string& s : Draw())
    if (s.rfind("At", 0) == 0) at.push_back(s.substr(0, 11));
  EXPECT_EQ(at,
            (std::vector<std::string>{"At 1,0,0 1 ", "At 2,0,0 1 ", "At 3,0,0 6 ", "At 4,0,0 6 "}));

  // Reloading takes the new model before the old is released, so the shared one stays.
  main->LoadThingModel(a, true);
  EXPECT_EQ(a->a3DO, b->a3DO);
  EXPECT_EQ(a->a3DO->RefCount, 2);
  // A thing whose template went away loses its model.
  a->Template = "gone";
  main->LoadThingModel(a, true);
  EXPECT_EQ(a->a3DO, nullptr);
  EXPECT_EQ(b->a3DO->RefCount, 1);
  // b holds the last reference, so the model is released before its file is removed.
  Free3DO(b->a3DO);
  std::filesystem::remove_all(dir);
}

TEST_F(MapDrawingTest, BoxesViewLoadsModelsOnlyForAVisiblePreviewWithThings) {
  ASSERT_GE(TemplateLib->AddFromString("lost none model3d=lost.3do"), 0);
  TemplateLib->GetItem(TemplateLib->IndexOfName("lost"))->BBox = {-1, 1, -1, 1, -1, 1};
  TThing* t = AddThing(1, 0, 0, 0, "lost");
  TFakePreview preview;
  main->SetPreview(&preview);
  main->SetThingView(1);
  P3DThings = true;
  main->UpdateThingModel(t);
  // The preview is not shown yet, so nothing tries the missing model and nothing is reported.
  EXPECT_TRUE(RecordedMessages().lines.empty());
  preview.ShowPreview();
  main->UpdateThingModel(t);
  // Once the preview is shown, the same call tries the model and reports it missing.
  EXPECT_EQ(RecordedMessages().lines.size(), 1u);
  main->SetPreview(nullptr);
}

// A template that gives no box (as the game's own give none) takes its model's box in every
// view; one with a box keeps it outside Wireframes; a model that cannot be loaded leaves the
// box empty and is reported once.
TEST_F(MapDrawingTest, ATemplateWithoutABoxTakesItsModelsInEveryView) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() /
      ("mox_modelbox_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
  std::filesystem::create_directories(dir);
  {
    std::ofstream f(dir / "tall.3do", std::ios::binary);
    // Its vertices span z from -0.25 to 0.5 and x up to 0.5, so a model box differs from every
    // template box used here.
    f << "3DO 2.1\r\nSECTION: GEOMETRYDEF\r\nRADIUS 1\r\nINSERT OFFSET 0 0 0\r\nGEOSETS 1\r\n"
         "GEOSET 0\r\nMESHES 1\r\nMESH 0\r\nNAME tall\r\nRADIUS 1\r\nGEOMETRYMODE 4\r\n"
         "LIGHTINGMODE 3\r\nTEXTUREMODE 3\r\nVERTICES 3\r\n0: 0 0 -0.25 0\r\n1: 0.5 0 0 0\r\n"
         "2: 0 0.25 0.5 0\r\nTEXTURE VERTICES 0\r\nFACES 1\r\n0: -1 0x0 4 3 0 0 3 0, 0 1, 0 "
         "2, 0\r\n";
  }
  SetProjectDir(dir.string() + "/");
  ASSERT_GE(TemplateLib->AddFromString("modelled none model3d=tall.3do"), 0);
  ASSERT_GE(TemplateLib->AddFromString("boxed none model3d=tall.3do"), 0);
  TemplateLib->GetItem(TemplateLib->IndexOfName("boxed"))->BBox = {-1, 1, -2, 2, 0, 3};
  ASSERT_GE(TemplateLib->AddFromString("lost none model3d=lost.3do"), 0);
  const auto reports = [] {
    int n = 0;
    for (const std::string& l : RecordedMessages().lines)
      n += UpperCase(l).find("LOST.3DO") != std::string::npos;
    return n;
  };
  main->MapMode = mmSector;
  // Boxes first, then Dots: the model box must be taken in both views, not only in Wireframes.
  for (int view : {1, 0}) {
    SCOPED_TRACE(view);
    main->SetThingView(view);
    TThing* modelled = AddThing(1, 0, 0, 0, "modelled");
    TThing* boxed = AddThing(2, 0, 0, 0, "boxed");
    TThing* lost = AddThing(3, 0, 0, 0, "lost");
    for (TThing* t : {modelled, boxed, lost})
      main->ThingAdded(t);
    EXPECT_NE(modelled->a3DO, nullptr);
    EXPECT_EQ(modelled->BBox.z1, -0.25f);
    EXPECT_EQ(modelled->BBox.z2, 0.5f);
    EXPECT_EQ(modelled->BBox.x2, 0.5f);
    EXPECT_EQ(boxed->BBox.z2, 3.0f);
    EXPECT_EQ(boxed->BBox.y1, -2.0f);
    EXPECT_EQ(lost->a3DO, nullptr);
    EXPECT_EQ(lost->BBox.z2, 0.0f);
    // The box is drawn in the Boxes view.
    if (view == 1) {
      int boxes = 0;
      for (const std::string& line : Draw())
        boxes += line.rfind("At 1,0,0 6 ", 0) == 0;
      EXPECT_EQ(boxes, 1);
    }
    // A template changed to one with a box takes that box again.
    modelled->Template = "boxed";
    // ThingChanged picks up the new template's box, so z2 goes from the model's 0.5 to the
    // template's 3.
    main->ThingChanged(modelled);
    EXPECT_EQ(modelled->BBox.z2, 3.0f);
    for (TThing* t : {modelled, boxed, lost})
      Free3DO(t->a3DO);
  }
  // Over both views and both lost things, the missing model is reported only once.
  EXPECT_EQ(reports(), 1);
  std::filesystem::remove_all(dir);
}

// ---- the renderer ----

class TFailingFactory {
public:
  // Stands in for an OpenGL renderer that cannot be created.
  std::unique_ptr<TRenderer> operator()() const { throw EMoxError("no GL"); }
};

TEST_F(MapDrawingTest, ANewRendererKeepsTheViewAndFallsBackToSoftware) {
  TRenderer& old = *main->Renderer;
  old.SetCamZAxis(0, 1, 0);
  old.SetCamXAxis(-1, 0, 0);
  old.SetGridNormal(1, 0, 0);
  old.SetGridXAxis(0, 1, 0);
  old.Scale = 3;
  old.CamX = 1, old.CamY = 2, old.CamZ = 3;
  old.GridX = 4, old.GridY = 5, old.GridZ = 6;
  old.GridDot = 0.5, old.GridLine = 2, old.GridStep = 0.25;
  // WFAPI = 1 asks CreateRenderer for the OpenGL factory.
  WFAPI = 1;
  main->MapHost.OpenGL = TFailingFactory();
  main->CreateRenderer();
  // The failed OpenGL attempt falls back to a second software renderer; the first was built in
  // SetUp.
  EXPECT_EQ(softwareMade, 2);
  ASSERT_EQ(RecordedMessages().lines.size(), 1u);
  EXPECT_NE(RecordedMessages().lines[0].find(
                "Couldn't create a requested wireframe renderer. Reverted to software"),
            std::string::npos);
  TRenderer& r = *main->Renderer;
  EXPECT_EQ(P(r.CamZAxis), "0,1,0");
  EXPECT_EQ(P(r.CamXAxis), "-1,0,0");
  // CamYAxis was never set on the old renderer; (0,1,0) × (-1,0,0) = (0,0,1), which is CamZAxis ×
  // CamXAxis.
  EXPECT_EQ(P(r.CamYAxis), "0,0,1");
  EXPECT_EQ(P(r.GridNormal), "1,0,0");
  EXPECT_EQ(P(r.GridXAxis), "0,1,0");
  EXPECT_EQ(r.Scale, 3);
  EXPECT_EQ(P(r.CamX, r.CamY, r.CamZ), "1,2,3");
  EXPECT_EQ(P(r.GridX, r.GridY, r.GridZ), "4,5,6");
  EXPECT_EQ(r.GridDot, 0.5);
  EXPECT_EQ(r.GridLine, 2);
  EXPECT_EQ(r.GridStep, 0.25);

  // The requested OpenGL renderer when it can be made.
  int glMade = 0;
  main->MapHost.OpenGL = [&]() -> std::unique_ptr<TRenderer> {
    ++glMade;
    return std::make_unique<TLogRenderer>(&viewer);
  };
  main->CreateRenderer();
  EXPECT_EQ(glMade, 1);
  // A working OpenGL factory is used once and no further software renderer is built.
  EXPECT_EQ(softwareMade, 2);
}

TEST_F(MapDrawingTest, TheFirstRendererHasTheStartingView) {
  TRenderer& r = *main->Renderer;
  EXPECT_EQ(P(r.CamZAxis), "0,0,1");
  EXPECT_EQ(P(r.CamXAxis), "1,0,0");
  EXPECT_EQ(P(r.GridNormal), "0,0,1");
  EXPECT_EQ(P(r.GridXAxis), "1,0,0");
  EXPECT_EQ(r.Scale, 1.0);
  EXPECT_EQ(r.GridDot, 0.2);
  EXPECT_EQ(r.GridLine, 1.0);
  EXPECT_EQ(r.GridStep, 0.2);
}

// ---- camera and grid on the software renderer ----

class CameraTest : public MapDrawingTest {
protected:
  void SetUp() override {
    MapDrawingTest::SetUp();
    // Map drawing switches to a real software renderer on a recording canvas, and the logging
    // renderer from MapDrawingTest is replaced at once.
    main->MapHost.Software = [this]() -> std::unique_ptr<TRenderer> {
      return std::make_unique<TSFTRenderer>(&viewer,
                                            std::make_unique<test::TRecordingCanvas>(&canvas));
    };
    main->Renderer.reset();
    main->CreateRenderer();
  }
  // Hides MapDrawingTest::R, whose cast to TLogRenderer would not hold for this renderer.
  TRenderer& R() { return *main->Renderer; }
  std::vector<std::string> canvas;
};

TEST_F(CameraTest, AnglePresetsEqualTheAxisPresets) {
  for (int preset = 1; preset <= 6; ++preset) {
    SCOPED_TRACE(preset);
    MapRot = 0;
    main->SetViewPreset(preset, false);
    const std::string z = P(R().CamZAxis), x = P(R().CamXAxis), y = P(R().CamYAxis);
    // The axes are scrambled first, so the angle path has to set every axis itself to match.
    R().SetCamZAxis(0.3, 0.4, 0.5);
    R().SetCamXAxis(1, 0, 0);
    MapRot = 1;
    main->SetViewPreset(preset, true);
    EXPECT_EQ(P(R().CamZAxis), z);
    EXPECT_EQ(P(R().CamXAxis), x);
    EXPECT_EQ(P(R().CamYAxis), y);
    // With the grid: the same two vectors.
    EXPECT_EQ(P(R().GridNormal), z);
    EXPECT_EQ(P(R().GridXAxis), x);
    // The angles read back from the axes give the same view again.
    main->ViewAnglesFromAxes();
    main->ApplyViewAngles();
    EXPECT_EQ(P(R().CamZAxis), z);
    EXPECT_EQ(P(R().CamXAxis), x);
  }
  // Camera z axis and x axis for presets 1 to 6, in that order.
  const std::string expected[6][2] = {{"0,0,1", "1,0,0"},  {"0,1,0", "-1,0,0"},
                                      {"1,0,0", "0,1,0"},  {"0,0,-1", "-1,0,0"},
                                      {"0,-1,0", "1,0,0"}, {"-1,0,0", "0,-1,0"}};
  MapRot = 0;
  for (int preset = 1; preset <= 6; ++preset) {
    main->SetViewPreset(preset, false);
    EXPECT_EQ(P(R().CamZAxis), expected[preset - 1][0]);
    EXPECT_EQ(P(R().CamXAxis), expected[preset - 1][1]);
  }
  // Zero angles are the top view.
  main->ViewPitch = main->ViewRoll = main->ViewYaw = 0;
  main->ApplyViewAngles();
  EXPECT_EQ(P(R().CamXAxis), "1,0,0");
  EXPECT_EQ(P(R().CamZAxis), "0,0,1");
}

TEST_F(CameraTest, ViewAnglesStayFiniteForAxesJustOffTheirRange) {
  R().CamXAxis = TVector{1.0000000001, 0, 0};
  R().CamZAxis = TVector{0, 0, 1.0000000001};
  main->ViewAnglesFromAxes();
  EXPECT_TRUE(std::isfinite(main->ViewPitch));
  EXPECT_TRUE(std::isfinite(main->ViewYaw));
  EXPECT_TRUE(std::isfinite(main->ViewRoll));
}

TEST_F(CameraTest, AxisTurnsAreSimultaneousAndFiveDegrees) {
  TVector a{1, 0, 0}, b{0, 1, 0};
  TMoxMain::RotateAxisPair(a, b, 90);
  EXPECT_EQ(P(a), "0,1,0");
  EXPECT_EQ(P(b), "-1,0,0");
  TVector c{1, 0, 0}, d{0, 1, 0};
  TMoxMain::RotateAxisStep(c, d, 1);
  EXPECT_NEAR(c.y, std::sin(5 * M_PI / 180), 1e-12);
  TMoxMain::RotateAxisStep(c, d, 2);
  TMoxMain::RotateAxisStep(c, d, -1);
  EXPECT_EQ(P(c), "1,0,0");

  MapRot = 0;
  main->SetViewPreset(1, false);
  // Eighteen turns of 5 degrees make 90.
  for (int i = 0; i < 18; ++i)
    main->TurnView(TMoxMain::TViewTurn::Right);
  // Ninety degrees to the right: the view now looks along the old x axis.
  EXPECT_EQ(P(R().CamZAxis), "-1,0,0");
  EXPECT_EQ(P(R().CamXAxis), "0,0,1");
  for (int i = 0; i < 18; ++i)
    main->TurnView(TMoxMain::TViewTurn::Left);
  EXPECT_EQ(P(R().CamZAxis), "0,0,1");

  MapRot = 1;
  main->ViewPitch = main->ViewRoll = main->ViewYaw = 0;
  // In angle mode each turn moves a single angle by 5 degrees, giving a pitch of -5 and a yaw and
  // roll of 5.
  main->TurnView(TMoxMain::TViewTurn::Up);
  main->TurnView(TMoxMain::TViewTurn::Left);
  main->TurnView(TMoxMain::TViewTurn::PgDn);
  EXPECT_EQ(main->ViewPitch, -5);
  EXPECT_EQ(main->ViewRoll, 5);
  EXPECT_EQ(main->ViewYaw, 5);
}

TEST_F(CameraTest, ZoomAndMove) {
  R().Scale = 1.5;
  // 1.5 × 2/3 brings the scale back to 1.
  main->ZoomView(2.0 / 3.0);
  EXPECT_DOUBLE_EQ(R().Scale, 1.0);
  main->MoveCam(R().CamXAxis, -1);
  EXPECT_EQ(P(R().CamX, R().CamY, R().CamZ), "-1,0,0");
  main->SetCam(0, 0, 0);

  // The fake view's cursor is at (0, 0), the corner of a 640 by 480 view: in this 200 by 100
  // viewport that is 100 by 50 pixels from the centre, 16 pixels a unit at scale 1.
  ASSERT_TRUE(main->ZoomAtCursor());
  EXPECT_NEAR(R().Scale, 2.0 / 3.0, 1e-12);
  // The camera holds the negated view centre, as ViewToGrid shows below. The centre has therefore
  // moved to the point under the cursor, about (-6.25, 3.125).
  EXPECT_NEAR(-R().CamX, -100.0 / 16, 0.1);
  EXPECT_NEAR(-R().CamY, 50.0 / 16, 0.1);
}

TEST_F(CameraTest, ViewToGridAndBack) {
  R().SetGridNormal(0, 1, 0);
  R().SetGridXAxis(1, 0, 0);
  R().GridX = 1, R().GridY = 2, R().GridZ = 3;
  // The camera takes the grid's axes and the negated grid origin.
  main->ViewToGrid();
  EXPECT_EQ(P(R().CamZAxis), "0,1,0");
  EXPECT_EQ(P(R().CamXAxis), "1,0,0");
  EXPECT_EQ(P(R().CamX, R().CamY, R().CamZ), "-1,-2,-3");
  main->GridToView();
  EXPECT_EQ(P(R().GridNormal), "0,1,0");
  EXPECT_EQ(P(R().GridXAxis), "1,0,0");
  EXPECT_EQ(P(R().GridX, R().GridY, R().GridZ), "1,2,3");

  // The grid normal becomes (1,0,0) and the old normal becomes the y axis.
  main->SwapGridAxes();
  EXPECT_EQ(P(R().GridNormal), "1,0,0");
  EXPECT_EQ(P(R().GridYAxis), "0,1,0");

  // Zero angles give the top view, and the position is stored negated, as above.
  main->SetViewCamera(1, 2, 3, 0, 0, 0);
  EXPECT_EQ(P(R().CamX, R().CamY, R().CamZ), "-1,-2,-3");
  EXPECT_EQ(P(R().CamZAxis), "0,0,1");
}

TEST_F(CameraTest, SnapGridToItemByMode) {
  TJKSector* s = AddCubeSector(*Level, 1, 2, 3, 2);
  TThing* t = AddThing(5, 6, 7, 0);
  t->AddValue("frame", "(8/9/10:0/0/0)");
  AddLight(-1, -2, -3, 0);
  TJKSurface* wall = s->surfaces.GetItem(2); // the wall at min y, normal +y
  const std::string wall0 = P(wall->Vertices->GetItem(0)->AsVector());
  const TVector wallX{wall->Vertices->GetItem(1)->x - wall->Vertices->GetItem(0)->x,
                      wall->Vertices->GetItem(1)->y - wall->Vertices->GetItem(0)->y,
                      wall->Vertices->GetItem(1)->z - wall->Vertices->GetItem(0)->z};
  TVector wallXn = wallX;
  Normalize(wallXn);
  struct Case {
    int mode;
    int sf;
    int fr;
    std::string origin, normal, xAxis;
  };
  // Sector mode uses the sector's first vertex with the default axes. Surface and edge modes use
  // the wall's first vertex, the wall's normal, and its first edge made unit length. Things,
  // frames and lights move only the origin, and frame -1 stands for the thing itself.
  const std::vector<Case> cases{
      {mmSector, 0, -1, P(s->vertices.GetItem(0)->AsVector()), "0,0,1", "1,0,0"},
      {mmSurface, 2, -1, wall0, P(wall->normal), P(wallXn)},
      {mmEdge, 2, -1, wall0, P(wall->normal), P(wallXn)},
      {mmThing, 0, -1, "5,6,7", "0,0,1", "1,0,0"},
      {mmFrame, 0, 0, "8,9,10", "0,0,1", "1,0,0"},
      {mmFrame, 0, -1, "5,6,7", "0,0,1", "1,0,0"},
      {mmLight, 0, -1, "-1,-2,-3", "0,0,1", "1,0,0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    R().SetGridNormal(0, 0, 1);
    R().SetGridXAxis(1, 0, 0);
    main->MapMode = c.mode;
    main->CurSC = 0, main->CurSF = c.sf, main->CurED = 0;
    main->CurTH = 0, main->CurFR = c.fr, main->CurLT = 0;
    main->SnapGridToItem();
    EXPECT_EQ(P(R().GridX, R().GridY, R().GridZ), c.origin);
    EXPECT_EQ(P(R().GridNormal), c.normal);
    EXPECT_EQ(P(R().GridXAxis), c.xAxis);
  }
}

TEST_F(CameraTest, SnapGridToThreeVertices) {
  TJKSector* s = AddCubeSector(*Level, 0, 0, 0);
  // Vertices 0 (0,0,0), 1 (1,0,0) and 5 (1,0,1) lie in the plane y = 0.
  const auto at = [&](int i) { return P(s->vertices.GetItem(i)->AsVector()); };
  ASSERT_EQ(at(1), "1,0,0");
  ASSERT_EQ(at(5), "1,0,1");
  main->MapMode = mmVertex;
  main->CurSC = 0;
  main->CurVX = 5;
  main->VXSel.AddVX(0, 0);
  main->VXSel.AddVX(0, 1);
  // The two selected vertices and the current one fix the plane: (1,0,0) × (1,0,1) = (0,-1,0)
  // gives the normal, and the current vertex (1,0,1) becomes the origin.
  main->SnapGridToItem();
  EXPECT_EQ(P(R().GridX, R().GridY, R().GridZ), "1,0,1");
  EXPECT_EQ(P(R().GridNormal), "0,-1,0");
  EXPECT_EQ(P(R().GridXAxis), "1,0,0");
  EXPECT_EQ(main->VXSel.Count(), 2); // the current vertex was only borrowed

  // With the current vertex already selected it stays selected; two entries move the origin only.
  R().SetGridNormal(0, 0, 1);
  R().SetGridXAxis(1, 0, 0);
  main->VXSel.Clear();
  main->VXSel.AddVX(0, 5);
  // Vertex 5 is both selected and current, so only one point is known and just the origin moves.
  main->SnapGridToItem();
  EXPECT_EQ(main->VXSel.Count(), 1);
  EXPECT_EQ(P(R().GridNormal), "0,0,1");

  // Three points on one line leave the grid axes as they were, unskewed.
  R().SetGridNormal(0, 0, 1);
  R().SetGridXAxis(0, 1, 0);
  // With its other coordinates at 0, the new vertex (2,0,0) lies on the line through vertices 0
  // and 1.
  s->NewVertex()->x = 2;
  main->VXSel.Clear();
  main->VXSel.AddVX(0, 0);
  main->VXSel.AddVX(0, 1);
  main->CurVX = s->vertices.Count() - 1;
  main->SnapGridToItem();
  EXPECT_EQ(P(R().GridX, R().GridY, R().GridZ), "2,0,0");
  EXPECT_EQ(P(R().GridNormal), "0,0,1");
  EXPECT_EQ(P(R().GridXAxis), "0,1,0");
  // The unchanged axes still give y = normal × x = (0,0,1) × (0,1,0) = (-1,0,0), so the grid stays
  // square.
  EXPECT_EQ(P(R().GridYAxis), "-1,0,0");
}

} // namespace
} // namespace mox

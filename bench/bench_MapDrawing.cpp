// Speed of one whole map frame (TMoxMain::DrawMap) with the software renderer and with the OpenGL
// renderer at 1920x1080: generated levels of box sectors with things drawn as boxes and lights,
// the whole level in view, from the top and from a turned camera; the time per iteration is the
// time per frame, in milliseconds, the OpenGL frame read back into the map's image included. A
// retail-size level has about 500 sectors. The OpenGL figures need a display with OpenGL (an X
// server such as Xvfb, with QT_QPA_PLATFORM=xcb); without one they are skipped.
#include "BenchViewer.h"
#include "QtBenchApp.h"

#include "editor/main/MainView.h"
#include "editor/main/MoxMain.h"
#include "editor/render/Renderer.h"
#include "editor/selection/Selection.h"
#include "editor/ui/OpenGLRenderer.h"
#include "editor/ui/SoftwareRenderer.h"
#include "level/model/Level.h"
#include "level/model/Light.h"
#include "level/model/Sector.h"
#include "level/model/Templates.h"
#include "level/model/Thing.h"
#include "level/resources/Settings.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace mox {
namespace {

// A main window that shows nothing.
class TBenchView : public IMainView {
public:
  void Invalidate() override {}
  void SetCaption(const std::string&) override {}
  void SetPanelText(TMainPanel, const std::string&) override {}
  std::string PanelText(TMainPanel) const override { return {}; }
  void SetPanelHint(TMainPanel, const std::string&) override {}
  void MenuBuilt(TMenuItem&) override {}
  void MenuChanged(TMenuItem&) override {}
  bool InputQuery(const std::string&, const std::string&, std::string&) override { return false; }
  void GetCursorClientPos(int& x, int& y) const override { x = y = 0; }
  void ClientSize(int& w, int& h) const override { w = 1920, h = 1080; }
  void SetMapCursor(int) override {}
  void SetPlacement(const TFormPos&) override {}
  void GetPlacement(TFormPos&) const override {}
  bool IsMaximized() const override { return false; }
  void Maximize() override {}
  bool HasWindow(TMoxWindow) const override { return false; }
  bool ShowWindow(TMoxWindow) override { return false; }
  std::string StartProgram(const std::string&, const std::vector<std::string>&,
                           const std::vector<std::pair<std::string, std::string>>&) override {
    return {};
  }
  void OpenHelp(const std::string&, int) override {}
  void Quit() override {}
};

// Appends a 1 x 1 x 2 box sector from (x, y, 0) with four extra ceiling surfaces, about ten
// surfaces in all.
void AddBoxSector(TJKLevel& lev, double x, double y) {
  TJKSector* s = lev.sectors.Add(lev.NewSector());
  const int corner[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                            {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
  for (const auto& c : corner) {
    TJKVertex* v = s->NewVertex();
    v->x = x + c[0];
    v->y = y + c[1];
    v->z = c[2] * 2.0;
  }
  const int faces[10][4] = {{0, 1, 2, 3}, {4, 7, 6, 5}, {0, 4, 5, 1}, {3, 2, 6, 7}, {0, 3, 7, 4},
                            {1, 5, 6, 2}, {4, 7, 6, 5}, {4, 7, 6, 5}, {4, 7, 6, 5}, {4, 7, 6, 5}};
  for (const auto& f : faces) {
    TJKSurface* surf = s->surfaces.Add(s->NewSurface());
    for (int k : f)
      surf->AddVertex(s->vertices.GetItem(k));
    surf->ReCalc();
  }
  s->Renumber();
}

// `sectors` sectors in rows of 100, a thing in every tenth and a light in every twentieth.
void BuildLevel(TJKLevel& lev, int sectors) {
  lev.Clear();
  const int row = 100;
  for (int i = 0; i < sectors; ++i)
    AddBoxSector(lev, i % row, i / row);
  lev.RenumSecs();
  for (int i = 0; i < sectors; i += 10) {
    TThing* t = lev.Things.Add(lev.NewThing());
    t->Template = "benchbox";
    t->X = i % row + 0.5;
    t->Y = i / row + 0.5;
    t->Z = 0.5;
    t->YAW = i % 360;
  }
  for (int i = 0; i < sectors; i += 20) {
    TMoxLight* l = lev.Lights.Add(lev.NewLight());
    l->X = i % row + 0.25;
    l->Y = i / row + 0.25;
    l->Z = 1.5;
  }
  lev.RenumThings();
}

void DrawMapFrames(benchmark::State& state, bool openGL) {
  BenchApp();
  const int sectors = static_cast<int>(state.range(0));
  const bool turned = state.range(1) != 0;
  InitTemplateLib();
  TemplateLib->Clear();
  TemplateLib->AddFromString("benchbox none size=0.2");
  TemplateLib->GetItem(0)->BBox = {-0.2f, 0.2f, -0.2f, 0.2f, -0.2f, 0.2f};
  CreateLevel();
  BuildLevel(*Level, sectors);

  TBenchView view;
  TBenchViewer viewer;
  {
    TMoxMain main(view);
    main.FormCreate();
    TMoxMain::TMapDrawingHost host;
    host.Software = [&viewer]() -> std::unique_ptr<TRenderer> {
      return CreateSoftwareRenderer(&viewer, [](const QImage&) {});
    };
    host.OpenGL = [&viewer]() -> std::unique_ptr<TRenderer> {
      return CreateOpenGLRenderer(&viewer, [](const QImage&) {});
    };
    main.InstallMapDrawing(std::move(host));
    WFAPI = openGL ? 1 : 0;
    main.CreateRenderer();
    WFAPI = 0;
    for (int i = 0; i < Level->Things.Count(); ++i)
      main.UpdateThingModel(Level->Things.GetItem(i));
    main.SetThingView(1);
    main.MapMode = mmSector;
    TRenderer& r = *main.Renderer;
    // The whole level in view: its extent fits the frame's height.
    const double width = std::min(sectors, 100), height = std::ceil(sectors / 100.0);
    const double extent = std::max(width * 1080.0 / 1920.0, height) * 1.1;
    r.Scale = extent * 16.0 / 1080.0;
    r.CamX = -width / 2;
    r.CamY = -height / 2;
    r.CamZ = -1;
    if (turned) {
      main.ViewPitch = 30;
      main.ViewYaw = 20;
      main.ViewRoll = 10;
      main.ApplyViewAngles();
    }
    if (openGL && !dynamic_cast<TOGLRenderer*>(&r))
      state.SkipWithError("No OpenGL context on this display");
    else
      for (auto _ : state)
        main.DrawMap();
    state.counters["things"] = Level->Things.Count();
    state.counters["lights"] = Level->Lights.Count();
  }
  FreeLevel();
  DoneTemplateLib();
}

void BM_DrawMap(benchmark::State& state) {
  DrawMapFrames(state, false);
}
void BM_DrawMapOpenGL(benchmark::State& state) {
  DrawMapFrames(state, true);
}

// The retail-size and the 10,000-sector level, from the top and turned.
void Levels(benchmark::internal::Benchmark* b) {
  b->ArgNames({"sectors", "turned"})
      ->Args({500, 0})
      ->Args({500, 1})
      ->Args({10000, 0})
      ->Args({10000, 1})
      ->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_DrawMap)->Apply(Levels);
BENCHMARK(BM_DrawMapOpenGL)->Apply(Levels);

} // namespace
} // namespace mox

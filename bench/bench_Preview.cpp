// The 3D preview on generated levels from retail size (500 sectors) to 10,000 sectors: the full
// rebuild (ReloadLevel) of the wireframe back-end, and one wireframe frame drawn into a 640x480
// image from the middle of the level.

#include "../tests/level/JklGeneratedLevel.h"
#include "../tests/preview/core/PreviewFakes.h"
#include "editor/ui/SoftwareRenderer.h"
#include "level/base/Messages.h"
#include "level/base/Progress.h"
#include "level/model/Level.h"
#include "level/resources/ResourceSearch.h"
#include "preview/core/Preview3D.h"
#include "preview/core/WireframeRenderer.h"

#include <benchmark/benchmark.h>

namespace mox {
namespace {

void MakeLevel(int sectors) {
  CreateLevel();
  SetProjectDir("");
  testing::TGeneratedLevelOptions o;
  o.nx = 100;
  o.ny = sectors / o.nx;
  o.cogs = false;
  testing::GenerateLevel(*Level, o);
  ResetMessages();
}

void BM_PreviewReloadLevel(benchmark::State& state) {
  MakeLevel(static_cast<int>(state.range(0)));
  test::TFakePreviewWindow window;
  test::TFakePreviewMain main;
  TPreview3D preview(window, main,
                     [](IPreviewControl& c) { return std::make_unique<T3DFXPRenderer>(c); });
  window.preview = &preview;
  preview.ShowPreview();
  for (auto _ : state) {
    preview.ReloadLevel();
    state.PauseTiming();
    Progress.ResetRecord();
    state.ResumeTiming();
  }
  state.counters["sectors"] = Level->sectors.Count();
  FreeLevel();
}
BENCHMARK(BM_PreviewReloadLevel)->Arg(500)->Arg(10000)->Unit(benchmark::kMillisecond);

// A control drawing into an image.
class TImageControl : public IPreviewControl {
public:
  TImageControl() { canvas.SetSize(640, 480); }
  int ClientWidth() const override { return 640; }
  int ClientHeight() const override { return 480; }
  TSFTCanvas& Canvas() override { return canvas; }
  TImageCanvas canvas;
};

void BM_PreviewRedraw(benchmark::State& state) {
  MakeLevel(static_cast<int>(state.range(0)));
  TImageControl control;
  T3DFXPRenderer r(control);
  for (TJKSector* s : Level->sectors)
    r.AddSector(s);
  // In the first row of rooms, looking along it.
  const TJKSector* first = Level->sectors[0];
  r.CamX = first->vertices[0]->x + 1;
  r.CamY = first->vertices[0]->y + 1;
  r.CamZ = first->vertices[0]->z + 1;
  r.Yaw = 80;
  for (auto _ : state)
    r.Redraw();
  state.counters["sectors"] = Level->sectors.Count();
  FreeLevel();
}
BENCHMARK(BM_PreviewRedraw)->Arg(500)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace mox

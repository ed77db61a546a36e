// Speed of a click in the map: the main window's pick at a pixel (every item of the edit mode
// offered to the software renderer, the hit made current) on generated levels of box sectors,
// from retail size (500 sectors, 3,000 surfaces) to 10,000 sectors, in the top view with the
// whole level in sight. Each iteration clicks a pixel other than the last, so every click is a
// new pick rather than a step through the previous hits.

#include "BenchViewer.h"
#include "FakeMainView.h"
#include "JklGeneratedLevel.h"

#include "editor/main/MoxMain.h"
#include "editor/render/SFTRenderer.h"
#include "editor/selection/Selection.h"
#include "level/model/Level.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace mox {
namespace {

void BM_PickAt(benchmark::State& state) {
  const int sectors = static_cast<int>(state.range(0));
  const int mode = static_cast<int>(state.range(1));
  CreateLevel();
  testing::TGeneratedLevelOptions o;
  o.nx = sectors >= 10000 ? 100 : 25;
  o.ny = sectors / o.nx;
  o.cogs = false;
  testing::GenerateLevel(*Level, o);

  TFakeMainView view;
  TBenchViewer viewer;
  {
    TMoxMain main(view);
    auto r = std::make_unique<TSFTRenderer>(&viewer, std::make_unique<TNullCanvas>());
    r->SetCamZAxis(0, 0, 1);
    r->SetCamXAxis(1, 0, 0);
    // The sectors are 4 units wide, the rows 8 units apart: the whole level on 1000 pixels.
    const double width = o.nx * 4.0, height = o.ny * 8.0;
    r->Scale = 16.0 * std::max(width, height) / 1000.0;
    r->CamX = -width / 2;
    r->CamY = -height / 2;
    main.Renderer = TRendererPtr(r.release(), [](TRenderer* p) { delete p; });
    main.MapMode = mode;
    int x = 961;
    for (auto _ : state) {
      x = x == 961 ? 962 : 961;
      main.PickAt(x, 540);
      benchmark::DoNotOptimize(main.PickIndex);
    }
    state.counters["candidates"] = static_cast<double>(main.LastPick.Candidates.size());
    state.counters["hits"] = main.Renderer->FSelected.Count();
  }
  FreeLevel();
}
BENCHMARK(BM_PickAt)
    ->ArgNames({"sectors", "mode"})
    ->Args({500, mmSector})
    ->Args({500, mmSurface})
    ->Args({500, mmEdge})
    ->Args({10000, mmSector})
    ->Args({10000, mmSurface})
    ->Args({10000, mmEdge})
    ->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace mox

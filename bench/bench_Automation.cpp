// A plug-in's walk over a generated level through the automation objects: a wrapper for every
// sector and surface, a property read on each and the Release it owes, from retail size (500
// sectors, about 3,000 surfaces) to 10,000 sectors. The first walk fills the wrapper caches;
// the later ones find every wrapper there.

#include "JklLevelFixture.h"
#include "automation/core/MoxApp.h"
#include "automation/core/OLELevel.h"
#include "automation/core/OLESector.h"
#include "automation/core/OLESurface.h"
#include "level/model/Level.h"

#include <benchmark/benchmark.h>

namespace mox {
namespace {

void BuildGrid(int sectors) {
  ResetLevel();
  for (int i = 0; i < sectors; ++i)
    testing::AddBoxShape(*Level, i % 100, i / 100, 0, i % 100 + 1, i / 100 + 1, 2)->Renumber();
  Level->RenumSecs();
}

void BM_AutomationWalk(benchmark::State& state) {
  BuildGrid(static_cast<int>(state.range(0)));
  auto* app = new TMOXApp();
  TOLELevel& level = *app->Get_Level();
  int64_t corners = 0;
  for (auto _ : state) {
    const int n = level.Get_NSectors();
    for (int sc = 0; sc < n; ++sc) {
      TOLESector* s = level.GetSector(sc);
      const int surfaces = s->Get_NSurfaces();
      for (int sf = 0; sf < surfaces; ++sf) {
        TOLESurface* f = s->GetSurface(sf);
        corners += f->Get_Nvertices();
        f->Release();
      }
      s->Release();
    }
  }
  benchmark::DoNotOptimize(corners);
  state.SetItemsProcessed(state.iterations() * state.range(0) * 7);
  app->Release();
  ResetLevel();
}
BENCHMARK(BM_AutomationWalk)->Arg(500)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace mox

// Drawing and picking speed of the software map renderer: generated levels of octagonal prism
// sectors (10 surfaces each) drawn in the top view at 1920x1080, and a pick at a pixel over every
// surface. A retail-size level has about 500 sectors.
#include "BenchViewer.h"
#include "QtBenchApp.h"

#include "editor/ui/SoftwareRenderer.h"
#include "level/model/Level.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace mox {
namespace {

// A square field of `count` prism sectors, one unit apart, centred on the origin.
std::unique_ptr<TJKLevel> MakeLevel(int count) {
  auto lev = std::make_unique<TJKLevel>();
  const int side = static_cast<int>(std::ceil(std::sqrt(count)));
  for (int k = 0; k < count; ++k) {
    const double cx = k % side - side / 2.0, cy = k / side - side / 2.0;
    TJKSector* s = lev->sectors.Add(lev->NewSector());
    for (int z = 0; z < 2; ++z) {
      for (int i = 0; i < 8; ++i) {
        TJKVertex* v = s->NewVertex();
        const double a = i * M_PI / 4;
        v->x = cx + 0.4 * std::cos(a);
        v->y = cy + 0.4 * std::sin(a);
        v->z = z;
      }
    }
    auto add = [&](std::initializer_list<int> idx) {
      TJKSurface* sf = s->surfaces.Add(s->NewSurface());
      for (int i : idx)
        sf->AddVertex(s->vertices.GetItem(i));
      sf->ReCalc();
    };
    add({0, 1, 2, 3, 4, 5, 6, 7});
    add({15, 14, 13, 12, 11, 10, 9, 8});
    for (int i = 0; i < 8; ++i) {
      const int j = (i + 1) % 8;
      add({i, i + 8, j + 8, j});
    }
  }
  return lev;
}

std::unique_ptr<TSFTRenderer> MakeRenderer(TBenchViewer& viewer, int count) {
  auto r = CreateSoftwareRenderer(&viewer, [](const QImage&) {});
  r->SetCamZAxis(0, 0, 1);
  r->SetCamXAxis(1, 0, 0);
  // The whole field in view: its side is sqrt(count) units on 1000 pixels.
  r->Scale = 16.0 * std::sqrt(count) / 1000.0;
  return r;
}

void DrawLevel(TSFTRenderer& r, const TJKLevel& lev) {
  r.BeginScene();
  r.SetColor(0, 255, 255, 255);
  r.SetCulling(0);
  for (int i = 0; i < lev.sectors.Count(); ++i) {
    const TJKSector* s = lev.sectors.GetItem(i);
    for (int j = 0; j < s->surfaces.Count(); ++j)
      r.DrawPolygon(*s->surfaces.GetItem(j));
  }
  r.SetPointSize(1);
  r.DrawVertices(lev.sectors.GetItem(0)->vertices);
  r.EndScene();
}

void BM_DrawTopView(benchmark::State& state) {
  BenchApp();
  const int count = static_cast<int>(state.range(0));
  const auto lev = MakeLevel(count);
  TBenchViewer viewer;
  auto r = MakeRenderer(viewer, count);
  for (auto _ : state)
    DrawLevel(*r, *lev);
  state.counters["surfaces"] = count * 10.0;
}
BENCHMARK(BM_DrawTopView)->Arg(500)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_PickAtPixel(benchmark::State& state) {
  BenchApp();
  const int count = static_cast<int>(state.range(0));
  const auto lev = MakeLevel(count);
  TBenchViewer viewer;
  auto r = MakeRenderer(viewer, count);
  for (auto _ : state) {
    r->BeginPick(960, 540);
    for (int i = 0; i < lev->sectors.Count(); ++i) {
      const TJKSector* s = lev->sectors.GetItem(i);
      for (int j = 0; j < s->surfaces.Count(); ++j)
        r->PickPolygon(*s->surfaces.GetItem(j), i);
    }
    r->EndPick();
    benchmark::DoNotOptimize(r->FSelected.Count());
  }
}
BENCHMARK(BM_PickAtPixel)->Arg(500)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace mox

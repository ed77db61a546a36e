// The textured 3D preview (P3DAPI 0) on the generated retail-size level (500 sectors, 5,000
// surfaces) with 200 textures of 64 x 64 in a project folder: building the scene (every sector's
// mesh, each texture decoded once) and one frame drawn through OpenGL, looking along a row of
// 100 rooms whose portals are open and whose other surfaces are all drawn. It needs an X server with OpenGL (Mesa's software renderer
// under Xvfb does): QT_QPA_PLATFORM=xcb xvfb-run -a mox_bench --benchmark_filter=Textured;
// without one both benchmarks are skipped.

#include "../tests/level/FileFixtures.h"
#include "../tests/level/ImageFixtures.h"
#include "../tests/level/RetailLevel.h"
#include "QtBenchApp.h"
#include "level/base/Messages.h"
#include "level/base/TextUtils.h"
#include "level/model/Level.h"
#include "level/resources/ResourceSearch.h"
#include "preview/PreviewImageControl.h"
#include "preview/core/D3DRenderer.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace mox {
namespace {

constexpr int kTextures = 200;

// The level with its textures in a project folder of its own; the portals are open (not drawn).
struct TTexturedLevel {
  TTexturedLevel() {
    BenchApp();
    for (int i = 0; i < kTextures; ++i)
      moxtest::WriteBytes(
          folder / SPrintF("tex%d.mat", i),
          moxtest::MakeMipMat(64, 64, 1, [i](int x, int y) { return (x / 8 + y / 8 + i) % 256; }));
    for (const char* cmp : {"dflt.cmp", "sky.cmp"})
      moxtest::WriteBytes(folder / cmp, moxtest::MakeCmp([](int i) { return i; }));
    CreateLevel();
    SetProjectDir(folder.Path() + "/");
    testing::BuildRetailLevel(*Level, 500);
    int n = 0;
    for (TJKSector* s : Level->sectors)
      for (TJKSurface* sf : s->surfaces) {
        sf->Geo = sf->Adjoin ? 0 : 4;
        if (!sf->Adjoin) sf->Material = SPrintF("tex%d.mat", n++ % kTextures);
      }
    ResetMessages();
  }
  ~TTexturedLevel() {
    SetProjectDir("");
    FreeLevel();
    ResetMessages();
  }
  moxtest::TempDir folder;
};

// A back-end on a control of the size, or none without OpenGL.
std::unique_ptr<TD3DRenderer> Start(TPreviewImageControl& control, benchmark::State& state) {
  if (!control.CreateRMHost(8, 8)) {
    state.SkipWithError("No OpenGL context: run under xvfb-run with QT_QPA_PLATFORM=xcb");
    return nullptr;
  }
  auto r = std::make_unique<TD3DRenderer>(control);
  r->Initialize();
  return r;
}

void AddAll(TD3DRenderer& r) {
  for (TJKSector* s : Level->sectors)
    r.AddSector(s);
}

void BM_TexturedPreviewBuild(benchmark::State& state) {
  TTexturedLevel level;
  TPreviewImageControl control(640, 480);
  auto r = Start(control, state);
  if (!r) return;
  for (auto _ : state) {
    // A full rebuild: the textures are decoded anew, as after a reload.
    r->ClearSectors();
    AddAll(*r);
  }
  state.counters["sectors"] = static_cast<double>(r->sectors.Count());
  state.counters["textures"] = static_cast<double>(r->Textures.TXList.size());
}
BENCHMARK(BM_TexturedPreviewBuild)->Unit(benchmark::kMillisecond);

void BM_TexturedPreviewFrame(benchmark::State& state) {
  TTexturedLevel level;
  const int w = static_cast<int>(state.range(0)), h = w * 3 / 4;
  TPreviewImageControl control(w, h);
  auto r = Start(control, state);
  if (!r) return;
  AddAll(*r);
  // In the middle of the first room, looking along its row (the level is turned by 30 degrees).
  const TJKSector* first = Level->sectors[0];
  double x = 0, y = 0, z = 0;
  for (const TJKVertex* v : first->vertices) {
    x += v->x;
    y += v->y;
    z += v->z;
  }
  const double n = first->vertices.Count();
  r->CamX = x / n;
  r->CamY = y / n;
  r->CamZ = z / n;
  r->Yaw = 60;
  r->Redraw();
  for (auto _ : state)
    r->Redraw();
  int surfaces = 0;
  for (const TJKSector* s : Level->sectors)
    surfaces += s->surfaces.Count();
  state.counters["surfaces"] = surfaces;
}
BENCHMARK(BM_TexturedPreviewFrame)->Arg(320)->Arg(640)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace mox

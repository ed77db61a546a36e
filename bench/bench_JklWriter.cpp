// SaveToJKL of generated levels: a grid of box sectors, each adjoined to its neighbour along x,
// from retail size (500 sectors) to 10,000 sectors.

#include "JklLevelFixture.h"
#include "level/formats/GameTextReaders.h"
#include "level/model/Level.h"
#include "level/base/Messages.h"
#include "level/base/Progress.h"
#include "level/resources/ResourceSearch.h"
#include "level/model/Templates.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

namespace mox {
namespace {

// Appends a box sector from (x, y, 0) of size 1 x 1 x 2, with inward surfaces whose texture
// coordinates follow the corners' positions; the two end walls are split into five strips so
// that the level has about ten surfaces per sector.
TJKSector* AddGridSector(TJKLevel& lev, double x, double y) {
  TJKSector* s = testing::AddBoxShape(lev, x, y, 0, x + 1, y + 1, 2);
  for (TJKSurface* surf : s->surfaces) {
    testing::MapTextureFromCorners(surf);
    surf->Material = "wall" + std::to_string(static_cast<int>(x + y) % 40) + ".mat";
    surf->ReCalc();
  }
  // Four thin extra surfaces on the ceiling, as detail.
  for (int k = 0; k < 4; ++k) {
    TJKSurface* surf = s->surfaces.Add(s->NewSurface());
    for (int c : {4, 7, 6, 5}) {
      TJKVertex* v = s->vertices.GetItem(c);
      surf->AddVertex(v);
      surf->TXVertices->GetItem(surf->VertexCount() - 1)->u = static_cast<float>(k * 16);
    }
    surf->ReCalc();
  }
  return s;
}

void BuildLevel(TJKLevel& lev, int sectors) {
  lev.Clear();
  lev.SetDefaultHeader();
  const int row = 100;
  TJKSector* prev = nullptr;
  for (int i = 0; i < sectors; ++i) {
    TJKSector* s = AddGridSector(lev, i % row, i / row);
    if (prev && i % row != 0) {
      prev->surfaces.GetItem(5)->Adjoin = s->surfaces.GetItem(4);
      s->surfaces.GetItem(4)->Adjoin = prev->surfaces.GetItem(5);
    }
    prev = s;
    s->Renumber();
  }
  lev.RenumSecs();
  for (int i = 0; i < sectors / 10; ++i) {
    TThing* th = lev.Things.Add(lev.NewThing());
    th->X = (i * 10) % row + 0.5;
    th->Y = (i * 10) / row + 0.5;
    th->Z = 0.5;
    th->Sec = lev.sectors.GetItem(i * 10);
  }
  lev.RenumThings();
}

void BM_SaveToJKL(benchmark::State& state) {
  const int sectors = static_cast<int>(state.range(0));
  InitTemplateLib();
  CreateLevel();
  BuildLevel(*Level, sectors);
  // No game files: every resource counts as missing.
  SetProjectDir("");
  const auto dir = std::filesystem::temp_directory_path() /
                   ("mox-bench-jkl-" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "bench.jkl").string();
  size_t bytes = 0;
  for (auto _ : state) {
    Level->SaveToJKL(path);
    state.PauseTiming();
    bytes = std::filesystem::file_size(path);
    ResetMessages();
    Progress.ResetRecord();
    state.ResumeTiming();
  }
  int surfaces = 0;
  for (const TJKSector* s : Level->sectors)
    surfaces += s->surfaces.Count();
  state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
  state.counters["surfaces"] = surfaces;
  state.counters["MB"] = static_cast<double>(bytes) / 1e6;
  std::filesystem::remove_all(dir);
  FreeLevel();
}

BENCHMARK(BM_SaveToJKL)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace mox

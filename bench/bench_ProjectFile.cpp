// Saving and loading a generated project of 10,000 box sectors, each adjoined to its
// neighbours in a row, with a thing and a light per hundred sectors.
#include "level/model/Level.h"
#include "level/base/Messages.h"
#include "level/geometry/SectorBuild.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

using namespace mox;

namespace {

// 100 rows of 100 sectors.
constexpr int kSectors = 10000;

// The process id in the name keeps concurrent runs from writing to the same file.
std::string BenchPath(const char* name) {
  return (std::filesystem::temp_directory_path() /
          ("mox_bench_" + std::to_string(::getpid()) + "_" + name))
      .string();
}

void BuildLevel(TJKLevel& lev) {
  lev.SetDefaultHeader();
  lev.PPU = 320;
  lev.Layers.Add("Default");
  TJKSector* prev = nullptr;
  for (int i = 0; i < kSectors; ++i) {
    TJKSector* s = lev.sectors.Add(lev.NewSector());
    // Sectors sit 2 units apart, 100 to a row; e.g. i = 250 gives x = 100, y = 4.
    const double x = (i % 100) * 2.0, y = (i / 100) * 2.0;
    CreateCubeSector(s, TVector{0, 0, 1}, TVector{2, 0, 0}, x, y, 0);
    // Surfaces 2..5 are the walls at x min, y max, x max and y min.
    if (prev && i % 100 != 0) LinkAdjoin(prev->surfaces[4], s->surfaces[2]);
    prev = s;
    // One thing and one light at the first sector of each row: 100 of each for 10,000 sectors.
    if (i % 100 == 0) {
      TThing* t = lev.Things.Add(lev.NewThing());
      t->X = x + 1;
      t->Y = y + 1;
      t->Sec = s;
      t->AddValue("thingflags", "0x1");
      TMoxLight* l = lev.Lights.Add(lev.NewLight());
      l->X = x + 1;
      l->Y = y + 1;
    }
  }
  // Runs once, after all sectors exist.
  lev.RenumSecs();
}

double FileSize(const std::string& path) {
  return static_cast<double>(std::filesystem::file_size(path));
}

void BM_SaveProject(benchmark::State& state) {
  TJKLevel lev;
  BuildLevel(lev);
  const std::string path = BenchPath("save.mox");
  for (auto _ : state)
    lev.SaveToMox(path);
  // The file is the same after every save, so bytes processed is the iteration count times its
  // size.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * FileSize(path)));
  state.counters["MB"] = FileSize(path) / 1e6;
  std::remove(path.c_str());
}
BENCHMARK(BM_SaveProject)->Unit(benchmark::kSecond)->Iterations(3);

void BM_LoadProject(benchmark::State& state) {
  const std::string path = BenchPath("load.mox");
  {
    TJKLevel lev;
    BuildLevel(lev);
    lev.SaveToMox(path);
  }
  TJKLevel lev;
  // Each iteration loads into the same level object, over the previous load.
  for (auto _ : state) {
    lev.LoadFromMox(path);
    benchmark::DoNotOptimize(lev.sectors.Count());
  }
  // Messages gathered by the loads are dropped once, after the loop.
  ResetMessages();
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * FileSize(path)));
  state.counters["MB"] = FileSize(path) / 1e6;
  std::remove(path.c_str());
}
BENCHMARK(BM_LoadProject)->Unit(benchmark::kSecond)->Iterations(3);

} // namespace

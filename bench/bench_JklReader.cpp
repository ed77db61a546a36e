// LoadFromJKL of generated levels written by the writer, from retail size (500 sectors) to
// 10,000 sectors, and of the level file named by the environment variable MOX_BENCH_JKL.

#include "../tests/level/JklGeneratedLevel.h"
#include "level/resources/GameMode.h"
#include "level/model/Level.h"
#include "level/base/Messages.h"
#include "level/base/Progress.h"
#include "level/resources/ResourceSearch.h"
#include "level/model/Templates.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

namespace mox {
namespace {

// Reads the file at path repeatedly, reporting bytes per second and the level's size.
void LoadRepeatedly(benchmark::State& state, const std::string& path) {
  const auto bytes = static_cast<int64_t>(std::filesystem::file_size(path));
  for (auto _ : state) {
    Level->LoadFromJKL(path);
    state.PauseTiming();
    ResetMessages();
    Progress.ResetRecord();
    state.ResumeTiming();
  }
  int surfaces = 0;
  for (const TJKSector* s : Level->sectors)
    surfaces += s->surfaces.Count();
  state.SetBytesProcessed(bytes * state.iterations());
  state.counters["sectors"] = Level->sectors.Count();
  state.counters["surfaces"] = surfaces;
  state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}

void BM_LoadFromJKL(benchmark::State& state) {
  const int sectors = static_cast<int>(state.range(0));
  InitTemplateLib();
  CreateLevel();
  // No project folder and no game folders: every resource counts as missing.
  SetProjectDir("");
  testing::TGeneratedLevelOptions o;
  o.nx = 100;
  o.ny = sectors / o.nx;
  o.cogs = false;
  o.thingsPerSector = 1;
  testing::GenerateLevel(*Level, o);
  const auto dir = std::filesystem::temp_directory_path() /
                   ("mox-bench-jklread-" + std::to_string(std::random_device{}()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "bench.jkl").string();
  Level->SaveToJKL(path);
  ResetMessages();
  LoadRepeatedly(state, path);
  std::filesystem::remove_all(dir);
  FreeLevel();
  ResetGameMode();
}

BENCHMARK(BM_LoadFromJKL)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);

// A real level: MOX_BENCH_JKL names its file; without it the benchmark is skipped.
void BM_LoadFromJKL_File(benchmark::State& state) {
  const char* path = std::getenv("MOX_BENCH_JKL");
  if (!path || !*path || !std::filesystem::is_regular_file(path)) {
    state.SkipWithError("MOX_BENCH_JKL does not name a level file");
    for (auto _ : state) {
    }
    return;
  }
  InitTemplateLib();
  CreateLevel();
  SetProjectDir("");
  LoadRepeatedly(state, path);
  FreeLevel();
  ResetGameMode();
}

BENCHMARK(BM_LoadFromJKL_File)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace mox

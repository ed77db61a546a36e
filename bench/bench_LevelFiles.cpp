// Load and save of the level files, JKL and project, at the editor's main road (open, edit,
// save): generated levels from retail size (500 sectors, 5,000 surfaces and 1.7 MB of JKL) to
// 10,000 sectors, and the level file named by the environment variable MOX_BENCH_JKL (loaded,
// then saved as JKL and as a project). Every benchmark reports bytes per second of the file.
// The files go to a memory file system where there is one (/dev/shm), so that the figures are
// those of the formats and not of the disk (a save syncs its file, which on a disk costs more
// than the formatting).

#include "BenchLevel.h"
#include "level/base/Messages.h"
#include "level/base/Progress.h"
#include "level/model/Level.h"
#include "level/model/Templates.h"
#include "level/resources/GameMode.h"
#include "level/resources/ResourceSearch.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace mox {
namespace {

namespace fs = std::filesystem;
using bench::BenchPath;
using bench::SurfaceCount;

void Report(benchmark::State& state, const TJKLevel& lev, const std::string& path) {
  const auto bytes = static_cast<int64_t>(fs::file_size(path));
  state.SetBytesProcessed(bytes * state.iterations());
  state.counters["sectors"] = lev.sectors.Count();
  state.counters["surfaces"] = SurfaceCount(lev);
  state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}

// No project folder and no game folders: every resource counts as missing.
struct TBenchWorld {
  TBenchWorld() {
    InitTemplateLib();
    CreateLevel();
    SetProjectDir("");
  }
  ~TBenchWorld() {
    FreeLevel();
    ResetGameMode();
    ResetMessages();
  }
};

void Quiet() {
  ResetMessages();
  Progress.ResetRecord();
}

// A load or a save of the global level.
using TLevelFileOp = std::function<void(const std::string&)>;
void SaveJKL(const std::string& path) {
  Level->SaveToJKL(path);
}
void SaveMox(const std::string& path) {
  Level->SaveToMox(path);
}
void LoadJKL(const std::string& path) {
  Level->LoadFromJKL(path);
}
void LoadMox(const std::string& path) {
  Level->LoadFromMox(path);
}

// Runs a load or a save on path repeatedly.
void Repeat(benchmark::State& state, const std::string& path, const TLevelFileOp& op) {
  for (auto _ : state) {
    op(path);
    state.PauseTiming();
    Quiet();
    state.ResumeTiming();
  }
  Report(state, *Level, path);
}

// Load of a generated level written by `save`.
void LoadGenerated(benchmark::State& state, const char* name, const TLevelFileOp& save,
                   const TLevelFileOp& load) {
  TBenchWorld world;
  testing::BuildRetailLevel(*Level, static_cast<int>(state.range(0)));
  const std::string path = BenchPath(name);
  save(path);
  Quiet();
  Repeat(state, path, load);
  fs::remove(path);
}

void SaveGenerated(benchmark::State& state, const char* name, const TLevelFileOp& save) {
  TBenchWorld world;
  testing::BuildRetailLevel(*Level, static_cast<int>(state.range(0)));
  Repeat(state, BenchPath(name), save);
  fs::remove(BenchPath(name));
}

void BM_LoadJKL(benchmark::State& state) {
  LoadGenerated(state, "load.jkl", SaveJKL, LoadJKL);
}
void BM_SaveJKL(benchmark::State& state) {
  SaveGenerated(state, "save.jkl", SaveJKL);
}
void BM_LoadProject(benchmark::State& state) {
  LoadGenerated(state, "load.mox", SaveMox, LoadMox);
}
void BM_SaveProject(benchmark::State& state) {
  SaveGenerated(state, "save.mox", SaveMox);
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (int n : {500, 1000, 2000, 5000, 10000})
    b->Arg(n);
  b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_LoadJKL)->Apply(Sizes);
BENCHMARK(BM_SaveJKL)->Apply(Sizes);
BENCHMARK(BM_LoadProject)->Apply(Sizes);
BENCHMARK(BM_SaveProject)->Apply(Sizes);

// The level file MOX_BENCH_JKL names; without one these benchmarks are skipped.
const char* BenchFile(benchmark::State& state) {
  const char* path = std::getenv("MOX_BENCH_JKL");
  if (path && *path && fs::is_regular_file(path)) return path;
  state.SkipWithError("MOX_BENCH_JKL does not name a level file");
  for (auto _ : state) {
  }
  return nullptr;
}

void BM_LoadJKL_File(benchmark::State& state) {
  const char* path = BenchFile(state);
  if (!path) return;
  TBenchWorld world;
  Repeat(state, path, LoadJKL);
}

void BM_SaveJKL_File(benchmark::State& state) {
  const char* path = BenchFile(state);
  if (!path) return;
  TBenchWorld world;
  Level->LoadFromJKL(path);
  Quiet();
  Repeat(state, BenchPath("file.jkl"), SaveJKL);
  fs::remove(BenchPath("file.jkl"));
}

void BM_LoadProject_File(benchmark::State& state) {
  const char* path = BenchFile(state);
  if (!path) return;
  TBenchWorld world;
  Level->LoadFromJKL(path);
  const std::string mox = BenchPath("file.mox");
  Level->SaveToMox(mox);
  Quiet();
  Repeat(state, mox, LoadMox);
  fs::remove(mox);
}

void BM_SaveProject_File(benchmark::State& state) {
  const char* path = BenchFile(state);
  if (!path) return;
  TBenchWorld world;
  Level->LoadFromJKL(path);
  Quiet();
  Repeat(state, BenchPath("file.mox"), SaveMox);
  fs::remove(BenchPath("file.mox"));
}

BENCHMARK(BM_LoadJKL_File)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveJKL_File)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadProject_File)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveProject_File)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace mox

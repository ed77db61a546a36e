// Speed of copy and paste of sectors through the clipboard's blocks: encoding a selection, and
// pasting it (decoding, building the sectors and adjoining them among themselves, as the paste
// command does). The level is the generated grid of joined box sectors; the argument is the
// number of sectors copied, all of the level. A paste's adjoin search runs over the pasted
// sectors only, so its cost grows with the size of the paste, not of the level.
#include "JklGeneratedLevel.h"
#include "editor/ops/AdjoinMerge.h"
#include "editor/ops/ClipboardBlocks.h"
#include "editor/selection/Multisel.h"
#include "level/base/Messages.h"
#include "level/model/Level.h"

#include <benchmark/benchmark.h>

namespace mox {
namespace {

// A level of about n joined sectors, all of them selected.
void BuildSelection(TJKLevel& lev, int n, TSCMultiSel& sel) {
  testing::TGeneratedLevelOptions o;
  o.nx = n < 10 ? n : 10;
  o.ny = n / o.nx;
  o.cogs = false;
  o.thingsPerSector = 0;
  testing::GenerateLevel(lev, o);
  for (int i = 0; i < lev.sectors.Count(); ++i)
    sel.AddSC(i);
}

void BM_CopySectors(benchmark::State& state) {
  TJKLevel lev;
  TSCMultiSel sel;
  BuildSelection(lev, static_cast<int>(state.range(0)), sel);
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::vector<uint8_t> block = EncodeSectors(lev, sel, {1, 2, 3});
    bytes = block.size();
    benchmark::DoNotOptimize(block.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
  state.counters["sectors"] = sel.Count();
}

void BM_PasteSectors(benchmark::State& state) {
  TJKLevel lev;
  TSCMultiSel sel;
  BuildSelection(lev, static_cast<int>(state.range(0)), sel);
  const std::vector<uint8_t> block = EncodeSectors(lev, sel, {1, 2, 3});
  int adjoins = 0;
  for (auto _ : state) {
    TJKLevel target;
    const int first = BuildPastedSectors(target, DecodeSectors(block.data(), block.size()), {});
    adjoins = 0;
    for (int i = first; i < target.sectors.Count(); ++i)
      for (TJKSurface* sf : target.sectors[i]->surfaces)
        if (AdjoinSurfaceFrom(sf, first)) ++adjoins;
  }
  state.counters["sectors"] = sel.Count();
  state.counters["adjoins"] = adjoins;
  ResetMessages();
}

BENCHMARK(BM_CopySectors)->Arg(10)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PasteSectors)->Arg(10)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace mox

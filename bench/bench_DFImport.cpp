// The Dark Forces import of a generated level of 1,000 sectors in 750 cells (a third of them a
// square with a pillar and a third an L-shaped sector with a square in its notch, so half the
// sectors are not convex), every wall adjoining its neighbour across floors that step: the LEV
// read, the sectors converted and split at their steps, the adjoins linked and the sectors lit,
// then an O file of 500 objects. Reports Dark Forces sectors per second.

#include "../tests/level/DFLevelText.h"
#include "../tests/level/FileFixtures.h"
#include "level/base/Messages.h"
#include "level/base/Progress.h"
#include "level/model/Level.h"
#include "level/resources/Settings.h"

#include <benchmark/benchmark.h>

#include <string>

namespace mox {
namespace {

void BM_DFImport(benchmark::State& state) {
  static moxtest::TempDir dir;
  static const int dfSectors = [] {
    moxtest::TDFLevText lev;
    moxtest::GenerateDFGrid(lev, 30, 25);
    moxtest::WriteBytes(dir / "grid.lev", lev.Text());
    std::string objects = "O 1.1\r\nOBJECTS 500\r\n";
    for (int i = 0; i < 500; ++i)
      objects += "CLASS: SPRITE DATA: 0 X: " + std::to_string(64 * (i % 30) + 8) +
                 " Y: 0 Z: " + std::to_string(64 * (i / 30) + 8) +
                 " PCH: 0 YAW: 0 ROL: 0 DIFF: 2\r\n SEQ\r\n  LOGIC: ITEM SHIELD\r\n SEQEND\r\n";
    moxtest::WriteBytes(dir / "grid.o", objects);
    moxtest::WriteBytes(dir / "MoxData/df2jk.lst", "SHIELD shieldrecharge\r\n");
    return static_cast<int>(lev.sectors.size());
  }();
  BaseDir = dir.Path() + "/";
  if (!Level) CreateLevel();
  for (auto _ : state) {
    Level->ImportLEV(dir / "grid.lev", 1, 8.0);
    state.PauseTiming();
    ResetMessages();
    Progress.ResetRecord();
    state.ResumeTiming();
  }
  state.counters["df_sectors"] = dfSectors;
  state.counters["sectors"] = Level->sectors.Count();
  state.SetItemsProcessed(state.iterations() * dfSectors);
  Level->Clear();
}
BENCHMARK(BM_DFImport)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace mox

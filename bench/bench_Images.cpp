// Decoding speed of the image readers, at the 3D preview's road: a 256 x 256 texture MAT with 4
// mipmap levels decoded with a palette (from an open file, and by name through the resource
// search, as the preview loads each texture), and a colormap's light row applied to a palette
// (as the preview does once per colormap). Each reports bytes per second of the picture or table.

#include "../tests/level/ImageFixtures.h"
#include "level/files/Files.h"
#include "level/formats/images/Colormap.h"
#include "level/formats/images/DefaultPalette.h"
#include "level/formats/images/MatImage.h"
#include "level/resources/ResourceSearch.h"

#include <benchmark/benchmark.h>

#include <string>

namespace mox {
namespace {

// The project folder of the benchmarks: the generated material and colormap in it.
class TImageFolder {
public:
  TImageFolder() {
    moxtest::WriteBytes(dir_ / "wall.mat", moxtest::MakeMipMat(256, 256, 4, [](int x, int y) {
                          return (x * 7 + y * 13) & 0xFF;
                        }));
    moxtest::WriteBytes(dir_ / "light.cmp",
                        moxtest::MakeCmp([](int i) { return (i * 5 + 3) & 0xFF; }));
    SetProjectDir(dir_.Path() + "/");
  }
  ~TImageFolder() { SetProjectDir(""); }
  std::string operator/(const std::string& name) const { return dir_ / name; }

private:
  moxtest::TempDir dir_;
};

const TImageFolder& Folder() {
  static const TImageFolder folder;
  return folder;
}

void BM_DecodeMat(benchmark::State& state) {
  const std::string path = Folder() / "wall.mat";
  for (auto _ : state) {
    TMAT mat(TDiskFile::Create(path));
    mat.SetPal(DefaultPalette());
    benchmark::DoNotOptimize(mat.GetBitmap());
  }
  state.SetBytesProcessed(state.iterations() * 256 * 256);
}
BENCHMARK(BM_DecodeMat)->Unit(benchmark::kMicrosecond);

void BM_LoadMatImageByName(benchmark::State& state) {
  (void)Folder();
  for (auto _ : state)
    benchmark::DoNotOptimize(LoadMatImage("wall.mat", DefaultPalette()));
  state.SetBytesProcessed(state.iterations() * 256 * 256);
}
BENCHMARK(BM_LoadMatImageByName)->Unit(benchmark::kMicrosecond);

void BM_ApplyCMPLight(benchmark::State& state) {
  (void)Folder();
  TPalette palette = DefaultPalette();
  for (auto _ : state) {
    benchmark::DoNotOptimize(ApplyCMPLight("light.cmp", palette));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * 256);
}
BENCHMARK(BM_ApplyCMPLight)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace mox

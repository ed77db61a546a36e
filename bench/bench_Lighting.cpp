// Speed of the lighting calculation (CalculateLights over the whole level) on generated levels: a
// grid of octagonal rooms (8 walls, a floor and a ceiling: 10 surfaces each) joined to their
// neighbours along x and y through portals, with a light in every fifth (or hundredth) room
// reaching two rooms far. Arguments: rooms along x, along y, rooms per light. 500 rooms (5,000
// surfaces, 100 lights) is a retail-size level; 10,000 rooms the largest.
#include "editor/ops/Lighting.h"
#include "level/geometry/SectorBuild.h"
#include "level/model/Level.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace mox {
namespace {

constexpr double kApothem = 2.0; // centre to the middle of a wall
constexpr double kHeight = 4.0;

// The room at (cx, cy): corners 0..7 the floor's, counter-clockwise seen from above starting
// after the +x wall's middle, 8..15 the ceiling's above them. Wall k runs from corner k to k + 1;
// wall 7 faces +x, wall 1 +y, wall 3 -x, wall 5 -y.
TJKSector* AddRoom(TJKLevel& lev, double cx, double cy) {
  TJKSector* s = lev.sectors.Add(lev.NewSector());
  const double pi = std::acos(-1.0);
  const double radius = kApothem / std::cos(pi / 8);
  for (int level = 0; level < 2; ++level)
    for (int k = 0; k < 8; ++k) {
      const double a = pi / 8 + k * pi / 4;
      s->AddVertex(cx + radius * std::cos(a), cy + radius * std::sin(a), level * kHeight);
    }
  const auto addSurface = [s](std::initializer_list<int> corners) {
    TJKSurface* sf = s->surfaces.Add(s->NewSurface());
    for (int c : corners)
      sf->AddVertex(s->vertices[c]);
    sf->ReCalc();
  };
  addSurface({0, 1, 2, 3, 4, 5, 6, 7});
  addSurface({15, 14, 13, 12, 11, 10, 9, 8});
  for (int k = 0; k < 8; ++k) {
    const int n = (k + 1) % 8;
    addSurface({k, 8 + k, 8 + n, n});
  }
  s->Renumber();
  return s;
}

void GenerateRooms(TJKLevel& lev, int nx, int ny, int roomsPerLight) {
  const double step = 2 * kApothem;
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) {
      TJKSector* room = AddRoom(lev, i * step, j * step);
      const int n = j * nx + i;
      // Floor 0, ceiling 1, wall k is surface 2 + k.
      if (i > 0) LinkAdjoin(lev.sectors[n - 1]->surfaces[2 + 7], room->surfaces[2 + 3]);
      if (j > 0) LinkAdjoin(lev.sectors[n - nx]->surfaces[2 + 1], room->surfaces[2 + 5]);
      if (n % roomsPerLight == roomsPerLight / 2) {
        TMoxLight* light = lev.Lights.Add(lev.NewLight());
        light->X = i * step + 0.5;
        light->Y = j * step - 0.25;
        light->Z = kHeight / 2;
        light->Range = 2 * step;
        light->Intensity = 4.0;
      }
    }
  lev.RenumSecs();
}

void BM_CalculateLights(benchmark::State& state) {
  const int nx = static_cast<int>(state.range(0));
  const int ny = static_cast<int>(state.range(1));
  TJKLevel lev;
  GenerateRooms(lev, nx, ny, static_cast<int>(state.range(2)));
  for (auto _ : state)
    CalculateLights(lev, false);
  int surfaces = 0;
  for (const TJKSector* s : lev.sectors)
    surfaces += s->surfaces.Count();
  state.counters["sectors"] = lev.sectors.Count();
  state.counters["surfaces"] = surfaces;
  state.counters["lights"] = lev.Lights.Count();
}

BENCHMARK(BM_CalculateLights)
    ->Args({25, 20, 5})
    ->Args({50, 40, 5})
    ->Args({100, 100, 5})
    ->Args({100, 100, 100})
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace mox

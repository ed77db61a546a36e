#pragma once
// Test support: builds small levels in code.

#include "level/model/Level.h"

namespace mox::test {

// Appends to `lev` a box sector spanning (x, y, z) to (x + sx, y + sy, z + sz): 8 vertices and
// 6 surfaces (floor, ceiling, then the walls at min y, max y, min x, max x) whose corners run
// counter-clockwise seen from inside, with normals pointing in. The level is renumbered.
TJKSector* AddBoxSector(TJKLevel& lev, double x, double y, double z, double sx, double sy,
                        double sz);
// A cube of edge `size` with its minimum corner at (x, y, z).
inline TJKSector* AddCubeSector(TJKLevel& lev, double x = 0, double y = 0, double z = 0,
                                double size = 1) {
  return AddBoxSector(lev, x, y, z, size, size, size);
}

// Appends a sector with `n` empty surfaces (no vertices), for counting tests.
TJKSector* AddSectorWithSurfaces(TJKLevel& lev, int n);

} // namespace mox::test

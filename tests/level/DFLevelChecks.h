#pragma once
// Test support of the Dark Forces import: what every imported level must be, every sector
// convex and every adjoin mirrored.

#include "level/geometry/SectorBuild.h"
#include "level/geometry/SectorQueries.h"
#include "level/model/Level.h"

#include <gtest/gtest.h>

namespace moxtest {

// Every sector of the level is convex, and every adjoin is mirrored: its partner adjoins it
// back and has the same corners in the opposite order.
inline void ExpectConvexAndMirrored(const mox::TJKLevel& level) {
  for (const mox::TJKSector* s : level.sectors) {
    EXPECT_TRUE(mox::IsSectorConvex(s)) << "sector " << s->num;
    for (const mox::TJKSurface* sf : s->surfaces) {
      if (!sf->Adjoin) continue;
      EXPECT_EQ(sf->Adjoin->Adjoin, sf) << "sector " << s->num << " surface " << sf->num;
      EXPECT_TRUE(mox::SurfacesMatchExact(sf, sf->Adjoin))
          << "sector " << s->num << " surface " << sf->num;
    }
  }
}

} // namespace moxtest

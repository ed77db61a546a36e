#pragma once
// The adjoin record of the JKL format: one per adjoined surface, linking it to the record of
// the surface on the other side. The JKL reader and writer share it, and the level readers share
// one rule for adjoins that are not returned.

#include <span>

namespace mox {

class TJKLevel;
class TJKSurface;

struct TAdjoin {
  // Record number of the adjoined surface's own record, or -1.
  int mirror = -1;
  // Global number of the surface that owns the record.
  int surface = -1;
  // Distance from the owning sector's centre to the surface's plane.
  double dist = 0.0;
  // The surface's AdjoinFlags.
  int flags = 0;
};

// The level readers keep a one-sided adjoin (a surface whose adjoin does not adjoin it back) as
// read, so that the consistency check can show it; each gets a Warning naming its sector and
// surface by their positions. A surface adjoined to itself is no adjoin: it is dropped with a
// Warning.
void WarnOneSidedAdjoins(TJKLevel& level);
// The same for the given surfaces only, in their order, on a level whose sectors and surfaces
// are numbered.
void WarnOneSidedAdjoins(TJKLevel& level, std::span<TJKSurface* const> surfaces);

} // namespace mox

#pragma once
// The adjoin record of the JKL format: one per adjoined surface, linking it to the record of
// the surface on the other side. The JKL reader and writer share it.

namespace mox {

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

} // namespace mox

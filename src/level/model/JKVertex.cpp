/*
 * Copies only the coordinates, never the Sector link, so a vertex stays with its own sector.
 */
#include "level/model/JKVertex.h"

namespace mox {

void TJKVertex::Assign(const TJKVertex& src) {
  x = src.x;
  y = src.y;
  z = src.z;
}

} // namespace mox

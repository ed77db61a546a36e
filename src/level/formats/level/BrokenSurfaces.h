#pragma once
// Surfaces that a reader cannot keep: fewer than 3 corners, or a corner naming a vertex that its
// sector does not have. The game refuses such a surface, so the readers drop it with a Warning
// and count the read as incomplete, and the JKL writer refuses to write one.

#include <string>
#include <vector>

namespace mox {

class TJKLevel;
class TJKSector;
class TJKSurface;

// A surface read but not to be kept, with the Warning that tells why it goes.
struct TBrokenSurface {
  TJKSurface* Surface = nullptr;
  std::string Message;
};
using TBrokenSurfaces = std::vector<TBrokenSurface>;

// The Warning for a dropped surface: "Sector 3 surface 2 " + reason + ": the surface was
// dropped"; `owner` names the sector ("Sector 3", or a shape).
std::string DroppedSurfaceText(const std::string& owner, int surface, const std::string& reason);

// Frees each broken surface after unlinking every adjoin to or from it (the level's surfaces are
// searched when a level is given), and reports each Message as a Warning. The list is emptied.
void DropBrokenSurfaces(TBrokenSurfaces& broken, TJKLevel* level);

// Why the game cannot take the surface of the sector (fewer than 3 corners, or a corner that is
// not one of the sector's vertices), or empty when it can.
std::string SurfaceFault(const TJKSector& sector, const TJKSurface& surface);

} // namespace mox

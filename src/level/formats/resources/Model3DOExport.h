#pragma once
// Sectors as one 3DO model, as the sector export writes them, and whether the 3DO import would
// give them back from it.

#include "level/geometry/VectorMath.h"

#include <memory>
#include <string>
#include <vector>

namespace mox {

class T3DO;
class TJKSector;

// One mesh per sector, in order, named after the file: its name with the extension (dot included)
// replaced by the sector's place in the list, so "box.3do" gives BOX0, BOX1 and so on. A mesh
// holds its sector's vertices less the origin, and a face per surface: its material (the model's
// material list takes each name once), face type 2 for a surface of face flag 2, its geometry,
// light and texture modes, its extra light, and its corners from the last to the first with
// their texture coordinates, so the faces look out of the model. Renumbers each sector.
std::unique_ptr<T3DO> SectorsAs3DO(const std::vector<TJKSector*>& sectors, const TVector& origin,
                                   const std::string& fileName);

// Why the 3DO import would not give the sectors back from their model: the sectors without
// surfaces (a mesh without faces is no sector), the first part of a sector's mesh that the
// import refuses, or the first sector it would make that the level's files could not hold
// (UnwritableSectors, for which it refuses the model), naming the sector by its number. Empty
// when it would.
std::string SectorsModelFault(const std::vector<TJKSector*>& sectors, const T3DO& model);

} // namespace mox

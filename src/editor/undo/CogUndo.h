#pragma once
// Undo of the placed COGs. A COG that a command placed is taken away again, and the level
// objects that a COG's values name come back: deleting an object clears the values that name
// it, and undo rebuilds a sector's surfaces by position, so each COG that may be touched is
// recorded with its values' objects by ID (a surface by its sector's ID and its position).
// The COG itself is found by its serial, since COGs carry no ID.

namespace mox {

class TCOG;
class TJKLevel;
class TJKSector;

// Records that the command has just placed the COG (appended to the level's list).
void SaveUndoForCogCreated(const TJKLevel& level, TCOG* cog);
// Records the objects the COG's values name, before the command changes them.
void SaveUndoForCogRefs(const TJKLevel& level, TCOG* cog);
// Records every COG of the sector's level with a value that names a surface of the sector.
void SaveUndoForCogsOfSector(const TJKSector& sector);

} // namespace mox

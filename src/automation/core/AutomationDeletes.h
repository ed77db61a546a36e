#pragma once
// The editor's delete operations as the automation objects run them: each records into the open
// undo record, clears the references to what it deletes, notifies and frees.

namespace mox {

class TJKLevel;
class TJKSurface;

namespace automation {

void DeleteSector(TJKLevel& level, int n);
void DeleteThing(TJKLevel& level, int n);
void DeleteLight(TJKLevel& level, int n);
// Clears every adjoin and COG value that refers to the surface.
void ClearSurfaceRefs(TJKLevel& level, TJKSurface* surface);

} // namespace automation
} // namespace mox

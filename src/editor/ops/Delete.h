#pragma once
// Deleting sectors, surfaces, things, lights and vertices together with every reference to
// them: adjoins of other sectors, placed COG values and things' sectors. None of these opens an
// undo record; each records what it changes into the open one and sends the notifications.

namespace mox {

class TJKLevel;
class TJKSector;
class TJKSurface;

// References to a sector: things standing in it and COG sector values; with bit 0 of what also
// the adjoins into it (those surfaces get the unadjoined defaults) and COG values of its
// surfaces.
void ClearSectorRefs(TJKLevel& level, TJKSector* sector, int what);
// Adjoins into the surface and COG values naming it; the surface's own adjoin stays.
void ClearSurfaceRefs(TJKLevel& level, TJKSurface* surface);

void DeleteSector(TJKLevel& level, int n);
void DeleteSurface(TJKLevel& level, int sc, int sf);
void DeleteThing(TJKLevel& level, int n);
void DeleteLight(TJKLevel& level, int n);
// Deletes vertex n of the sector with its corners. Refused with an Error when more than two
// surfaces use it, when a surface using it has fewer than 4 corners or is adjoined; silently
// when two surfaces use it without meeting there along both its edges. True when deleted.
bool DeleteVertex(TJKSector* sector, int n);

} // namespace mox

#pragma once
// Joining sectors through adjoins (portals) and separating them again, and merging surfaces and
// sectors. An adjoin is a pair of surfaces in two sectors that refer to each other and have the
// same corners in opposite order; linking and unlinking a pair also sets the flags the game
// expects on each side. None of these opens an undo record: each records what it changes into
// the open one and sends the change notifications. Refusals are reported as Error messages.

#include <string>

namespace mox {

class TJKSector;
class TJKSurface;

// Whether b is a's mirror, corners on straight edges left out of both (within 1e-4 on each axis).
bool SurfacesMatch(const TJKSurface* a, const TJKSurface* b);

// Adjoins s to the first matching surface without an adjoin in the level (false when s already
// has one or none matches).
bool AdjoinSurface(TJKSurface* s);
// The same search among the sectors from position first on, recording and notifying nothing.
bool AdjoinSurfaceFrom(TJKSurface* s, int first);
// Removes s's adjoin pair; a partner that does not point back is reported as a Warning and only
// s is cleared. False when s has no adjoin.
bool UnadjoinSurface(TJKSurface* s);
// Links every matching pair of surfaces without adjoins between the two sectors; true when one
// was linked.
bool AdjoinSectors(TJKSector* a, TJKSector* b);
// Removes every adjoin from a into b; true when one was removed.
bool UnadjoinSectors(TJKSector* a, TJKSector* b);

// The first edge of a (from corner ia to the next) that b has in the opposite direction (from
// its corner ib to the next): the same vertex objects.
bool FindCommonEdge(const TJKSurface* a, const TJKSurface* b, int& ia, int& ib);
// Why b cannot be merged into a along their shared edge, as the Error text MergeSurfacesAt
// gives: one of them adjoined and the other not, or a merged surface of more than 24 corners,
// fewer than 3, not planar, or not convex (facing out of the sector included). Empty when it can.
std::string MergeRefusal(const TJKSurface* a, const TJKSurface* b, int ia, int ib);
// Merges b into a along their shared edge; b is removed. Two adjoined surfaces also merge their
// partners in the neighbouring sector, which are linked again when they still match. The result
// is a, or none when refused (MergeRefusal, reported as an Error; nothing changes).
TJKSurface* MergeSurfacesAt(TJKSurface* a, TJKSurface* b, int ia, int ib);
// FindCommonEdge, then MergeSurfacesAt; none when they share no edge.
TJKSurface* MergeSurfaces(TJKSurface* a, TJKSurface* b);
// Merges s with the one other surface of its sector that has edge e reversed.
bool MergeAtEdge(TJKSurface* s, int e);
// Merges b into a across their matching adjoined surfaces and deletes b; none (nothing changed)
// when no adjoined pair matches. The result is not checked for convexity.
TJKSector* MergeSectors(TJKSector* a, TJKSector* b);

} // namespace mox

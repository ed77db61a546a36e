#pragma once
// Cutting geometry with a plane through P with normal N: a sector into two sectors joined by a
// pair of adjoined caps, a surface into two (its adjoined partner with it), or an edge by the
// point where the plane crosses it. Points closer to the plane than 1e-4 count as on it; the
// textures of split surfaces stay in place. Each records what it changes into the open undo
// record (it opens none) and sends the change notifications. A plane that does not have corners
// strictly on both sides changes nothing. A cut whose result would hold a surface of more than
// 24 corners, which the game cannot load, is refused with an Error before anything changes.

#include "level/geometry/VectorMath.h"

#include <vector>

namespace mox {

class TJKSector;
class TJKSurface;
class TVertex;
class TVertices;

// Every vertex's mark: 0 on the plane, −1 behind it, 1 in front.
void ClassifyVertices(const TVertices& list, const TVector& N, const TVector& P);
// Inserts the point X into every surface of s's sector that has the edge between the positions
// a and b (either way round), keeping their textures; nothing when s is none.
void InsertEdgePoint(TJKSurface* s, const TVector& a, const TVector& b, const TVector& X);
// Splits a surface whose vertices are classified: s keeps the part behind the plane, the new
// surface (the result) takes the part in front; the other surfaces of the sector with a cut
// edge, and their partners, get the cut point too. None when the plane does not cross s.
TJKSurface* SplitSurface(TJKSurface* s, const TVector& N, const TVector& P);
// Splits s's adjoined partner the same way and links the matching halves again.
void SplitAdjoinedPartner(TJKSurface* s, const TVector& N, TJKSurface* t, const TVector& P);
// Classifies, splits the surface and its partner; true when it was split.
bool CleaveSurface(TJKSurface* s, const TVector& N, const TVector& P);
// Inserts the crossing point into edge e of s and into the sector's other surfaces with that
// edge; the adjoined neighbour stays.
void CleaveEdge(TJKSurface* s, int e, const TVector& N, const TVector& P);
// An edge list: edge i is the pair at 2i and 2i + 1. Appends (a, b) unless (a, b) or (b, a) is
// there.
void AddEdgeUnique(std::vector<TVertex*>& edges, TVertex* a, TVertex* b);
// The sector keeps the part in front of the plane; a new sector, appended to the level, takes
// the part behind it; the caps between them are each other's adjoin. The things of the sector
// go to the part that holds them.
void CleaveSector(TJKSector* S, const TVector& N, const TVector& P);

} // namespace mox

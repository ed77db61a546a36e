#pragma once
// Building blocks of the geometry operations that the level library needs itself: the flag
// defaults of adjoined and unadjoined surfaces, linking an adjoin pair, the exact mirror test of
// two surfaces, filling an empty sector with a cube, and copying a sector through a linear map.

#include "level/geometry/VectorMath.h"

namespace mox {

class TJKSector;
class TJKSurface;
class TVertex;

class TJKVertex;

// Whether two vertices lie at the same place (within 1e-4 on each axis).
bool SamePosition(const TVertex* a, const TVertex* b);
// A new vertex of the sector at (x, y, z), appended to its vertices.
TJKVertex* NewVertexAt(TJKSector* sector, double x, double y, double z);

// An adjoined surface: SurfFlags, FaceFlags and Geo 0, AdjoinFlags 7; the material and the
// texture-mirror bit of SurfFlags stay.
void SetAdjoinedDefaults(TJKSurface* s);
// An unadjoined surface: SurfFlags, FaceFlags and Geo 4, the material "dflt.mat" when it is
// empty; AdjoinFlags and the texture-mirror bit of SurfFlags stay.
void SetUnadjoinedDefaults(TJKSurface* s);
// a and b become each other's adjoin, each with the adjoined defaults (a first). No undo, no
// notification.
void LinkAdjoin(TJKSurface* a, TJKSurface* b);
// Whether b is a's mirror over all corners: the same corner count, and from the corner of b
// equal to a's corner 0, a running forward and b backward agree corner by corner (within 1e-4
// on each axis). False when either is missing or has no corners.
bool SurfacesMatchExact(const TJKSurface* a, const TJKSurface* b);
// Fills an empty sector with a cube of side |E|: the base surface O, O + E, O + E + L·C,
// O + L·C (C the normalised N × E), the top surface above it along the base's normal, then the
// four sides; every surface recalculated and the sector renumbered. No undo, no notification.
void CreateCubeSector(TJKSector* sector, const TVector& N, const TVector& E, double ox, double oy,
                      double oz);
// Fills the empty target with a copy of the source mapped by v ↦ C + offset + M·(v − C), M the
// matrix whose columns are the images of the X, Y and Z axes: the source's values, a vertex per
// vertex, a surface per surface (assigned from it, its texture vertices copied, nadj 1 where
// the source's surface has an adjoin), every surface recalculated. The source is renumbered
// first. No undo, no notification.
void CopySectorTransformed(TJKSector* source, TJKSector* target, const TVector& C, const TVector& X,
                           const TVector& Y, const TVector& Z, const TVector& offset);

} // namespace mox

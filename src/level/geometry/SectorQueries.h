#pragma once
// Read-only questions asked of a sector's geometry: whether a point lies inside it, its bounding
// box, centre and radius, the largest axis-aligned box about its centre that fits inside it (the
// collide box), convexity, and the level vertex nearest to a point. The measures the JKL writer
// takes of every sector (box, centre, radius, collide box) also take the sector's vertex
// positions and surface planes as plain arrays, which the writer gathers once.

#include "level/geometry/VectorMath.h"

#include <span>
#include <utility>
#include <vector>

namespace mox {

class TJKLevel;
class TJKSector;
class TJKSurface;
class TThing;

// An axis-aligned box: minimum corner (x1, y1, z1) and maximum corner (x2, y2, z2).
struct TSectorBox {
  double x1 = 0.0;
  double y1 = 0.0;
  double z1 = 0.0;
  double x2 = 0.0;
  double y2 = 0.0;
  double z2 = 0.0;
};

// Inside tests against every surface plane (the plane through the surface's first corner; normals
// point into the sector). Mode 1 (tolerant) fails as soon as a point lies more than 1e-5
// outside a plane; mode 0 (strict) fails unless it lies more than 0.001 inside every plane. A
// sector without surfaces contains every point.
bool PointInSectorTest(const TJKSector* sector, int mode, double x, double y, double z);
// Mode 1: which sector holds a thing or a light.
bool IsInSector(const TJKSector* sector, double x, double y, double z);
// Mode 0: used by the collide box.
bool IsInSectorStrict(const TJKSector* sector, double x, double y, double z);

// The position of the first sector in level order that holds the point (IsInSector), or −1.
int FindSectorAt(const TJKLevel* level, double x, double y, double z);
// FindSectorAt of the thing's own level at the thing's position; −1 for a thing of no level.
int FindSectorForThing(const TThing* thing);

// Minimum and maximum of the vertex coordinates on each axis, starting from ±999999999999.0
// (so a sector without vertices gives x1 = 999999999999.0 and x2 = −999999999999.0).
TSectorBox CalcSectorBox(const TJKSector* sector);
TSectorBox CalcSectorBox(std::span<const TVector> vertices);
// The mean of the sector's vertices; (0, 0, 0) for a sector without vertices.
void CalcSectorCenter(const TJKSector* sector, double& cx, double& cy, double& cz);
void CalcSectorCenter(std::span<const TVector> vertices, double& cx, double& cy, double& cz);
// The centre and the largest distance from it to a vertex (0 without vertices).
void CalcSectorCenterRadius(const TJKSector* sector, double& cx, double& cy, double& cz,
                            double& radius);
void CalcSectorCenterRadius(std::span<const TVector> vertices, double& cx, double& cy, double& cz,
                            double& radius);

// The plane of a surface as the inside tests take it: through its first corner, with its normal.
struct TSurfacePlane {
  TVector point;
  TVector normal;
};

// The collide box of a sector from its bounding box and centre: a box about the centre grown
// face by face in steps of 4% of the distance to the bounding box while every corner stays
// strictly inside. False (box untouched) when even the first step does not fit, or the sector
// has no vertices.
bool CalcCollideBox(const TJKSector* sector, const TSectorBox& bbox, double cx, double cy,
                    double cz, TSectorBox& box);
// The same for a sector that has vertices, from the planes of its surfaces that have corners, in
// the order of its surfaces.
bool CalcCollideBox(std::span<const TSurfacePlane> planes, const TSectorBox& bbox, double cx,
                    double cy, double cz, TSectorBox& box);

// The most corners the game's loader takes in one surface.
inline constexpr int kMaxSurfaceVertices = 24;
// A corner farther than this from its surface's plane makes the surface not planar.
inline constexpr double kPlanarTolerance = 0.001;

// Whether every corner lies within kPlanarTolerance of the plane through the first corner with
// that normal (|normal · corner − normal · first corner|). A loop without corners is planar.
bool IsPolygonPlanar(std::span<const TVector> corners, const TVector& normal);
bool IsSurfacePlanar(const TJKSurface* surface);
// False as soon as a corner q, with its next corner r and its previous corner p, turns the wrong
// way about the normal: normal · ((r − q) × (p − q)) < −1e-4 · max(1, |r − q| · |p − q|). On
// edges longer than a unit that is the sine of the turn below −1e-4, so corners that lie in line
// along a long wall within rounding are no turn; on short edges the cross product itself must
// fall below −1e-4.
bool IsPolygonConvex(std::span<const TVector> corners, const TVector& normal);
bool IsSurfaceConvex(const TJKSurface* surface);
// False as soon as a vertex of the sector lies more than 0.001 behind a surface's plane.
bool IsSectorConvex(const TJKSector* sector);

// The JKL writer writes two vertices as one world vertex when no axis of theirs differs by more
// than this. Two vertices of one sector at one place come back from the JKL as one vertex where
// they were, but two that lie apart within it would be moved onto one place.
inline constexpr double kJklJoinDistance = 1e-4;
inline constexpr const char* kJklJoinDistanceText = "0.0001"; // in messages
// Whether the JKL writer would take the two positions for one vertex.
bool JklJoins(const TVector& a, const TVector& b);
// Per vertex of the sector, by index, whether a surface of the sector has a corner on it (1) or
// none does (0). The JKL keeps only such vertices: its reader makes a sector's vertices of its
// surfaces' corners, and a vertex no surface uses goes, wherever the writer put it.
std::vector<char> KeptVertices(const TJKSector* sector);
// Every pair of the sector's vertices (by index, the lower first, pairs in order) that lie apart
// but that the JKL writer would take for one vertex, and with atOnePlace also those at one place;
// only vertices the JKL keeps (KeptVertices) count, and those of coordinates that are not finite
// join none.
std::vector<std::pair<int, int>> JoinedVertexPairs(const TJKSector* sector,
                                                   bool atOnePlace = false);
// The first pair of vertices that lie apart but join; false when the sector has none. The JKL
// would move them onto one place.
bool FindJoinedVertices(const TJKSector* sector, int& a, int& b);

// The level vertex nearest to P within radius (squared distance not more than the best so far, so
// among equally near vertices the last one met wins). X starts as P; true when a vertex was
// taken.
bool SnapToVertex(const TJKLevel* level, double radius, double px, double py, double pz, double& x,
                  double& y, double& z);

} // namespace mox

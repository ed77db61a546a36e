#pragma once
// Whether a transform keeps the level writable: every vertex coordinate it moves, every normal and
// texture coordinate it recalculates, every texture scale it divides, the centre and radius of
// every sector it changes and every position of a thing, frame or light it moves must come out
// finite, and no vertex it moves may come to lie where the JKL writes it as one with another
// vertex of its sector (JklJoins), or the level could no longer be saved as it is. A trial is
// planned by naming the items as the operation takes them; Fault then makes the change on the
// level, recalculates as the operation would, looks at every number it produced, and puts back
// each value it touched. The level is left as it was: nothing is recorded for undo and no view
// is told.

#include "editor/selection/Multisel.h"
#include "level/geometry/VectorMath.h"

#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

namespace mox {

class TJKLevel;
class TJKSector;
class TJKSurface;
class TJKVertex;

// Where a transform takes a point.
using TPointMap = std::function<TVector(const TVector&)>;

// The transforms of the editing operations: by an offset, about a centre by AxisRotation (axis 0
// X, 1 Y, 2 Z, degrees), about a centre by a factor, and mirrored on an axis through a centre.
TPointMap Translation(const TVector& d);
TPointMap RotationAbout(const TVector& c, int axis, double degrees);
TPointMap ScalingAbout(const TVector& c, double factor);
TPointMap MirrorAbout(int axis, const TVector& c);

class TTransformTrial {
public:
  // lengthFactor: how the transform scales lengths, by which a surface it moves whole keeps its
  // texture's density (TTexKeeper); wholeSurfacesMove: whether such a surface moves with the
  // transform and carries its coordinates along (a change that sets coordinates to a value keeps
  // every texture where it was instead).
  explicit TTransformTrial(TPointMap map, double lengthFactor = 1.0, bool wholeSurfacesMove = true);

  // The vertex moves (once, however often it is named).
  void Vertex(TJKVertex* v);
  // The corners of the surface move.
  void Corners(const TJKSurface* surface);
  // The vertices of the sector and of every surface adjoined to it move; the sector and its
  // neighbours are recalculated.
  void SectorAndPortals(TJKSector* sector);
  // Every surface of the sector gets a new normal and texture coordinates as the operations keep
  // them (TTexKeeper); with normalsOnly, a new normal alone (a reversed surface keeps its texture
  // coordinates).
  void Recalc(TJKSector* sector, bool normalsOnly = false);
  // The surface's texture scales are divided by the factor (once per surface).
  void DivideTextureScale(TJKSurface* surface, double factor);
  // A thing's, frame's or light's position moves.
  void Point(const TVector& p);

  // Why the files could not hold the result, or empty when they could: what would not be finite,
  // as "the <what> would not be finite" with "positions", "vertex coordinates", "texture scales",
  // "surface normals", "texture coordinates" or "sector centres or radii" (which the JKL gives
  // each sector); or two vertices of a sector that the JKL would write as one, which were not so
  // near before: "sector 3 vertices 0 and 1 would lie within 0.0001 of each other: the JKL would
  // write them as one vertex".
  std::string Fault();

private:
  TPointMap map_;
  double lengthFactor_;
  bool wholeSurfacesMove_;
  std::vector<TJKVertex*> vertices_;
  std::unordered_set<const TJKVertex*> vertexSet_;
  std::vector<TJKSector*> recalc_;
  std::unordered_set<const TJKSector*> recalcSet_;
  std::unordered_set<const TJKSector*> normalsOnly_;
  std::vector<std::pair<TJKSurface*, double>> scales_;
  std::unordered_set<const TJKSurface*> scaleSet_;
  std::vector<TVector> points_;
};

// Trials of the selection-wide operations of Transforms.h, named by the items they take there
// (the current item, a negative position meaning none, and the multiselection).
void PlanSectors(TTransformTrial& trial, const TJKLevel& level, const TSCMultiSel& sel, int cursc);
void PlanSurfaces(TTransformTrial& trial, const TJKLevel& level, const TSFMultiSel& sel, int cursc,
                  int cursf);
void PlanEdges(TTransformTrial& trial, const TJKLevel& level, const TEDMultiSel& sel, int cursc,
               int cursf, int cured);
void PlanVertices(TTransformTrial& trial, const TJKLevel& level, const TVXMultiSel& sel, int cursc,
                  int curvx);
// Things, with their frame values when moveFrames.
void PlanThings(TTransformTrial& trial, const TJKLevel& level, const TTHMultiSel& sel, int curth,
                bool moveFrames);
void PlanFrames(TTransformTrial& trial, const TJKLevel& level, const TFRMultiSel& sel, int curth,
                int curfr);
void PlanLights(TTransformTrial& trial, const TJKLevel& level, const TLTMultiSel& sel, int curlt);
// Scaling sectors: as PlanSectors, with every surface's and portal's texture scales divided when
// scaleTextures.
void PlanScaleSectors(TTransformTrial& trial, const TJKLevel& level, const TSCMultiSel& sel,
                      int cursc, bool scaleTextures, double factor);
// Mirroring: the vertices of the selected sectors, whose surfaces get new normals.
void PlanFlipSectors(TTransformTrial& trial, const TJKLevel& level, const TSCMultiSel& sel);
void PlanFlipThings(TTransformTrial& trial, const TJKLevel& level, const TTHMultiSel& sel);

// The trials of RotateSectors and ScaleSectors with their arguments (the centre is the current
// sector's), reported as TrialKeepsFinite reports them.
bool RotateKeepsFinite(const TJKLevel& level, const TSCMultiSel& sel, int cursc, int axis,
                       double degrees);
bool ScaleKeepsFinite(const TJKLevel& level, const TSCMultiSel& sel, int cursc, bool scaleTextures,
                      double factor);

// Fault of the trial, reported: false after the Error "Can't <verb> - <fault>"; true when the
// files could hold the result.
bool TrialKeepsFinite(TTransformTrial& trial, const char* verb);

} // namespace mox

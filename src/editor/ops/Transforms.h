#pragma once
// Moving, turning, scaling and mirroring parts of the level. Two rules hold throughout: a vertex
// shared by several moved items changes once (its mark is set when it changes, and the
// selection-wide operations clear every mark first), and when a whole sector or surface changes,
// the corners of each adjoined surface in the neighbouring sector change with it, so the portal
// stays closed. Every operation records the sectors, things and lights it changes into the open
// undo record before changing them and sends the change notifications; none opens a record.

#include "editor/selection/Multisel.h"
#include "level/geometry/VectorMath.h"

namespace mox {

class TJKLevel;
class TJKSector;
class TJKSurface;
class TJKVertex;
class TTexKeeper;

// Scratch marks of the running operation.
void ClearVertexMarks(TJKLevel& level);
void ClearSectorMarks(TJKLevel& level);
// Moves the vertex by d when its mark is 0, then marks it.
void MoveVertexOnce(TJKVertex* v, const TVector& d);
// Recalculates every surface of the sector, and once each every surface of every sector
// adjoined to it. With a keeper that kept them before the change, each keeps its texture as the
// keeper does, a surface whose vertices are all marked having moved whole; without one, each
// gets RecalcAll.
void RecalcSectorAndNeighbours(TJKSector* sector, const TTexKeeper* keeper = nullptr);

// Single items; the selection-wide operations below clear the vertex marks and call these with
// one keeper of the textures for the whole selection (without one, each item keeps its own).
// Textures: a surface that moves whole carries its texture along; one of which only some
// corners move keeps its texture where it was, the moved corners taking its coordinates at their
// new places.
void TranslateSector(TJKSector* sector, const TVector& d, TTexKeeper* keeper = nullptr);
void TranslateSurface(TJKSurface* surface, const TVector& d, TTexKeeper* keeper = nullptr);
// The corners at edge and at the next index; the adjoined surface stays.
void TranslateEdge(TJKSurface* surface, int edge, const TVector& d, TTexKeeper* keeper = nullptr);
void TranslateVertex(TJKVertex* vertex, const TVector& d, TTexKeeper* keeper = nullptr);
// One thing, never its frame values; then the thing goes to the sector that holds it.
void TranslateThing(TJKLevel& level, int th, const TVector& d);

// The current item (a negative sector or thing: none) and then every selected item. A keeper
// passed in keeps the textures across several moves (a drag): each surface then keeps the
// texture it had before the first, as one move from there would.
void TranslateSectors(TJKLevel& level, const TSCMultiSel& sel, int cursc, const TVector& d,
                      TTexKeeper* keeper = nullptr);
void TranslateSurfaces(TJKLevel& level, const TSFMultiSel& sel, int cursc, int cursf,
                       const TVector& d, TTexKeeper* keeper = nullptr);
void TranslateEdges(TJKLevel& level, const TEDMultiSel& sel, int cursc, int cursf, int cured,
                    const TVector& d, TTexKeeper* keeper = nullptr);
void TranslateVertices(TJKLevel& level, const TVXMultiSel& sel, int cursc, int curvx,
                       const TVector& d, TTexKeeper* keeper = nullptr);
// The current thing when it is not selected, then every selected thing; with moveFrames the
// positions of their frame values move too.
void TranslateThings(TJKLevel& level, const TTHMultiSel& sel, int curth, const TVector& d,
                     bool moveFrames);
// The current frame is added to the selection for the call (frame −1 adds nothing).
void TranslateFrames(TJKLevel& level, TFRMultiSel& sel, int curth, int curfr, const TVector& d);
void TranslateLights(TJKLevel& level, const TLTMultiSel& sel, int curlt, const TVector& d);

// About the centre of the current sector (nothing without one), the current sector taking part
// when it is not selected. Axis 0 X, 1 Y, 2 Z; degrees as AxisRotation turns.
void RotateSectors(TJKLevel& level, const TSCMultiSel& sel, int cursc, int axis, double degrees);
// Whether the factor can scale: a finite number above 0. Otherwise an Error says why.
bool CheckScaleFactor(double factor);
// As the rotation; with scaleTextures every surface's UScale and VScale is divided by the factor
// once and the textures grow with the sectors, else each scaled surface keeps its texture's
// density (its coordinates' differences from corner 0's multiplied by the factor). A factor that
// CheckScaleFactor refuses changes nothing; false then.
bool ScaleSectors(TJKLevel& level, const TSCMultiSel& sel, int cursc, bool scaleTextures,
                  double factor);
// Mirrors the selected sectors on one axis about the centre c; adjoins to sectors outside the
// selection are removed first, and every surface is reversed so normals still point in.
void FlipSectors(TJKLevel& level, const TSCMultiSel& sel, int axis, const TVector& c);
// Mirrors the positions of the selected things; orientation and sector stay.
void FlipThings(TJKLevel& level, const TTHMultiSel& sel, int axis, const TVector& c);
// Reverses every selected surface.
void FlipSurfaces(TJKLevel& level, const TSFMultiSel& sel);
// Reverses the corner order (texture vertices travel with their corners), recalculates the
// normal and plane and sets the texture-mirror flag to match.
void ReverseSurface(TJKSurface* surface);

} // namespace mox

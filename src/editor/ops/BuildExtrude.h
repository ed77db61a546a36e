#pragma once
// New geometry from existing geometry: a surface extruded into a new sector joined to it by an
// adjoin, selected surfaces of a sector moved into a sector of their own, and a surface made
// from selected vertices. Each records what it changes into the open undo record (it opens none)
// and sends the change notifications; each refuses by returning none or doing nothing, silently
// but for an adjoined surface to extrude and a surface of too many corners.

#include "editor/selection/Multisel.h"

namespace mox {

class TJKLevel;
class TJKSector;
class TJKSurface;

// Whether the surface can be extruded: an adjoined one is refused with the Error
// "Can't extrude an adjoined surface", since its far side is a sector already.
bool CanExtrude(const TJKSurface* s);
// A new sector on the far side of the surface (against its normal), d deep: the base adjoined to
// the surface, the cap, then one side per edge. Nothing (false) for an adjoined surface (refused
// by CanExtrude) or a depth that is not a positive number, which would build the sector inside
// out over the old one.
bool ExtrudeSurface(TJKSurface* s, double d);
// The selected surfaces (4 or more, all of one sector) go into a new sector with the
// constructor's values; an old sector left without surfaces is deleted and its things go to the
// sector that holds them. The new sector, or none.
TJKSector* SurfacesToSector(TJKLevel& level, const TSFMultiSel& sel);
// A new surface of the sector of the selected vertices (3 or more, all of one sector), its
// corners in selection order. The new surface, or none; more than 24 vertices, which the game
// cannot load in one surface, are refused with an Error.
TJKSurface* VerticesToSurface(TJKLevel& level, const TVXMultiSel& sel);

} // namespace mox

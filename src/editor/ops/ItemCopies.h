#pragma once
// Copies of the selected lights, things and sectors, placed by an offset and appended to the
// level. Each new item is recorded as created in the open undo record and notified; none opens
// a record. Each returns the list position of the first copy. The copies are first checked by
// the write rule the level's files are saved by (WriteGuards.h): the faults say why the files
// could not hold them, so that a command refuses them before the level changes.

#include "level/geometry/VectorMath.h"

#include <string>

namespace mox {

class TJKLevel;
class TLTMultiSel;
class TSCMultiSel;
class TTHMultiSel;

// Every light of the selection, in its order, copied (new ID, every value of the source) and
// moved by offset.
int CopyLightsBy(TJKLevel& level, const TLTMultiSel& sel, const TVector& offset);
// Why the level's files could not hold the lights CopyLightsBy would append, or empty when they
// could: the first LightFault of them, named by the position each would take ("Light 7: X, Y, Z
// is too large for the level's files").
std::string LightCopiesFault(const TJKLevel& level, const TLTMultiSel& sel, const TVector& offset);
// Every thing of the selection, in its order, copied (new ID, the source's values) and moved by
// offset with its frames; each copy goes into the sector that holds it.
int CopyThingsBy(TJKLevel& level, const TTHMultiSel& sel, const TVector& offset);
// The same for the things CopyThingsBy would append, each in the sector that would hold it: the
// first ThingFault of them (a position or frame too far out, a line in the JKL longer than the
// game reads with the sector's number on it).
std::string ThingCopiesFault(const TJKLevel& level, const TTHMultiSel& sel, const TVector& offset);
// Every sector of the selection, in its order, copied through v ↦ C + offset + M·(v − C), M the
// matrix of the columns X, Y and Z (the grid's axes). Surfaces whose source had an adjoin are
// adjoined to the first matching surface among the copies, so a group keeps its inner portals
// and gets none to the sectors it was copied from.
int CopySectorsBy(TJKLevel& level, const TSCMultiSel& sel, const TVector& C, const TVector& X,
                  const TVector& Y, const TVector& Z, const TVector& offset);
// The same for the sectors CopySectorsBy would append, built apart: the first SectorFault of them.
// The sources are renumbered, as the copy renumbers them.
std::string SectorCopiesFault(TJKLevel& level, const TSCMultiSel& sel, const TVector& C,
                              const TVector& X, const TVector& Y, const TVector& Z,
                              const TVector& offset);

} // namespace mox

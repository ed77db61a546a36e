#pragma once
// Copies of the selected lights, things and sectors, placed by an offset and appended to the
// level. Each new item is recorded as created in the open undo record and notified; none opens
// a record. Each returns the list position of the first copy.

#include "level/geometry/VectorMath.h"

namespace mox {

class TJKLevel;
class TLTMultiSel;
class TSCMultiSel;
class TTHMultiSel;

// Every light of the selection, in its order, copied (new ID, every value of the source) and
// moved by offset.
int CopyLightsBy(TJKLevel& level, const TLTMultiSel& sel, const TVector& offset);
// Every thing of the selection, in its order, copied (new ID, the source's values) and moved by
// offset with its frames; each copy goes into the sector that holds it.
int CopyThingsBy(TJKLevel& level, const TTHMultiSel& sel, const TVector& offset);
// Every sector of the selection, in its order, copied through v ↦ C + offset + M·(v − C), M the
// matrix of the columns X, Y and Z (the grid's axes). Surfaces whose source had an adjoin are
// adjoined to the first matching surface among the copies, so a group keeps its inner portals
// and gets none to the sectors it was copied from.
int CopySectorsBy(TJKLevel& level, const TSCMultiSel& sel, const TVector& C, const TVector& X,
                  const TVector& Y, const TVector& Z, const TVector& offset);

} // namespace mox

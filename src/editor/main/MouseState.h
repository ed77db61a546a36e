#pragma once
// The state the map's mouse handling keeps between events: the mouse modes, the table of the
// candidates offered to the last pick, and the markers shown over the map image (the selection
// rectangle and the cleave or create-sector line), which the map widget paints after the map.

#include "level/geometry/VectorMath.h"

#include <vector>

namespace mox {

// The mouse modes (MouseMode).
enum : int {
  moIdle = 0,         // a click picks
  moCleave = 1,       // a cleave line is drawn
  moDrag = 2,         // the current and selected items follow the mouse
  moRotate = 4,       // the view turns with the mouse
  moGridMove = 5,     // the grid origin follows the mouse
  moCreateSector = 7, // a line is drawn for a new sector
  moRect = 8          // a selection rectangle is drawn
};

// One candidate of a pick: the item it stands for, by the positions of the edit mode (sector:
// A; surface, vertex: A sector, B surface or vertex; edge: A sector, B surface, C corner; thing
// and light: A; frame: A thing, B value index or −1 for the thing itself). Its index in the
// table is the ID the renderer is given, so no item count can make two candidates share an ID.
struct TPickCandidate {
  int A = 0;
  int B = 0;
  int C = 0;
};

// What the last pick looked at: the edit mode, the view, and the candidates offered. A click at
// the same pixel steps through the hits only while all of it is unchanged.
struct TPickState {
  int Mode = -1;
  TVector CamT, CamXAxis, CamZAxis;
  double Scale = 0.0;
  std::vector<TPickCandidate> Candidates;
};

// The markers over the map, in client pixels.
struct TMapOverlay {
  bool HasRect = false;
  int RectX1 = 0, RectY1 = 0, RectX2 = 0, RectY2 = 0;
  bool HasLine = false;
  int LineX1 = 0, LineY1 = 0, LineX2 = 0, LineY2 = 0;
};

} // namespace mox

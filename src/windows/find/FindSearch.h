#pragma once
// The searches of the find dialogs: the conditions of each dialog, whether an item satisfies all
// of them, the next matching item after a position, and what a search does with its matches (add
// them to the multiselection, take them out of it, or focus the first one). Plain C++.

#include "windows/find/FindConditions.h"

namespace mox {

class TJKLevel;
class TJKSector;
class TJKSurface;
class TThing;
class TSCMultiSel;
class TSFMultiSel;
class TTHMultiSel;

// The conditions of the "Find Sector" dialog, in the order of its rows.
struct TSectorFindInfo {
  TIntCondition Num;      // the sector's num
  TIntCondition Surfaces; // its number of surfaces
  TFlagsCondition Flags;
  TDoubleCondition ExtraLight;
  TTextCondition ColorMap;
  TDoubleCondition TintR, TintG, TintB;
  TTextCondition Sound;
  TDoubleCondition Volume;
  TTextCondition Layer; // the layer's name
};

// The conditions of the "Find Surface" dialog.
struct TSurfFindInfo {
  TIntCondition Num; // the surface's num
  TTextCondition Material;
  TIntCondition AdjSector;  // the num of the adjoined surface's sector, -1 without adjoin
  TIntCondition AdjSurface; // the num of the adjoined surface, -1 without adjoin
  TFlagsCondition AdjoinFlags, SurfFlags, FaceFlags;
  TIntCondition Geo, Light, Tex;
  TDoubleCondition ExtraLight;
};

// The conditions of the "Find Thing" dialog.
struct TThingFindInfo {
  TIntCondition Num;    // the thing's num
  TTextCondition Name;  // its template
  TIntCondition Sector; // the num of its sector, -1 without one
  TDoubleCondition X, Y, Z, PCH, YAW, ROL;
  TTextCondition Layer; // the layer's name
};

// Every condition holds for the item (the layer names come from level).
bool SectorMatches(const TJKLevel& level, const TJKSector& sector, const TSectorFindInfo& info);
bool SurfaceMatches(const TJKSurface& surface, const TSurfFindInfo& info);
bool ThingMatches(const TJKLevel& level, const TThing& thing, const TThingFindInfo& info);

// The first match after a position, in level order, or -1; -1 as the position finds the first
// match of all. Surfaces: the rest of sector sc after surface `after`, then the following
// sectors from their first surface; the hit's sector goes to hitSector (a negative sc starts at
// the first sector).
int FindNextSector(const TJKLevel& level, int after, const TSectorFindInfo& info);
int FindNextSurface(const TJKLevel& level, int sc, int after, const TSurfFindInfo& info,
                    int& hitSector);
int FindNextThing(const TJKLevel& level, int after, const TThingFindInfo& info);

// What a search does with its matches.
enum class TFindResult {
  Add,      // every match, in level order, is added to the multiselection (once)
  Subtract, // every match that is in the multiselection is taken out of it
  Focus,    // the first match becomes the current item (the caller goes to it)
};

// Runs a search over the whole level; true when anything matched (also a match that Subtract
// found outside the multiselection). The first match goes to first (firstSC, firstSF); the
// Focus mode stops there.
bool FindSectors(const TJKLevel& level, const TSectorFindInfo& info, TFindResult mode,
                 TSCMultiSel& sel, int& first);
bool FindSurfaces(const TJKLevel& level, const TSurfFindInfo& info, TFindResult mode,
                  TSFMultiSel& sel, int& firstSC, int& firstSF);
bool FindThings(const TJKLevel& level, const TThingFindInfo& info, TFindResult mode,
                TTHMultiSel& sel, int& first);

} // namespace mox

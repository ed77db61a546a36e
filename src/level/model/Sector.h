#pragma once
// A sector of the level: a convex cell that owns its vertices and its surfaces.

#include "level/base/OwnedList.h"
#include "level/base/SmallBlocks.h"
#include "level/model/JKVertex.h"
#include "level/model/Surface.h"

#include <memory>
#include <string>

namespace mox {

class TJKLevel;

// A colour tint: red, green and blue.
struct TTint {
  double R = 0.0;
  double G = 0.0;
  double B = 0.0;
};

class TJKSector {
public:
  MOX_SMALL_BLOCK_OBJECT
  // Sectors are made by TJKLevel::NewSector, which gives them a new ID.
  explicit TJKSector(TJKLevel* owner);
  // Frees its surfaces (with their texture vertices), then its vertices.
  ~TJKSector();
  TJKSector(const TJKSector&) = delete;
  TJKSector& operator=(const TJKSector&) = delete;

  // A vertex of this sector at (0, 0, 0), appended to `vertices`.
  TJKVertex* NewVertex();
  // A surface of this sector with the defaults; the caller appends it to `surfaces`.
  std::unique_ptr<TJKSurface> NewSurface();
  // Every vertex's and every surface's num := its index.
  void Renumber();
  // The index of the first vertex equal to (x, y, z) within 1e-4 on every axis, or −1.
  int FindVX(double x, double y, double z) const;
  // The vertex FindVX finds, or else a new vertex appended at (x, y, z).
  TJKVertex* AddVertex(double x, double y, double z);
  // Copies Flags, Ambient, ExtraLight, ColorMap, Tint, Sound, Volume and Layer; not ID, num,
  // vertices or surfaces.
  void Assign(const TJKSector& src);

  int ID = 0;
  int num = 0; // position in the level's sector list after renumbering
  int Flags = 0;
  double Ambient = 5.0;
  double ExtraLight = 0.0;
  std::string ColorMap = "dflt.cmp";
  TTint Tint;
  std::string Sound;
  double Volume = 0.0;
  TJKLevel* level = nullptr; // the owner
  TJKVertices vertices;      // owned
  TSurfaces surfaces;        // owned; its VXList is `vertices`
  int Layer = 0;
  int mark = 0; // scratch flag of editing operations
};

inline constexpr const char* kSectorIndexError = "Sector Index is out of bounds: %d";

// The sectors of a level; the list owns them.
class TSectors : public TOwnedList<TJKSector> {
public:
  TSectors() : TOwnedList(kSectorIndexError) {}
};

} // namespace mox

#pragma once
// Dark Forces sectors as the import reads them, and their conversion into the convex sectors of
// a level. A Dark Forces sector is a 2D region bounded by wall cycles (an outer cycle and holes)
// between one floor and one ceiling altitude; the conversion bridges the holes into the outer
// cycle, cuts the polygon into ears unless it is convex and small already, merges the ears into
// convex parts and builds a sector of the level for each part. The parts of one Dark Forces
// sector and their neighbours are joined later by the import's adjoin linking, through the
// `mark` fields set here.

#include "level/geometry/VectorMath.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace mox {

class TJKLevel;
class TJKSurface;

// A vertex of a Dark Forces sector on its map plane.
struct TDFVertex {
  double X = 0.0;
  double Z = 0.0;
};

// A wall: its start and end vertex (indices into its sector's vertices), the texture indices of
// its middle, upper and lower part (−1 for none), the Dark Forces sector on its other side (−1
// for none) and the cycle tracing's flag.
struct TDFWall {
  int32_t V1 = 0;
  int32_t V2 = 0;
  int32_t Mid = -1;
  int32_t Top = -1;
  int32_t Bot = -1;
  int32_t Adjoin = -1;
  int32_t Used = 0;
};

// What of a Dark Forces sector's size the level file cannot hold, which the conversion takes as
// none: its height (the ceiling is then put at the floor), its width, or the height of its second
// altitude (which is then dropped).
enum class TDFThin { None, Height, Width };

// The header of a Dark Forces sector. Altitudes grow downwards.
struct TDFSector {
  uint8_t Ambient = 0; // light, 0 to 31
  double FloorAlt = 0.0;
  double CeilAlt = 0.0;
  int32_t FloorTex = 0;
  int32_t CeilTex = 0;
  double SecondAlt = 0.0; // 0 when absent
  uint32_t Flags = 0;     // the first of the sector's flag words
  int32_t Layer = 0;
  std::string Name;             // as the NAME line gives it, empty for none
  TDFThin Thin = TDFThin::None; // set by the conversion
  bool ThinSecond = false;      // the second altitude was dropped by the conversion
};

using TDFVertices = std::vector<TDFVertex>;
using TDFSectors = std::vector<TDFSector>;

// A cycle of walls, each wall's V2 being the next one's V1. The walls are referred to: those
// read belong to the sector's wall list, those made by the conversion to the conversion.
class TDFWalls {
public:
  int Count() const { return static_cast<int>(items.size()); }
  TDFWall* operator[](int i) const { return items[static_cast<size_t>(i)]; }
  // The next and the previous index around the cycle.
  int NextWL(int i) const { return i + 1 == Count() ? 0 : i + 1; }
  int prevWL(int i) const { return i == 0 ? Count() - 1 : i - 1; }

  std::vector<TDFWall*> items;
};

// The convex parts of a polygon.
using TDFWallsArr = std::vector<TDFWalls>;

// What the conversion of one import shares: the level it fills, the scale (Dark Forces units per
// level unit), the texture mode, the texture names, and the lower and upper texture of every
// wall surface it builds, which the step-wall split of the import takes.
class TDFImportContext {
public:
  TDFImportContext(TJKLevel& level, double scale, int textureMode)
      : Level(level), Scale(scale), TextureMode(textureMode) {}

  // The level point of a Dark Forces point, whose Y is the altitude: (X / s, Z / s, −Y / s).
  TVector DFtoJK(double x, double y, double z) const;
  // The material of a texture index: none for −1; "DFLT.MAT" in texture mode 0 and for an
  // index outside the texture list; in mode 1 the texture's name with its extension replaced by
  // ".mat".
  std::string DFTextureName(int32_t index) const;

  // The lower (Bot) and upper (Top) texture index of a wall surface.
  struct TStepTextures {
    int32_t Bot = -1;
    int32_t Top = -1;
  };

  TJKLevel& Level;
  double Scale;
  int TextureMode;
  std::vector<std::string> Textures;
  std::unordered_map<const TJKSurface*, TStepTextures> StepTextures;
};

// (Px − Qx)(Ry − Qy) − (Rx − Qx)(Py − Qy) on the map plane (x = X, y = Z), the corner being Q:
// > 0 is strictly convex, >= 0 convex, in the order of an outer cycle.
double DFCornerTurn(const TDFVertex& p, const TDFVertex& q, const TDFVertex& r);
// The counter-clockwise angle at Q from the direction to P to the direction to R, in [0, 2π).
double DFCornerAngle(const TDFVertex& p, const TDFVertex& q, const TDFVertex& r);

// The most wall cycles one Dark Forces sector may have.
inline constexpr int kMaxDFCycles = 21;

// Converts Dark Forces sector d (its vertices, walls and header) into convex sectors appended to
// the context's level. Problems are reported as Warnings, and the sector or the part concerned
// is left out. A wall naming a vertex the sector does not have raises the vertex list error. A
// size the level file cannot hold is taken as none and noted in the header (Thin, ThinSecond):
// a ceiling too close to the floor is put at the floor, a second altitude too small is dropped.
void ConvertDFSector(TDFImportContext& context, const TDFVertices& vertices,
                     std::vector<TDFWall>& walls, TDFSector& header, int d);
// One sector of the level from a convex cycle, with a second sector below it for a second
// altitude.
void BuildDFSector(TDFImportContext& context, const TDFVertices& vertices, const TDFWalls& cycle,
                   const TDFSector& header, int d);

} // namespace mox

#pragma once
// The rules every 3D preview back-end applies in the same way when it turns a sector or a thing
// into something it draws: which surfaces and model faces are drawn, the 24-corner cut, the
// corner order, the corners' colours, the texture coordinates, gamma, and the rounding and
// floating-point handling shared by all of them.

#include "level/formats/images/IndexedImage.h"
#include "level/model/Sector.h"

#include <cstdint>

namespace mox {

class T3DO;
class T3DOFace;
class TTXVertex;

// Every surface is drawn white while this is on; the preview window's "Toggle Fully Lit" flips
// it. Not stored.
extern bool FullyLit;

// Sector flag bit 31: the editor's "Preview as 3DO" flag.
inline constexpr uint32_t kSectorPreviewAs3DO = 0x80000000u;
// Surface flags 0x200 and 0x400: the two sky flags.
inline constexpr int kSurfSkyFlags = 0x200 | 0x400;
// At most this many corners of a polygon are used.
inline constexpr int kMaxPreviewCorners = 24;
// The colormap of thing faces.
inline constexpr const char* kThingColormap = "dflt.cmp";

inline bool PreviewsAs3DO(const TJKSector& sector) {
  return (static_cast<uint32_t>(sector.Flags) & kSectorPreviewAs3DO) != 0;
}

// A surface is drawn when its sector previews as a 3DO, or when it has a geometry mode and a
// material.
bool IsSurfaceDrawn(const TJKSector& sector, const TJKSurface& surface);
// A model face is drawn when it has a geometry mode and its material name is not empty.
bool IsFaceDrawn(const T3DO& model, const T3DOFace& face);
// The number of corners used: at most kMaxPreviewCorners; fewer than 3 pass as they are.
int PreviewCornerCount(int vertexCount);
// Corner k of n in the order drawn: k, or n - 1 - k when the sector previews as a 3DO (so it is
// seen from outside like a model).
inline int PreviewCorner(int k, int n, bool reversed) {
  return reversed ? n - 1 - k : k;
}

// A colour of three components, 1.0 for full brightness; the lit sums are not clamped.
struct TPreviewColor {
  float R = 1.0f;
  float G = 1.0f;
  float B = 1.0f;
};
// The colour of a drawn surface's corner: white when FullyLit is on, the sector previews as a
// 3DO, the surface has a sky flag or its light mode is 0; else, for a MOTS level with P3DColored
// on, the corner's colours plus e; else grey from its intensity plus e; e being the sector's and
// the surface's extra light.
TPreviewColor SurfaceVertexColor(const TJKSector& sector, const TJKSurface& surface,
                                 const TTXVertex& corner, bool motsLevel);
// A colour component as 8 bits: 0 below 0, else round(c x 255) (halves to even) up to 255. NaN
// gives 0.
uint8_t ColorByte(float c);

// Texture coordinates (u / width, v / height) of a corner; 0 along an axis of size 0.
void PreviewTexCoords(const TTXVertex& corner, int width, int height, float& u, float& v);

// The palette with gamma: every channel c becomes round(c x gamma) (halves to even), kept in 0 to
// 255; a gamma that is not a number leaves channels at 0.
TPalette ApplyGamma(const TPalette& palette, double gamma);

// Rounds to the nearest integer, halves to even; NaN gives 0 and the infinities the ends of int.
int PreviewRound(double x);

} // namespace mox

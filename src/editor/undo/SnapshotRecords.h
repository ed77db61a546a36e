#pragma once
// The packed snapshot records of sectors, surfaces, vertices, surface vertices (corners), lights
// and things, shared by undo and the clipboard. A record is first taken from the model into a
// plain struct, then written field by field in little-endian order with checked narrowing; the
// reader gives the struct back. Sizes are fixed: see the k...RecSize constants.

#include "editor/undo/ByteStream.h"

#include <string>

namespace mox {

class TJKSector;
class TJKSurface;
class TJKVertex;
class TMoxLight;
class TThing;
class TTXVertex;

inline constexpr int kSectorRecSize = 118;
inline constexpr int kSurfaceRecSize = 87;
inline constexpr int kVertexRecSize = 24;
inline constexpr int kSurfVertexRecSize = 26;
inline constexpr int kLightRecSize = 62;
inline constexpr int kThingRecSize = 356;
// The width of the thing record's values text field.
inline constexpr int kThingValuesField = 256;
// The widths of the name fields: a sector's colormap, and a sector's sound, a surface's material
// and a thing's template.
inline constexpr int kColorMapField = 32;
inline constexpr int kNameField = 48;

// Light, tint and volume pass through single precision when written.
struct TSectorRec {
  int32_t Flags = 0;
  double Ambient = 0.0;
  double ExtraLight = 0.0;
  std::string ColorMap; // kColorMapField bytes
  double TintR = 0.0;
  double TintG = 0.0;
  double TintB = 0.0;
  std::string Sound; // kNameField bytes
  double Volume = 0.0;
  int Layer = 0; // i16
  int32_t VertexCount = 0;
  int32_t SurfaceCount = 0;
};

struct TSurfaceRec {
  int AdjoinSector = -1; // i16: position of the adjoined sector, −1 without an adjoin
  int AdjoinSurface = 0; // i16: position of the adjoined surface in it, 0 without an adjoin
  int32_t AdjoinFlags = 0;
  std::string Material; // kNameField bytes
  int32_t SurfFlags = 0;
  int32_t FaceFlags = 0;
  int Geo = 0;   // byte
  int Light = 0; // byte
  int Tex = 0;   // byte
  double ExtraLight = 0.0;
  double UScale = 1.0;
  double VScale = 1.0;
  int32_t VertexCount = 0;
  int32_t AdjoinSectorID = 0; // written 0 without an adjoin, and not meaningful then
};

struct TVertexRec {
  double X = 0.0;
  double Y = 0.0;
  double Z = 0.0;
};

// One corner of a surface: its vertex's position in the sector and its texture vertex.
struct TSurfVertexRec {
  int Vertex = 0; // u16
  double U = 0.0;
  double V = 0.0;
  double Intensity = 0.0;
  double R = 0.0;
  double G = 0.0;
  double B = 0.0;
};

struct TLightRec {
  double X = 0.0;
  double Y = 0.0;
  double Z = 0.0;
  double Intensity = 0.0;
  double Range = 0.0;
  int32_t Flags = 0;
  double R = 0.0;
  double G = 0.0;
  double B = 0.0;
  double RGBIntensity = 0.0;
  int Layer = 0; // i16
};

struct TThingRec {
  int Sector = -1;      // i16: position of the thing's sector, −1 without one
  std::string Template; // kNameField bytes
  double X = 0.0;
  double Y = 0.0;
  double Z = 0.0;
  double PCH = 0.0;
  double YAW = 0.0;
  double ROL = 0.0;
  int Layer = 0;      // i16
  std::string Values; // the whole text; the record's field keeps the first 256 characters
};

// The model objects as records.
TSectorRec SectorRecOf(const TJKSector& sector);
TSurfaceRec SurfaceRecOf(const TJKSurface& surface);
TVertexRec VertexRecOf(const TJKVertex& vertex);
// Corner `corner` of the surface; raises EMoxError when the corner's vertex is not one of the
// sector's vertices.
TSurfVertexRec SurfVertexRecOf(const TJKSurface& surface, int corner);
TLightRec LightRecOf(const TMoxLight& light);
TThingRec ThingRecOf(const TThing& thing);
// The thing's values as text: name "=" value text for each value, joined by single blanks.
std::string ThingValuesText(const TThing& thing);

// Writers: exactly the record's size each; a field that does not fit raises ERangeError.
void WriteSectorRec(TByteWriter& w, const TSectorRec& r);
void WriteSurfaceRec(TByteWriter& w, const TSurfaceRec& r);
void WriteVertexRec(TByteWriter& w, const TVertexRec& r);
void WriteSurfVertexRec(TByteWriter& w, const TSurfVertexRec& r);
void WriteLightRec(TByteWriter& w, const TLightRec& r);
void WriteThingRec(TByteWriter& w, const TThingRec& r);

// Restorers: the model object takes the record's values. The sector's and the surface's
// counts, the surface's adjoin and the thing's sector are left to the caller.
void ApplySectorRec(TJKSector& sector, const TSectorRec& r);
void ApplySurfaceRec(TJKSurface& surface, const TSurfaceRec& r);
// The corner's texture vertex; its vertex is the caller's.
void ApplySurfVertexRec(TTXVertex& tv, const TSurfVertexRec& r);
void ApplyLightRec(TMoxLight& light, const TLightRec& r);
// Template, position, angles, layer, and the values read from the values text (values beyond
// those are removed).
void ApplyThingRec(TThing& thing, const TThingRec& r);

// Readers: raise EMoxError when fewer bytes than the record's size are left.
TSectorRec ReadSectorRec(TByteReader& r);
TSurfaceRec ReadSurfaceRec(TByteReader& r);
TVertexRec ReadVertexRec(TByteReader& r);
TSurfVertexRec ReadSurfVertexRec(TByteReader& r);
TLightRec ReadLightRec(TByteReader& r);
TThingRec ReadThingRec(TByteReader& r);

} // namespace mox

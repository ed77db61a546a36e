/*
 * Moves sectors, surfaces, vertices, surface corners, lights and things between the model and the
 * plain records of SnapshotRecords.h, and packs those records into bytes. Each kind has four
 * steps: ...RecOf copies the model into a record, Write...Rec packs it, Read...Rec unpacks it, and
 * Apply...Rec copies a record back into a model object. The writer and reader of a kind must list
 * the same fields in the same order and widths, or every later field of the stream is misread.
 * Links to other objects are kept as positions, IDs or text.
 */
#include "editor/undo/SnapshotRecords.h"

#include "level/base/TextUtils.h"
#include "level/model/Level.h"

#include <algorithm>

namespace mox {

// VertexCount and SurfaceCount are for the caller, which sizes the blocks that follow;
// ApplySectorRec does not use them.
TSectorRec SectorRecOf(const TJKSector& s) {
  TSectorRec r;
  r.Flags = s.Flags;
  r.Ambient = s.Ambient;
  r.ExtraLight = s.ExtraLight;
  r.ColorMap = s.ColorMap;
  r.TintR = s.Tint.R;
  r.TintG = s.Tint.G;
  r.TintB = s.Tint.B;
  r.Sound = s.Sound;
  r.Volume = s.Volume;
  r.Layer = s.Layer;
  r.VertexCount = s.vertices.Count();
  r.SurfaceCount = s.surfaces.Count();
  return r;
}

TSurfaceRec SurfaceRecOf(const TJKSurface& sf) {
  TSurfaceRec r;
  // An adjoin is kept as the other sector's position, the adjoined surface's position in it, and
  // the other sector's ID. An adjoin without a sector leaves the defaults, which the writer treats
  // as no adjoin.
  if (sf.Adjoin && sf.Adjoin->sector) {
    r.AdjoinSector = sf.Adjoin->sector->num;
    r.AdjoinSurface = sf.Adjoin->num;
    r.AdjoinSectorID = sf.Adjoin->sector->ID;
  }
  r.AdjoinFlags = sf.AdjoinFlags;
  r.Material = sf.Material;
  r.SurfFlags = sf.SurfFlags;
  r.FaceFlags = sf.FaceFlags;
  // The record holds each mode in a byte; a mode a file gave beyond it goes as the nearest byte
  // (the undo keeps the whole value beside the record).
  const auto byte = [](int mode) { return std::clamp(mode, 0, 255); };
  // Example: a Geo of 300 becomes 255 and one of -2 becomes 0, so WriteU8 never raises for a mode.
  r.Geo = byte(sf.Geo);
  r.Light = byte(sf.Light);
  r.Tex = byte(sf.Tex);
  r.ExtraLight = sf.ExtraLight;
  r.UScale = sf.UScale;
  r.VScale = sf.VScale;
  r.VertexCount = sf.VertexCount();
  return r;
}

TVertexRec VertexRecOf(const TJKVertex& v) {
  return TVertexRec{v.x, v.y, v.z};
}

TSurfVertexRec SurfVertexRecOf(const TJKSurface& sf, int corner) {
  TSurfVertexRec r;
  const TVertex* v = sf.Vertices->GetItem(corner);
  // The corner's vertex is stored as its position in the sector's vertex list. A surface without a
  // sector, or a vertex not in that list, raises here.
  r.Vertex = sf.sector ? sf.sector->vertices.IndexOf(v) : -1;
  if (r.Vertex < 0) throw EMoxError("A surface corner is not a vertex of its sector");
  const TTXVertex* tv = sf.TXVertices->GetItem(corner);
  r.U = tv->u;
  r.V = tv->v;
  r.Intensity = tv->Intensity;
  r.R = tv->R;
  r.G = tv->G;
  r.B = tv->B;
  return r;
}

TLightRec LightRecOf(const TMoxLight& l) {
  TLightRec r;
  r.X = l.X;
  r.Y = l.Y;
  r.Z = l.Z;
  r.Intensity = l.Intensity;
  r.Range = l.Range;
  r.Flags = l.Flags;
  r.R = l.R;
  r.G = l.G;
  r.B = l.B;
  r.RGBIntensity = l.RGBIntensity;
  r.Layer = l.Layer;
  return r;
}

// Example: values a and b with texts 1 and x give "a=1 b=x"; a thing without values gives an empty
// text.
std::string ThingValuesText(const TThing& t) {
  std::string s;
  for (int i = 0; i < t.vals.Count(); ++i) {
    const TTplValue* v = t.vals.GetItem(i);
    if (i > 0) s += ' ';
    s += v->Name;
    s += '=';
    s += v->AsString();
  }
  return s;
}

TThingRec ThingRecOf(const TThing& t) {
  TThingRec r;
  // The sector is kept as its position number, or -1; ApplyThingRec does not restore it.
  r.Sector = t.Sec ? t.Sec->num : -1;
  r.Template = t.Template;
  r.X = t.X;
  r.Y = t.Y;
  r.Z = t.Z;
  r.PCH = t.PCH;
  r.YAW = t.YAW;
  r.ROL = t.ROL;
  r.Layer = t.layer;
  r.Values = ThingValuesText(t);
  return r;
}

// These fields take 4+4+4+32+12+48+4+2+4+4 = 118 bytes, kSectorRecSize. Text is cut to its field's
// width.
void WriteSectorRec(TByteWriter& w, const TSectorRec& r) {
  w.WriteI32(r.Flags);
  w.WriteF32(r.Ambient);
  w.WriteF32(r.ExtraLight);
  w.WriteText(r.ColorMap, kColorMapField);
  w.WriteF32(r.TintR);
  w.WriteF32(r.TintG);
  w.WriteF32(r.TintB);
  w.WriteText(r.Sound, kNameField);
  w.WriteF32(r.Volume);
  w.WriteI16(r.Layer);
  w.WriteI32(r.VertexCount);
  w.WriteI32(r.SurfaceCount);
}

void WriteSurfaceRec(TByteWriter& w, const TSurfaceRec& r) {
  // AdjoinSector -1 marks no adjoin; the surface position and sector ID are then written as 0. The
  // fields take 87 bytes in all.
  const bool adjoined = r.AdjoinSector != -1;
  w.WriteI16(r.AdjoinSector);
  w.WriteI16(adjoined ? r.AdjoinSurface : 0);
  w.WriteI32(r.AdjoinFlags);
  w.WriteText(r.Material, kNameField);
  w.WriteI32(r.SurfFlags);
  w.WriteI32(r.FaceFlags);
  w.WriteU8(r.Geo);
  w.WriteU8(r.Light);
  w.WriteU8(r.Tex);
  w.WriteF32(r.ExtraLight);
  w.WriteF32(r.UScale);
  w.WriteF32(r.VScale);
  w.WriteI32(r.VertexCount);
  w.WriteI32(adjoined ? r.AdjoinSectorID : 0);
}

void WriteVertexRec(TByteWriter& w, const TVertexRec& r) {
  w.WriteF64(r.X);
  w.WriteF64(r.Y);
  w.WriteF64(r.Z);
}

void WriteSurfVertexRec(TByteWriter& w, const TSurfVertexRec& r) {
  // A u16 position: a vertex beyond position 65535 raises ERangeError.
  w.WriteU16(r.Vertex);
  w.WriteF32(r.U);
  w.WriteF32(r.V);
  w.WriteF32(r.Intensity);
  w.WriteF32(r.R);
  w.WriteF32(r.G);
  w.WriteF32(r.B);
}

void WriteLightRec(TByteWriter& w, const TLightRec& r) {
  w.WriteF64(r.X);
  w.WriteF64(r.Y);
  w.WriteF64(r.Z);
  w.WriteF64(r.Intensity);
  w.WriteF64(r.Range);
  w.WriteI32(r.Flags);
  w.WriteF32(r.R);
  w.WriteF32(r.G);
  w.WriteF32(r.B);
  w.WriteF32(r.RGBIntensity);
  w.WriteI16(r.Layer);
}

// 2+48+48+2+256 = 356 bytes. Values beyond 256 characters are cut here, so the undo writes the
// whole text after the record.
void WriteThingRec(TByteWriter& w, const TThingRec& r) {
  w.WriteI16(r.Sector);
  w.WriteText(r.Template, kNameField);
  w.WriteF64(r.X);
  w.WriteF64(r.Y);
  w.WriteF64(r.Z);
  w.WriteF64(r.PCH);
  w.WriteF64(r.YAW);
  w.WriteF64(r.ROL);
  w.WriteI16(r.Layer);
  w.WriteText(r.Values, kThingValuesField);
}

// Strings come back as the record holds them, so a name cut to its field stays cut unless the
// caller first puts the whole text in the record.
void ApplySectorRec(TJKSector& s, const TSectorRec& r) {
  s.Flags = r.Flags;
  s.Ambient = r.Ambient;
  s.ExtraLight = r.ExtraLight;
  s.ColorMap = r.ColorMap;
  s.Tint = TTint{r.TintR, r.TintG, r.TintB};
  s.Sound = r.Sound;
  s.Volume = r.Volume;
  s.Layer = r.Layer;
}

void ApplySurfaceRec(TJKSurface& sf, const TSurfaceRec& r) {
  sf.AdjoinFlags = r.AdjoinFlags;
  sf.Material = r.Material;
  sf.SurfFlags = r.SurfFlags;
  sf.FaceFlags = r.FaceFlags;
  sf.Geo = r.Geo;
  sf.Light = r.Light;
  sf.Tex = r.Tex;
  sf.ExtraLight = r.ExtraLight;
  // The scales were read from single-precision fields and are narrowed back to float for the
  // surface.
  sf.UScale = static_cast<float>(r.UScale);
  sf.VScale = static_cast<float>(r.VScale);
}

void ApplySurfVertexRec(TTXVertex& tv, const TSurfVertexRec& r) {
  tv.u = static_cast<float>(r.U);
  tv.v = static_cast<float>(r.V);
  tv.Intensity = static_cast<float>(r.Intensity);
  tv.R = static_cast<float>(r.R);
  tv.G = static_cast<float>(r.G);
  tv.B = static_cast<float>(r.B);
}

void ApplyLightRec(TMoxLight& l, const TLightRec& r) {
  l.X = r.X;
  l.Y = r.Y;
  l.Z = r.Z;
  l.Intensity = r.Intensity;
  l.Range = r.Range;
  l.Flags = r.Flags;
  l.R = static_cast<float>(r.R);
  l.G = static_cast<float>(r.G);
  l.B = static_cast<float>(r.B);
  l.RGBIntensity = static_cast<float>(r.RGBIntensity);
  l.Layer = r.Layer;
}

// Values are reused by position: the n-th word is assigned into the n-th existing value, further
// words add new values, and values past the last word are deleted from the end. Example: a thing
// with 3 values and a text of 2 words keeps 2 values, reassigned, and loses the third.
void ApplyThingRec(TThing& t, const TThingRec& r) {
  t.Template = r.Template;
  t.X = r.X;
  t.Y = r.Y;
  t.Z = r.Z;
  t.PCH = r.PCH;
  t.YAW = r.YAW;
  t.ROL = r.ROL;
  t.layer = r.Layer;
  int n = 0;
  int pos = 1;
  std::string word;
  for (;;) {
    // GetWordFrom gives the position to go on from; an empty word ends the text.
    pos = GetWordFrom(r.Values, pos, word);
    if (word.empty()) break;
    std::unique_ptr<TTplValue> v = ParseTplValue(word);
    if (n < t.vals.Count())
      t.vals.GetItem(n)->Assign(*v);
    else
      t.vals.Add(std::move(v));
    ++n;
  }
  while (t.vals.Count() > n)
    t.vals.Delete(t.vals.Count() - 1);
}

// Reads in WriteSectorRec's order and widths. The F32 fields come back as single-precision values
// widened to double, so 0.1 reads back as the nearest float.
TSectorRec ReadSectorRec(TByteReader& rd) {
  TSectorRec r;
  r.Flags = rd.ReadI32();
  r.Ambient = rd.ReadF32();
  r.ExtraLight = rd.ReadF32();
  r.ColorMap = rd.ReadText(kColorMapField);
  r.TintR = rd.ReadF32();
  r.TintG = rd.ReadF32();
  r.TintB = rd.ReadF32();
  r.Sound = rd.ReadText(kNameField);
  r.Volume = rd.ReadF32();
  r.Layer = rd.ReadI16();
  r.VertexCount = rd.ReadI32();
  r.SurfaceCount = rd.ReadI32();
  return r;
}

// AdjoinSurface and AdjoinSectorID read 0 for a surface written without an adjoin; check
// AdjoinSector against -1 first.
TSurfaceRec ReadSurfaceRec(TByteReader& rd) {
  TSurfaceRec r;
  r.AdjoinSector = rd.ReadI16();
  r.AdjoinSurface = rd.ReadI16();
  r.AdjoinFlags = rd.ReadI32();
  r.Material = rd.ReadText(kNameField);
  r.SurfFlags = rd.ReadI32();
  r.FaceFlags = rd.ReadI32();
  r.Geo = rd.ReadU8();
  r.Light = rd.ReadU8();
  r.Tex = rd.ReadU8();
  r.ExtraLight = rd.ReadF32();
  r.UScale = rd.ReadF32();
  r.VScale = rd.ReadF32();
  r.VertexCount = rd.ReadI32();
  r.AdjoinSectorID = rd.ReadI32();
  return r;
}

TVertexRec ReadVertexRec(TByteReader& rd) {
  TVertexRec r;
  r.X = rd.ReadF64();
  r.Y = rd.ReadF64();
  r.Z = rd.ReadF64();
  return r;
}

TSurfVertexRec ReadSurfVertexRec(TByteReader& rd) {
  TSurfVertexRec r;
  // Not checked against the sector's vertex count here; DecodeGeometry does that.
  r.Vertex = rd.ReadU16();
  r.U = rd.ReadF32();
  r.V = rd.ReadF32();
  r.Intensity = rd.ReadF32();
  r.R = rd.ReadF32();
  r.G = rd.ReadF32();
  r.B = rd.ReadF32();
  return r;
}

TLightRec ReadLightRec(TByteReader& rd) {
  TLightRec r;
  r.X = rd.ReadF64();
  r.Y = rd.ReadF64();
  r.Z = rd.ReadF64();
  r.Intensity = rd.ReadF64();
  r.Range = rd.ReadF64();
  r.Flags = rd.ReadI32();
  r.R = rd.ReadF32();
  r.G = rd.ReadF32();
  r.B = rd.ReadF32();
  r.RGBIntensity = rd.ReadF32();
  r.Layer = rd.ReadI16();
  return r;
}

// Template and Values come back cut to 48 and 256 characters; the undo replaces them with the
// whole texts written after the record.
TThingRec ReadThingRec(TByteReader& rd) {
  TThingRec r;
  r.Sector = rd.ReadI16();
  r.Template = rd.ReadText(kNameField);
  r.X = rd.ReadF64();
  r.Y = rd.ReadF64();
  r.Z = rd.ReadF64();
  r.PCH = rd.ReadF64();
  r.YAW = rd.ReadF64();
  r.ROL = rd.ReadF64();
  r.Layer = rd.ReadI16();
  r.Values = rd.ReadText(kThingValuesField);
  return r;
}

} // namespace mox

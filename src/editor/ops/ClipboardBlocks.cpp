#include "editor/ops/ClipboardBlocks.h"

#include "editor/selection/Multisel.h"
#include "level/base/Messages.h"
#include "level/base/TextUtils.h"
#include "level/formats/level/WriteGuards.h"
#include "level/geometry/SectorBuild.h"
#include "level/model/Level.h"

#include <cmath>
#include <initializer_list>

namespace mox {

namespace {

[[noreturn]] void Damaged() {
  throw EMoxError(kClipboardDamaged);
}

void CheckFinite(std::initializer_list<double> values) {
  for (double d : values)
    if (!std::isfinite(d)) Damaged();
}

void CheckFinite(double x, double y, double z) {
  CheckFinite({x, y, z});
}

// The item count at the block's start: not negative, and not more items of at least minSize
// bytes each than the rest of the block can hold.
int ReadCount(TByteReader& rd, std::size_t minSize) {
  const int32_t n = rd.ReadI32();
  if (n < 0 || static_cast<std::size_t>(n) > rd.Remaining() / minSize) Damaged();
  return n;
}

// A count inside an entry, checked the same way.
int CheckCount(int32_t n, const TByteReader& rd, std::size_t minSize) {
  if (n < 0 || static_cast<std::size_t>(n) > rd.Remaining() / minSize) Damaged();
  return n;
}

// Runs a decoder and turns a read past the block's end into the damaged-data error.
template <class F> auto Decode(const uint8_t* data, std::size_t size, F&& f) {
  TByteReader rd(data, size);
  try {
    auto result = f(rd);
    if (!rd.AtEnd()) Damaged();
    return result;
  } catch (const EMoxError&) {
    Damaged();
  }
}

// The Warning that a name is longer than its record's field, which another editor (or a paste)
// gets cut: "The Material of sector 3 surface 2 is cut to 48 characters on the clipboard".
template <class Item>
void WarnIfCut(const std::string& name, int field, const char* what, const Item& item) {
  if (static_cast<int>(name.size()) > field)
    PanMessageFmt(mkWarning, "The %s of %s is cut to %d characters on the clipboard", what, item(),
                  field);
}

} // namespace

// ---- encoders ----

std::vector<uint8_t> EncodeSectors(const TJKLevel& level, const TSCMultiSel& sel,
                                   const TVector& ref) {
  TByteWriter w;
  w.WriteI32(sel.Count());
  for (int i = 0; i < sel.Count(); ++i) {
    const int sc = sel.GetSC(i);
    const TJKSector* s = level.sectors.GetItem(sc);
    const auto sector = [sc] { return Format("sector %d", sc); };
    WarnIfCut(s->ColorMap, kColorMapField, "ColorMap", sector);
    WarnIfCut(s->Sound, kNameField, "Sound", sector);
    WriteSectorRec(w, SectorRecOf(*s));
    for (const TJKVertex* v : s->vertices)
      WriteVertexRec(w, TVertexRec{v->x - ref.x, v->y - ref.y, v->z - ref.z});
    for (int k = 0; k < s->surfaces.Count(); ++k) {
      const TJKSurface* sf = s->surfaces.GetItem(k);
      WarnIfCut(sf->Material, kNameField, "Material",
                [sc, k] { return Format("sector %d surface %d", sc, k); });
      WriteSurfaceRec(w, SurfaceRecOf(*sf));
      for (int j = 0; j < sf->VertexCount(); ++j)
        WriteSurfVertexRec(w, SurfVertexRecOf(*sf, j));
    }
  }
  return w.Take();
}

std::vector<uint8_t> EncodeThings(const TJKLevel& level, const TTHMultiSel& sel,
                                  const TVector& ref) {
  TByteWriter w;
  w.WriteI32(sel.Count());
  for (int i = 0; i < sel.Count(); ++i) {
    const TThing* t = level.Things.GetItem(sel.GetTH(i));
    WarnIfCut(t->Template, kNameField, "Template", [t] { return Format("thing %d", t->num); });
    TThingRec rec = ThingRecOf(*t);
    rec.X -= ref.x;
    rec.Y -= ref.y;
    rec.Z -= ref.z;
    // The frames relative too, taken from a scratch copy so that the thing itself stays as it is.
    TThing scratch;
    scratch.Assign(*t);
    scratch.OffsetFrames(-ref.x, -ref.y, -ref.z);
    rec.Values = ThingValuesText(scratch);
    if (static_cast<int>(rec.Values.size()) > kThingValuesField)
      PanMessageFmt(mkWarning, "The values of thing %d are cut to %d characters on the clipboard",
                    t->num, kThingValuesField);
    WriteThingRec(w, rec);
  }
  return w.Take();
}

std::vector<uint8_t> EncodeLights(const TJKLevel& level, const TLTMultiSel& sel,
                                  const TVector& ref) {
  TByteWriter w;
  w.WriteI32(sel.Count());
  for (int i = 0; i < sel.Count(); ++i) {
    TLightRec rec = LightRecOf(*level.Lights.GetItem(sel.GetLT(i)));
    rec.X -= ref.x;
    rec.Y -= ref.y;
    rec.Z -= ref.z;
    WriteLightRec(w, rec);
  }
  return w.Take();
}

// ---- decoders ----

std::vector<TSectorEntry> DecodeSectors(const uint8_t* data, std::size_t size) {
  return Decode(data, size, [](TByteReader& rd) {
    std::vector<TSectorEntry> entries(static_cast<std::size_t>(ReadCount(rd, kSectorRecSize)));
    for (TSectorEntry& e : entries) {
      e.Sector = ReadSectorRec(rd);
      const TSectorRec& sr = e.Sector;
      CheckFinite({sr.Ambient, sr.ExtraLight, sr.TintR, sr.TintG, sr.TintB, sr.Volume});
      // A sector without vertices or surfaces has nothing to paste that a level could use.
      if (sr.VertexCount <= 0 || sr.SurfaceCount <= 0) Damaged();
      const int nv = CheckCount(e.Sector.VertexCount, rd, kVertexRecSize);
      e.Vertices.reserve(static_cast<std::size_t>(nv));
      for (int i = 0; i < nv; ++i) {
        e.Vertices.push_back(ReadVertexRec(rd));
        CheckFinite(e.Vertices.back().X, e.Vertices.back().Y, e.Vertices.back().Z);
      }
      const int ns = CheckCount(e.Sector.SurfaceCount, rd, kSurfaceRecSize);
      e.Surfaces.reserve(static_cast<std::size_t>(ns));
      e.Corners.resize(static_cast<std::size_t>(ns));
      for (auto& corners : e.Corners) {
        e.Surfaces.push_back(ReadSurfaceRec(rd));
        const TSurfaceRec& fr = e.Surfaces.back();
        CheckFinite({fr.ExtraLight, fr.UScale, fr.VScale});
        // A surface needs three corners to have a plane; the JKL writer refuses fewer.
        if (fr.VertexCount < 3) Damaged();
        const int nc = CheckCount(fr.VertexCount, rd, kSurfVertexRecSize);
        corners.reserve(static_cast<std::size_t>(nc));
        for (int j = 0; j < nc; ++j) {
          corners.push_back(ReadSurfVertexRec(rd));
          const TSurfVertexRec& c = corners.back();
          if (c.Vertex >= nv) Damaged();
          CheckFinite({c.U, c.V, c.Intensity, c.R, c.G, c.B});
        }
      }
    }
    return entries;
  });
}

std::vector<TThingRec> DecodeThings(const uint8_t* data, std::size_t size) {
  return Decode(data, size, [](TByteReader& rd) {
    std::vector<TThingRec> things(static_cast<std::size_t>(ReadCount(rd, kThingRecSize)));
    for (TThingRec& t : things) {
      t = ReadThingRec(rd);
      CheckFinite(t.X, t.Y, t.Z);
    }
    return things;
  });
}

std::vector<TLightRec> DecodeLights(const uint8_t* data, std::size_t size) {
  return Decode(data, size, [](TByteReader& rd) {
    std::vector<TLightRec> lights(static_cast<std::size_t>(ReadCount(rd, kLightRecSize)));
    for (TLightRec& l : lights) {
      l = ReadLightRec(rd);
      CheckFinite(l.X, l.Y, l.Z);
    }
    return lights;
  });
}

// ---- builders ----

int BuildPastedSectors(TJKLevel& level, const std::vector<TSectorEntry>& entries,
                       const TVector& at) {
  const int first = level.sectors.Count();
  for (const TSectorEntry& e : entries) {
    TJKSector* s = level.sectors.Add(level.NewSector());
    ApplySectorRec(*s, e.Sector);
    for (const TVertexRec& v : e.Vertices)
      NewVertexAt(s, v.X + at.x, v.Y + at.y, v.Z + at.z);
    s->Renumber();
    for (std::size_t k = 0; k < e.Surfaces.size(); ++k) {
      TJKSurface* sf = s->surfaces.Add(s->NewSurface());
      ApplySurfaceRec(*sf, e.Surfaces[k]);
      const auto& corners = e.Corners[k];
      for (std::size_t j = 0; j < corners.size(); ++j) {
        sf->AddVertex(s->vertices.GetItem(corners[j].Vertex));
        ApplySurfVertexRec(*sf->TXVertices->GetItem(static_cast<int>(j)), corners[j]);
      }
      // The block's texture coordinates are kept as they came: the sector moved whole.
      sf->ReCalc();
    }
    s->Renumber();
  }
  level.RenumSecs();
  return first;
}

std::string PastedSectorsFault(const std::vector<TSectorEntry>& entries, const TVector& at,
                               int first, const std::string* colorMap) {
  TJKLevel scratch;
  BuildPastedSectors(scratch, entries, at);
  for (int k = 0; k < scratch.sectors.Count(); ++k) {
    TJKSector* s = scratch.sectors.GetItem(k);
    if (colorMap) s->ColorMap = *colorMap;
    if (std::string fault = SectorFault(*s, first + k); !fault.empty()) return fault;
  }
  return {};
}

int BuildPastedThings(TJKLevel& level, const std::vector<TThingRec>& things, const TVector& at) {
  const int first = level.Things.Count();
  for (const TThingRec& rec : things) {
    std::unique_ptr<TThing> t = level.NewThing();
    ApplyThingRec(*t, rec);
    t->X += at.x;
    t->Y += at.y;
    t->Z += at.z;
    t->OffsetFrames(at.x, at.y, at.z);
    t->Sec = nullptr;
    level.Things.Add(std::move(t));
  }
  level.RenumThings();
  return first;
}

int BuildPastedLights(TJKLevel& level, const std::vector<TLightRec>& lights, const TVector& at) {
  const int first = level.Lights.Count();
  for (const TLightRec& rec : lights) {
    std::unique_ptr<TMoxLight> l = level.NewLight();
    ApplyLightRec(*l, rec);
    l->X += at.x;
    l->Y += at.y;
    l->Z += at.z;
    level.Lights.Add(std::move(l));
  }
  return first;
}

} // namespace mox

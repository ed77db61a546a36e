/*
 * Turns selected sectors, things and lights into byte blocks with every position relative to a
 * reference point, reads such blocks back, and builds decoded items into a level shifted by a
 * paste point. Decoding runs each reader inside Decode, which requires the reader to stop exactly
 * at the block's end and turns any EMoxError into the one damaged-clipboard error. The fault
 * checks build the items into a scratch TJKLevel and ask the level's own SectorFault, ThingFault
 * or LightFault, so checking leaves the target level as it was. The Copied functions read back a
 * block just encoded and name each item by its selection number.
 */
#include "editor/ops/ClipboardBlocks.h"

#include "editor/selection/Multisel.h"
#include "level/base/Messages.h"
#include "level/base/TextUtils.h"
#include "level/formats/level/WriteGuards.h"
#include "level/geometry/SectorBuild.h"
#include "level/geometry/SectorQueries.h"
#include "level/model/Level.h"

#include <cmath>
#include <initializer_list>

namespace mox {

namespace {

// Every rejection in the decoders leaves through here, so each carries the same message text.
[[noreturn]] void Damaged() {
  throw EMoxError(kClipboardDamaged);
}

// True for an empty list as well; NaN and both infinities fail.
bool Finite(std::initializer_list<double> values) {
  for (double d : values)
    if (!std::isfinite(d)) return false;
  return true;
}

void CheckFinite(double x, double y, double z) {
  if (!Finite({x, y, z})) Damaged();
}

// The item count at the block's start: not negative, and not more items of at least minSize
// bytes each than the rest of the block can hold.
int ReadCount(TByteReader& rd, std::size_t minSize) {
  // Dividing the remaining bytes rather than multiplying the count cannot overflow: with 100 bytes
  // left and minSize 12, at most 8 items fit, so a count of 9 is refused. minSize must not be
  // zero.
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
  // The reader covers exactly data[0, size), so AtEnd below means every byte was consumed.
  TByteReader rd(data, size);
  try {
    auto result = f(rd);
    // A block longer than its counts say is refused, not only a short one.
    if (!rd.AtEnd()) Damaged();
    return result;
  } catch (const EMoxError&) {
    // A read past the end and a Damaged thrown by a check both land here and leave as the same
    // error; exceptions of other types pass through unchanged.
    Damaged();
  }
}

// The Warning that a name is longer than its record's field, which another editor (or a paste)
// gets cut: "The Material of sector 3 surface 2 is cut to 48 characters on the clipboard".
template <class Item>
void WarnIfCut(const std::string& name, int field, const char* what, const Item& item) {
  // The item callable is run only when the warning is sent, so the label text is built only then.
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
    // The write order (sector record, its vertices, then each surface record followed by its
    // corners) is the order ReadSectorEntries reads back.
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
    // The values text is rebuilt from the shifted copy, so frame positions in it are relative like
    // X, Y and Z.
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
    // Only the light's position is made relative here.
    TLightRec rec = LightRecOf(*level.Lights.GetItem(sel.GetLT(i)));
    rec.X -= ref.x;
    rec.Y -= ref.y;
    rec.Z -= ref.z;
    WriteLightRec(w, rec);
  }
  return w.Take();
}

// ---- decoders ----

namespace {

// The entries of a block as they are, each count checked against the bytes that are there.
std::vector<TSectorEntry> ReadSectorEntries(TByteReader& rd) {
  // Sizing the vector at once is bounded by ReadCount, so a damaged count cannot demand more
  // entries than minimum-size records that fit in the bytes left.
  std::vector<TSectorEntry> entries(static_cast<std::size_t>(ReadCount(rd, kSectorRecSize)));
  for (TSectorEntry& e : entries) {
    e.Sector = ReadSectorRec(rd);
    // The vertex and surface counts come from the record just read and are checked against the
    // bytes still left at that point.
    const int nv = CheckCount(e.Sector.VertexCount, rd, kVertexRecSize);
    e.Vertices.reserve(static_cast<std::size_t>(nv));
    for (int i = 0; i < nv; ++i)
      e.Vertices.push_back(ReadVertexRec(rd));
    const int ns = CheckCount(e.Sector.SurfaceCount, rd, kSurfaceRecSize);
    e.Surfaces.reserve(static_cast<std::size_t>(ns));
    // Corners gets one slot per surface so that Corners[k] belongs to Surfaces[k]; the loop over
    // those slots drives the surface reads.
    e.Corners.resize(static_cast<std::size_t>(ns));
    for (auto& corners : e.Corners) {
      e.Surfaces.push_back(ReadSurfaceRec(rd));
      const int nc = CheckCount(e.Surfaces.back().VertexCount, rd, kSurfVertexRecSize);
      corners.reserve(static_cast<std::size_t>(nc));
      for (int j = 0; j < nc; ++j)
        corners.push_back(ReadSurfVertexRec(rd));
    }
  }
  return entries;
}

std::vector<TThingRec> ReadThingRecords(TByteReader& rd) {
  std::vector<TThingRec> things(static_cast<std::size_t>(ReadCount(rd, kThingRecSize)));
  for (TThingRec& t : things)
    t = ReadThingRec(rd);
  return things;
}

std::vector<TLightRec> ReadLightRecords(TByteReader& rd) {
  std::vector<TLightRec> lights(static_cast<std::size_t>(ReadCount(rd, kLightRecSize)));
  for (TLightRec& l : lights)
    l = ReadLightRec(rd);
  return lights;
}

constexpr const char* kNotFiniteOnClipboard = "has a number that is not finite on the clipboard";

} // namespace

std::string SectorEntryFault(const TSectorEntry& e) {
  const TSectorRec& sr = e.Sector;
  // A sector without vertices or surfaces has nothing to paste that a level could use.
  if (e.Vertices.empty()) return "has no vertices";
  if (e.Surfaces.empty()) return "has no surfaces";
  if (!Finite({sr.Ambient, sr.ExtraLight, sr.TintR, sr.TintG, sr.TintB, sr.Volume}))
    return kNotFiniteOnClipboard;
  for (const TVertexRec& v : e.Vertices)
    if (!Finite({v.X, v.Y, v.Z})) return kNotFiniteOnClipboard;
  // Corner indices must fall in [0, nv): with 4 vertices, a corner naming vertex 4 or -1 is
  // refused.
  const auto nv = static_cast<int>(e.Vertices.size());
  for (std::size_t k = 0; k < e.Surfaces.size(); ++k) {
    const TSurfaceRec& fr = e.Surfaces[k];
    const std::vector<TSurfVertexRec>& corners = e.Corners[k];
    // A surface needs three corners to have a plane; the JKL writer refuses fewer.
    if (corners.size() < 3)
      return Format("surface %d has only %d corners", static_cast<int>(k),
                    static_cast<int>(corners.size()));
    if (!Finite({fr.ExtraLight, fr.UScale, fr.VScale})) return kNotFiniteOnClipboard;
    for (std::size_t j = 0; j < corners.size(); ++j) {
      const TSurfVertexRec& c = corners[j];
      if (c.Vertex < 0 || c.Vertex >= nv)
        return Format("surface %d has corner %d on a vertex the sector does not have",
                      static_cast<int>(k), static_cast<int>(j));
      if (!Finite({c.U, c.V, c.Intensity, c.R, c.G, c.B})) return kNotFiniteOnClipboard;
    }
  }
  // An empty string means the entry passed every check.
  return {};
}

std::vector<TSectorEntry> DecodeSectors(const uint8_t* data, std::size_t size) {
  return Decode(data, size, [](TByteReader& rd) {
    std::vector<TSectorEntry> entries = ReadSectorEntries(rd);
    for (const TSectorEntry& e : entries)
      if (!SectorEntryFault(e).empty()) Damaged();
    return entries;
  });
}

std::vector<TThingRec> DecodeThings(const uint8_t* data, std::size_t size) {
  return Decode(data, size, [](TByteReader& rd) {
    std::vector<TThingRec> things = ReadThingRecords(rd);
    for (const TThingRec& t : things)
      CheckFinite(t.X, t.Y, t.Z);
    return things;
  });
}

std::vector<TLightRec> DecodeLights(const uint8_t* data, std::size_t size) {
  return Decode(data, size, [](TByteReader& rd) {
    std::vector<TLightRec> lights = ReadLightRecords(rd);
    for (const TLightRec& l : lights)
      CheckFinite(l.X, l.Y, l.Z);
    return lights;
  });
}

// ---- builders ----

int BuildPastedSectors(TJKLevel& level, const std::vector<TSectorEntry>& entries,
                       const TVector& at) {
  // The index the first new sector gets, since each is appended after the existing ones.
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
        // Indexes the sector's vertex list unchecked; the entries are expected to have passed
        // SectorEntryFault, as the decoder ensures.
        sf->AddVertex(s->vertices.GetItem(corners[j].Vertex));
        // Corner j's record goes onto the surface's texture vertex j, after its vertex has been
        // added.
        ApplySurfVertexRec(*sf->TXVertices->GetItem(static_cast<int>(j)), corners[j]);
      }
      // The block's texture coordinates are kept as they came: the sector moved whole.
      sf->ReCalc();
    }
    s->Renumber();
  }
  // Sector numbers are renewed once, after all entries are built.
  level.RenumSecs();
  return first;
}

namespace {

// The numbers first, first + 1, ... of count items.
std::vector<int> NumbersFrom(int first, std::size_t count) {
  // For first 10 and count 3: 10, 11, 12.
  std::vector<int> numbers(count);
  for (std::size_t k = 0; k < count; ++k)
    numbers[k] = first + static_cast<int>(k);
  return numbers;
}

// The first fault of the sectors built of the entries at `at`, entry k named by numbers[k].
std::string BuiltSectorsFault(const std::vector<TSectorEntry>& entries, const TVector& at,
                              const std::vector<int>& numbers, const std::string* colorMap) {
  // Building into a throwaway level lets the checks see real sectors without touching the caller's
  // level.
  TJKLevel scratch;
  BuildPastedSectors(scratch, entries, at);
  for (int k = 0; k < scratch.sectors.Count(); ++k) {
    TJKSector* s = scratch.sectors.GetItem(k);
    // When given, the colormap replaces each sector's own, as a paste would do, before the check.
    if (colorMap) s->ColorMap = *colorMap;
    if (std::string fault = SectorFault(*s, numbers[static_cast<std::size_t>(k)]); !fault.empty())
      return fault;
  }
  return {};
}

// The first fault of the things built of the records at `at` in `level`, each in the sector that
// holds it there, as a paste gives it one; record k named by numbers[k].
std::string BuiltThingsFault(const TJKLevel& level, const std::vector<TThingRec>& things,
                             const TVector& at, const std::vector<int>& numbers) {
  TJKLevel scratch;
  BuildPastedThings(scratch, things, at);
  for (int k = 0; k < scratch.Things.Count(); ++k) {
    const TThing* t = scratch.Things.GetItem(k);
    // The holding sector is looked up in the real level, where the paste will place the thing.
    const int sector = FindSectorAt(&level, t->X, t->Y, t->Z);
    if (std::string fault =
            ThingFault(*t, numbers[static_cast<std::size_t>(k)], sector, level.MotsFormat);
        !fault.empty())
      return fault;
  }
  return {};
}

std::string BuiltLightsFault(const std::vector<TLightRec>& lights, const TVector& at,
                             const std::vector<int>& numbers) {
  TJKLevel scratch;
  BuildPastedLights(scratch, lights, at);
  for (int k = 0; k < scratch.Lights.Count(); ++k)
    if (std::string fault =
            LightFault(*scratch.Lights.GetItem(k), numbers[static_cast<std::size_t>(k)]);
        !fault.empty())
      return fault;
  return {};
}

} // namespace

std::string PastedSectorsFault(const std::vector<TSectorEntry>& entries, const TVector& at,
                               int first, const std::string* colorMap) {
  // The caller supplies first, the numbers the pasted sectors will have in its level.
  return BuiltSectorsFault(entries, at, NumbersFrom(first, entries.size()), colorMap);
}

std::string PastedThingsFault(const TJKLevel& level, const std::vector<TThingRec>& things,
                              const TVector& at) {
  // Things are numbered from the level's current count because BuildPastedThings appends after the
  // existing ones.
  return BuiltThingsFault(level, things, at, NumbersFrom(level.Things.Count(), things.size()));
}

std::string PastedLightsFault(const TJKLevel& level, const std::vector<TLightRec>& lights,
                              const TVector& at) {
  return BuiltLightsFault(lights, at, NumbersFrom(level.Lights.Count(), lights.size()));
}

// ---- what a copy would give a paste ----

std::string CopiedSectorsFault(const TSCMultiSel& sel, const std::vector<uint8_t>& block,
                               const TVector& ref) {
  // The block is read straight from the encoder's output, without Decode's end check or error
  // wrapping.
  TByteReader rd(block);
  const std::vector<TSectorEntry> entries = ReadSectorEntries(rd);
  std::vector<int> numbers;
  // Numbers follow the selection's order, the same order the encoder wrote the sectors in.
  for (int i = 0; i < sel.Count(); ++i)
    numbers.push_back(sel.GetSC(i));
  for (std::size_t k = 0; k < entries.size(); ++k)
    if (const std::string fault = SectorEntryFault(entries[k]); !fault.empty())
      return Format("Sector %d ", numbers[k]) + fault;
  // Building at ref puts the sectors back at their original positions; a null colorMap keeps each
  // sector's own.
  return BuiltSectorsFault(entries, ref, numbers, nullptr);
}

std::string CopiedThingsFault(const TJKLevel& level, const TTHMultiSel& sel,
                              const std::vector<uint8_t>& block, const TVector& ref) {
  TByteReader rd(block);
  std::vector<int> numbers;
  for (int i = 0; i < sel.Count(); ++i)
    numbers.push_back(sel.GetTH(i));
  // The things are built back at ref, where they already stand, so the sector lookup finds the one
  // that holds them now.
  return BuiltThingsFault(level, ReadThingRecords(rd), ref, numbers);
}

std::string CopiedLightsFault(const TLTMultiSel& sel, const std::vector<uint8_t>& block,
                              const TVector& ref) {
  TByteReader rd(block);
  std::vector<int> numbers;
  for (int i = 0; i < sel.Count(); ++i)
    numbers.push_back(sel.GetLT(i));
  // As for things, each light is built back at its own position and named by its selection number.
  return BuiltLightsFault(ReadLightRecords(rd), ref, numbers);
}

int BuildPastedThings(TJKLevel& level, const std::vector<TThingRec>& things, const TVector& at) {
  const int first = level.Things.Count();
  for (const TThingRec& rec : things) {
    std::unique_ptr<TThing> t = level.NewThing();
    ApplyThingRec(*t, rec);
    t->X += at.x;
    t->Y += at.y;
    t->Z += at.z;
    // Moves the frames by the same offset, restoring the positions the encoder made relative.
    t->OffsetFrames(at.x, at.y, at.z);
    // A pasted thing starts without a sector; finding one is left to the paste.
    t->Sec = nullptr;
    level.Things.Add(std::move(t));
  }
  // Things are renumbered after all records are appended.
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
  // The index of the first appended light; those before it are unchanged.
  return first;
}

} // namespace mox

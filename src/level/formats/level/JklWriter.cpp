// TJKLevel::SaveToJKL: writes the level as the game's level file (JKL), with its compiled
// resource lists, the pooled world vertex and texture vertex lists, the adjoin records and the
// templates ordered parent first.

#include "level/base/Exceptions.h"
#include "level/base/Messages.h"
#include "level/base/Progress.h"
#include "level/base/TextUtils.h"
#include "level/files/TextWriter.h"
#include "level/formats/level/Adjoin.h"
#include "level/formats/level/BrokenSurfaces.h"
#include "level/formats/level/FormatWords.h"
#include "level/formats/level/JklNoticeBlock.h"
#include "level/formats/level/JklPooling.h"
#include "level/formats/level/JklResources.h"
#include "level/formats/level/WriteGuards.h"
#include "level/geometry/SectorQueries.h"
#include "level/model/Level.h"
#include "level/model/Templates.h"
#include "level/resources/Settings.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mox {

namespace {

constexpr int32_t kSectorCollideBox = 0x1000; // the sector has a collide box

// What the writer reads of the level's geometry, gathered in one walk over its objects, sector
// by sector in level order. The sections are written from these arrays, which lie together in
// memory, rather than from the objects scattered over it; on large levels the walks cost more
// than the writing.
struct TJKLGeometry {
  struct TSurface {
    int material = -1; // its number in names.materials
    int surfFlags = 0;
    int faceFlags = 0;
    int geo = 0;
    int light = 0;
    int tex = 0;
    int adjoin = -1;     // the adjoin record, or -1
    int firstCorner = 0; // in `cornerVertex`
    int corners = 0;
    int firstTX = 0; // in `txKeys` and `intensities` (and `colours`)
    int txCount = 0;
    double extraLight = 0.0;
    TVector normal;
  };
  struct TColour {
    float r, g, b;
  };

  std::vector<int> firstVertex;  // per sector and one past the last: the start in `positions`
  std::vector<int> firstSurface; // per sector and one past the last: the start in `surfaces`
  std::vector<TVector> positions;
  std::vector<TSurface> surfaces;
  std::vector<int> cornerVertex; // each corner's vertex, by its index in `positions`
  std::vector<TPoolTXKey> txKeys;
  std::vector<float> intensities;
  std::vector<TColour> colours; // of a MOTS level only
  std::vector<TAdjoin> adjoins;
  std::vector<const TJKSurface*> adjoined; // the surface of each adjoin record
  TLevelNames names;

  // Empties every array and keeps its memory.
  void Clear() {
    firstVertex.clear();
    firstSurface.clear();
    positions.clear();
    surfaces.clear();
    cornerVertex.clear();
    txKeys.clear();
    intensities.clear();
    colours.clear();
    adjoins.clear();
    adjoined.clear();
    names = TLevelNames();
  }

  std::span<const TVector> SectorPositions(int sector) const {
    const auto first = static_cast<size_t>(firstVertex[static_cast<size_t>(sector)]);
    const auto end = static_cast<size_t>(firstVertex[static_cast<size_t>(sector) + 1]);
    return std::span<const TVector>(positions.data() + first, end - first);
  }
};

// The writer's working memory: the gathered geometry, the pooling's and the numbers of the
// file's lists.
struct TJKLWorkspace {
  TJKLGeometry geo;
  TPoolScratch pool;
  std::vector<int> vertexNum; // each position's entry of the world vertices
  std::vector<int> txNum;     // each texture vertex's entry of the world texture vertices
  std::vector<uint32_t> pooled;
  std::vector<TSurfacePlane> planes;
  bool busy = false;
};

// Lends a save the workspace of its thread, which is kept from one save to the next: a large
// level is saved without faulting in fresh memory for its arrays every time. A save that starts
// while another runs on the same thread gets a workspace of its own.
class TWorkspaceLease {
public:
  TWorkspaceLease() {
    thread_local std::unique_ptr<TJKLWorkspace> kept;
    if (!kept) kept = std::make_unique<TJKLWorkspace>();
    if (kept->busy) {
      own_ = std::make_unique<TJKLWorkspace>();
      ws_ = own_.get();
    } else {
      ws_ = kept.get();
    }
    ws_->busy = true;
    ws_->geo.Clear();
  }
  TWorkspaceLease(const TWorkspaceLease&) = delete;
  TWorkspaceLease& operator=(const TWorkspaceLease&) = delete;
  ~TWorkspaceLease() { ws_->busy = false; }
  TJKLWorkspace& operator*() const { return *ws_; }

private:
  std::unique_ptr<TJKLWorkspace> own_;
  TJKLWorkspace* ws_;
};

// Stores a number that mostly has that value already: an object left as it was is not written
// back to memory.
void SetNumber(int& field, int value) {
  if (field != value) field = value;
}

// The sectors section's measures of a sector: its box, centre, radius and collide box. A sector
// without vertices has a zero box, centre and radius and no collide box.
struct TSectorShape {
  TSectorBox box;
  TVector centre;
  double radius = 0.0;
  bool hasCollide = false;
  TSectorBox collide;
};

class TJKLWriter {
public:
  TJKLWriter(TJKLevel& lev, TJKLWorkspace& ws)
      : lev_(lev), geo_(ws.geo), scratch_(ws.pool), vertexNum_(ws.vertexNum), txNum_(ws.txNum),
        pooled_(ws.pooled), planes_(ws.planes) {}

  // Walks the level once: gives every sector vertex and surface its position number, checks
  // every surface, numbers the adjoin records and gathers the geometry. The game refuses a
  // whole level for one surface it cannot read, so such a surface raises before anything is
  // written.
  void Gather() {
    TJKLGeometry& g = geo_;
    const bool mots = lev_.MotsFormat;
    for (int i = 0; i < lev_.sectors.Count(); ++i) {
      TJKSector* sec = lev_.sectors.GetItem(i);
      g.names.colormaps.Id(sec->ColorMap);
      g.names.sounds.Id(sec->Sound);
      const int base = static_cast<int>(g.positions.size());
      g.firstVertex.push_back(base);
      g.firstSurface.push_back(static_cast<int>(g.surfaces.size()));
      int j = 0;
      for (TJKVertex* v : sec->vertices) {
        SetNumber(v->num, j++);
        g.positions.push_back(v->AsVector());
      }
      // Checked once its vertices are numbered, so that each corner leads to its vertex at once.
      CheckSectorWritable(*sec, i, TLevelFileKind::Jkl);
      bool haveCentre = false;
      TVector centre;
      j = 0;
      for (TJKSurface* surf : sec->surfaces) {
        const int n = surf->VertexCount();
        TJKLGeometry::TSurface& row = g.surfaces.emplace_back();
        row.firstCorner = static_cast<int>(g.cornerVertex.size());
        row.corners = n;
        // The sector's vertices are numbered: a corner's number leads back to its vertex unless
        // the vertex is not one of the sector's.
        for (int k = 0; k < n; ++k) {
          const TVertex* v = surf->Vertices->GetItem(k);
          if (v->num < 0 || v->num >= sec->vertices.Count() || sec->vertices.GetItem(v->num) != v)
            Refuse(i, j, *sec, *surf);
          g.cornerVertex.push_back(base + v->num);
        }
        SetNumber(surf->num, j++);
        row.material = g.names.materials.Id(surf->Material);
        row.surfFlags = surf->SurfFlags;
        row.faceFlags = surf->FaceFlags;
        row.geo = surf->Geo;
        row.light = surf->Light;
        row.tex = surf->Tex;
        row.extraLight = surf->ExtraLight;
        row.normal = surf->normal;
        if (!IsWritableNumber(row.normal.x) || !IsWritableNumber(row.normal.y) ||
            !IsWritableNumber(row.normal.z))
          throw EMoxError(Format("Sector %d surface %d: its normal is not a finite number: the "
                                 "JKL was not written",
                                 i, j - 1));
        // Every texture vertex goes into the pool; each corner takes the one at its index.
        const TTXVertices& txs = *surf->TXVertices;
        row.firstTX = static_cast<int>(g.txKeys.size());
        row.txCount = txs.Count();
        for (const TTXVertex* tv : txs) {
          g.txKeys.push_back(PoolKey(*tv));
          g.intensities.push_back(tv->Intensity);
          if (mots) g.colours.push_back({tv->R, tv->G, tv->B});
        }
        if (!surf->Adjoin) {
          SetNumber(surf->nadj, -1);
        } else {
          if (!IsReturned(*surf)) RefuseOneSided(i, j - 1, *surf);
          if (!haveCentre) {
            const std::span<const TVector> own(g.positions.data() + base,
                                               g.positions.size() - static_cast<size_t>(base));
            CalcSectorCenter(own, centre.x, centre.y, centre.z);
            haveCentre = true;
          }
          SetNumber(surf->nadj, static_cast<int>(g.adjoins.size()));
          TAdjoin a;
          a.surface = static_cast<int>(g.surfaces.size()) - 1;
          a.flags = surf->AdjoinFlags;
          a.dist = DistToPlane(*surf, centre);
          if (!IsWritableNumber(a.dist))
            throw EMoxError(Format("Sector %d surface %d: its adjoin's distance is not a finite "
                                   "number: the JKL was not written",
                                   i, j - 1));
          g.adjoins.push_back(a);
          g.adjoined.push_back(surf);
        }
        row.adjoin = surf->nadj;
      }
    }
    g.firstVertex.push_back(static_cast<int>(g.positions.size()));
    g.firstSurface.push_back(static_cast<int>(g.surfaces.size()));
  }

  // Raises the error of a surface the game cannot read.
  [[noreturn]] static void Refuse(int sector, int surface, const TJKSector& sec,
                                  const TJKSurface& surf) {
    throw EMoxError(Format("Sector %d surface %d %s: the JKL was not written", sector, surface,
                           SurfaceFault(sec, surf)));
  }

  // Whether the surface's adjoin is a surface of this level that adjoins it back: the game
  // refuses a level with an adjoin whose mirror is missing.
  bool IsReturned(const TJKSurface& surf) const {
    const TJKSurface* other = surf.Adjoin;
    if (other->Adjoin != &surf) return false;
    const TJKSector* osec = other->sector;
    if (!osec || osec->level != &lev_) return false;
    const int n = osec->num;
    if (n < 0 || n >= lev_.sectors.Count() || lev_.sectors.GetItem(n) != osec) return false;
    return osec->surfaces.IndexOf(other) >= 0;
  }

  [[noreturn]] void RefuseOneSided(int sector, int surface, const TJKSurface& surf) const {
    const TJKSurface* other = surf.Adjoin;
    const TJKSector* osec = other->sector;
    const int os = osec ? lev_.sectors.IndexOf(osec) : -1;
    const int of = os >= 0 ? osec->surfaces.IndexOf(other) : -1;
    throw EMoxError(Format("Sector %d surface %d has a one-sided adjoin to sector %d surface %d: "
                           "the JKL was not written",
                           sector, surface, os, of));
  }

  void Write(TTextWriter& out) {
    out_ = &out;
    Progress.Reset(19);
    WriteHead();
    WriteHeader();
    Stage("Compiling lists");
    CompileResourceLists(lev_, lists_, &geo_.names);
    written_ = WrittenLists(lev_, lists_);
    Stage("Writing sounds");
    WriteSounds();
    Stage("Writing materials");
    WriteMaterials();
    WriteGeoresource();
    Stage("Writing Sectors");
    WriteSectors();
    Stage("Writing Lists");
    WriteLists();
    WriteCogs();
    Stage("Writing Templates");
    WriteTemplates();
    Stage("Writing Things");
    WriteThings();
    WriteArchLighting();
    WriteLights();
  }

private:
  void Stage(const char* caption) {
    Progress.SetMsg(caption);
    Progress.Step();
  }
  void Line(std::string_view s) { out_->WriteLine(s); }
  // Ends a line that must fit the game's line buffer; item() names what the line holds.
  template <class Item> void EndChecked(const Item& item) {
    if (out_->LineLength() > static_cast<size_t>(MaxJklLineLength))
      CheckLineLength(item(), out_->LineLength(), TLevelFileKind::Jkl);
    out_->EndLine();
  }
  template <class Item> void LineChecked(std::string_view s, const Item& item) {
    out_->Write(s);
    EndChecked(item);
  }
  // A line "<i>: <name>" of a resource list, the list's entry named by its kind.
  void EntryLine(int i, const std::string& name, const char* kind) {
    out_->Int(i).Str(": ").Str(name);
    EndChecked([&] { return std::string(kind) + " " + QuotedText(name); });
  }
  template <class... A> void Fmt(std::string_view format, const A&... args) {
    out_->WriteLineF(format, args...);
  }

  void WriteHead() {
    Line(std::string("#This file is created by Mox version ") + ProgramVersion);
    Line("");
    Line("SECTION: JK");
    Line("");
    Line("SECTION: COPYRIGHT");
    Line(JKLNoticeBlock());
    Line("");
  }

  void WriteHeader() {
    const TJKLevel& l = lev_;
    Line("SECTION: HEADER");
    Fmt("Version %d", l.Version);
    Fmt("World Gravity %.6f", l.Gravity);
    Fmt("Ceiling Sky Z %.6f", l.CeilingSkyZ);
    Fmt("Horizon Distance %.6f", l.HorizonDistance);
    Fmt("Horizon Pixels per Rev %.6f", l.HorizonPixelsPerRev);
    Fmt("Horizon Sky Offset %.6f %.6f", l.HorizonSkyOffset[0], l.HorizonSkyOffset[1]);
    Fmt("Ceiling Sky Offset %.6f %.6f", l.CeilingSkyOffset[0], l.CeilingSkyOffset[1]);
    Fmt("MipMap Distances %.6f %.6f %.6f %.6f", l.MipMapDistances[0], l.MipMapDistances[1],
        l.MipMapDistances[2], l.MipMapDistances[3]);
    Fmt("LOD Distances %.6f %.6f %.6f %.6f", l.LODDistances[0], l.LODDistances[1],
        l.LODDistances[2], l.LODDistances[3]);
    Fmt("Perspective distance %.6f", l.PerspectiveDistance);
    Fmt("Gouraud distance %.6f", l.GouraudDistance);
    Line("");
  }

  void WriteSounds() {
    const TJKLWrittenList& sounds = written_[llSounds];
    Line("SECTION: SOUNDS");
    Fmt("World sounds %d", sounds.count);
    for (const std::string& name : sounds.Names()) {
      CheckJklListEntry("Sound", name, false);
      LineChecked(name, [&] { return "Sound " + QuotedText(name); });
    }
    Line("end");
    Line("");
  }

  void WriteMaterials() {
    const TJKLWrittenList& materials = written_[llMaterials];
    Line("SECTION: MATERIALS");
    Fmt("World materials %d", materials.count);
    int i = 0;
    for (const std::string& name : materials.Names()) {
      out_->Int(i++).Str(": ").Str(name).Char(' ').Decimals(1.0, 6).Char(' ').Decimals(1.0, 6);
      EndChecked([&] { return "Material " + QuotedText(name); });
    }
    Line("end");
    Line("");
  }

  void WriteGeoresource() {
    TTextWriter& out = *out_;
    const TJKLGeometry& g = geo_;
    Line("SECTION: GEORESOURCE");
    const TJKLWrittenList& colormaps = written_[llColormaps];
    Fmt("World Colormaps %d", colormaps.count);
    int i = 0;
    for (const std::string& name : colormaps.Names())
      EntryLine(i++, name, "Colormap");
    Line("");

    Stage("Pooling vertices");
    PoolKeys(g.positions, kPoolVertexTolerance, vertexNum_, pooled_, scratch_);
    CheckPooledVertices();
    Stage("Writing vertices");
    Fmt("World vertices %d", static_cast<int>(pooled_.size()));
    Line("#num:\tvertex:");
    i = 0;
    for (const uint32_t k : pooled_) {
      const TVector& v = g.positions[k];
      out.Int(i++).Str(": ").Decimals(v.x, 6).Char(' ').Decimals(v.y, 6).Char(' ');
      out.Decimals(v.z, 6).EndLine();
    }
    Line("");

    Stage("Pooling texture vertices");
    PoolKeys(g.txKeys, kPoolTXTolerance, txNum_, pooled_, scratch_);
    Stage("Writing texture vertices");
    Fmt("World texture vertices %d", static_cast<int>(pooled_.size()));
    Line("#num:\tu:\tv:");
    i = 0;
    for (const uint32_t k : pooled_) {
      const TPoolTXKey& t = g.txKeys[k];
      out.Int(i++).Str(": ").Decimals(t.u, 2).Char(' ').Decimals(t.v, 2).EndLine();
    }
    Line("");

    WriteAdjoins();
    WriteSurfaces();
  }

  void WriteAdjoins() {
    TTextWriter& out = *out_;
    std::vector<TAdjoin>& adjoins = geo_.adjoins;
    for (size_t k = 0; k < adjoins.size(); ++k)
      adjoins[k].mirror = MirrorRecord(*geo_.adjoined[k]);
    Fmt("World adjoins %d", static_cast<int>(adjoins.size()));
    Line("#num:\tflags:\tmirror:\tdist:");
    int i = 0;
    for (const TAdjoin& a : adjoins) {
      out.Int(i++).Str(": 0x").Hex(a.flags).Char(' ').Int(a.mirror).Char(' ');
      out.Decimals(a.dist, 2).EndLine();
    }
    Line("");
  }

  // The record number of the surface that `surf` adjoins: its nadj, or -1 when that surface is
  // not one of this level's (so it got no number in this save).
  int MirrorRecord(const TJKSurface& surf) const {
    const TJKSurface* other = surf.Adjoin;
    const TJKSector* osec = other->sector;
    if (!osec || osec->level != &lev_) return -1;
    const int n = osec->num;
    if (n < 0 || n >= lev_.sectors.Count() || lev_.sectors.GetItem(n) != osec) return -1;
    if (osec->surfaces.IndexOf(other) < 0) return -1;
    return other->nadj;
  }

  void WriteSurfaces() {
    TTextWriter& out = *out_;
    const TJKLGeometry& g = geo_;
    const int nsurf = static_cast<int>(g.surfaces.size());
    Fmt("World surfaces %d", nsurf);
    Line("#num:   mat:     surfflags:\tfaceflags:\tgeo:\tlight:\ttex:\tadjoin:\textralight:\t"
         "nverts:\tvertices:\t\t\tintensities:");
    const bool mots = lev_.MotsFormat;
    // Each material's index in the list as written; -1 for a material that has none (or none
    // at all).
    std::vector<int> matIndex;
    for (const std::string& name : g.names.materials.Names())
      matIndex.push_back(name.empty() ? -1 : written_[llMaterials].IndexOf(name));
    for (int i = 0; i < nsurf; ++i) {
      const TJKLGeometry::TSurface& s = g.surfaces[static_cast<size_t>(i)];
      out.Int(i).Str(":\t").Int(matIndex[static_cast<size_t>(s.material)]).Str("\t0x");
      out.Hex(ClearFlags(s.surfFlags, kEditorFlagBit)).Str("\t0x").Hex(s.faceFlags).Char('\t');
      out.Int(s.geo).Char('\t').Int(s.light).Char('\t').Int(s.tex).Char('\t').Int(s.adjoin);
      out.Char('\t').Decimals(s.extraLight, 6).Char('\t').Int(s.corners);
      const int* corner = g.cornerVertex.data() + s.firstCorner;
      // A corner without its texture vertex is the list's index error.
      if (s.txCount < s.corners) RaiseListError(kVertexIndexError, s.txCount);
      for (int k = 0; k < s.corners; ++k) {
        out.Char(' ').Int(vertexNum_[static_cast<size_t>(corner[k])]).Char(',');
        out.Int(txNum_[static_cast<size_t>(s.firstTX + k)]);
      }
      const float* intensity = g.intensities.data() + s.firstTX;
      for (int k = 0; k < s.corners; ++k) {
        out.Char(' ').Decimals(intensity[k], 4);
        if (mots) {
          const TJKLGeometry::TColour& c = g.colours[static_cast<size_t>(s.firstTX + k)];
          out.Char(' ').Decimals(c.r, 4).Char(' ').Decimals(c.g, 4).Char(' ').Decimals(c.b, 4);
        }
      }
      EndChecked([&] { return SurfaceName(i); });
    }
    Line("");
    Line("#--- Surface normals ---");
    for (int i = 0; i < nsurf; ++i) {
      const TVector& n = g.surfaces[static_cast<size_t>(i)].normal;
      out.Int(i).Str(": ").Decimals(n.x, 6).Char(' ').Decimals(n.y, 6).Char(' ');
      out.Decimals(n.z, 6).EndLine();
    }
    Line("");
  }

  // The pooling takes vertices within its tolerance for one, also two of one sector: where they
  // lie apart, the file would move them onto one place and give the sector one vertex where the
  // level has two. Such a level is refused, naming the sector (two at one place are written as
  // the one they are).
  void CheckPooledVertices() {
    const TJKLGeometry& g = geo_;
    // The vertices the file keeps: the corners'.
    std::vector<char> kept(g.positions.size(), 0);
    for (const int v : g.cornerVertex)
      kept[static_cast<std::size_t>(v)] = 1;
    FindPooledJoins(g.firstVertex, g.positions, kept, vertexNum_, pooled_.size(),
                    [](const TPooledJoin& join) -> bool {
                      throw EMoxError(PooledJoinFault(join) + ": the JKL was not written");
                    });
  }

  // The sector and the surface of the level-wide surface number i.
  std::string SurfaceName(int i) const {
    const std::vector<int>& first = geo_.firstSurface;
    const auto sector = std::upper_bound(first.begin(), first.end(), i) - first.begin() - 1;
    return Format("Sector %d surface %d", static_cast<int>(sector),
                  i - first[static_cast<size_t>(sector)]);
  }

  TSectorShape MeasureSector(int sector) {
    TSectorShape s;
    const std::span<const TVector> vs = geo_.SectorPositions(sector);
    if (vs.empty()) return s;
    s.box = CalcSectorBox(vs);
    CalcSectorCenterRadius(vs, s.centre.x, s.centre.y, s.centre.z, s.radius);
    planes_.clear();
    const auto first = static_cast<size_t>(geo_.firstSurface[static_cast<size_t>(sector)]);
    const auto end = static_cast<size_t>(geo_.firstSurface[static_cast<size_t>(sector) + 1]);
    for (size_t k = first; k < end; ++k) {
      const TJKLGeometry::TSurface& row = geo_.surfaces[k];
      if (row.corners == 0) continue;
      const int v = geo_.cornerVertex[static_cast<size_t>(row.firstCorner)];
      planes_.push_back({geo_.positions[static_cast<size_t>(v)], row.normal});
    }
    s.hasCollide = CalcCollideBox(planes_, s.box, s.centre.x, s.centre.y, s.centre.z, s.collide);
    // Finite vertices far apart can still give a box, centre or radius that is not.
    const auto writable = [](const TSectorBox& b) {
      return IsWritableNumber(b.x1) && IsWritableNumber(b.y1) && IsWritableNumber(b.z1) &&
             IsWritableNumber(b.x2) && IsWritableNumber(b.y2) && IsWritableNumber(b.z2);
    };
    if (!writable(s.box) || (s.hasCollide && !writable(s.collide)) ||
        !IsWritableNumber(s.centre.x) || !IsWritableNumber(s.centre.y) ||
        !IsWritableNumber(s.centre.z) || !IsWritableNumber(s.radius))
      throw EMoxError(Format("Sector %d: its bounding box, centre or radius is not a finite "
                             "number: the JKL was not written",
                             sector));
    return s;
  }

  void WriteSectors() {
    TTextWriter& out = *out_;
    Line("Section: SECTORS");
    Line("");
    Fmt("World sectors %d", lev_.sectors.Count());
    Line("");
    int firstSurface = 0;
    for (int i = 0; i < lev_.sectors.Count(); ++i) {
      const TJKSector* sec = lev_.sectors.GetItem(i);
      const TSectorShape s = MeasureSector(i);
      int32_t flags = ClearFlags(sec->Flags, kEditorFlagBit);
      flags =
          s.hasCollide ? SetFlags(flags, kSectorCollideBox) : ClearFlags(flags, kSectorCollideBox);
      sectorFlags_.push_back(flags);
      out.Str("SECTOR ").Int(i).EndLine();
      out.Str("FLAGS 0x").Hex(flags).EndLine();
      out.Str("AMBIENT LIGHT ").Decimals(sec->Ambient, 6).EndLine();
      out.Str("EXTRA LIGHT ").Decimals(sec->ExtraLight, 6).EndLine();
      int cmp = written_[llColormaps].IndexOf(sec->ColorMap);
      if (cmp < 0) {
        PanMessage(mkWarning, SPrintF("Invalid colormap in sec %d", i));
        cmp = 0;
      }
      out.Str("COLORMAP ").Int(cmp).EndLine();
      out.Str("TINT ").Decimals(sec->Tint.R, 6).Char(' ').Decimals(sec->Tint.G, 6).Char(' ');
      out.Decimals(sec->Tint.B, 6).EndLine();
      WriteBox("BOUNDBOX ", s.box);
      if (flags & kSectorCollideBox) WriteBox("COLLIDEBOX ", s.collide);
      if (!sec->Sound.empty())
        out.Str("SOUND ").Str(sec->Sound).Char(' ').Decimals(sec->Volume, 6).EndLine();
      out.Str("CENTER ").Decimals(s.centre.x, 6).Char(' ').Decimals(s.centre.y, 6).Char(' ');
      out.Decimals(s.centre.z, 6).EndLine();
      out.Str("RADIUS ").Decimals(s.radius, 6).EndLine();
      const auto first = static_cast<size_t>(geo_.firstVertex[static_cast<size_t>(i)]);
      const int count = geo_.firstVertex[static_cast<size_t>(i) + 1] - static_cast<int>(first);
      out.Str("VERTICES ").Int(count).EndLine();
      for (int j = 0; j < count; ++j)
        out.Int(j).Str(": ").Int(vertexNum_[first + static_cast<size_t>(j)]).EndLine();
      out.Str("SURFACES ").Int(firstSurface).Char(' ').Int(sec->surfaces.Count()).EndLine();
      firstSurface += sec->surfaces.Count();
      Line("");
    }
  }

  void WriteBox(std::string_view title, const TSectorBox& b) {
    TTextWriter& out = *out_;
    out.Str(title).Decimals(b.x1, 6).Char(' ').Decimals(b.y1, 6).Char(' ').Decimals(b.z1, 6);
    out.Char(' ').Decimals(b.x2, 6).Char(' ').Decimals(b.y2, 6).Char(' ').Decimals(b.z2, 6);
    out.EndLine();
  }

  void WriteList(const char* section, const char* title, const char* kind,
                 const TJKLWrittenList& list) {
    Line(section);
    Fmt("%s %d", title, list.count);
    int i = 0;
    for (const std::string& name : list.Names())
      EntryLine(i++, name, kind);
    Line("end");
    Line("");
  }

  void WriteLists() {
    WriteList("Section: AICLASS", "World AIClasses", "AI class", written_[llAIClasses]);
    WriteList("Section: MODELS", "World models", "Model", written_[llModels]);
    WriteList("Section: SPRITES", "World sprites", "Sprite", written_[llSprites]);
    WriteList("Section: KEYFRAMES", "World keyframes", "Keyframe", written_[llKeyframes]);
    WriteList("Section: ANIMCLASS", "World puppets", "Puppet", written_[llPuppets]);
    WriteList("Section: Soundclass", "World soundclasses", "Sound class", written_[llSoundClasses]);
    WriteList("Section: cogscripts", "World scripts", "COG script", written_[llCogScripts]);
  }

  // The number of a count line: what the level needs, or the count the level was read with
  // when that is larger.
  static int Room(int needed, int read) { return std::max(needed, read); }

  void WriteCogs() {
    Line("Section: cogs");
    Line("");
    Fmt("World cogs %d",
        Room(written_[llCogScripts].Size() + lev_.Cogs.Count(), lev_.LevelLists.cogs));
    Line("#Num\tScript          Symbol values");
    int i = 0;
    for (const TCOG* cog : lev_.Cogs) {
      // Empty values are left out of the line; CheckLevelValuesWritable refused a level where
      // one comes before a given value.
      const std::string line = JklCogLine(*cog, i);
      const auto item = [i] { return Format("COG %d", i); };
      if (CogLineFields + cog->vals.Count() > MaxJklLineFields(lev_.MotsFormat))
        CheckLineFields(item(), CountFields(line), lev_.MotsFormat);
      LineChecked(line, item);
      ++i;
    }
    Line("end");
    Line("");
  }

  // The templates to write, parent first: a template is ready once its parent and every
  // template its template-valued parameters name have been written (or are "none"). Each pass
  // walks the pending templates from last to first; passes repeat while one writes something.
  // A template the level defines is written as the level defines it, the library serving the
  // compiled templates the level does not define; every template the level defines is written,
  // after the passes also when its parent or a template it names is nowhere to be found. The
  // level's templates are pending last, in the reverse of the level's order, so that a level
  // whose templates come parent first gets them back in its order.
  std::vector<const TTemplate*> OrderTemplates() {
    own_.SetLevelTemplates(lev_.LevelTemplates);
    std::vector<const TTemplate*> pending;
    for (const auto& e : lists_.templates)
      if (own_.IndexOfName(e.str) < 0)
        if (const TTemplate* t = LevelTemplate(own_, e.str)) pending.push_back(t);
    for (int k = own_.Count(); k-- > 0;)
      pending.push_back(own_.GetItem(k));
    std::vector<const TTemplate*> emitted;
    TStringList done(true);
    auto known = [&done](const std::string& name) {
      int pos = 0;
      return IsNoName(name) || done.Find(name, pos);
    };
    bool any = true;
    while (!pending.empty() && any) {
      any = false;
      for (size_t k = pending.size(); k-- > 0;) {
        const TTemplate* t = pending[k];
        bool ready = known(t->Parent);
        for (const TTplValue* v : t->vals)
          if (ready && v->tpltype == ptTemplate && !known(v->AsString())) ready = false;
        if (!ready) continue;
        emitted.push_back(t);
        done.Add(t->Name);
        pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(k));
        any = true;
      }
    }
    for (size_t k = pending.size(); k-- > 0;)
      if (own_.IndexOfName(pending[k]->Name) >= 0) emitted.push_back(pending[k]);
    return emitted;
  }

  void WriteTemplates() {
    const std::vector<const TTemplate*> order = OrderTemplates();
    Line("Section: TEMPLATES");
    Line("");
    Fmt("World templates %d", Room(static_cast<int>(order.size()), lev_.LevelLists.templates));
    Line("#Name:           Based On:        Params:");
    for (const TTemplate* t : order) {
      CheckJklListEntry("Template", t->Name, true);
      // A template the level defines is written as the level's file held it. The library's
      // line of a template without parameters ends in the blanks after its parent, which the
      // reader trims: it is written without them, as a second save writes it.
      std::string line = t->LevelLine.empty() ? t->GetAsString() : t->LevelLine;
      while (!line.empty() && line.back() == ' ')
        line.pop_back();
      const auto item = [t] { return "Template " + QuotedText(t->Name); };
      if (const int fields = CountFields(line); fields > MaxJklLineFields(lev_.MotsFormat))
        CheckLineFields(item(), fields, lev_.MotsFormat);
      LineChecked(line, item);
    }
    Line("end");
    Line("");
  }

  // The current number of the thing's sector, or -1 when it has none (or one that is not in
  // this level).
  int ThingSector(const TThing& th) const {
    const TJKSector* s = th.Sec;
    if (!s) return -1;
    const int n = s->num;
    if (n < 0 || n >= lev_.sectors.Count() || lev_.sectors.GetItem(n) != s) return -1;
    return n;
  }

  void WriteThings() {
    Line("Section: Things");
    Fmt("World things %d", Room(lev_.Things.Count() + 200, lev_.LevelLists.things));
    Line("#num template:       name:         \tX:\t\tY:\t\tZ:\t\tPitch:\t\tYaw:\t\tRoll:\t\t"
         "Sector:");
    int i = 0;
    for (const TThing* th : lev_.Things) {
      const std::string line = JklThingLine(*th, i, ThingSector(*th), lev_.MotsFormat);
      const auto item = [i] { return Format("Thing %d", i); };
      if (ThingLineFields(lev_.MotsFormat) + th->vals.Count() > MaxJklLineFields(lev_.MotsFormat))
        CheckLineFields(item(), CountFields(line), lev_.MotsFormat);
      LineChecked(line, item);
      ++i;
    }
    Line("end");
    Line("");
  }

  void WriteArchLighting() {
    if (!lev_.MotsFormat) return;
    Line("Section: ARCHLIGHTING");
    Line("Num ArchObjects 0");
    Line("end");
    Line("");
  }

  void WriteLights() {
    Line("Section: Lights");
    Fmt("Editor lights %d", lev_.Lights.Count());
    Line("");
    Line("#num:\ttype:\tX:\t\tY:\t\tZ:\t\tintensity:\trange:");
    int i = 0;
    for (const TMoxLight* lt : lev_.Lights)
      Fmt("%d: 0 %.6f %.6f %.6f %.6f %.6f", i++, lt->X, lt->Y, lt->Z, lt->Intensity, lt->Range);
    Line("end");
    Line("");
  }

public:
  // The sectors' flags as written, given to the level once the file is in place: bit 31 cleared
  // and 0x1000 telling whether the sector has a collide box. A refused save leaves them as they
  // were.
  void KeepSectorFlags() {
    for (size_t i = 0; i < sectorFlags_.size(); ++i)
      lev_.sectors.GetItem(static_cast<int>(i))->Flags = sectorFlags_[i];
  }

private:
  TJKLevel& lev_;
  TTextWriter* out_ = nullptr;
  TJKLResourceLists lists_;
  TJKLWrittenLists written_;
  std::vector<int32_t> sectorFlags_;
  TTemplates own_; // the level's templates as its own lines define them
  TJKLGeometry& geo_;
  TPoolScratch& scratch_;
  std::vector<int>& vertexNum_;
  std::vector<int>& txNum_;
  std::vector<uint32_t>& pooled_;
  std::vector<TSurfacePlane>& planes_;
};

} // namespace

void TJKLevel::SaveToJKL(const std::string& path, const TReplacingBackup& backup) {
  SaveToJKL(TDiskName{ResolveDiskPath(path)}, backup);
}

void TJKLevel::SaveToJKL(const TDiskName& path, const TReplacingBackup& backup) {
  // The output goes to a temporary file beside the target, renamed over it only when the whole
  // file was written; a failure removes it and leaves the target as it was.
  TTextWriter out(path, backup);
  // Every sector, thing, sector vertex and surface keeps its position number: the writer numbers
  // the file's lists in arrays of its own.
  RenumSecs();
  RenumThings();
  CheckLevelValuesWritable(*this, TLevelFileKind::Jkl);
  TWorkspaceLease workspace;
  TJKLWriter writer(*this, *workspace);
  writer.Gather();
  struct TProgressHide {
    ~TProgressHide() { Progress.Hide(); }
  } hide;
  writer.Write(out);
  out.Commit();
  writer.KeepSectorFlags();
}

} // namespace mox

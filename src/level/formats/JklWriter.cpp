// TJKLevel::SaveToJKL: writes the level as the game's level file (JKL), with its compiled
// resource lists, the pooled world vertex and texture vertex lists, the adjoin records and the
// templates ordered parent first.

#include "level/base/Exceptions.h"
#include "level/base/Messages.h"
#include "level/base/Progress.h"
#include "level/base/TextUtils.h"
#include "level/files/TextWriter.h"
#include "level/formats/Adjoin.h"
#include "level/formats/BrokenSurfaces.h"
#include "level/formats/JklNoticeBlock.h"
#include "level/formats/JklPooling.h"
#include "level/formats/JklResources.h"
#include "level/geometry/SectorQueries.h"
#include "level/model/Level.h"
#include "level/model/Templates.h"
#include "level/resources/Settings.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mox {

namespace {

// WriteSectors sets or clears this bit in each sector's own Flags, depending on whether
// CalcCollideBox found a box. The bit then decides whether a COLLIDEBOX line is written.
constexpr int32_t kSectorCollideBox = 0x1000; // the sector has a collide box

// What the sectors section needs of a sector's geometry.
struct TSectorShape {
  TSectorBox box;
  TVector centre;
  double radius = 0.0;
  bool hasCollide = false;
  TSectorBox collide;
};

// The box, centre, radius and collide box of a sector. A sector without vertices has a zero
// box, centre and radius and no collide box.
TSectorShape MeasureSector(const TJKSector& sec) {
  TSectorShape s;
  if (sec.vertices.Empty()) return s;
  s.box = CalcSectorBox(&sec);
  CalcSectorCenterRadius(&sec, s.centre.x, s.centre.y, s.centre.z, s.radius);
  // CalcCollideBox is given the box and centre worked out just above, so those two calls must come
  // first.
  s.hasCollide = CalcCollideBox(&sec, s.box, s.centre.x, s.centre.y, s.centre.z, s.collide);
  return s;
}

// The centre of a sector as the adjoin distances use it; the origin without vertices.
TVector SectorCentre(const TJKSector& sec) {
  TVector c{};
  if (!sec.vertices.Empty()) CalcSectorCenter(&sec, c.x, c.y, c.z);
  return c;
}

// Writes the sections in file order, in one pass over the level. The sections share lists_ and the
// surface and vertex numbers that earlier sections leave on the model. WriteSectors comes after
// WriteGeoresource and renumbers every sector at its end, so the sections after it see per-sector
// numbers again.
class TJKLWriter {
public:
  TJKLWriter(TJKLevel& lev, TTextWriter& out) : lev_(lev), out_(out) {}

  void Write() {
    Progress.Reset(19);
    WriteHead();
    WriteHeader();
    Stage("Compiling lists");
    // Every section below that names a sound, material, colormap or other resource reads lists_,
    // so this call must come first.
    CompileResourceLists(lev_, lists_);
    Stage("Writing sounds");
    WriteSounds();
    Stage("Writing materials");
    WriteMaterials();
    // Besides the colormaps, this writes the world vertices, texture vertices, adjoins and
    // surfaces, and gives every surface its level-wide number.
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
  // Shows the caption and advances the progress bar by one step.
  void Stage(const char* caption) {
    Progress.SetMsg(caption);
    Progress.Step();
  }
  void Line(std::string_view s) { out_.WriteLine(s); }
  template <class... A> void Fmt(std::string_view format, const A&... args) {
    out_.WriteLineF(format, args...);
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
    Line("SECTION: SOUNDS");
    Fmt("World sounds %d", lists_.sounds.Count());
    for (const auto& e : lists_.sounds)
      Line(e.str);
    Line("end");
    Line("");
  }

  void WriteMaterials() {
    Line("SECTION: MATERIALS");
    Fmt("World materials %d", lists_.materials.Count());
    int i = 0;
    for (const auto& e : lists_.materials)
      Fmt("%d: %s %.6f %.6f", i++, e.str, 1.0, 1.0);
    Line("end");
    Line("");
  }

  void WriteGeoresource() {
    Line("SECTION: GEORESOURCE");
    Fmt("World Colormaps %d", lists_.colormaps.Count());
    int i = 0;
    for (const auto& e : lists_.colormaps)
      Fmt("%d: %s", i++, e.str);
    // The colormap list ends with a blank line and no "end", because the vertex lists carry on in
    // the same section.
    Line("");

    Stage("Pooling vertices");
    std::vector<TJKVertex*> vxPool;
    {
      std::vector<TJKVertex*> all;
      for (TJKSector* sec : lev_.sectors)
        for (TJKVertex* v : sec->vertices)
          all.push_back(v);
      // Only what PoolAllItems puts into vxPool is written, and each entry is numbered by its
      // position there.
      PoolAllItems(all, vxPool);
    }
    Stage("Writing vertices");
    Fmt("World vertices %d", static_cast<int>(vxPool.size()));
    Line("#num:\tvertex:");
    i = 0;
    for (const TJKVertex* v : vxPool)
      Fmt("%d: %.6f %.6f %.6f", i++, v->x, v->y, v->z);
    Line("");

    // Surfaces are numbered across the whole level in sector order. Sectors with 3 and 2 surfaces
    // get 0 to 2 and 3 to 4. The adjoin records, the surface lines and the normals all use these
    // numbers.
    int nsurf = 0;
    for (TJKSector* sec : lev_.sectors)
      for (TJKSurface* surf : sec->surfaces)
        surf->num = nsurf++;

    Stage("Pooling texture vertices");
    std::vector<TTXVertex*> txPool;
    {
      std::vector<TTXVertex*> all;
      for (TJKSector* sec : lev_.sectors)
        for (TJKSurface* surf : sec->surfaces)
          for (TTXVertex* tv : *surf->TXVertices)
            all.push_back(tv);
      PoolAllItems(all, txPool);
    }
    Stage("Writing texture vertices");
    Fmt("World texture vertices %d", static_cast<int>(txPool.size()));
    Line("#num:\tu:\tv:");
    i = 0;
    for (const TTXVertex* tv : txPool)
      Fmt("%d: %.2f %.2f", i++, tv->u, tv->v);
    Line("");

    // The adjoin records use the surface numbers given just above, so this call has to come after
    // the numbering.
    WriteAdjoins();
    WriteSurfaces(nsurf);
  }

  // Works in two passes. The first gives each adjoining surface its record number in nadj and
  // gives every other surface -1. The mirror of a record is the nadj of another surface, which may
  // sit in a later sector, so mirrors are filled only once every nadj is known.
  void WriteAdjoins() {
    std::vector<TAdjoin> adjoins;
    for (TJKSector* sec : lev_.sectors) {
      bool haveCentre = false;
      TVector centre;
      for (TJKSurface* surf : sec->surfaces) {
        if (!surf->Adjoin) {
          surf->nadj = -1;
          continue;
        }
        // The sector centre is worked out at most once per sector, and only when the sector has an
        // adjoining surface.
        if (!haveCentre) {
          centre = SectorCentre(*sec);
          haveCentre = true;
        }
        surf->nadj = static_cast<int>(adjoins.size());
        TAdjoin a;
        a.surface = surf->num;
        a.flags = surf->AdjoinFlags;
        // dist is the distance from the surface's plane to the centre of its sector.
        a.dist = DistToPlane(*surf, centre);
        adjoins.push_back(a);
      }
    }
    // Example: sector 0 surface 2 gets record 0 and sector 1 surface 0 gets record 1. If they
    // adjoin each other, record 0 gets mirror 1 and record 1 gets mirror 0.
    for (TJKSector* sec : lev_.sectors)
      for (TJKSurface* surf : sec->surfaces)
        if (surf->Adjoin) adjoins[static_cast<size_t>(surf->nadj)].mirror = MirrorRecord(*surf);

    Fmt("World adjoins %d", static_cast<int>(adjoins.size()));
    Line("#num:\tflags:\tmirror:\tdist:");
    int i = 0;
    for (const TAdjoin& a : adjoins)
      Fmt("%d: 0x%x %d %.2f", i++, a.flags, a.mirror, a.dist);
    Line("");
  }

  // The record number of the surface that `surf` adjoins: its nadj, or -1 when that surface is
  // not one of this level's (so it got no number in this save).
  int MirrorRecord(const TJKSurface& surf) const {
    const TJKSurface* other = surf.Adjoin;
    const TJKSector* osec = other->sector;
    if (!osec || osec->level != &lev_) return -1;
    const int n = osec->num;
    // A stale num is caught because the sector found at that position must be osec itself.
    if (n < 0 || n >= lev_.sectors.Count() || lev_.sectors.GetItem(n) != osec) return -1;
    if (osec->surfaces.IndexOf(other) < 0) return -1;
    return other->nadj;
  }

  void WriteSurfaces(int nsurf) {
    Fmt("World surfaces %d", nsurf);
    Line("#num:   mat:     surfflags:\tfaceflags:\tgeo:\tlight:\ttex:\tadjoin:\textralight:\t"
         "nverts:\tvertices:\t\t\tintensities:");
    const bool mots = lev_.MotsFormat;
    // Neighbouring surfaces mostly share their material: its index is looked up once for them.
    const std::string* lastMaterial = nullptr;
    int mat = -1;
    for (TJKSector* sec : lev_.sectors)
      for (TJKSurface* surf : sec->surfaces) {
        // Consecutive surfaces with the same material name reuse the index found for the previous
        // one.
        if (!lastMaterial || *lastMaterial != surf->Material) {
          mat = -1;
          // Both an empty material and a name that is not in the list end up as -1.
          if (!surf->Material.empty() && !lists_.materials.Find(surf->Material, mat)) mat = -1;
          lastMaterial = &surf->Material;
        }
        const int n = surf->VertexCount();
        // The line is built in the writer's pending buffer and finished by EndLine below.
        std::string& line = out_.Pending();
        SPrintFTo(line, "%d:\t%d\t0x%x\t0x%x\t%d\t%d\t%d\t%d\t%.6f\t%d", surf->num, mat,
                  ClearFlags(surf->SurfFlags, kEditorFlagBit), surf->FaceFlags, surf->Geo,
                  surf->Light, surf->Tex, surf->nadj, surf->ExtraLight, n);
        // Each corner is written as "vertex,texture-vertex" using pooled numbers; three corners
        // might give " 5,0 6,1 7,2".
        for (int k = 0; k < n; ++k)
          SPrintFTo(line, " %d,%d", surf->Vertices->GetItem(k)->num,
                    surf->TXVertices->GetItem(k)->num);
        for (int k = 0; k < n; ++k) {
          const TTXVertex* tv = surf->TXVertices->GetItem(k);
          // The MotS format writes four values per corner (intensity, R, G and B); the other
          // format writes the intensity alone.
          if (mots)
            SPrintFTo(line, " %.4f %.4f %.4f %.4f", tv->Intensity, tv->R, tv->G, tv->B);
          else
            SPrintFTo(line, " %.4f", tv->Intensity);
        }
        out_.EndLine();
      }
    Line("");
    Line("#--- Surface normals ---");
    // The normals follow as a separate list, keyed by the same level-wide surface numbers.
    for (TJKSector* sec : lev_.sectors)
      for (TJKSurface* surf : sec->surfaces)
        Fmt("%d: %.6f %.6f %.6f", surf->num, surf->normal.x, surf->normal.y, surf->normal.z);
    Line("");
  }

  void WriteSectors() {
    Line("Section: SECTORS");
    Line("");
    Fmt("World sectors %d", lev_.sectors.Count());
    Line("");
    int firstSurface = 0;
    for (int i = 0; i < lev_.sectors.Count(); ++i) {
      TJKSector* sec = lev_.sectors.GetItem(i);
      const TSectorShape s = MeasureSector(*sec);
      // These flag changes are made to the level's own sectors, so they remain after the save.
      sec->Flags = ClearFlags(sec->Flags, kEditorFlagBit);
      sec->Flags = s.hasCollide ? SetFlags(sec->Flags, kSectorCollideBox)
                                : ClearFlags(sec->Flags, kSectorCollideBox);
      Fmt("SECTOR %d", i);
      Fmt("FLAGS 0x%x", sec->Flags);
      Fmt("AMBIENT LIGHT %.6f", sec->Ambient);
      Fmt("EXTRA LIGHT %.6f", sec->ExtraLight);
      int cmp = lists_.colormaps.IndexOf(sec->ColorMap);
      // A colormap that is missing from the compiled list is reported as a warning and written as
      // colormap 0.
      if (cmp < 0) {
        PanMessage(mkWarning, SPrintF("Invalid colormap in sec %d", i));
        cmp = 0;
      }
      Fmt("COLORMAP %d", cmp);
      Fmt("TINT %.6f %.6f %.6f", sec->Tint.R, sec->Tint.G, sec->Tint.B);
      const TSectorBox& b = s.box;
      Fmt("BOUNDBOX %.6f %.6f %.6f %.6f %.6f %.6f", b.x1, b.y1, b.z1, b.x2, b.y2, b.z2);
      if (sec->Flags & kSectorCollideBox) {
        const TSectorBox& c = s.collide;
        Fmt("COLLIDEBOX %.6f %.6f %.6f %.6f %.6f %.6f", c.x1, c.y1, c.z1, c.x2, c.y2, c.z2);
      }
      // The SOUND line is written only when the sector has a sound.
      if (!sec->Sound.empty()) Fmt("SOUND %s %.6f", sec->Sound, sec->Volume);
      Fmt("CENTER %.6f %.6f %.6f", s.centre.x, s.centre.y, s.centre.z);
      Fmt("RADIUS %.6f", s.radius);
      Fmt("VERTICES %d", sec->vertices.Count());
      int j = 0;
      for (const TJKVertex* v : sec->vertices)
        Fmt("%d: %d", j++, v->num);
      // Gives the first surface and the count. Sectors with 3 and 2 surfaces give "SURFACES 0 3"
      // and "SURFACES 3 2", the same ranges as the level-wide surface numbers.
      Fmt("SURFACES %d %d", firstSurface, sec->surfaces.Count());
      firstSurface += sec->surfaces.Count();
      Line("");
    }
    // The scratch numbers are done with; the COG values below print surfaces by their index in
    // their sector, so every sector gets its own numbering back now.
    for (TJKSector* sec : lev_.sectors)
      sec->Renumber();
  }

  void WriteList(const char* section, const char* title, const TStringList& list) {
    Line(section);
    Fmt("%s %d", title, list.Count());
    int i = 0;
    for (const auto& e : list)
      Fmt("%d: %s", i++, e.str);
    Line("end");
    Line("");
  }

  void WriteLists() {
    WriteList("Section: AICLASS", "World AIClasses", lists_.aiclasses);
    WriteList("Section: MODELS", "World models", lists_.models);
    WriteList("Section: SPRITES", "World sprites", lists_.sprites);
    WriteList("Section: KEYFRAMES", "World keyframes", lists_.keyframes);
    WriteList("Section: ANIMCLASS", "World puppets", lists_.pups);
    WriteList("Section: Soundclass", "World soundclasses", lists_.sndclasses);
    WriteList("Section: cogscripts", "World scripts", lists_.cogs);
  }

  void WriteCogs() {
    Line("Section: cogs");
    Line("");
    Fmt("World cogs %d", lists_.cogs.Count() + lev_.Cogs.Count());
    Line("#Num\tScript          Symbol values");
    int i = 0;
    std::string line;
    for (const TCOG* cog : lev_.Cogs) {
      // Each cog line is its index and file name, followed by its values as strings, separated by
      // blanks.
      line = SPrintF("%d: %s", i++, cog->FileName);
      for (const TCOGValue* v : cog->vals) {
        line += ' ';
        line += v->AsString();
      }
      Line(line);
    }
    Line("end");
    Line("");
  }

  // The templates to write, parent first: a template is ready once its parent and every
  // template its template-valued parameters name have been written (or are "none"). Each pass
  // walks the pending templates from last to first; passes repeat while one writes something.
  std::vector<const TTemplate*> OrderTemplates() const {
    std::vector<const TTemplate*> pending;
    std::vector<const TTemplate*> emitted;
    // Without a template library no templates are written.
    if (!TemplateLib) return emitted;
    for (const auto& e : lists_.templates) {
      const int i = TemplateLib->IndexOfName(e.str);
      // Names that the library does not know are dropped without a message.
      if (i >= 0) pending.push_back(TemplateLib->GetItem(i));
    }
    TStringList done(true);
    auto known = [&done](const std::string& name) {
      int pos = 0;
      // "none" matches in any case and always counts as known.
      return SameText(name, "none") || done.Find(name, pos);
    };
    bool any = true;
    // The loop stops once a pass writes nothing. A template whose parent or named template never
    // becomes known is left out. Example: [B based on A, A based on none] writes A and then B in a
    // single pass, because the walk goes from last to first.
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
        // Erasing at k while k counts down leaves the entries still to be visited at the same
        // places.
        pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(k));
        any = true;
      }
    }
    return emitted;
  }

  void WriteTemplates() {
    const std::vector<const TTemplate*> order = OrderTemplates();
    Line("Section: TEMPLATES");
    Line("");
    // The count is the number of templates ordered, which can be smaller than the number of names
    // compiled.
    Fmt("World templates %d", static_cast<int>(order.size()));
    Line("#Name:           Based On:        Params:");
    for (const TTemplate* t : order)
      Line(t->GetAsString());
    Line("end");
    Line("");
  }

  // The current number of the thing's sector, or -1 when it has none (or one that is not in
  // this level).
  int ThingSector(const TThing& th) const {
    const TJKSector* s = th.Sec;
    if (!s) return -1;
    const int n = s->num;
    // A thing whose sector is stale or belongs to another level gets -1, the same as a thing with
    // no sector.
    if (n < 0 || n >= lev_.sectors.Count() || lev_.sectors.GetItem(n) != s) return -1;
    return n;
  }

  void WriteThings() {
    Line("Section: Things");
    Fmt("World things %d", lev_.Things.Count() + 200);
    Line("#num template:       name:         \tX:\t\tY:\t\tZ:\t\tPitch:\t\tYaw:\t\tRoll:\t\t"
         "Sector:");
    int i = 0;
    std::string line;
    for (const TThing* th : lev_.Things) {
      // The lower-cased template name fills both the template column and the name column.
      const std::string tpl = LowerCase(th->Template);
      line = SPrintF("%d: %s %s %.6f %.6f %.6f %.6f %.6f %.6f %d", i++, tpl, tpl, th->X, th->Y,
                     th->Z, th->PCH, th->YAW, th->ROL, ThingSector(*th));
      // MotS lines carry an extra "-1" column after the sector.
      if (lev_.MotsFormat) line += " -1";
      for (const TTplValue* v : th->vals) {
        line += ' ';
        line += LowerCase(v->Name);
        line += '=';
        line += v->AsString();
      }
      Line(line);
    }
    Line("end");
    Line("");
  }

  void WriteArchLighting() {
    // Only MotS levels get this section, and it always lists zero arch objects.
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

  TJKLevel& lev_;
  TTextWriter& out_;
  // Empty until Write calls CompileResourceLists.
  TJKLResourceLists lists_;
};

// Gives every sector, thing, sector vertex and surface its position number back and hides the
// progress window, whether the save succeeded or not.
class TSaveCleanup {
public:
  explicit TSaveCleanup(TJKLevel& lev) : lev_(lev) {}
  TSaveCleanup(const TSaveCleanup&) = delete;
  TSaveCleanup& operator=(const TSaveCleanup&) = delete;
  // Runs during unwinding as well, so a failed write still leaves the level with its position
  // numbers.
  ~TSaveCleanup() { Renumber(lev_); }
  static void Renumber(TJKLevel& lev) {
    lev.RenumSecs();
    lev.RenumThings();
    for (TJKSector* sec : lev.sectors)
      sec->Renumber();
  }

private:
  TJKLevel& lev_;
};

} // namespace

void TJKLevel::SaveToJKL(const std::string& path) {
  // The game refuses a whole level for one surface it cannot read, so such a level is not
  // written at all, and the target stays as it was.
  for (int i = 0; i < sectors.Count(); ++i) {
    // Checking every surface before the writer is created means a refused level never touches the
    // file on disk.
    const TJKSector& sec = *sectors.GetItem(i);
    for (int j = 0; j < sec.surfaces.Count(); ++j) {
      const std::string fault = SurfaceFault(sec, *sec.surfaces.GetItem(j));
      if (!fault.empty())
        throw EMoxError(Format("Sector %d surface %d %s: the JKL was not written", i, j, fault));
    }
  }
  // The output goes to a temporary file beside the target, renamed over it only when the whole
  // file was written; a failure removes it and leaves the target as it was.
  TTextWriter out(path);
  // The locals are destroyed in reverse order: cleanup first, then hide, then out. That order
  // hides the progress window and restores the numbering on every exit.
  struct TProgressHide {
    ~TProgressHide() { Progress.Hide(); }
  } hide;
  // Cleanup is set up before the renumbering, so the numbers are restored even if a later step
  // throws.
  TSaveCleanup cleanup(*this);
  // These position numbers are what MirrorRecord and ThingSector check each sector against.
  TSaveCleanup::Renumber(*this);
  TJKLWriter writer(*this, out);
  writer.Write();
  // Commit is reached only when every section has been written; an exception thrown earlier skips
  // it.
  out.Commit();
}

} // namespace mox

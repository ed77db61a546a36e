#include "windows/consistency/ConsistencyChecks.h"

#include "editor/ops/AdjoinMerge.h"
#include "level/base/MathUtils.h"
#include "level/base/StringList.h"
#include "level/base/TextUtils.h"
#include "level/files/Files.h"
#include "level/formats/level/JklPooling.h"
#include "level/geometry/SectorQueries.h"
#include "level/model/Level.h"
#include "level/model/Templates.h"
#include "level/resources/GameMode.h"
#include "level/resources/ResourceSearch.h"

#include <cmath>
#include <map>

namespace mox {

// ---- items ----

TConsistencyItem TConsistencyItem::Of(const TJKSector& sector) {
  return {TConsistencyKind::Sector, sector.ID, 0, sector.num, 0};
}

TConsistencyItem TConsistencyItem::Of(const TJKSurface& surface) {
  const TJKSector* sector = surface.sector;
  return {TConsistencyKind::Surface, sector ? sector->ID : -1,
          reinterpret_cast<std::uintptr_t>(&surface), sector ? sector->num : -1, surface.num};
}

TConsistencyItem TConsistencyItem::Of(const TThing& thing) {
  return {TConsistencyKind::Thing, thing.ID, 0, thing.num, 0};
}

TConsistencyItem TConsistencyItem::Of(const TCOG& cog, int index) {
  return {TConsistencyKind::Cog, 0, reinterpret_cast<std::uintptr_t>(&cog), index, 0};
}

// ---- level checks ----

namespace {

// Face flag bit 1: translucent, which only a portal may be.
constexpr int kTranslucentFace = 0x2;

void CheckSurface(const TJKSurface& surface, IConsistencySink& sink) {
  const TConsistencyItem item = TConsistencyItem::Of(surface);
  const auto report = [&](const char* message) { sink.AddError(message, item); };
  if (!surface.Adjoin && (surface.FaceFlags & kTranslucentFace) != 0)
    report("Incorrect flags on solid surface");
  if (surface.VertexCount() > kMaxSurfaceVertices) report("More than 24 vertices in a surface");
  if (surface.VertexCount() < 3) report("Less than 3 vertices in a surface!");
  if (!IsClose(VectorLength(surface.normal), 1.0))
    report("Incorrect normal - surface must be invalid!");
  if (const TJKSurface* mirror = surface.Adjoin) {
    if (mirror->Adjoin != &surface) report("Invalid reverse adjoin");
    if (!SurfacesMatch(&surface, mirror)) report("Adjoined surfaces don't overlap");
  }
  if (!IsSurfacePlanar(&surface)) report("The face is not planar");
  if (!IsSurfaceConvex(&surface)) report("The face is not convex");
}

// `joined`: two of the sector's vertices that the JKL would write as one, if it has such.
void CheckSector(const TJKSector& sector, const TPooledJoin* joined, IConsistencySink& sink) {
  const TConsistencyItem item = TConsistencyItem::Of(sector);
  if (TrimBlanks(sector.ColorMap).empty()) sink.AddError("No colormap set for sector!", item);
  // A sector this small cannot be closed: its surfaces are not worth checking.
  if (sector.surfaces.Count() < 4) {
    sink.AddError("Sector has less than 4 surfaces!", item);
    return;
  }
  if (sector.vertices.Count() < 4) {
    sink.AddError("Sector has less than 4 vertices!", item);
    return;
  }
  if (!IsSectorConvex(&sector)) sink.AddError("Sector is not convex", item);
  // The JKL would move the two onto one place, and Save JKL refuses the level.
  if (joined)
    sink.AddError(Format("Vertices %d and %d would be written as one vertex, as the JKL joins "
                         "vertices within %s of each other",
                         joined->a, joined->b, kJklJoinDistanceText),
                  item);
  for (const TJKSurface* surface : sector.surfaces)
    CheckSurface(*surface, sink);
}

void CheckThing(const TThing& thing, IConsistencySink& sink) {
  const TConsistencyItem item = TConsistencyItem::Of(thing);
  if (!thing.Sec)
    sink.AddError("Thing not in sector", item);
  else if (!IsInSector(thing.Sec, thing.X, thing.Y, thing.Z))
    sink.AddError("Thing is not in specified sector", item);
}

// The extension a COG value of a file type must carry, or none for the other types.
const char* RequiredExtension(int cogtype) {
  switch (cogtype) {
  case ctAI:
    return ".ai";
  case ctKeyframe:
    return ".key";
  case ctMaterial:
    return ".mat";
  case ctModel:
    return ".3do";
  case ctSound:
    return ".wav";
  default:
    return nullptr;
  }
}

void CheckCog(const TCOG& cog, int index, IConsistencySink& sink) {
  for (const TCOGValue* value : cog.vals) {
    const char* ext = RequiredExtension(value->cogtype);
    if (ext && LowerCase(ExtractFileExt(value->AsString())) != ext)
      sink.AddError("Incorrect file name for parameter " + value->Name,
                    TConsistencyItem::Of(cog, index));
  }
}

} // namespace

void RunLevelChecks(const TJKLevel& level, IConsistencySink& sink) {
  // The vertices the JKL would write as one are found as its writer pools them, over the whole
  // level: two of a sector may join through a vertex of another sector between them.
  const std::vector<TPooledJoin> joins = JklPooledJoins(level);
  auto join = joins.begin();
  for (int i = 0; i < level.sectors.Count(); ++i) {
    const bool joined = join != joins.end() && join->sector == i;
    CheckSector(*level.sectors[i], joined ? &*join : nullptr, sink);
    if (joined) ++join;
  }
  for (const TThing* thing : level.Things)
    CheckThing(*thing, sink);
  for (int i = 0; i < level.Cogs.Count(); ++i)
    CheckCog(*level.Cogs[i], i, sink);
}

// ---- resource checks ----

namespace {

// Names already looked up in this run, upper-cased, with whether each is missing.
class TResourceCache {
public:
  explicit TResourceCache(const std::function<bool(const std::string&)>& exists)
      : exists_(exists) {}

  bool IsResMissing(const std::string& name) {
    const auto [it, added] = names_.try_emplace(UpperCase(name), false);
    if (added) it->second = !(exists_ && exists_(name));
    return it->second;
  }
  int Count() const { return static_cast<int>(names_.size()); }

private:
  const std::function<bool(const std::string&)>& exists_;
  std::map<std::string, bool> names_;
};

} // namespace

TResourceLookup GameResourceLookup() {
  TResourceLookup lookup;
  lookup.Exists = [](const std::string& name) {
    try {
      std::unique_ptr<TFile> file = OpenGameFile(name);
      file->FClose();
      return true;
    } catch (const std::exception&) {
      return false;
    }
  };
  lookup.HasTemplate = [](const std::string& name) {
    return TemplateLib && TemplateLib->IndexOfName(name) >= 0;
  };
  lookup.Mots = IsMOTS != 0;
  return lookup;
}

void RunResourceChecks(const TJKLevel& level, const TResourceLookup& lookup,
                       IConsistencySink& sink) {
  TResourceCache colormaps(lookup.Exists);
  TResourceCache materials(lookup.Exists);
  TResourceCache sounds(lookup.Exists);
  TResourceCache cogs(lookup.Exists);
  const TConsistencyItem none;

  if (!level.MasterCMP.empty() && colormaps.IsResMissing(level.MasterCMP))
    sink.AddError("Level's Master CMP is not found", none);
  for (const TJKSector* sector : level.sectors) {
    // An empty colormap name is looked up too: it is missing and counts as one colormap.
    if (colormaps.IsResMissing(sector->ColorMap))
      sink.AddError("Colormap not found", TConsistencyItem::Of(*sector));
    if (!sector->Sound.empty() && sounds.IsResMissing(sector->Sound))
      sink.AddError("Sound not found", TConsistencyItem::Of(*sector));
    for (const TJKSurface* surface : sector->surfaces)
      if (!surface->Material.empty() && materials.IsResMissing(surface->Material))
        sink.AddError("Material not found", TConsistencyItem::Of(*surface));
  }
  for (const TThing* thing : level.Things)
    if (!lookup.HasTemplate || !lookup.HasTemplate(thing->Template))
      sink.AddError("Template not found", TConsistencyItem::Of(*thing));
  for (int i = 0; i < level.Cogs.Count(); ++i)
    if (cogs.IsResMissing(level.Cogs[i]->FileName))
      sink.AddError("Cog not found", TConsistencyItem::Of(*level.Cogs[i], i));
  if (lookup.Mots) {
    if (colormaps.Count() > 1) sink.AddError("Warning! More than 1 CMP used in the level", none);
  } else if (colormaps.Count() > 3) {
    sink.AddError("Warning! More than 3 CMP used in the level", none);
  }
}

} // namespace mox

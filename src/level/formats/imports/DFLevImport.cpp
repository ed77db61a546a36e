// The Dark Forces import: the LEV file's textures and sectors, turned into convex sectors, the
// walls between sectors of different heights split into solid pieces and openings, the adjoins
// linked and the sectors lit; then the objects of the O file beside it.

#include "level/formats/imports/DFImport.h"
#include "level/formats/imports/ImportFiles.h"

#include "level/base/Exceptions.h"
#include "level/base/Messages.h"
#include "level/base/OneErrorBox.h"
#include "level/base/Progress.h"
#include "level/base/TextUtils.h"
#include "level/files/ContainerCache.h"
#include "level/files/TextFile.h"
#include "level/geometry/DFSectors.h"
#include "level/geometry/SectorBuild.h"
#include "level/model/Level.h"
#include "level/resources/Settings.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <vector>

namespace mox {

namespace {

// The word as `val` converts it; else the Error "Invalid <kind> at line %d in file %s: %s" and 0.
template <class T>
T DFValue(const TTextFile& f, std::string_view word, bool (*val)(std::string_view, T&),
          const char* kind) {
  T value = 0;
  if (val(word, value)) return value;
  PanMessage(mkError, SPrintF("Invalid %s at line %d in file %s: %s", kind, f.LineNo,
                              f.GetFullName(), word));
  return 0;
}

} // namespace

int32_t DFInt(const TTextFile& f, std::string_view word) {
  return DFValue<int32_t>(f, word, ValInt, "integer");
}

uint32_t DFDword(const TTextFile& f, std::string_view word) {
  return DFValue<uint32_t>(f, word, ValDword, "dword");
}

int32_t DFCount(std::string_view word) {
  int32_t n = 0;
  if (word.empty() || !ValInt(word, n))
    throw EConvertError("'" + std::string(word) + "' is not a valid integer value");
  return n;
}

namespace {

constexpr char kTextureFormat[] = "TEXTURE: %s";
constexpr char kVertexFormat[] = "X: %f Z: %f";
// The fields of a wall line up to the last that the import uses; the rest may be missing.
constexpr char kWallFields[] =
    "WALL LEFT: %d RIGHT: %d MID: %d %f %f TOP: %d %f %f BOT: %d %f %f SIGN: %d %f %f ADJOIN: %d";

// Reads the LEV file's sections into the context's texture list, the Dark Forces sector list and,
// sector by sector through the conversion, the level.
class TLevReader {
public:
  TLevReader(TTextFile& f, const std::string& path, TDFImportContext& context, TDFSectors& sectors)
      : f_(f), path_(path), context_(context), sectors_(sectors) {}

  void Read() {
    while (!f_.Eof()) {
      f_.ReadlnTo(line_);
      const std::string w = GetWord(line_, 1);
      if (w == "TEXTURES")
        ReadTextures(DFCount(GetWord(line_, 2)));
      else if (w == "NUMSECTORS")
        ReadSectors(DFCount(GetWord(line_, 2)));
    }
  }

private:
  // The Warning of a count that the file ends before meeting, once: the innermost list that is
  // cut names what was read.
  void Cut(const std::string& where) {
    if (cut_) return;
    cut_ = true;
    PanMessage(mkWarning, SPrintF("%s: the file ends %s", path_, where));
  }

  void ReadTextures(int32_t n) {
    int32_t i = 0;
    for (; i < n && !f_.Eof(); ++i) {
      f_.ReadlnTo(line_);
      if (IsCut(kTextureFormat)) break;
      std::string name;
      if (!SScanF(line_, kTextureFormat, name)) ReportConversionError(f_);
      context_.Textures.push_back(name);
    }
    if (i < n) Cut(SPrintF("after %d of its %d textures", i, n));
  }

  void ReadSectors(int32_t n) {
    Progress.SetMsg("Loading Sectors...");
    Progress.Reset(n);
    int32_t read = 0;
    while (read < n && !f_.Eof()) {
      f_.ReadlnTo(line_);
      if (GetWord(line_, 1) != "SECTOR") continue;
      ReadSector();
      ++read;
      Progress.Step();
    }
    if (read < n) Cut(SPrintF("after %d of its %d sectors", read, n));
  }

  // Whether the file ends inside the line just read, before the last field of the format: that
  // cuts the list before the line. Elsewhere a line without its last fields is read as it
  // always was.
  bool IsCut(const char* format) const { return f_.Eof() && EndsBeforeFields(line_, format); }

  void Scan(const char* format, double& value) {
    if (!SScanF(line_, format, value)) ReportConversionError(f_);
  }

  // The header lines up to a blank line or the LAYER line.
  void ReadHeader(TDFSector& h) {
    while (!f_.Eof()) {
      f_.ReadlnTo(line_);
      const std::string w1 = GetWord(line_, 1);
      if (w1.empty()) return;
      const std::string w2 = GetWord(line_, 2);
      if (w1 == "NAME") {
        // The name as written, for the messages about the sector.
        GetWordFrom(line_, GetWordFrom(line_, 1, h.Name), h.Name);
      } else if (w1 == "AMBIENT") {
        h.Ambient = static_cast<uint8_t>(DFInt(f_, w2));
      } else if (w1 == "FLOOR" && w2 == "ALTITUDE") {
        Scan("FLOOR ALTITUDE %f", h.FloorAlt);
      } else if (w1 == "CEILING" && w2 == "ALTITUDE") {
        Scan("CEILING ALTITUDE %f", h.CeilAlt);
      } else if (w1 == "SECOND" && w2 == "ALTITUDE") {
        Scan("SECOND ALTITUDE %f", h.SecondAlt);
      } else if (w1 == "FLOOR" && w2 == "TEXTURE") {
        double u = 0.0, v = 0.0;
        if (!SScanF(line_, "FLOOR TEXTURE %d %f %f", h.FloorTex, u, v)) ReportConversionError(f_);
      } else if (w1 == "CEILING" && w2 == "TEXTURE") {
        double u = 0.0, v = 0.0;
        if (!SScanF(line_, "CEILING TEXTURE %d %f %f", h.CeilTex, u, v)) ReportConversionError(f_);
      } else if (w1 == "FLAGS") {
        h.Flags = DFDword(f_, w2);
      } else if (w1 == "LAYER") {
        h.Layer = DFInt(f_, w2);
        return;
      }
    }
  }

  // The count on the first line whose first word is `word`, or 0 at the end of the file, which
  // cuts sector d before its list of `what`.
  int32_t SkipTo(const char* word, const char* what, int d) {
    while (!f_.Eof()) {
      f_.ReadlnTo(line_);
      if (GetWord(line_, 1) == word) return DFCount(GetWord(line_, 2));
    }
    Cut(SPrintF("before the %s of sector %d", what, d));
    return 0;
  }

  void ReadSector() {
    const int d = static_cast<int>(sectors_.size());
    sectors_.emplace_back();
    ReadHeader(sectors_.back());
    vertices_.clear();
    walls_.clear();

    const int32_t nv = SkipTo("VERTICES", "vertices", d);
    for (int32_t i = 0; i < nv; ++i) {
      if (f_.Eof()) {
        Cut(SPrintF("after %d of the %d vertices of sector %d", i, nv, d));
        break;
      }
      f_.ReadlnTo(line_);
      if (IsCut(kVertexFormat)) {
        Cut(SPrintF("after %d of the %d vertices of sector %d", i, nv, d));
        break;
      }
      TDFVertex& v = vertices_.emplace_back();
      if (!SScanF(line_, kVertexFormat, v.X, v.Z)) ReportConversionError(f_);
    }

    const int32_t nw = SkipTo("WALLS", "walls", d);
    int32_t i = 0;
    for (; i < nw && !f_.Eof();) {
      f_.ReadlnTo(line_);
      if (GetWord(line_, 1).empty()) continue;
      if (IsCut(kWallFields)) break;
      ++i;
      TDFWall& w = walls_.emplace_back();
      double offsets[8] = {};
      int32_t sign = 0, mirror = 0, light = 0;
      std::string flags1, flags3;
      if (!SScanF(line_,
                  "WALL LEFT: %d RIGHT: %d MID: %d %f %f TOP: %d %f %f BOT: %d %f %f SIGN: %d %f "
                  "%f ADJOIN: %d MIRROR: %d FLAGS: %s 0 %s LIGHT: %d",
                  w.V1, w.V2, w.Mid, offsets[0], offsets[1], w.Top, offsets[2], offsets[3], w.Bot,
                  offsets[4], offsets[5], sign, offsets[6], offsets[7], w.Adjoin, mirror, flags1,
                  flags3, light))
        ReportConversionError(f_);
    }
    if (i < nw) Cut(SPrintF("after %d of the %d walls of sector %d", i, nw, d));

    ConvertDFSector(context_, vertices_, walls_, sectors_.back(), d);
  }

  TTextFile& f_;
  const std::string& path_;
  TDFImportContext& context_;
  TDFSectors& sectors_;
  TDFVertices vertices_;
  std::vector<TDFWall> walls_;
  std::string line_;
  bool cut_ = false;
};

// The floor and ceiling heights of a Dark Forces sector in the level.
struct THeights {
  double floor;
  double ceiling;
};

THeights HeightsOf(const TDFSector& h, double scale) {
  return {-h.FloorAlt / scale, -h.CeilAlt / scale};
}

// A wall piece between corners a, b, c, d (in that order), appended to the sector.
void AddPiece(TJKSector* s, TJKVertex* a, TJKVertex* b, TJKVertex* c, TJKVertex* d, int mark,
              const std::string& material) {
  TJKSurface* p = s->surfaces.Add(s->NewSurface());
  for (TJKVertex* v : {a, b, c, d})
    p->AddVertex(v);
  p->mark = mark;
  p->Material = material;
  p->NewRecalcAll();
}

// A new vertex of the sector above or below v, at height z.
TJKVertex* VertexAt(TJKSector* s, const TJKVertex* v, double z) {
  return NewVertexAt(s, v->x, v->y, z);
}

// Whether the Dark Forces sector is closed: its floor at its ceiling (a closed door, also one
// whose height the level file cannot hold), or narrower than the file holds. There is no opening
// into it, nor out of it.
bool IsClosed(const TDFSector& h, double scale) {
  const THeights heights = HeightsOf(h, scale);
  return heights.floor == heights.ceiling || h.Thin != TDFThin::None;
}

// Which Dark Forces sectors gave the level at least one sector; the others were left out.
std::vector<bool> BuiltDFSectors(const TJKLevel& level, const TDFSectors& dfSectors) {
  std::vector<bool> built(dfSectors.size(), false);
  for (const TJKSector* s : level.sectors)
    built[static_cast<size_t>(s->mark)] = true;
  return built;
}

// Every wall towards a Dark Forces sector whose heights differ is split into a solid piece below
// (the wall's lower texture), the opening towards the neighbour and a solid piece above (its
// upper texture), as far as each is needed; a piece or an opening lower than the level file
// holds is none. A wall towards a sector that was left out, or one that is closed, and every wall
// of a closed sector have no opening: each stays one solid wall. The surfaces are visited from
// the last, so the pieces appended are not visited again.
void SplitStepWalls(TDFImportContext& context, const TDFSectors& dfSectors) {
  const std::vector<bool> built = BuiltDFSectors(context.Level, dfSectors);
  for (TJKSector* s : context.Level.sectors) {
    const int d = s->mark;
    const THeights mine = HeightsOf(dfSectors[static_cast<size_t>(d)], context.Scale);
    const bool closed = IsClosed(dfSectors[static_cast<size_t>(d)], context.Scale);
    for (int i = s->surfaces.Count() - 1; i >= 0; --i) {
      TJKSurface* w = s->surfaces[i];
      const int t = w->mark;
      if (t < 0 || t == d) continue;
      if (t >= static_cast<int>(dfSectors.size())) {
        PanMessage(mkWarning, SPrintF("A wall of sector %d adjoins sector %d, which the level "
                                      "does not have. The wall is solid",
                                      d, t));
        w->mark = -1;
        continue;
      }
      if (closed || !built[static_cast<size_t>(t)] ||
          IsClosed(dfSectors[static_cast<size_t>(t)], context.Scale)) {
        w->mark = -1;
        continue;
      }
      const THeights n = HeightsOf(dfSectors[static_cast<size_t>(t)], context.Scale);
      // Heights the level file cannot tell apart are one: no step, and no opening, that low.
      const double bottom = std::max(n.floor, mine.floor);
      const double top = std::min(n.ceiling, mine.ceiling);
      if (!(bottom < top) || !FileTellsApart(bottom, top)) {
        w->mark = -1;
        continue;
      }
      const bool lower = n.floor > mine.floor && FileTellsApart(n.floor, mine.floor);
      const bool upper = n.ceiling < mine.ceiling && FileTellsApart(n.ceiling, mine.ceiling);
      if (!(lower || upper)) continue;
      if (w->VertexCount() != 4) continue;

      TJKVertex* c[4];
      for (int k = 0; k < 4; ++k)
        c[k] = w->GetVertex(k);
      TDFImportContext::TStepTextures tex;
      if (const auto it = context.StepTextures.find(w); it != context.StepTextures.end()) {
        tex = it->second;
        context.StepTextures.erase(it);
      }
      // The opening runs between its bottom and top corners: the wall's own floor and ceiling
      // corners, or new ones at the neighbour's floor and ceiling. The wall itself becomes the
      // opening, taken out and appended between the pieces; freeing it would make it look for
      // adjoins to it through the whole level.
      TJKVertex* b0 = c[0];
      TJKVertex* b1 = c[1];
      TJKVertex* t0 = c[3];
      TJKVertex* t1 = c[2];
      std::unique_ptr<TJKSurface> opening = s->surfaces.Take(i);
      if (lower) {
        b1 = VertexAt(s, c[1], n.floor);
        b0 = VertexAt(s, c[0], n.floor);
        AddPiece(s, c[0], c[1], b1, b0, -1, context.DFTextureName(tex.Bot));
      }
      if (upper) {
        t1 = VertexAt(s, c[1], n.ceiling);
        t0 = VertexAt(s, c[0], n.ceiling);
      }
      auto corners = std::make_unique<TVertices>();
      for (TJKVertex* v : {b0, b1, t1, t0})
        corners->Add(v);
      opening->SetVXs(std::move(corners));
      opening->NewRecalcAll();
      s->surfaces.Add(std::move(opening));
      if (upper) AddPiece(s, t0, t1, c[2], c[3], -1, context.DFTextureName(tex.Top));
    }
  }
}

// Every surface that adjoins a Dark Forces sector (an opening, a diagonal between the parts of
// one sector, the ceiling of a second-altitude sector) is linked to the first free surface of a
// sector made from that Dark Forces sector that mirrors it exactly. Returns the openings towards
// another sector that none mirrors: walls that name each other as adjoins but differ in length or
// place.
std::vector<const TJKSurface*> LinkDFAdjoins(TJKLevel& level) {
  std::vector<const TJKSurface*> unmatched;
  std::unordered_map<int, std::vector<TJKSector*>> byMark;
  for (TJKSector* s : level.sectors)
    byMark[s->mark].push_back(s);
  for (TJKSector* s : level.sectors)
    for (int i = s->surfaces.Count() - 1; i >= 0; --i) {
      TJKSurface* a = s->surfaces[i];
      if (a->mark < 0 || a->Adjoin) continue;
      const auto group = byMark.find(a->mark);
      if (group == byMark.end()) continue;
      bool linked = false;
      for (TJKSector* other : group->second) {
        for (TJKSurface* b : other->surfaces)
          if (b != a && !b->Adjoin && SurfacesMatchExact(a, b)) {
            LinkAdjoin(a, b);
            linked = true;
            break;
          }
        if (linked) break;
      }
      if (!linked && a->mark != s->mark) unmatched.push_back(a);
    }
  return unmatched;
}

// The name of a Dark Forces sector for the messages: " (NAME)", or nothing for a sector without.
std::string DFSectorName(const TDFSector& h) {
  return h.Name.empty() ? std::string() : " (" + h.Name + ")";
}

// An opening that no wall of the sector it adjoins mirrors is a solid wall: the designer is told,
// with both sectors and where the wall stands in the level.
void WarnUnmatchedAdjoins(const std::vector<const TJKSurface*>& unmatched,
                          const TDFSectors& dfSectors) {
  for (const TJKSurface* w : unmatched) {
    const int d = w->sector->mark;
    const int t = w->mark;
    PanMessage(mkWarning,
               SPrintF("A wall of sector %d%s adjoins sector %d%s, whose walls there differ from "
                       "it in length or place: no adjoin joins them, and the wall is solid "
                       "(surface %d of sector %d in the level)",
                       d, DFSectorName(dfSectors[static_cast<size_t>(d)]), t,
                       DFSectorName(dfSectors[static_cast<size_t>(t)]), w->num, w->sector->num));
  }
}

// A closed sector is kept, but its walls (or, for one narrower than the level file holds, the
// surfaces where its corners were put at one place) have no area: the designer is told once per
// Dark Forces sector, with the sectors of the level that the consistency check will list. So is a
// second altitude dropped as lower than the file holds.
void WarnThinSectors(const TJKLevel& level, const TDFSectors& dfSectors, double scale) {
  std::vector<std::string> built(dfSectors.size());
  for (const TJKSector* s : level.sectors) {
    std::string& nums = built[static_cast<size_t>(s->mark)];
    nums += (nums.empty() ? "" : ", ") + std::to_string(s->num);
  }
  for (size_t d = 0; d < dfSectors.size(); ++d) {
    const TDFSector& h = dfSectors[d];
    if (built[d].empty()) continue;
    const std::string name = DFSectorName(h);
    if (h.ThinSecond)
      PanMessage(mkWarning, SPrintF("Sector %d%s has its second altitude closer to its floor than "
                                    "the level file holds (0.0001): no sector is made below it",
                                    static_cast<int>(d), name));
    if (!IsClosed(h, scale)) continue;
    const bool several = built[d].find(',') != std::string::npos;
    const std::string where = SPrintF("%s %s", several ? "sectors" : "sector", built[d]);
    constexpr char kListed[] = "\"Incorrect normal - surface must be invalid!\"";
    if (h.Thin == TDFThin::Width)
      PanMessage(mkWarning,
                 SPrintF("Sector %d%s is narrower than the level file holds (0.0001), so it is "
                         "taken as a closed door: no opening leads into it, and its corners "
                         "there are put at one place. The consistency check lists its surfaces "
                         "of no area as %s in %s",
                         static_cast<int>(d), name, kListed, where));
    else
      PanMessage(mkWarning,
                 SPrintF("Sector %d%s has its floor at its ceiling (a closed door)%s. Its walls "
                         "have no area: the consistency check lists them as %s in %s",
                         static_cast<int>(d), name,
                         h.Thin == TDFThin::Height
                             ? ", as its ceiling is closer to its floor than the level file "
                               "holds (0.0001)"
                             : "",
                         kListed, where));
  }
}

// Each sector takes its Dark Forces sector's light, 0 to 31, as 0 to 1 in its ambient light and
// in every corner's light.
void LightDFSectors(TJKLevel& level, const TDFSectors& dfSectors) {
  for (TJKSector* s : level.sectors) {
    const double light = dfSectors[static_cast<size_t>(s->mark)].Ambient / 31.0;
    s->Ambient = light;
    for (TJKSurface* sf : s->surfaces)
      for (int k = 0; k < sf->TXVertices->Count(); ++k) {
        TTXVertex* t = sf->TXVertices->GetItem(k);
        t->Intensity = t->R = t->G = t->B = static_cast<float>(light);
      }
  }
}

} // namespace

bool TJKLevel::ImportLEV(const std::string& path, int textureMode, double scale) {
  // A damaged file reports many lines: one box for the import, the lines in Messages.
  const TOneErrorBox oneBox("importing " + path);
  // A scale of 0 would put every vertex at infinity, and a negative one mirror the level.
  if (!(scale > 0.0) || !std::isfinite(scale)) {
    PanMessage(mkError, "Can't import " + path + ": the scaling factor must be a positive number");
    return false;
  }
  const std::unique_ptr<TLECTextFile> lev = OpenImportFile(path);
  if (!lev) return false;
  // The level is built apart, as a cleared one, and takes this one's place only when the level's
  // files can hold it.
  TJKLevel built;
  built.Clear();
  const TLevelPPUScope ppu(built);
  built.PPU = scale * 320 * 0.025;
  TDFImportContext context(built, scale, textureMode);
  TDFSectors dfSectors;
  try {
    TLevReader(*lev, path, context, dfSectors).Read();
  } catch (const std::exception& e) {
    ReportReadError(e, path, lev->LineNo);
  }
  CloseImportFile(*lev, path);

  // What was read is finished whatever ended the reading.
  SplitStepWalls(context, dfSectors);
  const std::vector<const TJKSurface*> unmatched = LinkDFAdjoins(built);
  LightDFSectors(built, dfSectors);
  built.MasterCMP.clear();
  built.RenumSecs();
  for (TJKSector* s : built.sectors) {
    s->Renumber();
    for (TJKSurface* sf : s->surfaces)
      sf->ReCalc();
  }
  WarnUnmatchedAdjoins(unmatched, dfSectors);
  WarnThinSectors(built, dfSectors, scale);

  ImportDFObjects(built, ChangeFileExtEx(path, ".O"), context);
  return TakeImportedLevel(*this, built, path, [&](int sector) {
    const int d = built.sectors[sector]->mark;
    return SPrintF("Dark Forces sector %d", d) + DFSectorName(dfSectors[static_cast<size_t>(d)]);
  });
}

} // namespace mox

#pragma once
// The round-trip targets' comparison of two levels: the level that was written and the level its
// file read back as, field by field within what the file keeps of each number. The first
// difference is named, so that a finding says what the file changed.

#include "level/base/StringList.h"
#include "level/base/TextUtils.h"
#include "level/model/Level.h"
#include "level/model/Templates.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace moxfuzz {

// How many decimals a file keeps of each kind of number.
struct TLevelPrecision {
  int coordinates = 6;   // header values, sector values, vertices, things, lights
  int texture = 2;       // texture coordinates
  double pooledUV = 0.0; // texture coordinates closer than this may share one written value
  int light = 4;         // corner light values
  bool jkl = false;      // the JKL: per-sector vertex lists are rebuilt from the surfaces, no
                         // layers, no light colours, no editor-only values
};

class TLevelComparison {
public:
  explicit TLevelComparison(const TLevelPrecision& p) : p_(p) {}

  // The first difference between the level written (a) and the level read back (b), empty when
  // the file kept the level.
  std::string Difference(const mox::TJKLevel& a, const mox::TJKLevel& b) {
    where_ = "header";
    if (!Header(a, b) || !Sectors(a, b) || !Things(a, b) || !Cogs(a, b) || !Lights(a, b) ||
        !Rest(a, b))
      return where_ + ": " + what_;
    return {};
  }

private:
  // A number written with `decimals` decimals and read back: the rounding of the written text,
  // and for large or single-precision values the relative error of their kind.
  static bool Close(double a, double b, int decimals, double relative = 1e-14,
                    double pooled = 0.0) {
    if (a == b) return true;
    const double tolerance = 0.5 * std::pow(10.0, -decimals) * (1 + 1e-9) + pooled +
                             relative * std::max(std::fabs(a), std::fabs(b));
    return std::fabs(a - b) <= tolerance;
  }
  static constexpr double kSingle = 1.2e-7;

  bool Fail(const std::string& what) {
    what_ = what;
    return false;
  }
  bool Number(const char* name, double a, double b, int decimals, double relative = 1e-14,
              double pooled = 0.0) {
    if (Close(a, b, decimals, relative, pooled)) return true;
    return Fail(std::string(name) + " " + mox::FloatToStr6(a) + " came back as " +
                mox::FloatToStr6(b));
  }
  bool Int(const char* name, long long a, long long b) {
    if (a == b) return true;
    return Fail(std::string(name) + " " + std::to_string(a) + " came back as " + std::to_string(b));
  }
  bool Text(const char* name, std::string_view a, std::string_view b, bool anyCase = false) {
    if (anyCase ? mox::SameText(a, b) : a == b) return true;
    return Fail(std::string(name) + " \"" + std::string(a) + "\" came back as \"" + std::string(b) +
                "\"");
  }

  bool Header(const mox::TJKLevel& a, const mox::TJKLevel& b) {
    const int d = p_.coordinates;
    bool ok = Int("Version", a.Version, b.Version) && Number("Gravity", a.Gravity, b.Gravity, d) &&
              Number("CeilingSkyZ", a.CeilingSkyZ, b.CeilingSkyZ, d) &&
              Number("HorizonDistance", a.HorizonDistance, b.HorizonDistance, d) &&
              Number("HorizonPixelsPerRev", a.HorizonPixelsPerRev, b.HorizonPixelsPerRev, d) &&
              Number("PerspectiveDistance", a.PerspectiveDistance, b.PerspectiveDistance, d) &&
              Number("GouraudDistance", a.GouraudDistance, b.GouraudDistance, d) &&
              Int("MotsFormat", a.MotsFormat, b.MotsFormat);
    for (int i = 0; ok && i < 2; ++i)
      ok = Number("HorizonSkyOffset", a.HorizonSkyOffset[i], b.HorizonSkyOffset[i], d) &&
           Number("CeilingSkyOffset", a.CeilingSkyOffset[i], b.CeilingSkyOffset[i], d);
    for (int i = 0; ok && i < 4; ++i)
      ok = Number("MipMapDistances", a.MipMapDistances[i], b.MipMapDistances[i], d) &&
           Number("LODDistances", a.LODDistances[i], b.LODDistances[i], d);
    if (ok && !p_.jkl)
      ok = Text("MasterCMP", a.MasterCMP, b.MasterCMP) && Number("PPU", a.PPU, b.PPU, d) &&
           Text("LVIS", a.LVIS, b.LVIS);
    // The JKL's colormap 0 is the master colormap.
    if (ok && p_.jkl && !a.MasterCMP.empty())
      ok = Text("MasterCMP", a.MasterCMP, b.MasterCMP, true);
    return ok;
  }

  bool Sectors(const mox::TJKLevel& a, const mox::TJKLevel& b) {
    if (!Int("sectors", a.sectors.Count(), b.sectors.Count())) return false;
    const int d = p_.coordinates;
    for (int i = 0; i < a.sectors.Count(); ++i) {
      const mox::TJKSector* sa = a.sectors.GetItem(i);
      const mox::TJKSector* sb = b.sectors.GetItem(i);
      where_ = "sector " + std::to_string(i);
      if (!Int("Flags", sa->Flags, sb->Flags) || !Number("Ambient", sa->Ambient, sb->Ambient, d) ||
          !Number("ExtraLight", sa->ExtraLight, sb->ExtraLight, d) ||
          !Text("ColorMap", sa->ColorMap, sb->ColorMap, p_.jkl) ||
          !Number("Tint.R", sa->Tint.R, sb->Tint.R, d) ||
          !Number("Tint.G", sa->Tint.G, sb->Tint.G, d) ||
          !Number("Tint.B", sa->Tint.B, sb->Tint.B, d) ||
          !Text("Sound", sa->Sound, sb->Sound, p_.jkl) ||
          // The JKL writes a sector's volume only with its sound.
          (!(p_.jkl && sa->Sound.empty()) && !Number("Volume", sa->Volume, sb->Volume, d)) ||
          (!p_.jkl && !Int("Layer", sa->Layer, sb->Layer)))
        return false;
      // The JKL writes two vertices of a sector at one place as one: its reader gives the
      // sector that vertex once, and its surfaces' corners name it.
      da_ = Distinct(*sa);
      db_ = Distinct(*sb);
      if (!Int("vertices", Count(da_), Count(db_))) return false;
      for (int k = 0, n = 0; k < sa->vertices.Count(); ++k) {
        if (da_[static_cast<size_t>(k)] != n) continue;
        const mox::TJKVertex* va = sa->vertices.GetItem(k);
        const mox::TJKVertex* vb = sb->vertices.GetItem(Position(db_, n++));
        where_ = "sector " + std::to_string(i) + " vertex " + std::to_string(k);
        if (!Number("X", va->x, vb->x, d) || !Number("Y", va->y, vb->y, d) ||
            !Number("Z", va->z, vb->z, d))
          return false;
      }
      if (!Int("surfaces", sa->surfaces.Count(), sb->surfaces.Count())) return false;
      for (int f = 0; f < sa->surfaces.Count(); ++f) {
        where_ = "sector " + std::to_string(i) + " surface " + std::to_string(f);
        if (!Surface(*sa, *sb, *sa->surfaces.GetItem(f), *sb->surfaces.GetItem(f))) return false;
      }
    }
    return true;
  }

  bool Surface(const mox::TJKSector& sa, const mox::TJKSector& sb, const mox::TJKSurface& fa,
               const mox::TJKSurface& fb) {
    const int d = p_.coordinates;
    // Bit 31 (the texture mirrored) is worked out again from the texture coordinates a JKL
    // keeps; the project file keeps it.
    const int32_t flags = p_.jkl ? 0x7FFFFFFF : -1;
    if (!Text("Material", fa.Material, fb.Material, p_.jkl) ||
        !Int("SurfFlags", fa.SurfFlags & flags, fb.SurfFlags & flags) ||
        !Int("FaceFlags", fa.FaceFlags, fb.FaceFlags) || !Int("Geo", fa.Geo, fb.Geo) ||
        !Int("Light", fa.Light, fb.Light) || !Int("Tex", fa.Tex, fb.Tex) ||
        !Number("ExtraLight", fa.ExtraLight, fb.ExtraLight, d) ||
        !Number("UScale", fa.UScale, fb.UScale, d, kSingle) ||
        !Number("VScale", fa.VScale, fb.VScale, d, kSingle) ||
        !Int("adjoined", fa.Adjoin != nullptr, fb.Adjoin != nullptr) ||
        !Int("corners", fa.VertexCount(), fb.VertexCount()))
      return false;
    if (fa.Adjoin) {
      if (!Int("AdjoinFlags", fa.AdjoinFlags, fb.AdjoinFlags) ||
          !Int("adjoin sector", fa.Adjoin->sector->num, fb.Adjoin->sector->num) ||
          !Int("adjoin surface", fa.Adjoin->num, fb.Adjoin->num))
        return false;
    }
    for (int c = 0; c < fa.VertexCount(); ++c) {
      const mox::TTXVertex* ta = fa.TXVertices->GetItem(c);
      const mox::TTXVertex* tb = fb.TXVertices->GetItem(c);
      const std::string corner = "corner " + std::to_string(c);
      if (!Int((corner + " vertex").c_str(),
               Index(da_,
                     sa.vertices.IndexOf(static_cast<mox::TJKVertex*>(fa.Vertices->GetItem(c)))),
               Index(db_,
                     sb.vertices.IndexOf(static_cast<mox::TJKVertex*>(fb.Vertices->GetItem(c))))) ||
          !Number((corner + " U").c_str(), ta->u, tb->u, p_.texture, kSingle, p_.pooledUV) ||
          !Number((corner + " V").c_str(), ta->v, tb->v, p_.texture, kSingle, p_.pooledUV) ||
          !Number((corner + " intensity").c_str(), ta->Intensity, tb->Intensity, p_.light,
                  kSingle) ||
          !Number((corner + " R").c_str(), ta->R, tb->R, p_.light, kSingle) ||
          !Number((corner + " G").c_str(), ta->G, tb->G, p_.light, kSingle) ||
          !Number((corner + " B").c_str(), ta->B, tb->B, p_.light, kSingle))
        return false;
    }
    return true;
  }

  // For each vertex of the sector, the number of its place among the sector's distinct places in
  // the order they first come (in the JKL; elsewhere each vertex is a place of its own).
  std::vector<int> Distinct(const mox::TJKSector& s) const {
    std::vector<int> out;
    int places = 0;
    for (int k = 0; k < s.vertices.Count(); ++k) {
      const mox::TJKVertex* v = s.vertices.GetItem(k);
      int same = -1;
      for (int j = 0; p_.jkl && same < 0 && j < k; ++j) {
        const mox::TJKVertex* w = s.vertices.GetItem(j);
        if (v->x == w->x && v->y == w->y && v->z == w->z) same = out[static_cast<size_t>(j)];
      }
      out.push_back(same >= 0 ? same : places++);
    }
    return out;
  }
  static int Count(const std::vector<int>& places) {
    int n = 0;
    for (int p : places)
      n = std::max(n, p + 1);
    return n;
  }
  // The first vertex at place n, and the place of vertex k (-1 for none).
  static int Position(const std::vector<int>& places, int n) {
    for (size_t k = 0; k < places.size(); ++k)
      if (places[k] == n) return static_cast<int>(k);
    return -1;
  }
  static int Index(const std::vector<int>& places, int k) {
    return k >= 0 && k < static_cast<int>(places.size()) ? places[static_cast<size_t>(k)] : -1;
  }

  bool Values(const mox::TValue& va, const mox::TValue& vb) {
    return Text("value name", va.Name, vb.Name) && Int("value type", va.vtype, vb.vtype) &&
           Text(("value " + va.Name).c_str(), va.AsString(), vb.AsString());
  }

  bool Things(const mox::TJKLevel& a, const mox::TJKLevel& b) {
    where_ = "things";
    if (!Int("things", a.Things.Count(), b.Things.Count())) return false;
    const int d = p_.coordinates;
    for (int i = 0; i < a.Things.Count(); ++i) {
      const mox::TThing* ta = a.Things.GetItem(i);
      const mox::TThing* tb = b.Things.GetItem(i);
      where_ = "thing " + std::to_string(i);
      if (!Text("Template", ta->Template, tb->Template, p_.jkl) || !Number("X", ta->X, tb->X, d) ||
          !Number("Y", ta->Y, tb->Y, d) || !Number("Z", ta->Z, tb->Z, d) ||
          !Number("PCH", ta->PCH, tb->PCH, d) || !Number("YAW", ta->YAW, tb->YAW, d) ||
          !Number("ROL", ta->ROL, tb->ROL, d) ||
          !Int("sector", ta->Sec ? ta->Sec->num : -1, tb->Sec ? tb->Sec->num : -1) ||
          (!p_.jkl && !Int("layer", ta->layer, tb->layer)) ||
          !Int("values", ta->vals.Count(), tb->vals.Count()))
        return false;
      for (int k = 0; k < ta->vals.Count(); ++k) {
        const mox::TTplValue* va = ta->vals.GetItem(k);
        const mox::TTplValue* vb = tb->vals.GetItem(k);
        if (!Values(*va, *vb) || !Int("value parameter type", va->tpltype, vb->tpltype))
          return false;
      }
    }
    return true;
  }

  bool Cogs(const mox::TJKLevel& a, const mox::TJKLevel& b) {
    where_ = "COGs";
    if (!Int("COGs", a.Cogs.Count(), b.Cogs.Count())) return false;
    for (int i = 0; i < a.Cogs.Count(); ++i) {
      const mox::TCOG* ca = a.Cogs.GetItem(i);
      const mox::TCOG* cb = b.Cogs.GetItem(i);
      where_ = "COG " + std::to_string(i);
      if (!Text("FileName", ca->FileName, cb->FileName, p_.jkl) ||
          !Int("values", ca->vals.Count(), cb->vals.Count()))
        return false;
      for (int k = 0; k < ca->vals.Count(); ++k) {
        const mox::TCOGValue* va = ca->vals.GetItem(k);
        const mox::TCOGValue* vb = cb->vals.GetItem(k);
        if (!Values(*va, *vb) || !Int("value COG type", va->cogtype, vb->cogtype)) return false;
      }
    }
    return true;
  }

  bool Lights(const mox::TJKLevel& a, const mox::TJKLevel& b) {
    where_ = "lights";
    if (!Int("lights", a.Lights.Count(), b.Lights.Count())) return false;
    const int d = p_.coordinates;
    for (int i = 0; i < a.Lights.Count(); ++i) {
      const mox::TMoxLight* la = a.Lights.GetItem(i);
      const mox::TMoxLight* lb = b.Lights.GetItem(i);
      where_ = "light " + std::to_string(i);
      if (!Number("X", la->X, lb->X, d) || !Number("Y", la->Y, lb->Y, d) ||
          !Number("Z", la->Z, lb->Z, d) || !Number("Intensity", la->Intensity, lb->Intensity, d) ||
          !Number("Range", la->Range, lb->Range, d))
        return false;
      if (p_.jkl) continue;
      if (!Int("Layer", la->Layer, lb->Layer) || !Int("Flags", la->Flags, lb->Flags) ||
          !Number("RGBRange", la->RGBRange, lb->RGBRange, d))
        return false;
      // A level in the JK form keeps no light colours: they are white when it is read.
      if (!a.MotsFormat) continue;
      if (!Number("RGBIntensity", la->RGBIntensity, lb->RGBIntensity, d, kSingle) ||
          !Number("R", la->R, lb->R, p_.light, kSingle) ||
          !Number("G", la->G, lb->G, p_.light, kSingle) ||
          !Number("B", la->B, lb->B, p_.light, kSingle))
        return false;
    }
    return true;
  }

  // The templates of a level's template lines as the library takes them: the first line of each
  // name defines it (a later one of that name is left out), parsed as the library parses it.
  static std::vector<std::unique_ptr<mox::TTemplate>>
  Definitions(const std::vector<std::string>& lines) {
    std::vector<std::unique_ptr<mox::TTemplate>> out;
    for (const std::string& line : lines) {
      std::unique_ptr<mox::TTemplate> t = mox::ParseTemplateLine(line);
      if (!t) continue;
      bool seen = false;
      for (const auto& o : out)
        seen = seen || mox::SameText(o->Name, t->Name);
      if (!seen) out.push_back(std::move(t));
    }
    return out;
  }

  // The resource lists the level was read with: the project file keeps them as they are; the
  // JKL writes every entry first, in its order (the master colormap going first), and no count
  // line below the one read.
  bool Lists(const mox::TJKLevel& a, const mox::TJKLevel& b) {
    where_ = "lists";
    for (int k = 0; k < mox::kLevelListCount; ++k) {
      const auto kind = static_cast<mox::TLevelListKind>(k);
      const std::string name(mox::LevelListKeyword(kind));
      const mox::TLevelList& la = a.LevelLists[kind];
      const mox::TLevelList& lb = b.LevelLists[kind];
      if (!p_.jkl) {
        if (!Int((name + " count").c_str(), la.count, lb.count) ||
            !Int((name + " entries").c_str(), static_cast<long long>(la.names.size()),
                 static_cast<long long>(lb.names.size())))
          return false;
        for (size_t i = 0; i < la.names.size(); ++i)
          if (!Text(name.c_str(), la.names[i], lb.names[i])) return false;
        continue;
      }
      if (kind != mox::llColormaps && lb.count < la.count)
        return Fail(name + " count " + std::to_string(la.count) + " came back as " +
                    std::to_string(lb.count));
      for (size_t i = 0; i < la.names.size(); ++i) {
        const bool kept =
            kind == mox::llColormaps
                ? std::any_of(lb.names.begin(), lb.names.end(),
                              [&](const std::string& n) { return mox::SameText(n, la.names[i]); })
                : i < lb.names.size() && lb.names[i] == la.names[i];
        if (!kept) return Fail(name + " entry \"" + la.names[i] + "\" is gone");
      }
    }
    const auto room = [&](const char* name, int ca, int cb) {
      return p_.jkl ? (cb >= ca || Int(name, ca, cb)) : Int(name, ca, cb);
    };
    return room("COGS count", a.LevelLists.cogs, b.LevelLists.cogs) &&
           room("TEMPLATES count", a.LevelLists.templates, b.LevelLists.templates) &&
           room("THINGS count", a.LevelLists.things, b.LevelLists.things);
  }

  bool Rest(const mox::TJKLevel& a, const mox::TJKLevel& b) {
    if (!Lists(a, b)) return false;
    where_ = "layers";
    if (!p_.jkl) {
      if (!Int("layers", a.Layers.Count(), b.Layers.Count())) return false;
      for (int i = 0; i < a.Layers.Count(); ++i)
        if (!Text("layer", a.Layers[i], b.Layers[i])) return false;
    }
    // Every template the level defines comes back defined as it was.
    where_ = "templates";
    const auto want = Definitions(a.LevelTemplates), got = Definitions(b.LevelTemplates);
    for (const auto& w : want) {
      const mox::TTemplate* found = nullptr;
      for (const auto& g : got)
        if (!found && mox::SameText(g->Name, w->Name)) found = g.get();
      if (!found) return Fail("the template \"" + w->GetAsString() + "\" is gone");
      if (!mox::SameDefinition(*w, *found))
        return Text("template", w->GetAsString(), found->GetAsString());
    }
    return true;
  }

  TLevelPrecision p_;
  std::vector<int> da_, db_; // the places of the vertices of the sectors being compared
  std::string where_;
  std::string what_;
};

} // namespace moxfuzz

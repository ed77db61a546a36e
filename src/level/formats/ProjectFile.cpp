// The editor's own level file (.mox): TJKLevel::SaveToMox and TJKLevel::LoadFromMox.

#include "level/base/Exceptions.h"
#include "level/base/Messages.h"
#include "level/base/Progress.h"
#include "level/base/TextUtils.h"
#include "level/files/ContainerCache.h"
#include "level/files/TextFile.h"
#include "level/files/TextWriter.h"
#include "level/formats/Adjoin.h"
#include "level/formats/MoxSectorReader.h"
#include "level/geometry/TextureMapping.h"
#include "level/model/Level.h"
#include "level/model/Templates.h"

#include <exception>
#include <string_view>
#include <vector>

namespace mox {

namespace {

const std::string& Dash(const std::string& s) {
  static const std::string dash = "-";
  return s.empty() ? dash : s;
}

// The first two blank-separated words of a line, as they are.
void FirstTwoWords(std::string_view s, std::string& w1, std::string& w2) {
  std::string_view rest = GetToken(s, w1);
  GetToken(rest, w2);
}

void RenumberAll(TJKLevel& lev) {
  lev.RenumSecs();
  for (TJKSector* s : lev.sectors)
    s->Renumber();
}

// Reads lines up to and including one equal to "end" (any case) after its comment is cut. Every
// section ends with that line, so a file that ends first was cut short: that raises.
void SkipToEnd(TTextFile& f, const std::string& section) {
  while (!f.Eof()) {
    std::string line = f.Readln();
    StripComment(line);
    if (SameText(line, "end")) return;
  }
  throw EMoxError("the file ends inside the " + section + " section, before its END line");
}

// Steps the progress bar up to 200 times the fraction of the file read.
class TFileProgress {
public:
  explicit TFileProgress(const TTextFile& f) : f_(f) {}
  void Update() {
    const int target = f_.Progress(200);
    while (done_ < target) {
      Progress.Step();
      ++done_;
    }
  }

private:
  const TTextFile& f_;
  int done_ = 0;
};

// The adjoin columns read with the geometry become the surfaces' adjoins, in file order; a
// column naming a missing sector or surface raises the list error that stops the reading.
void ResolveAdjoins(TJKLevel& lev, const std::vector<TMoxAdjoinRef>& refs) {
  for (const TMoxAdjoinRef& r : refs)
    r.surface->Adjoin = lev.sectors.GetItem(r.sector)->surfaces.GetItem(r.sectorSurf);
  WarnOneSidedAdjoins(lev);
}

} // namespace

void TJKLevel::SaveToMox(const std::string& path) {
  TTextWriter w(path);
  RenumberAll(*this);
  RenumThings();

  w.WriteLine("MOX 0.85");
  if (MotsFormat) {
    w.WriteLine("");
    w.WriteLine("SEC: MOTS");
    w.WriteLine("END");
    w.WriteLine("");
  }

  w.WriteLine("SEC: HEADER");
  w.WriteLine(SPrintF("HDR %d %.6f %.6f %.6f %.6f %s %.2f", Version, Gravity, CeilingSkyZ,
                      PerspectiveDistance, GouraudDistance, Dash(MasterCMP), PPU));
  w.WriteLine(SPrintF("HOR %.6f %.6f %.6f %.6f", HorizonDistance, HorizonPixelsPerRev,
                      HorizonSkyOffset[0], HorizonSkyOffset[1]));
  w.WriteLine(SPrintF("CEIL %.6f %.6f", CeilingSkyOffset[0], CeilingSkyOffset[1]));
  w.WriteLine(SPrintF("MIP %.6f %.6f %.6f %.6f", MipMapDistances[0], MipMapDistances[1],
                      MipMapDistances[2], MipMapDistances[3]));
  w.WriteLine(SPrintF("LOD %.6f %.6f %.6f %.6f", LODDistances[0], LODDistances[1], LODDistances[2],
                      LODDistances[3]));
  w.WriteLine("END");
  w.WriteLine("");

  RenumberAll(*this);
  w.WriteLine("SEC: GEO");
  w.WriteLineF("SECS %d", sectors.Count());
  std::string line;
  // The geometry is formatted straight into the writer's buffer, line by line.
  for (const TJKSector* s : sectors) {
    w.WriteLineF("%s %s %.6f %x %.6f %.6f %.6f %.6f %.6f %d", Dash(s->ColorMap), Dash(s->Sound),
                 s->Volume, s->Flags, s->Ambient, s->ExtraLight, s->Tint.R, s->Tint.G, s->Tint.B,
                 s->Layer);
    w.WriteLineF("VXS %d", s->vertices.Count());
    for (const TJKVertex* v : s->vertices)
      w.WriteLineF("%.6f %.6f %.6f", v->x, v->y, v->z);
    w.WriteLineF("SURFS %d", s->surfaces.Count());
    for (const TJKSurface* sf : s->surfaces) {
      const int adjSector = sf->Adjoin && sf->Adjoin->sector ? sf->Adjoin->sector->num : -1;
      const int adjSurface = adjSector == -1 ? -1 : sf->Adjoin->num;
      // The scales keep six decimals: two would turn a scale of 0.125 into 0.13.
      w.WriteLineF("%s %x %x %d %d %d %.6f %d %d %d %x %.6f %.6f", Dash(sf->Material),
                   sf->SurfFlags, sf->FaceFlags, sf->Geo, sf->Light, sf->Tex, sf->ExtraLight,
                   sf->VertexCount(), adjSector, adjSurface, sf->AdjoinFlags, sf->UScale,
                   sf->VScale);
      std::string& corners = w.Pending();
      const int n = sf->VertexCount();
      for (int i = 0; i < n; ++i) {
        const TTXVertex* tx = sf->TXVertices->GetItem(i);
        SPrintFTo(corners, " %d %.2f %.2f %.4f", sf->Vertices->GetItem(i)->num, tx->u, tx->v,
                  tx->Intensity);
      }
      for (int i = 0; i < n; ++i) {
        const TTXVertex* tx = sf->TXVertices->GetItem(i);
        SPrintFTo(corners, " %.4f %.4f %.4f", tx->R, tx->G, tx->B);
      }
      w.EndLine();
    }
  }
  w.WriteLine("END");
  w.WriteLine("");

  w.WriteLine("SEC: THINGS");
  w.WriteLine(SPrintF("THS %d", Things.Count()));
  for (const TThing* t : Things) {
    w.WriteLine(SPrintF("%s %.6f %.6f %.6f %.6f %.6f %.6f %d %d", t->Template, t->X, t->Y, t->Z,
                        t->PCH, t->YAW, t->ROL, t->Sec ? t->Sec->num : -1, t->layer));
    line.clear();
    for (const TTplValue* v : t->vals)
      line += " " + v->Name + "=" + v->AsString();
    w.WriteLine(line);
  }
  w.WriteLine("END");
  w.WriteLine("");

  w.WriteLine("SEC: LIGHTS");
  w.WriteLine(SPrintF("LTS %d", Lights.Count()));
  for (const TMoxLight* l : Lights)
    w.WriteLine(SPrintF("%.6f %.6f %.6f %d %.6f %.6f %x %.6f %.6f %.4f %.4f %.4f", l->X, l->Y, l->Z,
                        l->Layer, l->Intensity, l->Range, l->Flags, l->RGBRange, l->RGBIntensity,
                        l->R, l->G, l->B));
  w.WriteLine("END");
  w.WriteLine("");

  w.WriteLine("SEC: COGS");
  w.WriteLine(SPrintF("COGS %d", Cogs.Count()));
  for (const TCOG* c : Cogs) {
    line = c->FileName;
    for (const TCOGValue* v : c->vals)
      line += " " + v->Name + ":" + GetCOGTypeName(v->cogtype) + "=" + v->AsString();
    w.WriteLine(line);
  }
  w.WriteLine("END");
  w.WriteLine("");

  w.WriteLine("SEC: LAYERS");
  w.WriteLine(SPrintF("LAYERS %d", Layers.Count()));
  for (const auto& e : Layers)
    w.WriteLine(e.str);
  w.WriteLine("END");
  w.WriteLine("");

  // The level's own templates (from its JKL) only when it has any, so that a level without them
  // writes what it always did; a reader that does not know the section skips it to its END.
  if (!LevelTemplates.empty()) {
    w.WriteLine("SEC: TEMPLATES");
    w.WriteLineF("TEMPLATES %d", static_cast<int>(LevelTemplates.size()));
    for (const std::string& t : LevelTemplates)
      w.WriteLine(t);
    w.WriteLine("END");
    w.WriteLine("");
  }

  w.WriteLine("SEC: LVIS");
  w.WriteLine(LVIS);
  w.WriteLine("END");
  w.Commit();
}

TReadResult TJKLevel::LoadFromMox(const std::string& name) {
  TTextFile f(OpenFileByName(name));
  Clear();
  TBrokenSurfaces broken;
  double version = 0.1;
  TFileProgress progress(f);
  Progress.Reset(200);

  bool failed = false;
  std::string error;
  try {
    SScanF(f.Readln(), "MOX %f", version);
    std::string line, w1, w2;
    while (!f.Eof()) {
      line = f.Readln();
      StripComment(line);
      FirstTwoWords(line, w1, w2);
      if (w1 != "SEC:") continue;

      if (w2 == "MOTS") {
        MotsFormat = true;
      } else if (w2 == "HEADER") {
        SScanF(ReadMoxLine(f), "HDR %d %f %f %f %f %s %f", Version, Gravity, CeilingSkyZ,
               PerspectiveDistance, GouraudDistance, MasterCMP, PPU);
        if (MasterCMP == "-") MasterCMP.clear();
        SScanF(ReadMoxLine(f), "HOR %f %f %f %f", HorizonDistance, HorizonPixelsPerRev,
               HorizonSkyOffset[0], HorizonSkyOffset[1]);
        SScanF(ReadMoxLine(f), "CEIL %f %f", CeilingSkyOffset[0], CeilingSkyOffset[1]);
        SScanF(ReadMoxLine(f), "MIP %f %f %f %f", MipMapDistances[0], MipMapDistances[1],
               MipMapDistances[2], MipMapDistances[3]);
        SScanF(ReadMoxLine(f), "LOD %f %f %f %f", LODDistances[0], LODDistances[1], LODDistances[2],
               LODDistances[3]);
      } else if (w2 == "GEO") {
        Progress.SetMsg("Loading Geometry");
        int32_t n = 0;
        SScanF(ReadMoxLine(f), "SECS %d", n);
        std::vector<TMoxAdjoinRef> adjoins;
        const TMoxSectorOptions options{.adjoins = &adjoins, .normals = true};
        for (int i = 0; i < n; ++i) {
          TJKSector* s = sectors.Add(NewSector());
          ReadMoxSectorBody(f, *s, options, Format("Sector %d", sectors.Count() - 1), broken);
          progress.Update();
        }
        ResolveAdjoins(*this, adjoins);
      } else if (w2 == "THINGS") {
        Progress.SetMsg("Loading Things");
        int32_t n = 0;
        SScanF(ReadMoxLine(f), "THS %d", n);
        for (int i = 0; i < n; ++i) {
          TThing* t = Things.Add(NewThing());
          int32_t sc = -1;
          SScanF(ReadMoxRecord(f), "%s %f %f %f %f %f %f %d %d", t->Template, t->X, t->Y, t->Z,
                 t->PCH, t->YAW, t->ROL, sc, t->layer);
          t->Sec = sc < 0 ? nullptr : sectors.GetItem(sc);
          line = ReadMoxLine(f);
          StripComment(line);
          std::string_view rest = line;
          std::string word;
          while (true) {
            rest = GetToken(rest, word);
            if (word.empty()) break;
            const auto eq = word.find('=');
            if (eq == std::string::npos)
              t->AddValue(word, "");
            else
              t->AddValue(std::string_view(word).substr(0, eq),
                          std::string_view(word).substr(eq + 1));
          }
          progress.Update();
        }
      } else if (w2 == "LIGHTS") {
        Progress.SetMsg("Loading Lights");
        int32_t n = 0;
        SScanF(ReadMoxLine(f), "LTS %d", n);
        for (int i = 0; i < n; ++i) {
          TMoxLight* l = Lights.Add(NewLight());
          SScanF(ReadMoxRecord(f), "%f %f %f %d %f %f %x %f %l %l %l %l", l->X, l->Y, l->Z,
                 l->Layer, l->Intensity, l->Range, l->Flags, l->RGBRange, l->RGBIntensity, l->R,
                 l->G, l->B);
          if (!MotsFormat) {
            l->RGBIntensity = static_cast<float>(l->Intensity);
            l->R = l->G = l->B = 1.0f;
          }
        }
      } else if (w2 == "COGS") {
        Progress.SetMsg("Loading Cogs");
        int32_t n = 0;
        SScanF(ReadMoxLine(f), "COGS %d", n);
        for (int i = 0; i < n; ++i) {
          line = ReadMoxLine(f);
          StripComment(line);
          TCOG* c = Cogs.Add(std::make_unique<TCOG>());
          std::string word;
          std::string_view rest = GetToken(line, c->FileName);
          while (true) {
            rest = GetToken(rest, word);
            if (word.empty()) break;
            auto v = std::make_unique<TCOGValue>();
            ParseCOGNameTypeValue(word, *v);
            c->vals.Add(std::move(v));
          }
          progress.Update();
        }
      } else if (w2 == "LAYERS") {
        Progress.SetMsg("Loading Layers");
        int32_t n = 0;
        SScanF(ReadMoxLine(f), "LAYERS %d", n);
        // Layer names are taken whole: the writer puts no comments there, and a name may
        // hold a '#'.
        for (int i = 0; i < n; ++i)
          Layers.Add(ReadMoxLine(f));
      } else if (w2 == "TEMPLATES") {
        int32_t n = 0;
        SScanF(ReadMoxLine(f), "TEMPLATES %d", n);
        // Template lines are taken whole, as the JKL reader left them.
        for (int i = 0; i < n; ++i)
          LevelTemplates.push_back(ReadMoxRecord(f));
      } else if (w2 == "LVIS") {
        line = ReadMoxLine(f);
        StripComment(line);
        LVIS = line;
      }
      SkipToEnd(f, w2);
    }
  } catch (const std::exception& e) {
    failed = true;
    error = e.what();
  }

  // Post-processing runs on whatever was read; surfaces the game cannot take go first, once
  // every adjoin to them is known.
  TReadResult result;
  if (!broken.empty()) result.Problem(broken.front().Message);
  DropBrokenSurfaces(broken, this);
  RenumThings();
  RenumSecs();
  for (TCOG* c : Cogs)
    for (TCOGValue* v : c->vals)
      v->Resolve(*this);
  // The surfaces' normals were worked out as they were read, but for the one a failed read
  // left unfinished.
  for (TJKSector* s : sectors) {
    s->Renumber();
    if (failed || version < 0.81)
      for (TJKSurface* sf : s->surfaces) {
        if (failed) sf->ReCalc();
        if (version < 0.81) {
          UpdateMirrorFlag(sf);
          sf->VScale = sf->UScale;
        }
      }
  }
  AddMissingLayers();
  // The level's own templates serve its things as those of a JKL do.
  if (TemplateLib) TemplateLib->AddLevelTemplates(LevelTemplates);
  Progress.Hide();
  const int lineNo = f.LineNo;
  try {
    f.FClose();
  } catch (const std::exception& e) {
    if (!failed) {
      failed = true;
      error = e.what();
    }
  }
  if (failed) {
    PanMessage(mkError, SPrintF(" Error at line %d: %s", lineNo, error));
    result.Problem(SPrintF("Line %d: %s", lineNo, error));
  }
  return result;
}

} // namespace mox

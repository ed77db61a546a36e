// The editor's own level file (.mox): TJKLevel::SaveToMox and TJKLevel::LoadFromMox.

#include "level/base/Exceptions.h"
#include "level/base/Messages.h"
#include "level/base/Progress.h"
#include "level/base/TextUtils.h"
#include "level/files/ContainerCache.h"
#include "level/files/TextFile.h"
#include "level/files/TextWriter.h"
#include "level/formats/level/Adjoin.h"
#include "level/formats/level/FormatWords.h"
#include "level/formats/level/LevelPrefetch.h"
#include "level/formats/level/MoxSectorReader.h"
#include "level/formats/level/WriteGuards.h"
#include "level/geometry/TextureMapping.h"
#include "level/model/Level.h"
#include "level/model/Templates.h"

#include <exception>
#include <string_view>
#include <vector>

namespace mox {

namespace {

const std::string& Dash(const std::string& s) {
  static const std::string dash(kMoxNoName);
  return s.empty() ? dash : s;
}

// The first two blank-separated words of a line, as they are.
void FirstTwoWords(std::string_view s, std::string& w1, std::string& w2) {
  std::string_view rest = GetToken(s, w1);
  GetToken(rest, w2);
}

// The project reader reads a line of the writer's longest whole: the line lies in at most two of
// its buffer's fills.
static_assert(MaxMoxLineLength <= TTextFile::BufferSize);

// Ends a line of the project file, which must not be longer than its reader reads whole; item()
// names what the line holds.
template <class Item> void EndChecked(TTextWriter& w, const Item& item) {
  if (w.LineLength() > static_cast<size_t>(MaxMoxLineLength))
    CheckLineLength(item(), w.LineLength(), TLevelFileKind::Mox);
  w.EndLine();
}
template <class Item> void WriteChecked(TTextWriter& w, std::string_view line, const Item& item) {
  w.Write(line);
  EndChecked(w, item);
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
    if (IsMoxEndLine(line)) return;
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

// The adjoin columns read with the geometry become the surfaces' adjoins, in file order, and the
// adjoins are checked as the level's always are (one to itself is dropped); a column naming a
// missing sector or surface then raises the error that stops the reading, its surface left
// without an adjoin.
void ResolveAdjoins(TJKLevel& lev, const std::vector<TMoxAdjoinRef>& refs) {
  std::string missing;
  for (const TMoxAdjoinRef& r : refs) {
    const TJKSector* to =
        r.sector >= 0 && r.sector < lev.sectors.Count() ? lev.sectors.GetItem(r.sector) : nullptr;
    if (to && r.sectorSurf >= 0 && r.sectorSurf < to->surfaces.Count())
      r.surface->Adjoin = to->surfaces.GetItem(r.sectorSurf);
    else if (missing.empty())
      missing = Format("an adjoin names sector %d, surface %d, which the level does not hold",
                       r.sector, r.sectorSurf);
  }
  WarnOneSidedAdjoins(lev);
  if (!missing.empty()) throw EMoxError(missing);
}

// The words of the count lines of the lists whose entries are the level's own items.
constexpr const char* kCogsCount = "COGS";
constexpr const char* kTemplatesCount = "TEMPLATES";
constexpr const char* kThingsCount = "THINGS";

// The LISTS section's lines: per list "<keyword> <count> <entries>" and one line "<i>: <name>"
// per entry, then the count lines of the COGs, templates and things.
void WriteLevelLists(TTextWriter& w, const TLevelLists& lists) {
  w.WriteLine("SEC: LISTS");
  for (int k = 0; k < kLevelListCount; ++k) {
    const auto kind = static_cast<TLevelListKind>(k);
    const TLevelList& list = lists[kind];
    const std::string keyword(LevelListKeyword(kind));
    w.WriteLineF("%s %d %d", keyword, list.count, static_cast<int>(list.names.size()));
    for (size_t i = 0; i < list.names.size(); ++i) {
      w.Int(static_cast<int>(i)).Str(": ").Str(list.names[i]);
      EndChecked(w, [&] { return keyword + " entry " + std::to_string(i); });
    }
  }
  w.WriteLineF("%s %d", kCogsCount, lists.cogs);
  w.WriteLineF("%s %d", kTemplatesCount, lists.templates);
  w.WriteLineF("%s %d", kThingsCount, lists.things);
  w.WriteLine("END");
  w.WriteLine("");
}

// Reads the LISTS section's lines into `lists`.
void ReadLevelLists(TTextFile& f, TLevelLists& lists) {
  const auto countLine = [&f](const std::string& keyword, int values, int32_t& count,
                              int32_t& entries) {
    const std::string line = ReadMoxRecord(f);
    const std::string what = "the count line of the " + keyword + " list";
    const bool scanned = values == 2 ? SScanF(line, keyword + " %d %d", count, entries)
                                     : SScanF(line, keyword + " %d", count);
    CheckMoxLine(line, keyword, values, scanned, true, what.c_str());
    if (count < 0 || entries < 0) throw EMoxError(QuotedText(line) + " gives a count below 0");
  };
  for (int k = 0; k < kLevelListCount; ++k) {
    const auto kind = static_cast<TLevelListKind>(k);
    const std::string keyword(LevelListKeyword(kind));
    int32_t count = 0, entries = 0;
    countLine(keyword, 2, count, entries);
    TLevelList& list = lists[kind];
    list.count = count;
    for (int i = 0; i < entries; ++i) {
      const std::string line = ReadMoxRecord(f);
      // The name as it stands, after the entry's number.
      std::string_view rest = line;
      TakeToken(rest);
      std::string name(TakeToken(rest));
      if (name.empty())
        throw EMoxError(QuotedText(line) + " stands where entry " + std::to_string(i) + " of the " +
                        keyword + " list belongs");
      list.names.push_back(std::move(name));
    }
  }
  int32_t none = 0;
  countLine(kCogsCount, 1, lists.cogs, none);
  countLine(kTemplatesCount, 1, lists.templates, none);
  countLine(kThingsCount, 1, lists.things, none);
}

} // namespace

void TJKLevel::SaveToMox(const std::string& path, const TReplacingBackup& backup) {
  SaveToMox(TDiskName{ResolveDiskPath(path)}, backup);
}

void TJKLevel::SaveToMox(const TDiskName& path, const TReplacingBackup& backup) {
  TTextWriter w(path, backup);
  RenumSecs();
  RenumThings();
  CheckLevelValuesWritable(*this, TLevelFileKind::Mox);

  w.WriteLine("MOX 0.85");
  if (MotsFormat) {
    w.WriteLine("");
    w.WriteLine("SEC: MOTS");
    w.WriteLine("END");
    w.WriteLine("");
  }

  w.WriteLine("SEC: HEADER");
  w.WriteLineF("HDR %d %.6f %.6f %.6f %.6f %s %.6f", Version, Gravity, CeilingSkyZ,
               PerspectiveDistance, GouraudDistance, Dash(MasterCMP), PPU);
  w.WriteLineF("HOR %.6f %.6f %.6f %.6f", HorizonDistance, HorizonPixelsPerRev, HorizonSkyOffset[0],
               HorizonSkyOffset[1]);
  w.WriteLineF("CEIL %.6f %.6f", CeilingSkyOffset[0], CeilingSkyOffset[1]);
  w.WriteLineF("MIP %.6f %.6f %.6f %.6f", MipMapDistances[0], MipMapDistances[1],
               MipMapDistances[2], MipMapDistances[3]);
  w.WriteLineF("LOD %.6f %.6f %.6f %.6f", LODDistances[0], LODDistances[1], LODDistances[2],
               LODDistances[3]);
  w.WriteLine("END");
  w.WriteLine("");

  w.WriteLine("SEC: GEO");
  w.WriteLineF("SECS %d", sectors.Count());
  // Corners and adjoins are written with the position numbers of their vertices and surfaces.
  // Each sector is numbered as it is written; a corner or an adjoin whose number does not lead
  // back to it (a vertex of another sector, a surface of a sector not written yet) has the whole
  // level numbered first.
  bool allNumbered = false;
  auto numberAll = [&] {
    if (!allNumbered) RenumberAll(*this);
    allNumbered = true;
  };
  // The geometry is formatted straight into the writer's buffer, field by field, as SPrintF's
  // conversions %s, %x, %d and %.Nf write them.
  const TSectorPrefetch ahead(sectors);
  for (int k = 0; k < sectors.Count(); ++k) {
    ahead.At(k);
    TJKSector* s = sectors.GetItem(k);
    if (!allNumbered) s->Renumber();
    CheckSectorWritable(*s, k, TLevelFileKind::Mox);
    w.Str(Dash(s->ColorMap)).Char(' ').Str(Dash(s->Sound)).Char(' ').Decimals(s->Volume, 6);
    w.Char(' ').Hex(s->Flags).Char(' ').Decimals(s->Ambient, 6).Char(' ');
    w.Decimals(s->ExtraLight, 6).Char(' ').Decimals(s->Tint.R, 6).Char(' ');
    w.Decimals(s->Tint.G, 6).Char(' ').Decimals(s->Tint.B, 6).Char(' ').Int(s->Layer).EndLine();
    w.Str("VXS ").Int(s->vertices.Count()).EndLine();
    for (const TJKVertex* v : s->vertices) {
      w.Decimals(v->x, 6).Char(' ').Decimals(v->y, 6).Char(' ').Decimals(v->z, 6);
      w.EndLine();
    }
    w.Str("SURFS ").Int(s->surfaces.Count()).EndLine();
    for (const TJKSurface* sf : s->surfaces) {
      const int adjSector = sf->Adjoin && sf->Adjoin->sector ? sf->Adjoin->sector->num : -1;
      int adjSurface = -1;
      if (adjSector != -1) {
        const TJKSurface* other = sf->Adjoin;
        const TSurfaces& list = other->sector->surfaces;
        if (other->num < 0 || other->num >= list.Count() || list.GetItem(other->num) != other)
          numberAll();
        adjSurface = other->num;
      }
      const int n = sf->VertexCount();
      // The scales keep six decimals: two would turn a scale of 0.125 into 0.13.
      w.Str(Dash(sf->Material)).Char(' ').Hex(sf->SurfFlags).Char(' ').Hex(sf->FaceFlags);
      w.Char(' ').Int(sf->Geo).Char(' ').Int(sf->Light).Char(' ').Int(sf->Tex).Char(' ');
      w.Decimals(sf->ExtraLight, 6).Char(' ').Int(n).Char(' ').Int(adjSector).Char(' ');
      w.Int(adjSurface).Char(' ').Hex(sf->AdjoinFlags).Char(' ').Decimals(sf->UScale, 6);
      w.Char(' ').Decimals(sf->VScale, 6).EndLine();
      // The corners on a line of their own.
      for (int i = 0; i < n; ++i) {
        const TVertex* v = sf->Vertices->GetItem(i);
        if (v->num < 0 || v->num >= s->vertices.Count() || s->vertices.GetItem(v->num) != v)
          numberAll();
        const TTXVertex* tx = sf->TXVertices->GetItem(i);
        w.Char(' ').Int(v->num).Char(' ').Decimals(tx->u, 2).Char(' ').Decimals(tx->v, 2);
        w.Char(' ').Decimals(tx->Intensity, 4);
      }
      for (int i = 0; i < n; ++i) {
        const TTXVertex* tx = sf->TXVertices->GetItem(i);
        w.Char(' ').Decimals(tx->R, 4).Char(' ').Decimals(tx->G, 4).Char(' ');
        w.Decimals(tx->B, 4);
      }
      EndChecked(w, [&] { return Format("Sector %d surface %d", k, sf->num); });
    }
  }
  w.WriteLine("END");
  w.WriteLine("");

  w.WriteLine("SEC: THINGS");
  w.WriteLine(SPrintF("THS %d", Things.Count()));
  std::string line;
  for (const TThing* t : Things) {
    w.WriteLineF("%s %.6f %.6f %.6f %.6f %.6f %.6f %d %d", t->Template, t->X, t->Y, t->Z, t->PCH,
                 t->YAW, t->ROL, t->Sec ? t->Sec->num : -1, t->layer);
    line.clear();
    for (const TTplValue* v : t->vals)
      line += " " + v->Name + "=" + v->AsString();
    WriteChecked(w, line, [&] { return Format("Thing %d", t->num); });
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
  for (int i = 0; i < Cogs.Count(); ++i) {
    const TCOG* c = Cogs.GetItem(i);
    line = c->FileName;
    for (const TCOGValue* v : c->vals)
      line += " " + v->Name + ":" + GetCOGTypeName(v->cogtype) + "=" + v->AsString();
    WriteChecked(w, line, [i] { return Format("COG %d", i); });
  }
  w.WriteLine("END");
  w.WriteLine("");

  w.WriteLine("SEC: LAYERS");
  w.WriteLine(SPrintF("LAYERS %d", Layers.Count()));
  for (int i = 0; i < Layers.Count(); ++i)
    WriteChecked(w, Layers[i], [i] { return Format("Layer %d", i); });
  w.WriteLine("END");
  w.WriteLine("");

  // The level's own templates (from its JKL) only when it has any, so that a level without them
  // writes what it always did; a reader that does not know the section skips it to its END.
  if (!LevelTemplates.empty()) {
    w.WriteLine("SEC: TEMPLATES");
    w.WriteLineF("TEMPLATES %d", static_cast<int>(LevelTemplates.size()));
    for (size_t i = 0; i < LevelTemplates.size(); ++i)
      WriteChecked(w, LevelTemplates[i],
                   [i] { return Format("Template %d", static_cast<int>(i)); });
    w.WriteLine("END");
    w.WriteLine("");
  }

  // The resource lists the level's JKL was read with, only when it was read with any; a reader
  // that does not know the section skips it to its END, which no entry line can be.
  if (!LevelLists.Empty()) WriteLevelLists(w, LevelLists);

  w.WriteLine("SEC: LVIS");
  WriteChecked(w, LVIS, [] { return std::string("Header: layer visibility"); });
  w.WriteLine("END");
  w.Commit();
}

TReadResult TJKLevel::LoadFromMox(const std::string& name) {
  TTextFile f(OpenFileByName(name), MaxMoxLineLength);
  double version = 0.1;
  const std::string first = f.Readln();
  const bool versionScanned = SScanF(first, "MOX %f", version);
  std::string line, w1, w2;
  // Reads up to the next line that opens a section; false at the end of the file.
  const auto nextSection = [&] {
    while (!f.Eof()) {
      line = f.Readln();
      StripComment(line);
      FirstTwoWords(line, w1, w2);
      if (IsMoxSectionWord(w1)) return true;
    }
    return false;
  };
  // A file in which no section is named holds no level: it is refused before the level changes.
  if (!nextSection())
    throw EMoxError("no section of a project file was found in it: it holds no level");
  Clear();
  TBrokenSurfaces broken;
  TFileProgress progress(f);
  Progress.Reset(200);

  bool failed = false;
  std::string error;
  int errorLine = 0; // the line of an error found after lines past it were read
  // The editor's own version writes every value; older files' lines may lack the later ones.
  const bool whole = version >= 0.85;
  // A pattern line of the header or a count line, checked as it is scanned.
  const auto check = [&](std::string_view l, std::string_view keyword, int values, bool scanned,
                         const char* what) {
    CheckMoxLine(l, keyword, values, scanned, whole, what);
  };
  const auto count = [&](const char* keyword, const char* what) {
    line = ReadMoxLine(f);
    int32_t n = 0;
    CheckMoxLine(line, keyword, 1, SScanF(line, std::string(keyword) + " %d", n), true, what);
    return n;
  };
  try {
    try {
      CheckMoxLine(first, "MOX", 1, versionScanned, true, "the version line");
    } catch (const EMoxError&) {
      errorLine = 1;
      throw;
    }
    do {
      if (w2 == "MOTS") {
        MotsFormat = true;
      } else if (w2 == "HEADER") {
        line = ReadMoxLine(f);
        check(line, "HDR", 7,
              SScanF(line, "HDR %d %f %f %f %f %s %f", Version, Gravity, CeilingSkyZ,
                     PerspectiveDistance, GouraudDistance, MasterCMP, PPU),
              "the header line");
        if (IsMoxNoName(MasterCMP)) MasterCMP.clear();
        line = ReadMoxLine(f);
        check(line, "HOR", 4,
              SScanF(line, "HOR %f %f %f %f", HorizonDistance, HorizonPixelsPerRev,
                     HorizonSkyOffset[0], HorizonSkyOffset[1]),
              "the horizon line");
        line = ReadMoxLine(f);
        check(line, "CEIL", 2, SScanF(line, "CEIL %f %f", CeilingSkyOffset[0], CeilingSkyOffset[1]),
              "the ceiling line");
        line = ReadMoxLine(f);
        check(line, "MIP", 4,
              SScanF(line, "MIP %f %f %f %f", MipMapDistances[0], MipMapDistances[1],
                     MipMapDistances[2], MipMapDistances[3]),
              "the MIP-map line");
        line = ReadMoxLine(f);
        check(line, "LOD", 4,
              SScanF(line, "LOD %f %f %f %f", LODDistances[0], LODDistances[1], LODDistances[2],
                     LODDistances[3]),
              "the LOD line");
      } else if (w2 == "GEO") {
        Progress.SetMsg("Loading Geometry");
        const int n = count("SECS", "the sector count line");
        std::vector<TMoxAdjoinRef> adjoins;
        const TMoxSectorOptions options{.adjoins = &adjoins, .normals = true, .whole = whole};
        for (int i = 0; i < n; ++i) {
          TJKSector* s = sectors.Add(NewSector());
          ReadMoxSectorBody(f, *s, options, Format("Sector %d", sectors.Count() - 1), broken);
          progress.Update();
        }
        ResolveAdjoins(*this, adjoins);
      } else if (w2 == "THINGS") {
        Progress.SetMsg("Loading Things");
        const int n = count("THS", "the thing count line");
        for (int i = 0; i < n; ++i) {
          TThing* t = Things.Add(NewThing());
          int32_t sc = -1;
          line = ReadMoxRecord(f);
          check(line, "", 9,
                SScanF(line, "%s %f %f %f %f %f %f %d %d", t->Template, t->X, t->Y, t->Z, t->PCH,
                       t->YAW, t->ROL, sc, t->layer),
                "the thing line");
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
        const int n = count("LTS", "the light count line");
        for (int i = 0; i < n; ++i) {
          TMoxLight* l = Lights.Add(NewLight());
          line = ReadMoxRecord(f);
          check(line, "", 12,
                SScanF(line, "%f %f %f %d %f %f %x %f %l %l %l %l", l->X, l->Y, l->Z, l->Layer,
                       l->Intensity, l->Range, l->Flags, l->RGBRange, l->RGBIntensity, l->R, l->G,
                       l->B),
                "the light line");
          if (!MotsFormat) {
            l->RGBIntensity = static_cast<float>(l->Intensity);
            l->R = l->G = l->B = 1.0f;
          }
        }
      } else if (w2 == "COGS") {
        Progress.SetMsg("Loading Cogs");
        const int n = count("COGS", "the COG count line");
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
        const int n = count("LAYERS", "the layer count line");
        // Layer names are taken whole: the writer puts no comments there, and a name may
        // hold a '#'.
        for (int i = 0; i < n; ++i)
          Layers.Add(ReadMoxLine(f));
      } else if (w2 == "TEMPLATES") {
        const int n = count("TEMPLATES", "the template count line");
        // Template lines are taken whole, as the JKL reader left them.
        for (int i = 0; i < n; ++i)
          LevelTemplates.push_back(ReadMoxRecord(f));
      } else if (w2 == "LISTS") {
        ReadLevelLists(f, LevelLists);
      } else if (w2 == "LVIS") {
        line = ReadMoxLine(f);
        StripComment(line);
        LVIS = line;
      }
      SkipToEnd(f, w2);
    } while (nextSection());
  } catch (const std::exception& e) {
    failed = true;
    error = e.what();
  }

  // Post-processing runs on whatever was read; surfaces the game cannot take go first, once
  // every adjoin to them is known.
  // A read that failed tells its error first: a surface it cut off is dropped as well.
  TReadResult result;
  if (!broken.empty() && !failed) result.Problem(broken.front().Message);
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
  if (TemplateLib) TemplateLib->SetLevelTemplates(LevelTemplates);
  Progress.Hide();
  const int lineNo = errorLine ? errorLine : f.LineNo;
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

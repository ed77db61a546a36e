#include "level/formats/level/JklReader.h"

#include "level/base/Exceptions.h"
#include "level/base/MathUtils.h"
#include "level/base/Messages.h"
#include "level/base/Progress.h"
#include "level/base/TextUtils.h"
#include "level/files/ContainerCache.h"
#include "level/files/TextFile.h"
#include "level/formats/level/BrokenSurfaces.h"
#include "level/formats/level/LevelLineReader.h"
#include "level/formats/resources/GameTextReaders.h"
#include "level/geometry/TextureMapping.h"
#include "level/model/Level.h"
#include "level/model/Templates.h"
#include "level/model/ValueRanges.h"
#include "level/resources/GameMode.h"
#include "level/resources/ResourceSearch.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace mox {

namespace {

std::string_view WordAt(const std::vector<std::string_view>& words, size_t i) {
  return i < words.size() ? words[i] : std::string_view();
}

// A double as a single, out-of-range values becoming infinities instead of undefined results.
float ToSingle(double d) {
  if (std::isnan(d)) return std::numeric_limits<float>::quiet_NaN();
  if (d > std::numeric_limits<float>::max()) return std::numeric_limits<float>::infinity();
  if (d < -std::numeric_limits<float>::max()) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(d);
}

// One to nine decimal digits at p: their value, with p moved past them; false for none or more.
bool TakeDigits(const char*& p, const char* end, int32_t& v) {
  const char* const first = p;
  // Up to ten digits are read, so that a tenth one is seen, which makes the text no quick case.
  int64_t n = 0;
  while (p < end && p - first < 10 && static_cast<unsigned char>(*p - '0') < 10)
    n = n * 10 + (*p++ - '0');
  if (p == first || p - first > 9) return false;
  v = static_cast<int32_t>(n);
  return true;
}

// A corner word "vertex,texture vertex", read as SScanF reads "%d %d" from the word with its
// commas turned into blanks: the first two pieces between commas, each as ValInt reads it (0
// when it is no number); a missing piece leaves its value.
void ScanCorner(std::string_view word, int32_t& vx, int32_t& tx) {
  // The form the corners take, "digits,digits", read at once; every other goes the full way.
  const char* p = word.data();
  const char* const end = p + word.size();
  int32_t a = 0, b = 0;
  if (TakeDigits(p, end, a) && p < end && *p == ',' && TakeDigits(++p, end, b) && p == end) {
    vx = a;
    tx = b;
    return;
  }
  int32_t* const out[2] = {&vx, &tx};
  int taken = 0;
  size_t i = 0;
  while (taken < 2 && i < word.size()) {
    while (i < word.size() && word[i] == ',')
      ++i;
    const size_t start = i;
    while (i < word.size() && word[i] != ',')
      ++i;
    if (i == start) break;
    int32_t v = 0;
    ValInt(word.substr(start, std::min(i - start, kScanTokenCut)), v);
    *out[taken++] = v;
  }
}

// The first blank-separated word of a line (lines are upper-cased already).
std::string_view FirstWord(std::string_view line) {
  return TakeToken(line);
}

// The number of a list entry: the text of its first word before ':' (or ';').
bool EntryNumber(std::string_view line, int32_t& n) {
  const char* p = line.data();
  if (TakeDigits(p, line.data() + line.size(), n) && p < line.data() + line.size() &&
      (*p == ':' || *p == ';'))
    return true;
  std::string_view first = FirstWord(line);
  const size_t colon = first.find_first_of(":;");
  if (colon != std::string_view::npos) first = first.substr(0, colon);
  return !first.empty() && ValInt(first, n);
}

// A line as a message quotes it: at most 40 characters.
std::string Quoted(std::string_view line) {
  return "\"" + std::string(line.substr(0, 40)) + (line.size() > 40 ? "...\"" : "\"");
}

// The count of a count line: its first words are those of `title` ("*" stands for any word), the
// next one a number. False when the line is no such line.
bool ScanCountLine(std::string_view line, std::string_view title, int32_t& count) {
  while (true) {
    const std::string_view want = TakeToken(title);
    if (want.empty()) break;
    const std::string_view word = TakeToken(line);
    if (word.empty() || (want != "*" && word != want)) return false;
  }
  const std::string_view number = TakeToken(line);
  return !number.empty() && ValInt(number.substr(0, kScanTokenCut), count);
}

// The sections of the resource lists read by ReadList: the list, its name in messages, and the
// word of an entry line that holds the name.
struct TListSection {
  const char* section;
  TLevelListKind kind;
  const char* name;
  int column;
};

constexpr TListSection kListSections[] = {
    {"SOUNDS", llSounds, "sounds", 1},
    {"AICLASS", llAIClasses, "AI classes", 2},
    {"MODELS", llModels, "models", 2},
    {"SPRITES", llSprites, "sprites", 2},
    {"KEYFRAMES", llKeyframes, "keyframes", 2},
    {"ANIMCLASS", llPuppets, "puppets", 2},
    {"SOUNDCLASS", llSoundClasses, "sound classes", 2},
    {"COGSCRIPTS", llCogScripts, "COG scripts", 2},
};

const TListSection* FindListSection(std::string_view section) {
  for (const TListSection& l : kListSections)
    if (section == l.section) return &l;
  return nullptr;
}

// Keeps the name in word `column` (from 1) of an entry line, as it stands; a line without one
// names nothing.
void KeepName(TLevelList& list, std::string_view line, int column) {
  std::string_view name;
  for (int k = 0; k < column; ++k)
    name = TakeToken(line);
  if (!name.empty()) list.names.emplace_back(name);
}

// Has the line reader keep each line's case while the object lives.
class TKeepCase {
public:
  explicit TKeepCase(TJKLLineReader& r) : r_(r) { r_.KeepCase = true; }
  ~TKeepCase() { r_.KeepCase = false; }
  TKeepCase(const TKeepCase&) = delete;
  TKeepCase& operator=(const TKeepCase&) = delete;

private:
  TJKLLineReader& r_;
};

} // namespace

namespace {

// The working lists of the readers that ran on this thread, with the room they grew to, so that
// reading a large level again does not fault in fresh memory for them.
thread_local TJKLReadLists keptLists;

} // namespace

void TJKLReadLists::ClearWorld() {
  vertices.clear();
  txvertices.clear();
  adjoins.clear();
  surfaces.clear();
  cornerVx.clear();
  cornerTx.clear();
  cornerLight.clear();
}

void TJKLReadLists::Clear() {
  ClearWorld();
  vxOwner.clear();
  vxMap.clear();
  byNumber.clear();
  adjoined.clear();
}

// A reader takes the kept lists and gives them back; one that runs while another does on the
// same thread (none does now) simply starts with empty lists.
TJKLReader::TJKLReader(TJKLevel& level) : level_(level) {
  std::swap(lists_, keptLists);
  lists_.Clear();
}

TJKLReader::~TJKLReader() {
  lists_.Clear();
  std::swap(lists_, keptLists);
}

const std::string& TJKLReader::Next() {
  const std::string& line = lines_->ReadLine();
  // The file position costs a system call, so the bar is brought up to date every 256 lines.
  if ((lines_->LineNo & 255) == 0 || lines_->SectionEnded) {
    const int pct = file_->Progress(100);
    while (stepped_ < pct) {
      Progress.Step();
      ++stepped_;
    }
  }
  return line;
}

const std::string& TJKLReader::NextEntry(std::string_view list, int index, int count) {
  const std::string& line = Next();
  if (lines_->SectionEnded)
    Fail(Format("the %s list ends after %d of its %d entries", std::string(list), index, count));
  return line;
}

void TJKLReader::Fail(const std::string& what) const {
  throw EMoxError(Format("Line %d: %s", lines_ ? lines_->LineNo : 0, what));
}

std::optional<int> TJKLReader::CountLine(std::string_view title, const char* list,
                                         const char* before) {
  const std::string& l = Next();
  if (lines_->SectionEnded) return std::nullopt;
  int32_t n = 0;
  if (!ScanCountLine(l, title, n)) {
    std::string what = Format("%s stands where the count line of the %s list belongs", Quoted(l),
                              std::string(list));
    // A list longer than its count runs on into the place of the next one's count line.
    if (before)
      what += Format(": the %s list before it may hold more entries than its count",
                     std::string(before));
    Fail(what);
  }
  return n;
}

void TJKLReader::CheckWorldLine(std::string_view line, const TScanWords& scan, const char* what,
                                int index) const {
  if (!scan.Ok())
    Fail(Format("%s %d %s holds a value that is not a number", std::string(what), index,
                Quoted(line)));
  if (scan.Found() < scan.Wanted())
    Fail(Format("%s %d %s has %d of its %d values", std::string(what), index, Quoted(line),
                scan.Found(), scan.Wanted()));
}

void TJKLReader::WarnPastCount(const char* list, int count) const {
  PanMessage(mkWarning, Format("Line %d: the %s list goes on past its count of %d: it is read to "
                               "its END",
                               lines_->LineNo, std::string(list), count));
}

void TJKLReader::Problem(const std::string& what) {
  PanMessage(mkWarning, what);
  result_.Problem(what);
}

void TJKLReader::CheckSectionEnd(const std::string& section) {
  // The end of the file gives an empty line; END and SECTION: lines are never empty.
  if (lines_->SectionEnded && lines_->Line.empty())
    Problem(Format("Line %d: the file ends inside the %s section, before its END line",
                   lines_->LineNo, section));
}

TReadResult TJKLReader::Load(const std::string& name) {
  // The level's resources are looked up once each for the whole read.
  TResourceOperation lookups;
  // A file that cannot be opened raises here, before anything of the level changes; so does
  // one in which no section is named, which holds no level.
  file_ = std::make_unique<TTextFile>(OpenFileByName(name));
  lines_ = std::make_unique<TJKLLineReader>(*file_);
  std::string section;
  if (!lines_->NextSection(section)) {
    lines_.reset();
    file_.reset();
    throw EMoxError("no section of a JKL file was found in it: it holds no level");
  }
  level_.Clear();
  level_.SetDefaultHeader();
  Progress.Reset(100);
  result_ = TReadResult();
  std::string error;
  bool failed = false;
  try {
    do {
      if (section == "HEADER")
        ReadHeader();
      else if (section == "MATERIALS")
        ReadMaterials();
      else if (section == "GEORESOURCE")
        ReadGeoResource();
      else if (section == "SECTORS")
        ReadSectors();
      else if (section == "THINGS")
        ReadThings();
      else if (section == "COGS")
        ReadCogs();
      else if (section == "LIGHTS")
        ReadLights();
      else if (section == "TEMPLATES")
        ReadTemplates();
      else if (const TListSection* list = FindListSection(section))
        ReadList(list->kind, list->name, list->column);
      else if (section == "ARCHLIGHTING")
        ReadArchLighting();
      else
        lines_->SkipSection();
      CheckSectionEnd(section);
    } while (lines_->NextSection(section));
  } catch (const std::exception& e) {
    failed = true;
    error = e.what();
  }
  // The game of the file is known once all of it is read; the placed COGs' scripts are looked
  // up in that game's files.
  ChooseGame();
  try {
    BuildCogs();
  } catch (const std::exception& e) {
    if (!failed) {
      failed = true;
      error = e.what();
    }
  }
  lines_.reset();
  if (file_) {
    try {
      file_->FClose();
    } catch (const std::exception& e) {
      if (!failed) {
        failed = true;
        error = e.what();
      }
    }
    file_.reset();
  }
  PostProcess();
  if (failed) {
    PanMessage(mkWarning, error);
    result_.Problem(error);
  }
  return result_;
}

// ---- Sections ----

void TJKLReader::ReadHeader() {
  while (true) {
    const std::string& l = Next();
    if (lines_->SectionEnded) return;
    const std::string w1 = GetWord(l, 1);
    if (w1 == "VERSION") {
      uint32_t v = 0;
      if (ValDword(GetWord(l, 2), v)) level_.Version = static_cast<int>(v);
    } else if (w1 == "WORLD") {
      SScanF(l, "WORLD GRAVITY %f", level_.Gravity);
    } else if (w1 == "CEILING") {
      const std::string w3 = GetWord(l, 3);
      if (w3 == "OFFSET")
        SScanF(l, "CEILING SKY OFFSET %f %f", level_.CeilingSkyOffset[0],
               level_.CeilingSkyOffset[1]);
      else if (w3 == "Z")
        SScanF(l, "CEILING SKY Z %f", level_.CeilingSkyZ);
    } else if (w1 == "HORIZON") {
      const std::string w2 = GetWord(l, 2);
      if (w2 == "DISTANCE") {
        double d = 0.0;
        if (ValDouble(GetWord(l, 3), d)) level_.HorizonDistance = d;
      } else if (w2 == "PIXELS") {
        SScanF(l, "HORIZON PIXELS PER REV %f", level_.HorizonPixelsPerRev);
      } else if (w2 == "SKY") {
        SScanF(l, "HORIZON SKY OFFSET %f %f", level_.HorizonSkyOffset[0],
               level_.HorizonSkyOffset[1]);
      }
    } else if (w1 == "MIPMAP") {
      auto& m = level_.MipMapDistances;
      SScanF(l, "MIPMAP DISTANCES %f %f %f %f", m[0], m[1], m[2], m[3]);
    } else if (w1 == "LOD") {
      auto& m = level_.LODDistances;
      SScanF(l, "LOD DISTANCES %f %f %f %f", m[0], m[1], m[2], m[3]);
    } else if (w1 == "PERSPECTIVE") {
      SScanF(l, "PERSPECTIVE DISTANCE %f", level_.PerspectiveDistance);
    } else if (w1 == "GOURAUD") {
      SScanF(l, "GOURAUD DISTANCE %f", level_.GouraudDistance);
    }
  }
}

void TJKLReader::ReadMaterials() {
  const std::optional<int> count = CountLine("* *", "materials");
  if (!count || *count <= 0) return;
  TLevelList& kept = level_.LevelLists[llMaterials];
  kept.count = std::max(kept.count, *count);
  const TKeepCase keepCase(*lines_);
  // The declared count is only room: the list runs to its "end".
  while (true) {
    const std::string& l = Next();
    if (lines_->SectionEnded) return;
    std::string num, mat;
    SScanF(l, "%s %s", num, mat);
    materials_.push_back(mat);
    KeepName(kept, lines_->Raw, 2);
  }
}

void TJKLReader::ReadList(TLevelListKind kind, const char* list, int column) {
  TLevelList& kept = level_.LevelLists[kind];
  const TKeepCase keepCase(*lines_);
  for (bool first = true;; first = false) {
    const std::string& l = Next();
    if (lines_->SectionEnded) return;
    int32_t n = 0;
    if (first && ScanCountLine(l, "* *", n)) {
      kept.count = std::max(kept.count, n);
      continue;
    }
    // The game takes the first line for the count; a list without one is kept as it stands.
    if (first)
      PanMessage(mkWarning,
                 Format("Line %d: %s stands where the count line of the %s list belongs: it is "
                        "kept as the list's first entry",
                        lines_->LineNo, Quoted(lines_->Raw), std::string(list)));
    KeepName(kept, lines_->Raw, column);
  }
}

void TJKLReader::ReadArchLighting() {
  // The section line has just been read.
  SawForm(true, TFormSeen::kArchLighting, 0);
  lines_->SkipSection();
}

void TJKLReader::ReadGeoResource() {
  // A second geometry section replaces the world lists of the first.
  colormaps_.clear();
  lists_.ClearWorld();

  auto countLine = [this](const char* title, const char* list, const char* before) {
    const std::optional<int> n = CountLine(title, list, before);
    if (!n) Fail(Format("the %s list is missing", std::string(list)));
    return std::max(*n, 0);
  };

  // Room for a list of the count its line declares, but never for more entries than the file
  // has room for lines of at least `bytes` characters, so that a damaged count costs nothing.
  const int64_t fileSize = file_->FSize();
  auto room = [fileSize](int count, int bytes) {
    return static_cast<size_t>(std::min<int64_t>(count, fileSize / bytes));
  };

  int n = countLine("WORLD COLORMAPS", "colormaps", nullptr);
  TLevelList& kept = level_.LevelLists[llColormaps];
  kept = TLevelList();
  kept.count = n;
  {
    const TKeepCase keepCase(*lines_);
    for (int i = 0; i < n; ++i) {
      const std::string& l = NextEntry("colormaps", i, n);
      std::string num, cmp;
      SScanF(l, "%s %s", num, cmp);
      colormaps_.push_back(cmp);
      KeepName(kept, lines_->Raw, 2);
    }
  }
  // Colormap 0 is the level's master colormap: the game's palette for it.
  if (!colormaps_.empty()) level_.MasterCMP = colormaps_.front();

  Progress.SetMsg("Loading Vertices");
  n = countLine("WORLD VERTICES", "vertices", "colormaps");
  lists_.vertices.reserve(room(n, 8));
  for (int i = 0; i < n; ++i) {
    const std::string& l = NextEntry("vertices", i, n);
    int32_t num = -1;
    if (!EntryNumber(l, num) || num != i)
      Fail(Format("world vertex %d is numbered \"%s\"", i, GetWord(l, 1)));
    TTempVertex v;
    CheckWorldLine(l, TScanWords(l).Skip().Double(v.x).Double(v.y).Double(v.z), "world vertex", i);
    lists_.vertices.push_back(v);
  }

  Progress.SetMsg("Loading Texture Vertices");
  n = countLine("WORLD TEXTURE VERTICES", "texture vertices", "vertices");
  lists_.txvertices.reserve(room(n, 6));
  for (int i = 0; i < n; ++i) {
    const std::string& l = NextEntry("texture vertices", i, n);
    TTempTXVertex t;
    CheckWorldLine(l, TScanWords(l).Skip().Single(t.u).Single(t.v), "world texture vertex", i);
    lists_.txvertices.push_back(t);
  }

  Progress.SetMsg("Loading Adjoins");
  n = countLine("WORLD ADJOINS", "adjoins", "texture vertices");
  lists_.adjoins.reserve(room(n, 8));
  for (int i = 0; i < n; ++i) {
    const std::string& l = NextEntry("adjoins", i, n);
    TAdjoin a;
    CheckWorldLine(l, TScanWords(l).Skip().Hex(a.flags).Int(a.mirror), "world adjoin", i);
    lists_.adjoins.push_back(a);
  }

  Progress.SetMsg("Loading Surfaces");
  n = countLine("WORLD SURFACES", "surfaces", "adjoins");
  lists_.surfaces.reserve(room(n, 24));
  // Mostly four corners to a surface, each "v,t" and a light value.
  lists_.cornerVx.reserve(std::min(room(n, 24) * 4, room(INT32_MAX, 6)));
  lists_.cornerTx.reserve(lists_.cornerVx.capacity());
  lists_.cornerLight.reserve(lists_.cornerVx.capacity());
  for (int i = 0; i < n; ++i)
    ReadSurfaceLine(NextEntry("surfaces", i, n), i);

  // The normals are recomputed after loading; their lines are passed over.
  // A surface line there (ten words and more, where a normal has four) is one the surfaces
  // list holds beyond its count.
  Progress.SetMsg("Loading Normals");
  for (int i = 0; i < n; ++i) {
    const std::string& l = Next();
    if (lines_->SectionEnded) break;
    if (i == 0 && (SplitWords(l, words_), words_.size() >= 10))
      Fail(Format("%s stands where the first normal belongs: the surfaces list may hold more "
                  "entries than its count of %d",
                  Quoted(l), n));
  }
}

void TJKLReader::ReadSurfaceLine(const std::string& line, int index) {
  // The line is read word by word, each number converted where it stands.
  TWordReader words(line);
  auto column = [&]() -> TWordReader& {
    if (words.AtEnd()) Fail(Format("surface %d has too few columns", index));
    return words;
  };
  TTempSurf s;
  column().Word(); // the surface's number
  // A material word that is not a number names no material.
  if (!column().Int(s.nmat)) s.nmat = -1;
  column().Hex(s.SurfFlags);
  column().Hex(s.FaceFlags);
  column().Int(s.Geo);
  column().Int(s.Light);
  column().Int(s.Tex);
  // A mode the game does not draw is kept as the file holds it, and warned about.
  if (!ModesFault(s.Geo, s.Light, s.Tex).empty())
    WarnOfModes(Format("Line %d: world surface %d", lines_->LineNo, index), s.Geo, s.Light, s.Tex);
  column().Int(s.nadj);
  column().Double(s.ExtraLight);
  int32_t corners = 0;
  const TWordReader atCount = column();
  if (!words.Int(corners) || corners < 0)
    Fail(Format("the corner count \"%s\" of surface %d is not a number",
                std::string(TWordReader(atCount).Word()), index));

  s.firstCorner = static_cast<int>(lists_.cornerVx.size());
  s.corners = corners;
  const int nvertices = static_cast<int>(lists_.vertices.size());
  for (int k = 0; k < corners; ++k) {
    if (words.AtEnd()) Fail(Format("surface %d has fewer than its %d corners", index, corners));
    int32_t vx = -1, tx = 0;
    ScanCorner(words.Word(), vx, tx);
    lists_.cornerVx.push_back(vx);
    lists_.cornerTx.push_back(tx);
    if ((vx < 0 || vx >= nvertices) && s.fault.empty())
      s.fault = Format("(world surface %d) names world vertex %d, beyond the %d world vertices",
                       index, vx, nvertices);
  }
  if (corners < 3) s.fault = Format("(world surface %d) has only %d corners", index, corners);

  if (s.nadj != -1) {
    if (s.nadj < 0 || s.nadj >= static_cast<int>(lists_.adjoins.size()))
      Fail(Format("surface %d names adjoin %d, beyond the %d adjoins", index, s.nadj,
                  static_cast<int>(lists_.adjoins.size())));
    lists_.adjoins[static_cast<size_t>(s.nadj)].surface = index;
  }

  std::vector<float>& values = values_;
  values.clear();
  while (!words.AtEnd()) {
    const TWordReader atValue = words;
    float v = 0.0f;
    if (!words.Single(v))
      Fail(Format("the light value \"%s\" of surface %d is not a number",
                  std::string(TWordReader(atValue).Word()), index));
    values.push_back(v);
  }
  const size_t nvalues = values.size();
  auto value = [&values](size_t k) { return k < values.size() ? values[k] : 0.0f; };

  // More light values than corners are a MOTS surface line's four to a corner.
  const bool coloured = nvalues > static_cast<size_t>(corners);
  SawForm(coloured, TFormSeen::kSurface, index);
  for (size_t k = 0; k < static_cast<size_t>(corners); ++k) {
    TVXIntensity& li = lists_.cornerLight.emplace_back();
    if (coloured) {
      li.Intensity = value(4 * k);
      li.R = value(4 * k + 1);
      li.G = value(4 * k + 2);
      li.B = value(4 * k + 3);
    } else {
      li.Intensity = li.R = li.G = li.B = value(k);
    }
  }
  lists_.surfaces.push_back(std::move(s));
}

void TJKLReader::ReadSectors() {
  Progress.SetMsg("Loading Sectors");
  const std::optional<int> counted = CountLine("* *", "sectors");
  if (!counted) return;
  const int count = *counted;
  lists_.vxOwner.assign(lists_.vertices.size(), -1);
  lists_.vxMap.assign(lists_.vertices.size(), nullptr);
  lists_.byNumber.assign(lists_.surfaces.size(), nullptr);
  for (int i = 0; i < count; ++i)
    ReadSector(i, count);
  // A sector after the last one counted is reported at its line. The end of the file after the
  // sectors is no cut: the section has no END line of its own.
  if (lines_->Eof()) return;
  const std::string& l = Next();
  if (!lines_->SectionEnded && FirstWord(l) == "SECTOR")
    Fail(Format("the sectors list holds more sectors than its count of %d", count));
  if (l.empty()) lines_->SectionEnded = false;
}

void TJKLReader::ReadSector(int index, int count) {
  NextEntry("sectors", index, count); // the "SECTOR" line
  // Sectors are numbered by the level's count, unique over every sectors section.
  const int stamp = level_.sectors.Count();
  TJKSector* sec = level_.sectors.Add(level_.NewSector());

  int32_t first = 0, n = 0;
  while (true) {
    const std::string& l = Next();
    if (lines_->SectionEnded) Fail(Format("sector %d ends before its SURFACES line", index));
    const std::string_view w1 = FirstWord(l);
    if (w1 == "FLAGS") {
      SScanF(l, "FLAGS\t%x", sec->Flags);
    } else if (w1 == "AMBIENT") {
      SScanF(l, "AMBIENT LIGHT %f", sec->Ambient);
    } else if (w1 == "EXTRA") {
      SScanF(l, "EXTRA LIGHT %f", sec->ExtraLight);
    } else if (w1 == "SOUND") {
      SScanF(l, "SOUND %s %f", sec->Sound, sec->Volume);
    } else if (w1 == "COLORMAP") {
      int32_t c = 0;
      ValInt(GetWord(l, 2), c);
      if (c < 0 || c >= static_cast<int>(colormaps_.size())) c = 0;
      if (!colormaps_.empty()) sec->ColorMap = colormaps_[static_cast<size_t>(c)];
    } else if (w1 == "TINT") {
      SScanF(l, "TINT %f %f %f", sec->Tint.R, sec->Tint.G, sec->Tint.B);
    } else if (w1 == "VERTICES") {
      // The sector's own vertex list is rebuilt from its surfaces.
      int32_t skip = 0;
      ValInt(GetWord(l, 2), skip);
      for (int k = 0; k < skip; ++k) {
        Next();
        if (lines_->SectionEnded) Fail(Format("sector %d ends before its SURFACES line", index));
      }
    } else if (w1 == "SURFACES") {
      // The sector's surfaces are named by this line alone: it must give both numbers.
      if (!ScanCountLine(l, "SURFACES", first) || !ScanCountLine(l, "SURFACES *", n))
        Fail(Format("sector %d: %s does not give its first surface and its surface count", index,
                    Quoted(l)));
      break;
    }
  }

  const int64_t total = static_cast<int64_t>(lists_.surfaces.size());
  if (first < 0 || n < 0 || static_cast<int64_t>(first) + n > total)
    Fail(Format("sector %d names surfaces %d to %d, beyond the %d surfaces", index, first,
                static_cast<int64_t>(first) + (n > 0 ? n - 1 : 0), total));

  for (int k = first; k < first + n; ++k) {
    const TTempSurf& ts = lists_.surfaces[static_cast<size_t>(k)];
    // A surface the game cannot take is left out, so no partial surface reaches the model.
    if (!ts.fault.empty()) {
      Problem(DroppedSurfaceText(Format("Sector %d", index), k - first, ts.fault));
      continue;
    }
    TJKSurface* s = sec->surfaces.Add(sec->NewSurface());
    lists_.byNumber[static_cast<size_t>(k)] = s;
    s->Material = ts.nmat >= 0 && ts.nmat < static_cast<int>(materials_.size())
                      ? materials_[static_cast<size_t>(ts.nmat)]
                      : std::string();
    s->SurfFlags = ts.SurfFlags;
    s->FaceFlags = ts.FaceFlags;
    s->Geo = ts.Geo;
    s->Light = ts.Light;
    s->Tex = ts.Tex;
    s->ExtraLight = ts.ExtraLight;
    s->nadj = ts.nadj;
    float scale = 1.0f;
    if (ts.SurfFlags & 0x10)
      scale = 2.0f;
    else if (ts.SurfFlags & 0x20)
      scale = 0.5f;
    else if (ts.SurfFlags & 0x40)
      scale = 0.125f;
    s->UScale = scale;
    s->VScale = scale;

    s->Vertices->Reserve(ts.corners);
    s->TXVertices->Reserve(ts.corners);
    for (int c = 0; c < ts.corners; ++c) {
      const size_t at = static_cast<size_t>(ts.firstCorner + c);
      const size_t wi = static_cast<size_t>(lists_.cornerVx[at]); // in range: checked with the line
      TJKVertex* v = lists_.vxOwner[wi] == stamp ? lists_.vxMap[wi] : nullptr;
      if (!v) {
        v = sec->NewVertex();
        v->x = lists_.vertices[wi].x;
        v->y = lists_.vertices[wi].y;
        v->z = lists_.vertices[wi].z;
        lists_.vxOwner[wi] = stamp;
        lists_.vxMap[wi] = v;
      }
      s->AddVertex(v);
      TTXVertex* tx = s->TXVertices->GetItem(c);
      int t = lists_.cornerTx[at];
      if (t < 0 || t >= static_cast<int>(lists_.txvertices.size())) t = 0;
      if (!lists_.txvertices.empty()) {
        tx->u = lists_.txvertices[static_cast<size_t>(t)].u;
        tx->v = lists_.txvertices[static_cast<size_t>(t)].v;
      } else {
        tx->u = tx->v = 0.0f;
      }
      const TVXIntensity& li = lists_.cornerLight[at];
      tx->Intensity = li.Intensity;
      tx->R = li.R;
      tx->G = li.G;
      tx->B = li.B;
    }
    // The surface is complete: its normal and mirror flag are worked out while it is at hand.
    s->ReCalc();
    UpdateMirrorFlag(s);
    if (s->nadj >= 0) lists_.adjoined.push_back(s);
  }
  sec->Renumber();
  ++finished_;
}

void TJKLReader::ReadThings() {
  Progress.SetMsg("Loading Things");
  const std::optional<int> count = CountLine("WORLD THINGS", "things");
  if (!count) return;
  level_.LevelLists.things = std::max(level_.LevelLists.things, *count);
  for (int i = 0;; ++i) {
    const std::string& l = Next();
    if (lines_->SectionEnded) return;
    if (i == *count) WarnPastCount("things", *count);
    std::unique_ptr<TThing> th = level_.NewThing();
    std::string num, tpl, name;
    int32_t sec = -1;
    SScanF(l, "%s %s %s %f %f %f %f %f %f %d", num, tpl, name, th->X, th->Y, th->Z, th->PCH,
           th->YAW, th->ROL, sec);
    // The game takes the template from the template column; the name column is only a label.
    th->Template = tpl;
    th->Sec = level_.GetSectorN(sec);
    SplitWords(l, words_);
    // A MOTS thing line has a field after the sector, where a JK one has its values or ends.
    if (words_.size() >= 10)
      SawForm(words_.size() > 10 && words_[10].find('=') == std::string_view::npos,
              TFormSeen::kThing, i);
    for (size_t k = 10; k < words_.size(); ++k) {
      const std::string_view w = words_[k];
      const size_t eq = w.find('=');
      if (eq != std::string_view::npos) th->AddValue(w.substr(0, eq), w.substr(eq + 1));
    }
    level_.Things.Add(std::move(th));
  }
}

void TJKLReader::ReadCogs() {
  Progress.SetMsg("Loading Cogs");
  const std::optional<int> count = CountLine("WORLD COGS", "COGs");
  if (!count) return;
  level_.LevelLists.cogs = std::max(level_.LevelLists.cogs, *count);
  for (int i = 0;; ++i) {
    const std::string& line = Next();
    if (lines_->SectionEnded) return;
    if (i == *count) WarnPastCount("COGs", *count);
    cogLines_.push_back(line);
  }
}

void TJKLReader::BuildCogs() {
  for (const std::string& line : cogLines_) {
    SplitWords(line, words_);
    auto owned = std::make_unique<TCOG>();
    owned->FileName = std::string(WordAt(words_, 1));
    TCOG* cog = level_.Cogs.Add(std::move(owned));

    // Without its script the values stay untyped text, written back as they were read. A
    // script placed several times is read, and its problem reported, once.
    std::string error;
    const TCOGFile* script = scripts_.Get(cog->FileName, &error);
    if (!error.empty() && !error.starts_with("Can't find file anywhere"))
      PanMessage(mkWarning, "COG script " + cog->FileName + ": " + error);
    const std::vector<const TCOGValue*> symbols =
        script ? PlacedSymbols(*script) : std::vector<const TCOGValue*>();
    for (size_t k = 2; k < words_.size(); ++k) {
      auto v = std::make_unique<TCOGValue>();
      const size_t pos = k - 2;
      if (pos < symbols.size()) v->Assign(*symbols[pos]);
      // A text the symbol's type would give back otherwise is kept as it was read.
      v->ValAsRead(words_[k]);
      cog->vals.Add(std::move(v));
    }
  }
  cogLines_.clear();
}

void TJKLReader::SawForm(bool mots, TFormSeen::TKind kind, int index) {
  TFormSeen& f = forms_[mots ? 1 : 0];
  if (f.lines++ == 0) {
    f.line = lines_->LineNo;
    f.kind = kind;
    f.index = index;
  }
}

void TJKLReader::ChooseGame() {
  const TFormSeen& jk = forms_[0];
  const TFormSeen& mots = forms_[1];
  // The file is of the game whose own lines it holds; a file holding both is of the game whose
  // lines it holds more of, a tie being JK's.
  const bool isMots = mots.lines > jk.lines;
  level_.MotsFormat = isMots;
  if (jk.lines > 0 && mots.lines > 0) {
    const TFormSeen& odd = isMots ? jk : mots;
    const TFormSeen& most = isMots ? mots : jk;
    std::string what;
    switch (odd.kind) {
    case TFormSeen::kSurface:
      what = isMots ? Format("world surface %d has one light value to a corner, as a JK "
                             "level's surfaces have",
                             odd.index)
                    : Format("world surface %d has four light values to a corner, as a MOTS "
                             "level's surfaces have",
                             odd.index);
      break;
    case TFormSeen::kThing:
      what = isMots ? Format("thing %d lacks the field after its sector that a MOTS level's "
                             "things have",
                             odd.index)
                    : Format("thing %d has a field after its sector, as a MOTS level's things "
                             "have",
                             odd.index);
      break;
    case TFormSeen::kArchLighting:
      what = "the ARCHLIGHTING section is a MOTS level's";
      break;
    }
    const char* game = isMots ? "MOTS" : "JK";
    PanMessage(mkWarning, Format("Line %d: %s, where %d lines of the file are a %s level's: the "
                                 "level is read as a %s level",
                                 odd.line, what, most.lines, game, game));
    // A JK level's corners have no colour of their own: the colours of surface lines written
    // as in a MOTS level go, as the level's file cannot hold them.
    if (!isMots)
      for (TJKSector* sec : level_.sectors)
        for (TJKSurface* surf : sec->surfaces)
          for (TTXVertex* tv : *surf->TXVertices)
            tv->R = tv->G = tv->B = tv->Intensity;
  }
  SetMotsMode(isMots ? 1 : 0);
}

void TJKLReader::ReadTemplates() {
  // "World templates %d", then one template line each until the section ends; the count is
  // only room, as in the other resource lists. A section without its count line (a file written
  // by hand) starts with a template.
  bool first = true;
  while (!lines_->SectionEnded) {
    const std::string& l = Next();
    if (lines_->SectionEnded) break;
    const bool count = first && GetWord(l, 1) == "WORLD" && GetWord(l, 2) == "TEMPLATES";
    first = false;
    int32_t n = 0;
    if (!count)
      level_.LevelTemplates.push_back(LowerCase(l));
    else if (ScanCountLine(l, "WORLD TEMPLATES", n))
      level_.LevelLists.templates = std::max(level_.LevelLists.templates, n);
  }
}

void TJKLReader::ReadLights() {
  const std::optional<int> count = CountLine("* *", "lights");
  if (!count || *count <= 0) return;
  while (true) {
    const std::string& l = Next();
    if (lines_->SectionEnded) return;
    std::unique_ptr<TMoxLight> light = level_.NewLight();
    std::string num;
    int32_t type = 0;
    SScanF(l, "%s %d %f %f %f %f %f", num, type, light->X, light->Y, light->Z, light->Intensity,
           light->Range);
    light->RGBIntensity = ToSingle(light->Intensity);
    light->R = light->G = light->B = 1.0f;
    level_.Lights.Add(std::move(light));
  }
}

// ---- Post-processing ----

void TJKLReader::LinkAdjoins() {
  // Only surfaces with an adjoin record can link; every other keeps the no adjoin it was made
  // with. A sector left unfinished by a failed read has its surfaces looked at here.
  for (int i = finished_; i < level_.sectors.Count(); ++i)
    for (TJKSurface* s : level_.sectors.GetItem(i)->surfaces)
      if (s->nadj >= 0) lists_.adjoined.push_back(s);
  const int records = static_cast<int>(lists_.adjoins.size());
  for (TJKSurface* s : lists_.adjoined) {
    if (s->nadj >= records) continue;
    const TAdjoin& r = lists_.adjoins[static_cast<size_t>(s->nadj)];
    s->AdjoinFlags = r.flags;
    // A mirror outside the records (the writer's -1 for a one-sided adjoin) links nothing.
    if (r.mirror < 0 || r.mirror >= records) continue;
    // Surfaces are found by their number in the file, which a dropped surface leaves unused.
    const int g = lists_.adjoins[static_cast<size_t>(r.mirror)].surface;
    if (g >= 0 && g < static_cast<int>(lists_.byNumber.size()))
      s->Adjoin = lists_.byNumber[static_cast<size_t>(g)];
  }
  WarnOneSidedAdjoins(level_, lists_.adjoined);
}

void TJKLReader::PostProcess() {
  Progress.Hide();
  // The adjoin warnings name sectors and surfaces by their numbers.
  level_.RenumSecs();
  for (int i = finished_; i < level_.sectors.Count(); ++i)
    level_.sectors.GetItem(i)->Renumber();
  LinkAdjoins();

  materials_.clear();
  colormaps_.clear();
  lists_.Clear();

  level_.RenumThings();
  // Sectors read whole were finished as they were read.
  for (int i = finished_; i < level_.sectors.Count(); ++i) {
    TJKSector* sec = level_.sectors.GetItem(i);
    for (TJKSurface* s : sec->surfaces) {
      s->ReCalc();
      UpdateMirrorFlag(s);
    }
  }
  for (TCOG* cog : level_.Cogs)
    for (TCOGValue* v : cog->vals)
      v->Resolve(level_);
  level_.AddMissingLayers();
  // The level's own templates serve its things until the library is loaded again, which then
  // takes them once more (see LoadTemplates).
  if (TemplateLib) TemplateLib->SetLevelTemplates(level_.LevelTemplates);
}

// ---- The level's file operations ----

TReadResult TJKLevel::LoadFromJKL(const std::string& name) {
  TJKLReader reader(*this);
  return reader.Load(name);
}

void TJKLevel::JKLPostLoad() {}

} // namespace mox

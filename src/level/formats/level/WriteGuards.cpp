#include "level/formats/level/WriteGuards.h"

#include "level/base/Exceptions.h"
#include "level/base/Messages.h"
#include "level/base/TextUtils.h"
#include "level/files/TextFile.h"
#include "level/formats/level/BrokenSurfaces.h"
#include "level/formats/level/FormatWords.h"
#include "level/formats/level/JklPooling.h"
#include "level/geometry/SectorQueries.h"
#include "level/model/Level.h"
#include "level/model/ValueRanges.h"
#include "level/model/Values.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace mox {

static_assert(MaxTemplateDescriptionLength + 8 == TTextFile::MaxLineLength);

namespace {

bool IsControl(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u < 0x20 || u == 0x7F;
}

constexpr const char* kComment = "holds a '#', which starts a comment in the level's files";

// The reasons as the public checks give them, or null when the field can be written.
const char* WordFaultText(std::string_view text) {
  for (char c : text) {
    if (IsBlank(c)) return "holds a blank";
    if (IsControl(c)) return "holds a control character";
    if (c == '#') return kComment;
  }
  return nullptr;
}
// A line of its own (a layer's name) is read whole, a '#' included.
const char* LineFaultText(std::string_view text) {
  for (char c : text)
    if (IsControl(c) && c != '\t') return "holds a control character";
  return nullptr;
}
constexpr const char* kNotFinite = "is not a finite number";
constexpr const char* kTooLarge = "is too large for the level's files";

// What the project file and the JKL need of a text field beyond a word of at most MaxNameLength
// characters.
struct TFieldRule {
  const char* name;
  bool line;       // a line of its own (blanks kept) rather than a word
  bool needed;     // never empty
  bool jklNeeded;  // never empty in the JKL alone
  bool noDash;     // the project file writes an empty text as "-"
  const char* cut; // characters that end the field in the files
  int jklLength;   // the longest text the game takes, when shorter than MaxNameLength
  bool lineStart;  // the JKL writes it first on a line of a list (FormatWords.h)
  bool noName;     // the JKL's lists take "none" for no such name
};

const TFieldRule& Rule(TTextField field) {
  static const TFieldRule rules[] = {
      {"Material", false, false, false, true, "", MaxNameLength, false, true},
      {"ColorMap", false, false, true, true, "", MaxNameLength, false, false},
      {"Sound", false, false, false, true, "", MaxSectorSoundLength, true, false},
      {"MasterCMP", false, false, false, true, "", MaxNameLength, false, false},
      {"Template", false, true, true, false, "", MaxNameLength, true, true},
      {"FileName", false, true, true, false, "", MaxNameLength, false, false},
      {"value name", false, false, false, false, "=", MaxNameLength, false, false},
      {"value name", false, false, false, false, ":=", MaxNameLength, false, false},
      {"name", true, false, false, false, "", MaxNameLength, false, false},
      {"Parent", false, true, true, false, "", MaxNameLength, false, false},
  };
  return rules[static_cast<int>(field)];
}

// The fault of a text field in the JKL, the project file or (both false) either.
std::string FieldFault(TTextField field, std::string_view text, bool jkl, bool mox) {
  const TFieldRule& r = Rule(field);
  if (const char* fault = r.line ? LineFaultText(text) : WordFaultText(text)) return fault;
  if (std::string length = LengthFault(text, MaxNameLength); !length.empty()) return length;
  if (text.empty()) {
    if (r.needed || (r.jklNeeded && !mox)) return "is empty";
    return {};
  }
  for (const char* c = r.cut; *c; ++c)
    if (text.find(*c) != std::string_view::npos)
      return std::string("holds a '") + *c + "', which ends the name in the level's files";
  if (r.noDash && !jkl)
    if (std::string dash = MoxWordFault(text); !dash.empty()) return dash;
  if (!mox && r.jklLength < MaxNameLength && text.size() > static_cast<size_t>(r.jklLength))
    return "is longer than " + std::to_string(r.jklLength) + " characters, the most the game reads";
  // The words the JKL's readers give a meaning.
  if (!mox && r.lineStart)
    if (std::string word = JklLineStartFault(text); !word.empty()) return word;
  if (!mox && r.noName)
    if (std::string word = NoNameFault(text); !word.empty()) return word;
  return {};
}

// Why a name cannot be written; `length` is the length fault when the text is too long.
const char* NameFaultText(std::string_view text, std::string& length) {
  if (const char* fault = WordFaultText(text)) return fault;
  length = LengthFault(text, MaxNameLength);
  return length.empty() ? nullptr : length.c_str();
}

const char* FileNotWritten(TLevelFileKind file) {
  return file == TLevelFileKind::Jkl ? ": the JKL was not written"
                                     : ": the project file was not written";
}

// The rules a check applies: those of the JKL, of the project file or of both, and what ends
// its message (that the file was not written; nothing for the result of an operation, which the
// operation's refusal names).
struct TCheckRules {
  bool jkl;
  bool mox;
  const char* suffix;
};

TCheckRules RulesOf(TLevelFileKind file) {
  return {file == TLevelFileKind::Jkl, file == TLevelFileKind::Mox, FileNotWritten(file)};
}
constexpr TCheckRules kBothFiles{true, true, ""};

// The checks of one item, named by a kind and its number (none when negative) and, for a part of it
// (a sector's vertex or surface), the part's kind and number: the first field that the file cannot
// hold raises. The name is made only then, since the checks run over every item of a level.
class TItemCheck {
public:
  TItemCheck(const char* kind, int n, TLevelFileKind file, const char* part = nullptr, int k = 0)
      : TItemCheck(kind, n, RulesOf(file), part, k) {}
  TItemCheck(const char* kind, int n, const TCheckRules& rules, const char* part = nullptr,
             int k = 0)
      : kind_(kind), part_(part), n_(n), k_(k), rules_(rules) {}

  void Number(std::string_view field, double value) const {
    if (!IsWritableNumber(value)) Refuse(std::string(field) + " " + NumberFault(value));
  }
  void Numbers(std::string_view field, std::initializer_list<double> values) const {
    for (double v : values)
      Number(field, v);
  }
  // A text field as its file needs it.
  void Text(TTextField field, std::string_view text) const {
    if (const std::string fault = FieldFault(field, text, Only(rules_.jkl), Only(rules_.mox));
        !fault.empty())
      Refuse(std::string(TextFieldName(field)) + " " + QuotedText(text) + " " + fault);
  }
  void Line(std::string_view field, std::string_view text) const {
    if (const char* fault = LineFaultText(text))
      Refuse(std::string(field) + " " + QuotedText(text) + " " + fault);
  }
  // A value of a thing or a COG, as the file writes it: its name (a thing's, written before
  // its "=") and its text.
  void Value(int i, const TValue& v, bool withName, bool cog) const {
    const auto field = [&] { return Format("value %d (%s)", i, v.Name); };
    if (withName) {
      const TTextField kind = cog ? TTextField::CogValueName : TTextField::ThingValueName;
      if (const std::string fault = FieldFault(kind, v.Name, Only(rules_.jkl), Only(rules_.mox));
          !fault.empty())
        Refuse(field() + " name " + QuotedText(v.Name) + " " + fault);
    }
    if (v.vtype == vtFloat && !IsWritableNumber(v.Double)) Number(field(), v.Double);
    const std::string text = v.AsString();
    if (const std::string fault = ValueTextFault(v.vtype, text); !fault.empty())
      Refuse(field() + " " + QuotedText(text) + " " + fault);
  }

  [[noreturn]] void Refuse(const std::string& what) const {
    throw EMoxError(Item() + ": " + what + rules_.suffix);
  }
  // A fault of the item as a whole: "Sector 3 surface 2 has only 2 corners: ...".
  [[noreturn]] void RefuseItem(const std::string& what) const {
    throw EMoxError(Item() + " " + what + rules_.suffix);
  }

private:
  // Whether the rules are those of this file alone (FieldFault's jkl and mox: both false for
  // both files).
  bool Only(bool file) const { return file && !(rules_.jkl && rules_.mox); }

  std::string Item() const {
    std::string item = n_ < 0 ? std::string(kind_) : std::string(kind_) + " " + std::to_string(n_);
    if (part_) item += std::string(" ") + part_ + " " + std::to_string(k_);
    return item;
  }

  const char* kind_;
  const char* part_;
  int n_, k_;
  TCheckRules rules_;
};

} // namespace

std::string QuotedText(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  // A message quotes the start of a long text: enough to tell which it is.
  constexpr size_t kShown = 40;
  const bool cut = text.size() > kShown + 3;
  if (cut) text = text.substr(0, kShown);
  std::string q = "\"";
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (IsControl(c)) {
      q += "\\x";
      q += kHex[u >> 4];
      q += kHex[u & 15];
    } else {
      q += c;
    }
  }
  return q + (cut ? "...\"" : "\"");
}

std::string ValueTextFault(uint8_t vtype, std::string_view text) {
  if (std::string fault = WordFault(text); !fault.empty()) return fault;
  if (vtype == vtFloat) {
    double d = 0.0;
    if (ValDouble(text, d)) return NumberFault(d);
  } else if (vtype == vtVector) {
    double n[3];
    if (ScanVectorText(text, n))
      for (double d : n)
        if (std::string fault = NumberFault(d); !fault.empty()) return fault;
  } else if (vtype == vtFrame) {
    TTplValue frame;
    frame.Name = "frame";
    frame.vtype = vtFrame;
    frame.String = std::string(text);
    double n[6];
    frame.GetFrame(n[0], n[1], n[2], n[3], n[4], n[5]);
    for (double d : n)
      if (std::string fault = NumberFault(d); !fault.empty()) return fault;
  }
  return {};
}

std::string TemplateParameterFault(std::string_view word) {
  const size_t eq = word.find('=');
  if (eq == std::string_view::npos) return "is not of the form name=value";
  const std::string_view name = word.substr(0, eq);
  if (name.empty()) return "has no name";
  if (std::string fault = TextFault(TTextField::ThingValueName, name); !fault.empty())
    return "has a name that " + fault;
  const std::string value(word.substr(eq + 1));
  if (std::string fault = SetValueFault(GetTplValueType(std::string(name)), value); !fault.empty())
    return "has a value that " + fault;
  return {};
}

std::string CogValuesFault(const TCOG& cog) {
  int empty = -1; // the first of the empty values before the one looked at
  for (int k = 0; k < cog.vals.Count(); ++k) {
    const TCOGValue* v = cog.vals.GetItem(k);
    // Empty as the JKL writes it (JklCogLine): a value kept as read has the text it was read as
    // (which a project file may give empty), a reference its number and a number its digits.
    const bool leftOut = v->asRead ? v->String.empty() : !v->IsReference() && v->AsString().empty();
    if (!leftOut) {
      if (empty >= 0)
        return Format("value %d (%s) is empty, and value %d would take its place", empty,
                      cog.vals.GetItem(empty)->Name, k);
      continue;
    }
    if (empty < 0) empty = k;
  }
  return {};
}

std::string NewCogValuesFault(const TCOG& cog, const std::string& before) {
  return before.empty() ? CogValuesFault(cog) : std::string();
}

std::string SetValueFault(uint8_t vtype, std::string_view text) {
  if (std::string fault = LengthFault(text, MaxValueLength); !fault.empty()) return fault;
  // A value not given is the script's or template's default; an empty one in a COG's line would
  // take the next value's place.
  if (text.empty()) return "is empty";
  if (std::string fault = ValueTextFault(vtype, text); !fault.empty()) return fault;
  // A typed value is kept only as its type's reader gives it back.
  return TypedValueFault(vtype, text);
}

std::string CogValueWordFault(uint8_t cogtype, std::string_view text) {
  // The JKL lists the sounds a COG's values name with the sectors' own, one to a line.
  return cogtype == ctSound ? JklLineStartFault(text) : std::string();
}

std::string CogValueFault(uint8_t cogtype, uint8_t vtype, std::string_view text) {
  if (std::string fault = SetValueFault(vtype, text); !fault.empty()) return fault;
  return CogValueWordFault(cogtype, text);
}

std::string LengthFault(std::string_view text, int max) {
  if (text.size() <= static_cast<size_t>(max)) return {};
  return "is longer than " + std::to_string(max) + " characters";
}

std::string NameFault(std::string_view text) {
  std::string length;
  const char* fault = NameFaultText(text, length);
  return fault ? fault : std::string();
}

void CheckLineLength(std::string_view item, size_t length, TLevelFileKind kind) {
  const int max = kind == TLevelFileKind::Jkl ? MaxJklLineLength : MaxMoxLineLength;
  if (length <= static_cast<size_t>(max)) return;
  throw EMoxError(std::string(item) + ": its line is longer than " + std::to_string(max) +
                  " characters" + FileNotWritten(kind));
}

std::string NumberFault(double value) {
  if (IsWritableNumber(value)) return {};
  return std::isfinite(value) ? kTooLarge : kNotFinite;
}

std::string TextFault(TTextField field, std::string_view text) {
  return FieldFault(field, text, false, false);
}

const char* TextFieldName(TTextField field) {
  return Rule(field).name;
}

int CountFields(std::string_view line) {
  int n = 0;
  bool inWord = false;
  for (char c : line) {
    const bool blank = IsBlank(c);
    if (!blank && !inWord) ++n;
    inWord = !blank;
  }
  return n;
}

std::string JklThingLine(const TThing& thing, int n, int sector, bool mots) {
  const std::string tpl = LowerCase(thing.Template);
  std::string line = SPrintF("%d: %s %s %.6f %.6f %.6f %.6f %.6f %.6f %d", n, tpl, tpl, thing.X,
                             thing.Y, thing.Z, thing.PCH, thing.YAW, thing.ROL, sector);
  if (mots) line += " -1";
  for (const TTplValue* v : thing.vals) {
    line += ' ';
    line += LowerCase(v->Name);
    line += '=';
    line += v->AsString();
  }
  return line;
}

namespace {

// The COG's line with the text of the value at `replaced` (none: -1) taken from `text`.
std::string CogLine(const TCOG& cog, int n, int replaced, std::string_view text) {
  std::string line = SPrintF("%d: %s", n, cog.FileName);
  for (int k = 0; k < cog.vals.Count(); ++k) {
    const std::string value = k == replaced ? std::string(text) : cog.vals.GetItem(k)->AsString();
    if (value.empty()) continue;
    line += ' ';
    line += value;
  }
  return line;
}

} // namespace

std::string JklCogLine(const TCOG& cog, int n) {
  return CogLine(cog, n, -1, {});
}

std::string CogReferenceFault(const TCOG& cog, int n, int k, void* obj, bool mots) {
  TCOGValue referring;
  referring.Assign(*cog.vals.GetItem(k));
  referring.obj = obj;
  const std::string fault = JklLineFault(CogLine(cog, n, k, referring.AsString()), mots);
  return fault.empty() ? fault : "its line in the JKL would be unreadable: it " + fault;
}

std::string JklLineFault(std::string_view line, bool mots) {
  if (line.size() > static_cast<size_t>(MaxJklLineLength))
    return Format("holds %d characters, more than the %d the game reads",
                  static_cast<int>(line.size()), MaxJklLineLength);
  if (const int fields = CountFields(line); fields > MaxJklLineFields(mots))
    return Format("holds %d fields, more than the %d the game reads", fields,
                  MaxJklLineFields(mots));
  return {};
}

void CheckJklListEntry(std::string_view kind, std::string_view name, bool isTemplate) {
  std::string fault = JklLineStartFault(name);
  if (fault.empty() && isTemplate) fault = NoNameFault(name);
  if (!fault.empty())
    throw EMoxError(std::string(kind) + " " + QuotedText(name) + " " + fault +
                    FileNotWritten(TLevelFileKind::Jkl));
}

void CheckLineFields(std::string_view item, int fields, bool mots) {
  const int max = MaxJklLineFields(mots);
  if (fields <= max) return;
  throw EMoxError(std::string(item) + ": its line has " + std::to_string(fields) +
                  " fields, more than the " + std::to_string(max) + " the game reads" +
                  FileNotWritten(TLevelFileKind::Jkl));
}

std::string WordFault(std::string_view text) {
  const char* fault = WordFaultText(text);
  return fault ? fault : std::string();
}

std::string LineFault(std::string_view text) {
  const char* fault = LineFaultText(text);
  return fault ? fault : std::string();
}

std::string QuotedFault(std::string_view text) {
  if (text.find('"') != std::string_view::npos) return "holds a double quote";
  if (text.find_first_of("\r\n") != std::string_view::npos) return "holds a line break";
  return {};
}

namespace {

// The first value of the sector that the rules refuse raises (CheckSectorWritable); with `names`
// its colormap, sound and materials are checked too.
void CheckSector(const TJKSector& sector, int index, const TCheckRules& rules, bool names) {
  const bool mox = rules.mox;
  const TItemCheck s("Sector", index, rules);
  if (names) {
    s.Text(TTextField::ColorMap, sector.ColorMap);
    s.Text(TTextField::Sound, sector.Sound);
  }
  s.Number("Ambient", sector.Ambient);
  s.Number("ExtraLight", sector.ExtraLight);
  s.Numbers("Tint", {sector.Tint.R, sector.Tint.G, sector.Tint.B});
  s.Number("Volume", sector.Volume);
  // One pass over a list tells whether it holds a number that cannot be written, and only then
  // are its values looked at one by one to name it.
  bool bad = false;
  for (const TJKVertex* v : sector.vertices)
    bad |= !IsWritableNumber(v->x) | !IsWritableNumber(v->y) | !IsWritableNumber(v->z);
  if (bad) {
    for (int i = 0; i < sector.vertices.Count(); ++i) {
      const TJKVertex* v = sector.vertices.GetItem(i);
      TItemCheck("Sector", index, rules, "vertex", i).Numbers("X, Y, Z", {v->x, v->y, v->z});
    }
  }
  const bool colours = mox || !sector.level || sector.level->MotsFormat;
  for (int i = 0; i < sector.surfaces.Count(); ++i) {
    const TJKSurface* f = sector.surfaces.GetItem(i);
    const TItemCheck c("Sector", index, rules, "surface", i);
    if (names) c.Text(TTextField::Material, f->Material);
    // The readers drop a surface they cannot keep, and the game refuses the level.
    if (std::string fault = SurfaceFault(sector, *f); !fault.empty()) c.RefuseItem(fault);
    if (rules.jkl && f->VertexCount() > kMaxSurfaceVertices)
      c.RefuseItem(Format("has %d corners, more than the %d the game takes", f->VertexCount(),
                          kMaxSurfaceVertices));
    bad = !IsWritableNumber(f->ExtraLight);
    if (mox) bad |= !IsWritableNumber(f->UScale) | !IsWritableNumber(f->VScale);
    for (const TTXVertex* t : *f->TXVertices) {
      bad |= !IsWritableNumber(t->u) | !IsWritableNumber(t->v) | !IsWritableNumber(t->Intensity);
      if (colours)
        bad |= !IsWritableNumber(t->R) | !IsWritableNumber(t->G) | !IsWritableNumber(t->B);
    }
    if (!bad) continue;
    c.Number("ExtraLight", f->ExtraLight);
    if (mox) c.Numbers("UScale, VScale", {f->UScale, f->VScale});
    for (const TTXVertex* t : *f->TXVertices) {
      c.Numbers("U, V", {t->u, t->v});
      c.Number("corner light", t->Intensity);
      if (colours) c.Numbers("corner colour", {t->R, t->G, t->B});
    }
  }
}

// What the JKL writer works out of the sector, which the file must hold too: each surface's
// normal, the sector's box, centre and radius and each adjoin's distance from the centre; and
// its vertices that lie apart, which the file must keep apart.
void CheckSectorDerived(const TJKSector& sector, int index) {
  const TItemCheck s("Sector", index, kBothFiles);
  for (int i = 0; i < sector.surfaces.Count(); ++i) {
    const TJKSurface* f = sector.surfaces.GetItem(i);
    const TVector& n = f->normal;
    TItemCheck("Sector", index, kBothFiles, "surface", i).Numbers("normal", {n.x, n.y, n.z});
  }
  if (sector.vertices.Count() > 0) {
    const TSectorBox b = CalcSectorBox(&sector);
    s.Numbers("bounding box", {b.x1, b.y1, b.z1, b.x2, b.y2, b.z2});
    TVector c;
    double r = 0.0;
    CalcSectorCenterRadius(&sector, c.x, c.y, c.z, r);
    s.Numbers("centre and radius", {c.x, c.y, c.z, r});
    for (int i = 0; i < sector.surfaces.Count(); ++i) {
      const TJKSurface* f = sector.surfaces.GetItem(i);
      if (!f->Adjoin || f->VertexCount() == 0) continue;
      const TVector p = f->Vertices->GetItem(0)->AsVector();
      const double d = DotProduct(f->normal, TVector{c.x - p.x, c.y - p.y, c.z - p.z});
      TItemCheck("Sector", index, kBothFiles, "surface", i).Number("adjoin distance", d);
    }
  }
  if (int a = 0, b = 0; FindJoinedVertices(&sector, a, b))
    s.RefuseItem(Format("vertices %d and %d lie within %s of each other: the JKL would write "
                        "them as one vertex",
                        a, b, kJklJoinDistanceText));
}

// The message of the first fault that the check raises, or empty.
template <class Check> std::string FaultOf(const Check& check) {
  try {
    check();
  } catch (const EMoxError& e) {
    return e.what();
  }
  return {};
}

// The first value of the thing at position `index` that the rules refuse raises.
void CheckThing(const TThing& t, int index, const TCheckRules& rules) {
  const TItemCheck c("Thing", index, rules);
  c.Text(TTextField::Template, t.Template);
  c.Numbers("X, Y, Z", {t.X, t.Y, t.Z});
  c.Numbers("PCH, YAW, ROL", {t.PCH, t.YAW, t.ROL});
  for (int k = 0; k < t.vals.Count(); ++k)
    c.Value(k, *t.vals.GetItem(k), true, false);
}

// The same for a light; its colour is the project file's alone.
void CheckLight(const TMoxLight& lt, int index, const TCheckRules& rules) {
  const TItemCheck c("Light", index, rules);
  c.Numbers("X, Y, Z", {lt.X, lt.Y, lt.Z});
  c.Numbers("Intensity, Range", {lt.Intensity, lt.Range});
  if (rules.mox)
    c.Numbers("RGB, RGBIntensity, RGBRange", {lt.R, lt.G, lt.B, lt.RGBIntensity, lt.RGBRange});
}

} // namespace

void CheckSectorWritable(const TJKSector& sector, int index, TLevelFileKind kind) {
  CheckSector(sector, index, RulesOf(kind), true);
}

std::string SectorGeometryFault(const TJKSector& sector, int index) {
  return FaultOf([&] {
    CheckSector(sector, index, kBothFiles, false);
    CheckSectorDerived(sector, index);
  });
}

std::string SectorFault(const TJKSector& sector, int index) {
  return FaultOf([&] {
    CheckSector(sector, index, kBothFiles, true);
    CheckSectorDerived(sector, index);
  });
}

std::string SectorsFault(const TJKLevel& level, int first) {
  for (int i = std::max(first, 0); i < level.sectors.Count(); ++i)
    if (std::string fault = SectorFault(*level.sectors.GetItem(i), i); !fault.empty()) return fault;
  return {};
}

std::vector<TUnwritableSector> UnwritableSectors(const TJKLevel& level) {
  std::vector<TUnwritableSector> found;
  const std::vector<TPooledJoin> joins = JklPooledJoins(level);
  auto join = joins.begin();
  for (int i = 0; i < level.sectors.Count(); ++i) {
    while (join != joins.end() && join->sector < i)
      ++join;
    std::string fault = SectorFault(*level.sectors.GetItem(i), i);
    if (fault.empty() && join != joins.end() && join->sector == i) fault = PooledJoinFault(*join);
    if (!fault.empty()) found.push_back({i, std::move(fault)});
  }
  return found;
}

void CheckLevelValuesWritable(const TJKLevel& l, TLevelFileKind kind) {
  const bool mox = kind == TLevelFileKind::Mox;
  const TItemCheck h("Header", -1, kind);
  h.Numbers("Gravity, sky and horizon",
            {l.Gravity, l.CeilingSkyZ, l.HorizonDistance, l.HorizonPixelsPerRev,
             l.HorizonSkyOffset[0], l.HorizonSkyOffset[1], l.CeilingSkyOffset[0],
             l.CeilingSkyOffset[1]});
  for (double d : l.MipMapDistances)
    h.Number("MipMap Distances", d);
  for (double d : l.LODDistances)
    h.Number("LOD Distances", d);
  h.Numbers("Perspective and Gouraud distance", {l.PerspectiveDistance, l.GouraudDistance});
  h.Text(TTextField::MasterColormap, l.MasterCMP);
  if (mox) {
    h.Number("PPU", l.PPU);
    h.Line("layer visibility", l.LVIS);
    for (int i = 0; i < l.Layers.Count(); ++i)
      TItemCheck("Layer", i, kind).Text(TTextField::LayerName, l.Layers[i]);
  }
  for (int i = 0; i < l.Things.Count(); ++i)
    CheckThing(*l.Things.GetItem(i), i, RulesOf(kind));
  for (int i = 0; i < l.Cogs.Count(); ++i) {
    const TCOG* g = l.Cogs.GetItem(i);
    const TItemCheck c("COG", i, kind);
    c.Text(TTextField::CogScript, g->FileName);
    for (int k = 0; k < g->vals.Count(); ++k)
      c.Value(k, *g->vals.GetItem(k), mox, true);
    // The project file keeps an empty value in its place; the JKL only at the end.
    if (!mox)
      if (const std::string fault = CogValuesFault(*g); !fault.empty()) c.Refuse(fault);
  }
  for (int i = 0; i < l.Lights.Count(); ++i)
    CheckLight(*l.Lights.GetItem(i), i, RulesOf(kind));
}

std::string ThingFault(const TThing& thing, int index, int sector, bool mots) {
  return FaultOf([&] {
    CheckThing(thing, index, kBothFiles);
    if (const std::string fault = JklLineFault(JklThingLine(thing, index, sector, mots), mots);
        !fault.empty())
      TItemCheck("Thing", index, kBothFiles).Refuse("its line in the JKL " + fault);
  });
}

std::string LightFault(const TMoxLight& light, int index) {
  return FaultOf([&] { CheckLight(light, index, kBothFiles); });
}

} // namespace mox

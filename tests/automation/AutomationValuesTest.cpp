// Every setter of the automation, over the bus, with values a plug-in may send by mistake: each
// value is either refused with a MOX.Error (and changes nothing) or kept, right after it is set
// and after the level is saved as a JKL and as a project file (and the templates as a template
// file) and each file is opened again; numbers within the decimals the file keeps, a typed value
// as the value its text gives. The values include every word the files give a meaning, in each
// case, and a few random names; the game reads every section and list of each JKL written as
// the writer wrote them, and the templates its things name that the library holds defined. The
// shipped templates are loaded, as the editor runs.

#include "../level/FileFixtures.h"
#include "../level/FormatWordTexts.h"
#include "../level/GameJklView.h"
#include "AutomationBusFixture.h"

#include "level/formats/level/WriteGuards.h"
#include "level/model/Templates.h"

#include <QDBusVariant>
#include <QRegularExpression>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace mox::test {
namespace {

namespace fs = std::filesystem;

const QString kProps = "org.freedesktop.DBus.Properties";

// The files that keep a value: the JKL, the project file, the template file; a value no file
// holds (the view's) is only read back.
enum TKeep : unsigned { kMemory = 0, kJkl = 1, kMox = 2, kTpl = 4 };

enum class TKind { Text, Number, Integer };

// The objects of one round, found anew after each file is opened.
class TRound {
public:
  explicit TRound(TBusClient& client) : c(client) {
    app = c.CreateApp();
    level = c.Get(app, "Level").toString();
    templates = c.Get(app, "Templates").toString();
  }
  // After a level is opened, the wrappers of the old one are gone; the level object stays.
  void Reset() { paths_.clear(); }
  QString Sector(int i) { return Find("GetSector", {i}); }
  QString Surface(int s, int f) { return Find("GetSurface", {s, f}); }
  QString Thing(int i) { return Find("GetThing", {i}); }
  QString Light(int i) { return Find("GetLight", {i}); }
  QString Cog(int i) { return Find("GetCOG", {i}); }

  QDBusMessage Set(const QString& path, const QString& property, const QVariant& v) {
    return c.Call(path, "Set",
                  {InterfaceOfPath(path), property, QVariant::fromValue(QDBusVariant(v))}, kProps);
  }
  QVariant Get(const QString& path, const QString& property) { return c.Get(path, property); }
  // The first value a method answers.
  QVariant First(const QString& path, const QString& member, const QVariantList& args = {}) {
    return c.Ok(path, member, args).value(0);
  }
  int AddInt(const QString& path, const QString& member, const QVariantList& args) {
    return First(path, member, args).toInt();
  }

  TBusClient& c;
  QString app, level, templates;

private:
  QString Find(const char* member, const QVariantList& args) {
    QString key = member;
    for (const QVariant& a : args)
      key += "/" + a.toString();
    QString& path = paths_[key];
    if (path.isEmpty()) path = c.Object(level, member, args);
    return path;
  }
  std::map<QString, QString> paths_;
};

using TSet = std::function<QDBusMessage(TRound&, int item, const QVariant& v)>;
using TGet = std::function<QVariant(TRound&, int item, int index)>;

struct TRow {
  std::string name;
  TKind kind;
  unsigned keep;         // the files that keep the value (TKeep)
  int decimals = -1;     // the decimals the files keep of a number; -1 every digit
  bool single = false;   // a single-precision field
  bool exact = true;     // read back at once as it was given (a text, a number: the same)
  unsigned motsKeep = 0; // files that keep the value only in MOTS
  std::function<int(TRound&)> setup; // makes the row's own item; its number
  TSet set;
  TGet get;                                        // index: the position an add answered
  TGet state;                                      // what a refusal leaves as it was; none: get
  int32_t mask = -1;                               // the bits of an integer that the files keep
  std::function<QVariant(const QVariant&)> expect; // read back at once; none: the value given
  // Whether a typed value read back at once is the value its text gives; none: not typed.
  std::function<bool(const QVariant& given, const QVariant& got)> typed;
};

// An integer of the files, of 32 bits: the value read back is the number the text gives.
bool SameInteger(const QVariant& given, const QVariant& got) {
  bool a = false, b = false;
  const qlonglong g = given.toString().toLongLong(&a), r = got.toString().toLongLong(&b);
  return a && b && g == r && g >= INT_MIN && g <= INT_MAX;
}

// Flags of the files, of 32 bits: the value read back is the hexadecimal number the text gives
// ("0x" optional), printed "0x" and upper-case digits.
bool SameFlags(const QVariant& given, const QVariant& got) {
  QString text = given.toString();
  if (text.startsWith("0x", Qt::CaseInsensitive)) text = text.mid(2);
  bool ok = false;
  const qulonglong g = text.toULongLong(&ok, 16);
  return ok && g <= 0xFFFFFFFFull && got.toString() == "0x" + QString::number(g, 16).toUpper();
}

// A sector, surface or thing given by its number: any negative number is none, read back -1.
bool SameReference(const QVariant& given, const QVariant& got) {
  bool ok = false;
  const qlonglong g = given.toString().toLongLong(&ok);
  return ok && g < 0 && g >= INT_MIN ? got.toString() == "-1" : SameInteger(given, got);
}

// A vector or frame of the game's numbers: "(" the numbers, separated as given, ")", each within
// the largest single; read back as it was given. A number the pattern lets be left out is none.
std::function<bool(const QVariant&, const QVariant&)> NumbersIn(const char* pattern) {
  return [pattern](const QVariant& given, const QVariant& got) {
    const QRegularExpression form(QString("^\\(") + pattern + "\\)$");
    const QRegularExpressionMatch m = form.match(given.toString());
    if (!m.hasMatch() || got.toString() != given.toString()) return false;
    for (int i = 1; i <= m.lastCapturedIndex(); ++i) {
      if (m.capturedStart(i) < 0) continue;
      bool ok = false;
      const double d = m.captured(i).toDouble(&ok);
      if (!ok || !std::isfinite(d) || std::fabs(d) > FLT_MAX) return false;
    }
    return true;
  };
}
const char kThree[] = "([^/:()]+)/([^/:()]+)/([^/:()]+)";
// A frame's last numbers may be left out, with the separators before them: as far as "(x)".
const char kSix[] = "([^/:()]+)(?:/([^/:()]+)(?:/([^/:()]+)(?::([^/:()]+)(?:/([^/:()]+)"
                    "(?:/([^/:()]+))?)?)?)?)?";

// Rows that read and write a property of an object.
TRow PropertyRow(std::string name, TKind kind, unsigned keep, std::function<QString(TRound&)> at,
                 const char* property) {
  TRow r;
  r.name = std::move(name);
  r.kind = kind;
  r.keep = keep;
  r.set = [at, property](TRound& k, int, const QVariant& v) { return k.Set(at(k), property, v); };
  r.get = [at, property](TRound& k, int, int) { return k.Get(at(k), property); };
  return r;
}

// Rows of a method setting values and one reading one back.
TRow MethodRow(std::string name, TKind kind, unsigned keep, std::function<QString(TRound&)> at,
               const char* setter, std::function<QVariantList(const QVariant&)> args,
               const char* getter, QVariantList getArgs, int out = 0) {
  TRow r;
  r.name = std::move(name);
  r.kind = kind;
  r.keep = keep;
  r.set = [at, setter, args](TRound& k, int, const QVariant& v) {
    return k.c.Call(at(k), setter, args(v));
  };
  r.get = [at, getter, getArgs, out](TRound& k, int, int) {
    return k.c.Ok(at(k), getter, getArgs).value(out);
  };
  return r;
}

TRow WithDecimals(TRow r, int decimals, bool single = false) {
  r.decimals = decimals;
  r.single = single;
  return r;
}

// A COG of its own with one value of that type, whose value text the row sets.
TRow CogValueRow(const char* type, const char* start, unsigned keep) {
  TRow r;
  r.name = std::string("COG.SetValue of a ") + type;
  r.kind = TKind::Text;
  r.keep = keep;
  r.exact = false;
  r.setup = [type, start](TRound& k) {
    const int cog = k.AddInt(k.level, "AddCOG", {"door.cog"});
    k.c.Ok(k.Cog(cog), "AddValue", {"v", start, type});
    return cog;
  };
  r.set = [](TRound& k, int cog, const QVariant& v) {
    return k.c.Call(k.Cog(cog), "SetValue", {0, v});
  };
  r.get = [](TRound& k, int cog, int) { return k.First(k.Cog(cog), "GetValue", {0}); };
  const std::string t = type;
  if (t == "int") r.typed = SameInteger;
  if (t == "sector" || t == "thing") r.typed = SameReference;
  if (t == "vector") r.typed = NumbersIn(kThree);
  return r;
}

std::vector<TRow> Rows() {
  using K = TKind;
  std::vector<TRow> rows;
  const auto sector = [](int i) { return [i](TRound& k) { return k.Sector(i); }; };
  const auto surface = [](int s, int f) { return [s, f](TRound& k) { return k.Surface(s, f); }; };
  const auto thing = [](int i) { return [i](TRound& k) { return k.Thing(i); }; };
  const auto light = [](int i) { return [i](TRound& k) { return k.Light(i); }; };
  const auto app = [](TRound& k) { return k.app; };
  const auto level = [](TRound& k) { return k.level; };
  const auto first3 = [](const QVariant& v) { return QVariantList{v, 0.0, 0.0}; };

  // ---- the level object ----
  rows.push_back(PropertyRow("Level.MasterCMP", K::Text, kMox, level, "MasterCMP"));
  {
    TRow r;
    r.name = "Level.AddLayer";
    r.kind = K::Text;
    r.keep = kMox;
    r.set = [](TRound& k, int, const QVariant& v) { return k.c.Call(k.level, "AddLayer", {v}); };
    r.get = [](TRound& k, int, int i) { return k.First(k.level, "GetLayerName", {i}); };
    r.state = [](TRound& k, int, int) { return k.Get(k.level, "NLayers"); };
    rows.push_back(r);
  }
  {
    TRow r;
    r.name = "Level.AddCOG";
    r.kind = K::Text;
    r.keep = kJkl | kMox;
    r.set = [](TRound& k, int, const QVariant& v) { return k.c.Call(k.level, "AddCOG", {v}); };
    r.get = [](TRound& k, int, int i) { return k.Get(k.Cog(i), "FileName"); };
    // The level has one COG when this row runs: whether a second is there.
    r.state = [](TRound& k, int, int) {
      return QVariant(k.c.Call(k.level, "GetCOG", {1}).type() == QDBusMessage::ReplyMessage);
    };
    rows.push_back(r);
  }

  // ---- sectors: 0 keeps its sound for the volume, 1 takes the sounds and the new vertex ----
  rows.push_back(PropertyRow("Sector.ColorMap", K::Text, kJkl | kMox, sector(0), "ColorMap"));
  rows.push_back(PropertyRow("Sector.Sound", K::Text, kJkl | kMox, sector(1), "Sound"));
  rows.push_back(
      WithDecimals(PropertyRow("Sector.Ambient", K::Number, kJkl | kMox, sector(0), "Ambient"), 6));
  rows.push_back(WithDecimals(
      PropertyRow("Sector.ExtraLight", K::Number, kJkl | kMox, sector(0), "ExtraLight"), 6));
  rows.push_back(
      WithDecimals(PropertyRow("Sector.Volume", K::Number, kJkl | kMox, sector(0), "Volume"), 6));
  rows.push_back(WithDecimals(MethodRow("Sector.SetTint", K::Number, kJkl | kMox, sector(0),
                                        "SetTint", first3, "GetTint", {}),
                              6));
  {
    // Vertex 0 is the corner (0, 0, 0); it goes to (0, 0, v), where no other vertex is, and stays
    // put for a tiny v.
    TRow r = WithDecimals(MethodRow(
                              "Sector.SetVertex", K::Number, kJkl | kMox, sector(0), "SetVertex",
                              [](const QVariant& v) {
                                return QVariantList{0, 0.0, 0.0, v};
                              },
                              "GetVertex", {0}, 2),
                          6);
    rows.push_back(r);
  }
  {
    TRow r = WithDecimals(MethodRow("Sector.AddVertex", K::Number, kMox, sector(1), "AddVertex",
                                    [](const QVariant& v) {
                                      return QVariantList{v, 0.5, 0.5};
                                    },
                                    "GetVertex", {0}),
                          6);
    r.get = [](TRound& k, int, int i) { return k.c.Ok(k.Sector(1), "GetVertex", {i}).value(0); };
    r.state = [](TRound& k, int, int) { return k.Get(k.Sector(1), "NVertices"); };
    rows.push_back(r);
  }
  {
    // The JKL writer owns bit 31 (the editor's) and 0x1000 (the collide box).
    TRow r = PropertyRow("Sector.Flags", K::Integer, kJkl | kMox, sector(0), "Flags");
    r.mask = ~static_cast<int32_t>(0x80001000u);
    rows.push_back(r);
  }
  rows.push_back(PropertyRow("Sector.Layer", K::Integer, kMox, sector(0), "Layer"));

  // ---- surfaces: each its own, the scales on three ----
  rows.push_back(PropertyRow("Surface.Material", K::Text, kJkl | kMox, surface(0, 1), "Material"));
  rows.push_back(WithDecimals(
      PropertyRow("Surface.ExtraLight", K::Number, kJkl | kMox, surface(0, 1), "ExtraLight"), 6));
  rows.push_back(WithDecimals(
      PropertyRow("Surface.TXScale", K::Number, kMox, surface(0, 2), "TXScale"), 2, true));
  rows.push_back(WithDecimals(
      PropertyRow("Surface.UScale", K::Number, kMox, surface(0, 3), "UScale"), 2, true));
  rows.push_back(WithDecimals(
      PropertyRow("Surface.VScale", K::Number, kMox, surface(1, 0), "VScale"), 2, true));
  rows.push_back(WithDecimals(MethodRow("Surface.SetVertexUV", K::Number, kJkl | kMox,
                                        surface(0, 4), "SetVertexUV",
                                        [](const QVariant& v) {
                                          return QVariantList{0, v, 0.0};
                                        },
                                        "GetVertexUV", {0}),
                              2, true));
  rows.push_back(WithDecimals(MethodRow("Surface.SetVertexLight", K::Number, kJkl | kMox,
                                        surface(0, 4), "SetVertexLight",
                                        [](const QVariant& v) {
                                          return QVariantList{1, v};
                                        },
                                        "GetVertexLight", {1}),
                              4, true));
  {
    TRow r = WithDecimals(MethodRow("Surface.SetVertexRGB", K::Number, kMox, surface(0, 4),
                                    "SetVertexRGB",
                                    [](const QVariant& v) {
                                      return QVariantList{2, v, 0.0, 0.0};
                                    },
                                    "GetVertexRGB", {2}),
                          4, true);
    r.motsKeep = kJkl;
    rows.push_back(r);
  }
  {
    TRow r = PropertyRow("Surface.SurfFlags", K::Integer, kJkl | kMox, surface(0, 1), "SurfFlags");
    // Bit 31 is the editor's own texture-mirror flag, which never reaches a JKL.
    r.mask = INT32_MAX;
    rows.push_back(r);
  }
  rows.push_back(
      PropertyRow("Surface.FaceFlags", K::Integer, kJkl | kMox, surface(0, 1), "FaceFlags"));
  // Surface 5 of sector 0 is the one with an adjoin, whose flags the JKL writes.
  rows.push_back(
      PropertyRow("Surface.AdjoinFlags", K::Integer, kJkl | kMox, surface(0, 5), "AdjoinFlags"));
  {
    TRow r = MethodRow(
        "Surface.SetFlags", K::Integer, kJkl | kMox, surface(1, 2), "SetFlags",
        [](const QVariant& v) {
          return QVariantList{0, v, v};
        },
        "GetFlags", {}, 1);
    r.mask = INT32_MAX;
    rows.push_back(r);
  }
  rows.push_back(MethodRow("Surface.SetGeoLightTex", K::Integer, kJkl | kMox, surface(1, 3),
                           "SetGeoLightTex",
                           [](const QVariant& v) {
                             return QVariantList{v, 0, 0};
                           },
                           "GetGeoLightTex", {}));

  // ---- things: 0 for its own fields, a new one for each value row ----
  rows.push_back(PropertyRow("Thing.Template", K::Text, kJkl | kMox, thing(0), "Template"));
  rows.push_back(WithDecimals(
      MethodRow("Thing.SetXYZ", K::Number, kJkl | kMox, thing(0), "SetXYZ", first3, "GetXYZ", {}),
      6));
  rows.push_back(WithDecimals(MethodRow("Thing.SetOrient", K::Number, kJkl | kMox, thing(0),
                                        "SetOrient", first3, "GetOrient", {}),
                              6));
  rows.push_back(PropertyRow("Thing.Sector", K::Integer, kJkl | kMox, thing(0), "Sector"));
  rows.push_back(PropertyRow("Thing.layer", K::Integer, kMox, thing(0), "layer"));
  {
    const auto newThing = [](TRound& k) {
      const int t = k.AddInt(k.level, "AddThing", {});
      k.c.Ok(k.Thing(t), "AddValue", {"thingflags", "0x1"});
      return t;
    };
    struct TValueRow {
      const char* name;
      std::function<QVariantList(const QVariant&)> args;
      const char* member;
      const char* getter;
    };
    const TValueRow valueRows[] = {
        {"Thing.SetValue data",
         [](const QVariant& v) {
           return QVariantList{0, "note", v};
         },
         "SetValue", "GetValueData"},
        {"Thing.SetValue name",
         [](const QVariant& v) {
           return QVariantList{0, v, "1"};
         },
         "SetValue", "GetValueName"},
        {"Thing.AddValue",
         [](const QVariant& v) {
           return QVariantList{"note", v};
         },
         "AddValue", "GetValueData"},
        {"Thing.InsertValue",
         [](const QVariant& v) {
           return QVariantList{0, "note", v};
         },
         "InsertValue", "GetValueData"},
        {"Thing.AddValue of a frame",
         [](const QVariant& v) {
           return QVariantList{"frame", v};
         },
         "AddValue", "GetValueData"},
    };
    for (const TValueRow& t : valueRows) {
      TRow r;
      r.name = t.name;
      r.kind = K::Text;
      r.keep = kJkl | kMox;
      r.setup = newThing;
      const bool add = std::string(t.member) == "AddValue";
      r.set = [t](TRound& k, int th, const QVariant& v) {
        return k.c.Call(k.Thing(th), t.member, t.args(v));
      };
      r.get = [t, add](TRound& k, int th, int i) {
        return k.First(k.Thing(th), t.getter, {add ? i : 0});
      };
      if (r.name == "Thing.AddValue of a frame") r.typed = NumbersIn(kSix);
      // A refused add leaves the count, a refused change the value.
      if (std::string(t.member) == "SetValue")
        r.state = [](TRound& k, int th, int) { return k.c.Ok(k.Thing(th), "GetValue", {0}); };
      else
        r.state = [](TRound& k, int th, int) { return k.Get(k.Thing(th), "NValues"); };
      rows.push_back(r);
    }
  }

  // ---- lights: 0 for its own fields, new ones for the colours and intensities ----
  rows.push_back(WithDecimals(
      MethodRow("Light.SetXYZ", K::Number, kJkl | kMox, light(0), "SetXYZ", first3, "GetXYZ", {}),
      6));
  rows.push_back(
      WithDecimals(PropertyRow("Light.Range", K::Number, kJkl | kMox, light(0), "Range"), 6));
  rows.push_back(PropertyRow("Light.Layer", K::Integer, kMox, light(0), "Layer"));
  rows.push_back(PropertyRow("Light.Flags", K::Integer, kMox, light(0), "Flags"));
  {
    const auto newLight = [](TRound& k) { return k.AddInt(k.level, "AddLight", {}); };
    TRow r;
    r.name = "Light.SetIntensity";
    r.kind = K::Number;
    r.keep = kJkl | kMox;
    r.decimals = 6;
    r.setup = newLight;
    r.set = [](TRound& k, int l, const QVariant& v) {
      return k.c.Call(k.Light(l), "SetIntensity", {v, 1.0});
    };
    r.get = [](TRound& k, int l, int) { return k.Get(k.Light(l), "Intensity"); };
    rows.push_back(r);
    // Only the project file of a MOTS level keeps the colours: a JK level's, and the JKL, read
    // its lights back white, of their intensity.
    r.name = "Light.SetIntensity of the colour";
    r.single = true;
    r.keep = 0;
    r.motsKeep = kMox;
    r.set = [](TRound& k, int l, const QVariant& v) {
      return k.c.Call(k.Light(l), "SetIntensity", {1.0, v});
    };
    r.get = [](TRound& k, int l, int) { return k.Get(k.Light(l), "RGBIntensity"); };
    rows.push_back(r);
    r.name = "Light.SetRGB";
    r.decimals = 4;
    r.set = [](TRound& k, int l, const QVariant& v) {
      return k.c.Call(k.Light(l), "SetRGB", {v, 0.0, 0.0});
    };
    r.get = [](TRound& k, int l, int) { return k.Get(k.Light(l), "R"); };
    rows.push_back(r);
  }

  // ---- COGs, each of its own ----
  {
    TRow r;
    r.name = "COG.FileName";
    r.kind = K::Text;
    r.keep = kJkl | kMox;
    r.setup = [](TRound& k) { return k.AddInt(k.level, "AddCOG", {"door.cog"}); };
    r.set = [](TRound& k, int g, const QVariant& v) { return k.Set(k.Cog(g), "FileName", v); };
    r.get = [](TRound& k, int g, int) { return k.Get(k.Cog(g), "FileName"); };
    rows.push_back(r);
  }
  rows.push_back(CogValueRow("material", "x.mat", kJkl | kMox));
  rows.push_back(CogValueRow("sound", "door.wav", kJkl | kMox));
  rows.push_back(CogValueRow("int", "5", kJkl | kMox));
  rows.push_back(CogValueRow("flex", "2.5", kJkl | kMox));
  rows.push_back(CogValueRow("sector", "1", kJkl | kMox));
  rows.push_back(CogValueRow("thing", "0", kJkl | kMox));
  rows.push_back(CogValueRow("vector", "(1/2/3)", kJkl | kMox));
  {
    TRow r = CogValueRow("material", "x.mat", kMox);
    r.name = "COG.SetValueName";
    r.exact = true;
    r.set = [](TRound& k, int g, const QVariant& v) {
      return k.c.Call(k.Cog(g), "SetValueName", {0, v});
    };
    r.get = [](TRound& k, int g, int) { return k.First(k.Cog(g), "GetValueName", {0}); };
    rows.push_back(r);
    r.name = "COG.SetValueType";
    r.exact = false;
    r.set = [](TRound& k, int g, const QVariant& v) {
      return k.c.Call(k.Cog(g), "SetValueType", {0, v});
    };
    r.get = [](TRound& k, int g, int) { return k.First(k.Cog(g), "GetValueType", {0}); };
    rows.push_back(r);
  }
  {
    struct TAddRow {
      const char* name;
      std::function<QVariantList(const QVariant&)> args;
      const char* member;
      const char* getter;
      unsigned keep;
      bool exact;
    };
    const TAddRow addRows[] = {
        {"COG.AddValue of a material",
         [](const QVariant& v) {
           return QVariantList{"m", v, "material"};
         },
         "AddValue", "GetValue", kJkl | kMox, true},
        {"COG.AddValue of a sound",
         [](const QVariant& v) {
           return QVariantList{"s", v, "sound"};
         },
         "AddValue", "GetValue", kJkl | kMox, true},
        {"COG.AddValue of a flex",
         [](const QVariant& v) {
           return QVariantList{"f", v, "flex"};
         },
         "AddValue", "GetValue", kJkl | kMox, false},
        {"COG.AddValue of an int",
         [](const QVariant& v) {
           return QVariantList{"n", v, "int"};
         },
         "AddValue", "GetValue", kJkl | kMox, false},
        {"COG.AddValue of a surface",
         [](const QVariant& v) {
           return QVariantList{"w", v, "surface"};
         },
         "AddValue", "GetValue", kJkl | kMox, false},
        {"COG.AddValue of flags",
         [](const QVariant& v) {
           return QVariantList{"g", v, "flags"};
         },
         "AddValue", "GetValue", kJkl | kMox, false},
        {"COG.AddValue of a vector",
         [](const QVariant& v) {
           return QVariantList{"d", v, "vector"};
         },
         "AddValue", "GetValue", kJkl | kMox, false},
        {"COG.InsertValue of an int",
         [](const QVariant& v) {
           return QVariantList{0, "i", v, "int"};
         },
         "InsertValue", "GetValue", kJkl | kMox, false},
        {"COG.AddValue name",
         [](const QVariant& v) {
           return QVariantList{v, "1", "int"};
         },
         "AddValue", "GetValueName", kMox, true},
        {"COG.AddValue type",
         [](const QVariant& v) {
           return QVariantList{"t", "1", v};
         },
         "AddValue", "GetValueType", kMox, false},
        {"COG.InsertValue",
         [](const QVariant& v) {
           return QVariantList{0, "m", v, "material"};
         },
         "InsertValue", "GetValue", kJkl | kMox, true},
    };
    for (const TAddRow& a : addRows) {
      TRow r;
      r.name = a.name;
      r.kind = K::Text;
      r.keep = a.keep;
      r.exact = a.exact;
      r.setup = [](TRound& k) { return k.AddInt(k.level, "AddCOG", {"door.cog"}); };
      const bool insert = std::string(a.member) == "InsertValue";
      r.set = [a](TRound& k, int g, const QVariant& v) {
        return k.c.Call(k.Cog(g), a.member, a.args(v));
      };
      r.get = [a, insert](TRound& k, int g, int i) {
        return k.First(k.Cog(g), a.getter, {insert ? 0 : i});
      };
      r.state = [](TRound& k, int g, int) { return k.Get(k.Cog(g), "NValues"); };
      const std::string name = a.name;
      if (name.ends_with(" int")) r.typed = SameInteger;
      if (name.ends_with(" surface")) r.typed = SameReference;
      if (name.ends_with(" vector")) r.typed = NumbersIn(kThree);
      if (name.ends_with(" flags")) r.typed = SameFlags;
      rows.push_back(r);
    }
  }

  // ---- templates: a template of its own for the description and the box ----
  {
    const auto base = [](const char* name) {
      return [name](TRound& k) { return k.AddInt(k.templates, "AddTemplate", {name, "none", ""}); };
    };
    TRow r;
    r.name = "Templates.SetTemplateDescription";
    r.kind = K::Text;
    r.keep = kTpl;
    r.setup = base("described");
    r.set = [](TRound& k, int t, const QVariant& v) {
      return k.c.Call(k.templates, "SetTemplateDescription", {t, v});
    };
    r.get = [](TRound& k, int t, int) {
      return k.First(k.templates, "GetTemplateDescription", {t});
    };
    rows.push_back(r);
    r = TRow();
    r.name = "Templates.SetTemplateBBox";
    r.kind = K::Number;
    r.keep = kTpl;
    r.decimals = 6;
    r.single = true;
    r.setup = base("boxed");
    r.set = [](TRound& k, int t, const QVariant& v) {
      return k.c.Call(k.templates, "SetTemplateBBox", {t, v, 0.0, 0.0, 1.0, 1.0, 1.0});
    };
    r.get = [](TRound& k, int t, int) { return k.First(k.templates, "GetTemplateBBoxEx", {t, 1}); };
    rows.push_back(r);
    struct TAddRow {
      const char* name;
      std::function<QVariantList(const QVariant&)> args;
      const char* getter;
      bool exact;
    };
    const TAddRow addRows[] = {
        {"Templates.AddTemplate name",
         [](const QVariant& v) {
           return QVariantList{v, "none", ""};
         },
         "GetTemplateName", true},
        {"Templates.AddTemplate parent",
         [](const QVariant& v) {
           return QVariantList{"child", v, ""};
         },
         "GetTemplateParent", true},
        {"Templates.AddTemplate value",
         [](const QVariant& v) {
           return QVariantList{"valued", "none", "note=" + v.toString()};
         },
         "GetTemplateValues", false},
        {"Templates.AddTemplate values",
         [](const QVariant& v) {
           return QVariantList{"listed", "none", v};
         },
         "GetTemplateValues", false},
    };
    for (const TAddRow& a : addRows) {
      r = TRow();
      r.name = a.name;
      r.kind = K::Text;
      r.keep = kTpl;
      r.exact = a.exact;
      r.set = [a](TRound& k, int, const QVariant& v) {
        return k.c.Call(k.templates, "AddTemplate", a.args(v));
      };
      r.get = [a](TRound& k, int, int i) { return k.First(k.templates, a.getter, {i}); };
      r.state = [](TRound& k, int, int) { return k.First(k.templates, "NTemplates"); };
      rows.push_back(r);
    }
  }

  // ---- the view: the map camera and grid, the preview camera ----
  rows.push_back(
      MethodRow("App.SetCamXYZ", K::Number, kMemory, app, "SetCamXYZ", first3, "GetCamXYZ", {}));
  rows.push_back(
      MethodRow("App.SetGridXYZ", K::Number, kMemory, app, "SetGridXYZ", first3, "GetGridXYZ", {}));
  for (const char* axes : {"SetGridAxes", "SetCamAxes"}) {
    for (int at : {0, 4}) {
      TRow r;
      r.name = std::string("App.") + axes + (at ? " second vector" : " first vector");
      r.kind = K::Number;
      r.keep = kMemory;
      r.set = [axes, at](TRound& k, int, const QVariant& v) {
        QVariantList a{1.0, 0.0, 0.0, 0.0, 1.0, 0.0};
        a[at] = v;
        return k.c.Call(k.app, axes, a);
      };
      // The axes as the view holds them: each a finite direction.
      const QString getter = QString(axes).replace("Set", "Get");
      r.get = [getter](TRound& k, int, int) {
        const QVariantList v = k.c.Ok(k.app, getter);
        for (int i = 0; i < 3; ++i) {
          const double x = v.value(3 * i).toDouble(), y = v.value(3 * i + 1).toDouble(),
                       z = v.value(3 * i + 2).toDouble();
          const double length = std::sqrt(x * x + y * y + z * z);
          if (!std::isfinite(length) || length < 0.5) return QVariant(false);
        }
        return QVariant(true);
      };
      r.exact = false;
      r.expect = [](const QVariant&) { return QVariant(true); };
      rows.push_back(r);
    }
  }
  for (const char* member : {"SetPreviewCamXYZ", "SetPreviewCamPY"}) {
    TRow r;
    r.name = std::string("App.") + member;
    r.kind = K::Number;
    r.keep = kMemory;
    const bool xyz = std::string(member) == "SetPreviewCamXYZ";
    r.set = [member, xyz](TRound& k, int, const QVariant& v) {
      return k.c.Call(k.app, member, xyz ? QVariantList{v, 0.0, 0.0} : QVariantList{v, 0.0});
    };
    r.get = [xyz](TRound& k, int, int) {
      return k.First(k.app, "GetPreviewCamParam", {xyz ? 1 : 4});
    };
    rows.push_back(r);
  }
  return rows;
}

// The texts a plug-in may send for a name or a value: the characters the files give a meaning,
// blanks, a character of Latin-1 beyond ASCII and one outside it, numbers as text, and each
// length the files hold and one past it.
QVariantList Texts() {
  QVariantList t{"",
                 "#",
                 "a#b",
                 "-",
                 " ",
                 "a b",
                 "\"",
                 "a\"b",
                 QString::fromUtf8("é.x"),
                 QString::fromUtf8("€.x"),
                 "x=y",
                 "x:y",
                 "a\nb",
                 "a\tb",
                 "1e300",
                 "1e400",
                 "nan",
                 "1.7976931348623157e308",
                 "1e-300",
                 "4294967296",
                 "-1",
                 "0",
                 "7",
                 "abc",
                 "0.5"};
  for (int n : {MaxSectorSoundLength, MaxNameLength, MaxValueLength})
    for (int k : {n, n + 1})
      t.append(QString(k, 'a'));
  // Typed values at their types' edges: the integers of 32 bits, vectors and frames.
  for (const char* typed : {"2147483647", "2147483648", "4294967295", "-2147483648", "-2147483649",
                            "(1/2/3)", "(-1.5/0/2e3)", "(a/b/c)", "(1,2,3)", "1/2/3", "(1/2/1e39)",
                            "0x100000000", "0xFFFFFFFF", "ff", "(1/2/3:0/90/0)", "(1/2/3:0/90)"})
    t.append(typed);
  // Every word the files give a meaning, in each case, and names at random.
  for (const std::string& w : moxtest::FormatWordTexts())
    t.append(QString::fromStdString(w));
  for (const std::string& w : moxtest::RandomNames(4, 68))
    t.append(QString::fromStdString(w));
  return t;
}

QVariantList Numbers() {
  return {std::nan(""), HUGE_VAL,
          -HUGE_VAL,    1e300,
          -1e300,       DBL_MAX,
          -DBL_MAX,     MaxWritableNumber,
          1e39,         double(FLT_MAX),
          1e-300,       -1e-300,
          0.0,          0.5,
          -2.25,        123456.789};
}

QVariantList Integers() {
  return {0, 1, -1, 2, 0x1000, INT_MIN, INT_MAX};
}

std::string Show(const QVariant& v) {
  if (v.metaType().id() == QMetaType::Double)
    return QString::number(v.toDouble(), 'g', 17).toStdString();
  if (v.metaType().id() == QMetaType::QString) {
    const QString s = v.toString();
    return "\"" +
           (s.size() > 20 ? s.left(10) + "..(" + QString::number(s.size()) + ")" : s)
               .toHtmlEscaped()
               .replace("\n", "\\n")
               .replace("\t", "\\t")
               .toStdString() +
           "\"";
  }
  return v.toString().toStdString();
}

QString AsciiUpper(QString s) {
  for (QChar& c : s)
    if (c >= 'a' && c <= 'z') c = QChar(c.unicode() - 32);
  return s;
}

// Whether a value read back is the one expected, within what the file keeps.
bool Same(const TRow& r, const QVariant& got, const QVariant& want, bool jkl) {
  switch (r.kind) {
  case TKind::Text:
    if (got.metaType().id() != QMetaType::QString) return got == want;
    return jkl ? AsciiUpper(got.toString()) == AsciiUpper(want.toString())
               : got.toString() == want.toString();
  case TKind::Integer:
    return (got.toInt() & r.mask) == (want.toInt() & r.mask);
  case TKind::Number: {
    if (got.metaType().id() == QMetaType::Bool) return got == want;
    const double a = got.toDouble(), b = want.toDouble();
    if (r.decimals < 0) return a == b || (std::isnan(a) && std::isnan(b));
    const double tolerance =
        0.5000001 * std::pow(10.0, -r.decimals) + std::fabs(b) * (r.single ? 1e-6 : 1e-14);
    return std::fabs(a - b) <= tolerance;
  }
  }
  return false;
}

// The value a field reads right after it took v.
QVariant Expected(const TRow& r, const QVariant& v) {
  if (r.expect) return r.expect(v);
  if (r.kind == TKind::Number && r.single) return double(float(v.toDouble()));
  return v;
}

struct TTaken {
  const TRow* row;
  int item, index;
  QVariant value; // as read right after it was set
};

class AutomationValuesTest : public AutomationBusTest {
protected:
  void SetUp() override {
    AutomationBusTest::SetUp();
    cwd = fs::current_path();
    ResetTemplateLib();
  }
  void TearDown() override {
    fs::current_path(cwd);
    ResetTemplateLib();
    AutomationBusTest::TearDown();
  }
  fs::path cwd;
};

TEST_F(AutomationValuesTest, EverySetterRefusesOrKeepsEveryValue) {
  const moxtest::TempDir tmp;
  const std::vector<TRow> rows = Rows();
  const QString dir = QString::fromStdString(tmp.Path());
  int taken = 0, refused = 0;
  RunClient([&](TBusClient& c) {
    TRound k(c);
    const bool preview = c.Get(k.app, "IsPreviewActive").toBool();
    const QString shipped = QString::fromStdString(
        (fs::path(MOX_TEST_DATA).parent_path().parent_path() / "MoxData" / "master.tpl").string());
    // The level every round starts from, in JK and in MOTS.
    const QString jkBase = dir + "/base.mox";
    c.Ok(k.app, "SaveMOX", {jkBase});
    for (const bool mots : {false, true}) {
      QString base = jkBase;
      if (mots) {
        base = dir + "/base-mots.mox";
        std::string text = moxtest::ReadBytes(jkBase.toStdString());
        text.replace(text.find("\r\n"), 2, "\r\n\r\nSEC: MOTS\r\nEND\r\n");
        moxtest::WriteBytes(base.toStdString(), text);
      }
      for (const auto& [kind, values] :
           {std::pair{TKind::Text, Texts()}, std::pair{TKind::Number, Numbers()},
            std::pair{TKind::Integer, Integers()}}) {
        // The files differ between the games in what they keep of the numbers (colours).
        if (mots && kind != TKind::Number) continue;
        for (const QVariant& v : values) {
          const std::string round = (mots ? "MOTS " : "JK ") + Show(v);
          c.Ok(k.app, "OpenLevel", {base});
          k.Reset();
          c.Ok(k.templates, "LoadTemplates", {shipped});
          std::vector<TTaken> kept;
          for (const TRow& r : rows) {
            if (r.kind != kind) continue;
            const int item = r.setup ? r.setup(k) : -1;
            const TGet& state = r.state ? r.state : r.get;
            const QVariant before = state(k, item, -1);
            const QDBusMessage reply = r.set(k, item, v);
            const QVariant answer = reply.arguments().value(0);
            const bool error = reply.type() == QDBusMessage::ErrorMessage;
            if (error && reply.errorName() != "MOX.Error")
              ADD_FAILURE() << round << " " << r.name << ": " << reply.errorName().toStdString()
                            << " " << reply.errorMessage().toStdString();
            // A COG value that does not parse answers false; a template of no name -1.
            const bool no =
                !error && ((r.name.starts_with("COG.SetValue of") && answer == QVariant(false)) ||
                           (r.name.starts_with("Templates.AddTemplate") && answer == QVariant(-1)));
            if (error || no) {
              ++refused;
              EXPECT_EQ(state(k, item, -1), before) << round << " " << r.name << " changed";
              continue;
            }
            ++taken;
            const int index = answer.metaType().id() == QMetaType::Int ? answer.toInt() : -1;
            const QVariant now = r.get(k, item, index);
            if (r.typed) {
              EXPECT_TRUE(r.typed(v, now))
                  << round << " " << r.name << ": reads " << Show(now) << " at once";
            }
            if (r.exact || r.expect) {
              QVariant want = Expected(r, v);
              // Without a live preview its camera reads 0.
              if (r.name.starts_with("App.SetPreviewCam") && !preview) want = 0.0;
              EXPECT_TRUE(Same(r, now, want, false))
                  << round << " " << r.name << ": reads " << Show(now) << " at once";
            }
            kept.push_back({&r, item, index, now});
          }
          // Every value taken is written, and each file reads it back.
          const QString jkl = dir + "/round.jkl", mox = dir + "/round.mox",
                        tpl = dir + "/round.tpl";
          const auto saved = [&](const char* member, const QString& path, const QString& target) {
            const QDBusMessage reply = c.Call(path, member, {target});
            EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage)
                << round << ": " << member << " " << reply.errorMessage().toStdString();
            return reply.type() == QDBusMessage::ReplyMessage;
          };
          const bool savedAll = saved("SaveJKL", k.app, jkl) && saved("SaveMOX", k.app, mox) &&
                                saved("SaveTemplates", k.templates, tpl);
          if (!savedAll) continue;
          const std::string written = moxtest::ReadBytes(jkl.toStdString());
          EXPECT_EQ(moxtest::GameJklFault(written, mots), "") << round;
          // The template a thing names, which the library holds, is defined in the JKL.
          const QString named = k.Get(k.Thing(0), "Template").toString();
          if (k.First(k.templates, "FindTemplate", {named}).toInt() >= 0) {
            const std::vector<std::string> defined = moxtest::GameJklTemplates(written);
            EXPECT_NE(std::find(defined.begin(), defined.end(),
                                moxtest::GameUpper(named.toLatin1().toStdString())),
                      defined.end())
                << round << ": the JKL does not define the template " << Show(named);
          }
          for (const auto& [file, path] :
               {std::pair{kMox, mox}, std::pair{kJkl, jkl}, std::pair{kTpl, tpl}}) {
            if (file == kTpl)
              c.Ok(k.templates, "LoadTemplates", {path});
            else
              c.Ok(k.app, "OpenLevel", {path});
            k.Reset();
            for (const TTaken& t : kept) {
              const unsigned keep = t.row->keep | (mots ? t.row->motsKeep : 0u);
              if (!(keep & file)) continue;
              const QVariant got = t.row->get(k, t.item, t.index);
              // The open level's own definition of a template (from the JKL, which gives its
              // names in another case) stands in place of the template file's of that name.
              const bool anyCase =
                  file == kJkl ||
                  (file == kTpl && t.row->name.starts_with("Templates.AddTemplate"));
              EXPECT_TRUE(Same(*t.row, got, t.value, anyCase))
                  << round << " " << t.row->name << ": "
                  << (file == kJkl   ? "the JKL"
                      : file == kMox ? "the project file"
                                     : "the template file")
                  << " gives " << Show(got) << " for " << Show(t.value);
            }
          }
        }
      }
    }
  });
  ServeUntilNoClients();
  // Both roads were taken.
  EXPECT_GT(taken, 500);
  EXPECT_GT(refused, 500);
}

// The JKL lists the sounds a COG's values name, one to a line: a value that its list would take
// as a word of the format ("end", "SECTION:...") is no sound, added, set or made one by its
// type, and the level stays one Save JKL writes.
TEST_F(AutomationValuesTest, ACogsSoundIsNoWordOfTheJklsList) {
  const moxtest::TempDir tmp;
  RunClient([&](TBusClient& c) {
    TRound k(c);
    const int cog = k.AddInt(k.level, "AddCOG", {"door.cog"});
    const QString g = k.Cog(cog);
    QString text;
    EXPECT_EQ(c.Fails(g, "AddValue", {"s", "End", "sound"}, &text), "MOX.Error");
    EXPECT_EQ(text.toStdString(),
              "Not a valid name: \"End\" is the word \"end\", which ends a list in the JKL");
    EXPECT_EQ(c.Fails(g, "InsertValue", {0, "s", "SECTION:x", "sound"}, &text), "MOX.Error");
    EXPECT_EQ(text.toStdString(), "Not a valid name: \"SECTION:x\" begins with \"SECTION:\", "
                                  "which starts a section of the JKL");
    EXPECT_EQ(k.Get(g, "NValues").toInt(), 0);
    k.c.Ok(g, "AddValue", {"s", "door.wav", "sound"});
    EXPECT_EQ(k.First(g, "SetValue", {0, "END"}), QVariant(false));
    k.c.Ok(g, "AddValue", {"m", "end", "material"});
    EXPECT_EQ(c.Fails(g, "SetValueType", {1, "sound"}, &text), "MOX.Error");
    EXPECT_EQ(text.toStdString(),
              "Not a valid value: \"end\" is the word \"end\", which ends a list in the JKL");
    EXPECT_EQ(k.First(g, "GetValueType", {1}).toString(), "material");
    EXPECT_EQ(k.First(g, "GetValue", {0}).toString(), "door.wav");
    const QString jkl = QString::fromStdString(tmp / "sounds.jkl");
    c.Ok(k.app, "SaveJKL", {jkl});
    EXPECT_EQ(moxtest::GameJklFault(moxtest::ReadBytes(jkl.toStdString()), false), "");
  });
  ServeUntilNoClients();
}

} // namespace
} // namespace mox::test

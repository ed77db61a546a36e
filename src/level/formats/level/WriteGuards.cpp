#include "level/formats/level/WriteGuards.h"

#include "level/base/Exceptions.h"
#include "level/base/TextUtils.h"
#include "level/model/Level.h"

#include <cmath>
#include <initializer_list>
#include <utility>

namespace mox {

namespace {

bool IsControl(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u < 0x20 || u == 0x7F;
}

// The reasons as the public checks give them, or null when the field can be written.
const char* WordFaultText(std::string_view text) {
  for (char c : text) {
    if (IsBlank(c)) return "holds a blank";
    if (IsControl(c)) return "holds a control character";
  }
  return nullptr;
}
const char* LineFaultText(std::string_view text) {
  for (char c : text)
    if (IsControl(c) && c != '\t') return "holds a control character";
  return nullptr;
}
constexpr const char* kNotFinite = "is not a finite number";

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

// The checks of one item, named by a kind and its number (none when negative) and, for a part of it
// (a sector's vertex or surface), the part's kind and number: the first field that the file cannot
// hold raises. The name is made only then, since the checks run over every item of a level.
class TItemCheck {
public:
  TItemCheck(const char* kind, int n, TLevelFileKind file, const char* part = nullptr, int k = 0)
      : kind_(kind), part_(part), n_(n), k_(k), file_(file) {}

  void Number(std::string_view field, double value) const {
    if (!std::isfinite(value)) Refuse(std::string(field) + " " + kNotFinite);
  }
  void Numbers(std::string_view field, std::initializer_list<double> values) const {
    for (double v : values)
      Number(field, v);
  }
  // A name: one word that the readers take whole.
  void Word(std::string_view field, std::string_view text) const {
    std::string length;
    if (const char* fault = NameFaultText(text, length))
      Refuse(std::string(field) + " " + QuotedText(text) + " " + fault);
  }
  void Line(std::string_view field, std::string_view text) const {
    if (const char* fault = LineFaultText(text))
      Refuse(std::string(field) + " " + QuotedText(text) + " " + fault);
  }
  // A value of a thing or a COG, as the file writes it: its name (a thing's, written before
  // its "=") and its text.
  void Value(int i, const TValue& v, bool withName) const {
    const auto field = [&] { return Format("value %d (%s)", i, v.Name); };
    if (withName) {
      std::string length;
      if (NameFaultText(v.Name, length)) Word(field() + " name", v.Name);
    }
    if (v.vtype == vtFloat && !std::isfinite(v.Double)) Number(field(), v.Double);
    const std::string text = v.AsString();
    if (const std::string fault = ValueTextFault(v.vtype, text); !fault.empty())
      Refuse(field() + " " + QuotedText(text) + " " + fault);
  }

private:
  [[noreturn]] void Refuse(const std::string& what) const {
    std::string item = n_ < 0 ? std::string(kind_) : std::string(kind_) + " " + std::to_string(n_);
    if (part_) item += std::string(" ") + part_ + " " + std::to_string(k_);
    throw EMoxError(item + ": " + what + FileNotWritten(file_));
  }

  const char* kind_;
  const char* part_;
  int n_, k_;
  TLevelFileKind file_;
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

std::string SetValueFault(uint8_t vtype, std::string_view text) {
  if (std::string fault = LengthFault(text, MaxValueLength); !fault.empty()) return fault;
  return ValueTextFault(vtype, text);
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

std::string LayerNameFault(std::string_view text) {
  if (const char* fault = LineFaultText(text)) return fault;
  return LengthFault(text, MaxNameLength);
}

void CheckLineLength(std::string_view item, size_t length, TLevelFileKind kind) {
  const int max = kind == TLevelFileKind::Jkl ? MaxJklLineLength : MaxMoxLineLength;
  if (length <= static_cast<size_t>(max)) return;
  throw EMoxError(std::string(item) + ": its line is longer than " + std::to_string(max) +
                  " characters" + FileNotWritten(kind));
}

std::string NumberFault(double value) {
  return std::isfinite(value) ? std::string() : kNotFinite;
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

void CheckSectorWritable(const TJKSector& sector, int index, TLevelFileKind kind) {
  const bool mox = kind == TLevelFileKind::Mox;
  const TItemCheck s("Sector", index, kind);
  s.Word("ColorMap", sector.ColorMap);
  s.Word("Sound", sector.Sound);
  s.Number("Ambient", sector.Ambient);
  s.Number("ExtraLight", sector.ExtraLight);
  s.Numbers("Tint", {sector.Tint.R, sector.Tint.G, sector.Tint.B});
  s.Number("Volume", sector.Volume);
  // x - x is 0 for a finite x and NaN for any other: one sum over a list tells whether it holds
  // a number that is not finite, and only then are its values looked at one by one.
  double probe = 0.0;
  for (const TJKVertex* v : sector.vertices)
    probe += (v->x - v->x) + (v->y - v->y) + (v->z - v->z);
  if (probe != 0.0) {
    for (int i = 0; i < sector.vertices.Count(); ++i) {
      const TJKVertex* v = sector.vertices.GetItem(i);
      TItemCheck("Sector", index, kind, "vertex", i).Numbers("X, Y, Z", {v->x, v->y, v->z});
    }
  }
  const bool colours = mox || !sector.level || sector.level->MotsFormat;
  for (int i = 0; i < sector.surfaces.Count(); ++i) {
    const TJKSurface* f = sector.surfaces.GetItem(i);
    const TItemCheck c("Sector", index, kind, "surface", i);
    c.Word("Material", f->Material);
    probe = f->ExtraLight - f->ExtraLight;
    if (mox) probe += (f->UScale - f->UScale) + (f->VScale - f->VScale);
    for (const TTXVertex* t : *f->TXVertices) {
      probe += (t->u - t->u) + (t->v - t->v) + (t->Intensity - t->Intensity);
      if (colours) probe += (t->R - t->R) + (t->G - t->G) + (t->B - t->B);
    }
    if (probe == 0.0) continue;
    c.Number("ExtraLight", f->ExtraLight);
    if (mox) c.Numbers("UScale, VScale", {f->UScale, f->VScale});
    for (const TTXVertex* t : *f->TXVertices) {
      c.Numbers("U, V", {t->u, t->v});
      c.Number("corner light", t->Intensity);
      if (colours) c.Numbers("corner colour", {t->R, t->G, t->B});
    }
  }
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
  h.Word("MasterCMP", l.MasterCMP);
  if (mox) {
    h.Number("PPU", l.PPU);
    h.Line("layer visibility", l.LVIS);
    for (int i = 0; i < l.Layers.Count(); ++i)
      TItemCheck("Layer", i, kind).Line("name", l.Layers[i]);
  }
  for (int i = 0; i < l.Things.Count(); ++i) {
    const TThing* t = l.Things.GetItem(i);
    const TItemCheck c("Thing", i, kind);
    c.Word("Template", t->Template);
    c.Numbers("X, Y, Z", {t->X, t->Y, t->Z});
    c.Numbers("PCH, YAW, ROL", {t->PCH, t->YAW, t->ROL});
    for (int k = 0; k < t->vals.Count(); ++k)
      c.Value(k, *t->vals.GetItem(k), true);
  }
  for (int i = 0; i < l.Cogs.Count(); ++i) {
    const TCOG* g = l.Cogs.GetItem(i);
    const TItemCheck c("COG", i, kind);
    c.Word("FileName", g->FileName);
    for (int k = 0; k < g->vals.Count(); ++k)
      c.Value(k, *g->vals.GetItem(k), mox);
  }
  for (int i = 0; i < l.Lights.Count(); ++i) {
    const TMoxLight* lt = l.Lights.GetItem(i);
    const TItemCheck c("Light", i, kind);
    c.Numbers("X, Y, Z", {lt->X, lt->Y, lt->Z});
    c.Numbers("Intensity, Range", {lt->Intensity, lt->Range});
    if (mox)
      c.Numbers("RGB, RGBIntensity, RGBRange",
                {lt->R, lt->G, lt->B, lt->RGBIntensity, lt->RGBRange});
  }
}

} // namespace mox

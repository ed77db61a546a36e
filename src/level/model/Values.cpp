#include "level/model/Values.h"

#include "level/base/FloatText.h"
#include "level/base/Messages.h"
#include "level/base/TextUtils.h"

#include <algorithm>

namespace mox {

namespace {

struct TKeyword {
  const char* word;
  uint8_t code;
};

// COG type words in alphabetical order, so the first word of a code is its name.
constexpr TKeyword kCOGTypes[] = {
    {"ai", ctAI},
    {"cog", ctCog},
    {"flex", ctFloat},
    {"float", ctFloat},
    {"int", ctInt},
    {"keyframe", ctKeyframe},
    {"material", ctMaterial},
    {"message", ctMessage},
    {"model", ctModel},
    {"sector", ctSector},
    {"sound", ctSound},
    {"surface", ctSurface},
    {"template", ctTemplate},
    {"thing", ctThing},
    {"vector", ctVector},
};

// "flags" is no COG type, but a plug-in that adds a value as flags gets a hexadecimal integer of
// 32 bits, which the game's flags are.
constexpr TKeyword kCOGValueTypes[] = {
    {"flags", vtFlags},       {"ai", vtString},        {"cog", vtInteger},
    {"flex", vtFloat},        {"float", vtFloat},      {"int", vtInteger},
    {"keyframe", vtString},   {"material", vtString},  {"message", vtString},
    {"model", vtString},      {"sector", vtReference}, {"sound", vtString},
    {"surface", vtReference}, {"template", vtString},  {"thing", vtReference},
    {"vector", vtVector},
};

constexpr TKeyword kTplTypes[] = {
    {"aiclass", ptAIClass},      {"cog", ptCog},
    {"creatething", ptTemplate}, {"debris", ptTemplate},
    {"explode", ptTemplate},     {"fleshhit", ptTemplate},
    {"frame", ptFrame},          {"material", ptMaterial},
    {"model3d", ptModel3D},      {"particle", ptParticle},
    {"puppet", ptPuppet},        {"soundclass", ptSoundClass},
    {"sprite", ptSprite},        {"trailthing", ptTemplate},
    {"weapon", ptTemplate},      {"weapon2", ptTemplate},
};

template <std::size_t N>
bool Lookup(const TKeyword (&table)[N], std::string_view word, uint8_t& code) {
  for (const TKeyword& k : table) {
    if (SameText(k.word, word)) {
      code = k.code;
      return true;
    }
  }
  return false;
}

bool IsCOGReference(uint8_t cogtype) {
  return cogtype == ctSector || cogtype == ctSurface || cogtype == ctThing;
}

} // namespace

uint8_t GetCOGType(std::string_view word) {
  uint8_t code = ctUnknown;
  Lookup(kCOGTypes, word, code);
  return code;
}

std::string GetCOGTypeName(int code) {
  for (const TKeyword& k : kCOGTypes)
    if (k.code == code) return k.word;
  return "unknown";
}

uint8_t GetCOGValueType(std::string_view word) {
  uint8_t code = vtOther;
  Lookup(kCOGValueTypes, word, code);
  return code;
}

uint8_t GetTplType(std::string_view name) {
  uint8_t code = ptNone;
  Lookup(kTplTypes, name, code);
  return code;
}

uint8_t GetTplValueType(std::string_view name) {
  return SameText(name, "frame") ? vtFrame : vtString;
}

// ---- TValue

std::string TValue::AsString() const {
  switch (vtype) {
  case vtInteger:
  case vtReference:
    return std::to_string(Int);
  case vtFloat:
    return GeneralText(Double, 15);
  case vtFlags:
    return SPrintF("0x%x", Int);
  case vtString:
  case vtVector:
  case vtFrame:
  case vtOther:
    return String;
  default:
    return {};
  }
}

bool TValue::Val(std::string_view text) {
  switch (vtype) {
  case vtInteger:
  case vtReference: {
    uint32_t d = 0;
    if (!ValDword(text, d)) return false;
    Int = static_cast<int32_t>(d);
    return true;
  }
  case vtFloat: {
    double d = 0.0;
    if (!ValDouble(text, d)) return false;
    Double = d;
    return true;
  }
  case vtFlags: {
    int32_t i = 0;
    if (!ValHex(text, i)) return false;
    Int = i;
    return true;
  }
  case vtString:
  case vtVector:
  case vtFrame:
  case vtOther:
    String = std::string(text);
    return true;
  default:
    return false;
  }
}

void TValue::Assign(const TValue& src) {
  Name = src.Name;
  vtype = src.vtype;
  Int = src.Int;
  Double = src.Double;
  String = src.String;
}

// ---- TCOGValue (the parts that need no level; the references are in COGValueRefs.cpp)

bool TCOGValue::IsReference() const {
  return IsCOGReference(cogtype);
}

TJKSector* TCOGValue::ObjSector() const {
  return cogtype == ctSector ? static_cast<TJKSector*>(obj) : nullptr;
}
TJKSurface* TCOGValue::ObjSurface() const {
  return cogtype == ctSurface ? static_cast<TJKSurface*>(obj) : nullptr;
}
TThing* TCOGValue::ObjThing() const {
  return cogtype == ctThing ? static_cast<TThing*>(obj) : nullptr;
}

bool TCOGValue::Val(std::string_view text) {
  if (!IsReference()) {
    if (!TValue::Val(text)) return false;
    asRead = false;
    return true;
  }
  uint32_t d = 0;
  if (!ValDword(text, d)) {
    // A reference that is not a number refers to nothing (never to object 0).
    Int = -1;
    obj = nullptr;
    return false;
  }
  Int = static_cast<int32_t>(d);
  asRead = false;
  return true;
}

bool TCOGValue::ValAsRead(std::string_view text) {
  // A reference's number is printed back before it is resolved, as Resolve will look it up.
  if (Val(text) && (IsReference() ? std::to_string(Int) : TValue::AsString()) == text) return true;
  String = std::string(text);
  obj = nullptr;
  asRead = true;
  return false;
}

void TCOGValue::Assign(const TCOGValue& src) {
  Name = src.Name;
  cogtype = src.cogtype;
  vtype = src.vtype;
  local = src.local;
}

// ---- TTplValue

void TTplValue::Assign(const TTplValue& src) {
  TValue::Assign(src);
  tpltype = src.tpltype;
}

void TTplValue::GetFrame(double& x, double& y, double& z, double& pch, double& yaw,
                         double& rol) const {
  x = y = z = pch = yaw = rol = 0.0;
  std::string s = String;
  std::replace_if(
      s.begin(), s.end(), [](char c) { return c == '(' || c == ')' || c == '/' || c == ':'; }, ' ');
  SScanF(s, "%f %f %f %f %f %f", x, y, z, pch, yaw, rol);
}

void TTplValue::SetFrame(double x, double y, double z, double pch, double yaw, double rol) {
  if (!SameText(Name, "frame")) return;
  String = SPrintF("(%.6f/%.6f/%.6f:%.6f/%.6f/%.6f)", x, y, z, pch, yaw, rol);
}

// ---- Parsers

std::unique_ptr<TCOGValue> ParseCOGSymbolLine(std::string_view line) {
  std::string type;
  int pos = GetWordFrom(line, 1, type);
  if (type.empty()) return nullptr;
  auto v = std::make_unique<TCOGValue>();
  v->vtype = GetCOGValueType(type);
  v->cogtype = GetCOGType(type);
  std::string word;
  pos = GetWordFrom(line, pos, word);
  const auto eq = word.find('=');
  if (eq == std::string::npos) {
    v->Name = word;
  } else {
    v->Name = word.substr(0, eq);
    const std::string_view text = std::string_view(word).substr(eq + 1);
    v->Val(text);
    // A cog symbol's value is a number, while its default names a script file: the text is
    // kept so that the script it names can be followed.
    if (v->cogtype == ctCog) v->String = std::string(text);
  }
  for (;;) {
    pos = GetWordFrom(line, pos, word);
    if (word.empty()) break;
    if (SameText(word, "local")) v->local = true;
  }
  return v;
}

bool ParseCOGNameTypeValue(std::string_view text, TCOGValue& v) {
  const auto eq = text.find('=');
  const auto colon = text.find(':');
  std::string_view head = text.substr(0, eq);
  std::string_view type;
  if (colon != std::string_view::npos && colon < eq) {
    type = head.substr(colon + 1);
    head = head.substr(0, colon);
  }
  v.Name = std::string(head);
  v.cogtype = GetCOGType(type);
  v.vtype = GetCOGValueType(type);
  const std::string_view data =
      eq == std::string_view::npos ? std::string_view() : text.substr(eq + 1);
  return v.ValAsRead(data);
}

std::unique_ptr<TTplValue> ParseTplValue(std::string_view text) {
  auto v = std::make_unique<TTplValue>();
  const auto eq = text.find('=');
  v->Name = std::string(text.substr(0, eq));
  if (eq != std::string_view::npos) v->String = std::string(text.substr(eq + 1));
  v->vtype = GetTplValueType(v->Name);
  v->tpltype = GetTplType(v->Name);
  return v;
}

// ---- Vector and frame texts

namespace {

// The numbers of "(" n sep n sep ... n ")", one separator between each two, the separators in
// their order. At least `least` numbers are given; the ones after them are left out together
// with their separators and read as 0.
bool ScanNumberText(std::string_view text, std::string_view separators, size_t least, double* n) {
  if (text.size() < 2 || text.front() != '(' || text.back() != ')') return false;
  std::string_view rest = text.substr(1, text.size() - 2);
  for (size_t k = 0; k <= separators.size(); ++k)
    n[k] = 0.0;
  for (size_t k = 0; k <= separators.size(); ++k) {
    size_t end = k == separators.size() ? rest.size() : rest.find(separators[k]);
    // The last number given ends the text.
    const bool last = end == std::string_view::npos || k == separators.size();
    if (last) {
      if (k + 1 < least) return false;
      end = rest.size();
    }
    const std::string_view number = rest.substr(0, end);
    // An empty text converts to 0, which no number is written as.
    if (number.empty() || !ValDouble(number, n[k])) return false;
    if (last) return true;
    rest.remove_prefix(end + 1);
  }
  return false;
}

} // namespace

bool ScanVectorText(std::string_view text, double (&n)[3]) {
  return ScanNumberText(text, "//", 3, n);
}

bool ScanFrameText(std::string_view text, double (&n)[6]) {
  return ScanNumberText(text, "//://", 1, n);
}

} // namespace mox

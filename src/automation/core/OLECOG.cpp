#include "automation/core/OLECOG.h"

#include "automation/core/ClientValues.h"
#include "editor/main/MoxMain.h"
#include "level/base/Exceptions.h"
#include "level/formats/level/WriteGuards.h"
#include "level/model/Level.h"

namespace mox {

namespace {

// A value's data, put back when a change of it is refused.
struct TValueData {
  explicit TValueData(const TCOGValue& v)
      : Int(v.Int), Double(v.Double), String(v.String), cogtype(v.cogtype), obj(v.obj),
        asRead(v.asRead) {}
  void Restore(TCOGValue& v) const {
    v.Int = Int;
    v.Double = Double;
    v.String = String;
    v.cogtype = cogtype;
    v.obj = obj;
    v.asRead = asRead;
  }
  int32_t Int;
  double Double;
  std::string String;
  uint8_t cogtype;
  void* obj;
  bool asRead;
};

// The characters a value adds to the COG's JKL line: a blank and its text, none when empty.
long ValueLength(const TCOGValue& v) {
  const size_t n = v.AsString().size();
  return n ? static_cast<long>(n + 1) : 0;
}

// The fault of a COG whose JKL line would be `extra` characters longer than it is now and longer
// than the game reads, or empty.
std::string LineFault(const TCOG& c, int index, long extra) {
  const long length = static_cast<long>(JklCogLine(c, index).size()) + extra;
  if (length <= MaxJklLineLength) return {};
  return Format("the COG's line in the JKL would be %d characters long, longer than the %d the "
                "game reads",
                static_cast<int>(length), MaxJklLineLength);
}

void CheckLine(const TCOG& c, int index, long extra) {
  if (const std::string fault = LineFault(c, index, extra); !fault.empty())
    throw EMoxError("Not a valid value: " + fault);
}

// The object of a sector, surface or thing value given by its number as the level files write
// it (a surface's level-wide number); none for -1. False when the number names nothing.
bool ResolveNumber(TCOGValue& v, const TJKLevel& level) {
  if (v.Int == -1) {
    v.obj = nullptr;
    return true;
  }
  void* obj = nullptr;
  switch (v.cogtype) {
  case ctSector:
    obj = level.GetSectorN(v.Int);
    break;
  case ctSurface:
    obj = level.GetSurfaceN(v.Int);
    break;
  case ctThing:
    obj = level.GetThingN(v.Int);
    break;
  default:
    break;
  }
  v.obj = obj;
  return obj != nullptr;
}

} // namespace

TOLECOG::TOLECOG(TOLELevel& level, TCOG* cog)
    : TOLEItem(level, KeyOf(*cog)), serial_(cog->Serial), cog_(cog), hint_(-1) {}

TCOG& TOLECOG::Cog() {
  CheckAlive();
  cog_ = nullptr;
  if (!Level) Gone();
  const auto& cogs = Level->Cogs.Items();
  if (FindByKey(
          cogs, [](const TCOG* c) { return c->Serial; }, serial_, hint_) < 0)
    Gone();
  cog_ = cogs[static_cast<std::size_t>(hint_)];
  return *cog_;
}

TCOGValue& TOLECOG::Value(int i) {
  return *Cog().vals[i];
}

void TOLECOG::Update() {
  Cog();
  if (MoxMain) MoxMain->Parts.UpdateCog(hint_);
}

std::string TOLECOG::GetValue(int i) {
  return Value(i).AsString();
}

bool TOLECOG::SetValue(int i, const std::string& text) {
  TCOGValue& v = Value(i);
  // The text a level file gave the value, set back as GetValue gave it, keeps it as it was read.
  if (v.asRead && text == v.String) return true;
  // A text the level's files cannot hold as the value is refused as one that does not parse; a
  // reference is read as numbers (a surface's as two words), which they always hold.
  if (!v.IsReference() && !CogValueFault(v.cogtype, v.vtype, text).empty()) return false;
  const TValueData old(v);
  const long before = ValueLength(v);
  const std::string valuesBefore = CogValuesFault(*cog_);
  if (!v.MoxVal(text)) return false;
  // So is a text that would make the COG's line longer than the game reads, or that would be
  // written after an empty value, whose place it would take.
  if (!LineFault(*cog_, hint_, ValueLength(v) - before).empty() ||
      !NewCogValuesFault(*cog_, valuesBefore).empty()) {
    old.Restore(v);
    return false;
  }
  return true;
}

std::string TOLECOG::GetValueName(int i) {
  return Value(i).Name;
}

std::string TOLECOG::GetValueType(int i) {
  return GetCOGTypeName(Value(i).cogtype);
}

void TOLECOG::SetValueType(int i, const std::string& keyword) {
  TCOGValue& v = Value(i);
  const uint8_t type = GetCOGType(keyword);
  // A text the JKL's lists would take as one of their words is no value of the new type.
  if (const std::string fault = CogValueWordFault(type, v.AsString()); !fault.empty())
    throw EMoxError("Not a valid value: " + QuotedText(v.AsString()) + " " + fault);
  const TValueData old(v);
  const long before = ValueLength(v);
  const std::string valuesBefore = CogValuesFault(*cog_);
  // The referred object is read as the kind the COG type names: a reference kept across a change
  // of kind would be read as an object of another class.
  if (type != v.cogtype) v.obj = nullptr;
  v.cogtype = type;
  std::string fault = LineFault(*cog_, hint_, ValueLength(v) - before);
  if (fault.empty()) fault = NewCogValuesFault(*cog_, valuesBefore);
  if (!fault.empty()) {
    old.Restore(v);
    throw EMoxError("Not a valid value: " + fault);
  }
}

void TOLECOG::SetValueName(int i, const std::string& name) {
  TCOGValue& v = Value(i);
  CheckText(TTextField::CogValueName, name);
  v.Name = name;
}

int TOLECOG::AddValue(const std::string& name, const std::string& value, const std::string& type) {
  TCOG& c = Cog();
  InsertValue(c.vals.Count(), name, value, type);
  return c.vals.Count() - 1;
}

void TOLECOG::InsertValue(int i, const std::string& name, const std::string& value,
                          const std::string& type) {
  TCOG& c = Cog();
  if (i < 0 || i > c.vals.Count()) RaiseListError("Value Index is out of bounds: %d", i);
  CheckText(TTextField::CogValueName, name);
  if (const std::string fault = NameFault(type); !fault.empty())
    throw EMoxError("Not a valid name: " + QuotedText(type) + " " + fault);
  // The game reads a COG's values from its line in the JKL, of at most so many fields.
  const int most = MaxCogValues(Level->MotsFormat);
  if (c.vals.Count() >= most)
    throw EMoxError(
        Format("Too many values: a COG has at most %d, the most its line in the JKL holds", most));
  auto v = std::make_unique<TCOGValue>();
  v->Name = name;
  v->vtype = GetCOGValueType(type);
  v->cogtype = GetCOGType(type);
  // A sector, surface or thing is given as the files write it: one number, never empty.
  CheckCogValueText(v->cogtype, v->vtype, value);
  // The text must convert to the value's type, as SetValue wants it; a sector, surface or thing
  // given by its number must name one of the level's.
  if (!v->Val(value))
    throw EMoxError("Not a valid value: " + QuotedText(value) + " is not a value of the type " +
                    QuotedText(type));
  if (v->IsReference() && !ResolveNumber(*v, *Level))
    throw EMoxError(Format("Not a valid value: there is no %s %d in the level",
                           GetCOGTypeName(v->cogtype), v->Int));
  CheckLine(c, hint_, ValueLength(*v));
  // A value is written in its place on the COG's line: one after an empty value would take the
  // empty one's place.
  const std::string valuesBefore = CogValuesFault(c);
  c.vals.Insert(i, std::move(v));
  if (const std::string fault = NewCogValuesFault(c, valuesBefore); !fault.empty()) {
    c.vals.Delete(i);
    throw EMoxError("Not a valid value: " + fault);
  }
}

void TOLECOG::DeleteValue(int i) {
  Cog().vals.Delete(i);
}

int TOLECOG::Get_NValues() {
  return Cog().vals.Count();
}

std::string TOLECOG::Get_FileName() {
  return Cog().FileName;
}

void TOLECOG::Set_FileName(const std::string& value) {
  TCOG& c = Cog();
  CheckText(TTextField::CogScript, value);
  CheckLine(c, hint_, static_cast<long>(value.size()) - static_cast<long>(c.FileName.size()));
  c.FileName = value;
}

} // namespace mox

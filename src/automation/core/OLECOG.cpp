#include "automation/core/OLECOG.h"

#include "automation/core/ClientValues.h"
#include "editor/main/MoxMain.h"
#include "level/base/Exceptions.h"
#include "level/formats/level/WriteGuards.h"
#include "level/model/Level.h"

namespace mox {

TOLECOG::TOLECOG(TOLELevel& level, TCOG* cog) : TOLEItem(level, cog), cog_(cog), hint_(-1) {}

TCOG& TOLECOG::Cog() {
  CheckAlive();
  if (!Level || FindItem(Level->Cogs.Items(), cog_, hint_) < 0) Gone();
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
  // A text the level's files cannot hold as the value is refused as one that does not parse; a
  // reference is read as numbers (a surface's as two words), which they always hold.
  if (!v.IsReference() && !SetValueFault(v.vtype, text).empty()) return false;
  return v.MoxVal(text);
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
  // The referred object is read as the kind the COG type names: a reference kept across a change
  // of kind would be read as an object of another class.
  if (type != v.cogtype) v.obj = nullptr;
  v.cogtype = type;
}

void TOLECOG::SetValueName(int i, const std::string& name) {
  TCOGValue& v = Value(i);
  CheckWord(name);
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
  CheckWord(name);
  CheckWord(type);
  auto v = std::make_unique<TCOGValue>();
  v->Name = name;
  v->vtype = GetCOGValueType(type);
  v->cogtype = GetCOGType(type);
  if (!v->IsReference()) CheckValueText(v->vtype, value);
  v->Val(value);
  c.vals.Insert(i, std::move(v));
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
  CheckWord(value);
  c.FileName = value;
}

} // namespace mox

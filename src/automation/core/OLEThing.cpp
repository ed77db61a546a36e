#include "automation/core/OLEThing.h"

#include "automation/core/ClientRanges.h"
#include "automation/core/ClientValues.h"
#include "level/base/Exceptions.h"
#include "level/formats/level/WriteGuards.h"
#include "level/model/Level.h"
#include "level/model/LevelHooks.h"

namespace mox {

namespace {

// The value a thing is given as name "=" data: both must be words of the level's files, and the
// name holds no '=' of its own.
std::unique_ptr<TTplValue> ParseValue(const std::string& name, const std::string& data) {
  CheckWord(name);
  if (name.find('=') != std::string::npos)
    throw EMoxError("Not a valid name: " + QuotedText(name) + " holds a '='");
  CheckValueText(GetTplValueType(name), data);
  return ParseTplValue(name + "=" + data);
}

} // namespace

TOLEThing::TOLEThing(TOLELevel& level, TThing* thing) : TOLEIdItem(level, thing, thing->num) {}

TThing& TOLEThing::Thing() {
  return Checked(Level ? &Level->Things.Items() : nullptr);
}

void TOLEThing::Update() {
  hooks::ThingChanged(&Thing());
}

void TOLEThing::GetXYZ(double& x, double& y, double& z) {
  const TThing& t = Thing();
  x = t.X;
  y = t.Y;
  z = t.Z;
}

void TOLEThing::SetXYZ(double x, double y, double z) {
  TThing& t = Thing();
  CheckFinite({x, y, z});
  t.X = x;
  t.Y = y;
  t.Z = z;
}

void TOLEThing::GetOrient(double& pch, double& yaw, double& rol) {
  const TThing& t = Thing();
  pch = t.PCH;
  yaw = t.YAW;
  rol = t.ROL;
}

void TOLEThing::SetOrient(double pch, double yaw, double rol) {
  TThing& t = Thing();
  CheckFinite({pch, yaw, rol});
  t.PCH = pch;
  t.YAW = yaw;
  t.ROL = rol;
}

// ---- values ----

void TOLEThing::GetValue(int i, std::string& name, std::string& data) {
  const TTplValue* v = Thing().vals[i];
  name = v->Name;
  data = v->AsString();
}

void TOLEThing::SetValue(int i, const std::string& name, const std::string& data) {
  TThing& t = Thing();
  (void)t.vals.GetItem(i); // the index is checked before anything changes
  t.vals.SetItem(i, ParseValue(name, data).release());
}

std::string TOLEThing::GetValueName(int i) {
  return Thing().vals[i]->Name;
}

std::string TOLEThing::GetValueData(int i) {
  return Thing().vals[i]->AsString();
}

int TOLEThing::AddValue(const std::string& name, const std::string& data) {
  TThing& t = Thing();
  t.vals.Add(ParseValue(name, data));
  return t.vals.Count() - 1;
}

void TOLEThing::InsertValue(int i, const std::string& name, const std::string& data) {
  Thing().vals.Insert(i, ParseValue(name, data));
}

void TOLEThing::DeleteValue(int i) {
  Thing().vals.Delete(i);
}

// ---- properties ----

double TOLEThing::Get_X() {
  return Thing().X;
}
double TOLEThing::Get_Y() {
  return Thing().Y;
}
double TOLEThing::Get_Z() {
  return Thing().Z;
}
double TOLEThing::Get_PCH() {
  return Thing().PCH;
}
double TOLEThing::Get_YAW() {
  return Thing().YAW;
}
double TOLEThing::Get_ROL() {
  return Thing().ROL;
}
int TOLEThing::Get_NValues() {
  return Thing().vals.Count();
}

int TOLEThing::Get_Sector() {
  const TThing& t = Thing();
  if (!t.Sec) return -1;
  // Compared as an address first: the level's lists are what tells a live sector.
  return FindItem(Level->sectors.Items(), t.Sec, sectorHint_);
}

void TOLEThing::Set_Sector(int value) {
  TThing& t = Thing();
  if (value == -1) {
    t.Sec = nullptr;
    return;
  }
  t.Sec = Level->sectors[value];
}

std::string TOLEThing::Get_Template() {
  return Thing().Template;
}
void TOLEThing::Set_Template(const std::string& value) {
  TThing& t = Thing();
  CheckWord(value);
  t.Template = value;
}
int TOLEThing::Get_layer() {
  return Thing().layer;
}
void TOLEThing::Set_layer(int value) {
  TThing& t = Thing();
  CheckLayer(*Level, value);
  t.layer = value;
}

} // namespace mox

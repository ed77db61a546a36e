#include "automation/core/OLEThing.h"

#include "automation/core/ClientRanges.h"
#include "automation/core/ClientValues.h"
#include "level/base/Exceptions.h"
#include "level/formats/level/WriteGuards.h"
#include "level/model/Level.h"
#include "level/model/LevelHooks.h"

#include <string>

namespace mox {

namespace {

// The value a thing is given as name "=" data: the name as the files hold a thing value's name
// (no '=' of its own), the data as its value type takes it.
std::unique_ptr<TTplValue> ParseValue(const std::string& name, const std::string& data) {
  CheckText(TTextField::ThingValueName, name);
  CheckValueText(GetTplValueType(name), data);
  return ParseTplValue(name + "=" + data);
}

// The characters a value adds to the thing's JKL line: a blank, its name, '=' and its text.
long ValueLength(const TTplValue& v) {
  return static_cast<long>(2 + v.Name.size() + v.AsString().size());
}

// Refuses a change that would make the thing's JKL line `extra` characters longer than it is now
// and longer than the game reads.
void CheckLine(const TThing& t, int index, bool mots, long extra) {
  const long length =
      static_cast<long>(JklThingLine(t, index, t.Sec ? t.Sec->num : -1, mots).size()) + extra;
  if (length > MaxJklLineLength)
    throw EMoxError(Format("Not a valid value: the thing's line in the JKL would be %d "
                           "characters long, longer than the %d the game reads",
                           static_cast<int>(length), MaxJklLineLength));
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
  CheckNumbers({x, y, z});
  const double old[] = {t.X, t.Y, t.Z};
  t.X = x;
  t.Y = y;
  t.Z = z;
  try {
    CheckLine(t, Hint(), Level->MotsFormat, 0);
  } catch (...) {
    t.X = old[0];
    t.Y = old[1];
    t.Z = old[2];
    throw;
  }
}

void TOLEThing::GetOrient(double& pch, double& yaw, double& rol) {
  const TThing& t = Thing();
  pch = t.PCH;
  yaw = t.YAW;
  rol = t.ROL;
}

void TOLEThing::SetOrient(double pch, double yaw, double rol) {
  TThing& t = Thing();
  CheckNumbers({pch, yaw, rol});
  const double old[] = {t.PCH, t.YAW, t.ROL};
  t.PCH = pch;
  t.YAW = yaw;
  t.ROL = rol;
  try {
    CheckLine(t, Hint(), Level->MotsFormat, 0);
  } catch (...) {
    t.PCH = old[0];
    t.YAW = old[1];
    t.ROL = old[2];
    throw;
  }
}

// ---- values ----

void TOLEThing::GetValue(int i, std::string& name, std::string& data) {
  const TTplValue* v = Thing().vals[i];
  name = v->Name;
  data = v->AsString();
}

void TOLEThing::SetValue(int i, const std::string& name, const std::string& data) {
  TThing& t = Thing();
  const TTplValue* old = t.vals.GetItem(i); // the index is checked before anything changes
  std::unique_ptr<TTplValue> v = ParseValue(name, data);
  CheckLine(t, Hint(), Level->MotsFormat, ValueLength(*v) - ValueLength(*old));
  t.vals.SetItem(i, v.release());
}

std::string TOLEThing::GetValueName(int i) {
  return Thing().vals[i]->Name;
}

std::string TOLEThing::GetValueData(int i) {
  return Thing().vals[i]->AsString();
}

int TOLEThing::AddValue(const std::string& name, const std::string& data) {
  TThing& t = Thing();
  InsertValue(t.vals.Count(), name, data);
  return t.vals.Count() - 1;
}

void TOLEThing::InsertValue(int i, const std::string& name, const std::string& data) {
  TThing& t = Thing();
  if (i < 0 || i > t.vals.Count()) RaiseListError("Value Index is out of bounds: %d", i);
  // The game reads a thing's values from its line in the JKL, of at most so many fields.
  const int most = MaxThingValues(Level->MotsFormat);
  if (t.vals.Count() >= most)
    throw EMoxError(Format(
        "Too many values: a thing has at most %d, the most its line in the JKL holds", most));
  std::unique_ptr<TTplValue> v = ParseValue(name, data);
  CheckLine(t, Hint(), Level->MotsFormat, ValueLength(*v));
  t.vals.Insert(i, std::move(v));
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
  TJKSector* sector = value == -1 ? nullptr : Level->sectors[value];
  // The JKL writes the sector's number on the thing's line, as the item editor's row checks.
  const auto width = [](int n) { return static_cast<long>(std::to_string(n).size()); };
  CheckLine(t, Hint(), Level->MotsFormat, width(value) - width(t.Sec ? t.Sec->num : -1));
  t.Sec = sector;
}

std::string TOLEThing::Get_Template() {
  return Thing().Template;
}
void TOLEThing::Set_Template(const std::string& value) {
  TThing& t = Thing();
  CheckText(TTextField::Template, value);
  // The JKL writes the template twice on the thing's line.
  CheckLine(t, Hint(), Level->MotsFormat,
            2 * (static_cast<long>(value.size()) - static_cast<long>(t.Template.size())));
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

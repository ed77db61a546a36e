#include "automation/core/OLETemplates.h"

#include "automation/core/ClientPaths.h"
#include "automation/core/ClientValues.h"
#include "automation/core/OLEItem.h"
#include "level/base/Exceptions.h"
#include "level/model/Templates.h"

#include <algorithm>
#include <cctype>

namespace mox {

namespace {

bool IsOneWord(const std::string& s) {
  return !s.empty() &&
         std::none_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c); });
}

} // namespace

TTemplates& TOLETemplates::Lib() {
  CheckAlive();
  if (!TemplateLib) throw EMoxError("There is no template library");
  return *TemplateLib;
}

TTemplate& TOLETemplates::Item(int i) {
  return *Lib().GetItem(i);
}

void TOLETemplates::ClearTemplates() {
  Lib().Clear();
}

int TOLETemplates::NTemplates() {
  return Lib().Count();
}

std::string TOLETemplates::GetTemplateName(int i) {
  return Item(i).Name;
}

std::string TOLETemplates::GetTemplateParent(int i) {
  return Item(i).Parent;
}

std::string TOLETemplates::GetTemplateValues(int i) {
  return Item(i).ValsAsString();
}

std::string TOLETemplates::GetTemplateDescription(int i) {
  return Item(i).Desc;
}

void TOLETemplates::SetTemplateDescription(int i, const std::string& text) {
  Item(i).Desc = text;
}

void TOLETemplates::GetTemplateBBox(int i, double& x1, double& y1, double& z1, double& x2,
                                    double& y2, double& z2) {
  const TTplBox& b = Item(i).BBox;
  x1 = b.x1;
  y1 = b.y1;
  z1 = b.z1;
  x2 = b.x2;
  y2 = b.y2;
  z2 = b.z2;
}

double TOLETemplates::GetTemplateBBoxEx(int i, int n) {
  const TTplBox& b = Item(i).BBox;
  switch (n) {
  case 1:
    return b.x1;
  case 2:
    return b.y1;
  case 3:
    return b.z1;
  case 4:
    return b.x2;
  case 5:
    return b.y2;
  case 6:
    return b.z2;
  default:
    return 0.0;
  }
}

void TOLETemplates::SetTemplateBBox(int i, double x1, double y1, double z1, double x2, double y2,
                                    double z2) {
  TTplBox& b = Item(i).BBox;
  b.x1 = ToSingle(x1);
  b.y1 = ToSingle(y1);
  b.z1 = ToSingle(z1);
  b.x2 = ToSingle(x2);
  b.y2 = ToSingle(y2);
  b.z2 = ToSingle(z2);
}

void TOLETemplates::DeleteTemplate(int i) {
  Lib().DeleteTemplate(i);
}

int TOLETemplates::AddTemplate(const std::string& name, const std::string& parent,
                               const std::string& values) {
  TTemplates& lib = Lib();
  if (name.empty()) return -1;
  if (!IsOneWord(name)) throw EMoxError("A template name is one word: \"" + name + "\"");
  if (!IsOneWord(parent))
    throw EMoxError("A template's parent is one word (\"none\" for none): \"" + parent + "\"");
  CheckWord(name);
  CheckWord(parent);
  // The new template takes no description or box left over from a file read.
  lib.PendingDesc.clear();
  lib.PendingBox = TTplBox{};
  return lib.AddFromString(name + " " + parent + " " + values);
}

int TOLETemplates::FindTemplate(const std::string& name) {
  return Lib().IndexOfName(name);
}

void TOLETemplates::LoadTemplates(const std::string& file) {
  TTemplates& lib = Lib();
  CheckClientReadPath(file);
  if (!lib.LoadFromFile(file)) throw EMoxError("Cannot open master template - " + file);
}

void TOLETemplates::SaveTemplates(const std::string& file) {
  TTemplates& lib = Lib();
  CheckClientWritePath(file);
  lib.SaveToFile(file);
}

} // namespace mox

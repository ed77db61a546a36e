#include "automation/core/OLETemplates.h"

#include "automation/core/ClientErrors.h"
#include "automation/core/ClientPaths.h"
#include "automation/core/ClientValues.h"
#include "automation/core/OLEItem.h"
#include "level/base/Exceptions.h"
#include "level/base/TextUtils.h"
#include "level/formats/level/WriteGuards.h"
#include "level/model/Level.h"
#include "level/model/Templates.h"

#include <string_view>
#include <vector>

namespace mox {

namespace {

// Refuses a word of a template's values that the template file and the JKL cannot hold.
void CheckTemplateValue(std::string_view word) {
  if (const std::string fault = TemplateParameterFault(word); !fault.empty())
    throw EMoxError("Not a valid value: " + QuotedText(word) + " " + fault);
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
  TTemplate& t = Item(i);
  // The description is a comment line of its own in the template file.
  std::string fault = LineFault(text);
  if (fault.empty()) fault = LengthFault(text, MaxTemplateDescriptionLength);
  if (!fault.empty()) throw EMoxError("Not a valid text: " + QuotedText(text) + " " + fault);
  t.Desc = text;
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
  CheckNumbers({x1, y1, z1, x2, y2, z2});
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
  // Every part of the template line as the template file and the JKL's templates hold it: the
  // name, the parent ("none" for none) and each name=value word, on one line that the game reads.
  CheckText(TTextField::Template, name);
  CheckText(TTextField::Parent, parent);
  if (const std::string fault = LineFault(values); !fault.empty())
    throw EMoxError("Not a valid value: " + QuotedText(values) + " " + fault);
  std::vector<std::string_view> words;
  SplitWords(values, words);
  for (std::string_view word : words)
    CheckTemplateValue(word);
  TTemplate line;
  line.Name = name;
  line.Parent = parent;
  for (std::string_view word : words)
    line.vals.Add(ParseTplValue(word));
  const std::string text = line.GetAsString();
  const bool mots = Level && Level->MotsFormat;
  if (text.size() > static_cast<size_t>(MaxJklLineLength) ||
      CountFields(text) > MaxJklLineFields(mots))
    throw EMoxError(Format("Not a valid value: the template's line would be %d characters and %d "
                           "fields long, more than the %d characters and %d fields the game "
                           "reads",
                           static_cast<int>(text.size()), CountFields(text), MaxJklLineLength,
                           MaxJklLineFields(mots)));
  if (lib.IndexOfName(name) >= 0) return -1;
  // The new template takes no description or box left over from a file read.
  lib.PendingDesc.clear();
  lib.PendingBox = TTplBox{};
  return lib.AddFromString(text);
}

int TOLETemplates::FindTemplate(const std::string& name) {
  return Lib().IndexOfName(name);
}

void TOLETemplates::LoadTemplates(const std::string& file) {
  TTemplates& lib = Lib();
  CheckClientReadPath(file);
  TErrorsToClient errors;
  if (!lib.LoadFromFile(file))
    throw EMoxError(errors.Empty() ? "Cannot open master template - " + file : errors.Text());
  // The open level's own templates serve its things in place of the file's, as after an open.
  if (Level) lib.SetLevelTemplates(Level->LevelTemplates);
}

void TOLETemplates::SaveTemplates(const std::string& file) {
  TTemplates& lib = Lib();
  CheckClientWritePath(file);
  lib.SaveToFile(file);
}

} // namespace mox

#include "windows/templates/TemplateCreator.h"

#include "level/base/Messages.h"
#include "level/base/TextUtils.h"
#include "level/formats/level/WriteGuards.h"
#include "level/formats/resources/Model3DO.h"
#include "level/model/TemplateCreation.h"
#include "level/model/Templates.h"
#include "level/resources/GameMode.h"
#include "level/resources/ModelCache.h"
#include "level/resources/ResourceSearch.h"
#include "windows/common/ValInput.h"

#include <exception>
#include <string_view>
#include <vector>

namespace mox {

namespace {

constexpr char kBoxCaption[] = "MOX";

// Why a parameter line cannot be a template's parameter, or empty when it can (blanks are
// removed from the line). A line without "=" is no parameter and is left out of the template.
std::string ParameterFault(const std::string& line) {
  std::string word;
  for (const char c : line)
    if (!IsBlank(c)) word += c;
  if (word.find('=') == std::string::npos) return {};
  const std::string fault = TemplateParameterFault(word);
  return fault.empty() ? fault : QuotedText(word) + " " + fault;
}

} // namespace

bool TTemplateCreator::Start() {
  if (ProjectDir.empty()) {
    MsgBox("Save project first", kBoxCaption, MB_OK);
    return false;
  }
  Name.clear();
  Parent = "none";
  Lines.clear();
  Modified = false;
  return true;
}

bool TTemplateCreator::ConfirmDiscard() const {
  return !Modified || MsgBox("You're about to lose changes you've made. Proceed?", "Warning",
                             MB_YESNO | MB_ICONWARNING) == IDYES;
}

void TTemplateCreator::SetField(const std::string& name, const std::string& value) {
  SetTplField(Lines, name, value);
  Modified = true;
}

void TTemplateCreator::PickTemplate() {
  Name = Pickers().PickResource(TResKind::Template, Name).Value;
  InitTemplateLib();
  if (const int i = TemplateLib->IndexOfName(Name); i >= 0)
    Parent = TemplateLib->GetItem(i)->Parent;
}

void TTemplateCreator::PickParent() {
  Parent = Pickers().PickResource(TResKind::Template, Parent).Value;
}

bool TTemplateCreator::LoadValues() {
  if (!ConfirmDiscard()) return false;
  Lines.clear();
  InitTemplateLib();
  if (const int i = TemplateLib->IndexOfName(Name); i >= 0) {
    const TTemplate& t = *TemplateLib->GetItem(i);
    Desc = t.Desc;
    BoxText = TplBoxText(t.BBox);
    for (int v = 0; v < t.vals.Count(); ++v)
      Lines.push_back(t.vals[v]->Name + "=" + t.vals[v]->AsString());
  }
  Modified = false;
  return true;
}

void TTemplateCreator::Pick3DO() {
  const std::string name = Pickers().PickResource(TResKind::Model3DO, "").Value;
  if (name.empty()) return;
  try {
    T3DO* model = Load3DO(name);
    const TBox b = model->GetBBox();
    BoxText = TplBoxText({b.x1, b.x2, b.y1, b.y2, b.z1, b.z2});
    const std::string radius = FloatToStr6(model->FindRadius());
    SetField("size", radius);
    SetField("movesize", radius);
    Free3DO(model);
  } catch (const std::exception&) {
    // The search reported a missing model and the reader a damaged one; the name is taken all
    // the same.
  }
  SetField("model3d", name);
}

void TTemplateCreator::PickField(TResKind kind) {
  const char* field = nullptr;
  switch (kind) {
  case TResKind::AI:
    field = "aiclass";
    break;
  case TResKind::SND:
    field = "soundclass";
    break;
  case TResKind::PUP:
    field = "puppet";
    break;
  case TResKind::COG:
    field = "cog";
    break;
  default:
    return;
  }
  const std::string name = Pickers().PickResource(kind, "").Value;
  if (!name.empty()) SetField(field, name);
}

bool TTemplateCreator::Save() {
  InitTemplateLib();
  if (TemplateLib->IndexOfName(Name) >= 0) {
    MsgBox("Template " + Name + " already exists! Pick another name", kBoxCaption, MB_OK);
    return false;
  }
  if (!TextFaults.empty()) {
    MsgBox("The " + TextFaults.front(), kBoxCaption, MB_OK);
    return false;
  }
  // Things name their template in the level's files: the name is one of their words (the
  // template line is split at blanks too).
  if (const std::string fault = TextFault(TTextField::Template, Name); !fault.empty()) {
    MsgBox("The template name " + QuotedText(Name) + " " + fault, kBoxCaption, MB_OK);
    return false;
  }
  for (const std::string& line : Lines)
    if (const std::string fault = ParameterFault(line); !fault.empty()) {
      MsgBox("The parameter " + fault, kBoxCaption, MB_OK);
      return false;
    }
  // The box is kept as singles: six numbers that convert must each be one (a text that is no
  // box gives the box of zeros). A comma typed in a number is its decimal point.
  const std::string boxText = CommaAsPoint(BoxText);
  std::vector<std::string_view> words;
  SplitWords(boxText, words);
  for (size_t k = 0; words.size() >= 6 && k < 6; ++k) {
    double d = 0;
    if (!ValDouble(words[k], d)) break;
    if (const std::string fault = NumberFault(d); !fault.empty()) {
      MsgBox("The bounding box " + QuotedText(BoxText) +
                 " holds a number the template file cannot hold: it " + fault,
             kBoxCaption, MB_OK);
      return false;
    }
  }
  const TTplBox box = ParseTplBox(boxText);
  // A parent left empty would take the first parameter's place.
  std::string parent(TrimBlanks(Parent));
  if (parent.empty()) parent = "none";
  const std::string line = CreatedTemplateLine(Name, parent, Lines);
  // A level that uses the template writes its line into the JKL, whose lines the game reads
  // only so long; the template file's reader reads the description's line only so long. Both
  // are looked at on a template of its own, before the library takes it.
  TTemplates trial;
  if (const int k = trial.AddFromString(line); k >= 0) {
    std::string fault = JklLineFault(trial.GetItem(k)->GetAsString(), IsMOTS != 0);
    if (!fault.empty())
      fault = "The template's line in the JKL would be unreadable: it " + fault;
    else if (!LengthFault(Desc, MaxTemplateDescriptionLength).empty())
      fault = Format("The description is longer than %d characters, the most the template "
                     "file's reader reads on its line",
                     MaxTemplateDescriptionLength);
    if (!fault.empty()) {
      MsgBox(fault, kBoxCaption, MB_OK);
      return false;
    }
  }
  const int i = TemplateLib->AddFromString(line);
  if (i >= 0) {
    TTemplate& t = *TemplateLib->GetItem(i);
    t.Desc = Desc;
    t.BBox = box;
  }
  const std::string path = ProjectDir + TemplateFileName(IsMOTS != 0);
  try {
    TemplateLib->SaveToFile(path);
  } catch (const std::exception& e) {
    if (i >= 0) TemplateLib->DeleteTemplate(i);
    PanMessage(mkError, e.what());
    return false;
  }
  Modified = false;
  return true;
}

} // namespace mox

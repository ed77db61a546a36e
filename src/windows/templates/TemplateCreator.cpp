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

#include <exception>

namespace mox {

namespace {

constexpr char kBoxCaption[] = "MOX";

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
  // The template line is split at blanks: a name must be one word to stay the name.
  std::vector<std::string_view> words;
  SplitWords(Name, words);
  if (words.size() != 1 || words[0].size() != Name.size()) {
    MsgBox("The template name must be one word", kBoxCaption, MB_OK);
    return false;
  }
  // Things name their template in the level's files, whose readers take a name of at most
  // MaxNameLength characters.
  if (const std::string fault = LengthFault(Name, MaxNameLength); !fault.empty()) {
    MsgBox("The template name " + fault, kBoxCaption, MB_OK);
    return false;
  }
  // A parent left empty would take the first parameter's place.
  std::string parent(TrimBlanks(Parent));
  if (parent.empty()) parent = "none";
  const int i = TemplateLib->AddFromString(CreatedTemplateLine(Name, parent, Lines));
  if (i >= 0) {
    TTemplate& t = *TemplateLib->GetItem(i);
    t.Desc = Desc;
    t.BBox = ParseTplBox(BoxText);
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

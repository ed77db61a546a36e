#include "level/model/Templates.h"

#include "level/base/Exceptions.h"
#include "level/base/Messages.h"
#include "level/base/TextUtils.h"
#include "level/files/ContainerCache.h"
#include "level/files/TextFile.h"
#include "level/files/TextWriter.h"
#include "level/formats/level/FormatWords.h"

#include <cstdint>

namespace mox {

namespace {

constexpr int kNameWidth = 17;
constexpr int kMaxParentHops = 99;

void* PosToObj(int pos) {
  return reinterpret_cast<void*>(static_cast<intptr_t>(pos));
}
int ObjToPos(void* obj) {
  return static_cast<int>(reinterpret_cast<intptr_t>(obj));
}

} // namespace

std::string TTemplate::ValsAsString() const {
  std::string s;
  for (const auto& v : vals) {
    s += ' ';
    s += v->Name;
    s += '=';
    s += v->AsString();
  }
  return s;
}

std::string TTemplate::GetAsString() const {
  return PadRight(Name, kNameWidth) + ' ' + PadRight(Parent, kNameWidth) + ' ' + ValsAsString();
}

TTemplates::TTemplates() : names_(true) {
  names_.Duplicates = TDuplicates::dupIgnore;
}

TTemplates::~TTemplates() = default;

TTemplate* TTemplates::GetItem(int i) const {
  if (i < 0 || i >= Count()) RaiseListError("Template Index is out of bounds: %d", i);
  return items_[static_cast<size_t>(i)].get();
}

void TTemplates::SetItem(int i, std::unique_ptr<TTemplate> t) {
  if (i < 0 || i >= Count()) RaiseListError("Template Index is out of bounds: %d", i);
  if (!t) throw EListError("Template is missing");
  const int old = names_.IndexOfObject(PosToObj(i));
  if (old >= 0) names_.Delete(old);
  items_[static_cast<size_t>(i)] = std::move(t);
  int found = 0;
  // A name another template holds already stays with that template.
  if (!names_.Find(items_[static_cast<size_t>(i)]->Name, found))
    names_.AddObject(items_[static_cast<size_t>(i)]->Name, PosToObj(i));
}

int TTemplates::IndexOfName(std::string_view name) const {
  int pos = 0;
  if (!names_.Find(name, pos)) return -1;
  return ObjToPos(names_.Objects(pos));
}

int TTemplates::AddFromString(std::string_view line) {
  std::string name;
  int p = GetWordFrom(line, 1, name);
  if (name.empty() || IndexOfName(name) >= 0) return -1;

  auto t = std::make_unique<TTemplate>();
  t->Name = name;
  p = GetWordFrom(line, p, t->Parent);
  std::string word;
  while (true) {
    p = GetWordFrom(line, p, word);
    if (word.empty()) break;
    if (word.find('=') != std::string::npos) t->vals.Add(ParseTplValue(word));
  }
  t->BBox = PendingBox;
  t->Desc = std::move(PendingDesc);
  PendingBox = TTplBox{};
  PendingDesc.clear();

  const int pos = Count();
  items_.push_back(std::move(t));
  names_.AddObject(name, PosToObj(pos));
  return pos;
}

void TTemplates::DeleteTemplate(int i) {
  if (i < 0 || i >= Count()) RaiseListError("Template Index is out of bounds: %d", i);
  const int entry = names_.IndexOfObject(PosToObj(i));
  if (entry >= 0) names_.Delete(entry);
  items_.erase(items_.begin() + i);
  for (int k = 0; k < names_.Count(); ++k) {
    const int pos = ObjToPos(names_.Objects(k));
    if (pos > i) names_.SetObject(k, PosToObj(pos - 1));
  }
}

void TTemplates::Clear() {
  names_.Clear();
  items_.clear();
}

void TTemplates::ReadLine(std::string_view line) {
  std::string first;
  int p = GetWordFrom(line, 1, first);
  if (first.empty()) return;
  if (first != "#") {
    AddFromString(line);
    return;
  }
  std::string second;
  p = GetWordFrom(line, p, second);
  if (SameText(second, "DESC:")) {
    // The description is the rest of the line after the keyword and the one blank after it.
    const size_t start = static_cast<size_t>(p - 1);
    std::string_view rest = start < line.size() ? line.substr(start) : std::string_view();
    if (!rest.empty() && IsBlank(rest.front())) rest.remove_prefix(1);
    PendingDesc = std::string(rest);
  } else if (SameText(second, "BBOX:")) {
    TTplBox& b = PendingBox;
    SScanF(line, "# BBOX: %l %l %l %l %l %l", b.x1, b.y1, b.z1, b.x2, b.y2, b.z2);
  }
}

bool TTemplates::LoadFromFile(const std::string& name) {
  std::unique_ptr<TTextFile> tf;
  try {
    tf = std::make_unique<TTextFile>(OpenFileByName(name));
  } catch (const std::exception&) {
    MsgBox("Cannot open master template - " + name, "Error", MB_OK | MB_ICONERROR);
    return false;
  }
  Clear();
  // Comment lines left pending by an earlier file belong to no template of this one.
  PendingDesc.clear();
  PendingBox = TTplBox{};
  while (!tf->Eof())
    ReadLine(tf->Readln());
  tf->FClose();
  return true;
}

void TTemplates::AddLevelTemplates(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    const int i = AddFromString(line);
    if (i >= 0) items_[static_cast<size_t>(i)]->FromLevel = true;
  }
}

void TTemplates::SaveToFile(const std::string& path) const {
  TTextWriter w(path);
  for (const auto& t : items_) {
    if (t->FromLevel) continue;
    const TTplBox& b = t->BBox;
    w.WriteLine("# DESC: " + t->Desc);
    w.WriteLine(
        SPrintF("# BBOX: %.6f %.6f %.6f %.6f %.6f %.6f", b.x1, b.y1, b.z1, b.x2, b.y2, b.z2));
    w.WriteLine(t->GetAsString());
  }
  w.Commit();
}

TTplValue* TTemplates::GetTPLField(std::string_view tplName, std::string_view fieldName) const {
  std::string name(tplName);
  for (int hop = 0; hop < kMaxParentHops; ++hop) {
    const int i = IndexOfName(name);
    if (i < 0) return nullptr;
    const TTemplate* t = items_[static_cast<size_t>(i)].get();
    const int v = t->vals.IndexOfName(fieldName);
    if (v >= 0) return t->vals.GetItem(v);
    if (IsNoName(t->Parent)) return nullptr;
    name = t->Parent;
  }
  return nullptr;
}

std::unique_ptr<TTemplates> TemplateLib;

void InitTemplateLib() {
  if (!TemplateLib) TemplateLib = std::make_unique<TTemplates>();
}

void DoneTemplateLib() {
  if (TemplateLib) TemplateLib->Clear();
  TemplateLib.reset();
}

void ResetTemplateLib() {
  DoneTemplateLib();
  InitTemplateLib();
}

} // namespace mox

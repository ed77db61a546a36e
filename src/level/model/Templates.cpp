/*
 * Holds thing templates in a vector of owned TTemplate objects beside a sorted, case-insensitive
 * name index whose objects are vector positions packed into pointers, so every insertion, removal
 * or replacement in items_ must update or rebuild names_. Loading goes line by line through
 * ReadLine: comment lines park a description and box in PendingDesc and PendingBox, and the next
 * template added takes them. A level's own templates stand in for same-named library ones, which
 * wait in LibraryDef until ClearLevelTemplates restores them. Saving writes the library's
 * definitions plus the level-only templates they need, refusing any template whose lines would not
 * read back unchanged.
 */
#include "level/model/Templates.h"

#include "level/base/Exceptions.h"
#include "level/base/Messages.h"
#include "level/base/TextUtils.h"
#include "level/files/ContainerCache.h"
#include "level/files/TextFile.h"
#include "level/files/TextWriter.h"
#include "level/formats/level/FormatWords.h"
#include "level/formats/level/WriteGuards.h"

#include <cstdint>

namespace mox {

namespace {

// Width that GetAsString pads the name and the parent to.
constexpr int kNameWidth = 17;
// Bounds the parent walk of GetTPLField, so a cycle of parents ends with nullptr instead of
// looping forever.
constexpr int kMaxParentHops = 99;
// The longest line the template file's reader reads.
constexpr int kMaxLine = TTextFile::MaxLineLength;
// Written before each description and counted in that line's length by TemplateFileFault.
constexpr std::string_view kDescPrefix = "# DESC: ";

// The name index stores a position, not a template, in its object slot; these two convert between
// them through intptr_t.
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
  // With dupIgnore a name already indexed is not added a second time, so a look-up finds the
  // template indexed first.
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
  // The entry pointing at position i is dropped, whatever its name, before the new template's name
  // is looked up.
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
  // For example, with "walkplayer" indexed with object 3, IndexOfName("WALKPLAYER") matches
  // regardless of case and returns 3.
  return ObjToPos(names_.Objects(pos));
}

std::unique_ptr<TTemplate> ParseTemplateLine(std::string_view line) {
  std::string name;
  // Word scanning starts at position 1, and each call returns where the next scan starts.
  int p = GetWordFrom(line, 1, name);
  if (name.empty()) return nullptr;
  auto t = std::make_unique<TTemplate>();
  t->Name = std::move(name);
  p = GetWordFrom(line, p, t->Parent);
  std::string word;
  while (true) {
    p = GetWordFrom(line, p, word);
    if (word.empty()) break;
    // Words after the parent that hold no '=' are passed over and not stored.
    if (word.find('=') != std::string::npos) t->vals.Add(ParseTplValue(word));
  }
  return t;
}

bool SameDefinition(const TTemplate& a, const TTemplate& b) {
  if (!SameText(a.Parent, b.Parent) || a.vals.Count() != b.vals.Count()) return false;
  // Parameters are compared by position, so the same parameters in another order count as
  // different.
  for (int i = 0; i < a.vals.Count(); ++i) {
    const TTplValue* x = a.vals.GetItem(i);
    const TTplValue* y = b.vals.GetItem(i);
    if (!SameText(x->Name, y->Name) || !SameText(x->AsString(), y->AsString())) return false;
  }
  return true;
}

int TTemplates::AddFromString(std::string_view line) {
  std::unique_ptr<TTemplate> t = ParseTemplateLine(line);
  if (!t) return -1;
  // The description and box before a line of a name held already belong to that line, which
  // is left out with them.
  const bool taken = IndexOfName(t->Name) >= 0;
  if (!taken) {
    t->BBox = PendingBox;
    t->Desc = std::move(PendingDesc);
  }
  // Cleared in both cases, so the comments before a rejected line never reach the next template.
  PendingBox = TTplBox{};
  PendingDesc.clear();
  if (taken) return -1;

  const int pos = Count();
  // Indexing at Count() before the push keeps the index object equal to the new template's vector
  // position.
  names_.AddObject(t->Name, PosToObj(pos));
  items_.push_back(std::move(t));
  return pos;
}

void TTemplates::DeleteTemplate(int i) {
  if (i < 0 || i >= Count()) RaiseListError("Template Index is out of bounds: %d", i);
  const int entry = names_.IndexOfObject(PosToObj(i));
  if (entry >= 0) names_.Delete(entry);
  items_.erase(items_.begin() + i);
  // After the erase, every template behind i sits one place earlier; for example, deleting 2 of 5
  // turns index objects 3 and 4 into 2 and 3.
  for (int k = 0; k < names_.Count(); ++k) {
    const int pos = ObjToPos(names_.Objects(k));
    if (pos > i) names_.SetObject(k, PosToObj(pos - 1));
  }
}

void TTemplates::Clear() {
  names_.Clear();
  items_.clear();
}

void TTemplates::RebuildIndex() {
  names_.Clear();
  for (size_t i = 0; i < items_.size(); ++i)
    names_.AddObject(items_[i]->Name, PosToObj(static_cast<int>(i)));
}

void TTemplates::ReadLine(std::string_view line) {
  std::string first;
  int p = GetWordFrom(line, 1, first);
  // Lines without a first word, such as blank lines, are ignored.
  if (first.empty()) return;
  // Only a first word of exactly "#" marks a comment; any other first word starts a template line.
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
    // Scanned into PendingBox in place; it was reset at load start, after the last template taken,
    // or by a left-out BBOX line.
    SScanF(line, "# BBOX: %l %l %l %l %l %l", b.x1, b.y1, b.z1, b.x2, b.y2, b.z2);
  }
}

bool TTemplates::LoadFromFile(const std::string& name) {
  std::unique_ptr<TTextFile> tf;
  try {
    // One character more than the reader reads tells a longer line from one that fits.
    tf = std::make_unique<TTextFile>(OpenFileByName(name), kMaxLine + 1);
  } catch (const std::exception&) {
    MsgBox("Cannot open master template - " + name, "Error", MB_OK | MB_ICONERROR);
    return false;
  }
  // Clear runs only after the open succeeded, so a file that cannot be opened leaves the library
  // as it was.
  Clear();
  // Comment lines left pending by an earlier file belong to no template of this one.
  PendingDesc.clear();
  PendingBox = TTplBox{};
  LinesLeftOut = 0;
  std::string line;
  while (!tf->Eof()) {
    tf->ReadlnTo(line);
    if (line.size() <= static_cast<size_t>(kMaxLine)) {
      ReadLine(line);
      continue;
    }
    // A longer line would be read cut: a template line, a description or a box is left out
    // whole (a template with the description and box before it); any other comment line is
    // passed over as comments always are.
    std::string first, second;
    // The inner call reads the first word and passes its end to the outer call, which reads the
    // second word.
    GetWordFrom(line, GetWordFrom(line, 1, first), second);
    if (first == "#" && !SameText(second, "DESC:") && !SameText(second, "BBOX:")) continue;
    ++LinesLeftOut;
    // A left-out template line drops both pending comments, which belonged to it; a left-out DESC
    // or BBOX line drops only its own kind, so an older value of that kind cannot attach to the
    // next template.
    if (first != "#") {
      PendingDesc.clear();
      PendingBox = TTplBox{};
    } else if (SameText(second, "DESC:")) {
      PendingDesc.clear();
    } else {
      PendingBox = TTplBox{};
    }
    PanMessage(mkWarning, Format("Template file %s, line %d: the line is longer than the %d "
                                 "characters the template file's reader reads and is left out",
                                 name, tf->LineNo, kMaxLine));
  }
  tf->FClose();
  return true;
}

void TTemplates::ClearLevelTemplates() {
  bool any = false;
  // Built as a new vector so each kept or restored template stays at its library position relative
  // to the others.
  std::vector<std::unique_ptr<TTemplate>> kept;
  kept.reserve(items_.size());
  for (auto& t : items_) {
    if (!t->FromLevel) {
      kept.push_back(std::move(t));
      continue;
    }
    any = true;
    if (t->LibraryDef) {
      // While the level's template stood in, it carried the library's description and box; they
      // move back to the library definition here.
      t->LibraryDef->Desc = std::move(t->Desc);
      t->LibraryDef->BBox = t->BBox;
      kept.push_back(std::move(t->LibraryDef));
    }
  }
  items_ = std::move(kept);
  // Removing level-only templates shifts the ones behind them, so the index is rebuilt whenever
  // any level template was handled.
  if (any) RebuildIndex();
}

std::vector<std::string> TTemplates::SetLevelTemplates(const std::vector<std::string>& lines) {
  ClearLevelTemplates();
  std::vector<std::string> differing;
  for (const std::string& line : lines) {
    std::unique_ptr<TTemplate> t = ParseTemplateLine(line);
    if (!t) continue;
    const int i = IndexOfName(t->Name);
    // The earlier level templates were cleared above, so a FromLevel hit here comes from an
    // earlier line of these lines, and the first line of each name wins.
    if (i >= 0 && items_[static_cast<size_t>(i)]->FromLevel) continue;
    t->FromLevel = true;
    t->LevelLine = line;
    if (i < 0) {
      // Indexed at Count() before the push, so the object equals the new vector position.
      names_.AddObject(t->Name, PosToObj(Count()));
      items_.push_back(std::move(t));
      continue;
    }
    std::unique_ptr<TTemplate>& slot = items_[static_cast<size_t>(i)];
    // Compared with the library's definition before that definition moves into LibraryDef.
    if (!SameDefinition(*slot, *t)) differing.push_back(t->Name);
    t->Desc = std::move(slot->Desc);
    t->BBox = slot->BBox;
    // The level's template takes over the library's vector slot, so no index entry has to change.
    t->LibraryDef = std::move(slot);
    slot = std::move(t);
  }
  return differing;
}

std::vector<std::string> TTemplates::DifferingLevelTemplates() const {
  std::vector<std::string> names;
  for (const auto& t : items_)
    if (t->FromLevel && t->LibraryDef && !SameDefinition(*t, *t->LibraryDef))
      names.push_back(t->Name);
  return names;
}

namespace {

// The template's line in a template file: padded as GetAsString pads it where that fits the
// reader's lines, else with single blanks.
std::string TemplateFileLine(const TTemplate& t) {
  std::string line = t.GetAsString();
  if (line.size() <= static_cast<size_t>(kMaxLine)) return line;
  // Both forms hold the same words and differ only in blanks.
  return t.Name + ' ' + t.Parent + t.ValsAsString();
}

// Why the reader would not give the template back from its lines (with the description of
// `desc`), or empty.
std::string TemplateFileFault(const TTemplate& def, const std::string& desc,
                              const std::string& line) {
  // The checks run in order: description length, line break, line length, then read-back, and the
  // first fault found is the one returned.
  if (desc.size() + kDescPrefix.size() > static_cast<size_t>(kMaxLine))
    return Format("its description is longer than %d characters, the most the template file's "
                  "reader reads on its line",
                  kMaxLine - static_cast<int>(kDescPrefix.size()));
  if (desc.find('\n') != std::string::npos) return "its description holds a line break";
  if (line.size() > static_cast<size_t>(kMaxLine))
    return Format("its line would be %d characters, more than the %d the template file's reader "
                  "reads",
                  static_cast<int>(line.size()), kMaxLine);
  // The line is parsed back and compared field by field, with exact case, against the definition
  // it came from; a blank inside a name or value, for example, splits it into more words and fails
  // the parameter count.
  const std::unique_ptr<TTemplate> back = ParseTemplateLine(line);
  // A name of "#" would be read as a comment line instead of a template.
  bool same = back && back->Name != "#" && line.find('\n') == std::string::npos &&
              back->Name == def.Name && back->Parent == def.Parent &&
              back->vals.Count() == def.vals.Count();
  for (int i = 0; same && i < def.vals.Count(); ++i)
    same = back->vals.GetItem(i)->Name == def.vals.GetItem(i)->Name &&
           back->vals.GetItem(i)->AsString() == def.vals.GetItem(i)->AsString();
  if (!same)
    return "its line would not read back as the template: its name, its parent and each "
           "parameter must be one word, the name not \"#\", a parameter's name without \"=\"";
  return {};
}

} // namespace

std::vector<std::string> NeededTemplates(const TTemplate& t) {
  std::vector<std::string> names;
  // "none" is matched regardless of case, so "NONE" names nothing either.
  if (!t.Parent.empty() && !SameText(t.Parent, "none")) names.push_back(t.Parent);
  for (const TTplValue* v : t.vals)
    if (v->tpltype == ptTemplate && !SameText(v->AsString(), "none"))
      names.push_back(v->AsString());
  return names;
}

void TTemplates::SaveToFile(const std::string& path) const {
  // The definition each template is written with: the library's own, or the level's for a
  // template the library lacks, written when a template written needs it.
  const auto fileDef = [this](size_t i) -> const TTemplate& {
    const TTemplate& t = *items_[i];
    return t.LibraryDef ? *t.LibraryDef : t;
  };
  std::vector<char> written(items_.size());
  // Seeded with every template the library defines; level-only templates join only when a written
  // template needs them.
  std::vector<size_t> todo;
  for (size_t i = 0; i < items_.size(); ++i)
    if (!items_[i]->FromLevel || items_[i]->LibraryDef) {
      written[i] = 1;
      todo.push_back(i);
    }
  // Depth-first walk: a template is marked when first reached and pushed only then, so a cycle of
  // parents ends; needed names the library lacks are passed over.
  while (!todo.empty()) {
    const size_t i = todo.back();
    todo.pop_back();
    for (const std::string& name : NeededTemplates(fileDef(i))) {
      const int k = IndexOfName(name);
      if (k < 0 || written[static_cast<size_t>(k)]) continue;
      written[static_cast<size_t>(k)] = 1;
      todo.push_back(static_cast<size_t>(k));
    }
  }

  TTextWriter w(path);
  // Templates are written in list order, not in the order the walk reached them.
  for (size_t i = 0; i < items_.size(); ++i) {
    if (!written[i]) continue;
    const TTemplate& t = *items_[i];
    const TTemplate& def = fileDef(i);
    const std::string line = TemplateFileLine(def);
    if (const std::string fault = TemplateFileFault(def, t.Desc, line); !fault.empty())
      throw EMoxError("Template " + QuotedText(def.Name) + ": " + fault +
                      "; the template file was not written");
    // The description and box come from the entry in the list, which holds the library's values
    // even while a level's template stands in.
    const TTplBox& b = t.BBox;
    w.WriteLine(std::string(kDescPrefix) + t.Desc);
    w.WriteLine(
        SPrintF("# BBOX: %.6f %.6f %.6f %.6f %.6f %.6f", b.x1, b.y1, b.z1, b.x2, b.y2, b.z2));
    w.WriteLine(line);
  }
  w.Commit();
}

TTplValue* TTemplates::GetTPLField(std::string_view tplName, std::string_view fieldName) const {
  std::string name(tplName);
  // For example, a field defined only by the parent misses at hop 0 on the template itself and is
  // found at hop 1 on the parent.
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

const TTemplate* LevelTemplate(const TTemplates& own, std::string_view name) {
  // A level's own definition takes precedence over the library's of the same name.
  if (const int i = own.IndexOfName(name); i >= 0) return own.GetItem(i);
  if (!TemplateLib) return nullptr;
  const int i = TemplateLib->IndexOfName(name);
  return i < 0 ? nullptr : TemplateLib->GetItem(i);
}

std::unique_ptr<TTemplates> TemplateLib;

void InitTemplateLib() {
  // An existing library and its templates are left untouched.
  if (!TemplateLib) TemplateLib = std::make_unique<TTemplates>();
}

void DoneTemplateLib() {
  if (TemplateLib) TemplateLib->Clear();
  TemplateLib.reset();
}

void ResetTemplateLib() {
  // The old library is freed first, so the new one starts empty.
  DoneTemplateLib();
  InitTemplateLib();
}

} // namespace mox

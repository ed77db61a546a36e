#include "windows/pickers/ResGroups.h"

#include "level/base/Exceptions.h"
#include "level/base/Messages.h"
#include "level/base/StringList.h"
#include "level/base/TextUtils.h"
#include "level/base/WildcardMask.h"
#include "level/files/ContainerCache.h"
#include "level/files/ContainerListing.h"
#include "level/files/TextFile.h"
#include "level/resources/ResourceSearch.h"

#include <algorithm>
#include <mutex>

namespace mox {

namespace {

std::shared_ptr<TNameList> NamesOf(const TStringList& list) {
  auto names = std::make_shared<TNameList>();
  names->reserve(static_cast<size_t>(list.Count()));
  for (const auto& e : list)
    names->push_back(e.str);
  return names;
}

// The rest of the line from the blank that follows the word ending before the 1-based position
// end; empty when the line ends there.
std::string RestFrom(const std::string& line, int end) {
  const auto at = static_cast<size_t>(end - 1);
  return at < line.size() ? line.substr(at) : std::string();
}

} // namespace

// ---- list files ----

void TResLists::Load(const std::string& path) {
  TLECTextFile file(OpenFileByName(path));
  std::shared_ptr<TNameList> open;
  while (!file.Eof()) {
    const std::string line = file.Readln();
    if (!line.empty() && line[0] == '[') {
      const size_t close = line.find(']');
      // Without "]" the line is taken to end with it.
      const std::string name = close != std::string::npos
                                   ? line.substr(1, close - 1)
                                   : (line.size() > 2 ? line.substr(1, line.size() - 2) : "");
      open = std::make_shared<TNameList>();
      lists_.emplace_back(name, open);
      continue;
    }
    const std::string_view item = TrimBlanks(line);
    if (open && !item.empty()) open->emplace_back(item);
  }
  file.FClose();
}

TNameListPtr TResLists::Find(std::string_view name) const {
  for (const auto& [n, list] : lists_)
    if (SameText(n, name)) return list;
  return nullptr;
}

// ---- the tree ----

TResGroup* TResGroups::Add(TResGroup* parent, std::string caption, TNameListPtr names) {
  auto group = std::make_unique<TResGroup>();
  group->Caption = std::move(caption);
  group->Names = std::move(names);
  group->Parent = parent;
  auto& siblings = parent ? parent->Children : roots_;
  siblings.push_back(std::move(group));
  return siblings.back().get();
}

std::vector<const TResGroup*> TResGroups::TreeOrder() const {
  std::vector<const TResGroup*> order;
  std::vector<const TResGroup*> todo;
  for (auto it = roots_.rbegin(); it != roots_.rend(); ++it)
    todo.push_back(it->get());
  while (!todo.empty()) {
    const TResGroup* g = todo.back();
    todo.pop_back();
    order.push_back(g);
    for (auto it = g->Children.rbegin(); it != g->Children.rend(); ++it)
      todo.push_back(it->get());
  }
  return order;
}

const TResGroup* TResGroups::FindGroup(std::string_view caption) const {
  const auto order = TreeOrder();
  if (order.empty()) return nullptr;
  for (const TResGroup* g : order)
    if (g->Caption == caption) return g;
  return order.front();
}

// ---- group builders ----

void TResGroups::AddContainerGroup(const std::string& containerPath, const std::string& folder) {
  if (containerPath.empty()) return;
  try {
    std::shared_ptr<TNameList> names;
    std::string shortName;
    {
      // The preview thread lists and opens files of the same containers.
      std::lock_guard lock(ContainerMutex());
      TContainerFile* dir = GetContainer(containerPath);
      const std::string previous = dir->CurDir;
      if (!dir->ChDir(folder))
        throw EMoxError("Folder " + folder + " not found in " + dir->GetFullName());
      names = NamesOf(dir->ListFiles());
      dir->ChDir(previous);
      shortName = dir->GetShortName();
    }
    std::stable_sort(names->begin(), names->end(), [](const std::string& a, const std::string& b) {
      return CompareText(a, b) < 0;
    });
    Add(nullptr, shortName + ">" + folder, std::move(names));
  } catch (const std::exception& e) {
    PanMessage(mkError, e.what());
  }
}

void TResGroups::AddProjectDirGroup(std::string_view masks) {
  if (ProjectDir.empty()) return;
  AddDirGroup(ProjectDir, "Project Directory", masks);
}

void TResGroups::AddProjectSubdirGroup(const std::string& subfolder, std::string_view masks) {
  if (ProjectDir.empty()) return;
  AddDirGroup(ProjectDir + subfolder, subfolder, masks);
}

void TResGroups::AddDirGroup(const std::string& folder, const std::string& caption,
                             std::string_view masks) {
  if (folder.empty()) return;
  TStringList files;
  ListDirFiles(folder, masks, files);
  Add(nullptr, caption, NamesOf(files));
}

// ---- tree scripts ----

void TResGroups::LoadResTree(const std::string& scriptName) {
  const std::string path = GetDataFile(scriptName);
  if (!GameDiskFileExists(path)) return;
  const std::string listPath = GetDataFile(ChangeFileExt(scriptName, ".jll"));
  TResLists lists;
  try {
    lists.Load(listPath);
  } catch (const std::exception& e) {
    // The other groups stay usable; only the script's groups are missing.
    PanMessage(mkError, "Cannot read the list file of " + path + ": " + e.what());
    return;
  }

  try {
    TLECTextFile file(OpenFileByName(path));
    TResGroup* current = nullptr;
    std::vector<TResGroup*> remembered;
    while (!file.Eof()) {
      const std::string line = file.Readln();
      std::string word;
      const int afterWord = GetWordFrom(line, 1, word);
      if (word.empty()) continue;
      if (word == "LIST") {
        std::string name;
        const int afterName = GetWordFrom(line, afterWord, name);
        if (TNameListPtr list = lists.Find(name))
          Add(current, RestFrom(line, afterName), std::move(list));
        else
          PanMessageFmt(mkInfo, "Cannot find list %s in %s", name, listPath);
      } else if (word == "SUB") {
        remembered.push_back(current);
        current = Add(current, RestFrom(line, afterWord), nullptr);
      } else if (word == "SUBEND") {
        current = remembered.empty() ? nullptr : remembered.back();
        if (!remembered.empty()) remembered.pop_back();
      }
    }
    file.FClose();
  } catch (const std::exception& e) {
    PanMessage(mkError, e.what());
  }
}

// ---- masks ----

std::string CompleteMask(std::string_view maskText) {
  std::string mask(maskText);
  if (!mask.empty() && mask.back() != '*' && mask.back() != '?') mask += '*';
  return mask;
}

TNameList FilterNames(const TNameList& names, std::string_view maskText) {
  if (maskText.empty()) return names;
  TWildCardMask mask;
  mask.SetMask(CompleteMask(maskText));
  TNameList shown;
  for (const std::string& n : names)
    if (mask.Matches(n)) shown.push_back(n);
  return shown;
}

} // namespace mox

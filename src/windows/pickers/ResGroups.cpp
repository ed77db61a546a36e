/*
 * Builds the resource picker's group tree. Each group has a caption, a shared list of names and
 * owned children, and roots_ holds the top-level groups. Groups come from a container folder, a
 * disk folder or a tree script; each builder reports its own failure as a message and keeps the
 * groups already added. TreeOrder flattens the tree, and FilterNames narrows names by a typed
 * mask.
 */
#include "windows/pickers/ResGroups.h"

#include "level/base/Exceptions.h"
#include "level/base/Messages.h"
#include "level/base/StringList.h"
#include "level/base/TextUtils.h"
#include "level/base/WildcardMask.h"
#include "level/files/ContainerCache.h"
#include "level/files/ContainerListing.h"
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

} // namespace

// ---- the tree ----

TResGroup* TResGroups::Add(TResGroup* parent, std::string caption, TNameListPtr names) {
  auto group = std::make_unique<TResGroup>();
  group->Caption = std::move(caption);
  group->Names = std::move(names);
  group->Parent = parent;
  // A null parent makes a top-level group. The returned pointer stays valid when siblings are
  // added, because vector growth moves only the unique_ptrs.
  auto& siblings = parent ? parent->Children : roots_;
  siblings.push_back(std::move(group));
  return siblings.back().get();
}

std::vector<const TResGroup*> TResGroups::TreeOrder() const {
  std::vector<const TResGroup*> order;
  std::vector<const TResGroup*> todo;
  // Roots and children are pushed in reverse, so the stack pops them in order, giving depth-first
  // pre-order: roots A(B,C) and D yield A, B, C, D.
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
  // An unknown caption falls back to the first group in tree order; the result is null only when
  // there are no groups.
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
      // The container's current folder is put back after the listing, so other users of the shared
      // container find it as it was.
      const std::string previous = dir->CurDir;
      if (!dir->ChDir(folder))
        throw EMoxError("Folder " + folder + " not found in " + dir->GetFullName());
      names = NamesOf(dir->ListFiles());
      dir->ChDir(previous);
      shortName = dir->GetShortName();
    }
    // Sorted by CompareText; stable_sort keeps the listing order of names that compare equal.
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
  // The list file has the script's name with the extension .jll, and both names are resolved
  // through GetDataFile.
  const std::string listPath = GetDataFile(ChangeFileExt(scriptName, ".jll"));
  TResLists lists;
  try {
    lists.Load(listPath);
  } catch (const std::exception& e) {
    // The other groups stay usable; only the script's groups are missing.
    PanMessage(mkError, "Cannot read the list file of " + path + ": " + e.what());
    return;
  }

  std::vector<TResTreeEntry> entries;
  try {
    ReadResTreeScript(path, lists, listPath, entries);
  } catch (const std::exception& e) {
    PanMessage(mkError, e.what());
  }
  // The groups read before an error stay.
  std::vector<TResGroup*> made;
  made.reserve(entries.size());
  // An entry's Parent indexes the entries made earlier in this loop, so a parent must come before
  // its children; a negative Parent marks a root.
  for (TResTreeEntry& e : entries)
    made.push_back(Add(e.Parent < 0 ? nullptr : made[static_cast<size_t>(e.Parent)],
                       std::move(e.Caption), std::move(e.Names)));
}

// ---- masks ----

std::string CompleteMask(std::string_view maskText) {
  std::string mask(maskText);
  // "ab" becomes "ab*", while "ab?", "a*" and the empty mask stay as typed, so a typed prefix also
  // matches longer names.
  if (!mask.empty() && mask.back() != '*' && mask.back() != '?') mask += '*';
  return mask;
}

TNameList FilterNames(const TNameList& names, std::string_view maskText) {
  // An empty mask shows every name without building a matcher.
  if (maskText.empty()) return names;
  TWildCardMask mask;
  mask.SetMask(CompleteMask(maskText));
  TNameList shown;
  for (const std::string& n : names)
    if (mask.Matches(n)) shown.push_back(n);
  return shown;
}

} // namespace mox

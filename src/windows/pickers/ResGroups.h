#pragma once
// The groups of the resource picker as plain data: a tree of captioned groups, each listing
// names, built from the folders of the game's containers, the project folder and its
// subfolders, other disk folders, and the tree scripts (".jlh") with their list files (".jll");
// and the mask rule that filters a group's names for the list.

#include "level/formats/resources/ResTreeScript.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace mox {

struct TResGroup {
  std::string Caption;
  TNameListPtr Names; // none: the group lists nothing
  TResGroup* Parent = nullptr;
  std::vector<std::unique_ptr<TResGroup>> Children;
};

class TResGroups {
public:
  // Frees every group (each list once, when no other group shares it).
  void Clear() { roots_.clear(); }
  // Adds a group under parent (at the root for none) and returns it.
  TResGroup* Add(TResGroup* parent, std::string caption, TNameListPtr names);
  const std::vector<std::unique_ptr<TResGroup>>& Roots() const { return roots_; }
  // Every group, parents before their children, in order.
  std::vector<const TResGroup*> TreeOrder() const;
  bool Empty() const { return roots_.empty(); }
  // The first group in tree order whose caption equals caption exactly, else the first group;
  // none when there are no groups.
  const TResGroup* FindGroup(std::string_view caption) const;

  // A root group captioned with the container's file name, ">" and the folder
  // ("Res2.gob>mat"), listing the files of that folder of the container (kept open in the
  // container cache), sorted once. Nothing for an empty path; a container that cannot be opened
  // or lacks the folder is reported as an Error and adds nothing.
  void AddContainerGroup(const std::string& containerPath, const std::string& folder);
  // "Project Directory" with the files of ProjectDir that match the masks; nothing without a
  // project folder.
  void AddProjectDirGroup(std::string_view masks);
  // A root group captioned with the subfolder ("mat\") listing ProjectDir + subfolder; nothing
  // without a project folder.
  void AddProjectSubdirGroup(const std::string& subfolder, std::string_view masks);
  // A root group with the caption listing the files of the folder that match the masks; nothing
  // for an empty folder.
  void AddDirGroup(const std::string& folder, const std::string& caption, std::string_view masks);
  // Loads the tree script of that name (looked up with GetDataFile; a missing script adds
  // nothing) with its list file of the same name and the extension ".jll" (looked up by itself
  // the same way). "LIST name caption" adds a group showing the named list; "SUB caption" opens
  // a group whose following lines go under it until "SUBEND"; other lines are ignored. A list
  // file that cannot be read is reported as an Error and the script adds nothing.
  void LoadResTree(const std::string& scriptName);

private:
  std::vector<std::unique_ptr<TResGroup>> roots_;
};

// The mask as the list matches it: "*" appended when its last character is neither "*" nor "?"
// (of several ';'-separated masks, only the last gets it); empty stays empty.
std::string CompleteMask(std::string_view maskText);
// The names of the list that the mask text lets through (every name for an empty text), in
// order; masks are matched without regard to case.
TNameList FilterNames(const TNameList& names, std::string_view maskText);

} // namespace mox

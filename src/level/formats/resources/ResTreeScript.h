#pragma once
// The resource picker's tree scripts (".jlh") and their list files (".jll"), read into plain
// data: the named lists of a list file, and the groups of a script in file order, each with the
// position of the group it lies in. The picker builds its tree of groups from them.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mox {

using TNameList = std::vector<std::string>;
// A list of names. Several groups may share one list (a list of a list file named by several
// LIST lines); the list lives as long as the last group that shows it.
using TNameListPtr = std::shared_ptr<const TNameList>;

// The named lists of a list file, in file order; names are found without regard to case.
class TResLists {
public:
  // Reads a list file: '#' starts a comment; a line starting with "[" opens the list named by
  // the text up to the first "]" (with no "]", everything after "[" but the line's last
  // character); other lines that are not blank add their trimmed text to the open list; lines
  // before the first "[" are ignored. Raises when the file cannot be read.
  void Load(const std::string& path);
  // The first list of that name, or none.
  TNameListPtr Find(std::string_view name) const;
  int Count() const { return static_cast<int>(lists_.size()); }

private:
  std::vector<std::pair<std::string, std::shared_ptr<TNameList>>> lists_;
};

// A group of a tree script: "LIST name caption" shows the named list, "SUB caption" holds the
// groups that follow it up to its "SUBEND".
struct TResTreeEntry {
  int Parent = -1;     // the position of the SUB group it lies in; -1 at the root
  std::string Caption; // the rest of the line after the name or keyword, from the blank on
  TNameListPtr Names;  // the LIST's list; none for a SUB group
};

// Reads the tree script at path and appends its groups to entries, parents before their
// children, over the lists of its list file (listPath names it in messages): '#' starts a
// comment; the first word of a line, upper-case and compared exactly, is LIST, SUB or SUBEND
// (back to the group that was current before the matching SUB, the root when there is none);
// other lines are ignored. A LIST naming a list that lists lacks adds nothing and logs the Info
// message "Cannot find list <name> in <listPath>". Groups nest at most MaxResTreeDepth SUBs deep:
// a deeper SUB adds no group (its lines go to the group around it, and its SUBEND closes it) and
// logs one Warning for the script, so a damaged script cannot nest the picker's tree without end.
// Raises when the file cannot be read; the groups read before stay in entries.
inline constexpr int MaxResTreeDepth = 100;
void ReadResTreeScript(const std::string& path, const TResLists& lists, const std::string& listPath,
                       std::vector<TResTreeEntry>& entries);

} // namespace mox

/*
 * Reads the picker's list files and tree scripts into plain data. ReadResTreeScript looks up each
 * LIST in the loaded TResLists, so a list file must be loaded before the scripts that name its
 * lists. It tracks the current SUB group by its index in entries.
 */
#include "level/formats/resources/ResTreeScript.h"

#include "level/base/Messages.h"
#include "level/base/StringList.h"
#include "level/base/TextUtils.h"
#include "level/files/ContainerCache.h"
#include "level/files/TextFile.h"

namespace mox {

namespace {

// The rest of the line from the blank that follows the word ending before the 1-based position
// end; empty when the line ends there.
std::string RestFrom(const std::string& line, int end) {
  // end is 1-based, so end - 1 is the 0-based place right after the word; a line ending at the
  // word gives an empty caption.
  const auto at = static_cast<size_t>(end - 1);
  return at < line.size() ? line.substr(at) : std::string();
}

} // namespace

// ---- list files ----

void TResLists::Load(const std::string& path) {
  TLECTextFile file(OpenFileByName(path));
  // Null until the first "[" line, which is what drops the lines before it.
  std::shared_ptr<TNameList> open;
  while (!file.Eof()) {
    const std::string line = file.Readln();
    if (!line.empty() && line[0] == '[') {
      const size_t close = line.find(']');
      // Without "]" the line is taken to end with it.
      const std::string name = close != std::string::npos
                                   ? line.substr(1, close - 1)
                                   : (line.size() > 2 ? line.substr(1, line.size() - 2) : "");
      // Each "[" line starts a new list even for a name already seen; Find returns only the first
      // of them.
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

// ---- tree scripts ----

void ReadResTreeScript(const std::string& path, const TResLists& lists, const std::string& listPath,
                       std::vector<TResTreeEntry>& entries) {
  TLECTextFile file(OpenFileByName(path));
  int current = -1;
  // The groups that were current before each open SUB, and the SUBs opened beyond the deepest
  // group.
  std::vector<int> remembered;
  int tooDeep = 0;
  bool warned = false;
  while (!file.Eof()) {
    const std::string line = file.Readln();
    std::string word;
    const int afterWord = GetWordFrom(line, 1, word);
    // Lines without a word are skipped.
    if (word.empty()) continue;
    if (word == "LIST") {
      std::string name;
      const int afterName = GetWordFrom(line, afterWord, name);
      if (TNameListPtr list = lists.Find(name))
        entries.push_back({current, RestFrom(line, afterName), std::move(list)});
      else
        PanMessageFmt(mkInfo, "Cannot find list %s in %s", name, listPath);
    } else if (word == "SUB" && static_cast<int>(remembered.size()) >= MaxResTreeDepth) {
      ++tooDeep;
      if (!warned) {
        warned = true;
        PanMessageFmt(mkWarning,
                      "%s: groups nested deeper than %d SUBs are shown in the group "
                      "around them",
                      path, MaxResTreeDepth);
      }
    } else if (word == "SUBEND" && tooDeep > 0) {
      --tooDeep;
    } else if (word == "SUB") {
      remembered.push_back(current);
      entries.push_back({current, RestFrom(line, afterWord), nullptr});
      // The new SUB becomes current at its own index, so its children always come after it.
      current = static_cast<int>(entries.size()) - 1;
    } else if (word == "SUBEND") {
      // A SUBEND with no SUB open leaves the root current.
      current = remembered.empty() ? -1 : remembered.back();
      if (!remembered.empty()) remembered.pop_back();
    }
  }
  file.FClose();
}

} // namespace mox

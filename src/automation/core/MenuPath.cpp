#include "automation/core/MenuPath.h"

#include "editor/main/MenuTree.h"
#include "level/base/StringList.h"

#include <algorithm>
#include <string>

namespace mox {

namespace {

// How many items of the menu bar a path's first part is compared with.
constexpr int kMenuBarItems = 7;

// The caption as a path part names it: up to the first TAB, as the menu shows it.
std::string PathCaption(const std::string& caption) {
  return ShownText(caption.substr(0, caption.find('\t')));
}

TMenuItem* FindChild(TMenuItem& parent, std::string_view part, int limit) {
  const int n = std::min(parent.Count(), limit);
  for (int i = 0; i < n; ++i) {
    TMenuItem* item = parent.Items(i);
    if (!item->IsSeparator() && CompareText(PathCaption(item->Caption), part) == 0) return item;
  }
  return nullptr;
}

} // namespace

TMenuItem* FindMenuPath(TMenuItem& root, std::string_view path) {
  TMenuItem* current = &root;
  int limit = kMenuBarItems;
  size_t start = 0;
  while (true) {
    const size_t end = path.find('\\', start);
    const std::string_view part =
        path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    current = FindChild(*current, part, limit);
    if (!current) return nullptr;
    if (end == std::string_view::npos) return current;
    start = end + 1;
    limit = current->Count();
  }
}

} // namespace mox

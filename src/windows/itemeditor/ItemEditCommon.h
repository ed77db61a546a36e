#pragma once
// What the item editor's commits and buttons share: the undo record of one edit, and the look-up
// of a thing's template values by name and occurrence.

#include "editor/undo/Undo.h"
#include "level/base/TextUtils.h"
#include "level/model/Thing.h"

#include <optional>
#include <string>
#include <string_view>

namespace mox {

// The named undo record of one edit for its lifetime (none without a name); while a command is
// still filling its own record, that one is kept and the edit's snapshots go there.
class TCommitUndo {
public:
  explicit TCommitUndo(const char* name) {
    if (name && !UndoScopeOpen()) scope_.emplace(name);
  }

private:
  std::optional<TUndoScope> scope_;
};

// Which occurrence (from 0) of its name, compared without regard to case, value i of the thing
// is.
inline int OccurrenceOf(const TThing& t, int i) {
  const std::string& name = t.vals.GetItem(i)->Name;
  int k = 0;
  for (int j = 0; j < i; ++j)
    if (SameText(t.vals.GetItem(j)->Name, name)) ++k;
  return k;
}

// The index of the k-th value (from 0) named `name`, compared without regard to case, or -1.
inline int NthValueNamed(const TThing& t, std::string_view name, int k) {
  for (int i = 0; i < t.vals.Count(); ++i)
    if (SameText(t.vals.GetItem(i)->Name, name) && k-- == 0) return i;
  return -1;
}

} // namespace mox

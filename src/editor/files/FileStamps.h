#pragma once
// The stamps (size, last-write time and which file it is) of the files the level was read from
// or saved to, so that a save over one that another program or another editor changed since
// can ask first, and a plug-in's save can refuse it.

#include "level/files/ContainerFile.h"

#include <functional>
#include <map>
#include <string>

namespace mox {

class TFileStamps {
public:
  // Remembers the file at path (a disk path, as it stands; a link is followed) as it is now. The
  // other members take disk paths alike.
  void Remember(const std::string& path);
  // True when the file at path was remembered, is there, and is no longer the file remembered:
  // another size, time or file. A file that went away counts as unchanged: writing it loses
  // nothing.
  bool ChangedSince(const std::string& path) const;
  // Runs save, a save over the file at path, and gives its answer. When the save fails (raises)
  // or stops (false) over a file remembered and not changed since, the file is this editor's old
  // one or its new one, whichever the writer left, and it is remembered as it is then: an old
  // file put back as a copy (where no hard link could be made) is another file on disk than the
  // one remembered, and no other program's change.
  bool SaveOver(const std::string& path, const std::function<bool()>& save);
  // Forgets every file (the level was replaced).
  void Clear() { stamps_.clear(); }

private:
  std::map<std::string, TFileChangeControl> stamps_;
};

} // namespace mox

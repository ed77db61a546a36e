#pragma once
// The checks of the file paths a client passes, before an editor command uses them. A path takes
// the program's own form (a disk path with '\' or '/', a container path joined by '>') and is
// mapped to the disk by the file layer; what a check refuses raises EMoxError with the reason.

#include <string>

namespace mox {

// A file the editor can read: a disk file, or an entry of a container.
void CheckClientReadPath(const std::string& path);
// A disk file the editor may write: not empty, not inside a container, not a folder.
void CheckClientWritePath(const std::string& path);

} // namespace mox

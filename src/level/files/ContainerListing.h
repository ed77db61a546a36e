#pragma once
// Listings through masks: the files of a disk folder, and the folders and matching files of a
// container's current folder as the container-aware open dialog shows them.

#include "level/files/ContainerFile.h"
#include "level/base/StringList.h"

#include <string>
#include <string_view>
#include <vector>

namespace mox {

// Clears list, then adds for each mask in turn the names of the plain files (no folders) of
// folder that match it, without regard to case; each mask's hits are sorted without regard to
// case, and a file matched by two masks appears twice. "*.*" also matches names without a dot.
// The folder (ending with '\' or '/') goes through ResolveDiskPath; a missing folder lists
// nothing.
void ListDirFiles(const std::string& folder, std::string_view maskList, TStringList& list);

// One line of a container listing: a folder ("[" + name + "]", no info) or a file (its name and
// its TFileInfo).
struct TListingItem {
  std::string Text;
  TFileInfo* Info = nullptr;
};

// The folders of dir's current folder, in order, then its files that match the mask list, in
// the container's order.
std::vector<TListingItem> ListContainerFolder(TContainerFile& dir, std::string_view maskList);

// Columns of a listing box: width div (column-0 width in characters x font size); 0 and below
// mean one column.
int ListingColumns(int boxWidth, int colWidthChars, int fontSize);

} // namespace mox

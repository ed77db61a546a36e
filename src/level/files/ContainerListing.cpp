/*
 * Builds listings for an open dialog. ListDirFiles reads a disk folder's plain files once through
 * ResolveDiskPath, sorts them without regard to case, then appends each mask's hits in mask order.
 * ListContainerFolder lists a container folder's subfolders and matching files while holding the
 * container mutex. ListingColumns turns a box width into a column count.
 */
#include "level/files/ContainerListing.h"

#include "level/files/Files.h"
#include "level/base/WildcardMask.h"

#include <algorithm>
#include <filesystem>
#include <mutex>

namespace mox {

void ListDirFiles(const std::string& folder, std::string_view maskList, TStringList& list) {
  list.Clear();
  // The names of the folder's plain files, read once for all masks.
  std::vector<std::string> names;
  std::error_code ec;
  // A missing or unreadable folder sets ec, so the loop never runs and the list stays empty.
  std::filesystem::directory_iterator it(ResolveDiskPath(folder.empty() ? "." : folder), ec);
  for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    std::error_code dirEc;
    // An entry whose type cannot be read counts as not a folder and is kept.
    if (it->is_directory(dirEc)) continue;
    names.push_back(it->path().filename().string());
  }
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const int c = CompareText(a, b);
    // Names equal but for case fall back to byte order, so their order is fixed.
    return c != 0 ? c < 0 : a < b;
  });

  const auto masks = SplitMasks(maskList);
  for (const auto& m : *masks) {
    // On the game's platform "*.*" also matches names without a dot.
    const std::string mask = m.str == "*.*" ? std::string("*") : m.str;
    for (const auto& n : names)
      if (WildcardMatch(mask, UpperCase(n))) list.Add(n);
  }
}

std::vector<TListingItem> ListContainerFolder(TContainerFile& dir, std::string_view maskList) {
  // The lock is held while both of dir's lists are read.
  std::lock_guard lock(ContainerMutex());
  TWildCardMask mask;
  mask.SetMask(maskList);
  std::vector<TListingItem> items;
  for (const auto& d : dir.ListDirs())
    items.push_back({"[" + d.str + "]", nullptr});
  for (const auto& f : dir.ListFiles())
    if (mask.Matches(f.str)) items.push_back({f.str, static_cast<TFileInfo*>(f.obj)});
  return items;
}

int ListingColumns(int boxWidth, int colWidthChars, int fontSize) {
  // The product is taken in 64 bits so it cannot overflow int. For example, 12 characters × 10
  // gives 120, and a 500-wide box yields 4 columns.
  const long long unit = static_cast<long long>(colWidthChars) * fontSize;
  if (unit <= 0 || boxWidth <= 0) return 1;
  const long long cols = boxWidth / unit;
  return cols < 1 ? 1 : static_cast<int>(std::min<long long>(cols, 1000));
}

} // namespace mox

/*
 * Keeps one open container, its disk path and the folder shown inside it, and turns folder moves
 * and typed names into paths in the container form. Open and Close set or clear all three
 * together. Enter, Up and a folder that Find returns all go through Show, which changes folder_
 * only after the container's ChDir accepted the folder, so folder_ names what the container shows.
 * FileInfo and Find read the container's listing under ContainerMutex. SplitFilter cuts a filter
 * text into text and mask pairs.
 */
#include "windows/openfile/ContainerBrowser.h"

#include "level/base/StringList.h"
#include "level/files/ContainerCache.h"

#include <algorithm>
#include <utility>

namespace mox {

void TContainerBrowser::Open(const std::string& path) {
  Close();
  dir_ = OpenContainer(path);
  path_ = path;
  // ChDir("") shows the root, which matches the folder_ that Close just cleared.
  dir_->ChDir("");
}

void TContainerBrowser::Close() {
  dir_.reset();
  path_.clear();
  folder_.clear();
}

bool TContainerBrowser::Enter(const std::string& name) {
  if (!dir_ || name.empty()) return false;
  // Example: with folder_ "A" and name "B", this asks Show for "A\B"; at the root it asks for "B".
  return Show(folder_.empty() ? name : folder_ + "\\" + name);
}

bool TContainerBrowser::Up() {
  if (!dir_ || folder_.empty()) return false;
  const size_t cut = folder_.rfind('\\');
  // Example: "A\B" gives "A", and "A" gives the root "".
  return Show(cut == std::string::npos ? std::string() : folder_.substr(0, cut));
}

TFileInfo* TContainerBrowser::FileInfo(std::string_view name) {
  if (!dir_) return nullptr;
  // The lock covers both the listing and the scan of its entries.
  std::lock_guard lock(ContainerMutex());
  const TStringList& files = dir_->ListFiles();
  for (const auto& f : files)
    if (SameText(f.str, name)) return static_cast<TFileInfo*>(f.obj);
  return nullptr;
}

bool TContainerBrowser::HasFile(std::string_view name) {
  return FileInfo(name) != nullptr;
}

std::string TContainerBrowser::ResultPath(std::string_view name) const {
  std::string result = path_ + ">";
  if (!folder_.empty()) result += folder_ + "\\";
  result += name;
  return result;
}

TContainerBrowser::TFound TContainerBrowser::Find(std::string_view typed) {
  TFound found;
  if (!dir_) return found;
  const auto separator = [](char c) { return c == '\\' || c == '/'; };
  std::vector<std::string> parts;
  if (typed.empty() || !separator(typed.front())) {
    // The typed path goes from the shown folder.
    size_t at = 0;
    // Splits the shown folder into its parts, so "A\B" gives "A" and "B", and the typed parts
    // continue from there.
    while (at < folder_.size()) {
      const size_t cut = std::min(folder_.find('\\', at), folder_.size());
      parts.push_back(folder_.substr(at, cut - at));
      at = cut + 1;
    }
  }
  size_t at = 0;
  while (at <= typed.size()) {
    size_t cut = at;
    while (cut < typed.size() && !separator(typed[cut]))
      ++cut;
    const std::string_view part = typed.substr(at, cut - at);
    at = cut + 1;
    // Empty parts come from doubled, leading or trailing separators; they and "." add nothing.
    if (part.empty() || part == ".") continue;
    if (part != "..") {
      parts.emplace_back(part);
    } else if (parts.empty()) {
      // A ".." with no part left to remove would go above the root, so the result names nothing.
      return found;
    } else {
      parts.pop_back();
    }
  }
  // Example: with folder_ "A\B", typing "..\c.txt" gives the parts A, B, then A, then A, c.txt, so
  // inner is "A\c.txt". Typing "/x" ignores the shown folder and gives "x".
  std::string inner;
  for (const std::string& part : parts)
    inner += (inner.empty() ? "" : "\\") + part;
  // No parts left means the root, which is reported as a folder with an empty inner path.
  if (inner.empty()) {
    found.kind = TFound::Folder;
    return found;
  }
  std::lock_guard lock(ContainerMutex());
  // The directory as it is on disk now.
  dir_->ListFiles();
  // The files are searched before the folders, so a file wins over a folder of the same name.
  for (const auto& [list, kind] :
       {std::pair{&dir_->Files, TFound::File}, std::pair{&dir_->Dirs, TFound::Folder}})
    for (const auto& entry : *list)
      if (SameText(entry.str, inner)) {
        found.kind = kind;
        found.inner = entry.str;
        return found;
      }
  return found;
}

bool TContainerBrowser::Show(const std::string& folder) {
  if (!dir_ || !dir_->ChDir(folder)) return false;
  folder_ = folder;
  return true;
}

std::string TContainerBrowser::EntryPath(std::string_view inner) const {
  return path_ + ">" + std::string(inner);
}

std::string TContainerBrowser::FolderOfLine(std::string_view line) {
  // Example: "[sub]" gives "sub". A line shorter than two characters gives an empty name.
  if (line.size() < 2) return {};
  return std::string(line.substr(1, line.size() - 2));
}

std::vector<TFileFilter> SplitFilter(std::string_view filter) {
  std::vector<TFileFilter> out;
  size_t at = 0;
  while (at < filter.size()) {
    const size_t bar = filter.find('|', at);
    if (bar == std::string_view::npos) break;
    const size_t end = filter.find('|', bar + 1);
    // Example: for "All|*.*|Text|*.txt", the first pass takes "All" and "*.*" and moves on to
    // position 8. The second pass finds no closing bar and takes the rest, "*.txt". A text with no
    // bar after it ends the loop.
    const std::string_view masks =
        filter.substr(bar + 1, end == std::string_view::npos ? end : end - bar - 1);
    out.push_back({std::string(filter.substr(at, bar - at)), std::string(masks)});
    if (end == std::string_view::npos) break;
    at = end + 1;
  }
  return out;
}

} // namespace mox

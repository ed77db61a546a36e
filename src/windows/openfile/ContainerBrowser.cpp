#include "windows/openfile/ContainerBrowser.h"

#include "level/base/StringList.h"
#include "level/files/ContainerCache.h"

namespace mox {

void TContainerBrowser::Open(const std::string& path) {
  Close();
  dir_ = OpenContainer(path);
  path_ = path;
  dir_->ChDir("");
}

void TContainerBrowser::Close() {
  dir_.reset();
  path_.clear();
  folder_.clear();
}

bool TContainerBrowser::Enter(const std::string& name) {
  if (!dir_ || name.empty()) return false;
  const std::string folder = folder_.empty() ? name : folder_ + "\\" + name;
  if (!dir_->ChDir(folder)) return false;
  folder_ = folder;
  return true;
}

bool TContainerBrowser::Up() {
  if (!dir_ || folder_.empty()) return false;
  const size_t cut = folder_.rfind('\\');
  const std::string parent = cut == std::string::npos ? std::string() : folder_.substr(0, cut);
  if (!dir_->ChDir(parent)) return false;
  folder_ = parent;
  return true;
}

TFileInfo* TContainerBrowser::FileInfo(std::string_view name) {
  if (!dir_) return nullptr;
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

std::string TContainerBrowser::FolderOfLine(std::string_view line) {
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
    const std::string_view masks =
        filter.substr(bar + 1, end == std::string_view::npos ? end : end - bar - 1);
    out.push_back({std::string(filter.substr(at, bar - at)), std::string(masks)});
    if (end == std::string_view::npos) break;
    at = end + 1;
  }
  return out;
}

} // namespace mox

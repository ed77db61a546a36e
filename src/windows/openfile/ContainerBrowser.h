#pragma once
// What the container open dialog's browser keeps: the container being browsed (owned while
// browsing), the folder inside it that is shown, entering a folder and going up to the parent,
// whether a name is a file of the shown folder, and the path of a chosen file in the program's
// container form (container path, '>', folder, '\', name). Plain C++; the dialog is a Qt form
// over it.

#include "level/files/ContainerFile.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace mox {

class TContainerBrowser {
public:
  // Opens the container of a disk path (OpenContainer: raises for a missing file, a file that
  // is no container and a damaged one) and shows its root. Whatever was browsed before is
  // closed first.
  void Open(const std::string& path);
  // Frees the container and clears the folder.
  void Close();
  bool IsOpen() const { return dir_ != nullptr; }

  // The container (none when closed) and its disk path.
  TContainerFile* Dir() const { return dir_.get(); }
  const std::string& Path() const { return path_; }
  // The shown folder inside the container, empty for the root.
  const std::string& Folder() const { return folder_; }

  // Appends a folder name to the shown folder, joined by '\' when that is not the root, and
  // makes the container show it; false (nothing changes) when the container has no such folder.
  bool Enter(const std::string& name);
  // The shown folder cut before its last '\' (the root when it has none); false at the root.
  bool Up();

  // The name is a file of the shown folder (compared without regard to case).
  bool HasFile(std::string_view name);
  // The entry of a file of the shown folder (case ignored), or none.
  TFileInfo* FileInfo(std::string_view name);
  // Path + ">" + folder + "\" + name; at the root path + ">" + name.
  std::string ResultPath(std::string_view name) const;

  // What a typed name names in the container.
  struct TFound {
    enum Kind { None, File, Folder } kind = None;
    // The entry's inner path as the container spells it; empty for the root.
    std::string inner;
  };
  // Looks a typed name up: a name in the shown folder or a path from it, its parts separated by
  // '\' or '/' (from the root when it starts with one; "." is the folder itself and ".." its
  // parent), each part matched without regard to case, as the game matches its paths. A file
  // comes before a folder of the same name; a path above the root names nothing.
  TFound Find(std::string_view typed);
  // Makes the container show a folder that Find gave (the root for an empty one); false
  // (nothing changes) when it has no such folder.
  bool Show(const std::string& folder);
  // Path + ">" + an inner path.
  std::string EntryPath(std::string_view inner) const;

  // The folder name of a listing line "[name]": the line without its first and last character.
  static std::string FolderOfLine(std::string_view line);

private:
  std::unique_ptr<TContainerFile> dir_;
  std::string path_;
  std::string folder_;
};

// One filter of a "Text|*.A;*.B|Text|*.C" filter text.
struct TFileFilter {
  std::string Text;
  std::string Masks;
};
// The filters of a filter text in order; a text without its masks is left out.
std::vector<TFileFilter> SplitFilter(std::string_view filter);

} // namespace mox

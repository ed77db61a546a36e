#pragma once
// The prefab shapes: model sectors of unit size that the create-sector mode copies. Entry 0 is
// always the built-in "Cube"; further shapes come from the shapes file.

#include "level/base/StringList.h"
#include "level/model/Sector.h"

#include <memory>
#include <string>
#include <vector>

namespace mox {

// Shape names in order, each with its sector, which the list owns.
class TShapeList {
public:
  TShapeList() = default;
  TShapeList(const TShapeList&) = delete;
  TShapeList& operator=(const TShapeList&) = delete;
  ~TShapeList();

  int Count() const { return Names.Count(); }
  const std::string& Strings(int i) const { return Names.Strings(i); }
  // The sector of entry i; an index outside the list raises EListError.
  TJKSector* Objects(int i) const { return Names.ObjectAs<TJKSector>(i); }
  // Appends a shape; the list takes the sector over. Two shapes may share a name.
  int Add(const std::string& name, std::unique_ptr<TJKSector> sector);
  // Frees every entry from index `from` on.
  void Truncate(int from);

  // The names, unsorted, with the sectors as their objects (read by the Map Settings window).
  TStringList Names;
};

// The global shapes; null until InitShapes.
extern std::unique_ptr<TShapeList> ShapeList;

// Start-up: the shape list with only the built-in "Cube", a sector with no level and ID 0 built
// by CreateCubeSector with N (0, 0, 1), E (1, 0, 0) and O (0, 0, 0). Replaces a list that exists.
void InitShapes();
// Frees the shape list (program end; tests).
void FreeShapes();

// The sector of entry i; EListError for an index outside the list.
TJKSector* GetShape(int i);
// Rereads the shapes file (a disk or container path): first every entry but "Cube" is freed;
// then one entry per "SEC" block in file order. A file that cannot be opened raises, leaving
// only "Cube"; an error inside a block raises, the shapes read before it staying.
void LoadShapes(const std::string& path);

// The shapes file of the editor's data folder "MoxData" (found without regard to case): beside
// the program in a build tree, else in the installed data folder "share/mox/MoxData".
std::string ShapesFilePath();

} // namespace mox

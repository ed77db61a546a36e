/*
 * Keeps a global, lazily created list of prefab sectors. InitShapes builds the list with a cube at
 * entry 0. LoadShapes cuts the list back to that cube and appends one sector per SEC block of the
 * shapes file. GetShape reads an entry, creating the list first if needed. TShapeList owns its
 * sectors as raw pointers stored as objects of its name list, so Add hands a sector over only once
 * the name list holds it, and Truncate deletes each sector before removing its entry.
 */
#include "level/model/Shapes.h"

#include "level/base/Exceptions.h"
#include "level/base/TextUtils.h"
#include "level/files/ContainerCache.h"
#include "level/files/TextFile.h"
#include "level/formats/level/MoxSectorReader.h"
#include "level/geometry/SectorBuild.h"
#include "level/model/Level.h"
#include "level/resources/ResourceSearch.h"
#include "level/resources/Settings.h"

#include <string_view>

namespace mox {

std::unique_ptr<TShapeList> ShapeList;

TShapeList::~TShapeList() {
  Truncate(0);
}

int TShapeList::Add(const std::string& name, std::unique_ptr<TJKSector> sector) {
  const int i = Names.AddObject(name, sector.get());
  // The sector is released only after AddObject returns, so if adding throws, the unique_ptr still
  // frees it.
  sector.release();
  return i;
}

void TShapeList::Truncate(int from) {
  if (from < 0) from = 0;
  // Entries are removed from the end, so every index below `from` keeps its position.
  while (Names.Count() > from) {
    const int last = Names.Count() - 1;
    delete Names.ObjectAs<TJKSector>(last);
    Names.Delete(last);
  }
}

void InitShapes() {
  auto list = std::make_unique<TShapeList>();
  auto cube = std::make_unique<TJKSector>(nullptr);
  CreateCubeSector(cube.get(), TVector{0, 0, 1}, TVector{1, 0, 0}, 0, 0, 0);
  list->Add("Cube", std::move(cube));
  ShapeList = std::move(list);
}

void FreeShapes() {
  ShapeList.reset();
}

TJKSector* GetShape(int i) {
  if (!ShapeList) InitShapes();
  return ShapeList->Objects(i);
}

void LoadShapes(const std::string& path) {
  if (!ShapeList) InitShapes();
  // Keeps entry 0, the cube, and frees every shape loaded before.
  ShapeList->Truncate(1);

  TTextFile f(OpenFileByName(path));
  const TMoxSectorOptions options{.scales = false};
  while (!f.Eof()) {
    std::string line = f.Readln();
    StripComment(line);
    std::string first;
    const std::string_view rest = GetToken(line, first);
    if (!SameText(first, "SEC")) continue;
    const std::string name(TrimBlanks(rest));
    // The shape takes an ID from the open level but belongs to no level, so it never refers to
    // a level that may be replaced while the shapes live on.
    auto sector = Level ? Level->NewSector() : std::make_unique<TJKSector>(nullptr);
    // The sector is cleared of its level before its body is read and added.
    sector->level = nullptr;
    TBrokenSurfaces broken;
    ReadMoxSectorBody(f, *sector, options, "Shape " + name, broken);
    DropBrokenSurfaces(broken, nullptr);
    sector->Renumber();
    ShapeList->Add(name, std::move(sector));
  }
  f.FClose();
}

std::string ShapesFilePath() {
  return MoxDataFile("shapes.tpl");
}

} // namespace mox

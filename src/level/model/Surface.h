#pragma once
// A surface of a sector and the sector's owning surface list.

#include "level/base/CastIterator.h"
#include "level/geometry/Geometry.h"
#include "level/model/ItemSerial.h"

#include <memory>
#include <string>

namespace mox {

class TJKSector;
class TJKVertex;

class TJKSurface : public TPolygon {
public:
  // Surfaces are made by TJKSector::NewSurface, with their sector.
  explicit TJKSurface(TJKSector* owner);
  // Unlinks every surface of its sector and level whose adjoin is this one, in both directions
  // and one-sided links too, so that no adjoin is left pointing at a freed surface. The adjoin,
  // when set, must be a live surface.
  ~TJKSurface() override;

  // The corner list (refers to the sector's vertices).
  TVertices* GetVXs() const { return Vertices.get(); }
  // Replaces the corner list with `list` and returns the previous one to the caller.
  std::unique_ptr<TVertices> SetVXs(std::unique_ptr<TVertices> list);

  // AdjoinFlags, SurfFlags, FaceFlags and Geo only when the source's value is not 0, Material
  // only when it is not empty; Light, Tex, ExtraLight, UScale and VScale always. Not the adjoin,
  // the normal, the vertices or the texture vertices.
  void Assign(const TJKSurface& src);
  // Sets SurfFlags bit 0 when cos 45° < normal.z <= 1, else clears it.
  void CheckIfFloor();
  // For a newly built surface: a new normal, the default texture mapping from edge 0 at corner
  // 0, then CheckIfFloor. Defined with the texture mapping.
  void NewRecalcAll();
  // After vertices moved: a new normal, and the texture mapping the present coordinates imply
  // kept whole (both axes with their own scales and their skew): a corner whose coordinates that
  // mapping gives keeps them, so a surface whose corners did not move, or moved all alike, keeps
  // every coordinate; a corner the other corners' mapping does not give (it moved) takes that
  // mapping's coordinates at its position. Corners that settle no mapping keep their coordinates.
  // Defined with the texture mapping (FitTexMapping).
  void RecalcAll();

  TJKVertex* GetVertex(int i) const;

  TJKSurface* Adjoin = nullptr; // the mirror surface in the neighbouring sector; not owned
  int AdjoinFlags = 7;
  std::string Material = "dflt.mat";
  int SurfFlags = 4; // bit 0 floor; bit 31 the editor's texture-mirror flag
  int FaceFlags = 4;
  TJKSector* sector = nullptr; // the owner
  int Geo = 4;
  int Light = 3;
  int Tex = 1;
  double ExtraLight = 0.0;
  int mark = 0;     // scratch flag of editing operations and imports
  int RenderID = 0; // the 3D preview's drawing number, −1 when the preview does not draw it
  int num = 0;      // position in the sector's surface list after renumbering
  int nadj = 0;     // scratch: the adjoin's index while a JKL is read or written
  float UScale = 1.0f;
  float VScale = 1.0f;
  // The surface's identity: a new surface takes a new serial; undo gives a surface it re-creates
  // or rebuilds the serial of the surface it puts back. Not copied by Assign.
  TItemSerial Serial = NewItemSerial();
};

inline constexpr const char* kSurfaceIndexError = "Surface Index is out of bounds: %d";

// The surfaces of a sector; the list owns them. VXList is the sector's vertex list.
class TSurfaces : public TPolygons {
public:
  TSurfaces() : TPolygons(ListOwnership::Owns) {}

  TJKSurface* GetItem(int i) const {
    CheckIndex(i, kSurfaceIndexError);
    return static_cast<TJKSurface*>(TPolygons::GetItem(i));
  }
  void SetItem(int i, TJKSurface* s) {
    CheckIndex(i, kSurfaceIndexError);
    TPolygons::SetItem(i, s);
  }
  TJKSurface* operator[](int i) const { return GetItem(i); }
  TJKSurface* First() const { return GetItem(0); }
  TJKSurface* Last() const { return GetItem(Count() - 1); }
  // Takes the surface over.
  int Add(TJKSurface* s) { return TPolygons::Add(s); }
  // Appends the surface, which the list then owns, and returns it.
  TJKSurface* Add(std::unique_ptr<TJKSurface> s) {
    TJKSurface* p = s.get();
    TPolygons::Add(p);
    s.release();
    return p;
  }
  TJKSurface* Insert(int i, std::unique_ptr<TJKSurface> s) {
    TJKSurface* p = s.get();
    Insert(i, p);
    s.release();
    return p;
  }
  void Insert(int i, TJKSurface* s) {
    if (i < 0 || i > Count()) RaiseListError(kSurfaceIndexError, i);
    TPolygons::Insert(i, s);
  }
  void Delete(int i) {
    CheckIndex(i, kSurfaceIndexError);
    TPolygons::Delete(i);
  }
  // Removes the surface at i without freeing it; the caller owns it.
  TJKSurface* Extract(int i) {
    CheckIndex(i, kSurfaceIndexError);
    return static_cast<TJKSurface*>(TPolygons::Extract(i));
  }
  std::unique_ptr<TJKSurface> Take(int i) { return std::unique_ptr<TJKSurface>(Extract(i)); }
  // Removes the first occurrence of s, freeing it; its former index or −1.
  int Remove(const TJKSurface* s) {
    const int i = IndexOf(s);
    if (i >= 0) Delete(i);
    return i;
  }
  void Exchange(int i, int j) {
    CheckIndex(i, kSurfaceIndexError);
    CheckIndex(j, kSurfaceIndexError);
    TPolygons::Exchange(i, j);
  }

  using const_iterator = TCastIterator<TJKSurface, TPolygons::const_iterator>;
  const_iterator begin() const { return const_iterator(TPolygons::begin()); }
  const_iterator end() const { return const_iterator(TPolygons::end()); }
};

} // namespace mox

#pragma once
// A sector's vertex and the sector's owning vertex list.

#include "level/base/CastIterator.h"
#include "level/geometry/Geometry.h"

#include <memory>

namespace mox {

class TJKSector;

class TJKVertex : public TVertex {
public:
  // Copies x, y and z.
  void Assign(const TJKVertex& src);

  TJKSector* Sector = nullptr; // the owning sector
};

// The vertices of a sector; the list owns them.
class TJKVertices : public TVertices {
public:
  TJKVertices() : TVertices(ListOwnership::Owns) {}

  TJKVertex* GetItem(int i) const { return static_cast<TJKVertex*>(TVertices::GetItem(i)); }
  void SetItem(int i, TJKVertex* v) { TVertices::SetItem(i, v); }
  TJKVertex* operator[](int i) const { return GetItem(i); }
  TJKVertex* First() const { return GetItem(0); }
  TJKVertex* Last() const { return GetItem(Count() - 1); }
  // Takes the vertex over.
  int Add(TJKVertex* v) { return TVertices::Add(v); }
  void Insert(int i, TJKVertex* v) { TVertices::Insert(i, v); }
  TJKVertex* Add(std::unique_ptr<TJKVertex> v) {
    TJKVertex* p = v.get();
    TVertices::Add(p);
    v.release();
    return p;
  }
  // Removes the vertex at i without freeing it; the caller owns it.
  TJKVertex* Extract(int i) { return static_cast<TJKVertex*>(TVertices::Extract(i)); }

  using const_iterator = TCastIterator<TJKVertex, TVertices::const_iterator>;
  const_iterator begin() const { return const_iterator(TVertices::begin()); }
  const_iterator end() const { return const_iterator(TVertices::end()); }
};

} // namespace mox

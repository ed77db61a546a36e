#pragma once
// The geometry primitives: vertices, texture vertices and polygons with their typed lists, and
// two small lists of plain numbers used by the level readers. A polygon refers to its corners,
// which live in a pool (a sector's or a mesh's vertex list) so that neighbouring polygons share
// them, and owns one texture vertex per corner.

#include "level/base/ObjList.h"
#include "level/base/SmallBlocks.h"
#include "level/geometry/VectorMath.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace mox {

inline constexpr const char* kVertexIndexError = "Vertex Index is out of bounds: %d";
inline constexpr const char* kPolygonIndexError = "Polygon Index is out of bounds: %d";

class TVertex {
public:
  MOX_SMALL_BLOCK_OBJECT
  TVertex() = default;
  TVertex(const TVertex&) = default;
  TVertex& operator=(const TVertex&) = default;
  virtual ~TVertex() = default;

  TVector AsVector() const { return TVector{x, y, z}; }

  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
  int num = 0;  // position number, the vertex index in files
  int mark = 0; // scratch flag of the running editing operation
};

// One per polygon corner: texture coordinates in texture pixels and the corner's light.
class TTXVertex {
public:
  // Copies u, v, Intensity, R, G and B; num stays.
  void Assign(const TTXVertex& src);

  float u = 0.0f;
  float v = 0.0f;
  float Intensity = 5.0f;
  float R = 5.0f;
  float G = 5.0f;
  float B = 5.0f;
  int num = 0; // position number used by the writers' pooling
};

class TVertices : public TObjList<TVertex> {
public:
  MOX_SMALL_BLOCK_OBJECT
  explicit TVertices(ListOwnership own = ListOwnership::Refers)
      : TObjList(own, kVertexIndexError, kVertexIndexError) {}
};

// The texture vertices of a polygon, one per corner, held in the list itself, so that a corner
// costs no allocation of its own. A pointer to one stays valid until a texture vertex is added to
// or removed from the list. Every index is checked; a bad one raises "Vertex Index is out of
// bounds: %d".
class TTXVertices {
public:
  // Goes over the texture vertices, giving a pointer to each.
  class const_iterator {
  public:
    explicit const_iterator(TTXVertex* p) : p_(p) {}
    TTXVertex* operator*() const { return p_; }
    const_iterator& operator++() {
      ++p_;
      return *this;
    }
    bool operator==(const const_iterator&) const = default;

  private:
    TTXVertex* p_;
  };

  int Count() const { return static_cast<int>(items_.size()); }
  bool Empty() const { return items_.empty(); }
  // A texture vertex of the list; the list's constness is not its texture vertices'.
  TTXVertex* GetItem(int i) const {
    CheckIndex(i);
    return const_cast<TTXVertex*>(&items_[static_cast<std::size_t>(i)]);
  }
  TTXVertex* operator[](int i) const { return GetItem(i); }
  // Copies every value of src, num included, into texture vertex i.
  void SetItem(int i, const TTXVertex& src);
  // Appends (inserts at i, 0 <= i <= Count) a copy of t and returns the new texture vertex.
  TTXVertex* Add(const TTXVertex& t = TTXVertex());
  TTXVertex* Insert(int i, const TTXVertex& t = TTXVertex());
  void Delete(int i);
  void Exchange(int i, int j);
  void Clear() { items_.clear(); }
  void Reserve(int n) {
    if (n > 0) items_.reserve(static_cast<std::size_t>(n));
  }

  const_iterator begin() const { return const_iterator(const_cast<TTXVertex*>(items_.data())); }
  const_iterator end() const {
    return const_iterator(const_cast<TTXVertex*>(items_.data() + items_.size()));
  }

private:
  void CheckIndex(int i) const {
    if (i < 0 || i >= Count()) RaiseListError(kVertexIndexError, i);
  }

  std::vector<TTXVertex, TSmallBlockAllocator<TTXVertex>> items_;
};

class TPolygon {
public:
  MOX_SMALL_BLOCK_OBJECT
  TPolygon();
  TPolygon(const TPolygon&) = delete;
  TPolygon& operator=(const TPolygon&) = delete;
  // Frees the texture vertices and both lists, never the vertices.
  virtual ~TPolygon();

  int VertexCount() const { return Vertices->Count(); }
  // Appends the corner with a new texture vertex; returns the corner's index.
  int AddVertex(TVertex* v);
  // Inserts the corner with a new texture vertex at index (0 <= index <= count).
  void InsertVertex(int index, TVertex* v);
  // Removes the corner and frees its texture vertex.
  void DeleteVertex(int index);
  // 0 when i >= count − 1, else i + 1.
  int NextVx(int i) const;
  // count − 1 when i <= 0, else i − 1.
  int PrevVx(int i) const;

  void CalcNormal();
  virtual void ReCalc();
  // The plane value normal · corner 0 (the plane is normal · X = CalcD); 0 without corners.
  double CalcD() const;
  // Moves every corner after the first onto the plane through corner 0 with the stored normal.
  void Planarize();
  // The default distance by which the polygon is extruded: twice the largest distance of the
  // centre from an edge, rounded to 4 decimals, and 0.01 when that is below 1e-4.
  double ExtrudeSize() const;

  TVector normal;                      // unit normal, zero until calculated
  std::unique_ptr<TVertices> Vertices; // the corners in order; the vertices are not owned

private:
  TTXVertices txList_; // one per corner, at the same index

public:
  // The texture vertices, held in the polygon itself (a polygon is never copied or moved).
  TTXVertices* const TXVertices = &txList_;
};

class TPolygons : public TObjList<TPolygon> {
public:
  explicit TPolygons(ListOwnership own = ListOwnership::Refers)
      : TObjList(own, kPolygonIndexError, kVertexIndexError) {}

  TVertices* VXList = nullptr; // the vertex pool of the polygons' corners, set by the owner
};

// A list of 32-bit integers.
class TIntList {
public:
  int Count() const { return static_cast<int>(items_.size()); }
  int32_t GetInt(int i) const;
  void SetInt(int i, int32_t value);
  void Insert(int i, int32_t value);
  int Add(int32_t value);
  void Delete(int i);
  void Clear() { items_.clear(); }
  int IndexOf(int32_t value) const;

private:
  std::vector<int32_t> items_;
};

// A list of singles whose reads outside the list give 0.
class TSingleList {
public:
  int Count() const { return static_cast<int>(items_.size()); }
  // The value at i, or 0 when i is outside the list.
  float GetV(int i) const;
  // Stores at i, which must be inside the list.
  void SetV(int i, float value);
  int Add(float value);
  void Clear() { items_.clear(); }

private:
  std::vector<float> items_;
};

void SetVec(TVector& v, double x, double y, double z);

} // namespace mox

#pragma once
// A mesh of the retained-mode layer: groups of vertices and faces, each group with its texture,
// its mapping and its quality. Groups are numbered 0, 1, 2 ... in the order they are added.

#include "platform/rm/RMObject.h"
#include "platform/rm/RMTypes.h"

#include <cstddef>
#include <vector>

namespace mox {

class TRMTexture;

using D3DRMGROUPINDEX = int32_t;

class TRMMesh : public TRMVisual {
public:
  struct TGroup {
    std::vector<D3DRMVERTEX> Vertices;
    // Each face's corners as indexes into Vertices.
    std::vector<std::vector<uint32_t>> Faces;
    TRMTexture* Texture = nullptr; // a reference of the group's own
    D3DRMMAPPING Mapping = 0;
    D3DRMRENDERQUALITY Quality = D3DRMSHADE_GOURAUD | D3DRMLIGHT_ON | D3DRMFILL_SOLID;
  };

  static TRMMesh* Create() { return new TRMMesh; }

  // A group of vertexCount zeroed vertices and faceCount faces. With vertexPerFace 0, data holds
  // for each face its corner count followed by its corners; else each face has vertexPerFace
  // corners. A corner outside the vertices, a face of no corner or data too short is
  // D3DRMERR_BADVALUE and adds nothing.
  HRESULT AddGroup(uint32_t vertexCount, uint32_t faceCount, uint32_t vertexPerFace,
                   const uint32_t* data, uint32_t dataCount, D3DRMGROUPINDEX* group);
  // Vertices index ... index + count - 1 of the group.
  HRESULT SetVertices(D3DRMGROUPINDEX group, uint32_t index, uint32_t count,
                      const D3DRMVERTEX* values);
  // The group's texture (none draws it untextured).
  HRESULT SetGroupTexture(D3DRMGROUPINDEX group, TRMTexture* texture);
  HRESULT SetGroupMapping(D3DRMGROUPINDEX group, D3DRMMAPPING mapping);
  HRESULT SetGroupQuality(D3DRMGROUPINDEX group, D3DRMRENDERQUALITY quality);

  int GetGroupCount() const { return static_cast<int>(groups_.size()); }
  // Group g (which must exist).
  const TGroup& Group(int g) const { return groups_[static_cast<size_t>(g)]; }

private:
  TRMMesh() = default;
  ~TRMMesh() override;
  TGroup* Find(D3DRMGROUPINDEX group);

  std::vector<TGroup> groups_;
};

} // namespace mox

/*
 * Groups live in a vector and are addressed by position through Find, which bounds-checks the
 * index for every setter. Each group holds one reference to its texture, which is dropped when the
 * texture is replaced or in the destructor.
 */
#include "platform/rm/RMMesh.h"

#include "platform/rm/RMTexture.h"

namespace mox {

TRMMesh::~TRMMesh() {
  for (TGroup& g : groups_)
    if (g.Texture) g.Texture->Release();
}

TRMMesh::TGroup* TRMMesh::Find(D3DRMGROUPINDEX group) {
  if (group < 0 || group >= GetGroupCount()) return nullptr;
  return &groups_[static_cast<size_t>(group)];
}

HRESULT TRMMesh::AddGroup(uint32_t vertexCount, uint32_t faceCount, uint32_t vertexPerFace,
                          const uint32_t* data, uint32_t dataCount, D3DRMGROUPINDEX* group) {
  if (!data && faceCount > 0) return D3DRMERR_BADVALUE;
  // The group is built aside and appended only once every face has passed, so a failed call leaves
  // the mesh as it was.
  TGroup g;
  g.Faces.reserve(faceCount);
  uint32_t at = 0;
  for (uint32_t f = 0; f < faceCount; ++f) {
    uint32_t n = vertexPerFace;
    if (n == 0) {
      if (at >= dataCount) return D3DRMERR_BADVALUE;
      n = data[at++];
    }
    // at never exceeds dataCount, so dataCount - at cannot wrap. With vertexPerFace 0, data
    // {3,0,1,2} and dataCount 4, this reads n = 3 and the face (0,1,2).
    if (n == 0 || n > dataCount - at) return D3DRMERR_BADVALUE;
    std::vector<uint32_t> face(data + at, data + at + n);
    at += n;
    for (uint32_t i : face)
      if (i >= vertexCount) return D3DRMERR_BADVALUE;
    g.Faces.push_back(std::move(face));
  }
  g.Vertices.resize(vertexCount);
  groups_.push_back(std::move(g));
  if (group) *group = GetGroupCount() - 1;
  return D3DRM_OK;
}

HRESULT TRMMesh::SetVertices(D3DRMGROUPINDEX group, uint32_t index, uint32_t count,
                             const D3DRMVERTEX* values) {
  TGroup* g = Find(group);
  // index is checked first so that the subtraction after it cannot wrap.
  if (!g || (!values && count > 0) || index > g->Vertices.size() ||
      count > g->Vertices.size() - index)
    return D3DRMERR_BADVALUE;
  for (uint32_t i = 0; i < count; ++i)
    g->Vertices[index + i] = values[i];
  return D3DRM_OK;
}

HRESULT TRMMesh::SetGroupTexture(D3DRMGROUPINDEX group, TRMTexture* texture) {
  TGroup* g = Find(group);
  if (!g) return D3DRMERR_BADVALUE;
  // AddRef comes before Release so that setting the same texture again does not free it.
  if (texture) texture->AddRef();
  if (g->Texture) g->Texture->Release();
  g->Texture = texture;
  return D3DRM_OK;
}

HRESULT TRMMesh::SetGroupMapping(D3DRMGROUPINDEX group, D3DRMMAPPING mapping) {
  TGroup* g = Find(group);
  if (!g) return D3DRMERR_BADVALUE;
  g->Mapping = mapping;
  return D3DRM_OK;
}

HRESULT TRMMesh::SetGroupQuality(D3DRMGROUPINDEX group, D3DRMRENDERQUALITY quality) {
  TGroup* g = Find(group);
  if (!g) return D3DRMERR_BADVALUE;
  g->Quality = quality;
  return D3DRM_OK;
}

} // namespace mox

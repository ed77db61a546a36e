#pragma once
// The drawables of the wireframe back-end: a mesh per sector or thing, a surface per drawn
// polygon, and per corner a copy of its position with its texture coordinates and colour. The
// positions are copies, so a drawable never refers to a level vertex that an edit may free before
// its queued change reaches the back-end.

#include "level/model/Sector.h"
#include "preview/core/TextureCache.h"

#include <memory>
#include <string>
#include <vector>

namespace mox {

// One corner: its position, texture coordinates and colour.
struct TVXdets {
  double x = 0.0, y = 0.0, z = 0.0;
  float u = 0.0f, v = 0.0f;
  float r = 1.0f, g = 1.0f, b = 1.0f;
};

// A texture as this back-end keeps it: the material's size and the colormap name only; the
// picture it was made from is dropped.
class TGlideTexture : public TPreviewTexture {
public:
  void SetCurrent() {}
};

// One drawn polygon. Index is the surface's index in its sector (for a thing face -1).
class TSurf {
public:
  TVXdets& AddVXD() { return corners_.emplace_back(); }
  const TVXdets& GetVXD(int i) const { return corners_.at(static_cast<size_t>(i)); }
  int Count() const { return static_cast<int>(corners_.size()); }

  TGlideTexture* tx = nullptr; // in the back-end's texture cache; not owned
  int Index = -1;

private:
  std::vector<TVXdets> corners_;
};

class TMesh {
public:
  TSurf& AddSurf() { return *surfs_.emplace_back(std::make_unique<TSurf>()); }
  const TSurf& GetSurf(int i) const { return *surfs_.at(static_cast<size_t>(i)); }
  int Count() const { return static_cast<int>(surfs_.size()); }

private:
  std::vector<std::unique_ptr<TSurf>> surfs_;
};

// The meshes of the sectors or of the things, owned; a bad index raises the list error
// "Sector Index is out of bounds: %d" for either.
class TMeshes : public TOwnedList<TMesh> {
public:
  TMeshes() : TOwnedList(kSectorIndexError) {}
};

} // namespace mox

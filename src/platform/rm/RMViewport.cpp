/*
 * Turns a scene's frame tree into a draw list for the device's host and casts pixel rays for
 * picking, using the viewport's rectangle, clipping distances and view plane. DrawList and Pick
 * both walk the tree with EachVisual, which carries each visual's world transform and its frame
 * path. Reference counts are kept by hand: the arrays hold one reference to each thing they list
 * and hand the caller a new one on each access.
 */
#include "platform/rm/RMViewport.h"

#include "level/geometry/RayPick.h"
#include "platform/rm/RMDevice.h"
#include "platform/rm/RMFrame.h"
#include "platform/rm/RMMath.h"
#include "platform/rm/RMMesh.h"
#include "platform/rm/RMTexture.h"

#include <algorithm>
#include <cmath>

namespace mox {

// ---- arrays ----

TRMFrameArray* TRMFrameArray::Create(std::vector<TRMFrame*> frames) {
  return new TRMFrameArray(std::move(frames));
}

TRMFrameArray::TRMFrameArray(std::vector<TRMFrame*> frames) : frames_(std::move(frames)) {
  // Each listed frame gets a reference that belongs to the array and is given back in the
  // destructor.
  for (TRMFrame* f : frames_)
    f->AddRef();
}

TRMFrameArray::~TRMFrameArray() {
  for (TRMFrame* f : frames_)
    f->Release();
}

HRESULT TRMFrameArray::GetElement(uint32_t i, TRMFrame** frame) const {
  if (!frame || i >= frames_.size()) return D3DRMERR_BADVALUE;
  *frame = frames_[i];
  (*frame)->AddRef();
  return D3DRM_OK;
}

TRMPickedArray* TRMPickedArray::Create(std::vector<TPick> picks) {
  return new TRMPickedArray(std::move(picks));
}

TRMPickedArray::~TRMPickedArray() {
  for (TPick& p : picks_) {
    // Pick hands over one mesh reference and the frame array's first reference for each entry;
    // both are given back here.
    p.Visual->Release();
    p.Frames->Release();
  }
}

HRESULT TRMPickedArray::GetPick(uint32_t i, TRMVisual** visual, TRMFrameArray** frames,
                                D3DRMPICKDESC* desc) const {
  if (i >= picks_.size()) return D3DRMERR_BADVALUE;
  const TPick& p = picks_[i];
  if (visual) {
    *visual = p.Visual;
    p.Visual->AddRef();
  }
  if (frames) {
    *frames = p.Frames;
    p.Frames->AddRef();
  }
  if (desc) *desc = p.Desc;
  return D3DRM_OK;
}

// ---- viewport ----

HRESULT TRMViewport::Create(TRMDevice* device, TRMFrame* camera, int x, int y, int width,
                            int height, TRMViewport** viewport) {
  if (!viewport) return D3DRMERR_BADVALUE;
  *viewport = nullptr;
  if (!device || !camera) return D3DRMERR_BADOBJECT;
  // Checked after the objects, so a null device with a bad size is D3DRMERR_BADOBJECT.
  if (width <= 0 || height <= 0 || x < 0 || y < 0) return D3DRMERR_BADVALUE;
  *viewport = new TRMViewport(device, camera, x, y, width, height);
  return D3DRM_OK;
}

TRMViewport::TRMViewport(TRMDevice* device, TRMFrame* camera, int x, int y, int width, int height)
    : device_(device), camera_(camera), rect_{x, y, width, height} {
  device_->AddRef();
  camera_->AddRef();
}

TRMViewport::~TRMViewport() {
  camera_->Release();
  device_->Release();
}

HRESULT TRMViewport::Configure(int x, int y, int width, int height) {
  if (width <= 0 || height <= 0 || x < 0 || y < 0) return D3DRMERR_BADVALUE;
  rect_ = {x, y, width, height};
  return D3DRM_OK;
}

HRESULT TRMViewport::SetFront(D3DVALUE front) {
  // The test is written negated so that NaN is refused as well as zero and negative values.
  if (!(front > 0.0f)) return D3DRMERR_BADVALUE;
  front_ = front;
  return D3DRM_OK;
}

HRESULT TRMViewport::SetBack(D3DVALUE back) {
  if (!(back > 0.0f)) return D3DRMERR_BADVALUE;
  back_ = back;
  return D3DRM_OK;
}

HRESULT TRMViewport::SetPlane(D3DVALUE left, D3DVALUE right, D3DVALUE bottom, D3DVALUE top) {
  if (!(right > left) || !(top > bottom)) return D3DRMERR_BADVALUE;
  left_ = left;
  right_ = right;
  bottom_ = bottom;
  top_ = top;
  return D3DRM_OK;
}

HRESULT TRMViewport::GetPlane(D3DVALUE* left, D3DVALUE* right, D3DVALUE* bottom,
                              D3DVALUE* top) const {
  if (!left || !right || !bottom || !top) return D3DRMERR_BADVALUE;
  *left = left_;
  *right = right_;
  *bottom = bottom_;
  *top = top_;
  return D3DRM_OK;
}

HRESULT TRMViewport::Clear() {
  device_->Host().Clear(rect_);
  return D3DRM_OK;
}

namespace {

// Calls visit(visual, its transform to the world, the frames from the root down to its frame)
// for every visual of the frame's tree.
template <class Visit>
void EachVisual(TRMFrame* frame, const TRMMatrix& world, std::vector<TRMFrame*>& path,
                Visit&& visit) {
  path.push_back(frame);
  for (TRMVisual* v : frame->Visuals())
    visit(v, world, path);
  // A child's world transform is its own transform followed by its parent's world; with row
  // vectors that is c->Transform() * world.
  for (TRMFrame* c : frame->Children())
    EachVisual(c, RMMultiply(c->Transform(), world), path, visit);
  path.pop_back();
}

template <class Visit> void EachVisual(TRMFrame* scene, Visit&& visit) {
  std::vector<TRMFrame*> path;
  TRMFrame* p = scene->GetParent();
  std::vector<TRMFrame*> above;
  for (; p; p = p->GetParent())
    above.push_back(p);
  // The frames above scene, root first: for scene C under B under root A, above is B, A and path
  // becomes A, B; the walk then pushes C.
  path.assign(above.rbegin(), above.rend());
  EachVisual(scene, scene->WorldTransform(), path, visit);
}

} // namespace

TRMDrawList TRMViewport::DrawList(TRMFrame* scene) const {
  TRMDrawList list;
  list.Viewport = rect_;
  list.Left = left_;
  list.Right = right_;
  list.Bottom = bottom_;
  list.Top = top_;
  list.Front = front_;
  list.Back = back_;
  list.NearestTexels = device_->GetTextureQuality() == D3DRMTEXTURE_NEAREST;
  // The world to the camera's left-handed space, then z negated for OpenGL's eye space.
  TRMMatrix view = RMInverse(camera_->WorldTransform());
  // row[2] of every row is the third column, so each transformed point's z changes sign: a point 5
  // ahead of the camera ends at eye z -5, the direction OpenGL's camera looks.
  for (auto& row : view)
    row[2] = -row[2];
  const bool deviceSmooth = (device_->GetQuality() & D3DRMSHADE_MASK) != D3DRMSHADE_FLAT;
  EachVisual(scene, [&](TRMVisual* v, const TRMMatrix& world, const std::vector<TRMFrame*>&) {
    auto* mesh = dynamic_cast<TRMMesh*>(v);
    if (!mesh || mesh->GetGroupCount() == 0) return;
    // All groups of a mesh share one transform index; a mesh with no groups adds no transform.
    const int t = static_cast<int>(list.Transforms.size());
    list.Transforms.push_back(RMMultiply(world, view));
    for (int g = 0; g < mesh->GetGroupCount(); ++g) {
      const TRMMesh::TGroup& group = mesh->Group(g);
      if (group.Faces.empty()) continue;
      // Smooth only when both the device and the group ask for a shade that is not flat.
      const bool smooth = deviceSmooth && (group.Quality & D3DRMSHADE_MASK) != D3DRMSHADE_FLAT;
      // The item keeps a pointer into the mesh's groups; Render passes the list to the host at
      // once.
      list.Items.push_back({t, &group, smooth});
    }
  });
  // Those of one texture together, so each is bound once.
  std::stable_sort(list.Items.begin(), list.Items.end(),
                   [](const TRMDrawItem& a, const TRMDrawItem& b) {
                     // Untextured groups sort as 0, ahead of every texture; the stable sort keeps
                     // tree order within each texture.
                     const uint64_t sa = a.Group->Texture ? a.Group->Texture->Serial() : 0;
                     const uint64_t sb = b.Group->Texture ? b.Group->Texture->Serial() : 0;
                     return sa < sb;
                   });
  return list;
}

HRESULT TRMViewport::Render(TRMFrame* scene) {
  if (!scene) return D3DRMERR_BADOBJECT;
  device_->Host().Draw(DrawList(scene));
  return D3DRM_OK;
}

void TRMViewport::PixelRay(int x, int y, D3DVECTOR& origin, D3DVECTOR& direction) const {
  // u and v run from 0 to 1 across the rectangle at pixel centres: with x 0 and width 640, pixel 0
  // gives 0.5 / 640 and pixel 639 gives 639.5 / 640. v is subtracted from top_ so that the top row
  // maps near top_.
  const double u = (x - rect_.x + 0.5) / rect_.width, v = (y - rect_.y + 0.5) / rect_.height;
  const D3DVECTOR onPlane{static_cast<float>(left_ + u * (right_ - left_)),
                          static_cast<float>(top_ - v * (top_ - bottom_)), front_};
  const TRMMatrix camera = camera_->WorldTransform();
  // The fourth row of the camera's world transform is its position.
  origin = {camera[3][0], camera[3][1], camera[3][2]};
  // The plane point lies at depth front_ in camera space; Pick counts on t = 1 being that depth.
  direction = RMTransformDirection(onPlane, camera);
}

HRESULT TRMViewport::Pick(int x, int y, TRMPickedArray** picked) {
  if (!picked) return D3DRMERR_BADVALUE;
  *picked = nullptr;
  std::vector<TRMPickedArray::TPick> picks;
  // A pixel outside the rectangle still succeeds, with an empty array.
  if (x >= rect_.x && y >= rect_.y && x < rect_.x + rect_.width && y < rect_.y + rect_.height) {
    D3DVECTOR o, d;
    PixelRay(x, y, o, d);
    const TVector origin{o.x, o.y, o.z}, dir{d.x, d.y, d.z};
    // Along the ray the depth grows by the front distance per unit of t; only what lies between
    // the clipping planes is seen.
    const double tMin = 1.0, tMax = back_ / front_;
    std::vector<TVector> corners;
    // The whole tree under the camera's root is searched.
    EachVisual(camera_->Root(),
               [&](TRMVisual* v, const TRMMatrix& world, const std::vector<TRMFrame*>& path) {
                 auto* mesh = dynamic_cast<TRMMesh*>(v);
                 if (!mesh) return;
                 for (int g = 0; g < mesh->GetGroupCount(); ++g) {
                   const TRMMesh::TGroup& group = mesh->Group(g);
                   for (size_t f = 0; f < group.Faces.size(); ++f) {
                     corners.clear();
                     for (uint32_t i : group.Faces[f]) {
                       const D3DVECTOR p = RMTransformPoint(group.Vertices[i].position, world);
                       corners.push_back({p.x, p.y, p.z});
                     }
                     const double t = RayPolygonHit(origin, dir, corners.data(),
                                                    static_cast<int>(corners.size()));
                     if (t < tMin || t > tMax) continue;
                     D3DRMPICKDESC desc;
                     desc.ulFaceIdx = static_cast<uint32_t>(f);
                     desc.lGroupIdx = g;
                     desc.vPosition = {static_cast<float>(origin.x + t * dir.x),
                                       static_cast<float>(origin.y + t * dir.y),
                                       static_cast<float>(origin.z + t * dir.z)};
                     // Each face hit is its own pick, so a mesh hit on three faces appears three
                     // times, each with its own mesh reference and frame array.
                     mesh->AddRef();
                     picks.push_back({mesh, TRMFrameArray::Create(path), desc, t});
                   }
                 }
               });
    std::stable_sort(picks.begin(), picks.end(),
                     [](const auto& a, const auto& b) { return a.Distance < b.Distance; });
  }
  *picked = TRMPickedArray::Create(std::move(picks));
  return D3DRM_OK;
}

} // namespace mox

/*
 * Frames form a tree of reference-counted objects; each keeps a local row-vector transform that is
 * applied before its ancestors' transforms. A parent holds one reference per child and a frame
 * holds one per visual, and both are dropped in its destructor. The positioning calls take the
 * frame's transform relative to a reference frame, replace some of its rows, and SetWorldTransform
 * turns the result back into a local transform.
 */
#include "platform/rm/RMFrame.h"

#include "platform/rm/RMMath.h"

#include <algorithm>
#include <cmath>

namespace mox {

TRMFrame* TRMFrame::Create(TRMFrame* parent) {
  auto* frame = new TRMFrame(parent);
  if (parent) {
    // This reference belongs to the parent and is released in the parent's destructor.
    frame->AddRef();
    parent->children_.push_back(frame);
  }
  return frame;
}

TRMFrame::TRMFrame(TRMFrame* parent) : parent_(parent), local_(RMIdentity()) {}

TRMFrame::~TRMFrame() {
  for (TRMVisual* v : visuals_)
    v->Release();
  for (TRMFrame* c : children_) {
    // Cleared before Release so that a child kept alive elsewhere becomes a root instead of
    // pointing at a freed parent.
    c->parent_ = nullptr;
    c->Release();
  }
}

TRMFrame* TRMFrame::Root() {
  TRMFrame* f = this;
  while (f->parent_)
    f = f->parent_;
  return f;
}

TRMMatrix TRMFrame::WorldTransform() const {
  TRMMatrix m = local_;
  // Ancestors are multiplied on the right: a frame at (1,0,0) under a parent at (0,2,0) lands at
  // (1,2,0) in the world.
  for (const TRMFrame* p = parent_; p; p = p->parent_)
    m = RMMultiply(m, p->local_);
  return m;
}

void TRMFrame::SetWorldTransform(const TRMMatrix& world) {
  // Since world = local * parent's world, the local transform is world times the inverse of the
  // parent's world.
  local_ = parent_ ? RMMultiply(world, RMInverse(parent_->WorldTransform())) : world;
}

HRESULT TRMFrame::SetPosition(TRMFrame* reference, D3DVALUE x, D3DVALUE y, D3DVALUE z) {
  if (!reference) reference = parent_;
  const TRMMatrix ref = reference ? reference->WorldTransform() : RMIdentity();
  TRMMatrix rel = RMMultiply(WorldTransform(), RMInverse(ref));
  // Row 3 holds the translation, so only the origin relative to reference changes and the rotation
  // rows stay.
  rel[3] = {x, y, z, 1.0f};
  SetWorldTransform(RMMultiply(rel, ref));
  return D3DRM_OK;
}

HRESULT TRMFrame::SetOrientation(TRMFrame* reference, D3DVALUE dx, D3DVALUE dy, D3DVALUE dz,
                                 D3DVALUE ux, D3DVALUE uy, D3DVALUE uz) {
  const double dl = std::sqrt(double(dx) * dx + double(dy) * dy + double(dz) * dz);
  // The negated test also rejects a NaN length.
  if (!(dl > 0.0)) return D3DRMERR_BADVALUE;
  const double zx = dx / dl, zy = dy / dl, zz = dz / dl;
  // Up made square to the direction.
  const double d = ux * zx + uy * zy + uz * zz;
  // Direction (0,0,2) with up (0,1,1): z = (0,0,1), d = 1 removes the part of up along z to give y
  // = (0,1,0), and then x = (1,0,0).
  double yx = ux - d * zx, yy = uy - d * zy, yz = uz - d * zz;
  const double yl = std::sqrt(yx * yx + yy * yy + yz * yz);
  if (!(yl > 1e-12)) return D3DRMERR_BADVALUE;
  yx /= yl;
  yy /= yl;
  yz /= yl;
  // x = up x direction.
  const double xx = yy * zz - yz * zy, xy = yz * zx - yx * zz, xz = yx * zy - yy * zx;

  if (!reference) reference = parent_;
  const TRMMatrix ref = reference ? reference->WorldTransform() : RMIdentity();
  TRMMatrix rel = RMMultiply(WorldTransform(), RMInverse(ref));
  // Rows 0 to 2 are the axes; row 3 is kept from rel, so the frame's position stays.
  rel[0] = {float(xx), float(xy), float(xz), 0.0f};
  rel[1] = {float(yx), float(yy), float(yz), 0.0f};
  rel[2] = {float(zx), float(zy), float(zz), 0.0f};
  SetWorldTransform(RMMultiply(rel, ref));
  return D3DRM_OK;
}

HRESULT TRMFrame::Combine(D3DRMCOMBINETYPE combine, const TRMMatrix& m) {
  switch (combine) {
  case D3DRMCOMBINE_REPLACE:
    local_ = m;
    return D3DRM_OK;
  case D3DRMCOMBINE_BEFORE:
    // BEFORE applies m first and then the old local transform; AFTER applies m last. Any other
    // value falls through to D3DRMERR_BADVALUE.
    local_ = RMMultiply(m, local_);
    return D3DRM_OK;
  case D3DRMCOMBINE_AFTER:
    local_ = RMMultiply(local_, m);
    return D3DRM_OK;
  }
  return D3DRMERR_BADVALUE;
}

HRESULT TRMFrame::AddRotation(D3DRMCOMBINETYPE combine, D3DVALUE x, D3DVALUE y, D3DVALUE z,
                              D3DVALUE theta) {
  // A zero axis is refused here rather than becoming the identity in RMRotation.
  if (x == 0.0f && y == 0.0f && z == 0.0f) return D3DRMERR_BADVALUE;
  return Combine(combine, RMRotation(x, y, z, theta));
}

HRESULT TRMFrame::AddTranslation(D3DRMCOMBINETYPE combine, D3DVALUE x, D3DVALUE y, D3DVALUE z) {
  return Combine(combine, RMTranslation(x, y, z));
}

HRESULT TRMFrame::AddVisual(TRMVisual* visual) {
  if (!visual) return D3DRMERR_BADOBJECT;
  if (std::find(visuals_.begin(), visuals_.end(), visual) != visuals_.end())
    return D3DRMERR_BADVALUE;
  visual->AddRef();
  visuals_.push_back(visual);
  return D3DRM_OK;
}

HRESULT TRMFrame::DeleteVisual(TRMVisual* visual) {
  if (!visual) return D3DRMERR_BADOBJECT;
  auto it = std::find(visuals_.begin(), visuals_.end(), visual);
  if (it == visuals_.end()) return D3DRMERR_NOTFOUND;
  // Erased before Release, so the list never holds a visual whose reference was given back.
  visuals_.erase(it);
  visual->Release();
  return D3DRM_OK;
}

} // namespace mox

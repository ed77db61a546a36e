#pragma once
// A frame of the retained-mode layer: a place in the scene with a parent, children and a local
// transform (to the parent's space), showing visuals. A root frame has no parent; the world is
// the space of a frame's root.

#include "platform/rm/RMObject.h"
#include "platform/rm/RMTypes.h"

#include <vector>

namespace mox {

class TRMFrame : public TRMObject {
public:
  // A frame under parent (none for a root), which then holds a reference to it.
  static TRMFrame* Create(TRMFrame* parent);

  TRMFrame* GetParent() const { return parent_; }
  // The root of the frame's tree (the frame itself for a root).
  TRMFrame* Root();

  // The frame's origin at (x, y, z) in the space of reference (the parent for none); its
  // orientation stays.
  HRESULT SetPosition(TRMFrame* reference, D3DVALUE x, D3DVALUE y, D3DVALUE z);
  // The frame's axes relative to reference (the parent for none): z along the direction, y along
  // the up vector made square to it, x = up x direction; its position stays. A zero direction, or
  // an up vector along it, is D3DRMERR_BADVALUE.
  HRESULT SetOrientation(TRMFrame* reference, D3DVALUE dx, D3DVALUE dy, D3DVALUE dz, D3DVALUE ux,
                         D3DVALUE uy, D3DVALUE uz);
  // A rotation by theta radians about the axis, combined with the transform.
  HRESULT AddRotation(D3DRMCOMBINETYPE combine, D3DVALUE x, D3DVALUE y, D3DVALUE z, D3DVALUE theta);
  HRESULT AddTranslation(D3DRMCOMBINETYPE combine, D3DVALUE x, D3DVALUE y, D3DVALUE z);
  // The visual is shown (and referred to) by the frame; shown already is D3DRMERR_BADVALUE.
  HRESULT AddVisual(TRMVisual* visual);
  // The visual is no longer shown and its reference given back; not shown is D3DRMERR_NOTFOUND.
  HRESULT DeleteVisual(TRMVisual* visual);

  // The local transform, and the transform to the world.
  const TRMMatrix& Transform() const { return local_; }
  TRMMatrix WorldTransform() const;
  const std::vector<TRMFrame*>& Children() const { return children_; }
  const std::vector<TRMVisual*>& Visuals() const { return visuals_; }

private:
  explicit TRMFrame(TRMFrame* parent);
  ~TRMFrame() override;
  HRESULT Combine(D3DRMCOMBINETYPE combine, const TRMMatrix& m);
  // The frame placed so that its transform to the world is world.
  void SetWorldTransform(const TRMMatrix& world);

  TRMFrame* parent_;
  std::vector<TRMFrame*> children_;
  std::vector<TRMVisual*> visuals_;
  TRMMatrix local_;
};

} // namespace mox

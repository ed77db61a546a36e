#pragma once
// The 4 x 4 transforms of the retained-mode layer: products, rotations about an axis by the
// left-handed rule of the layer (a positive angle about y turns +z towards +x, about x turns +z
// towards -y), translations, the inverse of a rigid or scaled transform, and points and
// directions carried through a transform.

#include "platform/rm/RMTypes.h"

namespace mox {

TRMMatrix RMIdentity();
// a * b: a applied first.
TRMMatrix RMMultiply(const TRMMatrix& a, const TRMMatrix& b);
// The rotation by theta radians about the axis (which need not be of unit length; a zero axis
// gives the identity).
TRMMatrix RMRotation(D3DVALUE x, D3DVALUE y, D3DVALUE z, D3DVALUE theta);
TRMMatrix RMTranslation(D3DVALUE x, D3DVALUE y, D3DVALUE z);
// The inverse of an affine transform; the identity for a singular one.
TRMMatrix RMInverse(const TRMMatrix& m);
D3DVECTOR RMTransformPoint(const D3DVECTOR& p, const TRMMatrix& m);
D3DVECTOR RMTransformDirection(const D3DVECTOR& d, const TRMMatrix& m);

} // namespace mox

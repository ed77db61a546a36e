#pragma once
// The bounding box of a model, a thing or a template, in the object's own coordinates.

namespace mox {

// Six singles in the order minimum x, maximum x, minimum y, maximum y, minimum z, maximum z.
struct TBox {
  float x1 = 0.0f;
  float x2 = 0.0f;
  float y1 = 0.0f;
  float y2 = 0.0f;
  float z1 = 0.0f;
  float z2 = 0.0f;
};

} // namespace mox

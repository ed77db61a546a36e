#pragma once
// The base of the retained-mode layer's objects: an explicit reference count. An object is made
// with one reference, for its maker; AddRef adds one, Release gives one back and frees the
// object with the last. Holders inside the layer (a frame of its children and visuals, a group
// of its texture, a viewport of its device and camera) hold references of their own.

#include <cstdint>

namespace mox {

class TRMObject {
public:
  TRMObject(const TRMObject&) = delete;
  TRMObject& operator=(const TRMObject&) = delete;

  uint32_t AddRef() { return ++refs_; }
  // The references left; the object is gone when this is 0.
  uint32_t Release() {
    const uint32_t left = --refs_;
    if (left == 0) delete this;
    return left;
  }

protected:
  TRMObject() = default;
  virtual ~TRMObject() = default;

private:
  uint32_t refs_ = 1;
};

// What a frame shows: the layer's meshes.
class TRMVisual : public TRMObject {};

} // namespace mox

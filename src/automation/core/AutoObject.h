#pragma once
// The common base of the automation objects: a reference count that starts at 1 on creation and
// frees the object when it reaches 0, a dead mark for an object whose level item (or whose
// application object) is gone, and the client that owns it. Every live object is listed by its
// serial number, which is never reused while the program runs.

#include "level/base/Exceptions.h"

#include <functional>
#include <string>
#include <utility>

namespace mox {

// A call on an automation object whose item no longer exists.
class EObjectGone : public EMoxError {
public:
  EObjectGone() : EMoxError("item no longer exists") {}
};

enum class TAutoKind { App, Level, Templates, Sector, Surface, Thing, Light, COG };

class TAutoObject {
public:
  TAutoObject(const TAutoObject&) = delete;
  TAutoObject& operator=(const TAutoObject&) = delete;

  virtual TAutoKind Kind() const = 0;
  int Serial() const { return serial_; }
  int RefCount() const { return refCount_; }
  void AddRef() { ++refCount_; }
  // Drops one reference; at 0 the object is freed, so the caller must not use it afterwards.
  void DropRef();

  bool Dead() const { return dead_; }
  // From now on every member but the reference ones raises EObjectGone. The level object also
  // drops its wrappers.
  virtual void MarkDead() { dead_ = true; }
  // Raises EObjectGone when the object is dead.
  void CheckAlive() const {
    if (dead_) throw EObjectGone();
  }

  // The bus name of the client whose application object this object belongs to (empty for
  // objects made in-process).
  const std::string& Owner() const { return owner_; }
  void SetOwner(const std::string& owner) { owner_ = owner; }

protected:
  TAutoObject();
  virtual ~TAutoObject();

private:
  int serial_;
  int refCount_ = 1;
  bool dead_ = false;
  std::string owner_;
};

// The live object of that serial number, or none.
TAutoObject* FindAutoObject(int serial);
// How many automation objects are alive.
int LiveAutoObjects();
// Called each time the last live object is freed (the end of a start by the bus); none: nothing.
void SetLastAutoObjectFreed(std::function<void()> handler);

// One counted reference, as a client's variant holds it: it adds a reference when it takes an
// object (unless told that it adopts one) and drops it when it goes.
template <class T> class TAutoVar {
public:
  TAutoVar() = default;
  explicit TAutoVar(T* obj) : obj_(obj) {
    if (obj_) obj_->AddRef();
  }
  // Takes over a reference that the caller already holds.
  static TAutoVar Adopt(T* obj) {
    TAutoVar v;
    v.obj_ = obj;
    return v;
  }
  TAutoVar(const TAutoVar& other) : TAutoVar(other.obj_) {}
  TAutoVar(TAutoVar&& other) noexcept : obj_(other.obj_) { other.obj_ = nullptr; }
  TAutoVar& operator=(TAutoVar other) noexcept {
    std::swap(obj_, other.obj_);
    return *this;
  }
  ~TAutoVar() {
    if (obj_) obj_->DropRef();
  }
  T* get() const { return obj_; }
  T* operator->() const { return obj_; }
  T& operator*() const { return *obj_; }
  explicit operator bool() const { return obj_ != nullptr; }
  // Hands the reference to the caller, who then owes its DropRef.
  T* Detach() {
    T* obj = obj_;
    obj_ = nullptr;
    return obj;
  }

private:
  T* obj_ = nullptr;
};

} // namespace mox

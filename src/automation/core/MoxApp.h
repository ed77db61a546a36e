#pragma once
// The automation application object: one per client creation, always acting on the one running
// editor. It makes its level object on the first read of Level and frees it with itself. The
// editor commands of the application object are declared in their own block below and defined in
// a file of their own.

#include "automation/core/AutoObject.h"

namespace mox {

class TOLELevel;

class TMOXApp : public TAutoObject {
public:
  TMOXApp() = default;
  // Marks its level object dead (dropping its wrappers) and gives back its reference.
  ~TMOXApp() override;
  TAutoKind Kind() const override { return TAutoKind::App; }

  // ---- lifetime and the level object ----
  // Gives back the client's reference.
  void Release();
  // The level object, made on the first read; the same object on every read. No reference is
  // added: the caller's variant adds its own.
  TOLELevel* Get_Level();
  // The level object when it exists, else none.
  TOLELevel* LevelObject() const { return level_; }
  // ---- end of lifetime and the level object ----

private:
  TOLELevel* level_ = nullptr; // one reference held
};

} // namespace mox

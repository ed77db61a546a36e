#pragma once
// The models of things, shared by name (without regard to case) and counted by their holders.
// Used on the GUI thread only.

#include "level/base/StringList.h"
#include "level/formats/resources/Model3DO.h"

#include <memory>
#include <string>

namespace mox {

// Model names (sorted, case ignored) with their models, which the cache owns.
class TModelCache {
public:
  TModelCache();
  TModelCache(const TModelCache&) = delete;
  TModelCache& operator=(const TModelCache&) = delete;
  ~TModelCache();

  int Count() const { return Names.Count(); }
  // The cached model of that name, or none.
  T3DO* Find(const std::string& name) const;

  TStringList Names;
};

// The global cache; created by InitModelCache at start-up (and on first use).
extern std::unique_ptr<TModelCache> ModelCache;
void InitModelCache();
// Frees every cached model and the cache (program end; tests).
void FreeModelCache();

// The cached model of that name with RefCount increased by 1, or else the model read with
// geoset 3 and cached with RefCount 1. A file that cannot be opened raises and caches nothing.
T3DO* Load3DO(const std::string& name);
// Nothing for null; else RefCount decreases by 1 and the reference is cleared; at 0 or below a
// cached model is removed from the cache and destroyed. A model the cache does not hold belongs
// to its caller and is never destroyed here.
void Free3DO(T3DO*& model);

} // namespace mox

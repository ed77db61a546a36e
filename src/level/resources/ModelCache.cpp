/*
 * Shares one loaded model per name through a global cache that is created on first use and counts
 * its holders. Load3DO either raises the count of the cached entry or reads a new model and caches
 * it, and Free3DO lowers the count and destroys the model once no holder is left.
 */
#include "level/resources/ModelCache.h"

namespace mox {

std::unique_ptr<TModelCache> ModelCache;

TModelCache::TModelCache() : Names(true) {
  Names.Duplicates = TDuplicates::dupAccept;
}

TModelCache::~TModelCache() {
  for (const auto& e : Names)
    delete static_cast<T3DO*>(e.obj);
  Names.Clear();
}

T3DO* TModelCache::Find(const std::string& name) const {
  int i = 0;
  if (!Names.Find(name, i)) return nullptr;
  return Names.ObjectAs<T3DO>(i);
}

void InitModelCache() {
  ModelCache = std::make_unique<TModelCache>();
}

void FreeModelCache() {
  ModelCache.reset();
}

T3DO* Load3DO(const std::string& name) {
  if (!ModelCache) InitModelCache();
  if (T3DO* m = ModelCache->Find(name)) {
    ++m->RefCount;
    return m;
  }
  // The unique_ptr keeps ownership until AddObject has stored the pointer, so a read or an
  // insertion that raises leaves nothing behind.
  std::unique_ptr<T3DO> m = T3DO::CreateFromFile(name, 3);
  m->RefCount = 1;
  T3DO* p = m.get();
  ModelCache->Names.AddObject(name, p);
  m.release();
  return p;
}

void Free3DO(T3DO*& model) {
  if (!model) return;
  T3DO* m = model;
  model = nullptr;
  --m->RefCount;
  if (m->RefCount > 0 || !ModelCache) return;
  const int i = ModelCache->Names.IndexOfObject(m);
  if (i < 0) return;
  ModelCache->Names.Delete(i);
  delete m;
}

} // namespace mox

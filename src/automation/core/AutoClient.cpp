#include "automation/core/AutoClient.h"

#include "automation/core/AutoObject.h"

#include <vector>

namespace mox {

TAutoClient::~TAutoClient() {
  ReleaseAll();
}

void TAutoClient::Hand(TAutoObject* obj, int refs) {
  if (!obj || refs <= 0) return;
  auto [it, added] = held_.try_emplace(obj->Serial(), obj, 0);
  it->second.second += refs;
}

int TAutoClient::Held(const TAutoObject* obj) const {
  if (!obj) return 0;
  const auto it = held_.find(obj->Serial());
  return it == held_.end() ? 0 : it->second.second;
}

bool TAutoClient::Take(const TAutoObject* obj) {
  if (!obj) return false;
  const auto it = held_.find(obj->Serial());
  if (it == held_.end()) return false;
  if (--it->second.second == 0) held_.erase(it);
  return true;
}

void TAutoClient::ReleaseAll() {
  // An object the client holds cannot be freed before its own references are dropped, so the
  // list taken here stays valid while other objects go.
  std::vector<std::pair<TAutoObject*, int>> held;
  held.reserve(held_.size());
  for (const auto& [serial, entry] : held_)
    held.push_back(entry);
  held_.clear();
  for (auto& [obj, refs] : held)
    for (int i = 0; i < refs; ++i)
      obj->DropRef();
}

} // namespace mox

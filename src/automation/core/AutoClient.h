#pragma once
// The references that one client of the automation service holds: every object handed to it is
// recorded with its count, so that a client can give back only what it was given, and so that
// everything it holds is given back when it leaves.

#include <map>
#include <utility>

namespace mox {

class TAutoObject;

class TAutoClient {
public:
  TAutoClient() = default;
  TAutoClient(const TAutoClient&) = delete;
  TAutoClient& operator=(const TAutoClient&) = delete;
  // Gives back everything still held.
  ~TAutoClient();

  // Records refs references on obj that the client now holds (obj already counts them).
  void Hand(TAutoObject* obj, int refs = 1);
  // How many references on obj the client holds.
  int Held(const TAutoObject* obj) const;
  // Takes one of the client's references on obj back into the caller's hands (the object's count
  // is not changed: the caller drops it); false when the client holds none.
  bool Take(const TAutoObject* obj);
  // Drops every reference the client holds.
  void ReleaseAll();
  bool Empty() const { return held_.empty(); }

private:
  std::map<int, std::pair<TAutoObject*, int>> held_; // by serial number
};

} // namespace mox

#include "automation/core/AutoObject.h"
#include "automation/core/AutoClient.h"
#include "automation/core/OleObjList.h"

#include <gtest/gtest.h>

namespace mox {
namespace {

class TProbe : public TAutoObject {
public:
  explicit TProbe(int* freed) : freed_(freed) {}
  ~TProbe() override { ++*freed_; }
  TAutoKind Kind() const override { return TAutoKind::Sector; }

private:
  int* freed_;
};

TEST(AutoObjectTest, CountsListsAndFrees) {
  const int before = LiveAutoObjects();
  int freed = 0;
  auto* a = new TProbe(&freed);
  auto* b = new TProbe(&freed);
  EXPECT_EQ(a->RefCount(), 1);
  EXPECT_NE(a->Serial(), b->Serial());
  EXPECT_EQ(FindAutoObject(a->Serial()), a);
  EXPECT_EQ(LiveAutoObjects(), before + 2);
  const int serial = a->Serial();
  {
    TAutoVar<TProbe> v(a);
    TAutoVar<TProbe> w = v;
    EXPECT_EQ(a->RefCount(), 3);
  }
  a->DropRef();
  EXPECT_EQ(freed, 1);
  EXPECT_EQ(FindAutoObject(serial), nullptr);
  b->DropRef();
  EXPECT_EQ(LiveAutoObjects(), before);
}

TEST(AutoObjectTest, LastFreedObjectCallsTheHandler) {
  ASSERT_EQ(LiveAutoObjects(), 0);
  int calls = 0, freed = 0;
  SetLastAutoObjectFreed([&] { ++calls; });
  auto* a = new TProbe(&freed);
  auto* b = new TProbe(&freed);
  a->DropRef();
  EXPECT_EQ(calls, 0);
  b->DropRef();
  EXPECT_EQ(calls, 1);
  SetLastAutoObjectFreed(nullptr);
}

// A client gives back only what it was handed, and everything it still holds when it leaves.
TEST(AutoObjectTest, ClientLedger) {
  int freed = 0;
  auto* a = new TProbe(&freed); // the first reference is the client's
  auto* b = new TProbe(&freed);
  b->AddRef();
  b->AddRef();
  {
    TAutoClient client;
    client.Hand(a);
    client.Hand(b, 2);
    EXPECT_EQ(client.Held(b), 2);
    EXPECT_TRUE(client.Take(b));
    b->DropRef();
    EXPECT_EQ(client.Held(b), 1);
    TAutoClient other;
    EXPECT_FALSE(other.Take(a));
    EXPECT_EQ(freed, 0);
  }
  // a went with the client; b keeps the reference nobody handed out.
  EXPECT_EQ(freed, 1);
  EXPECT_EQ(b->RefCount(), 1);
  b->DropRef();
  EXPECT_EQ(freed, 2);
}

TEST(AutoObjectTest, CacheReferences) {
  int freed = 0;
  // Items by their identities.
  const TItemKey items[3] = {7, 3, 12};
  TOleObjList cache;
  auto* w = new TProbe(&freed);
  cache.AddObj(items[0], w);
  EXPECT_EQ(cache.GetObj(items[1]), nullptr);
  ASSERT_EQ(cache.GetObj(items[0]), w);
  EXPECT_EQ(w->RefCount(), 2);
  cache.ReleaseObj(items[0]);
  cache.ReleaseObj(items[1]); // not cached: nothing
  EXPECT_EQ(w->RefCount(), 1);
  // The last reference given back frees the wrapper and removes the pair.
  cache.ReleaseObj(items[0]);
  EXPECT_EQ(freed, 1);
  EXPECT_EQ(cache.Count(), 0);

  // A wrapper a client still holds survives its deletion from the cache, marked dead.
  auto* held = new TProbe(&freed);
  cache.AddObj(items[1], held);
  auto* other = new TProbe(&freed);
  cache.AddObj(items[2], other);
  TAutoVar<TProbe> client(held);
  cache.DeleteObj(items[1]);
  EXPECT_EQ(freed, 1);
  EXPECT_TRUE(held->Dead());
  EXPECT_THROW(held->CheckAlive(), EObjectGone);
  ASSERT_EQ(cache.Count(), 1);
  EXPECT_EQ(cache.idxObjs[0], items[2]);
  EXPECT_EQ(cache.Objs[0], other);
  cache.DeleteAll();
  EXPECT_EQ(freed, 2);
  client = TAutoVar<TProbe>();
  EXPECT_EQ(freed, 3);
}

} // namespace
} // namespace mox

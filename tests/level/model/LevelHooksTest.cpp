/*
 * Tests for the global hook registry. With nothing installed, each hooks:: call does nothing and
 * returns a neutral value. With one recorder in all five slots, each call reaches it once and in
 * order. Level clear watches hear of a level being emptied. The fixture resets the registry after
 * each test, so installed pointers never outlive their objects. TRecorder logs every call as short
 * text, so a single vector comparison checks both order and arguments.
 */
#include "level/model/LevelHooks.h"
#include "level/model/Level.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace mox;

namespace {

// Records every call as a line of text.
class TRecorder : public ILevelNotify,
                  public IUndoRecorder,
                  public IPreviewHooks,
                  public IModelCache,
                  public ILayerVisibility {
public:
  std::vector<std::string> calls;
  // The address is only returned and compared, never dereferenced.
  T3DO* model = reinterpret_cast<T3DO*>(&calls); // any non-null address stands for a model

  void SectorChanged(TJKSector* s) override { calls.push_back("SC " + Id(s)); }
  void SectorAdded(TJKSector* s) override { calls.push_back("SA " + Id(s)); }
  void SectorDeleted(TJKSector* s) override { calls.push_back("SD " + Id(s)); }
  void ThingChanged(TThing* t) override { calls.push_back("TC " + std::to_string(t->ID)); }
  void ThingAdded(TThing* t) override { calls.push_back("TA " + std::to_string(t->ID)); }
  void ThingDeleted(TThing* t) override { calls.push_back("TD " + std::to_string(t->ID)); }
  void LevelChanged() override { calls.push_back("LC"); }
  void StartUndo(const std::string& name) override { calls.push_back("Undo " + name); }
  void SaveUndoForSector(TJKSector* s, int kind, int what) override {
    calls.push_back("US " + Id(s) + " " + std::to_string(kind) + " " + std::to_string(what));
  }
  void SaveUndoForThing(TThing* t, int kind) override {
    calls.push_back("UT " + std::to_string(t->ID) + " " + std::to_string(kind));
  }
  void SaveUndoForLight(TMoxLight* l, int kind) override {
    calls.push_back("UL " + std::to_string(l->ID) + " " + std::to_string(kind));
  }
  void ClearUndoBuffer() override { calls.push_back("UC"); }
  void ReloadLevel() override { calls.push_back("Reload"); }
  T3DO* Load3DO(const std::string& name) override {
    calls.push_back("Load " + name);
    return model;
  }
  // Nulls the caller's pointer, as the default path does.
  void Free3DO(T3DO*& m) override {
    calls.push_back("Free");
    m = nullptr;
  }
  // Hides only layer 2, the opposite of the default answer, so a result of false shows the
  // recorder was asked.
  bool IsLayerVisible(int layer) override { return layer != 2; }

private:
  static std::string Id(TJKSector* s) { return std::to_string(s->ID); }
};

class LevelHooksTest : public ::testing::Test {
protected:
  // Tests install pointers to stack objects, so the registry must be cleared before those objects
  // die.
  void TearDown() override { ResetLevelHooks(); }
};

} // namespace

TEST_F(LevelHooksTest, CallsAreHarmlessWithNothingInstalled) {
  // Clears anything left installed, so the defaults are what get tested.
  ResetLevelHooks();
  TJKLevel lev;
  auto s = lev.NewSector();
  auto t = lev.NewThing();
  auto l = lev.NewLight();
  hooks::SectorChanged(s.get());
  hooks::ThingAdded(t.get());
  hooks::LevelChanged();
  hooks::StartUndo("x");
  hooks::SaveUndoForSector(s.get(), 2, 12);
  hooks::SaveUndoForLight(l.get(), 2);
  hooks::ReloadPreview();
  // Without a model cache, Load3DO gives null, yet Free3DO still nulls the pointer, and every
  // layer counts as visible.
  EXPECT_EQ(hooks::Load3DO("a.3do"), nullptr);
  T3DO* m = reinterpret_cast<T3DO*>(&lev);
  hooks::Free3DO(m);
  EXPECT_EQ(m, nullptr);
  EXPECT_TRUE(hooks::IsLayerVisible(2));
}

TEST_F(LevelHooksTest, InstalledInterfacesReceiveTheCalls) {
  TRecorder rec;
  // All five slots point at the same recorder, so every call lands in one log.
  LevelHooks().Notify = &rec;
  LevelHooks().Undo = &rec;
  LevelHooks().Preview = &rec;
  LevelHooks().Models = &rec;
  LevelHooks().Layers = &rec;
  TJKLevel lev;
  auto s = lev.NewSector();
  auto t = lev.NewThing();
  auto l = lev.NewLight();
  hooks::StartUndo("Extrude surface");
  hooks::SaveUndoForSector(s.get(), 2, 12);
  hooks::SaveUndoForThing(t.get(), 1);
  hooks::SaveUndoForLight(l.get(), 0);
  hooks::SectorAdded(s.get());
  hooks::SectorChanged(s.get());
  hooks::SectorDeleted(s.get());
  hooks::ThingAdded(t.get());
  hooks::ThingChanged(t.get());
  hooks::ThingDeleted(t.get());
  hooks::LevelChanged();
  hooks::ReloadPreview();
  hooks::ClearUndoBuffer();
  T3DO* m = hooks::Load3DO("ky.3do");
  EXPECT_EQ(m, rec.model);
  hooks::Free3DO(m);
  EXPECT_EQ(m, nullptr);
  // m is already null, so no second "Free" is logged.
  hooks::Free3DO(m); // nothing to release: the cache is not called
  EXPECT_FALSE(hooks::IsLayerVisible(2));
  EXPECT_TRUE(hooks::IsLayerVisible(1));
  // The sector, thing and light draw from one ID counter, giving IDs 0, 1 and 2.
  const std::vector<std::string> expected = {"Undo Extrude surface",
                                             "US 0 2 12",
                                             "UT 1 1",
                                             "UL 2 0",
                                             "SA 0",
                                             "SC 0",
                                             "SD 0",
                                             "TA 1",
                                             "TC 1",
                                             "TD 1",
                                             "LC",
                                             "Reload",
                                             "UC",
                                             "Load ky.3do",
                                             "Free"};
  EXPECT_EQ(rec.calls, expected);

  ResetLevelHooks();
  hooks::LevelChanged();
  // Once the hooks are reset, the recorder receives nothing more.
  EXPECT_EQ(rec.calls.size(), expected.size());
}

// The clear watch hears of a level being emptied while its objects are still there: on Clear and
// on the level's end.
TEST_F(LevelHooksTest, ClearWatchHearsBeforeTheObjectsGo) {
  auto lev = std::make_unique<TJKLevel>();
  struct TWatch : ILevelClearWatch {
    const TJKLevel* watched = nullptr;
    std::vector<int> heard; // the sector count at each call, −1 for another level
    void LevelClearing(TJKLevel* level) override {
      heard.push_back(level == watched ? level->sectors.Count() : -1);
    }
  } watch;
  watch.watched = lev.get();
  AddLevelClearWatch(&watch);
  lev->sectors.Add(lev->NewSector());
  // Clear reports while its one sector is still counted.
  lev->Clear();
  lev->sectors.Add(lev->NewSector());
  // Destroying the level reports too, again seeing the sector added after the first Clear.
  lev.reset();
  ResetLevelHooks();
  EXPECT_EQ(watch.heard, (std::vector<int>{1, 1}));
}

// Several watches hear each clear, in the order they were added; one added twice hears once, one
// removed hears no more, and one removed by another's call before its turn is not told.
TEST_F(LevelHooksTest, EveryClearWatchHearsOnce) {
  std::vector<std::string> heard;
  struct TWatch : ILevelClearWatch {
    std::string name;
    std::vector<std::string>* heard = nullptr;
    ILevelClearWatch* removes = nullptr; // removed by this watch's call
    void LevelClearing(TJKLevel*) override {
      heard->push_back(name);
      if (removes) RemoveLevelClearWatch(removes);
    }
  };
  TWatch a, b, c;
  a.name = "a";
  b.name = "b";
  c.name = "c";
  for (TWatch* w : {&a, &b, &c})
    w->heard = &heard;
  TJKLevel lev;
  // a is added twice but is told only once per clear.
  for (TWatch* w : {&a, &b, &a, &c})
    AddLevelClearWatch(w);
  lev.Clear();
  EXPECT_EQ(heard, (std::vector<std::string>{"a", "b", "c"}));

  heard.clear();
  RemoveLevelClearWatch(&b);
  // Removing a watch that is already gone is harmless.
  RemoveLevelClearWatch(&b);
  lev.Clear();
  EXPECT_EQ(heard, (std::vector<std::string>{"a", "c"}));

  heard.clear();
  // During its call, a removes c, so c is skipped in that clear and in every later one.
  a.removes = &c;
  lev.Clear();
  lev.Clear();
  EXPECT_EQ(heard, (std::vector<std::string>{"a", "a"}));
  ResetLevelHooks();
  // After the reset no watch remains, so nothing more is heard.
  lev.Clear();
  EXPECT_EQ(heard.size(), 2u);
}

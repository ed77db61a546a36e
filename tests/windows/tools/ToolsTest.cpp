// The Tools window's commands on a main window logic with a recording view and 3D preview: a
// field's number (0 when its text does not convert), every texture straightened with a full
// preview rebuild and no undo record, and numbers that are not finite refused before they reach
// the geometry.

#include "windows/tools/Tools.h"

#include "../../LevelGlobals.h"
#include "../../editor/FakeMainView.h"
#include "../../level/CubeSector.h"
#include "editor/main/MoxMain.h"
#include "editor/undo/Undo.h"
#include "level/base/Messages.h"
#include "level/model/Level.h"

#include <gtest/gtest.h>

#include <memory>

namespace mox {
namespace {

TEST(ToolNumber, TheTextsNumberOrZero) {
  const std::pair<const char*, double> cases[] = {
      {"", 0}, {"-", 0}, {"12.5", 12.5}, {"3.", 3}, {"-0.25", -0.25}, {"1x", 0}, {"abc", 0}};
  for (auto [text, value] : cases)
    EXPECT_EQ(ToolNumber(text), value) << text;
}

class ToolsTest : public ::testing::Test {
protected:
  void SetUp() override {
    test::ResetLevelGlobals();
    ClearUndoBuffer();
    test::AddCubeSector(*Level, 0, 0, 0);
    test::AddCubeSector(*Level, 2, 0, 0);
    main = std::make_unique<TMoxMain>(view);
    main->SetPreview(&preview);
    tools = std::make_unique<TTools>(*main);
  }
  void TearDown() override {
    tools.reset();
    main.reset();
    ClearUndoBuffer();
    test::ReleaseLevelGlobals();
  }

  TFakeMainView view;
  TFakePreview preview;
  std::unique_ptr<TMoxMain> main;
  std::unique_ptr<TTools> tools;
};

TEST_F(ToolsTest, StraightenAllRecalculatesEverySurfaceAndRebuildsThePreview) {
  // Vertices moved without a recalculation leave stale normals in both sectors.
  for (TJKSector* s : Level->sectors)
    for (TJKVertex* v : s->vertices)
      v->z *= 2;
  for (TJKSector* s : Level->sectors)
    for (TJKSurface* f : s->surfaces)
      f->normal = TVector{0, 0, 0};
  const size_t records = UndoStack.size();

  tools->StraightenAll();
  for (TJKSector* s : Level->sectors) {
    EXPECT_EQ(s->surfaces[0]->normal.z, 1.0);  // floor
    EXPECT_EQ(s->surfaces[1]->normal.z, -1.0); // ceiling
    EXPECT_EQ(s->surfaces[4]->normal.x, 1.0);  // min-x wall
  }
  EXPECT_EQ(preview.reloads, 1);
  EXPECT_TRUE(main->Changed);
  EXPECT_GE(view.invalidates, 1);
  EXPECT_EQ(UndoStack.size(), records);
}

TEST_F(ToolsTest, NumbersThatAreNotFiniteAreRefused) {
  main->SetMapMode(0);
  main->SetCurSC(0);
  const TVector before = Level->sectors[0]->vertices[0]->AsVector();
  tools->Rotate(2, "NAN");
  tools->Translate("1", "INF", "0");
  EXPECT_EQ(Level->sectors[0]->vertices[0]->AsVector().x, before.x);
  EXPECT_EQ(Level->sectors[0]->vertices[0]->AsVector().y, before.y);
  ASSERT_EQ(RecordedMessages().boxes.size(), 2u);
  EXPECT_EQ(RecordedMessages().boxes[0], "Can't rotate - the angle must be a number");
  EXPECT_EQ(RecordedMessages().boxes[1], "Can't translate - the deltas must be numbers");
  // The scale factor goes to the transforms, which refuse it with their own message.
  tools->Scale(true, "-2");
  ASSERT_EQ(RecordedMessages().boxes.size(), 3u);
  EXPECT_EQ(RecordedMessages().boxes[2],
            "Can't scale - the factor must be a number greater than 0");
  EXPECT_FALSE(main->Changed);
}

} // namespace
} // namespace mox

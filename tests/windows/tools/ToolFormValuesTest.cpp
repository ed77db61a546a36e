// Hostile numbers typed into the real Tools window (offscreen) with real keys, then its command
// pressed on a selected sector: a field keeps a number while it is typed (what is not one is
// refused key by key); a number the level's files cannot write back, or a result they could not,
// is refused with the transforms' Error and the level stays as it was; any other transform's
// level goes through the JKL and the project file and a reopen of each.

#include "windows/tools/ToolForm.h"

#include "../../LevelGlobals.h"
#include "../../editor/EditorFixtures.h"
#include "../../editor/FakeMainView.h"
#include "../../level/CubeSector.h"
#include "LevelRoundTrip.h"
#include "QtApp.h"
#include "editor/main/MoxMain.h"
#include "editor/selection/Selection.h"
#include "editor/undo/Undo.h"
#include "level/base/Messages.h"
#include "level/model/Level.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <string>

namespace mox {
namespace {

enum class TCommand { Translate, Rotate, Scale };

struct TToolCase {
  const char* name;
  TCommand command;
  // Typed into the command's field (Delta X, Angle, Scale factor), each '<' a press of Left.
  QString keys;
  QString shown; // the field's text after typing
  // The Error of a refusal (its start when it ends with "..."); none: the transform is kept.
  std::string error;
  const char* largestX = nullptr; // of the kept level
};

std::ostream& operator<<(std::ostream& os, const TToolCase& c) {
  return os << c.name;
}

using C = TCommand;

const TToolCase kCases[] = {
    {"DeltaNaN", C::Translate, "nan", "", "", "1"},
    {"DeltaMinusInf", C::Translate, "-inf", "-", "", "1"},
    {"DeltaLargest", C::Translate, "1.7976931348623157308<<<e", "1.7976931348623157e308",
     "Can't translate - the deltas are too large for the level's files"},
    {"DeltaHuge", C::Translate, "1300<<<e", "1e300",
     "Can't translate - the deltas are too large for the level's files"},
    {"DeltaTiny", C::Translate, "1300<<<e-", "1e-300", "", "1"},
    {"Delta", C::Translate, "2.5", "2.5", "", "3.5"},
    {"AngleLargest", C::Rotate, "-1.7976931348623157308<<<e", "-1.7976931348623157e308",
     "Can't rotate - the angle is too large for the level's files"},
    {"AngleHuge", C::Rotate, "1300<<<e", "1e300",
     "Can't rotate - the angle is too large for the level's files"},
    {"Angle", C::Rotate, "180", "180", "", "1"},
    {"FactorLargest", C::Scale, "1.7976931348623157308<<<e", "1.7976931348623157e308",
     "Can't scale - the factor is too large for the level's files"},
    {"FactorHuge", C::Scale, "1300<<<e", "1e300", "Can't scale - the ..."},
    // The cube would be a point, whose eight vertices the JKL writes as one.
    {"FactorTiny", C::Scale, "1300<<<e-", "1e-300",
     "Can't scale - sector 0 vertices 0 and 1 would lie within 0.0001 of each other: the JKL "
     "would write them as one vertex"},
    {"FactorMinus", C::Scale, "-", "-", "Can't scale - the factor must be a number greater than 0"},
    {"Factor", C::Scale, "3", "3", "", "2"},
};

class ToolFormValuesTest : public ::testing::TestWithParam<TToolCase> {
protected:
  void SetUp() override {
    TestApp();
    test::ResetLevelGlobals();
    ClearUndoBuffer();
    test::AddCubeSector(*Level);
    main = std::make_unique<TMoxMain>(mainView);
    main->MapMode = mmSector;
    main->CurSC = 0;
    form = std::make_unique<TToolForm>(*main);
    form->show();
    QCoreApplication::processEvents();
  }
  void TearDown() override {
    form.reset();
    main.reset();
    ClearUndoBuffer();
    test::ReleaseLevelGlobals();
  }
  static std::string LargestX() {
    double x = -1e300;
    for (const TJKVertex* v : Level->sectors.GetItem(0)->vertices)
      x = std::max(x, v->x);
    return FloatToStr6(x);
  }

  moxtest::TempDir dir;
  TFakeMainView mainView;
  std::unique_ptr<TMoxMain> main;
  std::unique_ptr<TToolForm> form;
};

TEST_P(ToolFormValuesTest, IsRefusedWithTheTransformsErrorOrKeptThroughBothFiles) {
  const TToolCase& c = GetParam();
  QLineEdit* edit = c.command == C::Translate ? form->EBDX
                    : c.command == C::Rotate  ? form->EBAngle
                                              : form->EBSfactor;
  QPushButton* button = c.command == C::Translate ? form->BNTranslate
                        : c.command == C::Rotate  ? form->BNRotate
                                                  : form->BNScale;
  edit->setFocus();
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Delete);
  for (const QChar k : c.keys)
    if (k == '<')
      QTest::keyClick(edit, Qt::Key_Left);
    else
      test::TypeText(edit, QString(k));
  EXPECT_EQ(edit->text(), c.shown);
  const std::string before = test::DumpLevel(*Level);
  QTest::mouseClick(button, Qt::LeftButton);

  const std::vector<std::string>& boxes = RecordedMessages().boxes;
  if (!c.error.empty()) {
    ASSERT_EQ(boxes.size(), 1u);
    if (c.error.ends_with("..."))
      EXPECT_TRUE(boxes[0].starts_with(c.error.substr(0, c.error.size() - 3))) << boxes[0];
    else
      EXPECT_EQ(boxes[0], c.error);
    EXPECT_EQ(test::DumpLevel(*Level), before) << "a refused transform changed the level";
    return;
  }
  EXPECT_TRUE(boxes.empty()) << boxes.front();
  const std::string kept = LargestX();
  if (c.largestX) {
    EXPECT_EQ(kept, c.largestX);
  }
  test::SaveAndReopenBoth(dir, [&](bool) {
    ASSERT_EQ(Level->sectors.Count(), 1);
    EXPECT_EQ(LargestX(), kept);
  });
}

INSTANTIATE_TEST_SUITE_P(Values, ToolFormValuesTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TToolCase>& info) {
                           return std::string(info.param.name);
                         });

} // namespace
} // namespace mox

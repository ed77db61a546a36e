// Layer names typed into the real layer list of the Map Settings window (offscreen) with real
// keys: a name the project file cannot hold is refused, the row showing the layer's name again
// and a Warning naming the fault; any other is kept through the JKL and the project file (which
// alone holds the layers) and a reopen of each.

#include "windows/mapsettings/ToolbarForm.h"

#include "../../LevelGlobals.h"
#include "../../editor/FakeMainView.h"
#include "../../level/CubeSector.h"
#include "../../level/FormatWordTexts.h"
#include "LevelRoundTrip.h"
#include "QtApp.h"
#include "editor/main/MoxMain.h"
#include "level/base/Messages.h"
#include "level/model/Level.h"
#include "level/model/Shapes.h"
#include "platform/QtText.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

#include <string>
#include <vector>

namespace mox {
namespace {

struct TLayerCase {
  const char* name;
  QString typed;
  // The end of the Warning of a refusal; none: the name is kept.
  const char* fault;
};

std::ostream& operator<<(std::ostream& os, const TLayerCase& c) {
  return os << c.name;
}

const TLayerCase kCases[] = {
    {"Empty", "", nullptr},
    {"Hash", "#2", nullptr},
    {"Dash", "-", nullptr},
    {"Blanks", "Upper walls", nullptr},
    {"Latin1", QString::fromUtf8("Fen\xC3\xAAtres"), nullptr},
    {"OutsideLatin1", QString::fromUtf8("\xE2\x82\xAC"),
     "holds a character outside Latin-1, which the level's files cannot hold"},
    {"Longest", QString(98, 'L'), nullptr},
    {"TooLong", QString(99, 'L'), "is longer than 98 characters"},
    // A layer's name is read by its list's count, so no word of the files is taken as its own.
    {"End", "end", nullptr},
    {"EndUpper", "END", nullptr},
    {"Section", "SECTION:x", nullptr},
    {"None", "None", nullptr},
    {"Sec", "SEC:", nullptr},
};

// Every word the level's files give a meaning, in each case, and a few random names: a layer's
// name is a line of its own, which its list's count reads, so each is kept.
std::vector<TLayerCase> Cases() {
  std::vector<TLayerCase> cases(std::begin(kCases), std::end(kCases));
  const std::vector<std::string> texts = moxtest::WordAndRandomTexts(4, 74);
  for (size_t i = 0; i < texts.size(); ++i)
    cases.push_back(
        {moxtest::TextCaseName("Word_", texts[i], i), QString::fromStdString(texts[i]), nullptr});
  return cases;
}

class LayerNamesTest : public ::testing::TestWithParam<TLayerCase> {
protected:
  void SetUp() override {
    TestApp();
    test::ResetLevelGlobals();
    InitShapes();
    for (const char* n : {"Walls", "Doors", "Things"})
      Level->Layers.Add(n);
    test::AddCubeSector(*Level)->Layer = 1;
    main = std::make_unique<TMoxMain>(mainView);
    toolbar = std::make_unique<TToolbar>(*main);
    form = std::make_unique<TToolbarForm>(*toolbar);
    form->show();
    QCoreApplication::processEvents();
  }
  void TearDown() override {
    form.reset();
    toolbar.reset();
    main.reset();
    FreeShapes();
    test::ReleaseLevelGlobals();
  }
  // Renames row 1 as a user does: the row selected, F2, the name typed, Enter.
  void Rename(const QString& name) {
    QTreeWidget* list = form->LVLayers;
    list->setFocus();
    list->setCurrentItem(list->topLevelItem(1));
    QTest::keyClick(list, Qt::Key_F2);
    auto* editor = list->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr) << "F2 opened no editor";
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Delete);
    test::TypeText(editor, name);
    ASSERT_EQ(editor->text(), name);
    QTest::keyClick(editor, Qt::Key_Return);
    // The list takes an edit's text a moment after Enter.
    QCoreApplication::processEvents();
  }

  moxtest::TempDir dir;
  TFakeMainView mainView;
  std::unique_ptr<TMoxMain> main;
  std::unique_ptr<TToolbar> toolbar;
  std::unique_ptr<TToolbarForm> form;
};

TEST_P(LayerNamesTest, IsRefusedWithItsFaultOrKeptThroughBothFiles) {
  const TLayerCase& c = GetParam();
  const size_t lines = RecordedMessages().lines.size();
  Rename(c.typed);
  const std::vector<std::string> said(RecordedMessages().lines.begin() + lines,
                                      RecordedMessages().lines.end());
  QTreeWidgetItem* row = form->LVLayers->topLevelItem(1);
  if (c.fault) {
    EXPECT_EQ(row->text(0), "Doors");
    EXPECT_EQ(Level->Layers[1], "Doors");
    EXPECT_FALSE(main->Changed);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_TRUE(said[0].starts_with("Warning: Not a valid layer name: ")) << said[0];
    EXPECT_TRUE(said[0].ends_with(c.fault)) << said[0];
    return;
  }
  EXPECT_TRUE(said.empty()) << said.front();
  EXPECT_EQ(row->text(0), c.typed);
  EXPECT_EQ(Level->Layers[1], FromQString(c.typed));
  EXPECT_TRUE(main->Changed);
  test::SaveAndReopenBoth(dir, [&](bool fromJkl) {
    if (fromJkl) return;
    ASSERT_GE(Level->Layers.Count(), 2);
    EXPECT_EQ(Level->Layers[1], FromQString(c.typed));
    EXPECT_EQ(Level->GetLayerName(Level->sectors.GetItem(0)->Layer), FromQString(c.typed));
  });
}

INSTANTIATE_TEST_SUITE_P(Names, LayerNamesTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<TLayerCase>& info) {
                           return std::string(info.param.name);
                         });

} // namespace
} // namespace mox

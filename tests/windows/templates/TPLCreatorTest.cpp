// The template creator, its logic and its Qt form, on a template library and a project folder
// with a small 3DO model: the fields the pickers fill, ">>", the names Save refuses, the template
// it adds (found through its parent) and the file it writes, and the question before changes are
// dropped.

#include "windows/templates/TPLCreator.h"

#include "../../LevelGlobals.h"
#include "../../level/FileFixtures.h"
#include "../../level/RetailTemplates.h"
#include "../pickers/PickerFixtures.h"
#include "../pickers/ScriptedPickers.h"
#include "QtApp.h"
#include "level/base/Messages.h"
#include "level/model/Templates.h"
#include "level/resources/GameMode.h"
#include "level/resources/ModelCache.h"
#include "level/resources/ResourceSearch.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <array>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace mox {
namespace {

// One mesh whose vertices reach from (-1, -0.5, 0) to (2, 1, 2): radius 3.
constexpr char kBox3DO[] = "3DO 2.1\n"
                           "SECTION: GEOMETRYDEF\n"
                           "RADIUS 3\n"
                           "INSERT OFFSET 0 0 0\n"
                           "GEOSETS 1\n"
                           "GEOSET 0\n"
                           "MESHES 1\n"
                           "MESH 0\n"
                           "NAME box\n"
                           "VERTICES 2\n"
                           "0: -1 -0.5 0 0\n"
                           "1: 2 1 2 0\n"
                           "TEXTURE VERTICES 0\n"
                           "FACES 1\n"
                           "0: 0 0x0 4 3 0 0.0 2 0,0 1,0\n"
                           "SECTION: HIERARCHYDEF\n"
                           "HIERARCHY NODES 1\n"
                           "0: 0x0 0x1 0 -1 -1 -1 0 0 0 0 0 0 0 0 0 0 box\n";

class TPLCreatorTest : public ::testing::Test {
protected:
  void SetUp() override {
    TestApp();
    test::ResetLevelGlobals();
    ResetTemplateLib();
    InitModelCache();
    saved_ = ResContainers;
    ResContainers = {};
    IsMOTS = 0;
    SetProjectDir(dir.Path() + "/");
    moxtest::WriteBytes(dir / "3do/box.3do", kBox3DO);
    TemplateLib->AddFromString("_base none type=actor model3d=ky.3do size=0.1");
  }
  void TearDown() override {
    SetProjectDir("");
    IsMOTS = 0;
    ResContainers = saved_;
    FreeModelCache();
    ResetTemplateLib();
    test::ReleaseLevelGlobals();
  }

  moxtest::TempDir dir;
  moxtest::TScriptedPickers pickers;
  std::array<std::string, kResContainerCount> saved_;
};

TEST_F(TPLCreatorTest, PickersFillTheFields) {
  TTemplateCreator c;
  ASSERT_TRUE(c.Start());
  EXPECT_EQ(c.Parent, "none");
  pickers.answers[TResKind::Template] = "_BASE";
  c.PickTemplate();
  EXPECT_EQ(c.Name, "_BASE");
  EXPECT_EQ(c.Parent, "none");
  pickers.answers[TResKind::Template] = "_base";
  c.PickParent();
  EXPECT_EQ(c.Parent, "_base");

  // "3DO" twice replaces its three lines; the box is the model's.
  c.Lines = {"type=actor"};
  pickers.answers[TResKind::Model3DO] = "box.3do";
  c.Pick3DO();
  c.Pick3DO();
  EXPECT_EQ(c.BoxText, "-1 -.5 0 2 1 2");
  EXPECT_EQ(c.Lines,
            (std::vector<std::string>{"type=actor", "size=3", "movesize=3", "model3d=box.3do"}));
  EXPECT_TRUE(c.Modified);
  EXPECT_EQ(ModelCache->Count(), 0);
  // A model that is nowhere still names the model.
  pickers.answers[TResKind::Model3DO] = "gone.3do";
  c.Pick3DO();
  EXPECT_EQ(c.Lines.back(), "model3d=gone.3do");
  EXPECT_EQ(c.BoxText, "-1 -.5 0 2 1 2");

  const std::pair<TResKind, const char*> fields[] = {{TResKind::AI, "aiclass=x.ai"},
                                                     {TResKind::SND, "soundclass=x.snd"},
                                                     {TResKind::PUP, "puppet=x.pup"},
                                                     {TResKind::COG, "cog=x.cog"}};
  for (const auto& [kind, line] : fields) {
    pickers.answers[kind] = "x" + std::string(std::strchr(line, '.'));
    c.PickField(kind);
    EXPECT_EQ(c.Lines.back(), line);
  }
  // A cancelled pick changes nothing.
  pickers.answers.erase(TResKind::AI);
  const size_t lines = c.Lines.size();
  c.PickField(TResKind::AI);
  EXPECT_EQ(c.Lines.size(), lines);
}

TEST_F(TPLCreatorTest, LoadValuesAsksBeforeDroppingChanges) {
  TemplateLib->GetItem(0)->Desc = "Base thing";
  TemplateLib->GetItem(0)->BBox = {-0.1f, 0.1f, -0.2f, 0.2f, 0, 1};
  TTemplateCreator c;
  ASSERT_TRUE(c.Start());
  c.Name = "_base";
  c.Lines = {"mine=1"};
  c.Modified = true;
  RecordedMessages().boxAnswer = IDNO;
  EXPECT_FALSE(c.LoadValues());
  EXPECT_EQ(c.Lines, std::vector<std::string>{"mine=1"});
  ASSERT_EQ(RecordedMessages().boxes.size(), 1u);
  EXPECT_EQ(RecordedMessages().boxes[0], "You're about to lose changes you've made. Proceed?");
  EXPECT_EQ(RecordedMessages().boxCaptions[0], "Warning");
  RecordedMessages().boxAnswer = IDYES;
  EXPECT_TRUE(c.LoadValues());
  EXPECT_FALSE(c.Modified);
  EXPECT_EQ(c.Desc, "Base thing");
  EXPECT_EQ(c.BoxText, "-.1 -.2 0 .1 .2 1");
  EXPECT_EQ(c.Lines, (std::vector<std::string>{"type=actor", "model3d=ky.3do", "size=0.1"}));
}

TEST_F(TPLCreatorTest, SaveAddsATemplateFoundThroughItsParentAndWritesTheLibrary) {
  TTemplateCreator c;
  ASSERT_TRUE(c.Start());
  // A name the library holds, in any case, is refused, and so is one that is not one word.
  for (const char* name : {"_BASE", "", "two words"}) {
    c.Name = name;
    EXPECT_FALSE(c.Save()) << name;
  }
  EXPECT_EQ(RecordedMessages().boxes.at(0), "Template _BASE already exists! Pick another name");
  EXPECT_EQ(RecordedMessages().boxes.size(), 3u);
  EXPECT_FALSE(std::filesystem::exists(dir / "master.tpl"));

  c.Name = "mything";
  c.Parent = "_base";
  c.Desc = "My thing";
  c.BoxText = "1 2 3 4 5";
  c.Lines = {" size = 0.5 ", "thingflags = 0x400"};
  c.Modified = true;
  ASSERT_TRUE(c.Save());
  EXPECT_FALSE(c.Modified);
  const int i = TemplateLib->IndexOfName("MYTHING");
  ASSERT_GE(i, 0);
  const TTemplate& t = *TemplateLib->GetItem(i);
  EXPECT_EQ(t.Desc, "My thing");
  // Five numbers are no box.
  EXPECT_EQ(t.BBox, TTplBox{});
  ASSERT_NE(TemplateLib->GetTPLField("mything", "model3d"), nullptr);
  EXPECT_EQ(TemplateLib->GetTPLField("mything", "model3d")->AsString(), "ky.3do");
  EXPECT_EQ(TemplateLib->GetTPLField("mything", "size")->AsString(), "0.5");

  TTemplates back;
  ASSERT_TRUE(back.LoadFromFile(dir / "master.tpl"));
  ASSERT_EQ(back.Count(), 2);
  EXPECT_EQ(back.GetItem(1)->Name, "mything");
  EXPECT_EQ(back.GetItem(1)->Desc, "My thing");
  EXPECT_EQ(back.GetItem(1)->ValsAsString(), " size=0.5 thingflags=0x400");

  // In MOTS mode the library goes to mots.tpl; a six-number box is taken.
  IsMOTS = 1;
  c.Name = "motsthing";
  c.BoxText = "-1 -1 0 1 1 2";
  ASSERT_TRUE(c.Save());
  EXPECT_TRUE(std::filesystem::exists(dir / "mots.tpl"));
  EXPECT_EQ(TemplateLib->GetItem(TemplateLib->IndexOfName("motsthing"))->BBox,
            (TTplBox{-1, 1, -1, 1, 0, 2}));
  // A comma typed in a number, as under a locale with a decimal comma, is its decimal point.
  c.Name = "commathing";
  c.BoxText = "-0,5 -0,25 0 0,5 0,25 1";
  ASSERT_TRUE(c.Save());
  EXPECT_EQ(TemplateLib->GetItem(TemplateLib->IndexOfName("commathing"))->BBox,
            (TTplBox{-0.5, 0.5, -0.25, 0.25, 0, 1}));
}

// On an open level of the game's shape, with the shipped templates loaded as the editor runs, a
// new template whose parent is one of the level's is written with that parent and what it needs
// in turn, as the level defines them; the level's other templates stay out of the library's
// file, which keeps the library's own definitions. Read again with the level's templates, it
// differs from the level only where the shipped library does.
TEST_F(TPLCreatorTest, ANewTemplateIsWrittenWithTheParentsItNeeds) {
  ASSERT_TRUE(TemplateLib->LoadFromFile(testing::ShippedData("master.tpl").string()));
  const std::vector<std::string> differing =
      TemplateLib->SetLevelTemplates(testing::RetailTemplateLines());
  EXPECT_EQ(differing, (std::vector<std::string>{"walkplayer", "ghost"}));
  TTemplateCreator c;
  ASSERT_TRUE(c.Start());
  c.Name = "bigcrate";
  c.Parent = "crate";
  c.Lines = {"size=0.4"};
  ASSERT_TRUE(c.Save());
  TTemplates back;
  ASSERT_TRUE(back.LoadFromFile(dir / "master.tpl"));
  std::vector<std::string> names;
  for (int i = 0; i < back.Count(); ++i)
    names.push_back(back.GetItem(i)->Name);
  EXPECT_EQ(names, (std::vector<std::string>{"_base", "ghost", "walkplayer", "_structure", "crate",
                                             "bigcrate"}));
  EXPECT_EQ(back.GetTPLField("bigcrate", "model3d")->AsString(), "crate.3do");
  EXPECT_EQ(back.GetTPLField("bigcrate", "move")->AsString(), "path");
  EXPECT_EQ(back.GetTPLField("bigcrate", "size")->AsString(), "0.4");
  EXPECT_EQ(back.GetTPLField("walkplayer", "model3d"), nullptr);
  EXPECT_EQ(back.SetLevelTemplates(testing::RetailTemplateLines()), differing);
}

TEST_F(TPLCreatorTest, AFailedWriteKeepsTheWindowAndTheLibraryAsTheyWere) {
  std::filesystem::create_directories(dir / "master.tpl/in-the-way");
  TTemplateCreator c;
  ASSERT_TRUE(c.Start());
  c.Name = "mything";
  EXPECT_FALSE(c.Save());
  EXPECT_EQ(TemplateLib->IndexOfName("mything"), -1);
  EXPECT_EQ(TemplateLib->Count(), 1);
  ASSERT_EQ(RecordedMessages().boxCaptions.size(), 1u);
  EXPECT_EQ(RecordedMessages().boxCaptions[0], "Error");

  SetProjectDir("");
  EXPECT_FALSE(c.Start());
  EXPECT_EQ(RecordedMessages().boxes.back(), "Save project first");
}

TEST_F(TPLCreatorTest, TheFormAsksBeforeClosingOverChangesAndSaves) {
  TTPLCreator form;
  pickers.answers[TResKind::Model3DO] = "box.3do";
  bool done = false;
  moxtest::WhenShown(form, [&] {
    EXPECT_EQ(form.windowTitle(), "Quick&Dirty Template creator");
    EXPECT_EQ(form.EBParent->text(), "none");
    EXPECT_TRUE(form.EBParent->isReadOnly());
    EXPECT_EQ(form.BNUpdate->toolTip(), "Load Values from template");
    form.EBTPL->setFocus();
    QTest::keyClicks(form.EBTPL, "newthing");
    form.MMFields->setFocus();
    QTest::keyClicks(form.MMFields, "type = actor");
    QTest::mouseClick(form.BN3DO, Qt::LeftButton);
    EXPECT_EQ(form.MMFields->toPlainText(), "type = actor\nsize=3\nmovesize=3\nmodel3d=box.3do");
    EXPECT_EQ(form.EBBBox->text(), "-1 -.5 0 2 1 2");
    // Closing with changes asks; No keeps the window.
    RecordedMessages().boxAnswer = IDNO;
    QTest::mouseClick(form.BNCancel, Qt::LeftButton);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(RecordedMessages().boxes.at(0), "You're about to lose changes you've made. Proceed?");
    done = true;
    QTest::mouseClick(form.BNSave, Qt::LeftButton);
  });
  EXPECT_EQ(form.exec(), QDialog::Accepted);
  EXPECT_TRUE(done);
  TTemplates back;
  ASSERT_TRUE(back.LoadFromFile(dir / "master.tpl"));
  const int i = back.IndexOfName("newthing");
  ASSERT_GE(i, 0);
  EXPECT_EQ(back.GetItem(i)->ValsAsString(), " type=actor size=3 movesize=3 model3d=box.3do");
  EXPECT_EQ(back.GetItem(i)->BBox, (TTplBox{-1, 2, -0.5f, 1, 0, 2}));

  // The next use starts empty and closes without asking.
  ResetMessages();
  moxtest::WhenShown(form, [&] {
    EXPECT_EQ(form.EBTPL->text(), "");
    EXPECT_EQ(form.MMFields->toPlainText(), "");
    QTest::keyClick(&form, Qt::Key_Escape);
  });
  EXPECT_EQ(form.exec(), QDialog::Rejected);
  EXPECT_TRUE(RecordedMessages().boxes.empty());
}

} // namespace
} // namespace mox

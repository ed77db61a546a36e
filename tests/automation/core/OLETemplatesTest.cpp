// The template-list object over the global template library.

#include "automation/core/OLETemplates.h"
#include "../../level/FileFixtures.h"
#include "AutomationFixture.h"
#include "level/base/Exceptions.h"
#include "level/formats/level/WriteGuards.h"
#include "level/model/Templates.h"

#include <cfloat>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

namespace mox::test {
namespace {

namespace fs = std::filesystem;

class OLETemplatesTest : public AutomationTest {
protected:
  void SetUp() override {
    AutomationTest::SetUp();
    ResetTemplateLib();
    TemplateLib->AddFromString("_walk none type=actor thingflags=0x400");
    TemplateLib->AddFromString("walkplayer _walk model3d=ky.3do");
    tpl = app->Get_Templates();
  }
  void TearDown() override {
    ResetTemplateLib();
    AutomationTest::TearDown();
  }
  TOLETemplates* tpl = nullptr;
};

TEST_F(OLETemplatesTest, ReadsAndChangesTheLibrary) {
  EXPECT_EQ(app->Get_Templates(), tpl);
  EXPECT_EQ(tpl->NTemplates(), 2);
  EXPECT_EQ(tpl->GetTemplateName(1), "walkplayer");
  EXPECT_EQ(tpl->GetTemplateParent(1), "_walk");
  EXPECT_EQ(tpl->GetTemplateValues(0), " type=actor thingflags=0x400");
  EXPECT_EQ(tpl->FindTemplate("WALKPLAYER"), 1);
  EXPECT_EQ(tpl->FindTemplate("nobody"), -1);
  tpl->SetTemplateDescription(1, "The player");
  EXPECT_EQ(tpl->GetTemplateDescription(1), "The player");
  EXPECT_EQ(TemplateLib->GetItem(1)->Desc, "The player");

  // The box: minimum corner, then maximum corner, kept as singles.
  tpl->SetTemplateBBox(1, -0.1, -0.2, -0.3, 0.1, 0.2, 0.3);
  double v[6] = {};
  tpl->GetTemplateBBox(1, v[0], v[1], v[2], v[3], v[4], v[5]);
  const float want[6] = {-0.1f, -0.2f, -0.3f, 0.1f, 0.2f, 0.3f};
  for (int n = 0; n < 6; ++n) {
    EXPECT_EQ(v[n], static_cast<double>(want[n])) << n;
    EXPECT_EQ(tpl->GetTemplateBBoxEx(1, n + 1), static_cast<double>(want[n])) << n;
  }
  EXPECT_EQ(tpl->GetTemplateBBoxEx(1, 0), 0.0);
  EXPECT_EQ(tpl->GetTemplateBBoxEx(1, 7), 0.0);
  EXPECT_EQ(TemplateLib->GetItem(1)->BBox.y2, 0.2f);

  // Adding: the template line's form; an empty or known name gives -1.
  EXPECT_EQ(tpl->AddTemplate("door", "none", "type=cog size=0.1"), 2);
  EXPECT_EQ(tpl->GetTemplateValues(2), " type=cog size=0.1");
  EXPECT_EQ(tpl->GetTemplateDescription(2), "");
  EXPECT_EQ(tpl->AddTemplate("", "none", "x=1"), -1);
  EXPECT_EQ(tpl->AddTemplate("Door", "none", ""), -1);
  // A name or parent of more than one word would make another template than the one asked for.
  for (const auto& [name, parent] :
       {std::pair{"my door", "none"}, {"door2", ""}, {"door2", "a b"}, {"door\t2", "none"}}) {
    EXPECT_THROW(tpl->AddTemplate(name, parent, "x=1"), EMoxError) << name << "|" << parent;
  }
  // Nor may either be longer than the level's files hold a name.
  const std::string longName(99, 'd');
  EXPECT_EQ(moxtest::ErrorOf([&] { tpl->AddTemplate(longName, "none", "x=1"); }),
            "Not a valid name: \"" + std::string(40, 'd') + "...\" is longer than 98 characters");
  EXPECT_THROW(tpl->AddTemplate("door3", longName, "x=1"), EMoxError);
  EXPECT_EQ(tpl->NTemplates(), 3);

  tpl->DeleteTemplate(0);
  EXPECT_EQ(tpl->FindTemplate("door"), 1);
  EXPECT_THROW(tpl->DeleteTemplate(2), EListError);
  EXPECT_THROW(tpl->GetTemplateName(-1), EListError);
  tpl->ClearTemplates();
  EXPECT_EQ(tpl->NTemplates(), 0);
}

TEST_F(OLETemplatesTest, LoadsAndSavesTemplateFiles) {
  const moxtest::TempDir tmp;
  const fs::path dir = tmp.Path();
  const std::string file = (dir / "Mine.tpl").string();
  tpl->SetTemplateDescription(1, "The player");
  tpl->SaveTemplates(file);
  tpl->ClearTemplates();
  // The file layer finds it without regard to case.
  tpl->LoadTemplates((dir / "MINE.TPL").string());
  ASSERT_EQ(tpl->NTemplates(), 2);
  EXPECT_EQ(tpl->GetTemplateDescription(1), "The player");

  // A file that is not there: an error, no message box, the library as it was.
  EXPECT_THROW(tpl->LoadTemplates((dir / "none.tpl").string()), EMoxError);
  EXPECT_TRUE(RecordedMessages().boxes.empty());
  EXPECT_EQ(tpl->NTemplates(), 2);
  EXPECT_THROW(tpl->SaveTemplates((dir / "x.gob>a.tpl").string()), EMoxError);
  EXPECT_THROW(tpl->SaveTemplates(""), EMoxError);
}

// Every part of a template is checked as the template file and the JKL's templates hold it: a
// value with a line break would write templates of its own into the file, a '#' starts a comment
// there, a word without '=' would be left out, and a box that is not finite or beyond the singles
// would be written as another.
TEST_F(OLETemplatesTest, WhatTheTemplateFileCannotHoldIsRefused) {
  const moxtest::TempDir tmp;
  const std::string file = tmp / "out.tpl";
  const std::string before = (tpl->SaveTemplates(file), moxtest::ReadBytes(file));
  const double nan = std::nan("");
  struct Case {
    const char* what;
    std::function<void()> set;
    std::string error;
  };
  const Case cases[] = {
      {"a value with a line break",
       [&] { tpl->AddTemplate("door", "none", "type=cog\r\nSECTION: injected none x=1"); },
       "Not a valid value: \"type=cog\\x0D\\x0ASECTION: injected none x=1\" holds a control "
       "character"},
      {"a value with a line break in its text",
       [&] { tpl->AddTemplate("door", "none", "type=cog size=1\ninjected"); },
       "Not a valid value: \"type=cog size=1\\x0Ainjected\" holds a control character"},
      {"a value with #", [&] { tpl->AddTemplate("door", "none", "type=co#g"); },
       "Not a valid value: \"type=co#g\" has a value that holds a '#', which starts a comment in "
       "the level's files"},
      {"an empty value", [&] { tpl->AddTemplate("door", "none", "type="); },
       "Not a valid value: \"type=\" has a value that is empty"},
      {"a word without =", [&] { tpl->AddTemplate("door", "none", "type=cog junk"); },
       "Not a valid value: \"junk\" is not of the form name=value"},
      {"a frame that is not finite", [&] { tpl->AddTemplate("door", "none", "frame=(nan/0/0)"); },
       "Not a valid value: \"frame=(nan/0/0)\" has a value that is not a finite number"},
      {"a name with #", [&] { tpl->AddTemplate("do#or", "none", ""); },
       "Not a valid name: \"do#or\" holds a '#', which starts a comment in the level's files"},
      {"a line the game cannot read",
       [&] {
         std::string values;
         for (int i = 0; i < 130; ++i)
           values += " v=1";
         tpl->AddTemplate("door", "none", values);
       },
       "Not a valid value: the template's line would be 556 characters and 132 fields long, more "
       "than the 1022 characters and 128 fields the game reads"},
      {"a box of NaN", [&] { tpl->SetTemplateBBox(1, nan, 0, 0, 1, 1, 1); }, "Not a finite number"},
      {"a box of infinity", [&] { tpl->SetTemplateBBox(1, 0, 0, 0, 1, 1, HUGE_VAL); },
       "Not a finite number"},
      {"a box beyond the singles", [&] { tpl->SetTemplateBBox(1, -1e300, 0, 0, 1, 1, 1); },
       "Not a valid number: -1e+300 is too large for the level's files"},
      {"a description of two lines", [&] { tpl->SetTemplateDescription(1, "a\n# BBOX: 9"); },
       "Not a valid text: \"a\\x0A# BBOX: 9\" holds a control character"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(moxtest::ErrorOf(c.set), c.error) << c.what;
  EXPECT_EQ(tpl->NTemplates(), 2);
  tpl->SaveTemplates(file);
  EXPECT_EQ(moxtest::ReadBytes(file), before);
  // What the file holds is kept through it.
  tpl->AddTemplate("door", "none", "type=cog  frame=(1/2/3:0/90/0)");
  tpl->SetTemplateBBox(2, -MaxWritableNumber, 0, 0, 1e-300, 1, 1);
  tpl->SetTemplateDescription(2, "A door; its # is kept\tand so is a tab");
  tpl->SaveTemplates(file);
  tpl->ClearTemplates();
  tpl->LoadTemplates(file);
  ASSERT_EQ(tpl->NTemplates(), 3);
  EXPECT_EQ(tpl->GetTemplateValues(2), " type=cog frame=(1/2/3:0/90/0)");
  EXPECT_EQ(tpl->GetTemplateBBoxEx(2, 1), -double(static_cast<float>(MaxWritableNumber)));
  EXPECT_EQ(tpl->GetTemplateBBoxEx(2, 4), 0.0);
  EXPECT_EQ(tpl->GetTemplateDescription(2), "A door; its # is kept\tand so is a tab");
}

TEST_F(OLETemplatesTest, DiesWithItsApplicationObject) {
  TAutoVar<TOLETemplates> held(tpl);
  app->Release();
  app = nullptr;
  EXPECT_TRUE(held->Dead());
  EXPECT_THROW(held->NTemplates(), EObjectGone);
}

} // namespace
} // namespace mox::test

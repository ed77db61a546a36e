// What the template creator builds a template from: the parameter lines, the template line, the
// bounding box text, and a template so made that the library finds through its parent.

#include "level/model/TemplateCreation.h"

#include "level/model/Templates.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace mox;

namespace {

TEST(TemplateCreation, SetFieldReplacesTheFirstLineOfThatNameOrAppends) {
  std::vector<std::string> lines = {"type=actor", "Size=0.1", "size =0.2", "cog"};
  SetTplField(lines, "size", "0.5");
  SetTplField(lines, "COG", "door.cog");
  SetTplField(lines, "model3d", "ky.3do");
  SetTplField(lines, "model3d", "kx.3do");
  // The name part is compared untrimmed, so "size " is another name.
  EXPECT_EQ(lines, (std::vector<std::string>{"type=actor", "size=0.5", "size =0.2", "COG=door.cog",
                                             "model3d=kx.3do"}));
}

TEST(TemplateCreation, TheTemplateLineRightAlignsAndDropsEveryBlank) {
  EXPECT_EQ(
      CreatedTemplateLine("mything", "_walkplayer", {" size = 0.5 ", "\tmodel3d=a b.3do", ""}),
      "           mything        _walkplayer size=0.5 model3d=ab.3do ");
  // A name longer than 18 characters is written whole.
  EXPECT_EQ(CreatedTemplateLine("a_very_long_template_name", "none", {}),
            "a_very_long_template_name               none");
}

TEST(TemplateCreation, TheBoxTextHasTwoDecimalsAndNeedsSixNumbers) {
  const TTplBox box{-0.125f, 0.125f, -1.0f, 2.0f, 0.0f, 0.334f};
  EXPECT_EQ(TplBoxText(box), "-.13 -1 0 .13 2 .33");
  EXPECT_EQ(ParseTplBox("-0.1 -0.1 -0.2 0.1 0.1 0.2"),
            (TTplBox{-0.1f, 0.1f, -0.1f, 0.1f, -0.2f, 0.2f}));
  EXPECT_EQ(ParseTplBox(" 1 2 3 4 5 6 7"), (TTplBox{1, 4, 2, 5, 3, 6}));
  for (const char* bad : {"1 2 3 4 5", "1 2 3 x 5 6", "", "1 2 3 4 5 6x"})
    EXPECT_EQ(ParseTplBox(bad), TTplBox{}) << bad;
  EXPECT_STREQ(TemplateFileName(true), "mots.tpl");
  EXPECT_STREQ(TemplateFileName(false), "master.tpl");
}

TEST(TemplateCreation, TheNewTemplateFindsItsParentsValues) {
  TTemplates lib;
  ASSERT_EQ(lib.AddFromString("_base none type=actor model3d=ky.3do size=0.1"), 0);
  const int i = lib.AddFromString(CreatedTemplateLine("mine", "_base", {"size = 0.5"}));
  ASSERT_EQ(i, 1);
  EXPECT_EQ(lib.GetItem(i)->Parent, "_base");
  ASSERT_NE(lib.GetTPLField("MINE", "model3d"), nullptr);
  EXPECT_EQ(lib.GetTPLField("MINE", "model3d")->AsString(), "ky.3do");
  EXPECT_EQ(lib.GetTPLField("mine", "size")->AsString(), "0.5");
}

} // namespace

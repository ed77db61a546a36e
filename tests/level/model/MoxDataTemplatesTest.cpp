#include "level/base/Messages.h"
#include "level/model/Templates.h"
#include "level/model/Values.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace mox;

// The starting templates the editor ships load without a message, with their inheritance intact.
TEST(MoxDataTemplates, StartingTemplatesLoad) {
  const auto moxData = std::filesystem::path(MOX_TEST_DATA).parent_path().parent_path() / "MoxData";
  for (const char* file : {"master.tpl", "mots.tpl"}) {
    SCOPED_TRACE(file);
    ResetMessages();
    TTemplates lib;
    ASSERT_TRUE(lib.LoadFromFile((moxData / file).string()));
    EXPECT_TRUE(RecordedMessages().lines.empty());
    ASSERT_GE(lib.IndexOfName("walkplayer"), 0);
    ASSERT_GE(lib.IndexOfName("ghost"), 0);
    // "ghost" has no type of its own and takes its parent's.
    TTplValue* type = lib.GetTPLField("ghost", "type");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->AsString(), "ghost");
  }
}

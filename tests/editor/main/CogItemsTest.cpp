// The main window's current item as a COG value takes it: which edit mode gives which item for
// which value type, and the message for every other combination.

#include "editor/main/MoxMain.h"

#include "../../level/SectorBuilder.h"
#include "../FakeMainView.h"
#include "editor/selection/Selection.h"
#include "level/base/Messages.h"
#include "level/model/Level.h"
#include "level/model/LevelHooks.h"
#include "level/model/Values.h"

#include <gtest/gtest.h>

#include <memory>

namespace mox {
namespace {

TEST(CogItems, TheCurrentItemOfTheModeForTheValuesType) {
  ResetMessages();
  ResetLevelHooks();
  ResetLevel();
  moxtest::AddBox(*Level, 0, 0, 0, 1, 1, 1);
  moxtest::AddBox(*Level, 1, 0, 0, 2, 1, 1);
  Level->Things.Add(Level->NewThing());
  Level->Things.Add(Level->NewThing());
  Level->RenumThings();
  TFakeMainView view;
  TMoxMain main(view);
  main.CurSC = 1;
  main.CurSF = 2;
  main.CurTH = 1;
  const char* const wrongMode = "Mox map is not in the appropriate mode";
  struct Case {
    int mode;
    int type;
    void* item;
  };
  const Case cases[] = {
      {mmSector, ctSector, Level->sectors[1]},
      {mmSurface, ctSector, Level->sectors[1]},
      {mmSurface, ctSurface, Level->sectors[1]->surfaces[2]},
      {mmThing, ctThing, Level->Things[1]},
      {mmSector, ctSurface, nullptr},
      {mmSector, ctThing, nullptr},
      {mmThing, ctSector, nullptr},
      {mmVertex, ctSector, nullptr},
      {mmLight, ctThing, nullptr},
      {mmSurface, ctInt, nullptr},
  };
  for (const Case& c : cases) {
    RecordedMessages().boxes.clear();
    main.MapMode = c.mode;
    EXPECT_EQ(main.GetItemForCog(c.type), c.item) << c.mode << " " << c.type;
    EXPECT_EQ(RecordedMessages().boxes,
              c.item ? std::vector<std::string>{} : std::vector<std::string>{wrongMode})
        << c.mode << " " << c.type;
  }
  // The right mode with a current item outside the level: none, and nothing to tell.
  RecordedMessages().boxes.clear();
  main.MapMode = mmThing;
  main.CurTH = 5;
  EXPECT_EQ(main.GetItemForCog(ctThing), nullptr);
  main.MapMode = mmSurface;
  main.CurSF = 6;
  EXPECT_EQ(main.GetItemForCog(ctSurface), nullptr);
  EXPECT_TRUE(RecordedMessages().boxes.empty());
  ResetLevel();
  ResetMessages();
}

} // namespace
} // namespace mox

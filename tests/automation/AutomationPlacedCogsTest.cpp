// A plug-in changes a placed COG's values over the bus while the Placed Cogs window shows that
// COG: its Update shows every change in the window's list and value grid, a value added or
// renamed as a row of the grid.

#include "AutomationBusFixture.h"

#include "windows/cogs/CogForm.h"
#include "windows/common/FieldGrid.h"

#include <QTreeWidget>

#include <functional>
#include <string>
#include <vector>

namespace mox::test {
namespace {

using AutomationPlacedCogsTest = AutomationBusTest;

TEST_F(AutomationPlacedCogsTest, UpdateShowsThePluginsValuesInTheGrid) {
  TCogForm cogs(Main(), window.get());
  cogs.show();
  QCoreApplication::processEvents();
  const auto grid = [&] {
    std::vector<std::string> rows;
    for (int r = 0; r < cogs.SGVals->RowCount(); ++r)
      rows.push_back(cogs.SGVals->Cell(0, r) + " = " + cogs.SGVals->Cell(1, r));
    return rows;
  };
  ASSERT_EQ(grid(), (std::vector<std::string>{"room (sector) = 1", "wall (surface) = 1 1",
                                              "who (thing) = 0", "n (int) = 5"}));
  struct Step {
    const char* name;
    std::function<void(TBusClient&, const QString& cog)> calls;
    std::vector<std::string> rows;
    std::string listed;
  };
  const Step steps[] = {
      {"SetValue",
       [](TBusClient& c, const QString& g) {
         c.Ok(g, "SetValue", {0, "0"});
         c.Ok(g, "SetValue", {2, "1"});
         c.Ok(g, "SetValue", {3, "9"});
       },
       {"room (sector) = 0", "wall (surface) = 1 1", "who (thing) = 1", "n (int) = 9"},
       " room=0 wall=7 who=1 n=9"},
      {"AddValueAndRename",
       [](TBusClient& c, const QString& g) {
         c.Ok(g, "AddValue", {"more", "2", "int"});
         c.Ok(g, "SetValueName", {3, "count"});
       },
       {"room (sector) = 0", "wall (surface) = 1 1", "who (thing) = 1", "count (int) = 9",
        "more (int) = 2"},
       " room=0 wall=7 who=1 count=9 more=2"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    RunClient([&](TBusClient& c) {
      const QString level = c.Get(c.CreateApp(), "Level").toString();
      const QString g0 = c.Object(level, "GetCOG", {0});
      step.calls(c, g0);
      c.Ok(g0, "Update");
    });
    ServeUntilNoClients();
    EXPECT_EQ(grid(), step.rows);
    EXPECT_EQ(cogs.LVCOGs->topLevelItem(0)->text(1).toStdString(), step.listed);
  }
  Main().Changed = false;
}

} // namespace
} // namespace mox::test

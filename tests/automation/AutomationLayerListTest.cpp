// The Map Settings layer list follows the layers a plug-in's items are put on, over the bus, on
// the real main window with its Map Settings window.

#include "AutomationBusFixture.h"

#include "windows/mapsettings/Toolbar.h"
#include "windows/mapsettings/ToolbarForm.h"

#include <QDBusVariant>
#include <QPushButton>
#include <QTreeWidget>

#include <vector>

namespace mox::test {
namespace {

class AutomationLayerListTest : public AutomationBusTest {
protected:
  void SetUp() override {
    AutomationBusTest::SetUp();
    toolbar = std::make_unique<TToolbar>(Main());
    form = std::make_unique<TToolbarForm>(*toolbar, window.get());
    window->SetWindow(TMoxWindow::MapSettings, form.get());
    toolbar->ResetLayers();
    QCoreApplication::processEvents();
  }
  void TearDown() override {
    Main().Changed = false;
    window->SetWindow(TMoxWindow::MapSettings, nullptr);
    form.reset();
    toolbar.reset();
    AutomationBusTest::TearDown();
  }
  // The names of the list's rows, each followed by its "Visible?" mark.
  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    for (int i = 0; i < form->LVLayers->topLevelItemCount(); ++i) {
      const QTreeWidgetItem* row = form->LVLayers->topLevelItem(i);
      rows.push_back(row->text(0).toStdString() + " " + row->text(1).toStdString());
    }
    return rows;
  }

  std::unique_ptr<TToolbar> toolbar;
  std::unique_ptr<TToolbarForm> form;
};

// In a level without layers (a level file without items, as the game's shared resource level
// is) the constructor's layer 0 of a plug-in's new sector, thing or light has no name: the add
// names it "Layer0", as a read would, and the list shows it at once.
TEST_F(AutomationLayerListTest, AnItemAddedOnALayerWithoutANameIsInTheList) {
  struct Case {
    const char* add;
    int (*layerOf)(const TJKLevel&);
  };
  const Case cases[] = {
      {"AddSector", [](const TJKLevel& l) { return l.sectors[0]->Layer; }},
      {"AddThing", [](const TJKLevel& l) { return l.Things[0]->layer; }},
      {"AddLight", [](const TJKLevel& l) { return l.Lights[0]->Layer; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.add);
    Level->Clear();
    toolbar->ResetLayers();
    ASSERT_TRUE(Rows().empty());
    RunClient([&](TBusClient& client) {
      const QString level = client.Get(client.CreateApp(), "Level").toString();
      EXPECT_EQ(client.Ok(level, c.add), (QVariantList{0}));
      EXPECT_EQ(client.Get(level, "NLayers").toInt(), 1);
    });
    QCoreApplication::processEvents();
    EXPECT_EQ(c.layerOf(*Level), 0);
    ASSERT_EQ(Level->Layers.Count(), 1);
    EXPECT_EQ(Level->Layers[0], "Layer0");
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Layer0 X"}));
  }
  // A second add goes onto the named layer; no other is made.
  RunClient([&](TBusClient& client) {
    const QString level = client.Get(client.CreateApp(), "Level").toString();
    client.Ok(level, "AddLight");
  });
  EXPECT_EQ(Level->Lights[1]->Layer, 0);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Layer0 X"}));
}

// A plug-in puts its new sector, thing and light on a layer of its own: the layer it adds is in
// the list at once, hiding it there hides the items, and a layer number the level has no name
// for is refused, leaving the item where it was.
TEST_F(AutomationLayerListTest, ItemsPutOnANewLayerAreInTheList) {
  ASSERT_EQ(Level->Layers.Count(), 2);
  const std::vector<std::string> before = Rows();
  ASSERT_EQ(before.size(), 2u);
  const QString props = "org.freedesktop.DBus.Properties";
  RunClient([&](TBusClient& c) {
    const QString level = c.Get(c.CreateApp(), "Level").toString();
    EXPECT_EQ(c.Ok(level, "AddLayer", {"Doors"}), (QVariantList{2}));
    struct Item {
      const char* add;
      const char* get;
      const char* iface;
      const char* layer;
    };
    for (const Item& item : {Item{"AddSector", "GetSector", "MOX.Sector", "Layer"},
                             Item{"AddThing", "GetThing", "MOX.Thing", "layer"},
                             Item{"AddLight", "GetLight", "MOX.Light", "Layer"}}) {
      const QVariantList added = c.Ok(level, item.add);
      ASSERT_EQ(added.size(), 1);
      const QString object = c.Object(level, item.get, {added[0]});
      c.Set(object, item.layer, 2);
      QString text;
      EXPECT_EQ(c.Fails(object, "Set",
                        {item.iface, item.layer, QVariant::fromValue(QDBusVariant(7))}, &text,
                        props),
                "MOX.Error");
      EXPECT_EQ(text, "Not a valid layer: layer 7 does not exist: the layers are 0 to 2");
      EXPECT_EQ(c.Get(object, item.layer).toInt(), 2);
      c.Ok(object, "Update");
    }
  });
  QCoreApplication::processEvents();
  std::vector<std::string> rows = before;
  rows.push_back("Doors X");
  EXPECT_EQ(Rows(), rows);
  EXPECT_EQ(Level->sectors[Level->sectors.Count() - 1]->Layer, 2);
  EXPECT_EQ(Level->Things[Level->Things.Count() - 1]->layer, 2);
  EXPECT_EQ(Level->Lights[Level->Lights.Count() - 1]->Layer, 2);
  form->LVLayers->topLevelItem(2)->setSelected(true);
  form->BNHide->click();
  EXPECT_FALSE(hooks::IsLayerVisible(2));
  EXPECT_EQ(form->LVLayers->topLevelItem(2)->text(1).toStdString(), "");
}

} // namespace
} // namespace mox::test

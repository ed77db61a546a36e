#pragma once
// The automation objects over a small level, with the main window's logic on a recording view
// and preview: the application object as a client made it, and the level object it gives.

#include "../../editor/EditorFixtures.h"
#include "../../editor/FakeMainView.h"
#include "automation/core/MoxApp.h"
#include "automation/core/OLELevel.h"
#include "editor/main/MoxMain.h"
#include "level/base/Messages.h"
#include "level/model/Level.h"
#include "level/model/LevelHooks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace mox::test {

class AutomationTest : public ::testing::Test {
protected:
  void SetUp() override {
    ResetMessages();
    ResetLevelHooks();
    ResetLevel();
    view.log = &log;
    preview.log = &log;
    main = std::make_unique<TMoxMain>(view);
    main->SetPreview(&preview);
    main->FileParts.RefreshCogList = [this] { log.push_back("RefreshList"); };
    main->Parts.UpdateCog = [this](int i) { log.push_back("UpdateCog " + std::to_string(i)); };
    InstallAutomationLevelWatch();
    BuildLevel(*Level);
    app = new TMOXApp();
  }
  void TearDown() override {
    if (app) app->Release();
    app = nullptr;
    // Everything a test made was given back.
    EXPECT_EQ(LiveAutoObjects(), 0);
    RemoveAutomationLevelWatch();
    main.reset();
    ResetLevel();
    ResetLevelHooks();
    ResetMessages();
  }

  // Two adjoined rooms (sector 0's surface 5 and sector 1's surface 4), a thing in sector 0
  // with two values, two lights, a COG with a sector, a surface, a thing and an int value, and
  // two layers.
  static void BuildLevel(TJKLevel& lev) {
    BuildTwoRooms(lev);
    TThing* thing = lev.Things.Add(lev.NewThing());
    thing->Template = "ky";
    thing->X = 0.5;
    thing->Y = 0.25;
    thing->Z = 0.125;
    thing->PCH = 10;
    thing->YAW = 20;
    thing->ROL = 30;
    thing->Sec = lev.sectors[0];
    thing->layer = 1;
    thing->AddValue("thingflags", "0x4");
    thing->AddValue("frame", "(1/2/3:0/90/0)");
    lev.Things.Add(lev.NewThing());
    lev.RenumThings();
    for (int i = 0; i < 2; ++i) {
      TMoxLight* light = lev.Lights.Add(lev.NewLight());
      light->X = i;
      light->Intensity = 2 + i;
    }
    auto cog = std::make_unique<TCOG>();
    cog->FileName = "door.cog";
    const char* const symbols[][3] = {{"room", "sector", "1"},
                                      {"wall", "surface", "7"},
                                      {"who", "thing", "0"},
                                      {"n", "int", "5"}};
    for (const auto& s : symbols) {
      auto v = std::make_unique<TCOGValue>();
      v->Name = s[0];
      v->cogtype = GetCOGType(s[1]);
      v->vtype = GetCOGValueType(s[1]);
      v->Val(s[2]);
      v->Resolve(lev);
      cog->vals.Add(std::move(v));
    }
    lev.Cogs.Add(std::move(cog));
    lev.Layers.Add("Default");
    lev.Layers.Add("Rooms");
  }

  TOLELevel& Lvl() { return *app->Get_Level(); }
  // A wrapper as a client holds it after a Get: the variant adopts the Get's reference, so the
  // test gives back exactly what the Get handed out when the variant goes.
  template <class T> static TAutoVar<T> Held(T* wrapper) { return TAutoVar<T>::Adopt(wrapper); }
  void ClearLog() { log.clear(); }

  std::vector<std::string> log;
  TFakeMainView view;
  TFakePreview preview;
  std::unique_ptr<TMoxMain> main;
  TMOXApp* app = nullptr;
};

} // namespace mox::test

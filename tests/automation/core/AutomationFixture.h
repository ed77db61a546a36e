#pragma once
// The automation objects over a small level, with the main window's logic on a recording view
// and preview: the application object as a client made it, and the level object it gives.

#include "../../editor/EditorFixtures.h"
#include "../../editor/FakeMainView.h"
#include "AutomationLevel.h"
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

  static void BuildLevel(TJKLevel& lev) { BuildAutomationLevel(lev); }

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

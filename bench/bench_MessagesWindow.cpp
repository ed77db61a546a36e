// File > Save JKL through the main window's own command, offscreen, with the Messages window
// shown, on a level none of whose resources is found: the retail-size generated level opened from
// its JKL with the shipped templates, its materials, its placed COG scripts (the argument gives
// how many, each a name no folder holds) and the scripts its templates name all missing. Every
// missing script is a "Can't find" Warning, a line of the Messages window and a red status
// panel. The time per iteration is one save with the events that follow it (the lines reaching
// the window, its paint), as the user waits for it; the log is emptied between the saves.
#include "BenchLevel.h"
#include "QtBenchApp.h"

#include "editor/main/MoxMain.h"
#include "editor/ui/MainWindow.h"
#include "level/base/Messages.h"
#include "level/base/Progress.h"
#include "level/model/Cog.h"
#include "level/model/Level.h"
#include "level/model/LevelHooks.h"
#include "level/model/Templates.h"
#include "level/resources/GameMode.h"
#include "level/resources/ResourceSearch.h"
#include "level/resources/Settings.h"
#include "windows/MessagesWindow.h"

#include <benchmark/benchmark.h>

#include <QAction>
#include <QCoreApplication>

#include <filesystem>
#include <memory>
#include <string>

namespace mox {
namespace {

namespace fs = std::filesystem;

// The level file: the generated level with `cogs` placed COGs of scripts that no folder holds,
// and materials of names no folder holds.
std::string WriteMissingResourcesLevel(const fs::path& folder, int cogs) {
  fs::create_directories(folder / "jkl");
  const std::string file = (folder / "jkl" / "missing.jkl").string();
  ResetLevel();
  testing::BuildRetailLevel(*Level, 500);
  int n = 0;
  for (TJKSector* s : Level->sectors)
    for (TJKSurface* sf : s->surfaces)
      sf->Material = "NOMAT" + std::to_string(n++ % 200) + ".MAT";
  for (int k = 0; k < cogs; ++k) {
    TCOG* cog = Level->Cogs.Add(std::make_unique<TCOG>());
    cog->FileName = "NOSCRIPT" + std::to_string(k) + ".COG";
  }
  Level->SaveToJKL(file);
  ResetLevel();
  return file;
}

void BM_SaveJKL_MissingResources_Window(benchmark::State& state) {
  // Whatever the editor keeps of its state stays in the benchmarks' own folder.
  if (!qEnvironmentVariableIsSet("MOX_CONFIG_DIR"))
    qputenv("MOX_CONFIG_DIR", QByteArray::fromStdString((bench::BenchFolder() / "config").string()));
  BenchApp();
  ResetMessages();
  ResetSettings();
  ResetLevelHooks();
  ResetGameMode();
  ResetLevel();
  // The shipped templates, as the editor finds them beside its program.
  BaseDir = std::string(MOX_SOURCE_DIR) + "/";
  const fs::path folder = bench::BenchFolder() / "missing";
  const std::string jkl = WriteMissingResourcesLevel(folder, static_cast<int>(state.range(0)));
  {
    auto window = std::make_unique<TMoxMainWindow>();
    TMsgForm messages;
    SetMessageLines(&messages);
    window->SetWindow(TMoxWindow::Messages, &messages);
    window->show();
    messages.show();
    QCoreApplication::processEvents();
    TMoxMain& main = window->Main();
    main.OpenLevel(jkl);
    main.SaveProjectTo((folder / "missing.mox").string());
    QAction* save = window->ActionOf("miSaveJKL");
    QCoreApplication::processEvents();
    int lines = 0;
    for (auto _ : state) {
      save->trigger();
      QCoreApplication::processEvents();
      state.PauseTiming();
      lines = messages.Log().Count();
      messages.Clear1Click();
      QCoreApplication::processEvents();
      Progress.ResetRecord();
      state.ResumeTiming();
    }
    state.counters["lines"] = lines;
    main.Changed = false;
    SetMessageLines(nullptr);
  }
  fs::remove_all(folder);
  ResetLevel();
  ResetLevelHooks();
  ResetGameMode();
  ResetSettings();
  ResetMessages();
}

BENCHMARK(BM_SaveJKL_MissingResources_Window)
    ->Arg(20)
    ->Arg(100)
    ->Arg(400)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace mox

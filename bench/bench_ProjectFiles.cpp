// Load and save of a JKL in a real project: a generated level whose things, COGs and surfaces
// name 40 COG scripts, 60 models, 200 materials and 200 templates, in a project folder with the
// usual subfolders holding a few hundred files in mixed case, and a game folder, set as the JK
// folder, whose main resource GOB holds 5,000 entries. Besides the whole load and save, the
// resource lookups of each are timed alone: the COG scripts a load reads, and the resource-list
// compilation a save runs first. The in-memory figures of the same level shapes are those of
// bench_LevelFiles.cpp.

#include "BenchLevel.h"

#include "level/base/Messages.h"
#include "level/base/Progress.h"
#include "level/base/TextUtils.h"
#include "level/files/ContainerCache.h"
#include "level/files/Files.h"
#include "level/files/GobContainer.h"
#include "level/formats/level/JklResources.h"
#include "level/formats/resources/GameTextReaders.h"
#include "level/model/Level.h"
#include "level/model/Templates.h"
#include "level/resources/GameMode.h"
#include "level/resources/ResourceSearch.h"
#include "level/resources/Settings.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace mox {
namespace {

namespace fs = std::filesystem;
using bench::BenchFolder;

constexpr int kScripts = 40;        // COG scripts placed in the level
constexpr int kProjectScripts = 25; // of them in the project's Cog folder, the rest in the GOB
constexpr int kPlacedCogs = 45;
constexpr int kLinkedScripts = 15; // named by the placed scripts' cog symbols, in the GOB
constexpr int kItemScripts = 10;   // named by items.dat, in the GOB
constexpr int kModels = 60;
constexpr int kProjectModels = 25;
constexpr int kMaterials = 200;
constexpr int kProjectMaterials = 150;
constexpr int kTemplates = 200;
constexpr int kPuppets = 10;
constexpr int kSoundClasses = 15;
constexpr int kProjectSoundClasses = 5;
constexpr int kSprites = 5;
constexpr int kGobEntries = 5000;

std::string Num(const char* format, int i) {
  char buf[64];
  std::snprintf(buf, sizeof buf, format, i);
  return buf;
}

std::string ScriptName(int i) {
  return i < kProjectScripts ? Num("door_%02d.cog", i) : Num("lift_%02d.cog", i);
}
std::string ModelName(int i) {
  return Num("m%02d.3do", i);
}
std::string MaterialName(int i) {
  return Num("wall%03d.mat", i);
}
std::string TemplateName(int i) {
  return Num("tpl%03d", i);
}

// The spelling a designer's tools leave on disk: the first letter and the extension in capitals
// for some files, all in capitals for others.
std::string DiskSpelling(const std::string& name, int i) {
  std::string s = name;
  if (i % 3 == 0) return UpperCase(s);
  s[0] = UpCaseChar(s[0]);
  if (i % 3 == 1) {
    const size_t dot = s.rfind('.');
    for (size_t k = dot; k < s.size(); ++k)
      s[k] = UpCaseChar(s[k]);
  }
  return s;
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines)
    s += l + "\r\n";
  return s;
}

// A placed script's symbols, in order: each names a resource or a level object.
std::vector<std::string> ScriptSymbols(int i) {
  return {"sector doorsec",
          "surface wall",
          "thing obj",
          "template proj=" + TemplateName((i * 5) % kTemplates),
          "material mat=" + MaterialName((i * 7) % kMaterials),
          "sound snd=" + Num("door%02d.wav", i % 20),
          "model mdl=" + ModelName(i % kModels),
          "keyframe key=" + Num("open%02d.key", i % 12),
          "cog next=" + Num("link_%02d.cog", i % kLinkedScripts),
          "float speed=1.0"};
}

std::string ScriptText(const std::vector<std::string>& symbols) {
  std::vector<std::string> l = {"# generated script", "symbols", "message startup"};
  l.insert(l.end(), symbols.begin(), symbols.end());
  l.insert(l.end(), {"int tmp local", "end", "code", "startup:", "  return;", "end"});
  return Lines(l);
}

std::string ModelText(int i) {
  std::vector<std::string> l = {"# generated model", "3DO 2.1", "", "SECTION: MODELRESOURCE",
                                "MATERIALS 3"};
  for (int k = 0; k < 3; ++k)
    l.push_back(Num("%d:", k) + " " + MaterialName((i * 3 + k) % kMaterials));
  l.insert(l.end(), {"", "SECTION: GEOMETRYDEF", "RADIUS 0.1"});
  return Lines(l);
}

// A file of the GOB, held in memory until the GOB is written.
class TMemoryFile : public TFile {
public:
  explicit TMemoryFile(std::string bytes) : bytes_(std::move(bytes)) {}
  std::string GetFullName() const override { return "memory"; }
  int32_t Fread(void* buffer, int32_t count) override {
    const int32_t n = std::min(count, Fsize() - pos_);
    std::memcpy(buffer, bytes_.data() + pos_, static_cast<size_t>(n));
    pos_ += n;
    return n;
  }
  int32_t Fsize() const override { return static_cast<int32_t>(bytes_.size()); }
  int32_t Fpos() const override { return pos_; }
  void Fseek(int32_t position) override { pos_ = position; }
  void FClose() override {}

private:
  std::string bytes_;
  int32_t pos_ = 0;
};

void WriteGob(const fs::path& path, const std::map<std::string, std::string>& entries) {
  fs::create_directories(path.parent_path());
  TStringList names;
  for (const auto& [name, bytes] : entries)
    names.Add(name);
  TGOB2Creator w(path.string());
  w.PrepareHeader(names);
  for (const auto& [name, bytes] : entries) {
    TMemoryFile f(bytes);
    w.AddFile(f);
  }
  w.Finish();
}

void Put(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// The project and game folders, made once for the whole run.
struct TBenchProject {
  fs::path project;
  fs::path game;

  TBenchProject() : project(BenchFolder() / "Project"), game(BenchFolder() / "JK") {
    std::map<std::string, std::string> gob; // inner path -> bytes
    // COG scripts: the placed ones, those their cog symbols name, and those items.dat names.
    for (int i = 0; i < kScripts; ++i) {
      const std::string text = ScriptText(ScriptSymbols(i));
      if (i < kProjectScripts)
        Put(project / "Cog" / DiskSpelling(ScriptName(i), i), text);
      else
        gob["cog\\" + ScriptName(i)] = text;
    }
    for (int i = 0; i < kLinkedScripts; ++i)
      gob["cog\\" + Num("link_%02d.cog", i)] =
          ScriptText({"template fire=" + TemplateName((i * 13) % kTemplates),
                      "sound hit=" + Num("hit%02d.wav", i), "model part=" + ModelName(i + 30)});
    std::vector<std::string> items;
    for (int i = 0; i < kItemScripts; ++i) {
      items.push_back(Num("item%d", i) + Num(" %d 0 1 0x0 cog=", i) + Num("item_%02d.cog", i));
      gob["cog\\" + Num("item_%02d.cog", i)] =
          ScriptText({"material icon=" + MaterialName(i), "sound pick=" + Num("pick%02d.wav", i)});
    }
    gob["misc\\items.dat"] = Lines(items);
    // Models, materials, puppets, sound classes, sprites.
    for (int i = 0; i < kModels; ++i) {
      if (i < kProjectModels)
        Put(project / "3do" / DiskSpelling(ModelName(i), i), ModelText(i));
      else
        gob["3do\\" + ModelName(i)] = ModelText(i);
    }
    for (int i = 0; i < kMaterials; ++i) {
      if (i < kProjectMaterials) Put(project / "mat" / DiskSpelling(MaterialName(i), i), "MAT ");
      gob["mat\\" + MaterialName(i)] = "MAT ";
    }
    for (int i = 0; i < kPuppets; ++i)
      gob["misc\\pup\\" + Num("pup%02d.pup", i)] =
          Lines({"mode=0", Num("stand open%02d.key 0 0", i), Num("walk walk%02d.key 0 0", i)});
    for (int i = 0; i < kSoundClasses; ++i) {
      const std::string text = Lines({Num("create step%02d.wav 0x1", i),
                                      Num("hurt hurt%02d.wav 0x1", i), Num("die die%02d.wav", i)});
      if (i < kProjectSoundClasses)
        Put(project / "Misc" / "snd" / DiskSpelling(Num("sc%02d.snd", i), i), text);
      else
        gob["misc\\snd\\" + Num("sc%02d.snd", i)] = text;
    }
    for (int i = 0; i < kSprites; ++i) {
      gob["misc\\spr\\" + Num("spark%d.spr", i)] = Lines({"# sprite", MaterialName(i) + " 0 0"});
      gob["misc\\par\\" + Num("dust%d.par", i)] =
          Lines({"TYPE 0x3f", "MATERIAL " + MaterialName(i)});
    }
    // The rest of the game's resources, which the level does not name.
    for (int i = 0; gob.size() < kGobEntries; ++i) {
      const char* folders[] = {"mat\\", "3do\\", "cog\\", "misc\\snd\\", "3do\\key\\"};
      const char* exts[] = {".mat", ".3do", ".cog", ".snd", ".key"};
      gob[folders[i % 5] + Num("other%04d", i) + exts[i % 5]] = "x";
    }
    WriteGob(game / "Resource" / "Res2.gob", gob);
    WriteGob(game / "Resource" / "Res1hi.gob", {{"sound\\door00.wav", "RIFF"}});
    WriteGob(game / "Episode" / "JK1.GOB", {{"cog\\ep_01.cog", ScriptText({})}});
    WriteGob(game / "Resource" / "Jk1mp.gob", {{"cog\\mp_01.cog", ScriptText({})}});
    WriteGob(game / "Resource" / "Jk1ctf.gob", {{"cog\\ctf_01.cog", ScriptText({})}});
    // Files of the project the level does not name, as a project gathers them.
    for (int i = 0; i < 40; ++i)
      Put(project / "Misc" / DiskSpelling(Num("note%02d.txt", i), i), "x");
    Put(project / "Misc" / "cogstrings.uni", "MSGS 0\r\nEND\r\n");
    fs::create_directories(project / "jkl");
    // The listings of folders changed within the last second are not kept; a project's folders
    // are older than that when it is opened.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  }

  std::string ProjectPath() const { return project.string() + "/"; }
  std::string Jkl(const char* name) const { return (project / "jkl" / name).string(); }
};

const TBenchProject& Project() {
  static const TBenchProject p;
  return p;
}

// The library's templates: three roots and 200 that name models, sound classes, puppets,
// sprites, particles, scripts and other templates.
void LoadTemplates() {
  TemplateLib->Clear();
  TemplateLib->AddFromString("_decor none type=cog");
  TemplateLib->AddFromString("_actor none type=actor collide=1");
  TemplateLib->AddFromString("_weapon none type=weapon");
  for (int i = 0; i < kTemplates; ++i) {
    std::string line = TemplateName(i) + " ";
    line += i % 3 == 0 ? "_decor" : i % 3 == 1 ? "_actor" : "_weapon";
    line += " model3d=" + ModelName(i % kModels);
    if (i % 3 == 1)
      line += " soundclass=" + Num("sc%02d.snd", i % kSoundClasses) +
              " puppet=" + Num("pup%02d.pup", i % kPuppets) + " aiclass=" + Num("ai%02d.ai", i % 8);
    if (i % 3 == 2) line += " creatething=" + TemplateName((i + 1) % kTemplates);
    if (i % 40 == 0) line += " sprite=" + Num("spark%d.spr", (i / 40) % kSprites);
    if (i % 40 == 20) line += " particle=" + Num("dust%d.par", (i / 40) % kSprites);
    if (i % 20 == 7) line += " cog=" + Num("link_%02d.cog", i % kLinkedScripts);
    TemplateLib->AddFromString(line);
  }
}

// The generated level of the retail shape with the project's resource names: 200 materials over
// the surfaces, 200 templates over the things, and 45 placed COGs of 40 scripts.
void BuildProjectLevel(TJKLevel& lev, int sectors) {
  testing::BuildRetailLevel(lev, sectors);
  int n = 0;
  for (TJKSector* s : lev.sectors)
    for (TJKSurface* sf : s->surfaces)
      if (!sf->Material.empty()) sf->Material = MaterialName(n++ % kMaterials);
  for (int t = 0; t < lev.Things.Count(); ++t)
    lev.Things.GetItem(t)->Template = TemplateName(t % kTemplates);
  lev.Cogs.Clear();
  for (int k = 0; k < kPlacedCogs; ++k) {
    const int i = k % kScripts;
    TCOG* cog = lev.Cogs.Add(std::make_unique<TCOG>());
    cog->FileName = ScriptName(i);
    const std::vector<std::string> symbols = ScriptSymbols(i);
    for (const std::string& line : symbols) {
      std::unique_ptr<TCOGValue> v = ParseCOGSymbolLine(line);
      const std::string word = GetWord(line, 1);
      if (word == "sector" || word == "thing")
        v->Val(std::to_string(k));
      else if (word == "surface")
        v->Val(std::to_string(k * 3));
      else if (word == "cog")
        v->Val(std::to_string((k + 1) % kPlacedCogs));
      else if (word != "float")
        v->Val(v->String);
      else
        v->Val("2.5");
      v->Resolve(lev);
      cog->vals.Add(std::move(v));
    }
  }
}

// The project open in the editor, with the JK folder set.
struct TProjectWorld {
  TProjectWorld() {
    const TBenchProject& p = Project();
    InitTemplateLib();
    CreateLevel();
    JKDir = p.game.string() + "/";
    SetMotsMode(0);
    SetProjectDir(p.ProjectPath());
    LoadTemplates();
    Quiet();
  }
  ~TProjectWorld() {
    SetProjectDir("");
    FreeLevel();
    FreeContainerCache();
    ResetGameMode();
    ResetSettings();
    ResetMessages();
  }
  static void Quiet() {
    ResetMessages();
    Progress.ResetRecord();
  }
};

void Report(benchmark::State& state, const std::string& path) {
  const auto bytes = static_cast<int64_t>(fs::file_size(path));
  state.SetBytesProcessed(bytes * state.iterations());
  state.counters["sectors"] = Level->sectors.Count();
  state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}

// Runs op repeatedly, quieting the messages between runs.
template <class F> void Repeat(benchmark::State& state, F op) {
  for (auto _ : state) {
    op();
    state.PauseTiming();
    TProjectWorld::Quiet();
    state.ResumeTiming();
  }
}

void BM_LoadJKL_Project(benchmark::State& state) {
  TProjectWorld world;
  const std::string path = Project().Jkl("load.jkl");
  BuildProjectLevel(*Level, static_cast<int>(state.range(0)));
  Level->SaveToJKL(path);
  TProjectWorld::Quiet();
  Repeat(state, [&] { Level->LoadFromJKL(path); });
  Report(state, path);
  fs::remove(path);
}

void BM_SaveJKL_Project(benchmark::State& state) {
  TProjectWorld world;
  const std::string path = Project().Jkl("save.jkl");
  BuildProjectLevel(*Level, static_cast<int>(state.range(0)));
  Repeat(state, [&] { Level->SaveToJKL(path); });
  Report(state, path);
  fs::remove(path);
}

// What a load spends on its resources: the scripts of the placed COGs, looked up and read as the
// JKL reader does.
void BM_LoadJKL_ProjectResources(benchmark::State& state) {
  TProjectWorld world;
  BuildProjectLevel(*Level, 500);
  Repeat(state, [&] {
    TResourceOperation lookups;
    TCOGScripts scripts;
    for (const TCOG* cog : Level->Cogs)
      if (const TCOGFile* script = scripts.Get(cog->FileName))
        benchmark::DoNotOptimize(PlacedSymbols(*script).size());
  });
}

// What a save spends on its resources: the resource lists compiled before the JKL is written.
void BM_SaveJKL_ProjectResources(benchmark::State& state) {
  TProjectWorld world;
  BuildProjectLevel(*Level, 500);
  TJKLResourceLists lists;
  Repeat(state, [&] { CompileResourceLists(*Level, lists); });
  state.counters["cogs"] = lists.cogs.Count();
  state.counters["models"] = lists.models.Count();
  state.counters["materials"] = lists.materials.Count();
  state.counters["templates"] = lists.templates.Count();
}

// The lookups alone, without the reading: each name searched in one operation.
void Lookups(benchmark::State& state, const std::vector<std::string>& names) {
  Repeat(state, [&] {
    TResourceOperation lookups;
    for (const std::string& n : names)
      benchmark::DoNotOptimize(LocateGameFile(n));
  });
  state.counters["names"] = static_cast<double>(names.size());
}

// The names a load looks up: the scripts of the placed COGs.
void BM_LoadJKL_ProjectLookups(benchmark::State& state) {
  TProjectWorld world;
  BuildProjectLevel(*Level, 500);
  std::vector<std::string> names;
  for (const TCOG* cog : Level->Cogs)
    names.push_back(cog->FileName);
  Lookups(state, names);
}

// The names a save looks up: "items.dat", the scripts it names, and the scripts, puppets, sound
// classes, sprites, particles and models of the compiled lists.
void BM_SaveJKL_ProjectLookups(benchmark::State& state) {
  TProjectWorld world;
  BuildProjectLevel(*Level, 500);
  TJKLResourceLists lists;
  CompileResourceLists(*Level, lists);
  TITEMSDATFile items;
  items.Load("items.dat");
  std::vector<std::string> names = {"items.dat"};
  for (const TStringList* l : {&items.cogs, &lists.cogs, &lists.pups, &lists.sndclasses,
                               &lists.sprites, &lists.particles, &lists.models})
    for (const auto& e : *l)
      names.push_back(e.str);
  Lookups(state, names);
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (int n : {500, 5000, 10000})
    b->Arg(n);
  b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_LoadJKL_Project)->Apply(Sizes);
BENCHMARK(BM_SaveJKL_Project)->Apply(Sizes);
BENCHMARK(BM_LoadJKL_ProjectResources)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveJKL_ProjectResources)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadJKL_ProjectLookups)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveJKL_ProjectLookups)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace mox

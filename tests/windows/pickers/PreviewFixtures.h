#pragma once
// Fixtures of the resource picker's preview tests: a player and a model back-end that record
// what they are asked, and the resources of the synthetic game with real contents (pictures,
// colormaps, texts, sounds and a model).

#include "../../level/ImageFixtures.h"
#include "../../level/WavFixtures.h"
#include "PickerFixtures.h"
#include "level/formats/resources/Model3DO.h"
#include "level/formats/resources/WavSound.h"
#include "platform/QtText.h"
#include "platform/WavePlayer.h"
#include "preview/core/PreviewRender.h"
#include "windows/pickers/ResPicker.h"

#include <QListWidget>
#include <QTreeWidget>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace moxtest {

// A player that plays nothing and logs "Play <samples>" and "Stop".
class TRecordingPlayer : public mox::IWavePlayer {
public:
  explicit TRecordingPlayer(std::vector<std::string>& log) : log_(log) {}
  void Play(const mox::TWavSound& sound) override {
    log_.push_back("Play " + std::string(sound.Samples.begin(), sound.Samples.end()));
  }
  void Stop() override { log_.push_back("Stop"); }

private:
  std::vector<std::string>& log_;
};

// A model back-end that logs the calls of the model preview.
class TRecordingModelRender : public mox::TPreviewRender {
public:
  TRecordingModelRender(mox::IPreviewControl& c, std::vector<std::string>& log)
      : TPreviewRender(c), log_(log) {
    log_.push_back("Create " + std::to_string(c.ClientWidth()) + "x" +
                   std::to_string(c.ClientHeight()));
  }
  ~TRecordingModelRender() override { log_.push_back("Free"); }
  void Initialize() override { log_.push_back("Initialize"); }
  void ClearSectors() override {}
  void ClearThings() override { log_.push_back("ClearThings"); }
  void AddSector(mox::TJKSector*) override {}
  void DeleteSector(mox::TJKSector*) override {}
  void UpdateSector(mox::TJKSector*) override {}
  void AddThing(mox::TThing* t) override {
    std::ostringstream s;
    s << "AddThing YAW " << t->YAW << " meshes " << (t->a3DO ? t->a3DO->Meshes.Count() : -1);
    log_.push_back(s.str());
  }
  void DeleteThing(mox::TThing*) override {}
  void UpdateThing(mox::TThing*) override {}
  void SetViewPort(int, int, int, int) override {}
  void Redraw() override { log_.push_back("Redraw"); }
  void HandleActivate(bool) override {}
  void HandlePaint() override {}
  mox::TPreviewPick PickAt(int, int) override { return mox::ppNothing; }
  void SetGamma(double g) override {
    std::ostringstream s;
    s << "SetGamma " << g;
    log_.push_back(s.str());
  }
  void SetViewToThing(mox::TThing*) override { log_.push_back("SetViewToThing"); }
  void SetPCHYAW(double p, double y) override {
    std::ostringstream s;
    s << "SetPCHYAW " << p << " " << y;
    log_.push_back(s.str());
  }

private:
  std::vector<std::string>& log_;
};

// Selects the picker's group of that caption and clicks its name at row, as the user does.
inline void ClickGroupRow(mox::TResPicker& picker, const std::string& group, int row) {
  for (QTreeWidgetItemIterator it(picker.TVGroups); *it; ++it)
    if ((*it)->text(0) == mox::ToQString(group)) picker.TVGroups->setCurrentItem(*it);
  ClickRow(picker.ResList, picker.ResList->model()->index(row, 0));
}

// A text file of the tests' data folder.
inline std::string TestDataFile(const std::string& rel) {
  std::ifstream in(std::string(MOX_TEST_DATA) + "/" + rel, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The colormap with the tests' usual palette (entry i = (i, 255 - i, i / 2)), entry 5 set to
// (r, g, b).
inline std::string CmpWithEntry5(int r, int g, int b) {
  std::string cmp = MakeCmp([](int i) { return i; });
  cmp[64 + 15] = static_cast<char>(r);
  cmp[64 + 16] = static_cast<char>(g);
  cmp[64 + 17] = static_cast<char>(b);
  return cmp;
}

// The game and the project of TPickerWorld with real resources. In res2.gob: the colormaps
// dflt.cmp (entry 5 = (1, 2, 3)) and Sky.CMP (entry 5 = (4, 5, 6)), the material Wall.MAT
// (4 x 4 pixels of index 5), the damaged Broken.mat and the model Ky.3DO. In the project: the
// colormap Mine.cmp (entry 5 = (200, 10, 20)), the material Floor.mat (8 x 4 pixels of index 5),
// the 10,000-byte COG Lift.COG, the sounds Beep.WAV and Talk.wav (samples "beep" and "talk")
// and the model Crate.3DO (two meshes).
inline void MakePreviewGame(TPickerWorld& world) {
  Entries res2;
  for (const auto& [name, bytes] : TPickerWorld::MainResources()) {
    res2.emplace_back(name, name == "mat\\Wall.MAT" ? MakeTextureMat(4, 4, 1, 5)
                            : name == "3do\\Ky.3DO" ? TestDataFile("model3do/two_meshes.3do")
                            : name == "misc\\cmp\\dflt.cmp" ? CmpWithEntry5(1, 2, 3)
                            : name == "misc\\cmp\\Sky.CMP"  ? CmpWithEntry5(4, 5, 6)
                                                            : bytes);
  }
  res2.emplace_back("mat\\Broken.mat", "MAT broken");
  world.MakeGame(res2);
  world.MakeProject();
  world.Put("Proj/Misc/cmp/Mine.cmp", CmpWithEntry5(200, 10, 20));
  world.Put("Proj/Mat/Floor.mat", MakeTextureMat(8, 4, 1, 5));
  std::string cog(10000, 'c');
  for (size_t i = 0; i < cog.size(); i += 80)
    cog[i] = '\n';
  world.Put("Proj/cog/Lift.COG", cog);
  world.Put("Proj/SOUND/Beep.WAV", MakeWav("beep"));
  world.Put("Proj/voice/Talk.wav", MakeWav("talk"));
  world.Put("Proj/3DO/Crate.3DO", TestDataFile("model3do/two_meshes.3do"));
  mox::FreeContainerCache();
  mox::SetMotsMode(0);
  mox::ResetMessages();
}

} // namespace moxtest

// The resource picker's previews on the offscreen platform, over a synthetic game folder: what
// the user sees (or hears) after clicking a name, the model preview on a recording back-end, and
// the worker's stop when the picker closes.
#include "windows/pickers/ResPreviewer.h"

#include "../../level/MessageFixtures.h"
#include "PreviewFixtures.h"
#include "WithApp.h"
#include "level/model/Level.h"
#include "level/model/Templates.h"
#include "platform/GuiThreadQueue.h"
#include "platform/QtText.h"
#include "windows/pickers/ResPicker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace mox;
using moxtest::RecordedLines;
using moxtest::WhenShown;

namespace {

class ResPreviewerTest : public ::testing::Test, moxtest::TWithApp {
protected:
  void SetUp() override {
    moxtest::MakePreviewGame(world);
    InstallGuiThreadQueue();
    MakePreviewer({});
  }
  void TearDown() override {
    picker.SetPreview(nullptr);
    previewer.reset();
    RemoveGuiThreadQueue();
  }

  void MakePreviewer(TModelRendererFactory models) {
    picker.SetPreview(nullptr);
    previewer = std::make_unique<TResPreviewer>(std::make_unique<moxtest::TRecordingPlayer>(sound),
                                                std::move(models));
    picker.SetPreview(previewer.get());
  }
  // A model back-end that logs into `model`.
  TModelRendererFactory RecordingModels() {
    return [this](IPreviewControl& panel) {
      return std::make_unique<moxtest::TRecordingModelRender>(panel, model);
    };
  }

  // Selects the group of that caption and clicks its name at row.
  void ClickName(const std::string& group, int row) { moxtest::ClickGroupRow(picker, group, row); }
  // The preview's failures: Info lines in the Messages window, never a message box.
  static std::vector<std::string> ThreadLines() {
    std::vector<std::string> out;
    for (const std::string& line : RecordedLines("Info: "))
      if (line.rfind("Exception in thread: ", 0) == 0) out.push_back(line);
    return out;
  }
  // Lets the worker's results come in until the condition holds (at most five seconds).
  static bool Until(const std::function<bool()>& condition) {
    return QTest::qWaitFor(condition, 5000);
  }
  QRgb ShownPixel() const { return picker.BMPreview->pixmap().toImage().pixel(0, 0); }

  moxtest::TPickerWorld world;
  std::vector<std::string> sound;
  std::vector<std::string> model;
  TResPicker picker;
  std::unique_ptr<TResPreviewer> previewer;
};

TEST_F(ResPreviewerTest, AMaterialShowsWithTheLevelPaletteAndItsSize) {
  // The item editor's material pick offers the level's master colormap.
  Level->MasterCMP = "Mine.cmp";
  picker.SetCMP(Level->GetMasterCMP());
  bool shown = false, memoHidden = false;
  QString details;
  QRgb floor = 0, wall = 0, sky = 0;
  WhenShown(picker, [&] {
    ClickName("mat\\", 0);
    shown = Until([&] { return picker.BMPreview->isVisible(); });
    floor = ShownPixel();
    details = picker.LBDetails->text();
    memoHidden = !picker.Memo->isVisible();
    // A material of the game's container, in the same palette.
    ClickName("res2.gob>mat", 2);
    Until([&] { return picker.LBDetails->text() == "Width 4 height 4"; });
    wall = ShownPixel();
    // Another colormap chosen: the material is shown again in its palette.
    picker.CBCMPs->setCurrentIndex(picker.CBCMPs->findText("Sky.CMP"));
    Until([&] { return ShownPixel() != wall; });
    sky = ShownPixel();
    picker.reject();
  });
  picker.PickMAT("");
  EXPECT_TRUE(shown);
  EXPECT_EQ(details, "Width 8 height 4");
  EXPECT_TRUE(memoHidden);
  EXPECT_EQ(floor, qRgb(200, 10, 20));
  EXPECT_EQ(wall, qRgb(200, 10, 20));
  EXPECT_EQ(sky, qRgb(4, 5, 6));
  EXPECT_TRUE(RecordedMessages().boxes.empty());
}

TEST_F(ResPreviewerTest, ATextShowsItsFirst4000BytesAndAnUnknownNameClearsThePreview) {
  QString text;
  bool imageHidden = false, detailsHidden = false, cleared = false;
  WhenShown(picker, [&] {
    ClickName("cog\\", 0);
    Until([&] { return picker.Memo->isVisible(); });
    text = picker.Memo->toPlainText();
    imageHidden = !picker.BMPreview->isVisible();
    detailsHidden = !picker.LBDetails->isVisible();
    // A key file has no preview.
    previewer->Preview("Open.key");
    cleared = Until([&] { return !picker.Memo->isVisible(); });
    picker.reject();
  });
  picker.PickCOG("");
  std::string expected(4000, 'c');
  for (size_t i = 0; i < expected.size(); i += 80)
    expected[i] = '\n';
  EXPECT_EQ(FromQString(text), expected);
  EXPECT_TRUE(imageHidden);
  EXPECT_TRUE(detailsHidden);
  EXPECT_TRUE(cleared);
}

TEST_F(ResPreviewerTest, ASoundGoesToThePlayerStoppingTheOneBeforeAndStopsWithThePicker) {
  WhenShown(picker, [&] {
    ClickName("sound\\", 0);
    Until([&] { return !sound.empty() && sound.back() == "Play beep"; });
    ClickName("voice\\", 0);
    Until([&] { return !sound.empty() && sound.back() == "Play talk"; });
    picker.reject();
  });
  picker.PickWav("");
  EXPECT_EQ(sound, (std::vector<std::string>{"Stop", "Play beep", "Stop", "Play talk", "Stop"}));
  // The stopped worker ends by itself and is joined; nothing waited for it.
  EXPECT_FALSE(previewer->Running());
  EXPECT_TRUE(Until([&] { return previewer->StoppingThreads() == 0; }));
}

TEST_F(ResPreviewerTest, FailuresAreLinesInTheMessagesAndOnlyTheLatestRequestIsShown) {
  bool errorShown = false, cleared = false;
  QString refused;
  bool neverShownStale = true;
  WhenShown(picker, [&] {
    // A damaged material: the error, and its message in the picture's place.
    ClickName("res2.gob>mat", 0);
    errorShown = Until([&] { return !ThreadLines().empty(); });
    refused = picker.LBDetails->text();
    // A name found nowhere: the search's warning, the error, and the preview cleared.
    previewer->Preview("Floor.mat");
    Until([&] { return picker.BMPreview->isVisible(); });
    previewer->Preview("gone.mat");
    cleared = Until([&] { return !picker.BMPreview->isVisible(); });
    Until([&] { return ThreadLines().size() == 2; });
    // Two requests in a row: the picture of the first never shows, the text of the second does.
    previewer->Preview("Floor.mat");
    previewer->Preview("Lift.COG");
    Until([&] {
      neverShownStale = neverShownStale && !picker.BMPreview->isVisible();
      return picker.Memo->isVisible();
    });
    picker.reject();
  });
  picker.PickMAT("");
  EXPECT_TRUE(errorShown);
  EXPECT_EQ(refused, "Damaged MAT file");
  EXPECT_TRUE(cleared);
  EXPECT_TRUE(neverShownStale);
  EXPECT_EQ(ThreadLines(),
            (std::vector<std::string>{"Exception in thread: Damaged MAT file",
                                      "Exception in thread: Can't find file anywhere: gone.mat"}));
  EXPECT_EQ(RecordedLines("Warning: "),
            std::vector<std::string>{"Can't find file anywhere: gone.mat"});
  EXPECT_TRUE(RecordedMessages().boxes.empty());
}

TEST_F(ResPreviewerTest, APictureOrModelThatIsRefusedTakesThePlaceOfTheOneShown) {
  std::string deep = moxtest::MakeTextureMat(8, 4, 1, 5);
  moxtest::SetU32(deep, 24, 16);
  world.Put("Proj/Mat/Deep.mat", deep);
  const std::string model3do = moxtest::TestDataFile("model3do/two_meshes.3do");
  world.Put("Proj/3DO/Cut.3DO", model3do.substr(0, model3do.size() / 3));
  const std::string deepError =
      "Unsupported MAT file: 16 bits per pixel (only 8-bit materials can be read)";
  bool floorShown = false, refusedShown = false;
  WhenShown(picker, [&] {
    previewer->Preview("Floor.mat");
    floorShown = Until([&] { return picker.BMPreview->isVisible(); });
    // The 16-bit material: its message where the picture was, and the error.
    previewer->Preview("Deep.mat");
    refusedShown = Until([&] {
      return !picker.BMPreview->isVisible() && picker.LBDetails->text() == ToQString(deepError);
    });
    Until([&] { return !ThreadLines().empty(); });
    picker.reject();
  });
  picker.PickMAT("");
  EXPECT_TRUE(floorShown);
  EXPECT_TRUE(refusedShown);
  EXPECT_EQ(ThreadLines(), std::vector<std::string>{"Exception in thread: " + deepError});
  EXPECT_TRUE(RecordedMessages().boxes.empty());

  // A model cut short: reported, and the panel is left with nothing in it.
  ResetMessages();
  MakePreviewer(RecordingModels());
  std::vector<std::string> afterCut;
  WhenShown(picker, [&] {
    picker.CB3DOPrev->click();
    ClickName("3do\\", 0);
    Until([&] { return !model.empty() && model.back() == "Redraw"; });
    model.clear();
    previewer->Preview("Cut.3DO");
    Until([&] { return !ThreadLines().empty(); });
    afterCut = model;
    picker.reject();
  });
  picker.Pick3DO("");
  EXPECT_EQ(afterCut, (std::vector<std::string>{"ClearThings", "Redraw"}));
  EXPECT_EQ(ThreadLines(),
            std::vector<std::string>{"Exception in thread: Damaged 3DO file: Cut.3DO"});
  EXPECT_EQ(RecordedLines("Warning: "), std::vector<std::string>{"Damaged 3DO file: Cut.3DO"});
  EXPECT_TRUE(RecordedMessages().boxes.empty());
}

TEST_F(ResPreviewerTest, AModelShowsOnlyWithTheCheckBoxTurnedToTheLastAngles) {
  MakePreviewer(RecordingModels());
  std::vector<std::string> unchecked, checked, turned, next;
  WhenShown(picker, [&] {
    ClickName("3do\\", 0);
    QTest::qWait(50);
    unchecked = model;
    // Checking the box previews the current name at once.
    picker.CB3DOPrev->click();
    Until([&] { return !model.empty() && model.back() == "Redraw"; });
    checked = model;
    model.clear();
    picker.SBYAW->setValue(90);
    picker.SBPCH->setValue(30);
    turned = model;
    model.clear();
    // The next model keeps the angles.
    ClickName("res2.gob>3do", 0);
    Until([&] { return !model.empty() && model.back() == "Redraw"; });
    next = model;
    picker.BNOK->click();
  });
  EXPECT_EQ(picker.Pick3DO(""), "Ky.3DO");
  EXPECT_EQ(unchecked, (std::vector<std::string>{"Create 180x180", "Initialize"}));
  const std::vector<std::string> show = {
      "SetGamma 1", "ClearThings", "AddThing YAW 180 meshes 2", "SetViewToThing", "SetPCHYAW 0 0",
      "Redraw",     "Redraw"};
  std::vector<std::string> created = {"Create 180x180", "Initialize"};
  created.insert(created.end(), show.begin(), show.end());
  EXPECT_EQ(checked, created);
  EXPECT_EQ(turned,
            (std::vector<std::string>{"SetPCHYAW 0 90", "Redraw", "SetPCHYAW 30 90", "Redraw"}));
  std::vector<std::string> again = show;
  again[4] = "SetPCHYAW 30 90";
  EXPECT_EQ(next, again);
  // The pick's end frees the back-end and keeps the angles for the next pick.
  EXPECT_EQ(model.back(), "Free");
  EXPECT_FALSE(previewer->Models().Enabled);
  EXPECT_EQ(previewer->Models().PreviewYaw, 90);
  EXPECT_EQ(previewer->Models().Model(), nullptr);
}

TEST_F(ResPreviewerTest, AModelThatCannotBeReadIsReportedAndAMissingBackEndLeavesThePick) {
  MakePreviewer(RecordingModels());
  TemplateLib->AddFromString("crate none model3d=gone.3do");
  WhenShown(picker, [&] {
    picker.CB3DOPrev->click();
    ClickName("Templates", 0);
    Until([&] { return !ThreadLines().empty(); });
    picker.reject();
  });
  picker.PickTemplate("");
  EXPECT_EQ(ThreadLines(),
            std::vector<std::string>{"Exception in thread: Can't find file anywhere: gone.3do"});
  EXPECT_TRUE(RecordedMessages().boxes.empty());

  // Without a 3D back-end the pick opens without the model preview.
  ResetMessages();
  MakePreviewer([](IPreviewControl&) -> std::unique_ptr<TPreviewRender> {
    throw EMoxError("No OpenGL context");
  });
  bool panel = true;
  WhenShown(picker, [&] {
    panel = picker.Panel3D->isVisible() || picker.CB3DOPrev->isVisible();
    ClickName("3do\\", 0);
    picker.BNOK->click();
  });
  EXPECT_EQ(picker.Pick3DO(""), "Crate.3DO");
  EXPECT_FALSE(panel);
  EXPECT_EQ(RecordedLines("Warning: "),
            std::vector<std::string>{"No model preview: No OpenGL context"});
}

} // namespace

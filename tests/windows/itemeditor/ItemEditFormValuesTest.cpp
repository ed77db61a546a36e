// Hostile values typed into the real item editor window (offscreen), row by row: each is either
// refused, its cell put back, the level untouched and the fault named once in a Warning, or kept
// in the level through the JKL and the project file and a reopen of each. Every name row takes
// every word the files give a meaning, in each case, and a few random names, with the shipped
// templates (and one of each name) in the library. And the value buttons and Paste, which refuse
// what a thing's line in the JKL cannot hold.

#include "../../level/FormatWordTexts.h"
#include "ItemEditFixture.h"
#include "LevelRoundTrip.h"
#include "QtApp.h"

#include "level/formats/level/WriteGuards.h"
#include "platform/QtText.h"
#include "windows/common/FieldGrid.h"
#include "windows/itemeditor/ItemEditForm.h"

#include <QApplication>
#include <QClipboard>
#include <QInputDialog>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace mox::test {
namespace {

using P = TItemPage;

// The value a row sets, read from the level as text.
using TRead = std::function<std::string(TJKLevel&)>;

struct TTypedCase {
  const char* name;
  P page;
  const char* label;
  QString text;
  // The end of the Warning of a refusal; none: the value is kept.
  const char* fault;
  TRead read;
  // The JKL holds the value (it holds no layer names, texture scales or lights).
  bool jkl = true;
  // A MOTS level (whose files keep the lights' colours).
  bool mots = false;
};

std::ostream& operator<<(std::ostream& os, const TTypedCase& c) {
  return os << c.name;
}

TRead SectorText(std::string TJKSector::*field) {
  return [field](TJKLevel& l) { return l.sectors.GetItem(0)->*field; };
}
TRead SectorNumber(double TJKSector::*field) {
  return [field](TJKLevel& l) { return FloatToStr6(l.sectors.GetItem(0)->*field); };
}
const TRead kMaterial = [](TJKLevel& l) {
  return l.sectors.GetItem(0)->surfaces.GetItem(5)->Material;
};
const TRead kUScale = [](TJKLevel& l) {
  return FloatToStr6(l.sectors.GetItem(0)->surfaces.GetItem(5)->UScale);
};
const TRead kTemplate = [](TJKLevel& l) { return l.Things.GetItem(0)->Template; };
const TRead kThingX = [](TJKLevel& l) { return FloatToStr6(l.Things.GetItem(0)->X); };
const TRead kThingFlags = [](TJKLevel& l) {
  const TThing* t = l.Things.GetItem(0);
  const int i = t->vals.IndexOfName("thingflags");
  return i < 0 ? std::string("(none)") : t->vals.GetItem(i)->AsString();
};
const TRead kFrames = [](TJKLevel& l) {
  std::string s;
  for (const TTplValue* v : l.Things.GetItem(0)->vals)
    s += v->AsString() + " ";
  return s;
};
const TRead kSectorLayer = [](TJKLevel& l) { return l.GetLayerName(l.sectors.GetItem(0)->Layer); };
const TRead kThingLayer = [](TJKLevel& l) { return l.GetLayerName(l.Things.GetItem(0)->layer); };
// The largest x of sector 0's vertices (the JKL orders a sector's vertices its own way).
const TRead kLargestX = [](TJKLevel& l) {
  double x = -1e9;
  for (const TJKVertex* v : l.sectors.GetItem(0)->vertices)
    x = std::max(x, v->x);
  return FloatToStr6(x);
};
const TRead kLightColour = [](TJKLevel& l) {
  const TMoxLight* t = l.Lights.GetItem(0);
  return FloatToStr6(t->R) + " " + FloatToStr6(t->G) + " " + FloatToStr6(t->B) + " " +
         FloatToStr6(t->RGBIntensity);
};

QString Repeat(char c, int n) {
  return QString(n, QChar(c));
}

constexpr char kEmpty[] = "is empty";
constexpr char kHash[] = "holds a '#', which starts a comment in the level's files";
constexpr char kDash[] = "is \"-\", which the project file reads as no name";
constexpr char kBlank[] = "holds a blank";
constexpr char kLatin1[] = "holds a character outside Latin-1, which the level's files cannot hold";
constexpr char kNotFinite[] = "is not a finite number";
constexpr char kTooLarge[] = "is too large for the level's files";
constexpr char kName99[] = "is longer than 98 characters";
constexpr char kSound32[] = "is longer than 31 characters, the most the game reads";
constexpr char kValue128[] = "is longer than 127 characters";
const QString kLargest = "1.7976931348623157e308";

const TTypedCase kCases[] = {
    // A sector's colormap: a word of at most 98 characters, never empty.
    {"ColormapEmpty", P::Sector, "+COLORMAP", "", kEmpty, SectorText(&TJKSector::ColorMap)},
    {"ColormapHash", P::Sector, "+COLORMAP", "dark#.cmp", kHash, SectorText(&TJKSector::ColorMap)},
    {"ColormapDash", P::Sector, "+COLORMAP", "-", kDash, SectorText(&TJKSector::ColorMap)},
    {"ColormapBlank", P::Sector, "+COLORMAP", "a b.cmp", kBlank, SectorText(&TJKSector::ColorMap)},
    {"ColormapLatin1", P::Sector, "+COLORMAP", kE + "t" + kE + ".cmp", nullptr,
     SectorText(&TJKSector::ColorMap)},
    {"ColormapOutsideLatin1", P::Sector, "+COLORMAP", kEuro + ".cmp", kLatin1,
     SectorText(&TJKSector::ColorMap)},
    {"ColormapLongest", P::Sector, "+COLORMAP", Repeat('c', 98), nullptr,
     SectorText(&TJKSector::ColorMap)},
    {"ColormapTooLong", P::Sector, "+COLORMAP", Repeat('c', 99), kName99,
     SectorText(&TJKSector::ColorMap)},
    // A sector's sound: may be empty; the game takes 31 characters.
    {"SoundEmpty", P::Sector, "+SOUND", "", nullptr, SectorText(&TJKSector::Sound)},
    {"SoundHash", P::Sector, "+SOUND", "drip#2.wav", kHash, SectorText(&TJKSector::Sound)},
    {"SoundDash", P::Sector, "+SOUND", "-", kDash, SectorText(&TJKSector::Sound)},
    {"SoundLongest", P::Sector, "+SOUND", Repeat('s', 27) + ".wav", nullptr,
     SectorText(&TJKSector::Sound)},
    {"SoundOneTooLong", P::Sector, "+SOUND", Repeat('s', 28) + ".wav", kSound32,
     SectorText(&TJKSector::Sound)},
    {"SoundOfANameLength", P::Sector, "+SOUND", Repeat('s', 98), kSound32,
     SectorText(&TJKSector::Sound)},
    {"SoundOutsideLatin1", P::Sector, "+SOUND", kEuro, kLatin1, SectorText(&TJKSector::Sound)},
    // A sector's numbers must read back from their written text.
    {"ExtraLightNaN", P::Sector, "EXTRA LIGHT", "nan", kNotFinite,
     SectorNumber(&TJKSector::ExtraLight)},
    {"ExtraLightInf", P::Sector, "EXTRA LIGHT", "inf", kNotFinite,
     SectorNumber(&TJKSector::ExtraLight)},
    {"ExtraLightMinusInf", P::Sector, "EXTRA LIGHT", "-inf", kNotFinite,
     SectorNumber(&TJKSector::ExtraLight)},
    {"ExtraLightLargest", P::Sector, "EXTRA LIGHT", kLargest, kTooLarge,
     SectorNumber(&TJKSector::ExtraLight)},
    // The game reads its numbers as singles.
    {"ExtraLightHuge", P::Sector, "EXTRA LIGHT", "1e300", kTooLarge,
     SectorNumber(&TJKSector::ExtraLight)},
    {"ExtraLightLargestSingle", P::Sector, "EXTRA LIGHT", "3.40282326356119e38", nullptr,
     SectorNumber(&TJKSector::ExtraLight)},
    {"ExtraLightTiny", P::Sector, "EXTRA LIGHT", "1e-300", nullptr,
     SectorNumber(&TJKSector::ExtraLight)},
    // A layer's name is a line of its own in the project file (the JKL has no layers).
    {"SectorLayerHashDashBlank", P::Sector, "+LAYER", "#- a", nullptr, kSectorLayer, false},
    {"SectorLayerLongest", P::Sector, "+LAYER", Repeat('L', 98), nullptr, kSectorLayer, false},
    {"SectorLayerTooLong", P::Sector, "+LAYER", Repeat('L', 99), kName99, kSectorLayer, false},
    {"SectorLayerOutsideLatin1", P::Sector, "+LAYER", kEuro, kLatin1, kSectorLayer, false},
    // A surface's material: may be empty.
    {"MaterialEmpty", P::Surface, "+MATERIAL", "", nullptr, kMaterial},
    {"MaterialHash", P::Surface, "+MATERIAL", "#wall.mat", kHash, kMaterial},
    {"MaterialDash", P::Surface, "+MATERIAL", "-", kDash, kMaterial},
    {"MaterialLatin1", P::Surface, "+MATERIAL", kE + ".mat", nullptr, kMaterial},
    {"MaterialOutsideLatin1", P::Surface, "+MATERIAL", "a" + kEuro + ".mat", kLatin1, kMaterial},
    {"MaterialTooLong", P::Surface, "+MATERIAL", Repeat('m', 99), kName99, kMaterial},
    // Texture scales are singles.
    {"UScaleHuge", P::Surface, "U scale", "1e300", kTooLarge, kUScale},
    {"UScaleNaN", P::Surface, "U scale", "nan", kNotFinite, kUScale},
    {"UScaleLarge", P::Surface, "U scale", "1e30", nullptr, kUScale, false},
    // A thing's template: a word, never empty.
    {"TemplateEmpty", P::Thing, "+NAME", "", kEmpty, kTemplate},
    {"TemplateHash", P::Thing, "+NAME", "cr#ate", kHash, kTemplate},
    {"TemplateDash", P::Thing, "+NAME", "-", nullptr, kTemplate},
    {"TemplateBlank", P::Thing, "+NAME", "cr ate", kBlank, kTemplate},
    {"TemplateLatin1", P::Thing, "+NAME", "caf" + kE, nullptr, kTemplate},
    {"TemplateOutsideLatin1", P::Thing, "+NAME", kEuro, kLatin1, kTemplate},
    {"TemplateLongest", P::Thing, "+NAME", Repeat('t', 98), nullptr, kTemplate},
    {"TemplateTooLong", P::Thing, "+NAME", Repeat('t', 99), kName99, kTemplate},
    // A thing's position.
    {"ThingXNaN", P::Thing, "X", "nan", kNotFinite, kThingX},
    {"ThingXInf", P::Thing, "X", "inf", kNotFinite, kThingX},
    {"ThingXMinusInf", P::Thing, "X", "-inf", kNotFinite, kThingX},
    {"ThingXLargest", P::Thing, "X", kLargest, kTooLarge, kThingX},
    {"ThingXNegativeLargest", P::Thing, "X", "-" + kLargest, kTooLarge, kThingX},
    {"ThingXHuge", P::Thing, "X", "1e300", kTooLarge, kThingX},
    {"ThingXLarge", P::Thing, "X", "1e38", nullptr, kThingX},
    {"ThingXTiny", P::Thing, "X", "1e-300", nullptr, kThingX},
    // A thing's value: a word of at most 127 characters, never empty.
    {"ValueEmpty", P::Thing, "thingflags", "", kEmpty, kThingFlags},
    {"ValueHash", P::Thing, "thingflags", "0x4#", kHash, kThingFlags},
    {"ValueDash", P::Thing, "thingflags", "-", nullptr, kThingFlags},
    {"ValueBlank", P::Thing, "thingflags", "0x4 0x1", kBlank, kThingFlags},
    {"ValueOutsideLatin1", P::Thing, "thingflags", kEuro, kLatin1, kThingFlags},
    {"ValueLongest", P::Thing, "thingflags", Repeat('1', 127), nullptr, kThingFlags},
    {"ValueTooLong", P::Thing, "thingflags", Repeat('1', 128), kValue128, kThingFlags},
    {"ThingLayerOutsideLatin1", P::Thing, "+LAYER", kEuro, kLatin1, kThingLayer, false},
    // A vertex beyond the numbers the game holds.
    {"VertexHuge", P::Vertex, "X", "1e300", kTooLarge, kLargestX},
    {"VertexLargest", P::Vertex, "X", kLargest, kTooLarge, kLargestX},
    {"VertexNaN", P::Vertex, "X", "nan", kNotFinite, kLargestX},
    {"VertexFar", P::Vertex, "X", "1e6", nullptr, kLargestX},
    // A frame's numbers.
    {"FrameXLargest", P::Frame, "X", kLargest, kTooLarge, kFrames},
    {"FrameXInf", P::Frame, "X", "-inf", kNotFinite, kFrames},
    {"FrameXHuge", P::Frame, "X", "1e18", nullptr, kFrames},
    // A light's colour is kept as singles (the project file holds lights).
    {"LightColourHuge", P::Light, "+RGB", "1e300 0 0", kTooLarge, kLightColour, false, true},
    {"LightColourIntensityHuge", P::Light, "RGBIntensity", "-1e300", kTooLarge, kLightColour, false,
     true},
    {"LightColour", P::Light, "+RGB", "1 .5 0", nullptr, kLightColour, false, true},
    // A frame is up to six numbers in (x/y/z:pitch/yaw/roll), as its reader reads it: the last
    // ones may be left out.
    {"FrameValueWord", P::Thing, "frame", "(a/b/c:0/0/0)",
     "is not a frame of up to six numbers, (x/y/z:pitch/yaw/roll)", kFrames},
    {"FrameValueFiveNumbers", P::Thing, "frame", "(1/2/3:0/90)", nullptr, kFrames},
    {"FrameValueCommas", P::Thing, "frame", "(1,2,3:0,0,0)",
     "is not a frame of up to six numbers, (x/y/z:pitch/yaw/roll)", kFrames},
    {"FrameValue", P::Thing, "frame", "(1.5/-2/3e2:0/90/0)", nullptr, kFrames},
};

// The words the files give a meaning, refused in the rows where a reader would take them so: a
// template or a sound stands first on a line of a JKL list, where "end" ends it and a word
// beginning "SECTION:" starts a section; the JKL's lists take a template or material "none" for
// no name; the project file reads a "-" as no name.
const char* WordFault(const std::string& label, const std::string& text) {
  const std::string up = [&] {
    std::string u = text;
    for (char& c : u)
      c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return u;
  }();
  const bool listed = label == "+NAME" || label == "+SOUND";
  if (listed && up == "END") return "is the word \"end\", which ends a list in the JKL";
  if (listed && up.starts_with("SECTION:"))
    return "begins with \"SECTION:\", which starts a section of the JKL";
  if ((label == "+NAME" || label == "+MATERIAL") && up == "NONE")
    return "is the word \"none\", which the JKL's lists take as no name";
  if ((label == "+SOUND" || label == "+MATERIAL" || label == "+COLORMAP") && text == "-")
    return kDash;
  return nullptr;
}

std::vector<TTypedCase> WordCases() {
  static std::deque<std::string> names;
  const struct {
    const char* id;
    P page;
    const char* label;
    TRead read;
    bool jkl;
  } rows[] = {
      {"Template", P::Thing, "+NAME", kTemplate, true},
      {"Sound", P::Sector, "+SOUND", SectorText(&TJKSector::Sound), true},
      {"Material", P::Surface, "+MATERIAL", kMaterial, true},
      {"Colormap", P::Sector, "+COLORMAP", SectorText(&TJKSector::ColorMap), true},
      {"SectorLayer", P::Sector, "+LAYER", kSectorLayer, false},
      {"Value", P::Thing, "thingflags", kThingFlags, true},
  };
  std::vector<std::string> texts = moxtest::FormatWordTexts();
  const std::set<std::string> words(texts.begin(), texts.end());
  for (const std::string& t : moxtest::RandomNames(4, 69))
    if (!words.count(t)) texts.push_back(t);
  std::vector<TTypedCase> cases;
  for (const auto& r : rows) {
    for (size_t i = 0; i < texts.size(); ++i) {
      std::string id = std::string(r.id) + "_";
      for (const char c : texts[i])
        id += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      names.push_back(id + "_" + std::to_string(i));
      cases.push_back({names.back().c_str(), r.page, r.label, QString::fromStdString(texts[i]),
                       WordFault(r.label, texts[i]), r.read, r.jkl});
    }
  }
  return cases;
}

class ItemEditFormValuesTest : public ::testing::TestWithParam<TTypedCase> {
protected:
  void SetUp() override {
    TestApp();
    test::ResetLevelGlobals();
    ResetTemplateLib();
    // The shipped templates, and one of each name the word cases type, as a project's template
    // file may hold them.
    ASSERT_TRUE(TemplateLib->LoadFromFile(
        (std::filesystem::path(MOX_TEST_DATA).parent_path().parent_path() / "MoxData" /
         "master.tpl")
            .string()));
    for (const std::string& t : moxtest::FormatWordTexts())
      TemplateLib->AddFromString(t + " none type=cog");
    ClearUndoBuffer();
    savedUndo_ = UndoEnabled;
    UndoEnabled = true;
    InstallUndoHook();
    IsMOTS = 1; // the light page shows its colour rows
    main = std::make_unique<TMoxMain>(mainView);
    form = std::make_unique<TItemEditForm>(*main);
    selection = std::make_unique<TForwardingSelectionView>(form->Logic());
    main->InstallSelectionModel(selection.get());
    BuildItemEditLevel(*Level);
    main->Changed = false;
  }
  void TearDown() override {
    form.reset();
    main.reset();
    selection.reset();
    ClearUndoBuffer();
    UninstallUndoHook();
    UndoEnabled = savedUndo_;
    IsMOTS = 0;
    ResetTemplateLib();
    test::ReleaseLevelGlobals();
  }
  // The page's item made the main window's current item, in its mode, and shown: sector 0, its
  // surface 5 or its first vertex, thing 0, light 0 or thing 0's first frame (value 1). So the
  // window shows the same item again when it is activated.
  void Load(P page) {
    main->CurSC = 0;
    main->CurSF = 5;
    main->CurVX = 0;
    main->CurTH = 0;
    main->CurLT = 0;
    main->CurFR = 1;
    static const std::pair<P, int> modes[] = {{P::Sector, mmSector}, {P::Surface, mmSurface},
                                              {P::Vertex, mmVertex}, {P::Thing, mmThing},
                                              {P::Light, mmLight},   {P::Frame, mmFrame}};
    for (const auto& [p, mode] : modes)
      if (p == page) main->MapMode = mode;
    main->UpdateItemEditor();
    QCoreApplication::processEvents();
  }
  int Row(const std::string& label) const {
    for (int r = 0; r < form->SGFields->rowCount(); ++r)
      if (form->SGFields->Cell(0, r) == label) return r;
    return -1;
  }

  moxtest::TempDir dir;
  TFakeMainView mainView;
  std::unique_ptr<TMoxMain> main;
  std::unique_ptr<TItemEditForm> form;
  std::unique_ptr<TForwardingSelectionView> selection;

private:
  bool savedUndo_ = true;
};

TEST_P(ItemEditFormValuesTest, IsRefusedWithItsFaultOrKeptThroughBothFiles) {
  const TTypedCase& c = GetParam();
  Level->MotsFormat = c.mots;
  Load(c.page);
  ASSERT_EQ(form->Logic().Page(), c.page);
  const int row = Row(c.label);
  ASSERT_GE(row, 0) << c.label;
  const std::string old = form->SGFields->Cell(1, row);
  const std::string oldValue = c.read(*Level);
  const std::string before = DumpLevel(*Level);
  const size_t lines = RecordedMessages().lines.size();

  TypeIntoGrid(*form->SGFields, row, c.text);

  const std::vector<std::string> said(RecordedMessages().lines.begin() + lines,
                                      RecordedMessages().lines.end());
  if (c.fault) {
    EXPECT_EQ(form->SGFields->Cell(1, row), old);
    EXPECT_EQ(DumpLevel(*Level), before) << "a refused value changed the level";
    ASSERT_EQ(said.size(), 1u) << "the refusal is told once";
    EXPECT_TRUE(said[0].starts_with("Warning: Not a valid ")) << said[0];
    EXPECT_TRUE(said[0].ends_with(c.fault)) << said[0];
    return;
  }
  EXPECT_TRUE(said.empty()) << said.front();
  EXPECT_EQ(form->SGFields->Cell(1, row), FromQString(c.text));
  const std::string kept = c.read(*Level);
  EXPECT_NE(kept, oldValue);
  SaveAndReopenBoth(dir, [&](bool fromJkl) {
    if (fromJkl && !c.jkl) return;
    // The JKL reader upper-cases what it reads.
    EXPECT_TRUE(SameText(c.read(*Level), kept)) << c.read(*Level) << " is not " << kept;
  });
}

INSTANTIATE_TEST_SUITE_P(Values, ItemEditFormValuesTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<TTypedCase>& info) {
                           return std::string(info.param.name);
                         });
INSTANTIATE_TEST_SUITE_P(Words, ItemEditFormValuesTest, ::testing::ValuesIn(WordCases()),
                         [](const ::testing::TestParamInfo<TTypedCase>& info) {
                           return std::string(info.param.name);
                         });

// A comma typed into a decimal row is its point ("1,5" is 1.5 in the level and in both files),
// as a decimal-comma keyboard types it; a row of another kind gets it as typed.
class ItemEditFormDecimalsTest : public ItemEditFormValuesTest {};

TEST_F(ItemEditFormDecimalsTest, ACommaTypedIntoADecimalRowIsItsPoint) {
  const struct {
    P page;
    const char* label;
    TRead read;
  } rows[] = {
      {P::Sector, "EXTRA LIGHT", SectorNumber(&TJKSector::ExtraLight)},
      {P::Surface, "U scale", kUScale},
      {P::Thing, "X", kThingX},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.label);
    Load(r.page);
    const int row = Row(r.label);
    ASSERT_GE(row, 0);
    TypeIntoGrid(*form->SGFields, row, "1,5");
    EXPECT_EQ(form->SGFields->Cell(1, row), "1.5");
    EXPECT_EQ(r.read(*Level), "1.5");
  }
  SaveAndReopenBoth(dir, [&](bool fromJkl) {
    EXPECT_EQ(SectorNumber(&TJKSector::ExtraLight)(*Level), "1.5");
    EXPECT_EQ(kThingX(*Level), "1.5");
    // The JKL holds no texture scales.
    if (!fromJkl) {
      EXPECT_EQ(kUScale(*Level), "1.5");
    }
  });
  // A colormap is a name: its comma stays.
  Load(P::Sector);
  TypeIntoGrid(*form->SGFields, Row("+COLORMAP"), "a,b.cmp");
  EXPECT_EQ(Level->sectors.GetItem(0)->ColorMap, "a,b.cmp");
}

// ---- The value buttons and Paste ----

class ItemEditFormButtonsTest : public ItemEditFormValuesTest {
protected:
  // Answers the next input box with the text (typed as a user types it).
  void AnswerInputBox(const QString& text) {
    QTimer::singleShot(0, [text] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QInputDialog*>(w); box && box->isVisible()) {
          auto* edit = box->findChild<QLineEdit*>();
          ASSERT_NE(edit, nullptr);
          edit->selectAll();
          QTest::keyClick(edit, Qt::Key_Delete);
          TypeText(edit, text);
          box->accept();
          return;
        }
      ADD_FAILURE() << "no input box";
    });
  }
};

// A thing's values are fields of its line in the JKL, which the game reads up to 128 fields
// (256 in MOTS) and 1022 characters. A value added beyond that is refused for every thing of the
// selection, with one Warning, even when the thing shown has room; up to it, the values go into
// both files and back.
TEST_F(ItemEditFormButtonsTest, AddValueRefusesAValueBeyondTheLineOfTheJkl) {
  const struct {
    bool mots;
    const char* fill; // the values the thing holds already, as name=text
    const char* fault;
  } cases[] = {
      {false, "a=1", "holds 129 fields, more than the 128 the game reads"},
      {true, "light=0.5", "characters, more than the 1022 the game reads"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fill);
    Level->MotsFormat = c.mots;
    Load(P::Thing);
    // Thing 1 is shown and current; thing 0, selected, is nearly full.
    main->CurTH = 1;
    main->THSel.Clear();
    main->THSel.AddTH(0);
    main->UpdateItemEditor();
    TThing* full = Level->Things.GetItem(0);
    TThing* shown = Level->Things.GetItem(1);
    const std::string fill = c.fill;
    const std::string name = fill.substr(0, fill.find('=')), text = fill.substr(fill.find('=') + 1);
    const auto fits = [&](int more) {
      TThing trial;
      trial.Assign(*full);
      trial.AddValue(name, text);
      for (int k = 0; k < more; ++k)
        trial.AddValue("a", "");
      return JklLineFault(JklThingLine(trial, 0, full->Sec->num, c.mots), c.mots).empty();
    };
    while (fits(2))
      full->AddValue(name, text);
    const int shownCount = shown->vals.Count();
    int added = 0;
    std::string refusal;
    for (; added < 20 && refusal.empty(); ++added) {
      const size_t lines = RecordedMessages().lines.size();
      const std::string before = DumpLevel(*Level);
      AnswerInputBox("a");
      QTest::mouseClick(form->BNAdd, Qt::LeftButton);
      if (RecordedMessages().lines.size() == lines) continue;
      ASSERT_EQ(RecordedMessages().lines.size(), lines + 1);
      refusal = RecordedMessages().lines.back();
      EXPECT_EQ(DumpLevel(*Level), before) << "a refused value changed the level";
    }
    EXPECT_GE(added, 3) << "values that fit were refused";
    EXPECT_TRUE(refusal.starts_with(
        "Warning: Can't add the value: the line of thing 0 in the JKL would be unreadable: it "))
        << refusal;
    EXPECT_TRUE(refusal.ends_with(c.fault)) << refusal;
    // The shown thing took exactly the values its selected neighbour took.
    EXPECT_EQ(shown->vals.Count(), shownCount + added - 1);
    const int count = full->vals.Count();
    SaveAndReopenBoth(dir, [&](bool) {
      ASSERT_GE(Level->Things.Count(), 2);
      EXPECT_EQ(Level->Things.GetItem(0)->vals.Count(), count);
      EXPECT_TRUE(SameText(Level->Things.GetItem(0)->vals.Last()->Name, "a"));
    });
  }
}

// A value's name typed into the input box is a name of the level's files: '#', '=', a blank, a
// character outside Latin-1 and an empty name are refused with a Warning, é is kept.
TEST_F(ItemEditFormButtonsTest, AddValueRefusesANameTheFilesCannotHold) {
  Load(P::Thing);
  const struct {
    QString name;
    const char* fault;
  } cases[] = {
      {"light#2", kHash},       {"a=b", "holds a '=', which ends the name in the level's files"},
      {"a b", kBlank},          {"", kEmpty},
      {"caf" + kEuro, kLatin1}, {Repeat('n', 99), kName99},
  };
  TThing* t = Level->Things.GetItem(0);
  const int count = t->vals.Count();
  for (const auto& c : cases) {
    SCOPED_TRACE(FromQString(c.name));
    const size_t lines = RecordedMessages().lines.size();
    AnswerInputBox(c.name);
    QTest::mouseClick(form->BNAdd, Qt::LeftButton);
    EXPECT_EQ(t->vals.Count(), count);
    ASSERT_EQ(RecordedMessages().lines.size(), lines + 1);
    EXPECT_TRUE(RecordedMessages().lines.back().starts_with("Warning: Not a value name: "));
    EXPECT_TRUE(RecordedMessages().lines.back().ends_with(c.fault))
        << RecordedMessages().lines.back();
  }
  AnswerInputBox("caf" + kE);
  QTest::mouseClick(form->BNAdd, Qt::LeftButton);
  ASSERT_EQ(t->vals.Count(), count + 1);
  EXPECT_EQ(t->vals.Last()->Name, "caf\xE9");
  SaveAndReopenBoth(dir, [&](bool) {
    EXPECT_TRUE(SameText(Level->Things.GetItem(0)->vals.Last()->Name, "caf\xE9"));
  });
}

// A pasted frame text holding a number the files cannot write back changes nothing.
TEST_F(ItemEditFormButtonsTest, PasteRefusesANumberTheFilesCannotHold) {
  Load(P::Thing);
  const std::string before = DumpLevel(*Level);
  for (const char* text : {"(1.7976931348623157e308/0/0:0/0/0)", "(nan/0/0:0/0/0)"}) {
    QApplication::clipboard()->setText(text);
    const size_t lines = RecordedMessages().lines.size();
    QTest::mouseClick(form->BNPaste, Qt::LeftButton);
    EXPECT_EQ(DumpLevel(*Level), before) << text;
    ASSERT_EQ(RecordedMessages().lines.size(), lines + 1);
    EXPECT_TRUE(RecordedMessages().lines.back().starts_with("Warning: Not a valid frame: "));
  }
  QApplication::clipboard()->setText("(1e30/2/3:0/0/0)");
  QTest::mouseClick(form->BNPaste, Qt::LeftButton);
  EXPECT_EQ(Level->Things.GetItem(0)->X, 1e30);
}

} // namespace
} // namespace mox::test

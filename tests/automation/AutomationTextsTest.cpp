// Texts and paths over the bus: a level's text is Latin-1 byte for byte, so a character outside
// it is refused, never changed; a path is the file system's own (UTF-8), both ways; a file that is
// no level, and a text longer than a window shows, are answered at once with an error.

#include "../level/FileFixtures.h"
#include "AutomationBusFixture.h"

#include "level/model/Templates.h"

#include <QDBusVariant>

#include <filesystem>

namespace mox::test {
namespace {

namespace fs = std::filesystem;

class AutomationTextsTest : public AutomationBusTest {
protected:
  void SetUp() override {
    AutomationBusTest::SetUp();
    // Opening a level makes its folder the current one.
    cwd = fs::current_path();
  }
  void TearDown() override {
    fs::current_path(cwd);
    ResetTemplateLib();
    AutomationBusTest::TearDown();
  }
  fs::path cwd;
};

const QString kProps = "org.freedesktop.DBus.Properties";

QVariantList SetArgs(const QString& iface, const QString& name, const QVariant& value) {
  return {iface, name, QVariant::fromValue(QDBusVariant(value))};
}

// A name with a character outside Latin-1 is refused with the reason, whatever takes it; one with
// a Latin-1 character beyond ASCII is kept as it was given.
TEST_F(AutomationTextsTest, TextsOutsideLatin1AreRefusedAndLatin1IsKept) {
  const std::string outside =
      " holds a character outside Latin-1, which the level's files cannot hold";
  RunClient([&](TBusClient& c) {
    const QString app = c.CreateApp();
    const QString level = c.Get(app, "Level").toString();
    const QString sector = c.Object(level, "GetSector", {0});
    const QString thing = c.Object(level, "GetThing", {0});
    const QString cog = c.Object(level, "GetCOG", {0});
    const QString templates = c.Get(app, "Templates").toString();
    struct Case {
      QString path, member;
      QVariantList args;
      QString iface;
      QString quoted; // the refused text as the message quotes it
    };
    const QString euro = QString::fromUtf8("ab€.wav");
    const QString longEuro = QString(50, QChar(0x20AC));
    const Case cases[] = {
        {sector, "Set", SetArgs("MOX.Sector", "Sound", euro), kProps, euro},
        {sector, "Set", SetArgs("MOX.Sector", "ColorMap", QString::fromUtf8("€.cmp")), kProps,
         QString::fromUtf8("€.cmp")},
        {thing, "Set", SetArgs("MOX.Thing", "Template", QString::fromUtf8("ghost€")), kProps,
         QString::fromUtf8("ghost€")},
        {thing, "AddValue", {QString::fromUtf8("n€"), "1"}, "", QString::fromUtf8("n€")},
        {level, "AddLayer", {longEuro}, "", longEuro.left(40) + "..."},
        {level, "AddCOG", {QString::fromUtf8("€.cog")}, "", QString::fromUtf8("€.cog")},
        {templates,
         "AddTemplate",
         {QString::fromUtf8("t€"), "none", ""},
         "",
         QString::fromUtf8("t€")},
        {app, "PanMessage", {0, QString::fromUtf8("5 €")}, "", QString::fromUtf8("5 €")},
        {app, "StartUndo", {QString::fromUtf8("€")}, "", QString::fromUtf8("€")},
    };
    for (const Case& k : cases) {
      QString text;
      EXPECT_EQ(c.Fails(k.path, k.member, k.args, &text, k.iface), "MOX.Error")
          << k.member.toStdString();
      EXPECT_EQ(text, "Not a valid text: \"" + k.quoted + "\"" + QString::fromStdString(outside))
          << k.member.toStdString();
    }
    // A COG value's text that the level cannot hold does not parse.
    EXPECT_EQ(c.Ok(cog, "SetValue", {3, QString::fromUtf8("7€")}), (QVariantList{false}));
    QString text;
    EXPECT_EQ(c.Fails(cog, "SetValue", {9, QString::fromUtf8("7€")}, &text), "MOX.Error");
    EXPECT_EQ(text, "Value Index is out of bounds: 9");
    // A name of that kind names nothing that is looked up.
    EXPECT_EQ(c.Ok(app, "ExecuteMenu", {QString::fromUtf8("File\\€")}), (QVariantList{false}));
    EXPECT_EQ(c.Ok(templates, "FindTemplate", {QString::fromUtf8("€")}), (QVariantList{-1}));
    const QVariantList setting = c.Ok(app, "GetMOXSetting", {QString::fromUtf8("Undo€")});
    EXPECT_EQ(qvariant_cast<QDBusVariant>(setting.value(0)).variant(), QVariant(0));
    // Latin-1 beyond ASCII is kept.
    c.Set(sector, "Sound", QString::fromUtf8("abé.wav"));
    EXPECT_EQ(c.Get(sector, "Sound").toString(), QString::fromUtf8("abé.wav"));
    c.Set(thing, "Template", QString::fromUtf8("ghöst"));
    EXPECT_EQ(c.Get(thing, "Template").toString(), QString::fromUtf8("ghöst"));
  });
  ServeUntilNoClients();
  EXPECT_EQ(Level->sectors[0]->Sound, "ab\xE9.wav");
  EXPECT_EQ(Level->Things[0]->Template, "gh\xF6st");
  EXPECT_EQ(Level->Cogs[0]->vals[3]->AsString(), "5");
  EXPECT_EQ(Level->Layers.Count(), 2);
  EXPECT_EQ(Level->Cogs.Count(), 1);
}

// Paths are the file system's, both ways: a level is written to and read from a file whose name
// holds characters beyond ASCII, and the editor names it back so.
TEST_F(AutomationTextsTest, PathsAreTheFileSystemsBothWays) {
  const moxtest::TempDir tmp;
  const fs::path dir = fs::path(tmp.Path()) / fs::path("dossier-été");
  fs::create_directories(dir);
  const QString folder = QString::fromStdString(dir.string());
  RunClient([&](TBusClient& c) {
    const QString app = c.CreateApp();
    const QString templates = c.Get(app, "Templates").toString();
    for (const char* name : {"€.jkl", "é.jkl", "été.mox"}) {
      const QString path = folder + "/" + QString::fromUtf8(name);
      c.Ok(app, QString(name).endsWith(".mox") ? "SaveMOX" : "SaveJKL", {path});
      EXPECT_TRUE(fs::exists(dir / name)) << name;
    }
    EXPECT_EQ(c.Get(app, "LevelFile").toString(), folder + QString::fromUtf8("/été.mox"));
    EXPECT_EQ(c.Get(app, "ProjectDir").toString(), folder + "/");
    c.Ok(app, "OpenLevel", {folder + QString::fromUtf8("/é.jkl")});
    EXPECT_EQ(c.Get(app, "LevelFile").toString(), folder + QString::fromUtf8("/é.jkl"));
    const QString tpl = folder + QString::fromUtf8("/modèles.tpl");
    c.Ok(templates, "AddTemplate", {"ghost", "none", "thingflags=0x1"});
    c.Ok(templates, "SaveTemplates", {tpl});
    EXPECT_TRUE(fs::exists(dir / fs::path("modèles.tpl")));
    c.Ok(templates, "ClearTemplates");
    c.Ok(templates, "LoadTemplates", {tpl});
    EXPECT_EQ(c.Ok(templates, "FindTemplate", {"ghost"}), (QVariantList{0}));
    // An error names the path as it was given.
    QString text;
    EXPECT_EQ(c.Fails(app, "OpenLevel", {folder + QString::fromUtf8("/ñ.txt")}, &text),
              "MOX.Error");
    EXPECT_EQ(text, "Can't open " + folder + QString::fromUtf8("/ñ.txt") +
                        ": only .jkl and .mox files are levels");
  });
  ServeUntilNoClients();
  int files = 0;
  for (const auto& e : fs::directory_iterator(dir)) {
    // No file took a name of question marks or of Latin-1 bytes.
    EXPECT_EQ(e.path().filename().string().find('?'), std::string::npos);
    ++files;
  }
  EXPECT_EQ(files, 4);
}

// A file that is no level answers at once with the reason, with no box held open in the editor
// (which would hold this call and every later one); a text too long for a window too.
TEST_F(AutomationTextsTest, NonLevelsAndHugeTextsAnswerAtOnce) {
  const moxtest::TempDir tmp;
  const std::string json = tmp / "level.jkl";
  moxtest::WriteBytes(json, "{\"sectors\": []}\n");
  const size_t boxes = RecordedMessages().boxes.size();
  RunClient([&](TBusClient& c) {
    const QString app = c.CreateApp();
    QString text;
    EXPECT_EQ(c.Fails(app, "OpenLevel", {QString::fromStdString(json)}, &text), "MOX.Error");
    EXPECT_EQ(text.toStdString(), "Can't open " + json +
                                      ": no section of a JKL file was found in it: it holds no "
                                      "level");
    const QString huge(16 << 20, 'x');
    EXPECT_EQ(c.Fails(app, "PanMessage", {1, huge}, &text), "MOX.Error");
    EXPECT_EQ(text,
              "Not a valid text: \"" + QString(40, 'x') + "...\" is longer than 4096 characters");
    EXPECT_EQ(c.Fails(app, "StartUndo", {huge.left(1 << 20)}, &text), "MOX.Error");
    // The editor answers the next call.
    EXPECT_EQ(c.Get(app, "Version").toDouble(), 0.85);
  });
  ServeUntilNoClients();
  EXPECT_EQ(RecordedMessages().boxes.size(), boxes);
  EXPECT_EQ(Level->sectors.Count(), 2);
}

} // namespace
} // namespace mox::test

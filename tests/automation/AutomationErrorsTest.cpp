// Bad calls get a clear error and change nothing; the editor stays up.

#include "../level/FileFixtures.h"
#include "AutomationBusFixture.h"
#include "level/formats/level/WriteGuards.h"

#include <cmath>
#include <filesystem>

#include <QDBusObjectPath>
#include <QDBusVariant>

#include <cfloat>
#include <climits>

namespace mox::test {
namespace {

using AutomationErrorsTest = AutomationBusTest;

// Each case is one bus call that must fail with the given error name and text. Once both clients
// have run, the level is checked from the editor's side to show that none of these calls changed
// it.
TEST_F(AutomationErrorsTest, BadCallsAreErrors) {
  // These are declared outside the owner's run so that the second client can try the same paths
  // after that run has ended.
  QString app, level, sector;
  TBusClient owner("owner");
  RunClient(owner, [&](TBusClient& c) {
    app = c.CreateApp();
    level = c.Get(app, "Level").toString();
    // The case rows address either the level object or this first sector's wrapper.
    sector = c.Object(level, "GetSector", {0});
    // The iface field is passed to Fails as its last argument. The property cases pass props, so
    // Get and Set go through the standard Properties interface. That interface takes the interface
    // name and property name first and, for Set, a value wrapped in a QDBusVariant.
    struct Case {
      QString path, member;
      QVariantList args;
      QString iface, error, text;
    };
    const QString props = "org.freedesktop.DBus.Properties";
    const Case cases[] = {
        {level, "GetSector", {5}, "", "MOX.Error", "Sector Index is out of bounds: 5"},
        {level, "GetSurface", {0, -1}, "", "MOX.Error", "Surface Index is out of bounds: -1"},
        {sector, "GetVertex", {8}, "", "MOX.Error", "Vertex Index is out of bounds: 8"},
        {level,
         "GetSector",
         {"0"},
         "",
         "org.freedesktop.DBus.Error.InvalidArgs",
         "Wrong arguments: (i) expected, (s) given"},
        {level,
         "GetSector",
         {},
         "",
         "org.freedesktop.DBus.Error.InvalidArgs",
         "Wrong arguments: (i) expected, () given"},
        {level,
         "Frobnicate",
         {},
         "",
         "org.freedesktop.DBus.Error.UnknownMethod",
         "MOX.Level has no method Frobnicate"},
        {level,
         "NSectors",
         {},
         "",
         "org.freedesktop.DBus.Error.UnknownMethod",
         "MOX.Level has no method NSectors"},
        {sector,
         "GetXYZ",
         {},
         "MOX.Thing",
         "org.freedesktop.DBus.Error.UnknownInterface",
         "This object has no interface MOX.Thing"},
        {sector,
         "Set",
         {"MOX.Sector", "NVertices", QVariant::fromValue(QDBusVariant(3))},
         props,
         "org.freedesktop.DBus.Error.PropertyReadOnly",
         "MOX.Sector.NVertices is read-only"},
        {sector,
         "Set",
         {"MOX.Sector", "Flags", QVariant::fromValue(QDBusVariant("x"))},
         props,
         "org.freedesktop.DBus.Error.InvalidArgs",
         "MOX.Sector.Flags takes the type i"},
        {sector,
         "Get",
         {"MOX.Sector", "Colour"},
         props,
         "org.freedesktop.DBus.Error.UnknownProperty",
         "MOX.Sector has no property Colour"},
        {"/Sector/99999",
         "Update",
         {},
         "",
         "org.freedesktop.DBus.Error.UnknownObject",
         "No such object path '/Sector/99999'"},
        {"/Sector/x1",
         "Update",
         {},
         "",
         "org.freedesktop.DBus.Error.UnknownObject",
         "No such object path '/Sector/x1'"},
        {sector,
         "Set",
         {"MOX.Sector", "Ambient", QVariant::fromValue(QDBusVariant(std::nan("")))},
         props,
         "MOX.Error",
         "Not a finite number"},
        {sector, "SetVertex", {0, HUGE_VAL, 0.0, 0.0}, "", "MOX.Error", "Not a finite number"},
        {sector,
         "Set",
         {"MOX.Sector", "Sound", QVariant::fromValue(QDBusVariant("a b.wav"))},
         props,
         "MOX.Error",
         "Not a valid name: \"a b.wav\" holds a blank"},
        // Names longer than the level's files hold, refused before anything is looked up.
        {sector,
         "Set",
         {"MOX.Sector", "Sound", QVariant::fromValue(QDBusVariant(QString(2000, 's')))},
         props,
         "MOX.Error",
         "Not a valid name: \"" + QString(40, 's') + "...\" is longer than 98 characters"},
        {level,
         "AddCOG",
         {QString(1 << 20, 'g')},
         "",
         "MOX.Error",
         "Not a valid name: \"" + QString(40, 'g') + "...\" is longer than 98 characters"},
        {"/",
         "Shutdown",
         {},
         "MOX.Server",
         "org.freedesktop.DBus.Error.UnknownMethod",
         "The root object knows only MOX.Server.CreateApp"},
    };
    // A fresh text for each case keeps one case's message from carrying into the next case's
    // check. The member name labels the case that failed.
    for (const Case& k : cases) {
      QString text;
      EXPECT_EQ(c.Fails(k.path, k.member, k.args, &text, k.iface), k.error)
          << k.member.toStdString();
      EXPECT_EQ(text, k.text) << k.member.toStdString();
    }
    // Integers where doubles are taken are converted; singles refuse numbers beyond their
    // range and take their largest.
    c.Ok(sector, "SetVertex", {0, 1, 2, 3});
    // SetVertex was sent the integers 1, 2 and 3. Reading back the doubles 1.0, 2.0 and 3.0 shows
    // the conversion. The y of 2.0 is checked again after the clients end.
    EXPECT_EQ(c.Ok(sector, "GetVertex", {0}), (QVariantList{1.0, 2.0, 3.0}));
    const QString f = c.Object(sector, "GetSurface", {0});
    QString text;
    // At 1e300 the value is far beyond the single-precision range, so the UScale Set is refused
    // with the number in the message.
    EXPECT_EQ(c.Fails(f, "Set", {"MOX.Surface", "UScale", QVariant::fromValue(QDBusVariant(1e300))},
                      &text, "org.freedesktop.DBus.Properties"),
              "MOX.Error");
    EXPECT_EQ(text, "Not a valid number: 1e+300 is too large for the level's files");
    // MaxWritableNumber is accepted. The value read back equals it after a round trip through
    // float, so the stored value is its single-precision form.
    c.Set(f, "UScale", MaxWritableNumber);
    EXPECT_EQ(c.Get(f, "UScale").toDouble(), double(static_cast<float>(MaxWritableNumber)));
  });
  // Another client reaches none of these objects.
  RunClient(
      [&](TBusClient& c) {
        // The stranger tries Release on each path the owner obtained: the application, the level
        // and the sector. Every one is refused with the same access error, whatever kind of object
        // it is.
        for (const QString& p : {app, level, sector}) {
          QString text;
          EXPECT_EQ(c.Fails(p, "Release", {}, &text), "org.freedesktop.DBus.Error.AccessDenied");
          EXPECT_EQ(text, "This object belongs to another client");
        }
      },
      "stranger");
  // The level still has its two sectors and holds the one successful SetVertex value. The main
  // form is not marked changed, and the window is still shown.
  EXPECT_EQ(Level->sectors.Count(), 2);
  EXPECT_EQ(Level->sectors[0]->vertices[0]->y, 2.0);
  EXPECT_FALSE(Main().Changed);
  EXPECT_TRUE(window->isVisible());
}

// A surface mode the game does not draw, a layer the level does not have and a negative sector
// other than -1 for an adjoin are refused over the bus with their ranges, and change nothing.
TEST_F(AutomationErrorsTest, ValuesOutOfTheirRangesAreErrors) {
  TBusClient owner("owner");
  RunClient(owner, [&](TBusClient& c) {
    const QString app = c.CreateApp();
    const QString level = c.Get(app, "Level").toString();
    const QString sector = c.Object(level, "GetSector", {0});
    const QString surface = c.Object(sector, "GetSurface", {1});
    const QString props = "org.freedesktop.DBus.Properties";
    QString text;
    // Geometry 99 is refused, and the message names only the geometry range. The surface check
    // after the client shows that the light -7 and the texture INT_MIN were not applied either.
    EXPECT_EQ(c.Fails(surface, "SetGeoLightTex", {99, -7, INT_MIN}, &text), "MOX.Error");
    EXPECT_EQ(text, "Not a valid surface mode: the geometry mode must be 0 to 5, not 99");
    EXPECT_EQ(c.Fails(sector, "Set", {"MOX.Sector", "Layer", QVariant::fromValue(QDBusVariant(-5))},
                      &text, props),
              "MOX.Error");
    // Only the first 34 characters are compared. The rest of the message names the level's layer
    // range, which depends on the fixture's layers.
    EXPECT_EQ(text.left(34), "Not a valid layer: layer -5 does n");
    EXPECT_EQ(c.Fails(surface, "SetAdjoin", {-2, 0}, &text), "MOX.Error");
    EXPECT_EQ(text, "Not a valid adjoin: sector -2 does not exist; -1 removes the adjoin");
  });
  // Surface 1 of sector 0 keeps its modes, packed as decimal digits: geometry 4, light 2 and
  // texture 1 give 4*100 + 2*10 + 1 = 421.
  const TJKSurface* f = Level->sectors[0]->surfaces[1];
  EXPECT_EQ(f->Geo * 100 + f->Light * 10 + f->Tex, 421);
  // The sector's layer is still 1 after the refused -5.
  EXPECT_EQ(Level->sectors[0]->Layer, 1);
}

// A level holding a value the game cannot read is not saved: the client gets the writer's
// Error, never a success, and no file.
TEST_F(AutomationErrorsTest, ALevelTheGameCannotReadIsNotSaved) {
  moxtest::TempDir dir;
  const std::string jkl = dir / "out.jkl";
  // A NaN is put into the first thing's X directly in the model, before any client connects. The
  // save below must refuse it.
  Level->Things[0]->X = std::nan("");
  RunClient([&](TBusClient& c) {
    const QString app = c.CreateApp();
    QString text;
    // The error text names the thing's index and its coordinates, and says that no JKL was
    // written.
    EXPECT_EQ(c.Fails(app, "SaveJKL", {QString::fromStdString(jkl)}, &text), "MOX.Error");
    EXPECT_EQ(text, "Thing 0: X, Y, Z is not a finite number: the JKL was not written");
  });
  // No file exists at the path, so the failed save left nothing behind.
  EXPECT_FALSE(std::filesystem::exists(jkl));
}

} // namespace
} // namespace mox::test

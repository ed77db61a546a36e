// Objects a client holds across the editor's own edits: every path that deletes or re-creates
// items (delete and Undo, cleave, merge, paste, lighting, import, a reopen) leaves each held
// object answering for its own item, or saying that the item is gone; after Undo a held object
// answers for the item that came back, and a fresh Get hands out that same object. Read over the
// bus, on a level of the game's shapes with the shipped templates loaded.

#include "../level/GameShapedLevel.h"
#include "AutomationBusFixture.h"

#include "editor/files/FileCommandHelpers.h"
#include "editor/main/VirtualKeys.h"
#include "editor/selection/Selection.h"
#include "editor/undo/Undo.h"
#include "level/model/Templates.h"

#include <QDBusVariant>
#include <QStringList>

#include <functional>
#include <optional>

namespace mox::test {
namespace {

// What a held object is to answer after the edit.
enum class TAfter {
  Same,      // for its own item, unchanged
  OwnOrGone, // for its own item (which the edit may have changed), or that it is gone
  Own,       // for its own item, which the edit may have changed
  Gone,      // that its item is gone
};

// The objects the client holds: the hall's sector and surfaces, the crate, a light, the COG.
constexpr int kHall = 0;
constexpr int kCrate = 4;

class AutomationIdentityTest : public AutomationBusTest {
protected:
  void SetUp() override {
    AutomationBusTest::SetUp();
    // Opening a level makes its folder the current one.
    cwd = std::filesystem::current_path();
    savedBaseDir = BaseDir;
    BaseDir = std::filesystem::path(MOX_TEST_DATA).parent_path().parent_path().string() + "/";
    LoadTemplates();
    ASSERT_GT(TemplateLib->Count(), 0);
    Rebuild();
  }
  // The level anew: every surface of the hall, the hall, the crate, the lights and the COG are
  // told apart by the value a client reads first.
  void Rebuild() {
    ClearUndoBuffer();
    Level->Clear();
    testing::GenerateGameShapedLevel(*Level);
    TJKSector* hall = Level->sectors[kHall];
    hall->ColorMap = "HALL.CMP";
    for (int i = 0; i < hall->surfaces.Count(); ++i)
      hall->surfaces[i]->Material = "HALL" + std::to_string(100 + i).substr(1) + ".MAT";
    InstallUndoHook();
    Main().ResetEditor(true);
  }
  void TearDown() override {
    ClearUndoBuffer();
    UninstallUndoHook();
    AutomationBusTest::TearDown();
    std::filesystem::current_path(cwd);
    BaseDir = savedBaseDir;
  }
  void Key(uint16_t key, TShiftState shift = 0) { Main().FormKeyDown(key, shift); }

  std::filesystem::path cwd;
  std::string savedBaseDir;
  moxtest::TempDir dir;
};

// A kind of held object: the property whose value tells its item from the others, and the text
// of all a client reads of it.
struct TKind {
  const char* tag;
  std::function<QString(TBusClient&, const QString&)> read;
};

QString Texts(const QVariantList& values) {
  QStringList parts;
  for (const QVariant& v : values)
    parts << v.toString();
  return parts.join(",");
}

const TKind kSurface{"Material", [](TBusClient& c, const QString& f) {
                       QStringList parts{c.Get(f, "Material").toString(),
                                         Texts(c.Ok(f, "GetNormal")), Texts(c.Ok(f, "GetAdjoin"))};
                       const int n = c.Get(f, "Nvertices").toInt();
                       for (int i = 0; i < n; ++i)
                         parts << Texts(c.Ok(f, "GetVertex", {i}))
                               << Texts(c.Ok(f, "GetVertexUV", {i}));
                       return parts.join(" ");
                     }};
const TKind kSector{"ColorMap", [](TBusClient& c, const QString& s) {
                      return QStringList{
                          c.Get(s, "ColorMap").toString(), c.Get(s, "NSurfaces").toString(),
                          c.Get(s, "NVertices").toString(), c.Get(s, "Ambient").toString()}
                          .join(" ");
                    }};
const TKind kThing{"Template", [](TBusClient& c, const QString& t) {
                     return QStringList{c.Get(t, "Template").toString(), Texts(c.Ok(t, "GetXYZ")),
                                        c.Get(t, "Sector").toString()}
                         .join(" ");
                   }};
const TKind kLight{
    "Intensity", [](TBusClient& c, const QString& l) {
      return QStringList{c.Get(l, "Intensity").toString(), Texts(c.Ok(l, "GetXYZ"))}.join(" ");
    }};
const TKind kCog{"FileName", [](TBusClient& c, const QString& g) {
                   QStringList parts{c.Get(g, "FileName").toString()};
                   const int n = c.Get(g, "NValues").toInt();
                   for (int i = 0; i < n; ++i)
                     parts << c.Ok(g, "GetValueName", {i}).value(0).toString();
                   return parts.join(" ");
                 }};

// The item's tag, or none when the object answers that its item is gone.
std::optional<QString> Tag(TBusClient& c, const QString& path, const TKind& kind) {
  const QDBusMessage reply =
      c.Call(path, "Get", {InterfaceOfPath(path), kind.tag}, "org.freedesktop.DBus.Properties");
  if (reply.type() == QDBusMessage::ErrorMessage) {
    EXPECT_EQ(reply.errorName(), "MOX.Error.ItemGone") << path.toStdString();
    return std::nullopt;
  }
  return qvariant_cast<QDBusVariant>(reply.arguments().value(0)).variant().toString();
}

struct THeld {
  QString path;
  const TKind* kind;
  QString member; // the level object's Get that handed it out, with its arguments
  QVariantList args;
  QString tag, text; // as read before the edit
};

// Whether the level has an item at the position that the held object's Get names.
bool PositionExists(const THeld& h) {
  const int i = h.args.value(0).toInt();
  if (h.member == "GetSurface")
    return i < Level->sectors.Count() &&
           h.args.value(1).toInt() < Level->sectors[i]->surfaces.Count();
  if (h.member == "GetSector") return i < Level->sectors.Count();
  if (h.member == "GetThing") return i < Level->Things.Count();
  if (h.member == "GetLight") return i < Level->Lights.Count();
  return i < Level->Cogs.Count();
}

// Checks what the held object answers now.
void Expect(TBusClient& c, const THeld& h, TAfter after, const std::string& edit) {
  SCOPED_TRACE(edit + ": " + h.path.toStdString() + " " + h.tag.toStdString());
  const std::optional<QString> tag = Tag(c, h.path, *h.kind);
  switch (after) {
  case TAfter::Gone:
    EXPECT_FALSE(tag);
    return;
  case TAfter::OwnOrGone:
    if (tag) {
      EXPECT_EQ(tag->toStdString(), h.tag.toStdString());
    }
    return;
  case TAfter::Own:
    ASSERT_TRUE(tag);
    EXPECT_EQ(tag->toStdString(), h.tag.toStdString());
    return;
  case TAfter::Same:
    ASSERT_TRUE(tag);
    EXPECT_EQ(tag->toStdString(), h.tag.toStdString());
    EXPECT_EQ(h.kind->read(c, h.path).toStdString(), h.text.toStdString());
    return;
  }
}

TEST_F(AutomationIdentityTest, HeldObjectsAnswerForTheirOwnItemsAcrossTheEditorsEdits) {
  const std::string asc = dir / "scene.asc";
  moxtest::WriteBytes(asc, "Tri-mesh, Vertices: 3 Faces: 1\r\nVertex list:\r\n"
                           "Vertex 0: X:0 Y:0 Z:1\r\nVertex 1: X:1 Y:0 Z:1\r\n"
                           "Vertex 2: X:0 Y:1 Z:1\r\nFace list:\r\nFace 0: A:0 B:1 C:2\r\n");
  const std::string jkl = dir / "hall.jkl";
  TMoxMain& m = Main();
  const auto sectorMode = [&] {
    m.SetMapMode(mmSector);
    m.SetCurSC(kHall);
  };
  const auto cleave = [&] {
    sectorMode();
    m.CleaveByPlane(TVector{1, 0, 0}, TVector{130, 0, 0});
  };
  const auto merge = [&] {
    sectorMode();
    m.SCSel.AddSC(1);
    Key('M');
  };
  const auto undo = [&] { m.miUndoClick(); };

  struct TCase {
    const char* edit;
    std::function<void()> run;
    int sectors; // the level's sector count afterwards, which shows that the edit was made
    TAfter surfaces, sector, thing, light, cog;
  };
  using A = TAfter;
  const TCase cases[] = {
      {"Del of the hall, then Undo",
       [&] {
         sectorMode();
         Key(VK_DELETE);
         ASSERT_EQ(Level->sectors.Count(), 4);
         undo();
       },
       5, A::Same, A::Same, A::Same, A::Same, A::Same},
      {"Del of the hall",
       [&] {
         sectorMode();
         Key(VK_DELETE);
       },
       4, A::Gone, A::Gone, A::Own, A::Same, A::Own},
      {"Alt+Del of a wall, then Undo",
       [&] {
         m.SetMapMode(mmSurface);
         m.SetCurSF(kHall, testing::kHallPlainSegment);
         Key(VK_DELETE, ssAlt);
         ASSERT_EQ(Level->sectors[kHall]->surfaces.Count(), 18);
         undo();
       },
       5, A::Same, A::Same, A::Same, A::Same, A::Same},
      {"A cleave of the hall", cleave, 6, A::OwnOrGone, A::Own, A::Own, A::Same, A::Own},
      {"A cleave of the hall, then Undo",
       [&] {
         cleave();
         ASSERT_EQ(Level->sectors.Count(), 6);
         undo();
       },
       5, A::Same, A::Same, A::Same, A::Same, A::Same},
      {"A merge with a side room", merge, 4, A::OwnOrGone, A::Own, A::Own, A::Same, A::Own},
      {"A merge with a side room, then Undo",
       [&] {
         merge();
         ASSERT_EQ(Level->sectors.Count(), 4);
         undo();
       },
       5, A::Same, A::Same, A::Same, A::Same, A::Same},
      {"Copy and Paste of the hall",
       [&] {
         sectorMode();
         m.CopySectors();
         m.PasteSectors(0, 200, 0);
       },
       6, A::Same, A::Same, A::Same, A::Same, A::Same},
      // The lighting sets the sectors' light.
      {"Calculate Lighting", [&] { m.CalculateLights1Click(); }, 5, A::Same, A::Own, A::Same,
       A::Same, A::Same},
      {"Del of the crate and of a light, then Undo twice",
       [&] {
         m.SetMapMode(mmThing);
         m.SetCurTH(kCrate);
         Key(VK_DELETE);
         m.SetMapMode(mmLight);
         m.SetCurLT(0);
         Key(VK_DELETE);
         ASSERT_EQ(Level->Things.Count() + Level->Lights.Count(), 6);
         undo();
         undo();
       },
       5, A::Same, A::Same, A::Same, A::Same, A::Same},
      {"The COG deleted and another placed",
       [&] {
         // As the Placed Cogs window deletes one and places another.
         Level->Cogs.Delete(0);
         Level->Cogs.Add(std::make_unique<TCOG>())->FileName = "door.cog";
       },
       5, A::Same, A::Same, A::Same, A::Same, A::Gone},
      {"An import of a 3D Studio scene",
       [&] {
         ASSERT_TRUE(Level->ImportAsc(asc));
         m.ResetEditor(true);
       },
       1, A::Gone, A::Gone, A::Gone, A::Gone, A::Gone},
      {"A reopen of the level saved",
       [&] {
         Level->SaveToJKL(jkl);
         ASSERT_TRUE(m.OpenLevel(jkl));
       },
       5, A::Gone, A::Gone, A::Gone, A::Gone, A::Gone},
  };

  for (const TCase& k : cases) {
    SCOPED_TRACE(k.edit);
    Rebuild();
    TBusClient c("plugin");
    QString level;
    std::vector<THeld> held;
    RunClient(c, [&](TBusClient& c) {
      level = c.Get(c.CreateApp(), "Level").toString();
      for (int i = 0; i < 19; ++i)
        held.push_back({{}, &kSurface, "GetSurface", {kHall, i}, {}, {}});
      held.push_back({{}, &kSector, "GetSector", {kHall}, {}, {}});
      held.push_back({{}, &kThing, "GetThing", {kCrate}, {}, {}});
      held.push_back({{}, &kLight, "GetLight", {0}, {}, {}});
      held.push_back({{}, &kCog, "GetCOG", {0}, {}, {}});
      for (THeld& h : held) {
        h.path = c.Object(level, h.member, h.args);
        h.tag = Tag(c, h.path, *h.kind).value_or("");
        h.text = h.kind->read(c, h.path);
      }
    });
    ASSERT_EQ(held.size(), 23u);
    k.run();
    EXPECT_EQ(Level->sectors.Count(), k.sectors);
    std::vector<TAfter> after(19, k.surfaces);
    after.insert(after.end(), {k.sector, k.thing, k.light, k.cog});
    std::vector<bool> exists;
    for (const THeld& h : held)
      exists.push_back(PositionExists(h));
    RunClient(c, [&](TBusClient& c) {
      for (size_t i = 0; i < held.size(); ++i) {
        const THeld& h = held[i];
        Expect(c, h, after[i], k.edit);
        // A fresh Get of an item that answers as before hands out the object held; a fresh Get
        // after the item went, another object.
        if (after[i] == TAfter::Same) {
          EXPECT_EQ(c.Object(level, h.member, h.args), h.path) << h.tag.toStdString();
        } else if (after[i] == TAfter::Gone && exists[i]) {
          EXPECT_NE(c.Object(level, h.member, h.args), h.path) << h.tag.toStdString();
        }
      }
      // A value set through a held surface lands on its own surface.
      for (int i = 0; i < 19 && k.surfaces == TAfter::Same; ++i)
        c.Set(held[static_cast<size_t>(i)].path, "ExtraLight", 0.0625 * (i + 1));
    });
    if (k.surfaces == TAfter::Same) {
      for (int i = 0; i < 19; ++i)
        EXPECT_EQ(Level->sectors[kHall]->surfaces[i]->ExtraLight, 0.0625 * (i + 1)) << i;
    }
  }
  ServeUntilNoClients();
}

} // namespace
} // namespace mox::test

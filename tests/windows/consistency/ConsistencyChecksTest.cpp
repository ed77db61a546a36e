#include "windows/consistency/Consistency.h"

#include "../../level/GameShapedLevel.h"
#include "../../level/SectorBuilder.h"
#include "ConsistencyFixture.h"
#include "level/base/Messages.h"
#include "level/base/StringList.h"
#include "level/geometry/SectorBuild.h"
#include "level/model/Level.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace mox {
namespace {

std::vector<std::string> LevelFindings(const TJKLevel& lev) {
  TConsistency list;
  list.Check(lev);
  return test::Texts(list);
}

TEST(ConsistencyChecksTest, CleanLevelHasNoFinding) {
  TJKLevel lev;
  test::BuildCleanLevel(lev);
  EXPECT_EQ(LevelFindings(lev), std::vector<std::string>{});
}

// A level of the game's shapes: walls of 256 units with corners in line on them, one a
// millionth off the line, are neither bent nor dented.
TEST(ConsistencyChecksTest, GameShapedLevelHasNoFinding) {
  TJKLevel lev;
  testing::GenerateGameShapedLevel(lev);
  EXPECT_EQ(LevelFindings(lev), std::vector<std::string>{});
}

// A vertex of the sector, of no surface, at p.
void AddVertex(TJKSector* s, const TVector& p) {
  TJKVertex* v = s->NewVertex();
  v->x = p.x;
  v->y = p.y;
  v->z = p.z;
}

// New vertices of room 1 at (1, y, 0), in the order given, each a corner of room 1's floor on
// its edge along the wall x = 1, so that the JKL keeps them as it keeps every corner.
void SplitFloorEdge(TJKLevel& l, std::vector<double> ys) {
  TJKSector* s = l.sectors[1];
  TJKSurface* floor = s->surfaces[0];
  std::vector<TJKVertex*> added;
  for (double y : ys) {
    added.push_back(s->NewVertex());
    added.back()->x = 1;
    added.back()->y = y;
  }
  // The edge from (1, 1, 0) to (1, 0, 0), or the other way round: the corners go in between, in
  // the edge's direction.
  const int n = floor->VertexCount();
  for (int i = 0; i < n; ++i) {
    const TVertex* a = floor->Vertices->GetItem(i);
    const TVertex* b = floor->Vertices->GetItem((i + 1) % n);
    if (a->x != 1 || b->x != 1) continue;
    std::sort(added.begin(), added.end(),
              [down = a->y > b->y](const TJKVertex* p, const TJKVertex* q) {
                return down ? p->y > q->y : p->y < q->y;
              });
    for (size_t k = 0; k < added.size(); ++k)
      floor->InsertVertex(i + 1 + static_cast<int>(k), added[k]);
    return;
  }
}

// Moves a vertex of a sector along z. Of room 1's vertices, 1 and 2 (the floor's corners at max x)
// and 6 (the ceiling's corner at max x and max y) lie on no portal, and in z only the floor's or
// the ceiling's plane bounds them; none is its surface's first corner.
void MoveVertexZ(TJKSector* s, int vx, double dz) {
  s->vertices[vx]->z += dz;
}

// Puts `extra` vertices on the floor's edge from corner 0 to corner 1 (a straight edge).
void SplitFloorEdge(TJKSector* s, int extra) {
  TJKSurface* floor = s->surfaces[0];
  const TVertex* p = floor->Vertices->GetItem(0);
  const TVertex* q = floor->Vertices->GetItem(1);
  for (int k = extra; k >= 1; --k) {
    TJKVertex* v = s->NewVertex();
    const double t = static_cast<double>(k) / (extra + 1);
    v->x = p->x + t * (q->x - p->x);
    v->y = p->y + t * (q->y - p->y);
    v->z = p->z + t * (q->z - p->z);
    floor->InsertVertex(1, v);
  }
}

struct TBreakCase {
  const char* name;
  std::function<void(TJKLevel&)> breakIt;
  std::vector<std::string> expected;
};

TEST(ConsistencyChecksTest, EachRuleBrokenAloneGivesItsMessage) {
  const std::vector<TBreakCase> cases = {
      {"blank colormap",
       [](TJKLevel& l) { l.sectors[1]->ColorMap = "  "; },
       {"No colormap set for sector!; sector 1"}},
      // A sector of 3 surfaces is not checked further, though its surfaces are broken too.
      {"three surfaces",
       [](TJKLevel& l) {
         TJKSector* s = l.sectors[1];
         s->ColorMap = "";
         s->surfaces[4]->Adjoin = nullptr;
         l.sectors[0]->surfaces[5]->Adjoin = nullptr;
         SetUnadjoinedDefaults(l.sectors[0]->surfaces[5]);
         s->surfaces.Delete(5);
         s->surfaces.Delete(4);
         s->surfaces.Delete(3);
         s->surfaces[0]->FaceFlags = 2;
       },
       {"No colormap set for sector!; sector 1", "Sector has less than 4 surfaces!; sector 1"}},
      {"three vertices",
       [](TJKLevel& l) {
         TJKSector* s = moxtest::AddPolySector(l, {{5, 0, 0}, {6, 0, 0}, {5, 1, 0}},
                                               {{0, 1, 2}, {0, 2, 1}, {0, 1, 2}, {0, 2, 1}}, false);
         s->surfaces[0]->FaceFlags = 2;
       },
       {"Sector has less than 4 vertices!; sector 2"}},
      // A wall turned to face out: every face is sound, the sector is not convex.
      {"not convex",
       [](TJKLevel& l) {
         TJKSurface* wall = l.sectors[1]->surfaces[2];
         TVertex* v = wall->Vertices->GetItem(1);
         wall->Vertices->SetItem(1, wall->Vertices->GetItem(3));
         wall->Vertices->SetItem(3, v);
         wall->ReCalc();
       },
       {"Sector is not convex; sector 1"}},
      {"translucent solid",
       [](TJKLevel& l) { l.sectors[0]->surfaces[0]->FaceFlags = 6; },
       {"Incorrect flags on solid surface; surface 0,0"}},
      {"translucent portal passes",
       [](TJKLevel& l) { l.sectors[0]->surfaces[5]->FaceFlags = 2; },
       {}},
      {"24 vertices pass", [](TJKLevel& l) { SplitFloorEdge(l.sectors[0], 20); }, {}},
      {"25 vertices",
       [](TJKLevel& l) { SplitFloorEdge(l.sectors[0], 21); },
       {"More than 24 vertices in a surface; surface 0,0"}},
      {"two vertices",
       [](TJKLevel& l) {
         TJKSurface* ceiling = l.sectors[1]->surfaces[1];
         ceiling->DeleteVertex(3);
         ceiling->DeleteVertex(2);
       },
       {"Less than 3 vertices in a surface!; surface 1,1"}},
      {"normal off by 5e-5 passes",
       [](TJKLevel& l) {
         TVector& n = l.sectors[0]->surfaces[3]->normal;
         n = {n.x * 1.00005, n.y * 1.00005, n.z * 1.00005};
       },
       {}},
      {"normal off by 2e-4",
       [](TJKLevel& l) {
         TVector& n = l.sectors[0]->surfaces[3]->normal;
         n = {n.x * 1.0002, n.y * 1.0002, n.z * 1.0002};
       },
       {"Incorrect normal - surface must be invalid!; surface 0,3"}},
      {"one-sided adjoin",
       [](TJKLevel& l) { l.sectors[1]->surfaces[4]->Adjoin = nullptr; },
       {"Invalid reverse adjoin; surface 0,5"}},
      // The mirror points at a third surface, which does not point back either.
      {"mirror points elsewhere",
       [](TJKLevel& l) { l.sectors[1]->surfaces[4]->Adjoin = l.sectors[0]->surfaces[0]; },
       {"Invalid reverse adjoin; surface 0,5", "Invalid reverse adjoin; surface 1,4",
        "Adjoined surfaces don't overlap; surface 1,4"}},
      {"adjoin that does not overlap",
       [](TJKLevel& l) {
         TJKSector* far = moxtest::AddBox(l, 5, 0, 0, 6, 1, 1);
         LinkAdjoin(l.sectors[1]->surfaces[5], far->surfaces[4]);
       },
       {"Adjoined surfaces don't overlap; surface 1,5",
        "Adjoined surfaces don't overlap; surface 2,4"}},
      // An extra vertex in the middle of a portal edge still matches its mirror.
      {"portal edge split passes",
       [](TJKLevel& l) {
         TJKSector* s = l.sectors[1];
         TJKSurface* portal = s->surfaces[4];
         const TVertex* p = portal->Vertices->GetItem(0);
         const TVertex* q = portal->Vertices->GetItem(1);
         TJKVertex* mid = s->NewVertex();
         mid->x = (p->x + q->x) / 2;
         mid->y = (p->y + q->y) / 2;
         mid->z = (p->z + q->z) / 2;
         portal->InsertVertex(1, mid);
       },
       {}},
      {"0.0005 off the plane passes",
       [](TJKLevel& l) { MoveVertexZ(l.sectors[1], 6, -0.0005); },
       {}},
      {"0.002 off the plane",
       [](TJKLevel& l) { MoveVertexZ(l.sectors[1], 6, -0.002); },
       {"The face is not planar; surface 1,1"}},
      {"two corners off the plane, one finding",
       [](TJKLevel& l) {
         MoveVertexZ(l.sectors[1], 1, 0.002);
         MoveVertexZ(l.sectors[1], 2, 0.004);
       },
       {"The face is not planar; surface 1,0"}},
      // Two corners swapped: the corner loop crosses itself.
      {"face not convex",
       [](TJKLevel& l) {
         TJKSurface* floor = l.sectors[0]->surfaces[0];
         TVertex* v = floor->Vertices->GetItem(1);
         floor->Vertices->SetItem(1, floor->Vertices->GetItem(2));
         floor->Vertices->SetItem(2, v);
       },
       {"The face is not convex; surface 0,0"}},
      // The JKL writes vertices within 1e-4 of each other on every axis as one vertex, which
      // moves two that lie apart onto one place.
      {"vertices the JKL writes as one",
       [](TJKLevel& l) {
         SplitFloorEdge(l, {0.5, 0.5 + 1e-5});
       },
       {"Vertices 8 and 9 would be written as one vertex, as the JKL joins vertices within "
        "0.0001 of each other; sector 1"}},
      // A vertex no surface uses, as a plug-in's AddVertex leaves one, is not kept by the JKL.
      {"a vertex no surface uses passes",
       [](TJKLevel& l) {
         TJKSector* s = l.sectors[1];
         const TJKVertex* six = s->vertices[6];
         AddVertex(s, {six->x - 1e-5, six->y, six->z + 5e-5});
         AddVertex(s, {six->x - 2e-5, six->y, six->z + 5e-5});
       },
       {}},
      // The JKL joins them as its writer pools the level's vertices: two of room 1, 1.5e-4
      // apart, that both join a vertex of room 0 between them (on the wall they share) are
      // written as one; two 0.9e-4 apart, the first of which joins such a vertex and the second
      // not, stay apart.
      {"vertices joined through a vertex of another sector",
       [](TJKLevel& l) {
         AddVertex(l.sectors[0], {1, 0.5, 0});
         SplitFloorEdge(l, {0.5 - 0.75e-4, 0.5 + 0.75e-4});
       },
       {"Vertices 8 and 9 would be written as one vertex, as the JKL joins vertices within "
        "0.0001 of each other; sector 1"}},
      {"vertices near that the JKL keeps apart pass",
       [](TJKLevel& l) {
         AddVertex(l.sectors[0], {1, 0.5, 0});
         SplitFloorEdge(l, {0.5 + 0.9e-4, 0.5 + 1.8e-4});
       },
       {}},
      {"vertices 1.1e-4 apart pass",
       [](TJKLevel& l) {
         SplitFloorEdge(l, {0.5, 0.5 + 1.1e-4});
       },
       {}},
      {"two vertices at one place pass",
       [](TJKLevel& l) {
         SplitFloorEdge(l, {0.5, 0.5});
       },
       {}},
      {"thing without sector",
       [](TJKLevel& l) { l.Things[0]->Sec = nullptr; },
       {"Thing not in sector; thing 0"}},
      {"thing outside its sector",
       [](TJKLevel& l) { l.Things[0]->X = 1.5; },
       {"Thing is not in specified sector; thing 0"}},
      {"cog file values",
       [](TJKLevel& l) {
         TCOGValues& vals = l.Cogs[0]->vals;
         vals[0]->String = "default.ai0";
         vals[4]->String = "";
         vals[5]->String = "x.mat"; // an int symbol is not a file
       },
       {"Incorrect file name for parameter ai; Cog 0",
        "Incorrect file name for parameter snd; Cog 0"}},
  };
  for (const TBreakCase& c : cases) {
    SCOPED_TRACE(c.name);
    TJKLevel lev;
    test::BuildCleanLevel(lev);
    c.breakIt(lev);
    EXPECT_EQ(LevelFindings(lev), c.expected);
  }
}

// A game whose files and templates are the ones named; it counts the look-ups of each name.
struct TFakeGame {
  std::vector<std::string> files{"dflt.cmp", "dflt.mat", "door.cog"};
  std::vector<std::string> templates{"walkplayer"};
  std::map<std::string, int> lookups;

  TResourceLookup Lookup(bool mots = false) {
    TResourceLookup l;
    l.Exists = [this](const std::string& name) {
      ++lookups[name];
      for (const std::string& f : files)
        if (SameText(f, name)) return true;
      return false;
    };
    l.HasTemplate = [this](const std::string& name) {
      for (const std::string& t : templates)
        if (SameText(t, name)) return true;
      return false;
    };
    l.Mots = mots;
    return l;
  }
};

std::vector<std::string> ResourceFindings(const TJKLevel& lev, const TResourceLookup& lookup) {
  TConsistency list;
  list.CheckResources(lev, lookup);
  return test::Texts(list);
}

TEST(ConsistencyResourcesTest, EveryMissingResourceIsListedInOrder) {
  TJKLevel lev;
  test::BuildCleanLevel(lev);
  TFakeGame game;
  EXPECT_EQ(ResourceFindings(lev, game.Lookup()), std::vector<std::string>{});

  lev.MasterCMP = "master.cmp";
  lev.sectors[1]->Sound = "drip.wav";
  lev.sectors[1]->surfaces[2]->Material = "rock.mat";
  lev.sectors[1]->surfaces[3]->Material = "ROCK.MAT";
  lev.sectors[0]->surfaces[1]->Material = ""; // no material is not looked up
  lev.Things[0]->Template = "ghost";
  lev.Cogs[0]->FileName = "lift.cog";
  game.lookups.clear();
  EXPECT_EQ(ResourceFindings(lev, game.Lookup()),
            (std::vector<std::string>{
                "Level's Master CMP is not found", "Sound not found; sector 1",
                "Material not found; surface 1,2", "Material not found; surface 1,3",
                "Template not found; thing 0", "Cog not found; Cog 0"}));
  // Each name is looked up once per run, whatever its case; empty names only as colormaps.
  EXPECT_EQ(game.lookups["rock.mat"], 1);
  EXPECT_EQ(game.lookups.count("ROCK.MAT"), 0u);
  EXPECT_EQ(game.lookups["dflt.mat"], 1);
  EXPECT_EQ(game.lookups.count(""), 0u);
  // A second run looks everything up again.
  ResourceFindings(lev, game.Lookup());
  EXPECT_EQ(game.lookups["rock.mat"], 2);
}

TEST(ConsistencyResourcesTest, ColormapsCountAgainstTheGamesLimit) {
  struct TCase {
    bool mots;
    std::string master;
    std::vector<std::string> colormaps; // one sector each
    std::vector<std::string> expected;
  };
  const std::vector<TCase> cases = {
      {false, "", {"a.cmp", "b.cmp", "A.CMP", "c.cmp"}, {}},
      {false,
       "",
       {"a.cmp", "b.cmp", "c.cmp", "d.cmp"},
       {"Warning! More than 3 CMP used in the level"}},
      // The master colormap counts, and so does a sector without one (which is missing).
      {false, "m.cmp", {"a.cmp", "b.cmp", "a.cmp"}, {}},
      {false, "m.cmp", {"a.cmp", "b.cmp", "c.cmp"}, {"Warning! More than 3 CMP used in the level"}},
      {false, "", {"a.cmp", "b.cmp", "", "b.cmp"}, {"Colormap not found; sector 2"}},
      {false,
       "",
       {"a.cmp", "b.cmp", "", "c.cmp"},
       {"Colormap not found; sector 2", "Warning! More than 3 CMP used in the level"}},
      {true, "a.cmp", {"a.cmp", "A.cmp"}, {}},
      {true, "", {"a.cmp", "b.cmp"}, {"Warning! More than 1 CMP used in the level"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.master + " " + std::to_string(c.colormaps.size()) + (c.mots ? " MOTS" : " JK"));
    TJKLevel lev;
    lev.MasterCMP = c.master;
    for (size_t i = 0; i < c.colormaps.size(); ++i)
      moxtest::AddBox(lev, 2.0 * i, 0, 0, 2.0 * i + 1, 1, 1)->ColorMap = c.colormaps[i];
    TFakeGame game;
    game.files = {"a.cmp", "b.cmp", "c.cmp", "d.cmp", "m.cmp", "dflt.mat"};
    EXPECT_EQ(ResourceFindings(lev, game.Lookup(c.mots)), c.expected);
  }
}

} // namespace
} // namespace mox

// The deletions' refusals and what they clear: vertices that would break a surface or a portal,
// references of placed COGs and things, and the notification of a deleted sector.

#include "editor/ops/Delete.h"

#include "../level/SectorBuilder.h"
#include "LevelCommandTable.h"
#include "level/base/Messages.h"

#include <cmath>

namespace mox::test {
namespace {

class DeleteTest : public TLevelCommandTest {};

TEST_F(DeleteTest, VertexDeletionKeepsSurfacesAndPortalsWhole) {
  // Each case builds one sector from eight points and the listed faces, deletes vertex 0 and
  // checks whether it went and what message box was shown.
  struct Case {
    const char* what;
    // A sector: the vertex 0 and the faces that use it.
    std::vector<std::vector<int>> faces;
    bool adjoin;
    bool deleted;
    const char* error;
  } cases[] = {
      {"two quads along an edge", {{0, 1, 2, 3}, {0, 3, 4, 1}}, false, true, nullptr},
      {"a quad alone", {{0, 1, 2, 3}}, false, true, nullptr},
      {"a triangle beside a quad",
       {{0, 1, 2}, {0, 2, 4, 1}},
       false,
       false,
       "One of the surfaces has less than 4 vertices!"},
      {"a triangle alone",
       {{0, 1, 2}},
       false,
       false,
       "One of the surfaces has less than 4 vertices!"},
      {"an adjoined quad alone",
       {{0, 1, 2, 3}},
       true,
       false,
       "Can't delete vertices of adjoined surfaces"},
      {"two quads meeting at the vertex only", {{0, 1, 2, 3}, {0, 4, 5, 6}}, false, false, nullptr},
      {"three surfaces",
       {{0, 1, 2, 3}, {0, 3, 4, 1}, {0, 5, 6, 7}},
       false,
       false,
       "More than two surfaces use this vertex"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetLevel();
    ResetMessages();
    std::vector<TVector> pts;
    for (int i = 0; i < 8; ++i)
      pts.push_back({std::cos(i * 0.7), std::sin(i * 0.7), i * 0.1});
    TJKSector* s = moxtest::AddPolySector(L(), pts, c.faces, false);
    // The cube at (5, 5, 5) serves only as the adjoin partner for the cases that need one.
    TJKSector* other = AddCubeSector(L(), 5, 5, 5);
    if (c.adjoin) {
      s->surfaces[0]->Adjoin = other->surfaces[0];
      other->surfaces[0]->Adjoin = s->surfaces[0];
    }
    const int corners = s->surfaces[0]->VertexCount();
    EXPECT_EQ(DeleteVertex(s, 0), c.deleted);
    // On success the sector goes from 8 to 7 vertices and its first surface loses one corner.
    EXPECT_EQ(s->vertices.Count(), c.deleted ? 7 : 8);
    EXPECT_EQ(s->surfaces[0]->VertexCount(), c.deleted ? corners - 1 : corners);
    if (c.error)
      EXPECT_EQ(RecordedMessages().boxes, std::vector<std::string>{c.error});
    else
      EXPECT_TRUE(RecordedMessages().boxes.empty());
  }
}

TEST_F(DeleteTest, DeletedSectorLeavesNoReferenceAndIsNotifiedBeforeItGoes) {
  BuildTwoRoomsWithItems(L());
  const int id0 = L().sectors[0]->ID;
  const int id1 = L().sectors[1]->ID;
  TCOG* cog = L().Cogs[0];
  // Deleting room 1 clears the COG value that named it and the adjoin on room 0's portal wall, and
  // leaves room 0 numbered 0.
  DeleteSector(L(), 1);
  EXPECT_EQ(cog->vals[0]->obj, nullptr); // named room 1
  EXPECT_NE(cog->vals[1]->obj, nullptr); // a surface of room 0
  EXPECT_EQ(L().sectors[0]->surfaces[5]->Adjoin, nullptr);
  EXPECT_EQ(L().sectors[0]->num, 0);
  ASSERT_FALSE(notify.log.empty());
  // The change to room 0 is notified first and the deletion of room 1 last.
  EXPECT_EQ(notify.log[0], "SC~ " + std::to_string(id0));
  EXPECT_EQ(notify.log.back(), "SC- " + std::to_string(id1));

  // Deleting room 0's surface 5 clears the COG value that named it and renumbers the surfaces
  // after it.
  DeleteSurface(L(), 0, 5);
  EXPECT_EQ(cog->vals[1]->obj, nullptr);
  EXPECT_EQ(L().sectors[0]->surfaces.Count(), 5);
  EXPECT_EQ(L().sectors[0]->surfaces[4]->num, 4);
}

} // namespace
} // namespace mox::test

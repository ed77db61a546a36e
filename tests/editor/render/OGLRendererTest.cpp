// The OpenGL map renderer through the fake GL: what it sends for creation, scenes, culling,
// polygons and picks, how it orders the hits, and its projections with GLU's answers faked.
#include "../../platform/gl/FakeGL.h"
#include "RendererFakes.h"

#include "editor/render/OGLRenderer.h"
#include "level/base/Exceptions.h"
#include "level/base/Messages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace mox::test {
namespace {

// A pointer argument, which the log shows as "*".
GLint* const kAnyPointer = nullptr;

// A polygon of n corners on the unit circle, owning them.
struct TNGon {
  // Drives the OpenGL map renderer against the fake GL, whose log records each GL, GLU and surface
  // call as a string, and compares slices of that log with the calls a step must send. Each test
  // builds the renderer through Make, whose surface factory counts the surfaces it creates and
  // passes on whether they may be made current. Mark and Since cut the log at a point, so only the
  // calls of one step are compared. Polygons come from an n-corner shape whose corner i sits at
  // (i, 2i, 3i), and the drawing tests expect exactly these corners back in glVertex3d calls.
  explicit TNGon(int n) : pool(ListOwnership::Owns) {
    for (int i = 0; i < n; ++i) {
      auto* v = new TVertex(V(i, i * 2, i * 3));
      pool.Add(v);
      polygon.AddVertex(v);
    }
  }
  // Created with Owns, so the pool holds the corners the polygon below is built from.
  TVertices pool;
  TPolygon polygon;
};

class OGLRendererTest : public ::testing::Test {
protected:
  void SetUp() override { ResetMessages(); }
  void TearDown() override {
    renderer.reset();
    ResetMessages();
  }
  TOGLRenderer& Make() {
    // The factory reads canMakeCurrent when the renderer calls it, so a test sets that flag before
    // Make; surfaces counts every surface the renderer asks for.
    renderer = std::make_unique<TOGLRenderer>(&viewer, [this](int w, int h) {
      auto s = std::make_unique<TFakeGLSurface>(w, h);
      s->canMakeCurrent = canMakeCurrent;
      surfaces++;
      return s;
    });
    return *renderer;
  }
  // The log from now on.
  size_t Mark() const { return FakeGL().log.size(); }
  // The mark must be no larger than the log's current size, as Mark gives it.
  static std::vector<std::string> Since(size_t mark) {
    const auto& log = FakeGL().log;
    return std::vector<std::string>(log.begin() + static_cast<std::ptrdiff_t>(mark), log.end());
  }

  // Declared first, so the fake GL exists before the viewer and renderer are built and is
  // destroyed after them.
  TFakeGLScope fake;
  TFakeViewer viewer{640, 480};
  std::unique_ptr<TOGLRenderer> renderer;
  bool canMakeCurrent = true;
  int surfaces = 0;
};

TEST_F(OGLRendererTest, CreationMakesTheContextShowsAFrameAndDrawsOutlines) {
  Make();
  // Creation resizes and makes the surface current twice, shows one frame, then sets outline mode
  // and draws in white and grey.
  const std::vector<std::string> want = {
      "Surface Resize 640 480",
      "Surface MakeCurrent",
      "Surface MakeCurrent",
      "Surface Resize 640 480",
      Call("glViewport", 0, 0, 640, 480),
      "Surface Swap",
      Call("glPolygonMode", GL_FRONT_AND_BACK, GL_LINE),
      Call("glColor3ub", 255, 255, 255),
      Call("glColor3ub", 127, 127, 127),
  };
  EXPECT_EQ(FakeGL().log, want);
  EXPECT_EQ(renderer->Palette, nullptr);
  EXPECT_EQ(renderer->HandleWMQueryPal(), 0);
  EXPECT_EQ(renderer->HandleWMChangePal(), 0);
  // The slot no part of the program calls does nothing; culling is left to GL.
  const size_t mark = Mark();
  renderer->Configure();
  EXPECT_TRUE(Since(mark).empty());
  TTestCube cube;
  // This renderer leaves facing tests to GL, so asking it throws instead of answering.
  EXPECT_THROW(renderer->IsPolygonFacing(*cube.faces.GetItem(0)), EAbstractError);
}

TEST_F(OGLRendererTest, CreationFailsWithoutTheLibrariesOrAContext) {
  // With GLU missing, creation fails before any surface is made and leaves one warning naming the
  // library.
  FakeGL().missingLibraries = {"libGLU.so.1"};
  try {
    Make();
    FAIL() << "no exception";
  } catch (const EMoxError& e) {
    EXPECT_STREQ(e.what(), "Couldn't initialize OpenGL");
  }
  EXPECT_EQ(surfaces, 0);
  EXPECT_EQ(RecordedMessages().lines,
            std::vector<std::string>{"Warning: Couldn't load libGLU.so.1"});

  FakeGL().missingLibraries.clear();
  // A surface that can't be made current is made once and then deleted, and creation throws.
  canMakeCurrent = false;
  EXPECT_THROW(Make(), EMoxError);
  EXPECT_EQ(surfaces, 1);
  EXPECT_EQ(FakeGL().log.back(), "Surface Delete");
}

TEST_F(OGLRendererTest, ASceneSetsTheOrthographicBoxAndTheLookAtAndClears) {
  TOGLRenderer& r = Make();
  r.SetCamZAxis(0, 0.6, 0.8);
  r.SetCamXAxis(1, 0, 0);
  r.Scale = 2;
  r.CamX = 1;
  r.CamY = -2;
  r.CamZ = 3.5;
  r.SetColor(2, 51, 102, 255);
  r.SetViewPort(0, 0, 800, 400);
  const size_t mark = Mark();
  // The look-at eye is at the origin looking along the negated camera z axis, and the camera
  // position is then applied as a translation.
  r.BeginScene();
  // 800 pixels of 16 / 2 world units each: 100 units wide, 50 high.
  const std::vector<std::string> want = {
      "Surface MakeCurrent",
      Call("glMatrixMode", GL_PROJECTION),
      "glLoadIdentity",
      Call("glOrtho", -50.0, 50.0, -25.0, 25.0, -10000.0, 10000.0),
      Call("glMatrixMode", GL_MODELVIEW),
      "glLoadIdentity",
      Call("gluLookAt", 0.0, 0.0, 0.0, -0.0, -0.6, -0.8, r.CamYAxis.x, r.CamYAxis.y, r.CamYAxis.z),
      Call("glTranslated", 1.0, -2.0, 3.5),
      Call("glClearColor", 0.2f, 0.4f, 1.0f, 0.0f),
      Call("glClear", GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT),
  };
  // Clear colour 51, 102, 255 over 255 gives 0.2, 0.4 and 1.0.
  EXPECT_EQ(Since(mark), want);
  // The y axis equals the cross product of z and x: (0, 0.6, 0.8) × (1, 0, 0) = (0, 0.8, −0.6).
  EXPECT_NEAR(r.CamYAxis.y, 0.8, 1e-12);
  EXPECT_NEAR(r.CamYAxis.z, -0.6, 1e-12);
  // The background colour is stored only; other colours go to GL and are not.
  EXPECT_EQ(r.BackgroundColor.B, 255);
  const size_t before = Mark();
  // Indices 0 and 7 go straight to glColor3ub; only index 2, the background, is kept and not sent.
  r.SetColor(0, 1, 2, 3);
  r.SetColor(7, 4, 5, 6);
  EXPECT_EQ(Since(before),
            (std::vector<std::string>{Call("glColor3ub", 1, 2, 3), Call("glColor3ub", 4, 5, 6)}));
  EXPECT_EQ(r.BackgroundColor.R, 51);

  const size_t end = Mark();
  r.EndScene();
  EXPECT_EQ(Since(end), (std::vector<std::string>{"glFlush", "Surface Swap"}));
  EXPECT_EQ(viewer.presented, 1);
}

TEST_F(OGLRendererTest, PolygonsAreTrianglesQuadsOrPolygonsAndCullingIsGLs) {
  TOGLRenderer& r = Make();
  // Three corners draw as triangles, four as quads, any more as one polygon.
  for (const auto& [corners, primitive] :
       std::vector<std::pair<int, GLenum>>{{3, GL_TRIANGLES}, {4, GL_QUADS}, {5, GL_POLYGON}}) {
    TNGon gon(corners);
    const size_t mark = Mark();
    r.DrawPolygon(gon.polygon);
    std::vector<std::string> want = {Call("glBegin", primitive)};
    for (int i = 0; i < corners; ++i)
      want.push_back(Call("glVertex3d", 1.0 * i, 2.0 * i, 3.0 * i));
    want.push_back("glEnd");
    EXPECT_EQ(Since(mark), want) << corners << " corners";
  }
  const size_t mark = Mark();
  r.SetCulling(-1);
  r.SetCulling(1);
  r.SetCulling(0);
  r.SetCulling(2);
  // −1 culls back faces, 1 front faces, 0 disables culling, and 2 sends nothing, so four calls
  // give five GL calls.
  const std::vector<std::string> want = {
      Call("glEnable", GL_CULL_FACE), Call("glCullFace", GL_BACK), Call("glEnable", GL_CULL_FACE),
      Call("glCullFace", GL_FRONT), Call("glDisable", GL_CULL_FACE)};
  EXPECT_EQ(Since(mark), want);
}

TEST_F(OGLRendererTest, ModelsAreTurnedMovedAndDrawnWithoutCulling) {
  TOGLRenderer& r = Make();
  TNGon gon(3);
  TPolygons polys(ListOwnership::Refers);
  polys.Add(&gon.polygon);
  r.SetCulling(1);
  const size_t mark = Mark();
  // Seven calls: disable culling, a three-corner triangle rotated and offset by (10, 20, 30), then
  // culling back on since it was on before.
  r.DrawPolygonsAt(polys, 10, 20, 30, 0, 90, 0);
  TVector turned{1, 2, 3};
  RotateVectorPYR(turned, 0, 90, 0);
  ASSERT_NEAR(std::abs(turned.x), 2, 1e-12); // a quarter turn about z
  const auto got = Since(mark);
  ASSERT_EQ(got.size(), 7u);
  EXPECT_EQ(got[0], Call("glDisable", GL_CULL_FACE));
  EXPECT_EQ(got[1], Call("glBegin", GL_TRIANGLES));
  EXPECT_EQ(got[2], Call("glVertex3d", 10.0, 20.0, 30.0));
  EXPECT_EQ(got[3], Call("glVertex3d", 10 + turned.x, 20 + turned.y, 30 + turned.z));
  EXPECT_EQ(got[6], Call("glEnable", GL_CULL_FACE));

  const size_t lines = Mark();
  r.DrawLine(V(1, 2, 3), V(4, 5, 6));
  r.DrawVertex(7, 8, 9);
  const std::vector<std::string> want = {Call("glBegin", GL_LINES),
                                         Call("glVertex3d", 1.0, 2.0, 3.0),
                                         Call("glVertex3d", 4.0, 5.0, 6.0),
                                         "glEnd",
                                         Call("glBegin", GL_POINTS),
                                         Call("glVertex3d", 7.0, 8.0, 9.0),
                                         "glEnd"};
  EXPECT_EQ(Since(lines), want);
}

TEST_F(OGLRendererTest, APickIsAFilledSelectionAroundTheClickWithCullingOffUntilSetAgain) {
  TOGLRenderer& r = Make();
  r.SetCulling(1);
  r.FSelected.Add(99);
  const size_t mark = Mark();
  // The click's y 50 becomes 480 − 50 = 430 for a 4 by 4 pixel pick region, and the earlier
  // selection is emptied.
  r.BeginPick(100, 50);
  const std::vector<std::string> head = {
      "Surface MakeCurrent",
      Call("glSelectBuffer", 2048, r.SelectBuffer.data()),
      Call("glRenderMode", GL_SELECT),
      Call("glDisable", GL_CULL_FACE),
      Call("glPolygonMode", GL_FRONT_AND_BACK, GL_FILL),
      "glInitNames",
      Call("glPushName", 0),
      Call("glMatrixMode", GL_PROJECTION),
      "glLoadIdentity",
      Call("glGetIntegerv", GL_VIEWPORT, kAnyPointer),
      Call("gluPickMatrix", 100.0, 430.0, 4.0, 4.0, kAnyPointer),
      Call("glOrtho", -20.0, 20.0, -15.0, 15.0, -10000.0, 10000.0),
  };
  auto got = Since(mark);
  got.resize(std::min(got.size(), head.size()));
  EXPECT_EQ(got, head);
  EXPECT_EQ(r.FSelected.Count(), 0);
  EXPECT_EQ(FakeGL().selectBuffer, r.SelectBuffer.data());

  TNGon gon(4);
  const size_t names = Mark();
  // Each pick loads its name before its primitive: 17 at index 0 with its quad through index 6, 18
  // at 7 with one point through 10, then 19 at 11.
  r.PickPolygon(gon.polygon, 17);
  r.PickVertex(1, 2, 3, 18);
  r.PickLine(V(0, 0, 0), V(1, 1, 1), 19);
  const auto picked = Since(names);
  EXPECT_EQ(picked[0], Call("glLoadName", 17));
  EXPECT_EQ(picked[1], Call("glBegin", GL_QUADS));
  EXPECT_EQ(picked[7], Call("glLoadName", 18));
  EXPECT_EQ(picked[8], Call("glBegin", GL_POINTS));
  EXPECT_EQ(picked[11], Call("glLoadName", 19));
  EXPECT_EQ(picked[12], Call("glBegin", GL_LINES));

  // After the pick culling is off until a scene sets it again.
  FakeGL().hits = 0;
  // No hits leave nothing selected, and culling stays off: the model below draws with no disable
  // or enable around it.
  r.EndPick();
  r.DrawPolygon(gon.polygon);
  TPolygons polys(ListOwnership::Refers);
  polys.Add(&gon.polygon);
  const size_t models = Mark();
  r.DrawPolygonsAt(polys, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(Since(models).front(), Call("glBegin", GL_QUADS));
  const size_t again = Mark();
  // Setting culling again sends both calls, so GL gets its state back after the pick.
  r.SetCulling(1);
  EXPECT_EQ(Since(again), (std::vector<std::string>{Call("glEnable", GL_CULL_FACE),
                                                    Call("glCullFace", GL_FRONT)}));
}

// The records' minimum depths are unsigned: a hit beyond the middle of the depth range (its top
// bit set) lies behind one before it.
TEST_F(OGLRendererTest, HitsAreListedNearestFirstByUnsignedDepthInBufferOrderOnTies) {
  TOGLRenderer& r = Make();
  r.BeginPick(10, 10);
  // Each record is a name count, the minimum and maximum depth, then the names. Sorted by unsigned
  // minimum depth: 0x10000000 for 8 and 11 in buffer order, 0x7FFFFFFF for 12, then 0x90000000 for
  // 7 and for 9 with 10, again in buffer order.
  const std::vector<GLuint> records = {1, 0x90000000u, 0xA0000000u, 7,      //
                                       1, 0x10000000u, 0x20000000u, 8,      //
                                       2, 0x90000000u, 0x90000000u, 9,  10, //
                                       1, 0x10000000u, 0x30000000u, 11,     //
                                       1, 0x7FFFFFFFu, 0x7FFFFFFFu, 12};
  std::copy(records.begin(), records.end(), FakeGL().selectBuffer);
  FakeGL().hits = 5;
  const size_t mark = Mark();
  r.EndPick();
  // Ending a pick flushes, returns to render mode and restores outlines.
  EXPECT_EQ(Since(mark),
            (std::vector<std::string>{"glFlush", Call("glRenderMode", GL_RENDER),
                                      Call("glPolygonMode", GL_FRONT_AND_BACK, GL_LINE)}));
  std::vector<int> got;
  for (int i = 0; i < r.FSelected.Count(); ++i)
    got.push_back(r.FSelected.GetInt(i));
  EXPECT_EQ(got, (std::vector<int>{8, 11, 12, 7, 9, 10}));

  // An overflow of the buffer (a negative count) finds nothing.
  r.BeginPick(10, 10);
  // The hit count comes from the fake's value, here below zero.
  FakeGL().hits = -1;
  r.EndPick();
  EXPECT_EQ(r.FSelected.Count(), 0);
}

TEST_F(OGLRendererTest, ProjectionsFlipTheRowsAndRoundHalvesToEven) {
  TOGLRenderer& r = Make();
  // The fake GLU gives its input back: window coordinates are then world coordinates.
  int sx = 0, sy = 0;
  // Halves round to even: 10.5 gives 10 and 21.5 gives 22; the row flips as 480 − 20.
  r.ProjectPoint(10.5, 20.5, 0, sx, sy);
  EXPECT_EQ(sx, 10);
  EXPECT_EQ(sy, 480 - 20);
  r.ProjectPoint(11.5, 21.5, 0, sx, sy);
  EXPECT_EQ(sx, 12);
  EXPECT_EQ(sy, 480 - 22);

  double x = 0, y = 0, z = 0;
  // Row 10 maps back to 480 − 10 = 470.
  r.UnProjectPoint(5, 10, 1, x, y, z);
  EXPECT_EQ(x, 5);
  EXPECT_EQ(y, 470);
  EXPECT_EQ(z, 1);

  // The ray from depth 0 to depth 1 meets the plane z = 0.25.
  ASSERT_TRUE(r.GetXYZonPlaneAt(7, 30, TVector{0, 0, 1}, 0, 0, 0.25, x, y, z));
  EXPECT_EQ(x, 7);
  EXPECT_EQ(y, 450);
  EXPECT_EQ(z, 0.25);
  EXPECT_FALSE(r.GetXYZonPlaneAt(20000, 30, TVector{0, 0, 1}, 0, 0, 0.25, x, y, z));
  // The ray keeps x = 7, parallel to the plane x = 0, so there is no crossing.
  EXPECT_FALSE(r.GetXYZonPlaneAt(7, 30, TVector{1, 0, 0}, 0, 0, 0, x, y, z));
  const auto log = LogFrom("", "gluUnProject");
  EXPECT_EQ(log[log.size() - 2], Call("gluUnProject", 7.0, 450.0, 0.0));
  EXPECT_EQ(log.back(), Call("gluUnProject", 7.0, 450.0, 1.0));
  r.GridNormal = TVector{0, 0, 1};
  r.GridZ = 0.123456;
  // z comes back as 0.1235, the grid height 0.123456 at four decimals.
  ASSERT_TRUE(r.GetGridAt(1, 2, x, y, z));
  EXPECT_DOUBLE_EQ(z, 0.1235);
}

} // namespace
} // namespace mox::test

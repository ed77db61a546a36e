// The OpenGL preview back-end through the fake GL: its creation and state, the content of the
// sector and thing display lists (primitives, corner order, colours, texture coordinates,
// texturing per face), the textures in both paths, the lists' lifetimes, the view transform, and
// the pick's names and choice of the nearest hit.
#include "../../level/ImageFixtures.h"
#include "../../level/ProjectFolderFixture.h"
#include "../../level/SectorBuilder.h"
#include "../../platform/gl/FakeGL.h"
#include "PreviewFakes.h"

#include "level/base/Exceptions.h"
#include "level/formats/resources/Model3DO.h"
#include "preview/core/OGLPRenderer.h"
#include "preview/core/SceneRules.h"

#include <algorithm>
#include <cmath>

namespace mox::test {
namespace {

// A pointer argument, which the log shows as "*".
const void* const kAnyBytes = nullptr;

// A control whose context is a fake surface.
class TGLControl : public TFakeControl {
public:
  // Builds a fake surface the size of the control's client area and copies the extension set and
  // the colour-table offer into it when it is created. Tests must set those fields before Make,
  // because a surface already made keeps the values it was given.
  std::unique_ptr<TGLSurface> CreateGLSurface() override {
    auto s = std::make_unique<TFakeGLSurface>(ClientWidth(), ClientHeight());
    s->extensions = extensions;
    s->offerColorTable = offerColorTable;
    return s;
  }
  // The extension names the fake surface reports. The loop in the first test shows that a
  // palettized texture path needs both this extension and offerColorTable.
  std::set<std::string> extensions;
  bool offerColorTable = false;
};

// Builds the renderer only in Make, so a test can first adjust the control or FakeGL (missing
// functions, extensions) and take log marks around exactly the calls it means to check.
class OGLPRendererTest : public moxtest::ProjectFolderTest {
protected:
  // Frees the renderer, with its lists, textures and surface, while the fake GL still records, and
  // before the base fixture's own teardown.
  void TearDown() override {
    r.reset();
    moxtest::ProjectFolderTest::TearDown();
  }
  // Any previous renderer is released by the assignment, after the new one is constructed but
  // before it is initialized. Its cleanup calls therefore land in the log between the two.
  TOGLPRenderer& Make() {
    r = std::make_unique<TOGLPRenderer>(control);
    r->Initialize();
    return *r;
  }
  // A one-surface sector with the corners given, in order.
  TJKSector* Polygon(const std::vector<TVector>& corners) {
    // Indices 0 to n-1, so the single face uses every corner in the order given.
    std::vector<int> face;
    for (int i = 0; i < int(corners.size()); ++i)
      face.push_back(i);
    return moxtest::AddPolySector(*Level, corners, {face}, false);
  }
  // n corners on the unit circle in the plane y = 5, at angle 2 pi i / n; n = 4 gives roughly
  // (1,5,0), (0,5,1), (-1,5,0), (0,5,-1).
  static std::vector<TVector> Circle(int n) {
    std::vector<TVector> corners;
    for (int i = 0; i < n; ++i) {
      const double a = 2 * M_PI * i / n;
      corners.push_back({std::cos(a), 5, std::sin(a)});
    }
    return corners;
  }
  // The index the next logged call will get. Passing it to Since or Index limits a check to calls
  // made after this point.
  size_t Mark() const { return FakeGL().log.size(); }
  // rfind(prefix, 0) == 0 is a starts-with test, so "glDelete" keeps both glDeleteTextures and
  // glDeleteLists. An empty prefix keeps every line from the mark on.
  static std::vector<std::string> Since(size_t mark, const std::string& prefix = {}) {
    std::vector<std::string> out;
    const auto& log = FakeGL().log;
    for (size_t i = mark; i < log.size(); ++i)
      if (prefix.empty() || log[i].rfind(prefix, 0) == 0) out.push_back(log[i]);
    return out;
  }
  // Returns an absolute log position, or -1 when the line is absent, so comparing two results
  // shows which call came first.
  static long Index(const std::string& line, size_t from = 0) {
    const auto& log = FakeGL().log;
    auto it = std::find(log.begin() + static_cast<std::ptrdiff_t>(from), log.end(), line);
    return it == log.end() ? -1 : static_cast<long>(it - log.begin());
  }
  // Keeps only the lines starting with "Warning: " and strips those nine characters, so tests
  // compare bare message text.
  static std::vector<std::string> Warnings() {
    std::vector<std::string> out;
    for (const std::string& l : RecordedMessages().lines)
      if (l.rfind("Warning: ", 0) == 0) out.push_back(l.substr(9));
    return out;
  }

  // Declared first, so the fake GL scope is built before the control and the renderer and outlives
  // them both, recording the renderer's destructor calls.
  TFakeGLScope fake;
  TGLControl control;
  std::unique_ptr<TOGLPRenderer> r;
};

TEST_F(OGLPRendererTest, InitializeSetsTheStateAndWarnsWithoutPalettizedTextures) {
  Make();
  const std::vector<std::string> want = {
      "Surface Resize 320 240",           "Surface MakeCurrent",
      Call("glViewport", 0, 0, 320, 240), "Surface Swap",
      Call("glEnable", GL_CULL_FACE),     Call("glCullFace", GL_BACK),
      Call("glFrontFace", GL_CCW),        Call("glEnable", GL_DEPTH_TEST),
      Call("glShadeModel", GL_SMOOTH)};
  // The whole log equals the list, so Initialize makes no other GL or surface call on this path.
  EXPECT_EQ(FakeGL().log, want);
  // Without the extension the renderer keeps no entry point, which selects the RGB texture path.
  EXPECT_EQ(r->ColorTableEXT, nullptr);
  EXPECT_EQ(Warnings(), std::vector<std::string>{
                            "Your OpenGL implemetation doesn't support palettized textures!"});

  // An entry point without the extension does not count; with both there is no warning.
  for (bool extension : {false, true}) {
    ResetMessages();
    control.offerColorTable = true;
    control.extensions =
        extension ? std::set<std::string>{"GL_EXT_paletted_texture"} : std::set<std::string>{};
    Make();
    EXPECT_EQ(r->ColorTableEXT != nullptr, extension);
    EXPECT_EQ(Warnings().empty(), extension);
  }
  // This back-end raises EAbstractError, whereas the D3D renderer turns its sub-scene here.
  EXPECT_THROW(r->SetPCHYAW(1, 2), EAbstractError);
}

TEST_F(OGLPRendererTest, InitializeFailsWithoutTheLibrariesOrAContext) {
  // The fake reports glViewport as unavailable, so loading the GL entry points fails inside
  // Initialize.
  FakeGL().missingFunctions = {"glViewport"};
  r = std::make_unique<TOGLPRenderer>(control);
  try {
    r->Initialize();
    FAIL() << "no exception";
  } catch (const EMoxError& e) {
    EXPECT_STREQ(e.what(), "Couldn't initialize OpenGL");
  }
  // After the failure no rendering context is kept.
  EXPECT_EQ(r->RC, nullptr);
  // Cleared so the plain-control case below fails only for its own reason.
  FakeGL().missingFunctions.clear();
  // A control without OpenGL.
  TFakeControl plain;
  // A bare TFakeControl has no CreateGLSurface override, so there is nothing to draw into.
  TOGLPRenderer other(plain);
  EXPECT_THROW(other.Initialize(), EMoxError);
}

// A control whose client area changed size: the context's frame takes the new size and GL draws
// into all of it, so that the picture fills the area; before Initialize there is nothing to size.
TEST_F(OGLPRendererTest, ANewViewportSizeResizesTheFrameAndTheGLViewport) {
  TOGLPRenderer bare(control);
  const size_t before = Mark();
  // Without Initialize there is no surface, so the call must log nothing at all.
  bare.SetViewPort(0, 0, 520, 390);
  EXPECT_TRUE(Since(before).empty());
  Make();
  const size_t mark = Mark();
  r->SetViewPort(0, 0, 520, 390);
  // The context is made current before the surface is resized and the viewport is set to the full
  // new area.
  EXPECT_EQ(Since(mark), (std::vector<std::string>{"Surface MakeCurrent", "Surface Resize 520 390",
                                                   Call("glViewport", 0, 0, 520, 390)}));
}

TEST_F(OGLPRendererTest, SurfacesBecomeTrianglesQuadsOrPolygonsOfAtMost24Corners) {
  Make();
  for (const auto& [corners, primitive, sent] : std::vector<std::tuple<int, GLenum, int>>{
           {3, GL_TRIANGLES, 3}, {4, GL_QUADS, 4}, {5, GL_POLYGON, 5}, {30, GL_POLYGON, 24}}) {
    TJKSector* s = Polygon(Circle(corners));
    s->surfaces[0]->Material.clear(); // no texture: the list alone is looked at
    s->Flags = int(kSectorPreviewAs3DO);
    const size_t mark = Mark();
    r->AddSector(s);
    const auto list = Since(mark);
    EXPECT_EQ(std::count(list.begin(), list.end(), Call("glBegin", primitive)), 1) << corners;
    EXPECT_EQ(Since(mark, "glVertex3f").size(), size_t(sent)) << corners;
    EXPECT_EQ(list.back(), "glEndList");
  }
  // Each AddSector compiles one list and takes the next name, so four sectors give names 1 to 4,
  // kept in the order added.
  EXPECT_EQ(r->scLists, (std::vector<GLuint>{1, 2, 3, 4}));
}

TEST_F(OGLPRendererTest, ASectorListHasColoursCornerOrderAndTexturesMadeBeforeIt) {
  Put("tex.mat", moxtest::MakeTextureMat(64, 32));
  Make();
  TJKSector* s = Polygon({{0, 2, 0}, {1, 2, 0}, {1, 2, 1}, {0, 2, 1}});
  // A second surface whose material cannot be found.
  s->surfaces.Add(s->NewSurface());
  for (int i : {3, 2, 1})
    s->surfaces[1]->AddVertex(s->vertices[i]);
  s->surfaces[1]->Material = "none.mat";
  // Sector light 0.25 and surface light 0.125 are added to each corner's intensity, so intensity
  // 0.5 gives a grey of 0.875.
  s->ExtraLight = 0.25f;
  s->num = 3;
  TJKSurface* f = s->surfaces[0];
  f->Material = "tex.mat";
  f->Light = 1;
  f->ExtraLight = 0.125f;
  for (int i = 0; i < 4; ++i) {
    f->TXVertices->GetItem(i)->Intensity = 0.5f;
    f->TXVertices->GetItem(i)->u = 16.0f * i;
    f->TXVertices->GetItem(i)->v = 8.0f;
  }
  f->TXVertices->GetItem(2)->Intensity = 0.75f; // 0.75 + 0.375 is passed on unclamped
  const size_t mark = Mark();
  r->AddSector(s);
  // Both surfaces get render IDs in list order, including the one whose texture could not be
  // loaded.
  EXPECT_EQ(f->RenderID, 0);
  EXPECT_EQ(s->surfaces[1]->RenderID, 1);
  // The warning uses the sector's num (3) and the surface's index (1).
  EXPECT_EQ(Warnings().back(), "Cannot load none.mat for sector 3 surface 1");

  // The texture is made first, outside the list.
  const long image = Index(
      Call("glTexImage2D", GL_TEXTURE_2D, 0, 3, 64, 32, 0, GL_RGB, GL_UNSIGNED_BYTE, kAnyBytes),
      mark);
  const long newList = Index(Call("glNewList", 1, GL_COMPILE), mark);
  ASSERT_GE(image, 0);
  ASSERT_GT(newList, image);
  // The compiled list, from glNewList to the end of the log.
  const std::vector<std::string> list(FakeGL().log.begin() + newList, FakeGL().log.end());
  std::vector<std::string> want = {
      Call("glNewList", 1, GL_COMPILE), Call("glEnable", GL_TEXTURE_2D),
      Call("glBindTexture", GL_TEXTURE_2D, 1), Call("glBegin", GL_QUADS)};
  // Corner k's grey is its intensity plus 0.375: 0.5 gives 0.875, and corner 2's 0.75 gives 1.125.
  const float grey[4] = {0.875f, 0.875f, 1.125f, 0.875f};
  const double corners[4][3] = {{0, 2, 0}, {1, 2, 0}, {1, 2, 1}, {0, 2, 1}};
  for (int k = 0; k < 4; ++k) {
    want.push_back(Call("glColor3f", grey[k], grey[k], grey[k]));
    // u = 16k over the MAT's width of 64 gives 0.25k; v = 8 over its height of 32 gives 0.25.
    want.push_back(Call("glTexCoord2f", 0.25f * k, 0.25f));
    want.push_back(
        Call("glVertex3f", float(corners[k][0]), float(corners[k][1]), float(corners[k][2])));
  }
  want.push_back("glEnd");
  // Without its texture the face is drawn with texturing off.
  want.push_back(Call("glDisable", GL_TEXTURE_2D));
  want.push_back(Call("glBegin", GL_TRIANGLES));
  EXPECT_EQ(std::vector<std::string>(list.begin(), list.begin() + long(want.size())), want);
  // Only four texture coordinates appear, because the untextured triangle sends none.
  EXPECT_EQ(Since(size_t(newList), "glTexCoord2f").size(), 4u);
  EXPECT_EQ(list.back(), "glEndList");

  // "Preview as 3DO": the corners in reverse order, all white.
  s->Flags = int(kSectorPreviewAs3DO);
  const size_t again = Mark();
  r->UpdateSector(s);
  // The update deletes the old list 1 once and compiles a replacement, list 2, as scLists shows
  // below.
  EXPECT_EQ(Since(again, "glDeleteLists"), std::vector<std::string>{Call("glDeleteLists", 1, 1)});
  const auto vertices = Since(again, "glVertex3f");
  // The first corner sent is the surface's last, (0, 2, 1).
  EXPECT_EQ(vertices.front(), Call("glVertex3f", 0.0f, 2.0f, 1.0f));
  const auto colours = Since(again, "glColor3f");
  EXPECT_TRUE(std::all_of(colours.begin(), colours.end(), [](const std::string& c) {
    return c == Call("glColor3f", 1.f, 1.f, 1.f);
  }));
  EXPECT_EQ(r->scLists, std::vector<GLuint>{2});
}

TEST_F(OGLPRendererTest, TexturesAreRGBOrIndicesWithAColourTable) {
  TPalette palette{};
  // Entry i is (3i, 3i+1, 3i+2) mod 251, so index 5 gives 15, 16, 17 and index 255 gives 12, 13,
  // 14.
  for (size_t i = 0; i < palette.size(); ++i)
    palette[i] = static_cast<uint8_t>(i % 251);
  // A picture of 2 x 2 indices in lines of 4 bytes.
  TIndexedImage image;
  image.Width = image.Height = 2;
  image.Stride = ImageStride(2);
  image.Pal = PalFromRGB(palette);
  // Row 0 holds indices 0 and 1 and row 1 holds 5 and 255, each followed by two padding bytes.
  image.Bits = {0, 1, 0, 0, 5, 255, 0, 0};
  Make();
  {
    const size_t mark = Mark();
    auto t = TOGLTexture::Create(image, nullptr);
    EXPECT_EQ(t->Width, 2);
    const std::vector<std::string> want = {
        "glGetError",
        Call("glPixelStorei", GL_UNPACK_ALIGNMENT, 1),
        Call("glGenTextures", 1, kAnyBytes),
        Call("glBindTexture", GL_TEXTURE_2D, t->Name),
        Call("glTexEnvf", GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, float(GL_MODULATE)),
        Call("glTexParameterf", GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, float(GL_REPEAT)),
        Call("glTexParameterf", GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, float(GL_REPEAT)),
        Call("glTexParameterf", GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, float(GL_NEAREST)),
        Call("glTexParameterf", GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, float(GL_NEAREST)),
        Call("glTexImage2D", GL_TEXTURE_2D, 0, 3, 2, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, kAnyBytes),
        "glGetError",
        Call("glEnable", GL_TEXTURE_2D),
        Call("glHint", GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST),
        Call("glBindTexture", GL_TEXTURE_2D, 0)};
    // glGetError is called before the upload to discard any stale error, and again after it to
    // check the upload alone.
    EXPECT_EQ(Since(mark), want);
    // Each index looked up in the palette, the lines packed.
    EXPECT_EQ(FakeGL().texImage, (std::vector<uint8_t>{0, 1, 2, 3, 4, 5, 15, 16, 17, 12, 13, 14}));
    const size_t freed = Mark();
    // Destroying the texture unbinds it, then deletes its name 1.
    t.reset();
    EXPECT_EQ(Since(freed), (std::vector<std::string>{Call("glBindTexture", GL_TEXTURE_2D, 0),
                                                      Call("glDeleteTextures", 1, 1)}));
  }
  {
    // Given the colour table, the indices are uploaded as they are with GL_COLOR_INDEX. Padding is
    // dropped, leaving 0, 1, 5, 255.
    auto t = TOGLTexture::Create(image, &fakegl::ColorTableEXT);
    EXPECT_EQ(Since(0, "glColorTableEXT").back(), Call("glColorTableEXT", GL_TEXTURE_2D, GL_RGB8,
                                                       256, GL_RGBA, GL_UNSIGNED_BYTE, kAnyBytes));
    EXPECT_EQ(Since(0, "glTexImage2D").back(),
              Call("glTexImage2D", GL_TEXTURE_2D, 0, 0x80E5, 2, 2, 0, GL_COLOR_INDEX,
                   GL_UNSIGNED_BYTE, kAnyBytes));
    EXPECT_EQ(FakeGL().texImage, (std::vector<uint8_t>{0, 1, 5, 255}));
    // 256 entries of four bytes, red, green, blue and alpha.
    ASSERT_EQ(FakeGL().colorTable.size(), 1024u);
    // Entry 1 is the palette's red, green, blue with alpha 0.
    EXPECT_EQ(
        std::vector<uint8_t>(FakeGL().colorTable.begin() + 4, FakeGL().colorTable.begin() + 8),
        (std::vector<uint8_t>{3, 4, 5, 0}));
  }
  // GL refusing the image fails the build, which the cache then keeps as none.
  FakeGL().error = GL_INVALID_OPERATION; // left by someone else: not this image's
  // The stale error is taken by the first glGetError, so only the upload's own error makes Create
  // throw.
  FakeGL().texImageError = GL_INVALID_VALUE;
  EXPECT_THROW(TOGLTexture::Create(image, nullptr), EMoxError);
  // Texture 0 is bound again even when the build fails.
  EXPECT_EQ(Since(0, "glBindTexture").back(), Call("glBindTexture", GL_TEXTURE_2D, 0));
  FakeGL().texImageError = GL_NO_ERROR;
}

TEST_F(OGLPRendererTest, ListsLiveFromAddToDeleteUpdateOrClearAndGoBeforeTheContext) {
  Put("tex.mat", moxtest::MakeTextureMat(8, 8));
  Make();
  TJKSector* a = moxtest::AddBox(*Level, 0, 0, 0, 1, 1, 1);
  TJKSector* b = moxtest::AddBox(*Level, 2, 0, 0, 3, 1, 1);
  for (TJKSector* s : {a, b})
    for (TJKSurface* f : s->surfaces)
      f->Material = "tex.mat";
  TThing* plain = Level->Things.Add(Level->NewThing());
  r->AddSector(a);
  r->AddSector(b);
  r->AddThing(plain); // no model: list 0, nothing compiled
  EXPECT_EQ(r->scLists, (std::vector<GLuint>{1, 2}));
  EXPECT_EQ(r->thLists, std::vector<GLuint>{0});
  // Both boxes use one material, so the texture cache holds one entry.
  EXPECT_EQ(r->Textures.TXList.size(), 1u);

  size_t mark = Mark();
  r->Redraw();
  // Redraw sets the projection as perspective 85 with aspect 1.0 and planes 0.05 to 1000, then a
  // -90 turn about X, pitch, yaw and the negative camera offset. Only the sector lists are called;
  // the thing's list 0 is not.
  const std::vector<std::string> view = {"Surface MakeCurrent",
                                         Call("glMatrixMode", GL_PROJECTION),
                                         "glLoadIdentity",
                                         Call("gluPerspective", 85.0, 1.0, 0.05, 1000.0),
                                         Call("glRotated", -90.0, 1.0, 0.0, 0.0),
                                         Call("glRotated", r->Pitch, 1.0, 0.0, 0.0),
                                         Call("glRotated", r->Yaw, 0.0, 0.0, 1.0),
                                         Call("glTranslated", -r->CamX, -r->CamY, -r->CamZ),
                                         Call("glMatrixMode", GL_MODELVIEW),
                                         "glLoadIdentity",
                                         Call("glClear", GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT),
                                         Call("glCallList", 1),
                                         Call("glCallList", 2),
                                         "glFlush",
                                         "Surface Swap"};
  EXPECT_EQ(Since(mark), view);

  mark = Mark();
  r->DeleteSector(a);
  // Once a is gone, deleting it again logs no call.
  r->DeleteSector(a); // not held any more: nothing
  // Updating b deletes its list 2 and compiles list 3.
  r->UpdateSector(b);
  // The thing held list 0, so removing it deletes no list.
  r->DeleteThing(plain);
  EXPECT_EQ(Since(mark, "glDeleteLists"),
            (std::vector<std::string>{Call("glDeleteLists", 1, 1), Call("glDeleteLists", 2, 1)}));
  EXPECT_EQ(r->scLists, std::vector<GLuint>{3});
  EXPECT_TRUE(r->thLists.empty());

  // Clearing the sectors frees the textures and the lists; the colormaps stay.
  mark = Mark();
  r->ClearSectors();
  // The cached texture 1 and the remaining list 3 go; the colormap cache is not touched.
  EXPECT_EQ(Since(mark, "glDelete"), (std::vector<std::string>{Call("glDeleteTextures", 1, 1),
                                                               Call("glDeleteLists", 3, 1)}));
  EXPECT_TRUE(r->Textures.TXList.empty());
  EXPECT_FALSE(r->Textures.CmpList.empty());

  // Destroyed: the textures and lists go while the context is current, then the context.
  r->AddSector(b);
  mark = Mark();
  r.reset();
  const auto end = Since(mark);
  ASSERT_GE(end.size(), 4u);
  EXPECT_EQ(end.front(), "Surface MakeCurrent");
  EXPECT_NE(std::find(end.begin(), end.end(), Call("glDeleteTextures", 1, 2)), end.end());
  EXPECT_EQ(end[end.size() - 2], Call("glDeleteLists", 4, 1));
  EXPECT_EQ(end.back(), "Surface Delete");
}

// A thing of a one-face model: its face turned and moved, white, textured.
TEST_F(OGLPRendererTest, AThingListHoldsItsModelsFacesWhite) {
  Put("a.mat", moxtest::MakeTextureMat(64, 32));
  Make();
  T3DO model;
  model.Mats.Add("A.MAT");
  // Unlike the D3D path, corners go out in model order and unscaled, offset by the thing's X of
  // 10.
  AddTriangleFaces(model, {0});
  TThing* t = Level->Things.Add(Level->NewThing());
  t->X = 10;
  t->YAW = 90;
  t->a3DO = &model;
  const size_t mark = Mark();
  r->AddThing(t);
  const long newList = Index(Call("glNewList", 1, GL_COMPILE), mark);
  ASSERT_GT(newList, Index(Call("glTexImage2D", GL_TEXTURE_2D, 0, 3, 64, 32, 0, GL_RGB,
                                GL_UNSIGNED_BYTE, kAnyBytes),
                           mark));
  // Corner (1, 0, 0) turned by the thing's pitch, yaw and roll as the renderer turns it; corner
  // (0, 0, 0) lands on the thing's position, (10, 0, 0).
  TVector turned{1, 0, 0};
  RotateVectorPYR(turned, t->PCH, t->YAW, t->ROL);
  const std::vector<std::string> want = {
      Call("glNewList", 1, GL_COMPILE),
      Call("glEnable", GL_TEXTURE_2D),
      Call("glBindTexture", GL_TEXTURE_2D, 1),
      Call("glBegin", GL_TRIANGLES),
      Call("glColor3f", 1.f, 1.f, 1.f),
      Call("glTexCoord2f", 0.f, 0.f),
      Call("glVertex3f", 10.f, 0.f, 0.f),
      Call("glColor3f", 1.f, 1.f, 1.f),
      Call("glTexCoord2f", 0.5f, 0.f),
      Call("glVertex3f", float(10 + turned.x), float(turned.y), float(turned.z))};
  const std::vector<std::string> got(FakeGL().log.begin() + newList,
                                     FakeGL().log.begin() + newList + long(want.size()));
  EXPECT_EQ(got, want);
  r->ClearThings();
  // Clears the level thing's pointer so it no longer points at the local model once that model is
  // destroyed.
  t->a3DO = nullptr;
}

// Surfaces are named sector index x 1024 + surface index, things after the sectors' names; the
// hit nearest by depth wins, the later one between equal depths.
TEST_F(OGLPRendererTest, APickNamesSurfacesAndThingsAndTakesTheNearestHit) {
  Make();
  TJKSector* a = moxtest::AddBox(*Level, 0, 0, 0, 1, 1, 1);
  TJKSector* b = moxtest::AddBox(*Level, 2, 0, 0, 3, 1, 1);
  for (TJKSurface* f : b->surfaces)
    f->Material.clear();
  a->surfaces[1]->Geo = 0; // not drawn, not named
  b->Flags = int(kSectorPreviewAs3DO);
  TThing* t = Level->Things.Add(Level->NewThing());
  r->AddSector(a);
  r->AddSector(b);
  r->AddThing(t);
  r->Pitch = 10;
  r->Yaw = 20;
  r->CamX = 1;

  const size_t mark = Mark();
  EXPECT_EQ(r->PickAt(100, 40), ppNothing);
  const auto log = Since(mark);
  // The pick selects a 2 x 2 region around the point, in a selection buffer of 2048 entries,
  // before the usual perspective.
  const std::vector<std::string> head = {"Surface MakeCurrent",
                                         Call("glSelectBuffer", 2048, r->SelectBuffer.data()),
                                         Call("glRenderMode", GL_SELECT),
                                         Call("glMatrixMode", GL_PROJECTION),
                                         "glLoadIdentity",
                                         Call("glGetIntegerv", GL_VIEWPORT, kAnyBytes),
                                         Call("gluPickMatrix", 100.0, 440.0, 2.0, 2.0, kAnyBytes),
                                         Call("gluPerspective", 85.0, 1.0, 0.05, 1000.0)};
  EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + long(head.size())), head);
  // Sector a is index 0 and has no name 1 because that surface is not drawn. Sector b is index 1,
  // giving 1024 + j. The thing comes after the two sectors' names, at 2048.
  EXPECT_EQ(Since(mark, "glLoadName"),
            (std::vector<std::string>{
                Call("glLoadName", 0), Call("glLoadName", 2), Call("glLoadName", 3),
                Call("glLoadName", 4), Call("glLoadName", 5), Call("glLoadName", 1024),
                Call("glLoadName", 1025), Call("glLoadName", 1026), Call("glLoadName", 1027),
                Call("glLoadName", 1028), Call("glLoadName", 1029), Call("glLoadName", 2048)}));
  EXPECT_EQ(log.back(), Call("glRenderMode", GL_RENDER));

  struct TCase {
    std::vector<GLuint> records;
    TPreviewPick pick;
    int sector, surface;
  };
  // Each record holds a name count, the minimum and maximum depth, then the name. Name 1027
  // decodes as sector 1, surface 3.
  const TCase cases[] = {
      // The nearer surface, though an unsigned depth past the middle lies behind it.
      {{1, 0x90000000u, 0x90000000u, 2, 1, 0x20000000u, 0x30000000u, 1027}, ppSurface, 1, 3},
      // Equal depths: the later hit.
      {{1, 0x20000000u, 0x20000000u, 1027, 1, 0x20000000u, 0x20000000u, 4}, ppSurface, 0, 4},
      // The thing in front of the wall.
      {{1, 0x20000000u, 0x20000000u, 1027, 1, 0x10000000u, 0x20000000u, 2048}, ppThing, -1, -1},
  };
  for (const TCase& c : cases) {
    std::copy(c.records.begin(), c.records.end(), r->SelectBuffer.begin());
    // glRenderMode(GL_RENDER) then reports two hits, so the pick reads the two records copied into
    // SelectBuffer.
    FakeGL().hits = 2;
    r->SelSC = nullptr;
    r->SelTH = nullptr;
    ASSERT_EQ(r->PickAt(10, 10), c.pick);
    if (c.pick == ppThing) {
      EXPECT_EQ(r->SelTH, t);
    } else {
      EXPECT_EQ(r->SelSC, Level->sectors[c.sector]);
      EXPECT_EQ(r->SelSF, c.surface);
    }
  }
  // An overflow finds nothing.
  FakeGL().hits = -1;
  // A negative hit count from glRenderMode means the selection buffer overflowed, so no record is
  // read.
  EXPECT_EQ(r->PickAt(10, 10), ppNothing);
}

} // namespace
} // namespace mox::test

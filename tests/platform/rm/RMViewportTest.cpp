/*
 * Tests of the retained-mode layer's viewport, device, mesh, texture and error texts, run against
 * a recording window so nothing is really drawn. The fixture makes a root, a scene frame with a
 * camera child, a clipper bound to the window, then a device and a viewport of it, and releases
 * them in reverse. Each test adds meshes under the scene and checks either what Pick returns, read
 * back as group indexes nearest first, or what the host logged and kept from Render and Update.
 */
#include "RMFakes.h"

#include "platform/rm/RMDevice.h"
#include "platform/rm/RMErrors.h"
#include "platform/rm/RMFrame.h"
#include "platform/rm/RMMath.h"
#include "platform/rm/RMMesh.h"
#include "platform/rm/RMRoot.h"
#include "platform/rm/RMTexture.h"
#include "platform/rm/RMViewport.h"

#include <gtest/gtest.h>

#include <vector>

namespace mox {
namespace {

// A root, a scene with a camera at the origin looking along +z, a 200 x 100 device on a
// recording window and a viewport of it: front 1, back 100, view plane +-1 (90 degrees).
class RMViewportTest : public ::testing::Test {
protected:
  // Each step needs the one before: the device is made from the clipper only after SetHWnd has
  // bound it to the window, and the viewport needs both the device and the camera frame.
  void SetUp() override {
    ASSERT_EQ(Direct3DRMCreate(&root), D3DRM_OK);
    root->CreateFrame(nullptr, &scene);
    root->CreateFrame(scene, &camera);
    DirectDrawCreateClipper(&clipper);
    ASSERT_EQ(clipper->SetHWnd(&window), DD_OK);
    ASSERT_EQ(root->CreateDeviceFromClipper(clipper, nullptr, 200, 100, &device), D3DRM_OK);
    ASSERT_EQ(root->CreateViewport(device, camera, 0, 0, 200, 100, &view), D3DRM_OK);
    view->SetFront(1);
    view->SetBack(100);
    view->SetPlane(-1, 1, -1, 1);
  }
  void TearDown() override {
    // Viewport first and root last, the reverse of creation order.
    for (TRMObject* o : std::vector<TRMObject*>{view, device, clipper, camera, scene, root})
      o->Release();
  }
  // A mesh under the scene with one group per square, each square at depth z across x and y of
  // -h..h, its corners clockwise as the camera sees them (facing it), or the other way round.
  TRMMesh* Squares(const std::vector<float>& depths, bool facing = true, float h = 1) {
    // Each depth gets its own group, so the group index a pick reports tells which square was hit.
    // The mesh is released after AddVisual; the scene's reference keeps the returned pointer
    // valid.
    TRMMesh* mesh = nullptr;
    root->CreateMesh(&mesh);
    for (float z : depths) {
      const uint32_t face[4] = {0, 1, 2, 3};
      D3DRMGROUPINDEX g = -1;
      mesh->AddGroup(4, 1, 4, face, 4, &g);
      D3DRMVERTEX v[4];
      const float ys[4] = {-h, h, h, -h};
      const float xs[4] = {-h, -h, h, h};
      for (int i = 0; i < 4; ++i) {
        // With facing false the corners are taken as k = 3, 2, 1, 0, which reverses the winding so
        // the face is turned away from the camera.
        const int k = facing ? i : 3 - i;
        v[i].position = {xs[k], ys[k], z};
      }
      mesh->SetVertices(g, 0, 4, v);
    }
    scene->AddVisual(mesh);
    mesh->Release();
    return mesh;
  }
  // The group indexes the pick at the pixel found, nearest first.
  std::vector<int> PickedGroups(int x, int y) {
    TRMPickedArray* picked = nullptr;
    // The loop below calls GetSize even when nothing is hit, so Pick must hand back an array in
    // that case too; it is released before returning.
    EXPECT_EQ(view->Pick(x, y, &picked), D3DRM_OK);
    std::vector<int> groups;
    for (uint32_t i = 0; i < picked->GetSize(); ++i) {
      D3DRMPICKDESC desc;
      picked->GetPick(i, nullptr, nullptr, &desc);
      groups.push_back(desc.lGroupIdx);
    }
    picked->Release();
    return groups;
  }

  test::TRecordingWindow window;
  TRMRoot* root = nullptr;
  TRMFrame* scene = nullptr;
  TRMFrame* camera = nullptr;
  TRMClipper* clipper = nullptr;
  TRMDevice* device = nullptr;
  TRMViewport* view = nullptr;
};

TEST_F(RMViewportTest, PickIsNearestFirstAndSkipsFacesTurnedAway) {
  TRMMesh* mesh = Squares({9, 3, 6});
  // Depths 9, 3, 6 are groups 0, 1, 2; sorted nearest first that is 1 (z 3), 2 (z 6), 0 (z 9).
  EXPECT_EQ(PickedGroups(100, 50), (std::vector<int>{1, 2, 0}));
  // The picked visual and the frames down to it.
  TRMPickedArray* picked = nullptr;
  view->Pick(100, 50, &picked);
  TRMVisual* visual = nullptr;
  TRMFrameArray* frames = nullptr;
  D3DRMPICKDESC desc;
  // GetPick hands out references to the visual, the frame array and the frame taken from it; all
  // four are released in the loop below.
  ASSERT_EQ(picked->GetPick(0, &visual, &frames, &desc), D3DRM_OK);
  EXPECT_EQ(visual, mesh);
  // The nearest hit is the single face of group 1, met at z 3.
  EXPECT_EQ(desc.ulFaceIdx, 0u);
  EXPECT_NEAR(desc.vPosition.z, 3.0f, 1e-5);
  ASSERT_EQ(frames->GetSize(), 1u);
  TRMFrame* f = nullptr;
  frames->GetElement(0, &f);
  EXPECT_EQ(f, scene);
  for (TRMObject* o : std::vector<TRMObject*>{f, frames, visual, picked})
    o->Release();
  // Outside the squares, outside the viewport, and behind the camera nothing.
  EXPECT_TRUE(PickedGroups(0, 0).empty());
  // Column 200 is one past the last column of the 200-wide viewport.
  EXPECT_TRUE(PickedGroups(200, 50).empty());
  // A square at z -5 lies behind the camera, so the pick at the centre still finds only the three
  // ahead.
  Squares({-5});
  EXPECT_EQ(PickedGroups(100, 50).size(), 3u);
}

TEST_F(RMViewportTest, PickSeesOnlyBetweenTheClippingPlanesAndTheFrontOfFaces) {
  // Half-width 100 makes every square cover the whole view. Depth 0.5 is nearer than front 1 and
  // 150 beyond back 100, so only group 2 at depth 20 counts; the second mesh's square at 10 faces
  // away.
  Squares({0.5f, 150, 20}, true, 100);
  Squares({10}, false, 100);
  EXPECT_EQ(PickedGroups(100, 50), (std::vector<int>{2}));
  // The pixel's point on the view plane: the top left corner's pixel looks up and left.
  D3DVECTOR o, d;
  view->PixelRay(0, 0, o, d);
  // Pixel centres map to the plane: column 0 is at 0.5 of 200, giving -1 + 2 * 0.5 / 200; row 0 is
  // at 0.5 of 100, giving 1 - 2 * 0.5 / 100, with y pointing up.
  EXPECT_NEAR(d.x, -1 + 1 / 200.0, 1e-6);
  EXPECT_NEAR(d.y, 1 - 1 / 100.0, 1e-6);
  EXPECT_NEAR(d.z, 1, 1e-6);
}

TEST_F(RMViewportTest, PickFollowsTheCameraAndTheMeshFrames) {
  // The camera turned to look along +x from (0, 0, 0): a square at x = 5 facing it.
  camera->AddRotation(D3DRMCOMBINE_REPLACE, 0, 1, 0, 1.5707963f);
  TRMFrame* turned = nullptr;
  root->CreateFrame(scene, &turned);
  turned->AddRotation(D3DRMCOMBINE_REPLACE, 0, 1, 0, 1.5707963f);
  TRMMesh* mesh = nullptr;
  root->CreateMesh(&mesh);
  const uint32_t face[4] = {0, 1, 2, 3};
  mesh->AddGroup(4, 1, 4, face, 4, nullptr);
  D3DRMVERTEX v[4];
  v[0].position = {-1, -1, 5};
  v[1].position = {-1, 1, 5};
  v[2].position = {1, 1, 5};
  v[3].position = {1, -1, 5};
  mesh->SetVertices(0, 0, 4, v);
  turned->AddVisual(mesh);
  EXPECT_EQ(PickedGroups(100, 50), (std::vector<int>{0}));
  // A zero-angle replace puts the camera back to looking along +z, where nothing lies.
  camera->AddRotation(D3DRMCOMBINE_REPLACE, 0, 1, 0, 0);
  EXPECT_TRUE(PickedGroups(100, 50).empty());
  mesh->Release();
  turned->Release();
}

TEST_F(RMViewportTest, RenderHandsTheHostTheSceneInOpenGLEyeSpace) {
  // Group 0 gets the texture and keeps its default quality; group 1 is flat-shaded with lighting
  // off.
  TRMMesh* mesh = Squares({4, 8});
  // A texture for the second group: groups of one texture are drawn together, after untextured.
  std::vector<uint8_t> pixels(4, 1);
  std::vector<D3DRMPALETTEENTRY> palette(256);
  D3DRMIMAGE image;
  image.width = image.height = 2;
  image.bytes_per_line = 2;
  image.buffer1 = pixels.data();
  image.palette = palette.data();
  image.palette_size = 256;
  TRMTexture* texture = nullptr;
  ASSERT_EQ(root->CreateTexture(&image, &texture), D3DRM_OK);
  mesh->SetGroupTexture(0, texture);
  mesh->SetGroupQuality(1, D3DRMSHADE_FLAT | D3DRMLIGHT_OFF | D3DRMFILL_SOLID);
  camera->SetPosition(scene, 0, 0, -1);
  view->Clear();
  view->Render(scene);
  device->Update();
  // Clear logs the full viewport rectangle, Render hands the host one list of two items, and
  // Update presents.
  EXPECT_EQ(window.log, (std::vector<std::string>{"Clear 0 0 200 100", "Draw 2", "Present"}));
  const TRMDrawList& list = window.lastList;
  EXPECT_EQ(list.Front, 1.0f);
  EXPECT_EQ(list.Back, 100.0f);
  EXPECT_EQ(list.Left, -1.0f);
  EXPECT_TRUE(list.NearestTexels);
  ASSERT_EQ(list.Items.size(), 2u);
  // The untextured group 1 comes first, the textured group 0 after it; flat shading shows as
  // Smooth false.
  EXPECT_EQ(list.Items[0].Group, &mesh->Group(1));
  EXPECT_FALSE(list.Items[0].Smooth);
  EXPECT_EQ(list.Items[1].Group, &mesh->Group(0));
  EXPECT_TRUE(list.Items[1].Smooth);
  // The square 4 ahead of the origin is 5 ahead of the camera: at z = -5 in eye space.
  const D3DVECTOR p =
      RMTransformPoint({1, 1, 4}, list.Transforms[static_cast<size_t>(list.Items[1].Transform)]);
  EXPECT_NEAR(p.x, 1, 1e-5);
  EXPECT_NEAR(p.y, 1, 1e-5);
  EXPECT_NEAR(p.z, -5, 1e-5);
  texture->Release();
}

TEST_F(RMViewportTest, DevicesNeedAWindowWithOpenGLAndTheirOwnIdentifier) {
  TRMDevice* d = nullptr;
  EXPECT_EQ(device->GetWidth(), 200u);
  EXPECT_EQ(device->GetHeight(), 100u);
  const GUID other{};
  EXPECT_EQ(root->CreateDeviceFromClipper(clipper, &other, 10, 10, &d), D3DRMERR_BADDEVICE);
  EXPECT_EQ(root->CreateDeviceFromClipper(clipper, &RGBEmulationGuid(), 10, 10, &d), D3DRM_OK);
  d->Release();
  // With noGL the window's CreateRMHost returns null, so device creation fails and d is set to
  // null.
  window.noGL = true;
  EXPECT_EQ(root->CreateDeviceFromClipper(clipper, nullptr, 10, 10, &d), D3DRMERR_BADDEVICE);
  EXPECT_EQ(d, nullptr);
  TRMClipper* unbound = nullptr;
  DirectDrawCreateClipper(&unbound);
  // A clipper with no window can't make a device; SetHWnd refuses null, and a bound clipper
  // refuses a second window.
  EXPECT_EQ(root->CreateDeviceFromClipper(unbound, nullptr, 10, 10, &d), D3DRMERR_BADDEVICE);
  EXPECT_EQ(unbound->SetHWnd(nullptr), DDERR_INVALIDPARAMS);
  unbound->Release();
  test::TRecordingWindow second;
  EXPECT_EQ(clipper->SetHWnd(&second), DDERR_HWNDALREADYSET);
  // The device list: one emulation device that renders to 8 to 32 bits.
  std::vector<std::string> names;
  EnumDevices([&](const GUID& guid, const std::string& description, const std::string& name,
                  const D3DDEVICEDESC& hw, const D3DDEVICEDESC& hel) {
    names.push_back(name);
    EXPECT_EQ(guid, RGBEmulationGuid());
    // The description is the host's RendererName from TRecordingHost.
    EXPECT_EQ(description, "Test renderer");
    EXPECT_EQ(hw.dcmColorModel, 0u);
    EXPECT_NE(hel.dwDeviceRenderBitDepth & DDBD_16, 0u);
    return true;
  });
  EXPECT_EQ(names, (std::vector<std::string>{"RGB Emulation"}));
}

TEST(RMMeshTest, GroupsAreCheckedAndNumberedInOrder) {
  TRMMesh* mesh = TRMMesh::Create();
  D3DRMGROUPINDEX g = -1;
  const uint32_t two[] = {3, 0, 1, 2, 2, 2, 3};
  // With 0 as the third argument the face data is read as counts, each followed by that many
  // indexes: 3 then 0 1 2, and 2 then 2 3, seven entries in all.
  ASSERT_EQ(mesh->AddGroup(4, 2, 0, two, 7, &g), D3DRM_OK);
  EXPECT_EQ(g, 0);
  EXPECT_EQ(mesh->Group(0).Faces, (std::vector<std::vector<uint32_t>>{{0, 1, 2}, {2, 3}}));
  const uint32_t bad[] = {0, 1, 4};
  // Index 4 is out of range for 4 vertices; with 2 faces of 3 the next call needs 6 entries but
  // gets 3. Failed calls take no group number, so the count stays 1.
  EXPECT_EQ(mesh->AddGroup(4, 1, 3, bad, 3, &g), D3DRMERR_BADVALUE);
  EXPECT_EQ(mesh->AddGroup(4, 2, 3, bad, 3, &g), D3DRMERR_BADVALUE);
  EXPECT_EQ(mesh->GetGroupCount(), 1);
  ASSERT_EQ(mesh->AddGroup(3, 1, 3, bad, 2 + 1, &g), D3DRMERR_BADVALUE);
  const uint32_t ok[] = {2, 1, 0};
  ASSERT_EQ(mesh->AddGroup(3, 1, 3, ok, 3, &g), D3DRM_OK);
  EXPECT_EQ(g, 1);
  D3DRMVERTEX v[3];
  v[2].color = 0x123456;
  EXPECT_EQ(mesh->SetVertices(1, 0, 3, v), D3DRM_OK);
  EXPECT_EQ(mesh->Group(1).Vertices[2].color, 0x123456u);
  // Start 1 plus 3 vertices runs past the group's 3, and group 2 doesn't exist.
  EXPECT_EQ(mesh->SetVertices(1, 1, 3, v), D3DRMERR_BADVALUE);
  EXPECT_EQ(mesh->SetVertices(2, 0, 1, v), D3DRMERR_BADVALUE);
  EXPECT_EQ(mesh->SetGroupQuality(-1, 0), D3DRMERR_BADVALUE);
  mesh->Release();
}

TEST(RMTextureTest, ChangedTakesTheNewPaletteAndTexturesHoldTheirCopy) {
  // Create copies only the width's bytes of each line, dropping the padding, which gives 1 2 3 4.
  std::vector<uint8_t> pixels = {1, 2, 0, 0, 3, 4, 0, 0}; // 2 x 2, lines of 4 bytes
  std::vector<D3DRMPALETTEENTRY> palette(256);
  palette[3] = {10, 20, 30, 0};
  D3DRMIMAGE image;
  image.width = image.height = 2;
  image.bytes_per_line = 4;
  image.buffer1 = pixels.data();
  image.palette = palette.data();
  image.palette_size = 256;
  TRMTexture* t = nullptr;
  ASSERT_EQ(TRMTexture::Create(&image, &t), D3DRM_OK);
  EXPECT_EQ(t->Pixels(), (std::vector<uint8_t>{1, 2, 3, 4}));
  EXPECT_EQ(t->Palette()[3].green, 20);
  // The texture holds its own palette copy; Changed(false, true) rereads it from the image and
  // raises Version by one.
  palette[3].green = 40;
  EXPECT_EQ(t->Palette()[3].green, 20);
  const uint32_t before = t->Version();
  t->Changed(false, true);
  EXPECT_EQ(t->Palette()[3].green, 40);
  EXPECT_EQ(t->Version(), before + 1);
  const uint64_t serial = t->Serial();
  // Alive can still be asked about a serial after its texture is gone.
  EXPECT_TRUE(TRMTexture::Alive(serial));
  t->Release();
  EXPECT_FALSE(TRMTexture::Alive(serial));
  // RGB images are refused and the out pointer is set to null.
  image.rgb = true;
  EXPECT_EQ(TRMTexture::Create(&image, &t), D3DRMERR_BADVALUE);
  EXPECT_EQ(t, nullptr);
}

TEST(RMErrorsTest, TextsOfTheCodes) {
  // Zero gives an empty text; other codes give a fixed prefix, the code in hex, a carriage return,
  // then a description or the code's name, and unknown codes a generic text.
  EXPECT_EQ(DXErrorString(0), "");
  EXPECT_EQ(DXErrorString(DDERR_GENERIC), "DirectX call failed: 80004005\rGeneric failure.");
  EXPECT_EQ(DXErrorString(D3DRMERR_BADVALUE), "DirectX call failed: 88760316\rD3DRMERR_BADVALUE");
  EXPECT_EQ(DXErrorString(D3DRMERR_BADDEVICE), "DirectX call failed: 88760315\rD3DRMERR_BADDEVICE");
  EXPECT_EQ(DXErrorString(D3DRMERR_FILENOTFOUND),
            "DirectX call failed: 88760313\rThe file was not found.");
  // DXCodeText gives the code's name alone, for a code built by MakeDDHResult.
  EXPECT_EQ(DXCodeText(MakeDDHResult(720)), "D3DERR_TEXTURE_NO_SUPPORT");
  EXPECT_EQ(DXErrorString(0x1234), "DirectX call failed: 1234\rUnrecognized error value.");
}

} // namespace
} // namespace mox

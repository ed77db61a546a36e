#include "platform/rm/RMFrame.h"
#include "platform/rm/RMMath.h"
#include "platform/rm/RMMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace mox {
namespace {

constexpr float kHalfTurn = static_cast<float>(std::numbers::pi);
constexpr float kQuarter = kHalfTurn / 2;

void ExpectNear(const D3DVECTOR& v, float x, float y, float z) {
  EXPECT_NEAR(v.x, x, 1e-5) << "x";
  EXPECT_NEAR(v.y, y, 1e-5) << "y";
  EXPECT_NEAR(v.z, z, 1e-5) << "z";
}

// A point of the frame's space in the world.
D3DVECTOR InWorld(const TRMFrame& f, D3DVECTOR p) {
  return RMTransformPoint(p, f.WorldTransform());
}

class RMFrameTest : public ::testing::Test {
protected:
  void TearDown() override { scene->Release(); }
  TRMFrame* scene = TRMFrame::Create(nullptr);
};

TEST_F(RMFrameTest, OrientationTakesXAsUpCrossDirection) {
  // The preview's sub-scene: direction +y, up +z, so x = up x direction = -x, and a mesh vertex
  // (-10x, 10y, 10z) of the level point (x, y, z) lies at (10x, 10z, 10y).
  TRMFrame* sub = TRMFrame::Create(scene);
  ASSERT_EQ(sub->SetOrientation(scene, 0, 1, 0, 0, 0, 1), D3DRM_OK);
  ExpectNear(InWorld(*sub, {1, 0, 0}), -1, 0, 0);
  ExpectNear(InWorld(*sub, {-10 * 1.5f, 10 * 2.0f, 10 * 3.0f}), 15, 30, 20);
  // The camera's start: direction +z, up +y is the identity.
  TRMFrame* camera = TRMFrame::Create(scene);
  ASSERT_EQ(camera->SetOrientation(scene, 0, 0, 1, 0, 1, 0), D3DRM_OK);
  ExpectNear(InWorld(*camera, {1, 2, 3}), 1, 2, 3);
  // An up vector that is not square to the direction is made so; one along it is refused.
  ASSERT_EQ(camera->SetOrientation(scene, 0, 0, 2, 0, 1, 1), D3DRM_OK);
  ExpectNear(InWorld(*camera, {0, 1, 0}), 0, 1, 0);
  EXPECT_EQ(camera->SetOrientation(scene, 0, 0, 1, 0, 0, 3), D3DRMERR_BADVALUE);
  EXPECT_EQ(camera->SetOrientation(scene, 0, 0, 0, 0, 1, 0), D3DRMERR_BADVALUE);
  sub->Release();
  camera->Release();
}

TEST_F(RMFrameTest, PositionAndOrientationKeepEachOther) {
  TRMFrame* f = TRMFrame::Create(scene);
  f->SetPosition(scene, 5, 6, 7);
  f->SetOrientation(scene, 1, 0, 0, 0, 1, 0);
  ExpectNear(InWorld(*f, {0, 0, 1}), 6, 6, 7);
  f->SetPosition(scene, 0, 0, 0);
  ExpectNear(InWorld(*f, {0, 0, 1}), 1, 0, 0);
  // Relative to a reference other than the parent.
  TRMFrame* other = TRMFrame::Create(scene);
  other->SetPosition(scene, 10, 0, 0);
  f->SetPosition(other, 1, 0, 0);
  ExpectNear(InWorld(*f, {0, 0, 0}), 11, 0, 0);
  f->Release();
  other->Release();
}

TEST_F(RMFrameTest, RotationsTurnAsTheCameraNeeds) {
  // A positive turn about y takes the view (+z) towards +x, about x towards -y.
  TRMFrame* f = TRMFrame::Create(scene);
  f->AddRotation(D3DRMCOMBINE_REPLACE, 0, 1, 0, kQuarter);
  ExpectNear(InWorld(*f, {0, 0, 1}), 1, 0, 0);
  f->AddRotation(D3DRMCOMBINE_REPLACE, 1, 0, 0, kQuarter);
  ExpectNear(InWorld(*f, {0, 0, 1}), 0, -1, 0);
  // The preview's camera: pitch replaces, yaw after it, the translation last.
  f->AddRotation(D3DRMCOMBINE_REPLACE, 1, 0, 0, kQuarter / 2);
  f->AddRotation(D3DRMCOMBINE_AFTER, 0, 1, 0, kQuarter);
  f->AddTranslation(D3DRMCOMBINE_AFTER, 10, 20, 30);
  const float s = std::sqrt(0.5f);
  ExpectNear(InWorld(*f, {0, 0, 0}), 10, 20, 30);
  ExpectNear(InWorld(*f, {0, 0, 1}), 10 + s, 20 - s, 30);
  // Before: in the frame's own space, so a translation before the yaw is turned by it.
  f->AddRotation(D3DRMCOMBINE_REPLACE, 0, 1, 0, kQuarter);
  f->AddTranslation(D3DRMCOMBINE_BEFORE, 0, 0, 2);
  ExpectNear(InWorld(*f, {0, 0, 0}), 2, 0, 0);
  EXPECT_EQ(f->AddRotation(D3DRMCOMBINE_AFTER, 0, 0, 0, 1), D3DRMERR_BADVALUE);
  // A child follows its parent.
  TRMFrame* child = TRMFrame::Create(f);
  child->SetPosition(f, 0, 0, 1);
  ExpectNear(InWorld(*child, {0, 0, 0}), 3, 0, 0);
  child->Release();
  f->Release();
}

TEST_F(RMFrameTest, FramesAndVisualsHoldReferences) {
  TRMFrame* child = TRMFrame::Create(scene);
  EXPECT_EQ(child->GetParent(), scene);
  EXPECT_EQ(child->Root(), scene);
  TRMMesh* mesh = TRMMesh::Create();
  ASSERT_EQ(child->AddVisual(mesh), D3DRM_OK);
  EXPECT_EQ(child->AddVisual(mesh), D3DRMERR_BADVALUE);
  // The frame's and the maker's references.
  EXPECT_EQ(mesh->AddRef(), 3u);
  EXPECT_EQ(mesh->Release(), 2u);
  ASSERT_EQ(child->DeleteVisual(mesh), D3DRM_OK);
  EXPECT_EQ(child->DeleteVisual(mesh), D3DRMERR_NOTFOUND);
  EXPECT_EQ(child->DeleteVisual(nullptr), D3DRMERR_BADOBJECT);
  child->AddVisual(mesh);
  // The maker lets go: the frame keeps the mesh, the parent keeps the frame.
  EXPECT_EQ(mesh->Release(), 1u);
  EXPECT_EQ(child->Release(), 1u);
  ASSERT_EQ(scene->Children().size(), 1u);
  EXPECT_EQ(scene->Children()[0]->Visuals().size(), 1u);
}

} // namespace
} // namespace mox

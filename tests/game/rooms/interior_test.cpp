/*
 * Checks the interior spaces, whose contents keep their own coordinates while a motion root
 * decides where they are seen in the world. The fixture loads a small space on a turned carrier,
 * and most tests compare the authored position (1, 0, 0) with the place where it should appear.
 * They follow that mapping through shaders, camera, room look-ups, nested spaces and objects that
 * change space. The rest cover the memory kept for renderers and a bit map of inside cells.
 */
#include <malloc.h>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/prelude.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/rooms/interior/vp_interior_map.h"
#include "game/rooms/interior/vp_static_interior.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/rooms/vp_room.h"
#include "support/game_test.h"

namespace vp {
namespace {

using enum VPSpaces;

/// A space of its own, carried by a root at (10, 0, 0) that is turned to face +x.
class SpaceTest : public GameTest {
 protected:
  void SetUp() override {
    BootWith();
    LoadObjects(R"(
      {"name": "Carrier", "position": [10, 0, 0], "rotation": [0, 90, 0]},
      {"name": "Space", "components": {"VPStaticInterior": {
         "Space": "MechInterior", "MotionRoot": "#Carrier", "contentRoots": ["."]}},
       "children": [
        {"name": "Cabin", "template": "@templates/rooms/inside_room", "position": [1, 0, 0],
         "components": {"VPRoom": {"basePriority": 0}}},
        {"name": "Test shelf", "template": "@templates/mech/panel", "position": [1, 0, 0]},
        {"name": "Synced", "position": [1, 0, 0], "components": {"VPStaticInteriorSynced": {}},
         "children": [{"name": "Flag", "template": "@templates/mech/panel"}]}]})");
    RunFrames();
  }

  // Where (1, 0, 0) of the space appears in the world: a yaw of 90 turns +x into -z, so the
  // carrier at (10, 0, 0) takes it to (10, 0, -1).
  static constexpr Vec3 kSeenAt{10, 0, -1};
};

TEST_F(SpaceTest, ShadersCameraAndLookUpsAllGoThroughTheMotionRoot) {
  VPStaticInterior::SetPlayerSpace(MechInterior);
  RunFrames(2);
  // Slot 1 holds the matrix of MechInterior, the same index that the shelf's renderer carries.
  // Index 0 stands for the world.
  const Mat4 toWorld = ShaderGlobals::Get().GetMatrixArray("_SpaceTransforms")[1];
  EXPECT_TRUE(IsNear(toWorld.TransformPoint({1, 0, 0}), kSeenAt));
  EXPECT_EQ(Find<MeshRenderer>("Test shelf")->GetSpaceIndex(), 1);
  // The position is given in world coordinates, although the cabin's own transform is at (1, 0,
  // 0). It is found only if the look-up goes back through the carrier.
  EXPECT_EQ(VPRoomManager::GetInstance()->GetRoomForPosition(kSeenAt, World, false, false,
                                                             RoomFilters::InsideOnly),
            Find<VPRoom>("Cabin"));

  const Vec3 before = VPCameraAccess::Get().GetPosition(false);
  Find("Carrier")->GetTransform()->Translate({0, 0, 3});
  RunFrames();
  EXPECT_TRUE(IsNear(VPCameraAccess::Get().GetPosition(false), before + Vec3(0, 0, 3), 0.02f));
}

TEST_F(SpaceTest, WhatLeavesTheSpaceStaysWhereItWasSeen) {
  const Ref<MeshRenderer> shelf = Find<MeshRenderer>("Test shelf");
  // Inside the space a renderer's bounds are made huge, so they no longer tell its size. The
  // mesh's real size of one unit has to remain available by another way.
  EXPECT_GT(shelf->GetBounds().extents.x, 1e6f);
  EXPECT_TRUE(
      IsNear(VPStaticInterior::GetOriginalMeshBounds(*shelf->GetMesh()).GetSize(), Vec3::One()));

  // The transform is rewritten so that the shelf stays where it was seen, and it takes on the
  // carrier's yaw. It also gets the plain shared box mesh back. The space has already let it go,
  // so removing it again answers false.
  VPStaticInterior::SwapTransformSpace(*shelf->GetTransform(), nullptr, MechInterior, World);
  EXPECT_TRUE(IsNear(shelf->GetTransform()->GetPosition(), kSeenAt));
  EXPECT_TRUE(IsNear(shelf->GetTransform()->GetRotation(), Quat::Euler(0, 90, 0)));
  EXPECT_EQ(shelf->GetSpaceIndex(), 0);
  EXPECT_EQ(shelf->GetMesh(), Mesh::OfShape(Shape::Box));
  EXPECT_FALSE(VPStaticInterior::GetSpaceInstance(MechInterior)->RemoveRenderer(shelf));
}

TEST_F(SpaceTest, SyncedChildrenReallyMove) {
  EXPECT_TRUE(IsNear(Find("Flag")->GetTransform()->GetPosition(), kSeenAt));
  EXPECT_EQ(Find<MeshRenderer>("Flag")->GetSpaceIndex(), 0);
  // A step along the space's +x is a step along the world's -z, which takes the flag from z -1 to
  // z -2.
  Find("Synced")->GetTransform()->Translate({1, 0, 0});
  RunFrames();
  EXPECT_TRUE(IsNear(Find("Flag")->GetTransform()->GetPosition(), {10, 0, -2}));
}

using InteriorMapTest = WorldTest;

TEST_F(SpaceTest, RenderersThatComeAndGoLeaveNothingBehind) {
  // Each load of the player's scenes brings new renderers into the space's tables.
  const auto churn = [](int count) {
    for (int i = 0; i < count; ++i) {
      const Ref<MeshRenderer> renderer = Spawn<MeshRenderer>("Passing");
      StaticInteriorExtensions::SetFrustumCullingEnabled(renderer, false);
      Destroy(renderer->GetSceneObject());
      RunFrames();
    }
  };
  // The first 500 let tables and caches reach their working size before memory is measured. The
  // next 5000 may then add less than 64 KiB, about 13 bytes each, so even one small record kept
  // for each renderer would fail.
  churn(500);
  const size_t before = mallinfo2().uordblks;
  churn(5000);
  EXPECT_LT(mallinfo2().uordblks, before + 64 * 1024);
}

TEST_F(InteriorMapTest, ReadsOneBitForEachCell) {
  // Each x column has 40 cells in z, packed into two words of 32 bits. Word 0 has bit 0 set, which
  // is cell (0, 0, 0). Word 3 belongs to x = 1, second half, and its value 8 is bit 3, so z = 32 +
  // 3 = 35.
  LoadObjects(R"({"name": "Map", "components": {"VPInteriorMap": {
    "mapData": [1, 0, 0, 8], "NXSubdivs": 2, "NYSubdivs": 1, "NZSubdivs": 40, "nPackedZSubdivs": 2,
    "nIndsPerPlane": 4, "recipCellSize": 1, "mapTex": "@textures/logo.png"}}})");
  const Ref<VPInteriorMap> map = VPInteriorMap::ActiveMap;
  // The point at -0.5 still counts as cell 0, while -1 in the list below is outside.
  for (Vec3 inside : {Vec3::Splat(0.5f), Vec3::Splat(-0.5f), Vec3(1.5f, 0.5f, 35.5f)}) {
    EXPECT_TRUE(map->IsPointInside(inside));
  }
  // The first point shares z 35 with a filled cell but lies in the other column. NaN and 1e30 fit
  // no integer index, so they have to be turned away before one is made of them.
  for (Vec3 outside : {Vec3(0.5f, 0.5f, 35.5f), Vec3(2, 0, 0), Vec3(0, 0, 64), Vec3(-1, 0, 0),
                       Vec3(Math::kNaN, 0, 0), Vec3(0, 1e30f, 0)}) {
    EXPECT_FALSE(map->IsPointInside(outside));
  }
}

TEST_F(SpaceTest, ANestedSpaceRidesOnItsParentUntilItIsReleased) {
  LoadObjects(R"(
    {"name": "Toy carrier", "position": [1, 0, 0], "scale": 0.5},
    {"name": "Toy space", "components": {"VPStaticInterior": {"Space": "World", "MotionRoot": "#Toy carrier"}}})");
  // Runs a frame first, so that changes to carriers and parents have reached the space's
  // transform.
  const auto seen = [] {
    RunFrames();
    return VPStaticInterior::GetSpaceTransform(World)->TransformPoint({0, 2, 0});
  };
  Find<VPStaticInterior>("Toy space")->SetParentSpace(MechInterior);
  // The toy carrier halves (0, 2, 0) and moves it to (1, 1, 0), and the outer carrier takes that
  // to (10, 1, -1). After the release the first step alone remains.
  EXPECT_TRUE(IsNear(seen(), kSeenAt + Vec3::Up()));
  Find("Carrier")->GetTransform()->Translate({0, 0, 3});
  EXPECT_TRUE(IsNear(seen(), kSeenAt + Vec3(0, 1, 3)));
  Find<VPStaticInterior>("Toy space")->SetParentSpace(World);
  EXPECT_TRUE(IsNear(seen(), {1, 1, 0}));
}

}  // namespace
}  // namespace vp

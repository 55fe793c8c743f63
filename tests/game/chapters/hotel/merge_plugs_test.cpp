#include "engine/math/quat.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene_object.h"
#include "game/objects/behaviors/stickable_object_behavior.h"
#include "game/objects/object/vp_object.h"
#include "support/game_test.h"

namespace vp {
namespace {

class MergePlugTest : public GameTest {};

/// A plug let go just above the floor, whichever way round it faces it, ends on the floor and not
/// in it: a plug sunk into the floor, with only its top face showing, cannot be taken again.
TEST_F(MergePlugTest, APlugLetGoOverTheFloorLiesOnItEitherWayRound) {
  BootWith(R"({"name": "Floor", "position": [0, -0.5, 0], "layer": "ExteriorFixed", "static": true,
               "components": {"BoxCollider": {"size": [20, 1, 100]}}},
             {"name": "Station", "template": "@templates/hotel/merge_station", "position": [0, 0, 10]})");
  // Plug A faces the floor with its front, plug B with its back, where its prongs are.
  const auto letGo = [](std::string_view name, float pitch, float x) {
    StickableObjectBehavior& plug = *Find<StickableObjectBehavior>(name);
    plug.GetTransform()->SetPose({x, 0.35f, 40.0f}, Quat::Euler(pitch, 0.0f, 0.0f));
    plug.ForceUnStick();
    plug.TryToStick(plug.CheckForCasts());
    return &plug;
  };
  StickableObjectBehavior* plugs[] = {letGo("Station/Plug A", 90.0f, -1.0f),
                                      letGo("Station/Plug B", -90.0f, 1.0f)};
  RunSeconds(2.0f);  // one that found no surface falls as a plain body
  for (StickableObjectBehavior* plug : plugs) {
    const Vec3 at = plug->GetTransform()->GetPosition();
    const Collider& box = *plug->GetSceneObject()->FindComponent<Collider>();
    EXPECT_GT(box.GetBounds().GetMin().y, -0.01f) << plug->GetName();
    const RayHit fromAbove = Physics::Raycast(Ray(at + Vec3::Up() * 3.0f, Vec3::Down()), 5.0f);
    EXPECT_EQ(VPObject::TryGetObjectByCollider(fromAbove.collider), plug->baseObj)
        << plug->GetName();
  }
}

/// A plug let go against a guest stays on her as she walks off, where it hung in the air where she
/// had stood; one let go against the floor stays put.
TEST_F(MergePlugTest, APlugLetGoAgainstAGuestGoesWhereSheGoes) {
  BootWith(R"({"name": "Floor", "position": [0, -0.5, 0], "layer": "ExteriorFixed", "static": true,
               "components": {"BoxCollider": {"size": [20, 1, 100]}}},
             {"name": "Station", "template": "@templates/hotel/merge_station", "position": [0, 0, 10]})");
  Physics::SyncTransforms();
  Transform& guest = *Find("Station/Guest A")->GetTransform();
  StickableObjectBehavior& plug = *Find<StickableObjectBehavior>("Station/Plug A");
  // Its prongs, on its back, face the guest's middle from half a metre off.
  const Vec3 middle = guest.GetPosition() + Vec3::Up();
  plug.GetTransform()->SetPose(middle + Vec3(0.6f, 0.0f, 0.0f), Quat::Euler(0.0f, 90.0f, 0.0f));
  plug.ForceUnStick();
  Physics::SyncTransforms();
  ASSERT_TRUE(plug.TryToStick(plug.CheckForCasts()));
  const Vec3 offset = plug.GetTransform()->GetPosition() - guest.GetPosition();
  EXPECT_LT(offset.WithY(0.0f).Length(), 0.6f);

  guest.SetPosition(guest.GetPosition() + Vec3(0.0f, 0.0f, -3.0f));
  RunSeconds(0.5f);
  EXPECT_TRUE(IsNear(plug.GetTransform()->GetPosition() - guest.GetPosition(), offset, 0.01f))
      << "left behind where she stood";
}

/// Seen from the room's door, each plug stands on its own under the tag that names it, so that what
/// the screen shows just under a "Plug" tag is the plug that the claw takes, and through the middle
/// of a panel the panel, where the plug sat before the panel as if it were the panel's light and
/// the tag named the stand beneath it.
TEST_F(MergePlugTest, FromTheDoorThePlugShowsUnderItsTagAndApartFromItsPanel) {
  BootWith(
      R"({"name": "Station", "template": "@templates/hotel/merge_station", "position": [60, 0, 10]})");
  Physics::SyncTransforms();
  const Vec3 eye{60.0f, 3.5f, 3.0f};  // the mech's view where it steps out of the cab
  const auto seen = [&](Vec3 at) {
    const RayHit hit = Physics::Raycast(Ray(eye, (at - eye).Normalized()), 30.0f, LayerMask::All(),
                                        Triggers::Ignore);
    return hit ? hit.collider->GetSceneObject() : Ref<SceneObject>();
  };
  for (const char side : {'A', 'B'}) {
    const std::string station = "Station/";
    const Ref<SceneObject> plug = Find(station + "Plug " + side);
    const Ref<SceneObject> panel = Find(station + "Panel " + side);
    const Ref<Transform> tag = Find(station + "Plug " + side + " tag/Board")->GetTransform();
    const Vec3 underTag = tag->GetPosition() - Vec3::Up() * (0.5f * tag->GetLossyScale().y + 0.1f);
    EXPECT_EQ(seen(underTag), plug) << side;
    EXPECT_TRUE(VPObject::TryGetObjectByCollider(*plug->FindComponent<Collider>())) << side;
    EXPECT_EQ(seen(panel->GetTransform()->GetPosition()), panel) << side;
  }
}

}  // namespace
}  // namespace vp

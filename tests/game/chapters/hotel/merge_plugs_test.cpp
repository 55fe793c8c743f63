#include "engine/math/quat.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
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

}  // namespace
}  // namespace vp

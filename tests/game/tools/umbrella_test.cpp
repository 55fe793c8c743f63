/*
 * Boots a kinematic umbrella and a loose hat, then checks both outcomes of Extend: with nothing
 * hung on it the tip shoots out along its local z and comes back, and with the hat grabbed the
 * umbrella stays put.
 */
#include "engine/physics/rigid_body.h"
#include "game/objects/object/vp_object.h"
#include "game/tools/umbrella/umbrella_grab_tool.h"
#include "support/game_test.h"

namespace vp {
namespace {

class UmbrellaTest : public GameTest {};

TEST_F(UmbrellaTest, ShootsOutUnlessSomethingHangsOnIt) {
  BootWith(R"(
      {"name": "Brolly", "template": "@templates/tools/umbrella", "position": [30, 5, 0], "components": {"RigidBody": {"isKinematic": true}}},
      {"name": "Hat", "position": [30, 8, 0], "components": {"RigidBody": {}, "BoxCollider": {}, "VPObject": {}}})");
  UmbrellaGrabTool& umbrella = *Find<UmbrellaGrabTool>("Brolly");
  const Ref<Transform> tip = Find("Brolly/Tip")->GetTransform();
  umbrella.Drop(true);
  umbrella.Extend();
  RunFrames(11);
  EXPECT_GT(tip->GetLocalPosition().z, 2.0f);
  RunFrames(12);
  EXPECT_FALSE(umbrella.IsExtending());
  EXPECT_NEAR(tip->GetLocalPosition().z, 0.4f, 1e-3f);

  VPObject& hat = *Find<VPObject>("Hat");
  // The parent is read before Grab, which moves the hat under the tip, so that Drop can be checked
  // to put it back where it was.
  const Ref<Transform> shelf = hat.GetTransform()->GetParent();
  umbrella.Grab(hat, {}, false);
  umbrella.Extend();
  EXPECT_TRUE(hat.ungrabbable && hat.GetTransform()->IsChildOf(tip) && !umbrella.IsExtending());
  umbrella.Drop(false);
  EXPECT_FALSE(hat.ungrabbable || hat.isGrabbed || hat.rb->IsKinematic());
  EXPECT_EQ(hat.GetTransform()->GetParent(), shelf);
}

}  // namespace
}  // namespace vp

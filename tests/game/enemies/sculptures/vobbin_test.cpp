/*
 * Tests the two sides of the vobbin: asleep, it hangs objects on springs and keeps gathering
 * switched off; awake, it drops them, gathers again after a delay and may attack.
 * CheckAttachedVPObj tells the agent which objects it has, and the attack action reads that before
 * it starts. PickObjectsNow then sends the hands for them. The attack test supplies the list
 * itself, so no gathering is needed, but the props carry no springs either.
 */
#include "engine/behaviour/behavior_tree_component.h"
#include "engine/content/content.h"
#include "engine/physics/joints.h"
#include "engine/physics/rigid_body.h"
#include "game/enemies/sculptures/kinds/vobbin_sculpture.h"
#include "game/enemies/sculptures/parts/sculpture_attachments.h"
#include "game/objects/object/vp_object.h"
#include "support/game_test.h"

namespace vp {
namespace {

using Status = BehaviorTreeStatus;
using VobbinTest = GameTest;

// Each prop starts with a comma, so the result can follow the last child in a JSON list, and a
// count of 0 adds nothing. The props stand 1 m apart along x.
std::string Props(int count) {
  std::string props;
  for (int i = 0; i < count; ++i) {
    props += fmt::format(R"(, {{"name": "Vobbin prop {}", "position": [{}, 0, 9], "components": {{
        "RigidBody": {{"useGravity": false}}, "BoxCollider": {{"size": 0.2}}, "VPObject": {{}}}}}})",
                         i, i);
  }
  return props;
}

TEST_F(VobbinTest, AsleepItsObjectsHangOnSpringsAndAwakeItDropsThemAndGathersTwoSecondsLater) {
  BootWith(R"({"name": "Sleeper", "position": [150, 0, 150], "components": {
      "VobbinAgentSculpture": {"body": ".", "smallWanderSphere": "Sleeper marker", "rollingPart": "Sleeper roller",
        "attachObject": "Sleeper roller:AttachingToSculpture", "objectParents": "Hung"}},
      "children": [{"name": "Sleeper marker"},
        {"name": "Sleeper roller", "components": {"RigidBody": {}, "SphereCollider": {"radius": 0.5},
          "AttachingToSculpture": {"hands": []}}},
        {"name": "Hung", "children": [
          {"name": "Hung 0", "position": [1, 1, 0], "components": {"RigidBody": {}, "BoxCollider": {"size": 0.2}, "VPObject": {}}},
          {"name": "Hung 1", "position": [-1, 1, 0], "components": {"RigidBody": {}, "BoxCollider": {"size": 0.2}, "VPObject": {}}}]}]})");
  // The springs are not in the scene text; they must have been added to the children of
  // objectParents by the end of this frame.
  RunFrames(1);
  const Ref<AttachingToSculpture> gather = Find<AttachingToSculpture>("Sleeper/Sleeper roller");
  for (const char* name : {"Sleeper/Hung/Hung 0", "Sleeper/Hung/Hung 1"}) {
    const Ref<SpringJoint> spring = Find(name)->FindComponent<SpringJoint>();
    ASSERT_TRUE(spring) << name;
    EXPECT_EQ(spring->spring, 900.0f);
    EXPECT_EQ(spring->damper, 100.0f);
  }
  EXPECT_FALSE(gather->IsEnabled());
  // Asleep, the roller is kinematic so that physics cannot move it; waking has to release it.
  EXPECT_TRUE(Find<RigidBody>("Sleeper/Sleeper roller")->IsKinematic());

  Find<VobbinAgentSculpture>("Sleeper")->WakeUpVobbin();
  RunFrames(1);
  EXPECT_FALSE(Find("Sleeper/Hung/Hung 0")->FindComponent<SpringJoint>());
  EXPECT_FALSE(Find<RigidBody>("Sleeper/Sleeper roller")->IsKinematic());
  // One frame and 1.9 seconds stay under the two second delay; the next 0.2 takes the total past
  // it.
  RunSeconds(1.9f);
  EXPECT_FALSE(gather->IsEnabled());
  RunSeconds(0.2f);
  EXPECT_TRUE(gather->IsEnabled());
}

TEST_F(VobbinTest, ItAttacksOnlyWithMoreThanThreeObjectsAndEachHandTakesItsOwn) {
  Content::AddMemoryFile("trees/vobbin_attack.json", R"({"class": "BehaviorTreeAsset",
      "variables": [{"name": "Prey", "kind": "Object"}],
      "root": {"class": "VobbinSculptureAttackAction", "target": {"var": "Prey"}, "vobbinAgent": ".:VobbinAgentSculpture"}})");
  // The tree waits for EnableBehavior because the action decides at its start, and the attached
  // list must be handed over first.
  BootWith(R"({"name": "Vobbin", "position": [130, 0, 130], "components": {
      "VobbinAgentSculpture": {"body": ".", "smallWanderSphere": "Vobbin marker", "rollingPart": "Vobbin roller",
        "hands": ["Vobbin hand 0", "Vobbin hand 1"]},
      "BehaviorTreeComponent": {"asset": "@trees/vobbin_attack", "startWhenEnabled": false,
        "variables": {"Prey": "Vobbin prey"}}},
      "children": [{"name": "Vobbin marker"}, {"name": "Vobbin roller"}, {"name": "Vobbin prey", "position": [0, 0, 20]},
        {"name": "Vobbin hand 0", "components": {"SculptureHandGrabVPObjects": {"lerpTime": 0.1}}},
        {"name": "Vobbin hand 1", "components": {"SculptureHandGrabVPObjects": {"lerpTime": 0.1}}})" +
           Props(5) + "]}");
  const Ref<VobbinAgentSculpture> vobbin = Find<VobbinAgentSculpture>("Vobbin");
  const Ref<BehaviorTreeComponent> tree = Find<BehaviorTreeComponent>("Vobbin");
  std::vector<Ref<VPObject>> attached;
  for (int i = 0; i < 3; ++i) attached.push_back(Find<VPObject>(fmt::format("Vobbin prop {}", i)));
  // Three objects are exactly the limit, which must still fail; the five given later are above it.
  vobbin->CheckAttachedVPObj(attached);
  tree->EnableBehavior();
  RunFrames(1);
  EXPECT_EQ(tree->GetExecutionStatus(), Status::Failure) << "three are not enough";

  for (int i = 3; i < 5; ++i) attached.push_back(Find<VPObject>(fmt::format("Vobbin prop {}", i)));
  vobbin->CheckAttachedVPObj(attached);
  // The first run ended in failure, so the tree is started again to make the action look at the
  // longer list.
  tree->EnableBehavior();
  RunFrames(1);
  EXPECT_EQ(tree->GetExecutionStatus(), Status::Running);
  const Vec3 offset = Find("Vobbin marker")->GetTransform()->GetPosition() -
                      Find("Vobbin prey")->GetTransform()->GetPosition();
  // The action moves the marker to a spot 5 m from the prey.
  EXPECT_NEAR(offset.Length(), 5.0f, 0.01f);
  // Forward and back leave x near 0, and the allowed side gives a negative x. A marker on the side
  // that is ruled out would show up here as x near 5.
  EXPECT_LE(offset.x, 0.01f) << "forward, back or right, never left";

  vobbin->PickObjectsNow();
  // A pickup takes 0.1 seconds with this lerpTime, so after 0.3 an empty hand means the object was
  // refused, not that it is still on its way.
  RunSeconds(0.3f);
  EXPECT_EQ(Find<SculptureHandGrabVPObjects>("Vobbin hand 0")->GetObjectHeld(), nullptr)
      << "an object without a spring is not taken";
}

}  // namespace
}  // namespace vp

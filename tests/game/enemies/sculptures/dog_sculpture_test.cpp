/*
 * Small JSON scenes hold a fetching body, an arm on a hinge and a Y arm, which the tests drive by
 * running frames or by calling the damage handlers directly, so no collision is needed to deliver
 * a hit. Events are counted or captured in local variables. Effects that are due at once are
 * checked before the next RunFrames, the others after it.
 */
#include "engine/physics/joints.h"
#include "engine/physics/rigid_body.h"
#include "game/enemies/sculptures/kinds/dog_attacks.h"
#include "game/enemies/sculptures/kinds/drop_arm_and_damage.h"
#include "game/enemies/sculptures/kinds/physics_fetch.h"
#include "game/enemies/sculptures/kinds/y_arms.h"
#include "game/mech/damage/mech_hitter.h"
#include "game/objects/object/vp_object.h"
#include "support/game_test.h"

namespace vp {
namespace {

using DogSculptureTest = GameTest;

TEST_F(DogSculptureTest, TheFetchHopsAFixedStepAFrameAndStopsWithinReach) {
  BootWith(R"({"name": "Dog", "position": [100, 0, 100], "components": {
      "PhysicsFetch": {"target": "../Bone", "body": ".", "floorCheck": []}}},
      {"name": "Bone", "position": [120, 0, 100]})");
  const Ref<PhysicsFetch> fetch = Find<PhysicsFetch>("Dog");
  const Ref<Transform> dog = fetch->GetTransform();
  const float before = dog->GetPosition().x;
  // Ten hops of 0.1 m carry the dog from x = 100 to x = 101.
  RunFrames(10);
  EXPECT_NEAR(dog->GetPosition().x - before, 1.0f, 0.01f) << "0.1 m a frame";
  EXPECT_NEAR(dog->GetPosition().y, 2.5f, 0.01f) << "at the working height and the bump";
  // Stopping 5 m short of x = 120 takes 15 m, or 150 hops. The 210 frames run in all exceed that,
  // so a dog that failed to stop would show. The 0.11 tolerance leaves room for one hop past the
  // limit.
  RunFrames(200);
  EXPECT_TRUE(fetch->isCloseToTarget);
  EXPECT_NEAR(120.0f - dog->GetPosition().x, 5.0f, 0.11f);
}

TEST_F(DogSculptureTest, AnArmLosesHealthThroughOtherPointsButDropsOnlyAtItsOwnHit) {
  BootWith(
      R"({"name": "Body", "position": [100, 5, 100], "components": {"RigidBody": {"isKinematic": true}},
      "children": [
        {"name": "Dog arm", "components": {"RigidBody": {"useGravity": false}, "HingeJoint": {"connectedBody": ".."},
          "DropArmAndDamage": {"armRB": ".", "completeArm": ".", "vulnerablePoints": ["../Dog claw"],
            "vulnerableSpotHealth": 4, "dropOnDamage": ["../Dog claw/Dog piece"]}}},
        {"name": "Dog claw", "components": {"VulnerablePointSculpture": {}}, "children": [
          {"name": "Dog piece", "components": {"RigidBody": {"isKinematic": true}}}]}]})");
  const Ref<DropArmAndDamage> arm = Find<DropArmAndDamage>("Dog arm");
  int drops = 0;
  arm->armWasDropped.Add(*arm, [&] { ++drops; });
  Find<VulnerablePointSculpture>("Dog claw")->DamageMade(1.0f, {});
  // Together with the claw's own hit this costs the arm 1 of its 4 health. The repeat below names
  // the same piece and must cost nothing.
  arm->OnVulnerableDamage(1.0f, Find("Dog piece"));
  EXPECT_EQ(arm->vulnerableSpotHealth, 3.0f);
  arm->OnVulnerableDamage(1.0f, Find("Dog piece"));
  EXPECT_EQ(arm->vulnerableSpotHealth, 3.0f) << "each piece counts once";
  EXPECT_EQ(drops, 0);
  // This takes exactly the 3 health left. The arm is disabled within the call, while the drop
  // count and the joint are read after a frame.
  arm->DamageMade(3.0f, {});
  EXPECT_FALSE(arm->IsEnabled()) << "right away";
  RunFrames(1);
  EXPECT_EQ(drops, 1);
  EXPECT_FALSE(Find("Dog arm")->FindComponent<HingeJoint>());
  EXPECT_FALSE(arm->IsEnabled());
}

TEST_F(DogSculptureTest, AYArmOutOfHealthIsFlungOffAndReportsItsIndex) {
  BootWith(R"({"name": "Y body", "position": [100, 5, 100], "children": [
      {"name": "Y arm", "components": {"YSculptureDropArm": {"pivot": "Y pivot", "armVPO": "Y piece",
         "arm": 1, "droppedObject": ".."}},
       "children": [{"name": "Y pivot"}, {"name": "Y piece", "components": {
         "RigidBody": {"useGravity": false}, "BoxCollider": {"size": 0.2}, "VPObject": {}}}]}]})");
  const Ref<YSculptureDropArm> arm = Find<YSculptureDropArm>("Y arm");
  // Starting at -1 lets the index 1 prove that the event was raised.
  int dropped = -1;
  arm->armDroppedEvent.Add(*arm, [&](int index) { dropped = index; });
  arm->DamageMade(2.0f, {0, 0, -3});
  EXPECT_EQ(dropped, 1);
  EXPECT_FALSE(Find("Y pivot")->IsActiveSelf());
  const Ref<VPObject> piece = Find<VPObject>("Y piece");
  // The arm's droppedObject is "..", so the piece moves from the arm to the Y body.
  EXPECT_EQ(piece->GetTransform()->GetParent(), Find("Y body")->GetTransform());
  EXPECT_TRUE(piece->GetSceneObject()->FindComponent<VobbinVPHit>());
  RunFrames(2);
  // A hit of -3 along z times 70 is about -210, so the bound of -1 tests the direction and a clear
  // fling, not the exact speed.
  EXPECT_LT(piece->rb->GetVelocity().z, -1.0f) << "flung with 70 times the hit's velocity";
}

}  // namespace
}  // namespace vp

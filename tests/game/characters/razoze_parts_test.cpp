/*
 * Checks the timing of the goo's hand events and the way a propeller answers to its body's speed.
 * The goo test moves the lump to the resting hand and away again, counting both events; the
 * propeller test forces a velocity on the body and reads the spin and scale that result. Both
 * depend on how much time runs between steps, so the durations are part of what is tested.
 */
#include "engine/physics/rigid_body.h"
#include "game/characters/razoze/razoze_goo.h"
#include "game/characters/razoze/razoze_propeller_manager.h"
#include "game/core/components/motion/rotate_object.h"
#include "support/player_test.h"

namespace vp {
namespace {

using RazozePartsTest = PlayerTest;

TEST_F(RazozePartsTest, AHandLongInTheGooRaisesItOnceAndLeavingRaisesTheEnd) {
  BootOnFoot(R"({"name": "Goo lump", "components": {
      "SphereCollider": {"radius": 0.3, "isTrigger": true}, "RazozeGooTrigger": {},
      "RazozeGooController": {"trigger": ".", "r": "Look", "stickyRadius": 1}},
    "children": [{"name": "Look", "scale": 0.4, "components": {"MeshRenderer": {"mesh": "@builtin/sphere", "materials": ["@materials/outdoor#goo"]}}}]})");
  const Ref<RazozeGooController> goo = Find<RazozeGooController>("Goo lump");
  const Vec3 hand = Player().rightMindHand->GetTransform()->GetPosition();
  // The lump starts 2 m from the hand, before the listeners are added, so the counts begin with
  // nothing touching.
  goo->GetTransform()->SetPosition(hand + Vec3(0, 0, 2));
  int inGoo = 0;
  int left = 0;
  goo->onHandInGoo.Add(ListenerOwner::Forever(), [&] { ++inGoo; });
  goo->onHandLeaveGoo.Add(ListenerOwner::Forever(), [&] { ++left; });

  // In and out within 3 s raises nothing but the end.
  goo->GetTransform()->SetPosition(hand);
  // Two seconds are contact enough for IsTouching but short of the 3 s that raise onHandInGoo.
  // Leaving still raises the end, once per contact.
  RunSeconds(2);
  EXPECT_TRUE(goo->IsTouching());
  goo->GetTransform()->SetPosition(hand + Vec3(0, 0, 2));
  RunSeconds(0.6f);
  EXPECT_EQ(inGoo, 0);
  EXPECT_EQ(left, 1);

  goo->GetTransform()->SetPosition(hand);
  RunSeconds(3.5f);
  EXPECT_EQ(inGoo, 1);
  EXPECT_FALSE(goo->canInvoke);
  // Holding on for longer must not raise the event again; canInvoke stays false until the hand has
  // left.
  RunSeconds(2);
  EXPECT_EQ(inGoo, 1);
  goo->GetTransform()->SetPosition(hand + Vec3(0, 0, 2));
  // After 0.3 s the fade still runs and the count stays at 1; after 0.5 s in all it is over and
  // the count is 2.
  RunSeconds(0.3f);
  EXPECT_EQ(left, 1);  // the attraction fades over 0.4 s first
  RunSeconds(0.2f);
  EXPECT_EQ(left, 2);
  EXPECT_TRUE(goo->canInvoke);
}

TEST_F(RazozePartsTest, ThePropellerSpeedsUpAndSwellsOnlyAboveOneMetrePerSecond) {
  BootOnFoot(
      R"({"name": "Flyer", "position": [0, 3, 5], "components": {"RigidBody": {"useGravity": false, "drag": 0},
      "SphereCollider": {"radius": 0.2}, "RazozePropellerManager": {"rb": ".", "rotateObject": "Propeller"}},
    "children": [{"name": "Propeller", "components": {"RotateObject": {"rotation": [0, 500, 0]}}}]})");
  const Ref<RazozePropellerManager> propeller = Find<RazozePropellerManager>("Flyer");
  const Ref<RigidBody> body = propeller->rb;
  for (int i = 0; i < 144; ++i) {
    // The velocity is set anew before each frame, so that nothing can slow the body during the 144
    // frames, two seconds at 72 a second.
    body->SetVelocity(Vec3(2, 0, 0));
    RunFrames();
  }
  EXPECT_GT(propeller->rotateObject->rotation.y, 1300.0f);
  EXPECT_GT(propeller->rotateObject->GetTransform()->GetLocalScale().x, 1.4f);
  for (int i = 0; i < 144; ++i) {
    body->SetVelocity(Vec3(1, 0, 0));  // exactly 1 m/s relaxes
    RunFrames();
  }
  // The spin has to come back from above 1300 toward the 500 of the scene, and the scale from
  // above 1.4 toward 1. Speeding up therefore needs strictly more than 1 m/s.
  EXPECT_LT(propeller->rotateObject->rotation.y, 700.0f);
  EXPECT_LT(propeller->rotateObject->GetTransform()->GetLocalScale().x, 1.1f);
}

}  // namespace
}  // namespace vp

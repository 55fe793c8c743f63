/*
 * Covers two spinning parts: hinge motors that swing a sculpture's arms, and a nut that travels as
 * the sculpture turns and kills it when screwed off. The motor test reads speed and force directly
 * after each call, while the nut test turns the body in small steps with a frame after each,
 * because the rotation is followed over time.
 */
#include "game/enemies/sculptures/parts/spinning_parts.h"
#include "engine/physics/joints.h"
#include "engine/physics/rigid_body.h"
#include "game/enemies/sculptures/brains/sculpture_brain.h"
#include "game/enemies/sculptures/parts/sculpture_rotation.h"
#include "support/game_test.h"

namespace vp {
namespace {

using SpinningPartsTest = GameTest;

TEST_F(SpinningPartsTest, AShotOffArmStaysOutOfEverySpin) {
  BootWith(R"({"name": "Wheeler", "position": [80, 5, 80], "components": {
      "RigidBody": {"isKinematic": true}, "HingeSpinAttack": {"hingeJointsAttack": ["Arm 0:HingeJoint", "Arm 1:HingeJoint"]}},
      "children": [
        {"name": "Arm 0", "components": {"RigidBody": {}, "HingeJoint": {"connectedBody": ".."}}},
        {"name": "Arm 1", "components": {"RigidBody": {}, "HingeJoint": {"connectedBody": ".."}}}]})");
  const Ref<HingeSpinAttack> spin = Find<HingeSpinAttack>("Wheeler");
  // The arm is stopped before the spin begins, so StartRotation must remember it and pass over its
  // motor.
  spin->StopRotationIndex(1);
  spin->StartRotation();
  const Ref<HingeJoint> first = Find<HingeJoint>("Arm 0");
  const Ref<HingeJoint> second = Find<HingeJoint>("Arm 1");
  EXPECT_EQ(first->GetMotor().targetSpeed, 500.0f);
  EXPECT_EQ(first->GetMotor().force, 300.0f);
  EXPECT_EQ(second->GetMotor().targetSpeed, 0.0f);
  spin->SleepingIdle();
  // Idling reuses the same motors with a lower speed and force, 50 and 10 in place of 500 and 300.
  EXPECT_EQ(first->GetMotor().targetSpeed, 50.0f);
  EXPECT_EQ(first->GetMotor().force, 10.0f);
}

TEST_F(SpinningPartsTest, TurningTowardLowerYawScrewsTheNutOffAndKills) {
  BootWith(R"({"name": "Sculpture", "position": [80, 5, 80], "components": {
      "SculptureBrain": {"_SculpState": "StopChasing"}, "RigidBody": {"mass": 10, "isKinematic": true},
      "SculptureRotation": {"nut": "Nut", "brain": ".", "rb": "."}},
      "children": [{"name": "Nut"}]})");
  const Ref<Transform> turned = Find("Sculpture")->GetTransform();
  const Ref<SculptureRotation> screw = Find<SculptureRotation>("Sculpture");
  // A full turn becomes 36 steps of 10 degrees, so the direction of each step is plain; a single
  // 360 degree rotation would look like no turn at all.
  const auto turn = [&](float degrees) {
    for (int step = 0; step < 36; ++step) {
      turned->Rotate(Quat::Euler({0.0f, degrees / 36.0f, 0.0f}));
      RunFrames(1);
    }
  };
  turn(-360.0f);
  turn(-360.0f);
  // Two turns toward lower yaw raise the nut by 2, or 1 per turn, and half a turn back lowers it
  // to 1.5. The last turn and a half would carry it to 3.
  EXPECT_NEAR(Find("Nut")->GetTransform()->GetLocalPosition().y, 2.0f, 0.05f);
  turn(180.0f);
  EXPECT_NEAR(Find("Nut")->GetTransform()->GetLocalPosition().y, 1.5f, 0.05f);
  turn(-540.0f);
  RunFrames(2);
  EXPECT_EQ(Find<SculptureBrain>("Sculpture")->GetState(), SculptureBrain::State::NotMoving)
      << "dead, and then still";

  screw->SpinAttack(true);
  EXPECT_EQ(Find<RigidBody>("Sculpture")->GetMass(), 40.0f);
  screw->SpinAttack(false);
  // Ending the attack has to bring back the mass the body was given, 10.
  EXPECT_EQ(Find<RigidBody>("Sculpture")->GetMass(), 10.0f);
}

}  // namespace
}  // namespace vp

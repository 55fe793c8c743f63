/*
 * Fires the mech's claw by trigger in simulated time and checks its reach, its forgiving aim and
 * its forced drop, then does the same for a clamp that stands in the level. The claw tests mount
 * it in the left hand, place a box relative to its live transform and click. What the click did is
 * read back from the claw's grab fields, so placing has to come before clicking.
 */
#include "game/tools/clamp/clamp_tool.h"
#include "game/tools/claw/claw_manipulator.h"
#include "vacuum_fixture.h"

namespace vp {
namespace {

class ClawTest : public VacuumTest {
 protected:
  static ClawManipulator& Claw() { return *Mech().clawManipulatorTool; }

  // The box is placed after the 0.4 s wait, since the distance is measured from the claw's
  // transform and would be off if the claw still moved into the hand.
  static Ref<VPObject> FaceBox(float distance) {
    Possess(Crate("Box"));
    Hands().SetToolQuickForMechHand(Claw(), Hand::left);
    RunSeconds(0.4f);
    return PlaceAhead("Box", *Claw().GetTransform(), distance);
  }

  static void Click() {
    RunFrames(2);
    Tap(Side::Left, ControllerButton::Trigger);
    RunFrames();
  }
};

// Brackets the reach of 30 m from both sides: at 31 m a click leaves the claw neutral, at 29 m the
// same click grabs.
TEST_F(ClawTest, ReachesThirtyMetresAndReelsIn) {
  const Ref<VPObject> box = FaceBox(31.0f);
  Click();
  EXPECT_EQ(Claw().currentGrabbableStatus, ClawManipulator::grabbableStatus::neutral);
  EXPECT_FALSE(Claw().IsGrabbing());

  PlaceAhead("Box", *Claw().GetTransform(), 29.0f);
  Click();
  ASSERT_EQ(Claw().grabbedObject, box);
  Claw().AnimateGrabToLength(2.0f, 0.05f, false);
  RunSeconds(5.0f);
  EXPECT_LT(Distance(Claw().GetHeldObjectAnchor().position, Claw().GetGrabAnchor().position), 0.3f);
  EXPECT_NEAR(Claw().grabTargetDistance, 2.0f, 0.5f);
  Click();
  EXPECT_FALSE(box->isGrabbed);
}

TEST_F(ClawTest, TheConeFindsWhatTheLaserJustMisses) {
  const Ref<VPObject> box = FaceBox(20.0f);
  // 1.2 m aside at 20 m is about 3.4 degrees off the laser. The later step of -0.8 adds to this
  // one and leaves 0.4 m, about 1.1 degrees.
  box->GetTransform()->Translate({1.2f, 0.0f, 0.0f});
  Click();
  EXPECT_FALSE(Claw().IsGrabbing());
  box->GetTransform()->Translate({-0.8f, 0.0f, 0.0f});
  Click();
  EXPECT_TRUE(Claw().IsGrabbing());
}

TEST_F(ClawTest, AShockHurtsAndEndsInADrop) {
  FaceBox(5.0f);
  Click();
  ASSERT_TRUE(Claw().IsGrabbing());
  // At normal difficulty the mech takes four fifths of the 30.
  const float expected = Duzu9000::i->GetHealth() - 24.0f;
  // The call takes the health at once, but the hold lasts as long as the first argument, 0.7 s.
  ASSERT_TRUE(Claw().TryShockTool(0.7f, 6.0f));
  EXPECT_EQ(Duzu9000::i->GetHealth(), expected);
  EXPECT_NEAR(SecondsUntil([] { return !Claw().IsGrabbing(); }), 0.7f, 0.05f);
}

// The sweep reports a collider that it starts in at distance 0 and point zero, which is the world's
// origin. Here the origin lies straight down the laser, and the box has a second collider beside
// the arm, inside the sweep's start: the aim must still land on the box, not on the origin.
TEST_F(ClawTest, TheConeIgnoresAPartOfTheObjectThatItStartsIn) {
  Possess(R"({"name": "Box", "layer": "ExteriorDynamic", "position": [50, 5, 0],
    "components": {"RigidBody": {"mass": 1, "useGravity": false}, "BoxCollider": {"size": 0.3},
                   "VPObject": {}},
    "children": [{"name": "Tail", "layer": "ExteriorDynamic",
                  "components": {"BoxCollider": {"size": 0.1}}}]})");
  Hands().SetToolQuickForMechHand(Claw(), Hand::left);
  Device().SetPose(TrackedPart::LeftHand, {Device().GetNextPose(TrackedPart::LeftHand).position,
                                           Quat::Euler(3.4f, 0.0f, 0.0f)});
  RunSeconds(0.5f);
  const Transform& aim = *Claw().GetTransform();
  // Moves the mech until the laser meets the ground at the origin.
  for (int i = 0; i < 3; ++i) {
    // Solves height + t * forward.y = 0 for the laser. With the claw 3 m up and forward.y at
    // -0.06, t is 50, so the ground point lies 50 m along the beam.
    const Vec3 ground =
        aim.GetPosition() - aim.GetForward() * (aim.GetPosition().y / aim.GetForward().y);
    Switch().TeleportMechAndBody(Mech().GetTransform()->GetPosition() - ground.WithY(0.0f),
                                 Quat::Identity(), SpawnConfig::PossessingMech);
    Hands().OnTransitionToMech(false, MechHandManager::kBothLevers);
    RunSeconds(0.5f);
  }
  const Vec3 aside = Cross(Vec3::Up(), aim.GetForward()).Normalized();
  const Ref<VPObject> box = PlaceAhead("Box", aim, 15.0f);
  box->GetTransform()->Translate(aside * 0.35f);
  // The tail is a child of the box, so it is placed last; moving the box afterwards would drag it
  // out of the sweep's start.
  Find("Tail")->GetTransform()->SetPosition(aim.GetPosition() - aim.GetForward() * 1.3f -
                                            aside * 1.1f);
  Click();
  EXPECT_EQ(Claw().grabbedObject, box);
  EXPECT_NEAR(Claw().grabTargetDistance, 15.0f, 1.0f);
}

TEST_F(ClawTest, TheClampTakesWhatBothJawsTouch) {
  // Both check boxes are centred 1 m ahead of their jaw, the distance at which the box is placed
  // below.
  Possess(Crate("Box") + R"(, {"name": "Clamp", "position": [10, 3, 0],
    "components": {"ClampTool": {"isMechOwnedTool": false, "_pickupMask": ["ExteriorDynamic"], "_clamps": [
      {"Rigidbody": "A", "Collider": "A", "BoxCheck": {"center": [0, 0, 1], "extents": [0.1, 0.1, 0.2]}},
      {"Rigidbody": "B", "Collider": "B", "BoxCheck": {"center": [0, 0, 1], "extents": [0.1, 0.1, 0.2]}}]}},
    "children": [{"name": "A", "components": {"RigidBody": {"isKinematic": true}, "BoxCollider": {"size": 0.1}}},
                 {"name": "B", "components": {"RigidBody": {"isKinematic": true}, "BoxCollider": {"size": 0.1}}}]})");
  const Ref<ClampTool> clamp = Find<ClampTool>("Clamp");
  const Ref<VPObject> box = PlaceAhead("Box", *clamp->GetTransform(), 1.0f);
  // The clamp is not mounted on the mech, so the loop ticks it by hand, once before each frame.
  const auto squeeze = [&](float pull) {
    Device().SetTrigger(Side::Right, pull);
    for (int i = 0; i < 30; ++i) {
      clamp->Tick(Hand::right);
      RunFrames();
    }
  };
  squeeze(1.0f);
  EXPECT_EQ(clamp->GetGrabbedObject(), box);
  EXPECT_GT(clamp->GetClench(), 0.0f);
  squeeze(0.0f);
  EXPECT_FALSE(box->isGrabbed);
  EXPECT_EQ(clamp->GetClench(), 35.0f);
}

}  // namespace
}  // namespace vp

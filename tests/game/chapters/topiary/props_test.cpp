/*
 * Tests a rooted plant that a claw can tear out of the ground by tilting. The fixture grips the
 * plant with the left-hand claw and turns that hand's tracked pose frame by frame; the plant
 * answers through its bush state, its rigid body, its consumable flag and the onUproot event,
 * which the fixture counts.
 */
#include "engine/physics/rigid_body.h"
#include "game/chapters/topiary/props/rootable_object_behavior.h"
#include "game/objects/object/vp_object.h"
#include "game/tools/claw/claw_manipulator.h"
#include "support/arms_test.h"

namespace vp {
namespace {

using BushState = RootableObjectBehavior::BushState;

// Roots is active as written here, yet the test finds it off while the plant is rooted: the
// behavior hides what enableOnUproot lists until the plant comes loose.
constexpr char kPlant[] = R"(
  {"name": "Planted", "position": [0, 2, 4], "components": {"RigidBody": {}, "BoxCollider": {},
    "VPObject": {}, "RootableObjectBehavior": {"enableOnUproot": ["Roots"]}},
   "children": [{"name": "Roots"}]})";

class RootableTest : public ArmsTest {
 protected:
  void SetUp() override {
    ArmsTest::SetUp();
    Possess(kPlant);
    plant = Find<RootableObjectBehavior>("Planted");
    plant->OnUproot.Add(*plant, [this] { ++uproots; });
    RunFrames(2);
  }
  void GripWithClaw() {
    ClawManipulator& claw = *Mech().clawManipulatorTool;
    // The claw goes to the left hand because TiltUp moves the left hand's pose.
    Hands().SetToolQuickForMechHand(Mech().clawManipulatorTool, Hand::left);
    RunFrames(2);
    claw.Grab(*Find<VPObject>("Planted"), Find("Planted")->GetTransform()->GetPosition(), false);
    RunFrames(2);
  }
  /// Tilts the claw up by that much over half a second.
  static void TiltUp(float degrees) {
    for (int frame = 1; frame <= 36; ++frame) {
      // The angle is set afresh and not added to the last one: TiltUp(50) gives 25 degrees at
      // frame 18 and 50 at frame 36, whatever tilt came before. The position is kept, so the hand
      // only turns.
      Device().SetPose(TrackedPart::LeftHand, {Device().GetNextPose(TrackedPart::LeftHand).position,
                                               Quat::Euler(-degrees * frame / 36.0f, 0, 0)});
      RunFrames(1);
    }
  }

  Ref<RootableObjectBehavior> plant;
  int uproots = 0;
};

TEST_F(RootableTest, AClawTiltedUpFarEnoughTearsItLoose) {
  EXPECT_TRUE(Find<RigidBody>("Planted")->IsKinematic()) << "rooted, it stands still";
  EXPECT_FALSE(Find<VPObject>("Planted")->isConsumable);
  EXPECT_FALSE(Find("Planted/Roots")->IsActiveSelf());
  GripWithClaw();
  TiltUp(5.0f);
  EXPECT_EQ(plant->currentBushState, BushState::Rooted) << "a small tilt only buzzes";
  TiltUp(50.0f);
  EXPECT_EQ(plant->currentBushState, BushState::Detached);
  EXPECT_EQ(uproots, 1);
  EXPECT_TRUE(Find("Planted/Roots")->IsActiveSelf());
  EXPECT_FALSE(Find<RigidBody>("Planted")->IsKinematic());
  EXPECT_TRUE(Find<VPObject>("Planted")->isConsumable);

  plant->Root();
  EXPECT_TRUE(Find<RigidBody>("Planted")->IsKinematic());
  EXPECT_TRUE(Find("Planted/Roots")->IsActiveSelf()) << "re-rooting keeps the detached look";
  EXPECT_TRUE(Find<VPObject>("Planted")->isConsumable);
  plant->Root();
  // Setting the state directly raises no uproot event, and DetatchFromRoot then finds the plant
  // detached already, so the count stays at 1.
  plant->SetCurrentBushState(BushState::Detached);
  plant->DetatchFromRoot();
  EXPECT_EQ(uproots, 1) << "detaching a detached one does nothing";
}

TEST_F(RootableTest, OneThatMayNotComeLooseStaysPutHoweverFarTheClawTilts) {
  plant->CanDetachNow(false);
  GripWithClaw();
  // Further than the 50 degrees that tear the plant loose in the test above, so only CanDetachNow
  // holds it here.
  TiltUp(60.0f);
  EXPECT_EQ(plant->currentBushState, BushState::Rooted);
  EXPECT_EQ(uproots, 0);
}

}  // namespace
}  // namespace vp

/*
 * Plays through what the player's hands do: reaching, grabbing, pulling from afar, throwing and
 * holding with two hands, along with objects that react to a hand. The tests set the pose, grip
 * and trigger of a simulated headset, run frames, and read back hand state, physics and vibration.
 * Frames advance at 72 a second, which is why speeds and durations can be checked as exact
 * numbers. Grip values lie close to the thresholds on both sides, and the order of squeezes
 * matters because the hand remembers a full squeeze until it has relaxed.
 */
#include "engine/physics/physics.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/objects/behaviors/move_with_physics.h"
#include "game/objects/behaviors/vp_object_dispenser.h"
#include "game/objects/hands/goo_hand.h"
#include "game/objects/hands/mind_hand_animator.h"
#include "game/objects/object/vp_object.h"
#include "game/shell/scenes/vp_scene_manager.h"
#include "game/shell/scenes/vp_scene_root.h"
#include "support/player_test.h"

namespace vp {
namespace {

using GrabState = MindHandTool::GrabState;

constexpr Vec3 kHand = SimulatedHeadset::kRestingRightHand;

class MindHandTest : public PlayerTest {
 protected:
  // JSON for a weightless box that stays where it is put. Extra components are appended directly
  // after the last one, so the text in more has to begin with a comma.
  static std::string FloatingBox(Vec3 at, std::string_view more = {},
                                 Vec3 size = Vec3::Splat(0.1f)) {
    return fmt::format(R"({{
      "name": "Box", "position": [{}, {}, {}], "scale": [{}, {}, {}], "layer": "ExteriorDynamic",
      "components": {{
        "RigidBody": {{"useGravity": false}}, "BoxCollider": {{}}, "VPObject": {{"shouldReset": true}},
        "MeshRenderer": {{"mesh": "@builtin/box", "materials": ["@materials/palette#red"]}} {}
      }}}})",
                       at.x, at.y, at.z, size.x, size.y, size.z, more);
  }

  static MindHandTool& Hand() { return *Player().rightMindHand; }
  static VPObject& Box() { return *Find<VPObject>("Box"); }
  static Vec3 BoxPosition() { return Find("Box")->GetTransform()->GetPosition(); }
  static bool IsHandShown() {
    return Hand().handAnimator->renderer->GetSceneObject()->IsActiveSelf();
  }
  // Looks at the first collider of the box and of the hand only; at() throws if the box has none.
  static bool PassesThroughHand() {
    return Physics::IsCollisionIgnored(*Box().colliders.at(0), *Hand().GetGrabberColliders()[0]);
  }
};

TEST_F(MindHandTest, HighlightsGrabsCarriesAndThrows) {
  BootOnFoot(FloatingBox(kHand + Vec3(0, 0, 0.5f)));
  EXPECT_FALSE(Hand().GetClosestObject());
  const Ref<Material> plain = Box().renderers.at(0)->GetMaterial();
  // Brings the hand within 0.2 m of the box's centre. At the resting distance of 0.5 m nothing was
  // in reach.
  Device().Teleport(TrackedPart::RightHand, {kHand + Vec3(0, 0, 0.3f), Quat::Identity()});
  EXPECT_NEAR(PeakPulse(Side::Right), 0.2f, 0.01f);
  EXPECT_NE(Box().renderers.at(0)->GetMaterial(), plain);

  // A squeeze of 0.24 is not yet a grab and 0.3 is. Letting go has a lower limit, as the release
  // at 0.19 further down shows, so a grip hovering around one value does not flicker.
  Grip(Side::Right, 0.24f);
  EXPECT_FALSE(Box().isGrabbed);
  Device().SetGrip(Side::Right, 0.3f);
  EXPECT_NEAR(PeakPulse(Side::Right), 0.75f, 0.01f);
  ASSERT_TRUE(Box().IsGrabbedByPlayer());
  RunSeconds(0.5f);
  EXPECT_TRUE(IsNear(Hand().GetHeldObjectAnchor().position, Hand().GetPosition()));
  // The hand's own model is hidden while it holds something and comes back after the release.
  EXPECT_FALSE(IsHandShown());

  // Each step closes half the gap, at no more than 8 m/s.
  const auto speedAfterJump = [](float gap) {
    // Displaces the held box, reads its speed after one frame, then gives it half a second to
    // return so that the next jump starts from rest.
    Box().rb->SetPosition(BoxPosition() + Vec3::Up() * gap);
    RunFrames();
    const float speed = Box().rb->GetVelocity().Length();
    RunSeconds(0.5f);
    return speed;
  };
  // Half of 0.1 m in one frame of 1/72 s is 3.6 m/s. For a gap of 1 m the same rule would ask for
  // 36, so the cap of 8 applies.
  EXPECT_NEAR(speedAfterJump(0.1f), 0.05f * 72.0f, 0.1f);
  EXPECT_NEAR(speedAfterJump(1.0f), 8.0f, 0.1f);

  // Turns the tracking space, so a hand moving along its own z travels along world x. A throw
  // computed in device space would leave in the wrong direction.
  Root().SetEuler({0, 90, 0});
  RunSeconds(0.5f);
  Glide(TrackedPart::RightHand, kHand + Vec3(0, 0, 0.5f), 14);
  Device().SetGrip(Side::Right, 0.19f);
  // The hand covers 1/72 m in the frame of the release, which is 1 m/s. The box leaves at 1.5 m/s,
  // half as fast again.
  Glide(TrackedPart::RightHand, kHand + Vec3(0, 0, 0.5f + 1.0f / 72.0f), 1);
  EXPECT_FALSE(Box().isGrabbed);
  EXPECT_NEAR(Device().GetVibration(Side::Right).amplitude, 0.25f, 0.01f);
  EXPECT_TRUE(IsNear(Box().rb->GetVelocity(), {1.5f, 0, 0}, 0.05f));
  // The thrown box passes through the hand that let it go, so it is not knocked off course; the
  // collision is back 0.6 s later.
  EXPECT_TRUE(PassesThroughHand());
  RunSeconds(0.6f);
  EXPECT_FALSE(PassesThroughHand());
  EXPECT_TRUE(IsHandShown());
}

TEST_F(MindHandTest, TheMugInTheMechIsFetchedAndThrown) {
  BootWith();
  const VPObject& mug = *Find<VPObject>("Teal mug");
  // Places the player 2 m short of the mug, so it has to come by the beam and not by direct reach.
  Body().TeleportDataPlayer(mug.rb->GetPosition().WithY(0) + Vec3(-0.2f, 0, -2), false, true);
  RunSeconds(0.3f);
  Device().SetPose(TrackedPart::RightHand, {kHand, Quat::Euler(8, 0, 0)});
  RunSeconds(0.5f);
  Grip(Side::Right, 0.8f);
  ASSERT_TRUE(RunUntil([] { return Hand().IsGrabbing(); }, 2.0f));
  const VPObject& held = *Hand().GetGrabbedObject();
  RunSeconds(0.3f);

  Glide(TrackedPart::RightHand, kHand + Vec3(-0.3f, 0.3f, 0), 10);
  Device().SetGrip(Side::Right, 0.0f);
  // Continues at the same rate as before, 0.03 m a frame on both axes. The hand is therefore still
  // moving when the release is noticed.
  Glide(TrackedPart::RightHand, kHand + Vec3(-0.36f, 0.36f, 0), 2);
  RunSeconds(3.0f);
  EXPECT_LT(held.rb->GetPosition().x, 0.0f);
  // After 3 s the object has come down and lies at a height of about 0.06 m, on the left side
  // where it was thrown.
  EXPECT_NEAR(held.rb->GetPosition().y, 0.06f, 0.03f);
}

TEST_F(MindHandTest, TheBeamPullsFromAfarAndAFullSqueezeMustRelax) {
  BootOnFoot(FloatingBox(kHand + Vec3(0, 0, 3)));
  Grip(Side::Right, 0.95f);
  // Out of reach, the squeeze starts a pull instead of a grab; the box counts as grabbed once it
  // has arrived.
  EXPECT_EQ(Hand().GetState(), GrabState::pull);
  ASSERT_TRUE(RunUntil([] { return Box().isGrabbed; }, 2.0f));
  RunSeconds(0.5f);

  // After a squeeze as full as 0.95 the release limit is much higher than after a light one: 0.86
  // still holds and 0.84 drops.
  Grip(Side::Right, 0.86f);
  EXPECT_TRUE(Box().isGrabbed);
  // Having dropped the box, the hand stays idle whatever the grip does, even at a full 1.0, until
  // it has relaxed far enough. 0.16 is not enough, but the 0.14 below is.
  for (float grip : {0.84f, 1.0f, 0.16f, 0.5f}) {
    Grip(Side::Right, grip, 10);
    EXPECT_EQ(Hand().GetState(), GrabState::idle) << grip;
  }
  Grip(Side::Right, 0.14f);
  Grip(Side::Right, 0.5f);
  EXPECT_TRUE(Box().isGrabbed);
}

TEST_F(MindHandTest, TwoHandsTurnWhatTheyHold) {
  const Vec3 middle(0, 1.2f, 0.3f);
  Device().Teleport(TrackedPart::LeftHand, {middle + Vec3(-0.2f, 0, 0), Quat::Identity()});
  BootOnFoot(FloatingBox({0, 1.2f, 0.45f}, {}, {0.6f, 0.05f, 0.05f}));
  // Runs no frames, so both hands close during the 30 frames of the next line.
  Grip(Side::Left, 0.5f, 0);
  Grip(Side::Right, 0.5f, 30);
  ASSERT_EQ(Box().GetNumGrabbers(), 2);
  const Quat start = Box().rb->GetRotation();
  // Both hands circle the middle by 2 degrees a frame, 90 in all, and turn along. The box has to
  // follow as if fixed between them.
  for (int step = 1; step <= 45; ++step) {
    const Quat turn = Quat::Euler(0, 0, 2.0f * static_cast<float>(step));
    Device().SetPose(TrackedPart::LeftHand, {middle + turn * Vec3(-0.2f, 0, 0), turn});
    Device().SetPose(TrackedPart::RightHand, {middle + turn * Vec3(0.2f, 0, 0), turn});
    RunFrames();
  }
  RunSeconds(0.5f);
  EXPECT_TRUE(IsNear(Box().rb->GetRotation(), Quat::Euler(0, 0, 90) * start, 2.0f));

  // Holding, solving and searching cost nothing more than a frame of standing still.
  const int held = CountAllocations([] { RunFrames(10); });
  Box().DropMe();
  EXPECT_FALSE(Box().isGrabbed || Hand().IsGrabbing() || Player().leftMindHand->IsGrabbing());
  Grip(Side::Left, 0.0f, 0);
  Grip(Side::Right, 0.0f, 30);
  EXPECT_LE(held, CountAllocations([] { RunFrames(10); }));
}

TEST_F(MindHandTest, AnObjectIsTakenInsideDiesAndIsReset) {
  const Vec3 home(5, 1, 5);
  BootWith(FloatingBox(home));
  const auto spaceIndex = [] { return Box().renderers.at(0)->GetMaterial()->GetSpaceIndex(); };
  Box().SetObjectInside(true);
  // Placed directly before the hand, because the box's home is several metres away and the grab
  // should not depend on the beam.
  Box().rb->SetPosition(Hand().GetPosition() + Vec3(0, 0, 0.15f));
  RunFrames(3);
  EXPECT_EQ(Box().GetSceneObject()->GetLayer(), 23);
  // Going inside changes both the physics layer and the space index of the material. The reset has
  // to put back both, or the box would be drawn in one space and collide in the other.
  EXPECT_EQ(spaceIndex(), 1);
  Grip(Side::Right, 0.5f);
  ASSERT_TRUE(Box().isGrabbed);

  // Running out of life deactivates the box at once and takes it out of the hand, with no frame in
  // between.
  Box().SetCurrentLife(0.0f);
  EXPECT_FALSE(Hand().IsGrabbing());
  EXPECT_FALSE(Box().GetSceneObject()->IsActiveSelf());

  Grip(Side::Right, 0.0f);
  VPSceneManager::ResetScene();
  // The reset brings the box back over the following frames, so the test waits for it to be active
  // before checking its pose and life.
  ASSERT_TRUE(RunUntil([] { return Box().GetSceneObject()->IsActiveSelf(); }));
  RunFrames(2);
  EXPECT_TRUE(IsNear(BoxPosition(), home));
  EXPECT_EQ(Box().GetSceneObject()->GetLayer(), 9);
  EXPECT_EQ(spaceIndex(), 0);
  EXPECT_EQ(Box().GetCurrentLife(), 10.0f);
}

TEST_F(MindHandTest, ASlowSqueezeSnapsHarderThanAFastOne) {
  BootWith();
  Device().SetTrigger(Side::Right, 1.0f);
  EXPECT_NEAR(PeakPulse(Side::Right), 0.5f, 0.02f);
  Device().SetTrigger(Side::Right, 0.0f);
  RunSeconds(1.0f);
  EXPECT_EQ(Hand().pose, HandPose::idle);

  // Resting at 0.85 for a second before the final press doubles the pulse, from 0.5 to 1.0.
  Device().SetTrigger(Side::Right, 0.85f);
  RunSeconds(1.0f);
  Device().SetTrigger(Side::Right, 1.0f);
  EXPECT_NEAR(PeakPulse(Side::Right), 1.0f, 0.02f);
  // Dipping to 0.8 is enough to let the snap happen again. After only two frames there it counts
  // as a fast squeeze, so the pulse is back to 0.5.
  Device().SetTrigger(Side::Right, 0.8f);
  RunFrames(2);
  Device().SetTrigger(Side::Right, 1.0f);
  EXPECT_NEAR(PeakPulse(Side::Right), 0.5f, 0.02f);
}

TEST_F(MindHandTest, AFingerIsBittenOffOnce) {
  BootWith();
  int bites = 0;
  Player().OnAnyFingerBitten.Add(Player(), [&bites] { ++bites; });
  const Ref<Mesh> intact = Hand().handAnimator->renderer->GetMesh();
  Hand().BiteOffFinger();
  // The second call must do nothing: the event still counts one bite.
  Hand().BiteOffFinger();
  RunFrames(2);
  EXPECT_EQ(bites, 1);
  EXPECT_NE(Hand().handAnimator->renderer->GetMesh(), intact);
  EXPECT_FALSE(Player().leftMindHand->IsFingerBitten());
  // The severed finger appears as an object of its own and belongs to the inside space.
  EXPECT_TRUE(Find<VPObject>("Severed finger")->isInside);
}

TEST_F(MindHandTest, GooNotifiesOncePerStayEvenAcrossAReset) {
  BootOnFoot(R"({"name": "Dip", "position": [0.2, 1.2, 0.8], "components": {
    "MeshRenderer": {"mesh": "@builtin/sphere", "materials": ["@materials/palette#goo"]},
    "SphereCollider": {"radius": 0.2},
    "HandCollisionTrigger": {"handSide": "right", "handEnterSFX": {"sound": "@sounds/squelch"}},
    "GooHand": {"trigger": ".", "stickyRadius": 0.1, "angelicLoop": {}}}})");
  GooHand& goo = *Find<GooHand>("Dip");
  int notices = 0;
  goo.OnHandInGooFullDuration.Add(goo, [&notices] { ++notices; });
  Glide(TrackedPart::RightHand, {0.2f, 1.2f, 0.8f}, 5);
  RunSeconds(0.3f);
  EXPECT_TRUE(goo.IsHandInGooQuick() && Hand().isInGoo);
  RunSeconds(0.55f);
  // Only the event is raised here and the scene is not reloaded, while the hand remains in the
  // goo. The reset has to clear both flags, and the further 1.5 s in place must not bring a second
  // notice.
  VPSceneManager::OnAnySceneReset.Raise(*VPSceneManager::lastActivatedSceneRoot);
  RunSeconds(1.5f);
  EXPECT_EQ(notices, 1);
  EXPECT_FALSE(goo.IsHandInGooQuick() || Hand().isInGoo);
}

TEST_F(MindHandTest, ADispenserHandsOutItsFrontObjectAndSlides) {
  // Announced before the boot, because the dispenser called Empty is given no objects and reports
  // that as soon as it starts.
  ExpectError("nothing to dispense");
  BootOnFoot(R"({"name": "Empty", "components": {"VPObjectDispenser": {}}},
    {"name": "Stack", "position": [0.2, 1.2, 0.6],
     "components": {"VPObjectDispenser": {"vPObjects": ["First", "Second"], "moveDistance": 0.3, "spawnPoint": "."}},
     "children": [{"name": "First", "template": "@templates/objects/ball"},
                  {"name": "Second", "template": "@templates/objects/ball", "position": [0, 0.3, 0]}]})");
  // Objects behind the front one are locked so that they cannot be taken out of turn.
  EXPECT_TRUE(Find<VPObject>("Second")->ungrabbable);
  Grip(Side::Right, 0.5f, 45);
  EXPECT_EQ(Hand().GetGrabbedObject(), Find<VPObject>("First"));
  EXPECT_FALSE(Find<VPObject>("First")->rb->IsKinematic() || Find<VPObject>("Second")->ungrabbable);
  // Second moves down by the moveDistance of 0.3, from y 1.5 to the spawn point at 1.2, and
  // becomes grabbable there.
  EXPECT_TRUE(IsNear(Find("Second")->GetTransform()->GetPosition(), {0.2f, 1.2f, 0.6f}));
}

TEST_F(MindHandTest, AnIndicatorMirrorsTheHoldingControllerAndEasesBack) {
  BootOnFoot(R"({"name": "Pad", "template": "@templates/objects/ball", "position": [0.2, 1.2, 0.6],
    "components": {"RigidBody": {"useGravity": false}, "ControllerStateIndicator": {
      "ReleaseDuration": 0.2, "ReleaseAnimCurve": "Linear", "Indicators": [
        {"IndicatorControl": "Trigger", "IndicatorTransform": "Key", "HeldDisplacement": 0.1, "DisplacementAxis": [1, 0, 0]},
        {"IndicatorControl": "Grip", "IndicatorTransform": "Key", "HeldDisplacement": 0.1, "DisplacementAxis": [0, 1, 0]}]}},
    "children": [{"name": "Key"}]})");
  const Transform& key = *Find("Pad/Key")->GetTransform();
  Device().SetTrigger(Side::Right, 1.0f);
  Grip(Side::Right, 0.5f, 30);
  // Both indicators move the same key, so their shifts must add up: a full trigger gives 0.1 on x
  // and half a grip 0.05 on y.
  EXPECT_TRUE(IsNear(key.GetLocalPosition(), {0.1f, 0.05f, 0}));
  // The trigger stays pressed, yet the key goes back to zero, since a controller that no longer
  // holds the pad has no say. The 20 frames last 0.28 s, longer than the release time of 0.2.
  Grip(Side::Right, 0.0f, 20);
  EXPECT_TRUE(IsNear(key.GetLocalPosition(), Vec3::Zero()));
}

TEST_F(MindHandTest, AFollowerMovesAtItsCappedSpeedOrSettlesOnItsGoal) {
  LoadObjects(R"({"name": "Goal", "position": [10, 0, 0]}, {"name": "Box", "components": {
    "RigidBody": {"useGravity": false}, "BoxCollider": {},
    "MoveWithPhysics": {"_rb": ".", "_target": "#Goal", "_positionMode": "Velocity"}}})");
  RunSeconds(1.0f);
  // The goal is 10 m away, but the box has covered 1 m after one second, so its speed is capped at
  // 1 m/s.
  EXPECT_TRUE(IsNear(BoxPosition(), {1, 0, 0}, 0.03f));
  Find<MoveWithPhysics>("Box")->_positionMode = MoveWithPhysics::ForceOrVel::Force;
  // In force mode the box must come to rest at this point, without swinging past it or drifting on
  // towards Goal.
  Find<MoveWithPhysics>("Box")->desiredPosition = {1, 1, 0};
  RunSeconds(3.0f);
  EXPECT_TRUE(IsNear(BoxPosition(), {1, 1, 0}, 0.03f));
}

}  // namespace
}  // namespace vp

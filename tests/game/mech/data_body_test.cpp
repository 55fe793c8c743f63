/*
 * Moves the player's own body through a simulated headset and checks where the rig, head and
 * capsule end up. Walking, quick turns, pushing walls, moving platforms and arc teleports all act
 * on the same rig, so many tests compare the rig's position before and after, while others hold
 * head and body against it frame by frame. Teleports go through Aim, which leaves the button
 * pressed, and LetGo, which releases it and so commits the jump. BootOnFoot is used where the body
 * has to stand outside the mech, BootWith where it starts inside.
 */
#include "engine/physics/physics.h"
#include "game/mech/data_body/data_body_ballistic_teleport.h"
#include "game/mech/data_body/data_body_moveable_platform.h"
#include "game/shell/menus/settings/settings_manager.h"
#include "game/shell/menus/transitions/transition_controller.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "support/player_test.h"

namespace vp {
namespace {

class DataBodyTest : public PlayerTest {
 protected:
  /// How far the left stick carries the rig.
  static Vec3 Walk(Vec2 stick, float seconds) {
    // The result is in world space and includes the two frames after the stick is let go, so the
    // body has come to rest before it is read.
    const Vec3 start = Root().GetPosition();
    Device().SetStick(Side::Left, stick);
    RunSeconds(seconds);
    Device().SetStick(Side::Left, Vec2::Zero());
    RunFrames(2);
    return Root().GetPosition() - start;
  }

  // Points the resting right hand and holds the teleport button. A positive pitch aims down and
  // the yaw is relative to the rig, so {10, 180, 0} looks slightly down and behind. The button
  // stays down until LetGo.
  static void Aim(Vec3 euler) {
    Device().Teleport(TrackedPart::RightHand,
                      {SimulatedHeadset::kRestingRightHand, Quat::Euler(euler)});
    Device().SetButton(Side::Right, ControllerButton::Primary, true);
    // Gives the arc a few frames to be traced, so that HasValidPoint speaks of this aim and not of
    // an earlier one.
    RunFrames(4);
  }

  static void LetGo() {
    Device().SetButton(Side::Right, ControllerButton::Primary, false);
    RunFrames(2);
  }

  static bool HasValidPoint() { return Player().rightBallsticTeleport->HasValidPoint(); }

  // A wall that walks through the player pushes the rig out ahead of it, just clear of the wall,
  // whether the head holds still or sways as a person's does: the head's follow must not put the
  // body back inside the wall, or the next step pushes the rig on again.
  static void ExpectAWallWalkingThroughThePlayerToPushTheRigAheadOfIt(bool sways) {
    BootOnFoot(R"({"name": "Pusher", "position": [1, 1, 0], "layer": "ExteriorFixed",
                               "components": {"BoxCollider": {"size": [0.2, 2, 2]}}})");
    Transform& pusher = *Find("Pusher")->GetTransform();
    SimulatedHeadset& device = Device();
    TrackedPose head = device.GetNextPose(TrackedPart::Head);
    const Vec3 rest = head.position;
    // Over 144 frames of 0.015 the wall travels 2.16, from x = 1 to -1.16, right through where the
    // player started.
    for (int frame = 0; frame < 144; ++frame) {
      pusher.Translate({-0.015f, 0, 0});
      if (sways) {
        // At most 0.1 sideways and 0.05 in depth, which is why the rig may stand up to 0.15 off
        // the body at the end.
        head.position =
            rest + Vec3(0.1f * Math::Sin(frame * 0.1f), 0, 0.05f * Math::Cos(frame * 0.07f));
      }
      device.SetPose(TrackedPart::Head, head);
      RunFrames();
    }
    // The wall is 0.2 thick, so its leading face lies 0.1 ahead of its centre, at -1.26. The body
    // must then be between -1.76 and -1.36: clear of the wall but not flung away from it.
    const float face = pusher.GetPosition().x - 0.1f;
    const float body = Body().rigidbody->GetPosition().x;
    EXPECT_LT(body, face - 0.1f);
    EXPECT_GT(body, face - 0.5f);
    // The rig stands over the body, give or take the head's sway, not pushed on beyond it.
    EXPECT_NEAR(Root().GetPosition().x, body, 0.15f);
  }
};

// The headset is off centre and turned before the game starts. Spawning has to cancel its offset
// and its yaw of 90, but keep the pitch of 20 and the head's real height.
TEST_F(DataBodyTest, SpawnsWithTheHeadOverTheStartPointAndFacingItsWay) {
  Device().Teleport(TrackedPart::Head, {{0.3f, 1.7f, -0.2f}, Quat::Euler(20, 90, 0)});
  BootWith();
  const Vec3 start = Switch().GetDataBodyDefaultStartTrans()->GetPosition();
  EXPECT_TRUE(IsNear(HeadPosition(), start.WithY(1.7f), 0.01f));
  EXPECT_TRUE(IsNear(VPCameraAccess::Get().GetRotation(), Quat::Euler(20, 0, 0)));
  EXPECT_EQ(Body().capsule->GetSceneObject()->GetLayer(), 22);
  EXPECT_TRUE(IsNear(Body().rigidbody->GetPosition().WithY(0), start, 0.01f));
  EXPECT_EQ(Body().GetCurrentGround()->GetName(), "Floor");
}

// The stick acts as a switch: 0.14 is ignored, and 0.4 already walks at the full 2 units per
// second.
TEST_F(DataBodyTest, WalksAtFullSpeedOrNotAtAll) {
  BootOnFoot();
  EXPECT_TRUE(IsNear(Walk({0, 0.14f}, 0.5f), Vec3::Zero()));
  EXPECT_TRUE(IsNear(Walk({0, 0.4f}, 1.0f), {0, 0, 2}, 0.04f));
  EXPECT_TRUE(IsNear(Walk({-1, 0}, 0.5f), {-1, 0, 0}, 0.04f));

  // A drop by the left hand holds walking back for a while, so this walk of 0.4 seconds goes
  // nowhere.
  Body().UpdateDropTS(VPInput::Hand::left);
  EXPECT_TRUE(IsNear(Walk({0, 1}, 0.4f), Vec3::Zero()));
  // Lets that hold run out, so that the next standstill can only come from the reset request.
  RunSeconds(0.2f);

  // The stick must already be pushed when the reset is asked for. Walk then ignores it until it
  // has returned to centre, which the end of the first Walk does, and the second covers about 0.6.
  Device().SetStick(Side::Left, {0, 1});
  Body().RequestJoystickReset(/*left=*/true);
  EXPECT_TRUE(IsNear(Walk({0, 1}, 0.3f), Vec3::Zero()));
  EXPECT_GT(Walk({0, 1}, 0.3f).z, 0.5f);
}

// The mech slides 0.1 sideways in each frame while the body walks backwards inside it. Checking in
// each frame catches a head or capsule that trails by one frame, which the final position would
// hide.
TEST_F(DataBodyTest, TheHeadAndTheCapsuleKeepTheirPlaceWhileMechAndBodyMove) {
  BootWith();
  Device().SetStick(Side::Left, {0, -1});
  for (int i = 0; i < 40; ++i) {
    Mech().motionRoot->Translate({0.1f, 0, 0});
    RunFrames();
    ASSERT_TRUE(IsNear(HeadPosition(), Root().GetPosition().WithY(1.6f), 0.04f));
    ASSERT_TRUE(IsNear(Body().rigidbody->GetPosition(), Root().GetPosition(), 0.07f));
  }
  // Walking inside the moving mech keeps its own pace: 40 frames at 2 units per second take off
  // about 1.11.
  EXPECT_NEAR(Root().GetPosition().z, 4.25f - 40 * 2.0f / 72.0f, 0.06f);
}

// The head is first moved off the rig's centre, because a turn about the rig would then swing it
// aside. The stick stays pushed well after the turn, so this also shows that one push gives one
// turn.
TEST_F(DataBodyTest, AQuickTurnIs45DegreesAboutTheHeadInATenthOfASecond) {
  BootWith();
  Glide(TrackedPart::Head, {0.3f, 1.6f, -0.3f}, 20);
  const Vec3 head = HeadPosition();
  Device().SetStick(Side::Right, {1, 0});
  ASSERT_TRUE(RunUntil([] { return Body().IsQuickTurning(); }, 0.1f));
  const float start = Time::Now();
  ASSERT_TRUE(RunUntil([] { return !Body().IsQuickTurning(); }));
  EXPECT_NEAR(Time::Now() - start, 0.1f, 0.02f);
  RunSeconds(0.3f);
  EXPECT_TRUE(IsNear(Root().GetRotation(), Quat::Euler(0, 45, 0)));
  EXPECT_TRUE(IsNear(HeadPosition(), head, 0.01f));
}

TEST_F(DataBodyTest, SlidesAlongWallsClimbsStepsAndStopsAtLedges) {
  BootOnFoot(R"(
    {"name": "Wall", "position": [1.5, 1, 0], "layer": "ExteriorFixed", "components": {"BoxCollider": {"size": [1, 2, 40]}}},
    {"name": "Step", "position": [0, 0.09, 6], "layer": "ExteriorFixed", "components": {"BoxCollider": {"size": [4, 0.18, 4]}}},
    {"name": "Roof", "position": [-20, 4.5, 0], "layer": "ExteriorFixed", "components": {"BoxCollider": {"size": [2, 1, 2]}}})");
  // The wall's face is at x = 1, so the body halts 0.23 short of it while the forward part of the
  // diagonal, 2 * 0.7 * 2 = 2.8, carries on.
  const Vec3 slid = Walk({0.7f, 0.7f}, 2.0f);
  EXPECT_NEAR(slid.x, 0.77f, 0.04f);
  EXPECT_GT(slid.z, 2.5f);

  // The step starts at z = 4 and is 0.18 high; from about 2.8 this walk of 3 units ends well on
  // top of it.
  Walk({0, 1}, 1.5f);
  EXPECT_EQ(Body().GetCurrentGround()->GetName(), "Step");
  EXPECT_NEAR(Root().GetPosition().y, 0.2f, 0.04f);

  Switch().TeleportMechAndBody({-20, 5, 0}, Quat::Identity(), SpawnConfig::StandaloneDataBody);
  // The roof's top is at y = 5 and its edge one unit ahead. A free walk would cover 3, so stopping
  // at 1 is the ledge holding the body back.
  EXPECT_TRUE(IsNear(Walk({0, 1}, 1.5f), {0, 0, 1}, 0.05f));
}

TEST_F(DataBodyTest, AWallWalkingThroughThePlayerPushesTheRigAheadOfIt) {
  ExpectAWallWalkingThroughThePlayerToPushTheRigAheadOfIt(/*sways=*/false);
}

TEST_F(DataBodyTest, AWallWalkingThroughThePlayerPushesTheRigAheadOfItWhileTheHeadSways) {
  ExpectAWallWalkingThroughThePlayerToPushTheRigAheadOfIt(/*sways=*/true);
}

// Losing one platform must not disturb the others. The lift rises and drifts by 0.5 in all while
// the mech goes 2.5 forward, and the expected z of 0 shows that the body follows what it stands on
// and not the mech.
TEST_F(DataBodyTest, APlatformStillCarriesTheBodyAfterAnotherIsDestroyed) {
  BootWith(R"(
    {"name": "Lift", "position": [0, 0.1, 1], "layer": "InteriorFixed",
     "components": {"BoxCollider": {"size": [1, 0.2, 1]}, "DataBodyMoveablePlatform": {}}},
    {"name": "Other", "position": [0, 9, 0], "components": {"BoxCollider": {}, "DataBodyMoveablePlatform": {}}})");
  Destroy(Find("Other"));
  Body().TeleportDataPlayer({0, 0.2f, 1}, /*raycast=*/true, /*instant=*/true);
  RunFrames(4);
  const Vec3 start = Root().GetPosition();
  for (int i = 0; i < 50; ++i) {
    Find("Lift")->GetTransform()->Translate({0.01f, 0.01f, 0});
    Mech().motionRoot->Translate({0, 0, 0.05f});
    RunFrames();
  }
  EXPECT_TRUE(IsNear(Root().GetPosition() - start, {0.5f, 0.5f, 0}, 0.02f));
}

TEST_F(DataBodyTest, TheArcDashesToTheFloorButNotToAWall) {
  BootWith();
  const Vec3 start = Root().GetPosition();
  Aim({-10, 90, 0});
  EXPECT_FALSE(HasValidPoint());
  LetGo();
  EXPECT_FALSE(Body().IsTeleporting());

  Aim({10, 180, 0});
  ASSERT_TRUE(HasValidPoint());
  const Ref<Transform> dashes = Find("right Hand Teleporter Dashes")->GetTransform();
  EXPECT_TRUE(dashes->GetChild(10)->GetSceneObject()->IsActiveSelf());
  // The arc is worked out again and again while the button is held, so a tick of it must not touch
  // the heap.
  EXPECT_EQ(CountAllocations([] { Player().rightBallsticTeleport->TickAlternating(); }), 0);
  LetGo();
  EXPECT_TRUE(Body().IsTeleporting());
  EXPECT_FALSE(dashes->GetChild(10)->GetSceneObject()->IsActiveSelf());
  ASSERT_TRUE(RunUntil([] { return !Body().IsTeleporting(); }, 0.25f));
  // The small sideways part comes from the arc starting at the right hand rather than at the
  // body's centre.
  EXPECT_TRUE(IsNear(Root().GetPosition() - start, {0.2f, 0.08f, -2.65f}, 0.1f));
  EXPECT_TRUE(Body().HasRecentlyTeleported(0.2f));
  RunSeconds(0.25f);
  EXPECT_FALSE(Body().HasRecentlyTeleported(0.2f));
}

// Forbids teleporting from the moment it is registered. Being a component, it can be destroyed to
// lift the ban without being unregistered first.
struct NoTeleport final : Component, IAbilityRestricter {
  bool IsPermitted(VPRestrictableAbility ability) const override {
    return ability != VPRestrictableAbility::DataTeleport;
  }
};

// The ban falls between aiming and release, so the release may not teleport. Once the ban is gone,
// the old aim must not be carried out after all.
TEST_F(DataBodyTest, AnAimThatWasCutShortDoesNotTeleportLater) {
  BootWith();
  Aim({10, 180, 0});
  const Ref<NoTeleport> ban = Create<NoTeleport>();
  VPAbilityPermission::Instance().AddRestricter(ban);
  LetGo();
  Destroy(ban);
  RunFrames(3);
  EXPECT_FALSE(Body().HasRecentlyTeleported(0.1f));
}

TEST_F(DataBodyTest, WithTheBlinkSettingTurnsAreInstantAndTeleportsFade) {
  using Vennport::Settings::SettingsManager;
  BootWith();
  SettingsManager::Instance->SetBoolValue(SettingsManager::Settings::BlinkTeleport, true);
  Aim({10, 180, 0});
  LetGo();
  // Ending the arc while the blink is already under way must not cancel the jump, which still has
  // to finish and fade back in.
  Body().StopBallisticTeleport();
  EXPECT_TRUE(Body().IsTeleporting() && VPGlobals::I->transitionController->IsInTransition());
  ASSERT_TRUE(RunUntil([] { return !Body().IsTeleporting(); }, 1.0f));
  EXPECT_LT(Root().GetPosition().z, 2.0f);

  Device().SetStick(Side::Right, {-1, 0});
  // Two frames are far less than the tenth of a second a smooth turn takes, so only an instant
  // turn passes.
  RunFrames(2);
  EXPECT_TRUE(IsNear(Root().GetRotation(), Quat::Euler(0, -45, 0)));
}

// Without the raycast no floor is looked up at the target. The fade must still end, or the player
// would be left in the dark.
TEST_F(DataBodyTest, ABlinkOntoNothingFadesBackIn) {
  BootWith();
  Body().TeleportDataPlayer({1, 0, 1}, /*raycast=*/false, /*instant=*/false);
  ASSERT_TRUE(RunUntil([] { return !Body().IsTeleporting(); }, 1.0f));
  EXPECT_FALSE(VPGlobals::I->transitionController->IsTransitionedOut());
  EXPECT_TRUE(IsNear(Root().GetPosition(), {1, 0.08f, 1}, 0.06f));
}

}  // namespace
}  // namespace vp

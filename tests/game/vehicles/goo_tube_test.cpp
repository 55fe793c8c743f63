/*
 * Rides the player's mech through spline tubes and checks how a ride starts, gains speed, ends and
 * gives control back. Boot joins a test's own objects to one shared tube and parks the mech in
 * front of it; ScoopMech or ManuallyScoop then starts a ride that advances as frames are run.
 * Progress is read as currentT, a fraction of the way along the tube, and the static
 * currentSzaduzo names the ride that holds the mech. The tests wait for such state with RunUntil
 * under a time limit, then check what it should have brought about.
 */
#include <algorithm>

#include "engine/audio/audio_clip.h"
#include "engine/physics/collider.h"
#include "game/audio/vp_audio_emitter.h"
#include "game/mech/cockpit/mech_control_center.h"
#include "game/mech/cockpit/mech_pulley_obj_behavior.h"
#include "game/mech/locomotion/mech_locomotion.h"
#include "game/rooms/splines/bezier_spline.h"
#include "game/rooms/splines/spline_tube.h"
#include "game/shell/components/scene_hooks.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "game/vehicles/goo_tube/mech_szaduzo.h"
#include "game/vehicles/goo_tube/spline_tube_goo.h"
#include "support/player_test.h"

namespace vp {
namespace {

/// A tube 30 m along z, 3 m up, wide in its middle third.
constexpr std::string_view kTube = R"(
  {"name": "Goo tube", "components": {
    "SplineTube": {"Spline": "Main", "RadiusMultCurve": [[0, 1], [0.3, 1], [0.34, 3], [0.66, 3], [0.7, 1], [1, 1]],
      "PassEventThreshold": 0.5, "OnTubeThresholdPassEvent": {"target": "#Threshold counter", "call": "Fire"}},
    "MechSzaduzo": {"splineTube": ".", "TubeTravelAudio": {"sound": "@sounds/hum_loop", "data": {"eventType": "Loop"}}}},
   "children": [{"name": "Main", "template": "@templates/splines/straight", "position": [0, 3, 0], "scale": [1, 1, 5]}]},
  {"name": "Threshold counter", "components": {"VPSharedEvents": {}}})";

class GooTubeTest : public PlayerTest {
 protected:
  static MechSzaduzo& Tube() { return *Find<MechSzaduzo>("Goo tube"); }
  static Vec3 MechAt() { return Mech().motionRoot->GetPosition(); }
  // The extra objects must be comma-separated JSON, since they are joined to the tube's own list;
  // with none given, the joining comma is left out too. The mech starts at z = -3, three metres
  // short of the tube.
  static void Boot(std::string_view more = {}) {
    BootWith(fmt::format("{}{}{}", kTube, more.empty() ? "" : ",", more));
    Switch().TeleportMechAndBody(Vec3(0, 0, -3), Quat::Identity(), SpawnConfig::PossessingMech);
    RunSeconds(0.3f);
  }
  // Watches the shared tube alone, so a ride on another MechSzaduzo needs its own wait. The result
  // is false if the ride outlasts the timeout.
  static bool RideToEnd(float timeout = 20.0f) {
    return RunUntil([] { return !Tube().IsScoopRoutineRunning(); }, timeout);
  }
};

TEST_F(GooTubeTest, AScoopCutsToTheDataBodyAndRidesFasterToTheEndThenHandsTheMechBack) {
  Boot();
  int exits = 0;
  // Exits are counted, not just noted, so a second ride started by the repeated request would show
  // up as 2.
  Tube().GetTube()->OnPlayerExit.Add(Tube(), [&] { ++exits; });
  Tube().ScoopMech();
  // A second request while the first is on its way is ignored.
  Tube().ScoopMech();
  ASSERT_TRUE(RunUntil([] { return MechSzaduzo::currentSzaduzo == &Tube(); }, 2.0f));
  EXPECT_EQ(VPGlobals::GetBodyMode(), BodyMode::Data);
  EXPECT_TRUE(Mech().locomotion->IsUnderExteriorControl());
  EXPECT_FALSE(VPAbilityPermission::Instance().Permitted(VPRestrictableAbility::MechThrottle));

  ASSERT_TRUE(RunUntil([] { return Tube().currentT > 0.25f; }, 10.0f));
  // Speed rises in step with progress from 4 to 6 m/s, so at 0.25 of the way it should be about
  // 4.5.
  EXPECT_NEAR(Tube().currentSpeed, Math::Lerp(4.0f, 6.0f, Tube().currentT), 0.05f);
  // The tube runs through the eye.
  EXPECT_TRUE(IsNear(Mech().eyeRoot->GetPosition().WithZ(0), {0, 3, 0}, 0.05f));
  ASSERT_TRUE(RideToEnd());
  EXPECT_EQ(exits, 1);
  EXPECT_FALSE(MechSzaduzo::currentSzaduzo);
  EXPECT_FALSE(Mech().locomotion->IsUnderExteriorControl());
  EXPECT_TRUE(VPAbilityPermission::Instance().Permitted(VPRestrictableAbility::MechThrottle));
  EXPECT_GT(Mech().eyeRoot->GetPosition().z, 29.0f);
}

TEST_F(GooTubeTest, AnAbortedRideStopsItsTravelLoopAndHandsTheMechBack) {
  Boot();
  // Counts playing emitters by clip name across the scenes, so a leftover loop is noticed wherever
  // it sits. The clip is tested for null before its name is read.
  const auto humming = [] {
    return std::ranges::count_if(
        FindAllInScenes<VPAudio::VPAudioEmitter>(), [](const Ref<VPAudio::VPAudioEmitter>& e) {
          return e->IsPlaying() && e->GetClip() && e->GetClip()->GetName() == "hum_loop";
        });
  };
  Tube().ScoopMech();
  ASSERT_TRUE(RunUntil([] { return Tube().currentT > 0.1f; }, 10.0f));
  ASSERT_EQ(humming(), 1);
  Tube().Abort();
  RunFrames(2);
  EXPECT_EQ(humming(), 0);
  EXPECT_FALSE(MechSzaduzo::currentSzaduzo);
  EXPECT_FALSE(Mech().locomotion->IsUnderExteriorControl());
}

TEST_F(GooTubeTest, PickupsRaiseTheBoostTargetAndItFallsASecondAfterTheLast) {
  Boot(
      R"({"name": "Goo pickup 1", "position": [0, 3, 12], "layer": "ExteriorDynamic", "components": {"SphereCollider": {"isTrigger": true, "radius": 0.3}}},
    {"name": "Goo pickup 2", "position": [0, 3, 12.5], "layer": "ExteriorDynamic", "components": {"SphereCollider": {"isTrigger": true, "radius": 0.3}}},
    {"name": "Goo pickup 3", "position": [0, 3, 13], "layer": "ExteriorDynamic", "components": {"SphereCollider": {"isTrigger": true, "radius": 0.3}}})");
  // The pickups lie at 12, 12.5 and 13 m of the 30. At 4 m/s or more, half a metre takes at most
  // 0.125 s, so each is reached well within a second of the one before.
  MechSzaduzo::AddGooColliders({Find<Collider>("Goo pickup 1"), Find<Collider>("Goo pickup 2"),
                                Find<Collider>("Goo pickup 3")});
  Switch().HardCutToData();
  Tube().ScoopMech();
  float peakTarget = 0.0f;
  float peakBoost = 0.0f;
  // The peaks are gathered inside the condition because it is evaluated as the ride goes on, and
  // the highest value need not be the one left when the wait ends.
  ASSERT_TRUE(RunUntil(
      [&] {
        peakTarget = Math::Max(peakTarget, Tube().GetTargetSpeedBoost());
        peakBoost = Math::Max(peakBoost, Tube().GetEffectiveSpeedBoost());
        return !Find("Goo pickup 3")->IsActiveSelf();
      },
      10.0f));
  EXPECT_EQ(peakTarget, 15.0f);
  // The effective boost is held to a lower bound only, since it need not have caught up with the
  // target by then.
  EXPECT_GT(peakBoost, 10.0f);
  // The last went a quarter of a second ago.
  RunSeconds(0.5f);
  // That makes 0.25 + 0.5 = 0.75 s since the last pickup, still inside the one-second hold; the
  // next 0.4 s brings it to 1.15 s, past the hold.
  EXPECT_EQ(Tube().GetTargetSpeedBoost(), 15.0f);
  RunSeconds(0.4f);
  EXPECT_EQ(Tube().GetTargetSpeedBoost(), 0.0f);
}

TEST_F(GooTubeTest, ThePulleysSteerOnlyWhereTheTubeIsWideAndWithinItsReach) {
  Boot();
  Switch().HardCutToData();
  Tube().ScoopMech();
  MechPulleyObjBehavior& right = *Mech().controlCenter->Pulleys.at(1);
  // The pull stays at 1 through both readings, so what differs between them is the width of the
  // tube.
  right.pulleyDistance = 1.0f;
  ASSERT_TRUE(RunUntil([] { return Tube().currentT > 0.2f; }, 10.0f));
  EXPECT_EQ(Tube().GetTubeSteerAmt(), 0.0f);
  ASSERT_TRUE(RunUntil([] { return Tube().currentT > 0.6f; }, 10.0f));
  // At 0.6 of the way RadiusMultCurve is on its plateau of 3, which runs from 0.34 to 0.66, so the
  // steering is 0.85 * 3 = 2.55. At 0.2 the curve was still at 1.
  EXPECT_NEAR(Tube().GetTubeSteerAmt(), 0.85f * 3.0f, 0.01f);
  right.pulleyDistance = 0.0f;
}

TEST_F(GooTubeTest, AReversedTubeNeverPassesItsThreshold) {
  Boot(
      R"({"name": "Backward goo tube", "components": {"MechSzaduzo": {"splineTube": "#Goo tube", "ReverseTravelDirection": true}}})");
  int passes = 0;
  // Both rides use the same SplineTube and so the same threshold event, which lets one counter
  // serve for both.
  Find<VPSharedEvents>("Threshold counter")->Events.Add(Tube(), [&] { ++passes; });
  Switch().HardCutToData();
  MechSzaduzo& back = *Find<MechSzaduzo>("Backward goo tube");
  back.ScoopMech();
  ASSERT_TRUE(RunUntil([&] { return !back.IsScoopRoutineRunning(); }, 20.0f));
  EXPECT_EQ(passes, 0);
  EXPECT_LT(Mech().eyeRoot->GetPosition().z, 1.0f);
  // The forward ride is the control: it passes 0.5 and must count once, which shows that the zero
  // above comes from the direction and not from an unconnected event.
  Tube().ScoopMech();
  ASSERT_TRUE(RideToEnd());
  EXPECT_EQ(passes, 1);
}

TEST_F(GooTubeTest, AManualScoopTakesOverTheSpeedOfTheRideUnderWay) {
  Boot(
      R"({"name": "Next goo tube", "components": {"SplineTube": {"Spline": "Main"}, "MechSzaduzo": {"splineTube": "."}},
    "children": [{"name": "Main", "template": "@templates/splines/straight", "position": [0, 3, 30], "scale": [1, 1, 5]}]})");
  Switch().HardCutToData();
  Tube().ScoopMech();
  ASSERT_TRUE(RunUntil([] { return Tube().currentT > 0.5f; }, 10.0f));
  const float speed = Tube().currentSpeed;
  MechSzaduzo& next = *Find<MechSzaduzo>("Next goo tube");
  // The ride joins the next tube halfway along. It replaces the one under way within the call, so
  // the two checks that follow need no frame in between.
  next.ManuallyScoop(0.5f);
  EXPECT_FALSE(Tube().IsScoopRoutineRunning());
  EXPECT_EQ(MechSzaduzo::currentSzaduzo, &next);
  RunFrames();
  EXPECT_NEAR(next.currentSpeed, speed, 0.05f);
  // Two metres of speed over thirty before, so one over the fifteen left.
  EXPECT_NEAR(next.GetEndSpeed(), speed + 1.0f, 0.05f);

  // At its very end there is nothing left to speed up over.
  Find<MechSzaduzo>("Goo tube")->ManuallyScoop(1.0f);
  // With no length left, a speed gain worked out per metre would divide by zero. The start speed,
  // and below it the mech's position, must stay finite.
  EXPECT_TRUE(std::isfinite(Tube().GetStartSpeed()));
  EXPECT_TRUE(RideToEnd());
  EXPECT_TRUE(std::isfinite(MechAt().x));
}

/// At a desk the player stays in the third-person mech, which the tube carries with the real one.
TEST_F(GooTubeTest, OnAFlatScreenTheDrivenMechRidesAlong) {
  UseFlatScreen();
  Boot();
  Tube().ScoopMech();
  ASSERT_TRUE(RunUntil([] { return Tube().currentT > 0.25f; }, 10.0f));
  const Transform& driven = *Find("Flat mech")->GetTransform();
  EXPECT_EQ(VPGlobals::GetBodyMode(), BodyMode::Mech);
  // At about 4.5 m/s, 0.1 m is some 22 ms of travel, so the driven mech may trail slightly during
  // the ride. Once it is over, the tolerance drops to 0.01 m.
  EXPECT_TRUE(IsNear(driven.GetPosition(), MechAt(), 0.1f)) << "within a frame of the ride";
  ASSERT_TRUE(RideToEnd());
  RunSeconds(1.0f);
  EXPECT_GT(driven.GetPosition().z, 29.0f);
  EXPECT_TRUE(IsNear(MechAt(), driven.GetPosition(), 0.01f)) << "and the driver leads again";
}

TEST_F(GooTubeTest, TheUploadsTubeScoopsTheMechAtItsEntranceAndSetsItDownAtItsExit) {
  BootToLevel(kUploadScene);
  Switch().TeleportMechAndBody(Vec3(15, 0, -4), Quat::Identity(), SpawnConfig::PossessingMech);
  RunSeconds(0.3f);
  // The first teleport leaves the mech 4 m short of this point; the second puts it at the
  // entrance. The test requests no scoop itself, so the level's tube has to start the ride.
  Switch().TeleportMechAndBody(Vec3(15, 0, 0), Quat::Identity(), SpawnConfig::PossessingMech);
  MechSzaduzo& tube = *Find<MechSzaduzo>("Upload goo tube");
  ASSERT_TRUE(RunUntil([&] { return tube.IsScoopRoutineRunning(); }, 3.0f));
  ASSERT_TRUE(RunUntil([&] { return !tube.IsScoopRoutineRunning(); }, 20.0f));
  EXPECT_FALSE(Find("Upload goo tube/Generated/Goo 1")->IsActiveSelf());
  EXPECT_TRUE(IsNear(MechAt(), {15, 0, 36}, 0.05f));
}

}  // namespace
}  // namespace vp

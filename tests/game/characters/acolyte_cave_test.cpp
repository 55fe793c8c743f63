/*
 * Covers the acolytes of the cave encounter: the group's aim ray and chant, the drummers'
 * staggered entry, walking along waypoints, and the boat ride that carries the mech in. Each test
 * possesses the mech in a small JSON scene, triggers one behaviour and then reads states, parents
 * and positions after measured times. The boat tests share one rule: however the ride ends, the
 * mech must return to its former parent and get its joystick ability back.
 */
#include "engine/animation/animator.h"
#include "game/audio/vp_audio_event.h"
#include "game/characters/acolytes/acolyte_controller.h"
#include "game/characters/acolytes/acolyte_drums.h"
#include "game/characters/acolytes/acolyte_group_controller.h"
#include "game/characters/acolytes/ice_cream_acolyte_locomotion.h"
#include "game/characters/acolytes/intro_acolyte_cave.h"
#include "game/mech/hub/vp_mech.h"
#include "game/npc/paths/waypoint_path.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "game/shell/scenes/vp_scene_manager.h"
#include "game/shell/scenes/vp_scene_root.h"
#include "game/tools/puppet/puppet_tool.h"
#include "game/tools/shop_vac/shop_vac_tool.h"
#include "support/arms_test.h"

namespace vp {
namespace {

using State = AcolyteController::AcolyteState;

class AcolyteCaveTest : public ArmsTest {
 protected:
  // The path is fixed to Cave/Congregation, so this works only in tests that possess
  // kCongregation.
  static Ref<AcolyteController> Acolyte(std::string_view name) {
    return Find<AcolyteController>(fmt::format("Cave/Congregation/{}", name));
  }
  /// The group casts from the shop-vac's mouth while the puppet is mounted.
  static void AimAt(std::string_view target) {
    const Ref<Transform> mouth = Mech().vacuumTool->vacMouth;
    // The ray aims half a unit above the target's origin, at the body and not at the floor. For
    // acolyte A, at (-2, 0, 6) in the world, the goal is (-2, 0.5, 6) and the mouth goes to (-2,
    // 0.5, 3), facing along +z.
    const Vec3 goal = PlaceOf(target) + Vec3(0, 0.5f, 0);
    mouth->SetPosition(goal + Vec3(0, 0, -3));
    mouth->SetRotation(Quat::LookRotation(goal - mouth->GetPosition()));
  }
  static Vec3 PlaceOf(std::string_view name) { return Find(name)->GetTransform()->GetPosition(); }
};

// The two acolytes stand four units apart, so a ray aimed at one misses the other. The chant is a
// loop and goes on until a test stops it.
constexpr std::string_view kCongregation = R"(
  {"name": "Cave", "position": [0, 0, 6], "children": [
    {"name": "Congregation", "components": {"AcolyteGroupController": {
        "chant": {"sound": "@sounds/hum_loop", "data": {"eventType": "Loop"}}}}, "children": [
      {"name": "A", "template": "@templates/npc/acolyte", "position": [-2, 0, 0]},
      {"name": "B", "template": "@templates/npc/acolyte", "position": [2, 0, 0]}]}]})";

TEST_F(AcolyteCaveTest, TheAimRayMovesTheOpenMouthFromOneAcolyteToTheNextInOneStep) {
  Possess(kCongregation);
  Mount(Mech().puppetTool);
  AcolyteGroupController& group = *Find<AcolyteGroupController>("Cave/Congregation");
  int closedA = 0;
  Acolyte("A")->mouthHasClosed.Add(group, [&] { ++closedA; });
  // Aiming is switched on by hand here; the chant test below shows it being held back while the
  // group sings.
  group.startAim = true;
  AimAt("Cave/Congregation/A");
  RunFrames(2);
  EXPECT_EQ(Acolyte("A")->GetState(), State::TongueOut);
  EXPECT_EQ(Acolyte("B")->GetState(), State::Idle);

  AimAt("Cave/Congregation/B");
  RunFrames(2);
  // Both changes must show within the same two frames: A swallows and reports one closing while B
  // opens, so two mouths are never left open by a sweep of the ray.
  EXPECT_EQ(Acolyte("A")->GetState(), State::Swallow);
  EXPECT_EQ(closedA, 1);
  EXPECT_EQ(Acolyte("B")->GetState(), State::TongueOut);

  // Pointing straight up leaves no acolyte on the ray. The hit list empties, but that alone does
  // not close a mouth; only moving on to another acolyte did.
  Mech().vacuumTool->vacMouth->SetRotation(Quat::LookRotation(Vec3::Up()));
  RunFrames(2);
  EXPECT_TRUE(group.acolytesRayAim.empty());
  EXPECT_EQ(Acolyte("B")->GetState(), State::TongueOut) << "aiming away leaves it open";
}

TEST_F(AcolyteCaveTest, WhileTheChantPlaysTheyFakeTalkInPhrasesAndNobodyEats) {
  Possess(kCongregation);
  AcolyteGroupController& group = *Find<AcolyteGroupController>("Cave/Congregation");
  group.chant->PlayOnSelf();
  RunSeconds(1.5f);
  // Eating and aiming are both locked while the chant plays, so ice cream cannot interrupt the
  // singing.
  EXPECT_FALSE(Acolyte("A")->canEatIceCream);
  EXPECT_FALSE(group.startAim);
  EXPECT_TRUE(group.allSing);
  group.chant->Stop();
  // Stopping the sound does not unlock them at once, because a phrase already begun is played out
  // first. The 1.7 seconds leave room for that.
  RunSeconds(1.7f);
  EXPECT_TRUE(group.startAim) << "the last phrase has ended";
  EXPECT_TRUE(Acolyte("A")->canEatIceCream);
  EXPECT_TRUE(Acolyte("B")->canEatIceCream);
}

TEST_F(AcolyteCaveTest, FourDrummersFallInAtTheirOwnMomentsWithinASecond) {
  Possess(
      R"({"name": "Band", "position": [0, 0, 6], "components": {"AcolyteGroupDrumController": {}}, "children": [
      {"name": "D1", "template": "@templates/npc/acolyte_drummer", "position": [-3, 0, 0]},
      {"name": "D2", "template": "@templates/npc/acolyte_drummer", "position": [-1, 0, 0]},
      {"name": "D3", "template": "@templates/npc/acolyte_drummer", "position": [1, 0, 0]},
      {"name": "D4", "template": "@templates/npc/acolyte_drummer", "position": [3, 0, 0]}]})");
  RunSeconds(1.1f);
  Find<AcolyteGroupDrumController>("Band")->AllDrumsAcolyteDrumLoop();
  // -1 marks a drummer that has not started, so one that never joins in fails the lower bound
  // below.
  std::vector<int> startFrames(4, -1);
  // The loop runs past frame 74, the latest start allowed, so a drummer that is slightly late is
  // recorded with its real frame.
  for (int frame = 0; frame < 80; ++frame) {
    RunFrames();
    for (int i = 0; i < 4; ++i) {
      const Ref<Animator> drum = Find<Animator>(fmt::format("Band/D{}/Drum", i + 1));
      // Only the first frame in DrumLoop is kept; the state persists, so without the check on
      // startFrames[i] each later frame would overwrite it.
      if (startFrames[i] < 0 && drum->GetCurrentState().HasName("DrumLoop")) startFrames[i] = frame;
    }
  }
  for (const int start : startFrames) {
    EXPECT_GE(start, 0);
    EXPECT_LE(start, 74);
  }
  // At least two drummers must start on different frames; it does not demand four distinct
  // moments.
  EXPECT_GT(std::ranges::max(startFrames) - std::ranges::min(startFrames), 0);
}

TEST_F(AcolyteCaveTest, AWalkTakesEachLegAtItsSpeedAndAnEmptyPathEndsAtOnce) {
  Possess(R"({"name": "Walker", "template": "@templates/npc/acolyte", "position": [0, 0, 6],
              "components": {"SimpleWaypointLocomotion": {"withBob": false},
                "IceCreamAcolyteLocomotion": {"locomotion": ".", "acolyte": ".", "waypointPath": ["../Legs", "../Nowhere"]}}},
             {"name": "Legs", "components": {"WaypointPath": {}}, "children": [
               {"name": "P1", "position": [3, 0, 6]}, {"name": "P2", "position": [3, 0, 10]}]},
             {"name": "Nowhere", "components": {"WaypointPath": {}}})");
  IceCreamAcolyteLocomotion& walker = *Find<IceCreamAcolyteLocomotion>("Walker");
  int finished = 0;
  walker.finishedWalking.Add(walker, [&] { ++finished; });
  // Index 1 is Nowhere, a path without points. It must still raise finishedWalking, or whoever
  // waits for the walk would hang, and it must not leave the acolyte in Walking.
  walker.MoveInPath(walker.waypointPath[1]);
  RunFrames();
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(Find<AcolyteController>("Walker")->GetState(), State::Idle);

  walker.MoveInPath(walker.waypointPath[0]);
  EXPECT_EQ(Find<AcolyteController>("Walker")->GetState(), State::Walking);
  // The legs are 3 and 4 units long and are walked at about 1 unit per second. The checks fall at
  // 2.9, 3.1, 6.9 and 7.2 seconds, on either side of the corner at 3 and the end at 7.
  RunSeconds(2.9f);
  // Reaching P1 must not count as finishing; the event belongs to the whole path.
  EXPECT_EQ(finished, 1);
  RunSeconds(0.2f);
  EXPECT_NEAR(PlaceOf("Walker").x, 3, 0.1f);
  RunSeconds(3.8f);
  EXPECT_EQ(finished, 1);
  RunSeconds(0.3f);
  EXPECT_EQ(finished, 2);
  EXPECT_TRUE(IsNear(PlaceOf("Walker"), PlaceOf("Legs/P2"), 0.05f));
}

// The boat covers 4 units, from z 4 to z 8, at speed 2, so it arrives after 2 seconds. The
// acolytes stand off to the side at x 10, so facing them needs a quarter turn from the direction
// of travel.
constexpr std::string_view kBoat = R"(
  {"name": "Ride", "components": {
      "RestrictionController": {},
      "IntroAcolyteCave": {"boatLocomotion": "Boat", "_controller": ".", "_abilities": ["DataJoystickMove"],
        "boatNeck": "Boat/Neck", "_mechParent": "Boat/Seat", "_lookAtMechPos": "Acolytes"}}, "children": [
    {"name": "Boat", "position": [0, 0, 4], "components": {
        "SimpleWaypointLocomotion": {"withBob": false}, "SimpleBoatLocomotion": {"locomotion": ".", "waypointPath": "../Route", "moveSpeed": 2}},
      "children": [{"name": "Seat", "position": [0, 0.5, 0]}, {"name": "Neck"}]},
    {"name": "Route", "components": {"WaypointPath": {}}, "children": [{"name": "P1", "position": [0, 0, 8]}]},
    {"name": "Acolytes", "position": [10, 0, 8]}]})";

TEST_F(AcolyteCaveTest, TheBoatSeatsTheMechAndHandsItBackTurnedTowardTheAcolytes) {
  Possess(kBoat);
  const Ref<Transform> root = Mech().motionRoot;
  // The parent is noted before boarding, because InitializeBoatCave moves the mech's root under
  // the seat.
  const Ref<Transform> home = root->GetParent();
  IntroAcolyteCave& ride = *Find<IntroAcolyteCave>("Ride");
  ride.InitializeBoatCave();
  EXPECT_EQ(root->GetParent(), Find("Ride/Boat/Seat")->GetTransform());
  EXPECT_FALSE(Find("Ride/Boat/Neck")->IsActiveSelf());
  EXPECT_FALSE(VPAbilityPermission::Instance().Permitted(VPRestrictableAbility::DataJoystickMove));
  RunSeconds(2.5f);
  EXPECT_NEAR(root->GetPosition().z, 8, 0.05f);

  // The mech is already on the seat at this second call. If the ride took the current parent as
  // the one to go back to, the mech would stay on the boat after MoveOffBoat.
  ride.InitializeBoatCave();  // the encounter restarted from a checkpoint
  const RoutineHandle off = ride.MoveOffBoat();
  ASSERT_TRUE(RunUntil([&] { return !off.IsActive(); }, 0.6f));
  EXPECT_EQ(root->GetParent(), home);
  // Height is dropped from the direction, since the seat is half a unit above the acolytes and the
  // mech should turn without tilting.
  EXPECT_LT(Angle(root->GetForward(), (PlaceOf("Ride/Acolytes") - root->GetPosition()).WithY(0)),
            1);
  EXPECT_TRUE(VPAbilityPermission::Instance().Permitted(VPRestrictableAbility::DataJoystickMove));
}

TEST_F(AcolyteCaveTest, ASoftResetMidRideFreesTheMech) {
  Possess(kBoat);
  Ref<VPSceneRoot> level;
  ASSERT_TRUE(VPSceneManager::TryGetLastActivatedSceneRoot(level));
  const Ref<Transform> home = Mech().motionRoot->GetParent();
  Find<IntroAcolyteCave>("Ride")->InitializeBoatCave();
  RunSeconds(0.5f);
  // The reset is raised for the level's own root while the boat is still moving, a quarter of the
  // way along its route, with no call to MoveOffBoat.
  VPSceneManager::OnAnySceneReset.Raise(*level);
  RunFrames();
  EXPECT_EQ(Mech().motionRoot->GetParent(), home);
  EXPECT_TRUE(VPAbilityPermission::Instance().Permitted(VPRestrictableAbility::DataJoystickMove));
}

TEST_F(AcolyteCaveTest, LeavingTheSceneMidRideFreesTheMech) {
  Possess(kBoat);
  const Ref<Transform> home = Mech().motionRoot->GetParent();
  Find<IntroAcolyteCave>("Ride")->InitializeBoatCave();
  RunSeconds(0.5f);
  // The mech's root hangs below Ride at this moment, so it has to be moved out before the seat
  // goes, or it would be destroyed along with it.
  Destroy(Find("Ride"));
  RunFrames();
  EXPECT_EQ(Mech().motionRoot->GetParent(), home);
  EXPECT_TRUE(VPAbilityPermission::Instance().Permitted(VPRestrictableAbility::DataJoystickMove));
}

}  // namespace
}  // namespace vp

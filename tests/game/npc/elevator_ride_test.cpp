/*
 * Sends characters between two floors that are joined only by a lift, and checks that they board,
 * ride and get off without flying or teleporting. A test assigns a movement task, waits until the
 * character's root hangs under the cab's moving part, and then lets the ride finish or disturbs
 * it. `ExpectBothToFinishOnFoot` is the common ending: both characters idle, off the cab, and the
 * lift no longer reserved.
 */
#include "engine/scene/prelude.h"
#include "game/npc/locomotion/npc_locomotion.h"
#include "game/rooms/elevators/interior_elevator.h"
#include "support/game_test.h"

namespace vp {
namespace {

constexpr Vec3 kUpstairs{40.0f, 4.0f, 3.5f};
constexpr Vec3 kDownstairs{40.0f, 0.0f, -3.5f};

/// Two interior floors, joined only by a lift. Two characters stand downstairs.
class ElevatorRideTest : public GameTest {
 protected:
  void SetUp() override {
    constexpr std::string_view kLodger = R"("template": "@templates/npc/character", "components": {
      "VPNpc": {"Space": "MechInterior", "registerIdentOnAwake": false}, "NavAgent": {"areaMask": 8}})";
    // Between the slabs is a gap of 1.4 m around z = 0, where the cab runs, so the `NavLink` is
    // the only way across. Surface and link both use area 3, which matches the lodgers' `areaMask`
    // of 8 (1 << 3). `kLodger` is passed as an argument, so its braces stay single while those of
    // the format string are doubled.
    BootWith(fmt::format(R"({{"name": "Test tower", "position": [40, 0, 0], "children": [
      {{"name": "Storeys", "components": {{"NavSurface": {{"area": 3}}}}, "children": [
        {{"name": "Lower storey", "position": [0, -0.1, -3.7], "layer": "InteriorFixed", "static": true,
          "components": {{"BoxCollider": {{"size": [6, 0.2, 6]}}}}}},
        {{"name": "Upper storey", "position": [0, 3.9, 3.7], "layer": "InteriorFixed", "static": true,
          "components": {{"BoxCollider": {{"size": [6, 0.2, 6]}}}}}}]}},
      {{"name": "Hoist", "template": "@templates/rooms/lift", "components": {{
        "InteriorElevator": {{"id": "BushRoom", "travelDuration": 1.5, "aiNavLink": "."}},
        "NavLink": {{"startPoint": [0, 4, 1.6], "endPoint": [0, 0, -1.6], "area": 3}}}}}},
      {{"name": "First lodger", "position": [0, 0, -3], {0}}},
      {{"name": "Second lodger", "position": [1.5, 0, -4], {0}}}]}})",
                         kLodger));
    RunSeconds(0.2f);
    lift = Find<InteriorElevator>("Hoist");
    first = Find<NpcLocomotion>("First lodger");
    second = Find<NpcLocomotion>("Second lodger");
  }

  // Riding is recognised by parentage: the character's root is a child of the cab's moving part
  // for as long as it is aboard.
  static bool IsAboard(Ref<NpcLocomotion> legs) {
    return legs->GetRoot()->GetParent() == Find<InteriorElevator>("Hoist")->motionRoot;
  }

  /// Leaves the first character in the cab, just above the lower floor.
  void RideForAMoment() {
    first->AssignMovementTask(kUpstairs);
    // A failed `ASSERT` leaves only this helper, not the test that called it.
    ASSERT_TRUE(RunUntil([&] { return IsAboard(first); }));
    RunSeconds(0.3f);
  }

  /// Neither character may fly or teleport on the way.
  void ExpectBothToFinishOnFoot() {
    EXPECT_TRUE(RunUntil(
        [&] {
          for (const Ref<NpcLocomotion> legs : {first, second}) {
            // Depends on the order of the enum: strategies after `NavMesh` count as not walking.
            // Stopping here at once makes the `Idle` check below fail with the character's name,
            // instead of letting a short flight pass unseen.
            if (legs->GetLocomotionStrategy() > LocomotionStrategy::NavMesh) return true;
          }
          return !first->HasTask() && !second->HasTask();
        },
        25.0f));
    for (const Ref<NpcLocomotion> legs : {first, second}) {
      EXPECT_EQ(legs->GetLocomotionStrategy(), LocomotionStrategy::Idle) << legs->GetName();
      EXPECT_FALSE(legs->IsUnderExternalControl);
      EXPECT_FALSE(IsAboard(legs));
    }
    EXPECT_FALSE(lift->reservationHolder);
  }

  Ref<InteriorElevator> lift;
  Ref<NpcLocomotion> first;
  Ref<NpcLocomotion> second;
};

TEST_F(ElevatorRideTest, ACharacterCallsTheCabRidesUpAndRidesDownAgain) {
  lift->SnapElevatorToPosition(true);
  for (const Vec3 goal : {kUpstairs, kDownstairs}) {
    first->AssignMovementTask(goal);
    ASSERT_TRUE(RunUntil([&] { return IsAboard(first); }));
    // Half of the 1.5 s `travelDuration`, so the cab is midway between heights 0 and 4, at 2,
    // whether it goes up or down.
    RunSeconds(0.75f);
    EXPECT_EQ(lift->reservationHolder, first->GetSceneObject());
    EXPECT_TRUE(IsNear(first->GetRoot()->GetPosition(), {40, 2, 0}, 0.3f));
    ExpectBothToFinishOnFoot();
    EXPECT_TRUE(IsNear(first->GetRoot()->GetPosition(), goal, first->StoppingDistance));
  }
}

TEST_F(ElevatorRideTest, TwoCharactersTakeTurns) {
  const Vec3 beside = kUpstairs + Vec3::Right() * 1.5f;
  first->AssignMovementTask(kUpstairs);
  // Both tasks are given in the same frame, so both characters want the cab at once. With one
  // passenger per trip it has to go up, come back empty and go up again.
  second->AssignMovementTask(beside);
  ExpectBothToFinishOnFoot();
  EXPECT_TRUE(IsNear(first->GetRoot()->GetPosition(), kUpstairs, first->StoppingDistance));
  EXPECT_TRUE(IsNear(second->GetRoot()->GetPosition(), beside, second->StoppingDistance));
}

TEST_F(ElevatorRideTest, ANewGoalInMidRideWaitsForTheLanding) {
  // The order of the goals matters. The first pass ends downstairs, where `RideForAMoment` can
  // board again. The other way round, the second pass would start upstairs, beside `kUpstairs`,
  // and never need the cab.
  for (const Vec3 newGoal : {kDownstairs, kUpstairs + Vec3::Right()}) {
    RideForAMoment();
    first->AssignMovementTask(newGoal);
    ASSERT_TRUE(RunUntil([&] { return !IsAboard(first); }));
    // Checked in the moment it leaves the cab: it must be at the upper landing, even when the new
    // goal is back downstairs.
    EXPECT_TRUE(IsNear(first->GetRoot()->GetPosition(), {40, 4, 0}, 0.3f));
    ExpectBothToFinishOnFoot();
    EXPECT_TRUE(IsNear(first->GetRoot()->GetPosition(), newGoal, first->StoppingDistance));
  }
  // The second goal needed no further trip.
  EXPECT_EQ(lift->status, InteriorElevator::Status::WaitingAtTop);
}

TEST_F(ElevatorRideTest, ACharacterTeleportedOutOfTheCabIsNotCarriedOn) {
  for (const bool isWarp : {false, true}) {
    RideForAMoment();
    if (isWarp) {
      first->CancelTask();
      first->WarpNpc(kDownstairs);
    } else {
      first->TeleportToLocation(kDownstairs, false, false);
    }
    // As long as a whole trip, so a character still tied to the cab would be upstairs by now.
    RunSeconds(1.5f);
    ASSERT_TRUE(IsNear(first->GetRoot()->GetPosition(), kDownstairs));
  }
}

}  // namespace
}  // namespace vp

/*
 * Sends doors, gates, cases and stepped platforms through their movements and checks poses,
 * visibility and timing along the way. Movement starts from a direct request, from a body or the
 * mech entering a trigger, or from a weight on a plate; the test then runs simulated time and
 * reads the transforms. Linear curves and short durations are set in several scenes so that the
 * progress at a given moment can be worked out by hand. Many cases turn a door round halfway, lock
 * it while occupied or call it twice, where a leftover movement would show. Steps within a case
 * build on the state the previous ones left.
 */
#include "game/mech/interior/mech_doors.h"
#include "game/objects/device_test_support.h"
#include "game/objects/doors/basic_door_movement.h"
#include "game/objects/doors/door_animators.h"
#include "game/objects/doors/hotel_doors.h"
#include "game/objects/doors/locker_doors.h"
#include "game/objects/doors/object_case.h"
#include "game/objects/doors/pawn_shop_door.h"
#include "game/objects/doors/push_platforms.h"
#include "game/objects/doors/sliding_door.h"
#include "game/objects/doors/vertical_sliding_door.h"

namespace vp {
namespace {

using DoorTest = DeviceTest;

// With a linear curve over 1 s, the open amount equals the seconds spent opening. The visitor
// waits 11 m from the door until a test moves it, and the blocker starts hidden so that its
// appearance can be observed.
constexpr std::string_view kTriggerDoor = R"(
  {"name": "Test door", "template": "@templates/objects/swing_door", "position": [9, 0, 0],
   "components": {"LockerRoomDoor": {"StateChangeCurve": "Linear", "StateChangeDuration": 1,
                                     "ClosingLockBlocker": "Blocker"}},
   "children": [{"name": "Blocker", "active": false, "components": {"BoxCollider": {}}}]},
  {"name": "Visitor", "layer": "InteriorOccupant", "position": [20, 1, 0],
   "components": {"RigidBody": {"isKinematic": true}, "SphereCollider": {}}})";

TEST_F(DoorTest, APartWayMovementTakesItsShareOfTheTime) {
  BootOnFoot(kTriggerDoor);
  VPDoor& door = *Find<VPDoor>("Test door");
  door.OpenIfNeeded();
  RunSeconds(0.2f);
  // A request while the door is already opening must not start the movement over: 0.2 s before and
  // 0.2 s after still add up to 0.4.
  door.OpenIfNeeded();
  RunSeconds(0.2f);
  EXPECT_NEAR(door.GetOpenAmount(), 0.4f, 0.03f);
  EXPECT_NEAR(At("Test door/Hinge").GetLocalEuler().y, 90.0f * door.GetOpenAmount(), 0.01f);
  door.CloseIfNeeded();
  const float turnedAt = Time::Now();
  ASSERT_TRUE(RunUntil([&] { return !door.IsOpen(); }));
  // Closing starts from 0.4 and so takes 0.4 s. Replaying the whole 1 s movement from a door that
  // is two fifths open would miss this.
  EXPECT_NEAR(Time::Now() - turnedAt, 0.4f, 0.04f);
}

TEST_F(DoorTest, ALockShutsOccupantsOutAndAVanishedOneIsForgotten) {
  BootOnFoot(kTriggerDoor);
  VPDoor& door = *Find<VPDoor>("Test door");
  // Moving the visitor to the door is what opens it; no request is made in this test.
  At("Visitor").SetPosition({9, 1, 1});
  ASSERT_TRUE(RunUntil([&] { return door.IsFullyOpen(); }));
  door.SetLocked(true);
  // The blocker appears as soon as the lock is set, while the door is still open, and goes again
  // once the door has closed.
  EXPECT_TRUE(IsShown("Test door/Blocker"));
  // Longer than the 1 s the door needs to close. The visitor is still standing there, so the lock
  // has to outweigh its presence.
  RunSeconds(1.2f);
  EXPECT_FALSE(door.IsOpen() || IsShown("Test door/Blocker"));

  // The wait before it closes begins only once it has opened.
  door.SetLocked(false);
  // The visitor is destroyed in place and does not walk out of the trigger. If the door still
  // counted it as present, it would stay open and the wait below would run out.
  Destroy(Find("Visitor"));
  ASSERT_TRUE(RunUntil([&] { return door.IsFullyOpen(); }));
  const float openAt = Time::Now();
  ASSERT_TRUE(RunUntil([&] { return door.IsChangingState(); }));
  // Opening takes 1 s, so a wait of 0.8 s counted from the visitor's disappearance would already
  // be over here and the gap would be close to zero.
  EXPECT_NEAR(Time::Now() - openAt, 0.8f, 0.03f);
}

TEST_F(DoorTest, ACaseGivesUpItsObjectOnlyWhileFullyOpen) {
  BootOnFoot(R"({"name": "Prize", "template": "@templates/objects/crate", "position": [0, 0.15, 1]},
    {"name": "Case", "children": [{"name": "Shut"}, {"name": "Top"}, {"name": "Bottom"}],
     "components": {"ObjectCase": {
       "LinkedObject": "#Prize", "IntactTransform": "Shut", "TopHalfTransform": "Top",
       "BottomHalfTransform": "Bottom", "rotAxis": [1, 0, 0], "StateChangeCurve": "Linear",
       "StateChangeDuration": 0.2}}})");
  ObjectCase& box = *Find<ObjectCase>("Case");
  box.OpenIfNeeded();
  // Checked right after the request: the loose halves replace the intact case at once, and the
  // prize cannot be taken while the lid is moving.
  EXPECT_TRUE(box.LinkedObject->ungrabbable && IsShown("Case/Top") && !IsShown("Case/Shut"));
  RunSeconds(0.3f);
  // The halves are shown only during the movement, so after 0.3 s of a 0.2 s opening they are
  // hidden again. Their transform keeps its final pose and can still be read.
  EXPECT_FALSE(IsShown("Case/Top"));
  EXPECT_TRUE(IsNear(At("Case/Top").GetLocalRotation(), Quat::Euler(-90, 0, 0)));
  Hold("Prize", {0, 0.3f, 1});
  box.CloseIfNeeded();
  // Closing takes the prize out of the hand immediately, before the case has moved.
  EXPECT_FALSE(box.LinkedObject->isGrabbed);
  RunSeconds(0.3f);
  EXPECT_TRUE(box.LinkedObject->ungrabbable && IsShown("Case/Shut"));
}

TEST_F(DoorTest, TheSlidingDoorOpensForTheMechUnlessLocked) {
  BootWith(
      R"({"name": "Test gate", "template": "@templates/objects/sliding_door", "position": [0, 0, 20]})");
  VerticalSlidingDoor& gate = *Find<VerticalSlidingDoor>("Test gate");
  // Puts the mech on the gate's axis at the given z and reports whether the right leaf has moved
  // more than 2 m after 0.7 s. The gate stands at z 20, so 18 is close to it and 10 is well away.
  const auto isOpenWithMechAt = [](float z) {
    Switch().TeleportMechAndBody({0, 0, z}, Quat::Identity(), SpawnConfig::DataBodyInMech);
    RunSeconds(0.7f);
    return At("Test gate/Right leaf").GetLocalPosition().x > 2.0f;
  };
  EXPECT_TRUE(isOpenWithMechAt(18));
  EXPECT_FALSE(isOpenWithMechAt(10));
  // Set while the mech is far off, so the next line tests an approach to a locked gate.
  gate.doorIsLocked = true;
  EXPECT_FALSE(isOpenWithMechAt(18));
  gate.UnlockAndOpen();
  // The gate opens by the call itself: the mech has just been moved away from it, and its absence
  // must not shut the gate again.
  EXPECT_TRUE(isOpenWithMechAt(10));
  gate.ForceClose();
  // After a forced close, not even an arriving mech opens the gate.
  EXPECT_FALSE(isOpenWithMechAt(18));
}

TEST_F(DoorTest, ATurnstileClosesOnlyBehindTheMechAndATurningDoorHeedsItsLock) {
  BootWith(R"({"name": "Gate", "position": [0, 1, 20], "layer": "MechWalkable",
    "children": [{"name": "Wing"}, {"name": "Leaf"}, {"name": "Wide", "rotation": [0, 80, 0]},
                 {"name": "Go"}, {"name": "Stop"}],
    "components": {
      "BoxCollider": {"isTrigger": true, "size": 3}, "MechCollisionTrigger": {},
      "VPAudioEvent": {"sound": "@sounds/beep"},
      "TurnstyleDoor": {
        "doorL": "Wing", "doorLClosed": ".", "doorLOpen": "Wide", "doorR": "Go", "doorRClosed": ".",
        "doorROpen": ".", "unlockedIndicator": "Go", "lockedIndicator": "Stop", "speaker": ".",
        "doorOpenSound": ".", "affirmativeSound": "."},
      "SlidingDoor": {"mechTrigger": ".", "doorL": "Leaf", "doorLClosed": ".", "doorLOpen": "Wide",
                      "doorIsLocked": true}}})");
  const auto openAfterAWhile = [] {
    RunSeconds(0.7f);
    // An open leaf has taken the 80 degree yaw of Wide, so its forward x is sin 80, about 0.98. A
    // closed one faces along z and has 0.
    const auto isOpen = [](auto leaf) { return At(leaf).GetForward().x > 0.9f; };
    return std::pair(isOpen("Gate/Wing"), isOpen("Gate/Leaf"));
  };
  Switch().TeleportMechAndBody({0, 0, 20}, Quat::Identity(), SpawnConfig::DataBodyInMech);
  // Both doors hang on the same object and see the same mech. Only the second is locked, so a
  // difference between them comes from the lock.
  EXPECT_EQ(openAfterAWhile(), std::pair(true, false));
  // The mech is already inside the trigger and does not enter it again, so unlocking has to act on
  // its presence by itself.
  Find<SlidingDoor>("Gate")->SetLocked(false);
  EXPECT_EQ(openAfterAWhile(), std::pair(true, true));
  Switch().TeleportMechAndBody({0, 0, 10}, Quat::Identity(), SpawnConfig::DataBodyInMech);
  // With the mech gone both close; as long as it stayed, the turnstile remained open through two
  // waits.
  EXPECT_EQ(openAfterAWhile(), std::pair(false, false));
}

TEST_F(DoorTest, StoryGatesTurnRoundWhenTheRequestDoes) {
  BootOnFoot(R"({"name": "Gates", "components": {
      "PawnShopDoor": {"_pawnShopDoorCollider": "Bar", "_pawnShopGate": "Grille"},
      "LobbyDoorController": {"_doorRoot": "Leaf", "_doorOpenGoal": "Wide", "_doorClosedGoal": "Bar",
                              "_blockingCollider": "Rope", "_changeAreaRoot": "Beyond"}},
    "children": [{"name": "Bar"}, {"name": "Grille"}, {"name": "Leaf"}, {"name": "Rope"},
                 {"name": "Beyond"}, {"name": "Wide", "rotation": [0, 80, 0]}]})");
  PawnShopDoor& shop = *Find<PawnShopDoor>("Gates");
  shop.SetDoorState(true);
  RunSeconds(0.5f);
  // Half a second in, the grille is at half its width, so the opposite request below catches it in
  // mid-movement.
  EXPECT_NEAR(At("Gates/Grille").GetLocalScale().x, 0.5f, 0.03f);
  shop.SetDoorState(false);
  RunSeconds(0.6f);
  // The reversed movement starts from half width, and 0.6 s is enough for it to end with the
  // grille hidden.
  EXPECT_FALSE(IsShown("Gates/Grille"));

  // Also in the very frame in which a swing arrives.
  LobbyDoorController& lobby = *Find<LobbyDoorController>("Gates");
  const auto yaw = [] { return At("Gates/Leaf").GetLocalEuler().y; };
  // Before any request the leaf already stands at its open goal. A state of true takes it to the
  // closed one, whose yaw is 0.
  EXPECT_NEAR(yaw(), 80.0f, 0.01f);
  lobby.SetDoorState(true);
  // Stops in the first frame in which the leaf is within a degree of closed. The next request
  // therefore comes just as the swing ends, and finishing the old swing must not swallow it.
  ASSERT_TRUE(RunUntil([&] { return yaw() <= 1.0f; }));
  lobby.SetDoorState(false);
  RunSeconds(0.5f);
  EXPECT_NEAR(yaw(), 80.0f, 0.01f);
}

TEST_F(DoorTest, TweenedDoorsLandOnTheirGoals) {
  BootOnFoot(R"({"name": "Hatch", "components": {"BasicDoorMovement": {}}},
    {"name": "Locker", "components": {"LockerDoubleDoorBehaviour": {
      "leftDoor": "L", "rightDoor": "R", "openAngle": 70, "openSFX": {"sound": "@sounds/clang"}}},
     "children": [{"name": "L", "components": {"VPObject": {}}}, {"name": "R", "components": {"VPObject": {}}}]})");
  const int& hatchOpened = Count(Find<BasicDoorMovement>("Hatch")->DoorIsOpen);
  Find<BasicDoorMovement>("Hatch")->OpenDoor();
  LockerDoubleDoorBehaviour& locker = *Find<LockerDoubleDoorBehaviour>("Locker");
  const int& leavesOpened = Count(locker.OnOpenLocker);
  // Started as a routine with its handle kept, so the test can tell later that the opening ran to
  // its end.
  const RoutineHandle opening = locker.StartRoutine(locker.OpenLocker());
  locker.TryOpenDoor(true);  // it is moving
  RunSeconds(1.1f);
  EXPECT_TRUE(opening.HasFinished());
  // One opening raises OnOpenLocker twice. A second opening, started by the call made during the
  // movement, would push the count higher.
  EXPECT_EQ(std::pair(hatchOpened, leavesOpened), std::pair(1, 2));
  EXPECT_TRUE(IsNear(At("Hatch").GetRotation(), Quat::Euler(0, 90, 0)));
  // The leaves turn in mirrored directions from the one openAngle of 70.
  EXPECT_TRUE(IsNear(At("Locker/L").GetLocalRotation(), Quat::Euler(0, 0, -70)));
  EXPECT_TRUE(IsNear(At("Locker/R").GetLocalRotation(), Quat::Euler(0, 0, 70)));
}

TEST_F(DoorTest, PlatesRaiseASteppedDoorOneLevelForEachBody) {
  BootOnFoot(R"({"name": "Steps", "components": {"DoorOpen": {"speed": 3}}},
    {"name": "Stand", "template": "@templates/objects/pressure_plate", "position": [5, 0, 0],
     "overrides": {"Plate": {"components": {"PlatformPush": {"door": "#Steps"}}}}},
    {"name": "Timed", "template": "@templates/objects/pressure_plate", "position": [9, 0, 0],
     "overrides": {"Plate": {"components": {"PlatformPush": {
       "door": "#Steps", "isPlatformToStand": false, "secondsDown": 1}}}}},
    {"name": "A", "template": "@templates/objects/crate", "position": [4.7, 0.15, 0]},
    {"name": "B", "template": "@templates/objects/crate", "position": [9, 0.15, 0]},
    {"name": "C", "template": "@templates/objects/crate", "position": [15, 0.15, 0]})");
  // Runs the given time, then reads the height. The calls add up, so each reading starts from
  // where the previous one left the door.
  const auto heightAfter = [](float seconds) {
    RunSeconds(seconds);
    return At("Steps").GetLocalPosition().y;
  };
  // B leaves the timed plate, which stays down for 1 s more. At 0.3 s it still counts along with
  // A, giving about 1.05; at 1.3 s only A is left and the door has sunk to about 0.55.
  At("B").SetPosition({12, 0.15f, 0});
  EXPECT_NEAR(heightAfter(0.3f), 1.05f, 0.051f);
  EXPECT_NEAR(heightAfter(1.0f), 0.55f, 0.051f);
  At("B").SetPosition({9, 0.15f, 0});
  // C joins A on the standing plate while B is back on the timed one, and the door climbs past 1.8
  // within 0.6 s.
  At("C").SetPosition({5.3f, 0.15f, 0});
  EXPECT_GT(heightAfter(0.6f), 1.8f);
  // A leaves but C still stands there, so one body stepping off must not release the plate for the
  // other.
  At("A").SetPosition({20, 0.15f, 0});
  EXPECT_GT(heightAfter(0.6f), 1.8f);
}

TEST_F(DoorTest, AnimatedLeavesKeepTheirOtherAxesAndTheLaterCallWins) {
  BootOnFoot(R"({"name": "Portico", "position": [9, 0, 0], "components": {
      "DoorAnimator": {"leftDoor": "A", "rightDoor": "B", "leftOpenAngle": -100, "rightOpenAngle": 80, "time": 0.3},
      "SlidingDoorAnimator": {"leftDoor": "A", "rightDoor": "B", "leftOpenPos": -1, "rightOpenPos": 2, "time": 0.3},
      "SingleDoorAnimator": {"door": "C", "openAngle": 270, "time": 0.3}},
    "children": [{"name": "A", "position": [0, 1, 0], "rotation": [10, 0, 5]}, {"name": "B"}, {"name": "C"}]})");
  // The turning and the sliding animator work on the same two leaves at once. Either of them
  // writing a whole pose from its own stored values would undo what the other does.
  Find<DoorAnimator>("Portico")->Open();
  Find<SlidingDoorAnimator>("Portico")->Open();
  Find<SingleDoorAnimator>("Portico")->Open();
  RunSeconds(0.35f);
  // Only the yaw goes to -100; the 10 and 5 degrees the leaf started with remain. In the same way
  // its height of 1 survives the slide to x = -1.
  EXPECT_TRUE(IsNear(At("Portico/A").GetLocalRotation(), Quat::Euler(10, -100, 5)));
  EXPECT_TRUE(IsNear(At("Portico/B").GetLocalRotation(), Quat::Euler(0, 80, 0)));
  EXPECT_TRUE(IsNear(At("Portico/C").GetLocalRotation(), Quat::Euler(0, 270, 0)));
  EXPECT_TRUE(IsNear(At("Portico/A").GetLocalPosition(), {-1, 1, 0}));

  Find<DoorAnimator>("Portico")->Close();
  Find<SlidingDoorAnimator>("Portico")->Close();
  RunSeconds(0.1f);
  // A third of the way into the 0.3 s close. After the new Open the leaf must be moving outward
  // again within three frames, starting from this spot.
  const float turnedAt = At("Portico/B").GetLocalPosition().x;
  Find<SlidingDoorAnimator>("Portico")->Open();
  RunFrames(3);
  EXPECT_GT(At("Portico/B").GetLocalPosition().x, turnedAt);
  RunSeconds(0.35f);
  // Had the interrupted close kept running, it would have pulled the leaf back towards 0. The
  // turning animator was not called again, so its own close runs through.
  EXPECT_TRUE(IsNear(At("Portico/B").GetLocalPosition(), {2, 0, 0}));
  EXPECT_TRUE(IsNear(At("Portico/A").GetLocalRotation(), Quat::Euler(10, 0, 5)));
}

TEST_F(DoorTest, TheHatchMovesItsRailingLateAndClearsTheWayOnlyWhenFullyOpen) {
  BootOnFoot(R"({"name": "Test hatch", "position": [9, 0, 0], "components": {"MechShoulderDoor": {
      "StateChangeCurve": "Linear", "StateChangeDuration": 0.5, "GearTransforms": ["Gear"], "GearSpinSpeed": [0, 180, 0],
      "CanopyRoot": "Canopy", "CanopyTranslation": [0, 2, 0], "RailingRoot": "Railing", "RailingTranslation": [1, 0, 0],
      "RailingMoveStartPercent": 0.6, "RailingMoveEndPercent": 0.9, "CanopyDownObstacle": "Bar"}},
    "children": [{"name": "Gear"}, {"name": "Canopy"}, {"name": "Railing"}, {"name": "Bar", "components": {"NavObstacle": {}}}]})");
  MechShoulderDoor& hatch = *Find<MechShoulderDoor>("Test hatch");
  hatch.SwitchOpenIfNeeded();
  RunSeconds(0.25f);
  // Half of the 0.5 s has passed, so the canopy has risen 1 of its 2 m. It moves at 4 m/s, and the
  // tolerance of 0.15 allows for two or three frames of timing.
  EXPECT_NEAR(At("Test hatch/Canopy").GetLocalPosition().y, 1.0f, 0.15f);
  // Exactly zero: the railing starts at 60 percent of the movement, and this is about 50.
  EXPECT_EQ(At("Test hatch/Railing").GetLocalPosition().x, 0.0f);
  EXPECT_TRUE(IsShown("Test hatch/Bar"));
  ASSERT_TRUE(RunUntil([&] { return hatch.IsFullyOpen(); }, 0.4f));
  EXPECT_EQ(At("Test hatch/Railing").GetLocalPosition().x, 1.0f);
  // The gear turns 180 degrees a second for 0.5 s, which makes 90.
  EXPECT_TRUE(IsNear(At("Test hatch/Gear").GetLocalRotation(), Quat::Euler(0, 90, 0)));
  // The navigation obstacle goes only when the hatch is fully open. It was still active halfway,
  // and the hard reset below restores it without a frame being run.
  EXPECT_FALSE(IsShown("Test hatch/Bar"));
  hatch.HardSetDown();
  EXPECT_TRUE(IsShown("Test hatch/Bar"));
}

}  // namespace
}  // namespace vp

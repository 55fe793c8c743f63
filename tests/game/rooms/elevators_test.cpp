/*
 * Rides two kinds of lift and checks their timing, their doors and what the player may do
 * meanwhile. One fixture sets a lift on a deck away from the mech and moves the player into it by
 * teleport, so the lift itself has to notice them. The other puts the mech inside a cab with
 * numbered ports, where a request for doors and a request to travel can overlap. The remaining
 * tests cover the table that ties navigation links to lifts, and a cab that follows a spline.
 */
#include "engine/navigation/nav_link.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/dialogue/actions/vp_dialogue_action.h"
#include "game/dialogue/vp_dialogue_source.h"
#include "game/mech/player/vp_player.h"
#include "game/objects/buttons/object_button_real.h"
#include "game/rooms/elevators/interior_elevator.h"
#include "game/rooms/elevators/new_elevator_controller.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/restrictions/vp_ability_permission.h"
#include "support/game_test.h"

namespace vp {
namespace {

using Status = InteriorElevator::Status;

/// The lift stands beside the mech's rooms, on a floor of its own.
class LiftTest : public GameTest {
 protected:
  void SetUp() override {
    BootWith(R"(
      {"name": "Test lift", "template": "@templates/rooms/lift", "position": [20, 0, 0]},
      {"name": "Deck", "template": "@templates/mech/barrier", "position": [20, -0.1, 0],
       "scale": [8, 0.2, 8]})");
    RunSeconds(0.2f);
    lift = Find<InteriorElevator>("Test lift");
  }

  // Places the player in the cab without calling the lift, so whatever follows comes from the
  // lift's own detection.
  static void StepIn() { VPGlobals::GetPlayer()->SetPlayerTransform({20, 0.02f, 0}, {}, true); }

  // Answers 3 when all of the listed controls are withheld and 0 when all are back.
  static int CountRefused() {
    using enum VPRestrictableAbility;
    return std::ranges::count_if(
        std::array{SwapPerspective, DataJoystickMove, DataTeleport},
        [](auto a) { return !VPAbilityPermission::Instance().Permitted(a); });
  }

  Ref<InteriorElevator> lift;
};

TEST_F(LiftTest, SteppingInRidesUpInThreeSecondsWithHandsOffTheControls) {
  const Ref<Transform> player = VPGlobals::GetPlayerRoot();
  // The parent is noted before the ride, because the player must be back under it at the end even
  // if the ride attaches them to something else.
  const Ref<Transform> home = player->GetParent();
  StepIn();
  ASSERT_TRUE(RunUntil([&] { return lift->status == Status::ApproachingTop; }, 1.0f));
  // Both times count from the frame in which the ascent is first seen. The chime is due at 2.7
  // seconds and the arrival at 3.0, so it sounds about 0.3 seconds early.
  const float start = Time::Now();
  EXPECT_EQ(CountRefused(), 3);
  ASSERT_TRUE(RunUntil([] { return Find<VPAudioEvent>("Test lift/Chime")->IsPlaying(); }));
  EXPECT_NEAR(Time::Now() - start, 2.7f, 0.04f);
  ASSERT_TRUE(RunUntil([&] { return lift->status == Status::WaitingAtTop; }));
  EXPECT_NEAR(Time::Now() - start, 3.0f, 0.05f);

  // The player is still in the cab, and staying there for another second must not start a second
  // ride.
  RunSeconds(1.0f);
  EXPECT_EQ(lift->status, Status::WaitingAtTop);
  EXPECT_NEAR(player->GetPosition().y, 4.0f, 0.15f);
  EXPECT_EQ(player->GetParent(), home);
  EXPECT_EQ(CountRefused(), 0);
}

TEST_F(LiftTest, ALockedLiftOnlyObeysOrdersAndAFreeOneFollowsThePlayer) {
  lift->isLocked = true;
  lift->shouldMoveWithPlayer = true;
  StepIn();
  RunSeconds(0.5f);
  EXPECT_EQ(lift->status, Status::WaitingAtBottom);
  VPGlobals::GetPlayer()->SetPlayerTransform({23, 0, 0}, {}, true);
  RunSeconds(0.5f);

  // A direct order moves the lift in spite of the lock. The passenger named here is not the
  // player, so the player's controls stay permitted.
  lift->SendElevatorToPosition(true, SceneObject::Create("Rider")->GetTransform());
  EXPECT_EQ(CountRefused(), 0);
  RunSeconds(3.5f);
  EXPECT_EQ(lift->status, Status::WaitingAtTop);
  // The player stands at the bottom, three units to the side, while the cab waits at the top. Once
  // unlocked it sets off towards their level within a frame.
  lift->isLocked = false;
  RunFrames();
  EXPECT_EQ(lift->status, Status::ApproachingBottom);
}

/// The mech stands in the cab and faces its front doors.
class HotelElevatorTest : public GameTest {
 protected:
  void SetUp() override {
    // The character is there to speak: the tests find its dialogue source by identity, both to
    // hear remarks and to trigger actions.
    BootWith(R"({"name": "Cab", "template": "@templates/rooms/hotel_elevator"},
      {"name": "Voice", "components": {"VPNpc": {"identity": "Roro", "dialogueSource": {}}}})");
    elevator = Find<NewElevatorController>("Cab");
  }

  /// A letter for each open door: the cab's Front and Rear, the Lobby's and the landing's (U).
  static std::string OpenDoors() {
    // The declared return type turns both literals into strings, so that the marks can be joined
    // with +. The letters come out in the fixed order F, R, L, U.
    const auto mark = [](const char* name, const char* letter) -> std::string {
      return Find<VPDoor>(name)->IsOpen() ? letter : "";
    };
    return mark("Front doors", "F") + mark("Rear doors", "R") + mark("Lobby", "L") +
           mark("Landing", "U");
  }

  Ref<NewElevatorController> elevator;
};

TEST_F(HotelElevatorTest, DoorsAskedForInTransitOpenAtTheNextPort) {
  EXPECT_TRUE(elevator->HasPlayerEnteredElevator());
  // No port has been chosen yet, so this opens nothing. Ports 2 and -1 do not exist, and the
  // transit asked for yields an empty handle. The two kinds of message are added up below, so the
  // test fixes their sum and not which call logs which.
  elevator->OpenDoors();
  EXPECT_FALSE(elevator->GoToPort(2));
  elevator->GoToPortInstant(-1);
  RunSeconds(0.2f);
  EXPECT_EQ(OpenDoors(), "");
  EXPECT_EQ(CountLogged("no current port") + CountLogged("Out of range port index: -1!"), 2);

  // Port 0 uses the cab's front doors together with the Lobby's. Opening them also clears the
  // barrier behind the front pair.
  elevator->GoToPortInstant(0);
  elevator->OpenDoors();
  RunSeconds(1.2f);
  EXPECT_EQ(OpenDoors(), "FL");
  EXPECT_FALSE(Find("Front doors/Barrier")->IsActiveSelf());
  EXPECT_TRUE(IsNear(Find("Front doors/Left")->GetTransform()->GetPosition(), {-2.25f, 1.5f, 2}));

  const RoutineHandle transit = elevator->GoToPort(1);
  // This comes while the cab is under way. Half a second in, the pair of the old port still reads
  // as open. After the transit the rear and Landing doors open without a further request, and the
  // front barrier is back.
  elevator->OpenDoors();
  RunSeconds(0.5f);
  EXPECT_EQ(OpenDoors(), "FL");
  ASSERT_TRUE(RunToEnd(transit));
  RunSeconds(1.2f);
  EXPECT_EQ(OpenDoors(), "RU");
  EXPECT_TRUE(Find("Front doors/Barrier")->IsActiveSelf());
}

TEST_F(HotelElevatorTest, StaringAtAShutDoorEarnsARemark) {
  const Ref<VPDialogueSource> voice = VPDialogueSource::OfCharacter(NpcIdentity::Roro);
  const auto remarksWithin = [&](float seconds) {
    // The comma operator ticks the remarks once for each poll and then answers whether the voice
    // is playing, so the wait advances only while this lambda runs.
    return RunUntil([&] { return elevator->TickClosedDoorBarks(), voice->IsPlaying(); }, seconds);
  };
  // With both values at 1 the delay is predictable: no remark in the first 0.9 seconds, one by
  // 1.1.
  elevator->InitClosedDoorBarks({1, 1});
  EXPECT_FALSE(remarksWithin(0.9f));
  EXPECT_TRUE(remarksWithin(0.2f));
  elevator->OpenDoorsAtPosition(ElevatorPort::DoorPosition::Front);
  // Leaves time for the first remark to end. If it were still playing, the next check would take
  // it for a new one.
  RunSeconds(3.0f);
  EXPECT_FALSE(remarksWithin(2.0f));
}

TEST_F(HotelElevatorTest, DialogueSendsItAndOpensIt) {
  // The order matters: the cab is sent to port 1 and then asked to open, with no frame in between.
  // Ending at RU shows that the doors of the new port were opened.
  for (const char* name : {"MergeHotel_Elevator_GoToPort", "MergeHotel_Elevator_OpenDoors"}) {
    VPDialogueAction action;
    action.outputType = VPDialogueAction::OutputType::CustomString;
    action.functionName = name;
    action.int1 = 1;
    VPDialogueSource::OfCharacter(NpcIdentity::Roro)->ManuallyTriggerDialogueAction(action);
  }
  RunSeconds(0.2f);
  EXPECT_EQ(OpenDoors(), "RU");
}

TEST_F(HotelElevatorTest, TheCallButtonStaysLitForTwoSecondsAfterTheLastPress) {
  const auto isLit = [] {
    return Find<Renderer>("Call button/Housing")->GetMaterial()->GetColor("_Emissive").r > 0.5f;
  };
  // The second press comes 1.9 seconds after the first and restarts the wait. The light is still
  // on at 3.8 seconds overall, and goes out by 2.1 seconds after the second press.
  for (int press = 0; press < 2; ++press) {
    Find<ObjectButtonReal>("Call button/Cap")->DoPress();
    RunSeconds(1.9f);
    EXPECT_TRUE(isLit());
  }
  RunSeconds(0.2f);
  EXPECT_FALSE(isLit());
}

TEST_F(LiftTest, ACabThatGoesLeavesTheLinkOfAnotherToIt) {
  LoadObjects(R"(
    {"name": "Link", "components": {"NavLink": {"endPoint": [0, 4, 0]}}},
    {"name": "Second lift", "template": "@templates/rooms/lift", "position": [40, 0, 0],
     "components": {"InteriorElevator": {"id": "VacuumLoft", "aiNavLink": "#Link"}}})");
  lift->aiNavLink = Find<NavLink>("Link");
  // Switching the first lift off and on makes it go through enabling with a link that the second
  // already holds. The entry must stay with the second.
  lift->SetEnabled(false);
  lift->SetEnabled(true);
  const Ref<InteriorElevator> second = Find<InteriorElevator>("Second lift");
  ASSERT_EQ(InteriorElevator::navLinksToElevators.at(lift->aiNavLink), second);

  Destroy(lift->GetSceneObject());
  // Destruction takes effect as frames run, so the table is looked at after them. The first lift's
  // departure may remove no entry but its own.
  RunFrames();
  EXPECT_EQ(InteriorElevator::navLinksToElevators.at(Find<NavLink>("Link")), second);
  Destroy(second->GetSceneObject());
  RunFrames();
  EXPECT_FALSE(InteriorElevator::navLinksToElevators.contains(Find<NavLink>("Link")));
}

using CurvedLiftTest = GameTest;

TEST_F(CurvedLiftTest, TheCabFollowsItsSplineFromTheEndAtAnEvenSpeed) {
  // The spline's End is at the bottom and its Start at the top, so going up means walking it
  // backwards. The middle point bulges to z 3, and with the motion curve off the speed should be
  // even.
  BootWith(R"({"name": "Test lift", "template": "@templates/rooms/lift", "position": [20, 0, 0],
    "components": {"InteriorElevator": {"bezierWalker": "Rail", "travelDuration": 1, "useMotionCurve": false}},
    "children": [{"name": "Rail", "template": "@templates/splines/straight", "overrides": {
      "Start": {"position": [0, 4, 0]}, "Middle": {"position": [0, 3, 3]}, "End": {"position": [0, 0, 0]}}}]})");
  RunSeconds(0.2f);
  const Transform& cab = *Find("Test lift/Cab")->GetTransform();
  Find<InteriorElevator>("Test lift")->SendElevatorToPosition(true);
  // Skips the start of the ride. The 60 measured frames must all fall inside it, since one frame
  // with the cab at rest would make the smallest step 0.
  RunFrames(2);
  std::vector<float> steps;
  float furthest = 0.0f;
  for (int i = 0; i < 60; ++i) {
    const Vec3 before = cab.GetPosition();
    RunFrames();
    steps.push_back(Distance(before, cab.GetPosition()));
    furthest = Math::Max(furthest, cab.GetPosition().z);
  }
  EXPECT_GT(std::ranges::min(steps), 0.8f * std::ranges::max(steps));
  EXPECT_GT(furthest, 2.9f);
  RunSeconds(0.3f);
  EXPECT_TRUE(IsNear(cab.GetPosition(), {20, 4, 0}, 0.01f));
}

}  // namespace
}  // namespace vp

/*
 * Moves the player's root between two spots and checks what the battery room controller does to
 * its lock, its door and the player's position. Each test first says whether the player is to be
 * kept inside, then lets time pass, since the lock needs a stay in the room. The first test covers
 * entry, lock and release; the second covers the fetching back, which needs a beat forced on the
 * scheduler.
 */
#include "game/chapters/interior/interior_sequence_battery_room_controller.h"
#include "game/objects/doors/vp_door.h"
#include "game/story/scheduler/interior_sequence_request.h"
#include "game/story/scheduler/interior_sequence_scheduler.h"
#include "support/player_test.h"

namespace vp {
namespace {

/// The data body in the mech's main room, beside a battery room controller with one door.
class BatteryRoomTest : public PlayerTest {
 protected:
  static constexpr Vec3 kInBatteryRoom{2.5f, 0.0f, -3.5f};
  static constexpr Vec3 kInMainRoom{0.0f, 0.0f, 2.0f};
  // Matches the position of the "Back in" object that `SetUp` boots, so the two have to change
  // together.
  static constexpr Vec3 kTeleportTarget{3.0f, 0.0f, -4.0f};

  void SetUp() override {
    PlayerTest::SetUp();
    BootWith(R"(
      {"name": "Test battery room", "components": {"InteriorSequenceBatteryRoomController": {
         "batteryRoomDoors": ["Test battery door"], "playerTeleportTarget": "Back in"}},
       "children": [
         {"name": "Test battery door", "template": "@templates/mech/onboard/sliding_door", "position": [40, 0, 0]},
         {"name": "Back in", "position": [3, 0, -4]}]})");
    room = Find<InteriorSequenceBatteryRoomController>("Test battery room");
    door = Find<VPDoor>("Test battery room/Test battery door");
  }

  static void StandAt(Vec3 place) {
    Root().SetPosition(place);
    RunFrames(5);
  }

  Ref<InteriorSequenceBatteryRoomController> room;
  Ref<VPDoor> door;
};

TEST_F(BatteryRoomTest, KeepsThePlayerInOnceInsideForASecondAndLetsGoAtOnce) {
  room->KeepPlayerInsideBatteryRoom(true);
  StandAt(kInBatteryRoom);
  EXPECT_TRUE(room->PlayerInBatteryRoom());
  RunSeconds(0.5f);
  EXPECT_FALSE(room->IsLocked()) << "half a second is not yet inside";
  // Makes 1.2 s with the half second above, past the one second that the lock takes.
  RunSeconds(0.7f);
  EXPECT_TRUE(room->IsLocked());
  EXPECT_TRUE(door->IsLocked());

  room->KeepPlayerInsideBatteryRoom(false);
  RunFrames(1);
  EXPECT_FALSE(room->IsLocked());
  EXPECT_FALSE(door->IsLocked());
}

TEST_F(BatteryRoomTest, FetchesThePlayerBackOnlyWhileOneOfZozivosBeatsPlays) {
  room->KeepPlayerInsideBatteryRoom(true);
  StandAt(kInMainRoom);
  RunSeconds(4.0f);
  EXPECT_FALSE(room->PlayerInBatteryRoom()) << "no beat of Zozivo's plays";

  const auto beat = std::make_shared<InteriorSequenceRequest>(
      "ZozivoGooStealingSection2", 10000.0f, std::vector<Roommate>{}, [] {}, [] {});
  InteriorSequenceScheduler::Find()->ForceTriggerInteriorSequence(beat);
  ASSERT_TRUE(room->ZozivoSequenceIsPlayingFailsafe());
  RunFrames(2);
  // The height is dropped before the comparison, so only the distance along the floor counts.
  EXPECT_TRUE(IsNear(Root().GetPosition().WithY(0.0f), kTeleportTarget, 0.3f));
  beat->SetSequenceEnded();
}

}  // namespace
}  // namespace vp

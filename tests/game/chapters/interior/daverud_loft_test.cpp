/*
 * Rides the vacuum room's lift up to the loft and back by placing the data body on it and waiting
 * for its status to change. Each leg builds on the one before: the way down starts from the loft
 * that the way up has reached. Heights of 0 and 4 m tell the two floors apart.
 */
#include "game/rooms/elevators/interior_elevator.h"
#include "game/rooms/manager/vp_room_manager.h"
#include "game/rooms/vp_room.h"
#include "game/shell/globals/vp_directory.h"
#include "game/tools/vacuum_room/vacuum_story_props.h"
#include "support/player_test.h"

namespace vp {
namespace {

class DaverudLoftTest : public PlayerTest {};

TEST_F(DaverudLoftTest, TheVacuumRoomsLiftCarriesTheDataBodyUpToTheLoftAndBack) {
  // This object has no components, so the lift, the controller and the loft come from elsewhere
  // than this list.
  BootWith(R"({"name": "Nothing else"})");
  Switch().TeleportMechAndBody(Vec3::Zero(), Quat::Identity(), SpawnConfig::DataBodyInMech);
  RunSeconds(0.3f);
  Ref<InteriorElevator> lift;
  ASSERT_TRUE(VPDirectory::GetReference(InteriorElevatorId::VacuumLoft, lift));
  EXPECT_EQ(Find<InteriorSequenceVacuumRoomController>("Vacuum room controller")
                ->GetElevatorToDaverudLoft(),
            lift)
      << "the grinding locks it with the vacuum room";

  Root().SetPosition({-3.0f, 0.0f, -2.0f});
  RunSeconds(1.0f);
  Root().SetPosition(lift->GetTransform()->GetPosition());
  ASSERT_TRUE(
      RunUntil([&] { return lift->status == InteriorElevator::Status::WaitingAtTop; }, 15.0f));
  RunSeconds(0.5f);
  EXPECT_NEAR(Root().GetPosition().y, 4.0f, 0.1f);
  Root().SetPosition({-3.0f, 4.0f, -4.0f});
  RunSeconds(0.5f);
  const Ref<VPRoom> room = VPRoomManager::GetInstance()->currentInsideRoom;
  ASSERT_TRUE(room);
  EXPECT_EQ(room->GetSceneObject()->GetName(), "Loft room");
  EXPECT_NEAR(Root().GetPosition().y, 4.0f, 0.1f) << "the loft's floor holds";

  // The added 4 m is the loft's height checked above, which puts the body at the lift's upper
  // stop.
  Root().SetPosition(lift->GetTransform()->GetPosition() + Vec3(0.0f, 4.0f, 0.0f));
  ASSERT_TRUE(
      RunUntil([&] { return lift->status == InteriorElevator::Status::WaitingAtBottom; }, 15.0f));
  RunSeconds(0.5f);
  EXPECT_NEAR(Root().GetPosition().y, 0.0f, 0.1f);
}

}  // namespace
}  // namespace vp

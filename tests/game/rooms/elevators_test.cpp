#include "engine/scene/prelude.h"
#include "game/audio/vp_audio_event.h"
#include "game/mech/player/vp_player.h"
#include "game/rooms/elevators/interior_elevator.h"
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

  static void StepIn() { VPGlobals::GetPlayer()->SetPlayerTransform({20, 0.02f, 0}, {}, true); }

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
  const Ref<Transform> home = player->GetParent();
  StepIn();
  ASSERT_TRUE(RunUntil([&] { return lift->status == Status::ApproachingTop; }, 1.0f));
  const float start = Time::Now();
  EXPECT_EQ(CountRefused(), 3);
  ASSERT_TRUE(RunUntil([] { return Find<VPAudioEvent>("Test lift/Chime")->IsPlaying(); }));
  EXPECT_NEAR(Time::Now() - start, 2.7f, 0.04f);
  ASSERT_TRUE(RunUntil([&] { return lift->status == Status::WaitingAtTop; }));
  EXPECT_NEAR(Time::Now() - start, 3.0f, 0.05f);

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

  lift->SendElevatorToPosition(true, SceneObject::Create("Rider")->GetTransform());
  EXPECT_EQ(CountRefused(), 0);
  RunSeconds(3.5f);
  EXPECT_EQ(lift->status, Status::WaitingAtTop);
  lift->isLocked = false;
  RunFrames();
  EXPECT_EQ(lift->status, Status::ApproachingBottom);
}

}  // namespace
}  // namespace vp

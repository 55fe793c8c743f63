/*
 * Checks how a flap travels between its two end heights, when driven by the switch network's event
 * or by direct calls. Each test boots the shared scene first, since the helpers look objects up by
 * name in it. The turntable's tag tells whether one may teleport onto it: it changes while the
 * flap moves and returns to Floor at the end.
 */
#include "engine/physics/collider.h"
#include "game/objects/controls/knife_switch.h"
#include "game/vehicles/headset/entry/roro_flap_controller.h"
#include "game/vehicles/roro_flap_scene.h"
#include "support/game_test.h"

namespace vp {
namespace {

/// The flap of the shared test scene.
class RoroFlapTest : public GameTest {
 protected:
  static RoroFlapController& Boot() {
    BootWith(kRoroFlapScene);
    return *Find<RoroFlapController>("Flap");
  }
  static std::string TurntableTag() { return Find("Flap/Turntable")->GetTag(); }
  // Raises the network's event directly, as the scene holds no switch to pull.
  static void PullSwitchesDown() {
    Find<KnifeSwitchNetwork>("Network")->OnAnyKnifeSwitchDown.Raise();
  }
};

TEST_F(RoroFlapTest, LoweringTakesItsDurationAndAPartialReturnIsShorter) {
  RoroFlapController& flap = Boot();
  EXPECT_TRUE(flap.IsFullyUp());
  PullSwitchesDown();
  EXPECT_FALSE(flap.IsFullyUp());
  EXPECT_EQ(TurntableTag(), RoroFlapController::kDontTeleportTag);
  RunSeconds(flap.FlapLowerDuration - 0.05f);
  EXPECT_FALSE(flap.IsFullyDown());
  RunSeconds(0.1f);
  EXPECT_TRUE(flap.IsFullyDown());
  EXPECT_NEAR(flap.GetTransform()->GetPosition().y, 6.0f, 1e-4f);
  EXPECT_TRUE(IsNear(Find("Flap/Turntable")->GetTransform()->GetLocalRotation(),
                     Quat::AngleAxis(180.0f, Vec3::Up())));
  EXPECT_EQ(TurntableTag(), "Floor");

  flap.ExternalRaiseFlap(0.0f);
  ASSERT_TRUE(RunUntil([&] { return flap.DownAmount <= 0.5f; }));
  PullSwitchesDown();
  const float started = Time::Now();
  ASSERT_TRUE(RunUntil([&] { return flap.IsFullyDown(); }));
  // From half down, the rest takes 0.625 of the full time, 2.5 s of the scene's 4 s, not the 2 s
  // of a proportional share.
  EXPECT_NEAR(Time::Now() - started, 0.625f * flap.FlapLowerDuration, 0.05f);
}

TEST_F(RoroFlapTest, LockedToSwitchesOnlyCodeMovesItAndACutEndsTheMovement) {
  RoroFlapController& flap = Boot();
  flap.LockedToSwitches = true;
  PullSwitchesDown();
  RunFrames(2);
  EXPECT_TRUE(flap.IsFullyUp());
  flap.ExternalLowerFlap();
  RunSeconds(1.0f);
  EXPECT_TRUE(flap.IsInTransition());
  flap.HardCutToDown();
  EXPECT_TRUE(flap.IsFullyDown());
  EXPECT_FALSE(flap.IsFullyUp());
  EXPECT_EQ(TurntableTag(), "Floor") << "the cut ends the movement as it would have ended";
  // Outlasts the whole 4 s movement, so a lowering still running after the cut would show up as a
  // changed height.
  RunSeconds(4.0f);
  EXPECT_NEAR(flap.GetTransform()->GetPosition().y, 6.0f, 1e-4f);
  flap.SetTeleportOnPlatformEnabled(false);
  EXPECT_EQ(TurntableTag(), RoroFlapController::kDontTeleportTag);
  flap.HardCutToUp();
  EXPECT_EQ(flap.DownAmount, 0.0f);
  EXPECT_TRUE(flap.IsFullyUp());
}

}  // namespace
}  // namespace vp

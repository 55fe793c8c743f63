/*
 * Sends the pack on its flight to the player and then fades it, checking just before and just
 * after each should finish. The flight reports its end through a callback, while the fade shows
 * its end by switching the object off.
 */
#include "engine/physics/collider.h"
#include "game/chapters/hotel/cave/fanny_controller.h"
#include "game/mech/hub/vp_mech.h"
#include "game/shell/globals/vp_player_globals.h"
#include "support/game_test.h"

namespace vp {
namespace {

class FannyTest : public GameTest {};

TEST_F(FannyTest, ThePackFliesToBelowTheEyeAndFadesOutOnlyAtTheEnd) {
  BootWith(R"({"name": "Pack", "position": [0, 1, 6], "components": {"FannyController": {
      "startPoint": "../PackStart"}}}, {"name": "PackStart", "position": [2, 1, 6]})");
  const auto fanny = Find<FannyController>("Pack");
  fanny->SetAnimation(FannyController::FannyState::Unclasp);
  fanny->SetAnimation(FannyController::FannyState::None);
  EXPECT_EQ(fanny->GetState(), FannyController::FannyState::None);

  bool arrived = false;
  fanny->MoveFannyNow([&](bool done) { arrived = done; });
  RunFrames(2);
  // The pack stands at x 0 and the start point at x 2, so being near 2 after two frames shows that
  // it jumped there before flying.
  EXPECT_TRUE(IsNear(fanny->GetTransform()->GetPosition(), {2, 1, 6}, 0.2f))
      << "it starts from the start point";
  RunSeconds(2.5f);
  EXPECT_FALSE(arrived);
  RunSeconds(0.6f);
  ASSERT_TRUE(arrived);
  // The goal is taken from the eye's own axes: half a metre ahead and one metre down.
  const Ref<Transform> eye = VPPlayerGlobals::Mech->eyeHitDetector->GetTransform();
  EXPECT_TRUE(IsNear(fanny->GetTransform()->GetPosition(),
                     eye->GetPosition() + eye->GetForward() * 0.5f - eye->GetUp()));

  fanny->FadeOutNow(3.0f);
  RunSeconds(2.9f);
  EXPECT_TRUE(Find("Pack")->IsActiveSelf());
  RunSeconds(0.2f);
  EXPECT_FALSE(Find("Pack")->IsActiveSelf());
}

}  // namespace
}  // namespace vp

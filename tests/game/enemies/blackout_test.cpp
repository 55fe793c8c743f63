#include "engine/scene/prelude.h"
#include "game/enemies/effects/vp_blackout_effect_controller.h"
#include "game/render/environment/environment_properties.h"
#include "game/render/environment/environment_properties_controller.h"
#include "support/game_test.h"

namespace vp {
namespace {

using Blackout = VPBlackoutEffectController;

class BlackoutTest : public GameTest {
 protected:
  void SetUp() override {
    BootToMenu();
    controller = Find<Blackout>("Blackout");  // the base scene's
    ASSERT_TRUE(controller);
  }

  static float ShownBW() {
    return EnvironmentPropertiesController::instance->outsideProps->blackAndWhite;
  }

  Ref<Blackout> controller;
};

TEST_F(BlackoutTest, FadesInAndOutAndReversesFromTheAmountReached) {
  Blackout::EndBlackout();  // none started: nothing
  EXPECT_FALSE(Blackout::IsInBlackout());

  Blackout::StartBlackout();
  RunSeconds(0.5f);
  EXPECT_TRUE(Blackout::IsInBlackout());
  EXPECT_NEAR(controller->GetCurrentBW(), 0.5f, 0.03f);
  EXPECT_NEAR(ShownBW(), controller->GetCurrentBW(), 0.03f);
  Blackout::StartBlackout();  // already in one: nothing
  RunSeconds(0.7f);
  EXPECT_EQ(controller->GetCurrentBW(), 1.0f);
  EXPECT_EQ(ShownBW(), 1.0f);

  Blackout::EndBlackout();
  RunSeconds(0.5f);
  EXPECT_NEAR(controller->GetCurrentBW(), 0.5f, 0.03f);
  Blackout::StartBlackout();  // back in from one half: half a second to full
  RunSeconds(0.4f);
  EXPECT_LT(controller->GetCurrentBW(), 1.0f);
  RunSeconds(0.2f);
  EXPECT_EQ(controller->GetCurrentBW(), 1.0f);

  Blackout::EndBlackout();
  RunSeconds(1.2f);
  EXPECT_EQ(controller->GetCurrentBW(), 0.0f);
  EXPECT_EQ(ShownBW(), 0.0f);  // and the effect is off the stack
}

// The last frame of a fade overshoots its duration; the amount shown must not leave 0..1.
TEST_F(BlackoutTest, NoFrameOfAFadeShowsAnAmountOutsideZeroToOne) {
  for (const bool fadingIn : {true, false}) {
    fadingIn ? Blackout::StartBlackout() : Blackout::EndBlackout();
    for (int frame = 0; frame < 90; ++frame) {
      RunFrames();
      ASSERT_GE(controller->GetCurrentBW(), 0.0f) << "frame " << frame;
      ASSERT_LE(controller->GetCurrentBW(), 1.0f) << "frame " << frame;
    }
  }
}

TEST_F(BlackoutTest, AnInstantEndClearsTheScreenAndKeepsWhatAHeldOneReached) {
  Blackout::StartBlackout();
  RunSeconds(1.2f);
  Blackout::InstantEndBlackout();
  RunFrames();
  EXPECT_FALSE(Blackout::IsInBlackout());
  EXPECT_EQ(ShownBW(), 0.0f);
  EXPECT_EQ(controller->GetCurrentBW(), 1.0f);  // held, so kept

  Blackout::StartBlackout();  // from the kept amount: full at once
  RunFrames();
  EXPECT_EQ(ShownBW(), 1.0f);

  Blackout::EndBlackout();
  RunSeconds(1.2f);
  Blackout::StartBlackout();
  RunSeconds(0.2f);
  Blackout::InstantEndBlackout();  // during the fade: back to 0
  EXPECT_EQ(controller->GetCurrentBW(), 0.0f);
  Blackout::StartBlackout();
  RunSeconds(0.3f);
  EXPECT_NEAR(controller->GetCurrentBW(), 0.3f, 0.03f);
}

TEST_F(BlackoutTest, RandomOnesKeepTheirTimetableAndYieldToExclusiveControl) {
  Blackout::StartRandomBlackouts({1.0f, 1.0f}, {2.0f, 2.0f});
  RunSeconds(2.1f);
  EXPECT_TRUE(Blackout::IsInBlackout());
  RunSeconds(1.0f);
  EXPECT_FALSE(Blackout::IsInBlackout());

  Blackout::TakeExclusiveControl(true);
  RunSeconds(3.0f);  // a whole round passes untouched
  EXPECT_FALSE(Blackout::IsInBlackout());
  Blackout::StartBlackout();
  RunSeconds(3.0f);
  EXPECT_TRUE(Blackout::IsInBlackout());

  Blackout::TakeExclusiveControl(false);  // a fresh cooldown from here
  Blackout::EndBlackout();
  RunSeconds(1.9f);
  EXPECT_FALSE(Blackout::IsInBlackout());
  RunSeconds(0.2f);
  EXPECT_TRUE(Blackout::IsInBlackout());

  Blackout::ClearBlackouts();  // as a scene change does
  RunFrames();
  EXPECT_FALSE(Blackout::IsInBlackout());
  EXPECT_EQ(ShownBW(), 0.0f);
  RunSeconds(4.0f);
  EXPECT_FALSE(Blackout::IsInBlackout());
}

TEST_F(BlackoutTest, OnlyTheFirstControllerAnswersAndNoneAfterItIsGone) {
  const Ref<Blackout> second = Spawn<Blackout>("Second");
  Blackout::StartBlackout();
  RunSeconds(1.2f);
  EXPECT_EQ(controller->GetCurrentBW(), 1.0f);
  EXPECT_EQ(second->GetCurrentBW(), 0.0f);

  Destroy(controller->GetSceneObject());
  RunFrames();
  EXPECT_FALSE(Blackout::IsInBlackout());
  Blackout::StartBlackout();  // the second stays inert
  RunSeconds(0.5f);
  EXPECT_EQ(second->GetCurrentBW(), 0.0f);
}

}  // namespace
}  // namespace vp

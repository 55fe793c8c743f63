/*
 * Checks the reset effect, which stops time, covers the view, runs work behind the cover and then
 * puts everything back. One test hands its own work to ResetTransition and looks at the state from
 * inside it; the other goes through the event router's respawn. Both wait until the animation is
 * over before checking what was restored.
 */
#include "engine/audio/audio_mixer.h"
#include "engine/render/camera.h"
#include "engine/render/shader_values.h"
#include "game/dialogue/vp_global_event_router.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/render/reset/reset_fx_controller.h"
#include "game/shell/globals/vp_globals.h"
#include "game/shell/scenes/vp_scene_manager.h"
#include "game/shell/scenes/vp_scene_root.h"
#include "support/game_test.h"

namespace vp {
namespace {

using ResetEffectTest = GameTest;

TEST_F(ResetEffectTest, StopsTimeAroundTheWorkAndRestoresEverythingEvenWhenThatFails) {
  BootWith();
  const Ref<ResetFXController> fx = VPGlobals::I->resetFXController;
  const Ref<Camera> camera = VPCameraAccess::GetMainCamera();
  const float farClip = camera->farClip;
  // Scaled time stands still during the effect, so its length can only be measured in unscaled
  // time.
  const float start = Time::UnscaledNow();
  int covered = 0;
  // Runs while the view is covered, so it can see what holds only then: time at 0, the far clip at
  // 3000 and the keyword on.
  const auto work = [&] {
    ++covered;
    EXPECT_EQ(Time::GetScale(), 0.0f);
    EXPECT_EQ(camera->farClip, 3000.0f);
    EXPECT_TRUE(ShaderGlobals::Get().IsKeywordEnabled("RESET"));
  };
  ExpectError("no luck");
  // The second list throws after the cover work; the checks below show that the effect still runs
  // to its end and restores the scale, clip distance and keyword.
  fx->ResetTransition({work}, {[] { Fail("no luck"); }});

  ASSERT_TRUE(RunUntil([&] { return !fx->IsAnimating(); }));
  // The stages add up to 6.25 s, the same with the failing step as without it.
  EXPECT_NEAR(Time::UnscaledNow() - start, 1.0f + 0.25f + 4.0f + 1.0f, 0.1f);
  EXPECT_EQ(covered, 1);
  EXPECT_EQ(Time::GetScale(), 1.0f);
  EXPECT_EQ(camera->farClip, farClip);
  EXPECT_FALSE(ShaderGlobals::Get().IsKeywordEnabled("RESET"));
}

TEST_F(ResetEffectTest, ARespawnDuringTheWipeIsIgnoredAndTheSoundOpensAfterIt) {
  const Ref<VPSceneRoot> level = BootWith();
  const Ref<ResetFXController> fx = VPGlobals::I->resetFXController;
  int resets = 0;
  VPSceneManager::OnAnySceneReset.Add(*level, [&] { ++resets; });
  VPGlobalEventRouter::Instance()->Respawn();
  // Waits until time has stopped, so the second respawn falls in the middle of the running effect;
  // the count of 1 shows it was dropped, not queued.
  ASSERT_TRUE(RunUntil([] { return Time::GetScale() == 0.0f; }));
  VPGlobalEventRouter::Instance()->Respawn();
  ASSERT_TRUE(RunUntil([&] { return !fx->IsAnimating(); }));
  // The low-pass filter opens only after the animation, so it gets another second to reach 22000,
  // where it lets all audible sound through.
  RunSeconds(1.0f);
  EXPECT_EQ(resets, 1);
  EXPECT_EQ(Time::GetScale(), 1.0f);
  EXPECT_EQ(VPGlobals::I->audioMixer->GetFloat("lowpass"), 22000.0f);
  EXPECT_FALSE(ShaderGlobals::Get().IsKeywordEnabled("RESET"));
}

}  // namespace
}  // namespace vp

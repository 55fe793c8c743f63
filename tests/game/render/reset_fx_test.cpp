#include "engine/render/camera.h"
#include "engine/render/shader_values.h"
#include "game/render/camera/vp_camera_access.h"
#include "game/render/reset/reset_fx_controller.h"
#include "game/shell/globals/vp_globals.h"
#include "support/game_test.h"

namespace vp {
namespace {

using ResetEffectTest = GameTest;

TEST_F(ResetEffectTest, StopsTimeAroundTheWorkAndRestoresEverythingEvenWhenThatFails) {
  BootWith();
  const Ref<ResetFXController> fx = VPGlobals::I->resetFXController;
  const Ref<Camera> camera = VPCameraAccess::GetMainCamera();
  const float farClip = camera->farClip;
  const float start = Time::UnscaledNow();
  int covered = 0;
  const auto work = [&] {
    ++covered;
    EXPECT_EQ(Time::GetScale(), 0.0f);
    EXPECT_EQ(camera->farClip, 3000.0f);
    EXPECT_TRUE(ShaderGlobals::Get().IsKeywordEnabled("RESET"));
  };
  ExpectError("no luck");
  fx->ResetTransition({work}, {[] { Fail("no luck"); }});

  ASSERT_TRUE(RunUntil([&] { return !fx->IsAnimating(); }));
  EXPECT_NEAR(Time::UnscaledNow() - start, 1.0f + 0.25f + 4.0f + 1.0f, 0.1f);
  EXPECT_EQ(covered, 1);
  EXPECT_EQ(Time::GetScale(), 1.0f);
  EXPECT_EQ(camera->farClip, farClip);
  EXPECT_FALSE(ShaderGlobals::Get().IsKeywordEnabled("RESET"));
}

}  // namespace
}  // namespace vp
